// Shared set-up of the binding's tests: a state, script running and the lua5.1 oracle.
#pragma once

#include "talc/Misc.h"
#include "talc/Object.h"
#include "talc/State.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

// Everything the binding has reported since the log was first used.
std::string& reportLog();

// Sends later reports to standard error too (for death tests).
void echoReportsToStderr();

// The reports sent during a scope.
class Reports {
public:
    Reports() : _start(reportLog().size()) {}
    std::string text() const { return reportLog().substr(_start); }

private:
    std::size_t _start;
};

class TalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportLog();
        state = talc::State::create(talc::kLibBase | talc::kLibString | talc::kLibTable | talc::kLibMath, false);
        ASSERT_NE(state, nullptr);
        L = state->_pLuaState;
    }
    void TearDown() override { talc::State::destroy(state); }

    // Runs a chunk; fails the test with the interpreter's message on an error.
    void run(const std::string& script)
    {
        int top = lua_gettop(L);
        if (luaL_dostring(L, script.c_str()) != 0)
            ADD_FAILURE() << lua_tostring(L, -1);
        lua_settop(L, top);
    }

    talc::Object global(const char* name) { return state->getGlobal(name); }

    talc::State* state = nullptr;
    lua_State* L = nullptr;
};

// Output of the stock interpreter for a script; empty when it cannot run.
std::string runLuaInterpreter(const std::string& script);
