// Binding states: libraries, handle lists, child states, allocation hooks, panic.
#include "TalcFixture.h"

#include "talc/Report_c.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using talc::Object;
using talc::State;

// Follows binding states from creation to destruction, for roots, child threads, borrowed
// interpreters and coroutines. A state owns the link between a Lua thread and the handles made on
// it, so destroying it must detach those handles, and destroying a root must also return the
// memory of its children. The allocation tests swap the process-wide hooks for a short time and
// put them back, while the lock tests mix handle calls with direct interpreter calls. The last
// tests check coroutines against the stock interpreter.
bool globalIsNil(State* state, const char* name)
{
    return state->getGlobal(name).isNil();
}

TEST(StateLibraries, FlagsSelectLibrarySets)
{
    struct Case {
        std::int32_t flags;
        bool base, string, table, math, io, os, debug;
    };
    // Flags combine by bit: 5 is 1 + 4, so base and table open and string stays nil. Bits 64 and
    // 128 select no library, and a state without libraries is still created.
    const Case cases[] = {
        {5, true, false, true, false, false, false, false},
        {0, false, false, false, false, false, false, false},
        {64 | 128, false, false, false, false, false, false, false},
        {2 | 8, false, true, false, true, false, false, false},
        {16 | 32, false, false, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        State* state = State::create(c.flags, false);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(!globalIsNil(state, "print"), c.base) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "coroutine"), c.base) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "string"), c.string) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "table"), c.table) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "math"), c.math) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "io"), c.io) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "os"), c.os) << c.flags;
        EXPECT_EQ(!globalIsNil(state, "debug"), c.debug) << c.flags;
        if (c.flags == 5) {
            EXPECT_TRUE(state->getGlobal("table").isTable());
        }
        State::destroy(state);
    }
}

TEST(StateLifecycle, DestroyingTheRootLeavesSurvivingHandlesNil)
{
    State* state = State::create(5, false);
    ASSERT_NE(state, nullptr);
    Object table = state->getGlobal("table");
    Object number(state);
    number.assignNumber(state, 3.5);
    ASSERT_TRUE(table.isTable());
    // Both handles are still alive here. Destroying the state has to detach them, or their own
    // destructors would later reach into a closed interpreter.
    State::destroy(state);
    EXPECT_EQ(table.state(), nullptr);
    EXPECT_EQ(number.state(), nullptr);
    Reports reports;
    // Reading the type of a detached handle fails the _pState check, which is reported, and nil is
    // the neutral answer.
    EXPECT_EQ(table.type(), talc::kTypeNil);
    EXPECT_EQ(number.type(), talc::kTypeNil);
    EXPECT_NE(reports.text().find("EXP  : _pState"), std::string::npos);
}

TEST_F(TalcTest, ChildStateKeepsParentStackAndAnswersForItsThread)
{
    int before = lua_gettop(L);
    State* child = State::createThread(state);
    ASSERT_NE(child, nullptr);
    // Creating a thread pushes it on the parent's stack, so the binding has to store it elsewhere
    // and restore the height.
    EXPECT_EQ(lua_gettop(L), before);
    EXPECT_NE(child->_pLuaState, L);
    EXPECT_EQ(State::fromLuaState(child->_pLuaState), child);
    EXPECT_EQ(State::fromLuaState(L), state);

    // The child's thread survives a full collection while the child exists.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(lua_status(child->_pLuaState), 0);
    EXPECT_TRUE(child->getGlobal("table").isTable()); // shares the globals

    // A thread made directly with lua_newthread has no binding state, so the lookup gives null and
    // not the parent's state.
    lua_State* plain = lua_newthread(L);
    EXPECT_EQ(State::fromLuaState(plain), nullptr);
    lua_pop(L, 1);
}

TEST_F(TalcTest, DestroyingAChildStateDetachesItsHandles)
{
    State* child = State::createThread(state);
    Object value(child);
    value.assignString(child, "kept");
    State::destroy(child);
    EXPECT_EQ(value.state(), nullptr);
    // The collection runs after the child is gone, to show that the interpreter remains usable
    // without it.
    lua_gc(L, LUA_GCCOLLECT, 0);
}

TEST_F(TalcTest, BorrowingStateBindsAForeignThread)
{
    lua_State* foreign = luaL_newstate();
    {
        // The order of the scopes matters. The handle is declared after the state and so dies
        // first, then the state unbinds itself, and only then is the interpreter closed by the
        // test, which owns it.
        State borrowed(foreign);
        EXPECT_EQ(State::fromLuaState(foreign), &borrowed);
        Object value(&borrowed);
        value.assignString(&borrowed, "text");
        lua_gc(foreign, LUA_GCCOLLECT, 0);
        EXPECT_STREQ(value.toString(), "text");
    }
    EXPECT_EQ(State::fromLuaState(foreign), nullptr);
    lua_close(foreign);
}

// Counts the blocks the hooks hand out, by tag.
struct HookLog {
    std::vector<std::string> tags; // in order of allocation, "" for the interpreter's
    long liveBlocks = 0;
    std::map<std::string, int> kinds;
};

// A null block means a new allocation and is the only case that is counted; a resize keeps the
// count. The kind recorded for a tag is that of the latest call.
void* countingRealloc(void* block, std::uint32_t, std::uint32_t newSize, void* userData, const char* tag,
                      std::int32_t kind)
{
    auto* log = static_cast<HookLog*>(userData);
    if (!block) {
        log->tags.push_back(tag ? tag : "");
        ++log->liveBlocks;
    }
    log->kinds[tag ? tag : ""] = kind;
    return std::realloc(block, newSize);
}

// Each freed block lowers the count once, so zero at the end means that every allocation came back
// through this hook.
void countingFree(void* block, std::uint32_t, void* userData)
{
    --static_cast<HookLog*>(userData)->liveBlocks;
    std::free(block);
}

TEST(StateAllocation, HooksSeeTaggedBlocksAndGetThemAllBack)
{
    HookLog log;
    talc::ReallocHook oldRealloc;
    talc::FreeHook oldFree;
    void* oldData;
    talc::getAllocator(&oldRealloc, &oldFree, &oldData);
    talc::setAllocator(countingRealloc, countingFree, &log);
    State* state = State::create(5, true);
    // The hooks are restored right after creation. The state keeps the ones it was created with,
    // so its later allocations still reach the log.
    talc::setAllocator(oldRealloc, oldFree, oldData);
    ASSERT_NE(state, nullptr);
    ASSERT_GE(log.tags.size(), 3u);
    // The binding's own block is requested before the interpreter exists, which fixes the first
    // two entries of the log.
    EXPECT_EQ(log.tags[0], "talc::State");
    EXPECT_EQ(log.tags[1], ""); // the interpreter's main thread and global state
    // The state was created thread-safe, and its interpreter has a single lock.
    EXPECT_EQ(std::count(log.tags.begin(), log.tags.end(), "lock_data"), 1);
    EXPECT_EQ(log.kinds["talc::State"], 0);

    // Child states come from the interpreter's own hooks.
    State* child = State::createThread(state);
    ASSERT_NE(child, nullptr);
    // The second state block was logged although the process-wide hooks are the old ones again.
    EXPECT_EQ(std::count(log.tags.begin(), log.tags.end(), "talc::State"), 2);
    {
        Object table(state);
        table.assignNewTable(state, 4, 4);
        table.set(1, "one");
    }
    // The table handle has ended with its scope, but the child was never destroyed explicitly. The
    // root has to release it, or the count below would stay above zero.
    State::destroy(state);
    EXPECT_EQ(log.liveBlocks, 0);
}

TEST(StateAllocation, NoMemoryForTheStateGivesNull)
{
    talc::ReallocHook oldRealloc;
    talc::FreeHook oldFree;
    void* oldData;
    talc::getAllocator(&oldRealloc, &oldFree, &oldData);
    // The hook refuses every request, so creation fails at its first block and must return null
    // without calling into an interpreter.
    talc::setAllocator([](void*, std::uint32_t, std::uint32_t, void*, const char*, std::int32_t) -> void* {
        return nullptr;
    }, oldFree, nullptr);
    EXPECT_EQ(State::create(5, false), nullptr);
    // The hooks are shared by the process, so later tests would get no memory if these stayed in
    // place.
    talc::setAllocator(oldRealloc, oldFree, oldData);
}

TEST(StateLock, ThreadSafeStateGuardsDirectCalls)
{
    State* state = State::create(5, true);
    ASSERT_NE(state, nullptr);
    {
        talc::StateLock lock(state);
        // The second guard would deadlock its own thread if the lock weren't recursive.
        talc::StateLock nested(state); // recursive for its owner
        EXPECT_EQ(luaL_dostring(state->_pLuaState, "x = 1 + 2"), 0);
    }
    EXPECT_EQ(state->getGlobal("x").toInteger(), 3);
    State::destroy(state);
}

TEST(StateLock, ThreadsOfOneInterpreterTakeTurns)
{
    State* state = State::create(5, true);
    ASSERT_NE(state, nullptr);
    State* child = State::createThread(state);
    ASSERT_NE(child, nullptr);
    // The worker works only on the child's stack and the main thread only on the root's. Both
    // share one heap and collector, so the lock still has to serialize them.
    std::thread worker([child] {
        // Allocations and collections from this thread, through the binding.
        for (int i = 0; i < 3000; ++i) {
            Object text(child);
            text.assignString(child, std::to_string(i).c_str());
            Object table(child);
            table.assignNewTable(child, 4, 0);
            table.set(1, text);
        }
    });
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        // luaL_dostring goes straight to the interpreter and takes no binding lock, so the guard
        // must be held around it. It is released after each round, which lets the worker in.
        talc::StateLock lock(state);
        // Statuses are merged by bits, so one failing round is enough to make the final value
        // nonzero.
        status |= luaL_dostring(state->_pLuaState,
                                "local t = {} for i = 1, 200 do t[i] = {tostring(i)} end collectgarbage('step')");
    }
    // The worker must have finished before the root is destroyed, because its handles use the
    // child state.
    worker.join();
    EXPECT_EQ(status, 0);
    State::destroy(state);
}

TEST_F(TalcTest, GlobalUserSlot)
{
    EXPECT_EQ(talc::getGlobalUserData(L), nullptr);
    talc::setGlobalUserData(L, this);
    State* child = State::createThread(state);
    // The pointer was set through the root's thread and is read through the child's: the slot
    // belongs to the interpreter, not to a thread.
    EXPECT_EQ(talc::getGlobalUserData(child->_pLuaState), this);
}

TEST(StateReport, FormatOfAFailedCheck)
{
    char text[256];
    talc::formatFailedCheck(text, sizeof text, "..\\..\\src\\talc\\Object", 42, "_pState");
    EXPECT_STREQ(text, "[\"oreLua\"] \n"
                       "      >   EXP  : _pState\n"
                       "      >   FILE : ..\\..\\src\\talc\\Object : 42");
}

TEST(StatePanic, ErrorOutsideProtectedCallEndsTheProgram)
{
    // The statement runs in a separate process whose stderr is matched, so reports have to be
    // echoed there first. In the pattern, [.] stands for a literal dot and a plain dot accepts the
    // backslashes of the path.
    EXPECT_EXIT(
        {
            echoReportsToStderr();
            State* state = State::create(5, false);
            lua_pushstring(state->_pLuaState, "boom");
            lua_error(state->_pLuaState);
        },
        testing::ExitedWithCode(1), "EXP  : false\n      >   FILE : [.][.].[.][.].src.talc.State : [0-9]+");
}

// Native functions see the binding state of the thread that calls them.
State* gSeenState = nullptr;
std::int32_t recordCaller(State* state)
{
    // The state is kept for the test to compare after the script ends, and the boolean returned to
    // the script tells whether the thread maps back to this state.
    gSeenState = state;
    lua_pushboolean(state->_pLuaState, State::fromLuaState(state->_pLuaState) == state);
    return 1;
}

TEST_F(TalcTest, CoroutinesAreBoundToChildStates)
{
    global("_G").setFunction("caller", recordCaller, 0);
    run("co = coroutine.create(function(a) local ok = caller(); local b = coroutine.yield(a + 1, ok); return b * 2 end)\n"
        "ok1, r1, bound = coroutine.resume(co, 10)\n"
        "ok2, r2 = coroutine.resume(co, 7)\n"
        "ok3, msg = coroutine.resume(co)\n");
    ASSERT_NE(gSeenState, nullptr);
    EXPECT_NE(gSeenState, state);
    // The comma operator pushes the coroutine and then yields -1 as the index. The state that the
    // native function received must wrap exactly this thread.
    EXPECT_EQ(gSeenState->_pLuaState, lua_tothread(L, (global("co").push(), -1)));
    lua_pop(L, 1);
    EXPECT_TRUE(global("ok1").toBoolean());
    // The first resume passes 10 and yields 10 + 1 = 11 together with the result of caller. The
    // second passes 7 into the yield and returns 7 * 2 = 14, after which the coroutine is dead.
    EXPECT_EQ(global("r1").toInteger(), 11);
    EXPECT_TRUE(global("bound").toBoolean());
    EXPECT_EQ(global("r2").toInteger(), 14);
    EXPECT_FALSE(global("ok3").toBoolean());
    EXPECT_STREQ(global("msg").toString(), "cannot resume dead coroutine");
}

TEST_F(TalcTest, CoroutineEntriesBehaveAsTheInterpreters)
{
    // gen gives 1, 4, 9 and then 'done', so the fifth call hits a dead coroutine and contributes
    // false. The error text has its chunk name replaced, because the two interpreters load the
    // script from different places; the line number is kept and must agree.
    const char* script =
        "local out = {}\n"
        "local gen = coroutine.wrap(function(n) for i = 1, n do coroutine.yield(i * i) end return 'done' end)\n"
        "out[#out + 1] = gen(3); out[#out + 1] = gen(); out[#out + 1] = gen(); out[#out + 1] = gen()\n"
        "out[#out + 1] = tostring(pcall(gen))\n"
        "local ok, e = pcall(coroutine.create, print)\n"
        "out[#out + 1] = tostring(ok) .. ' ' .. e\n"
        "local bad = coroutine.wrap(function() error('inner') end)\n"
        "local ok2, e2 = pcall(bad)\n"
        "out[#out + 1] = tostring(ok2) .. ' ' .. e2:gsub('^.-:(%d+): ', 'line %1: ')\n"
        "out[#out + 1] = coroutine.status(coroutine.create(function() end))\n"
        "result = table.concat(out, '|')\n";
    run(script);
    // The same script runs in the stock interpreter with only a final write added, which leaves
    // its line numbers unchanged.
    std::string oracle = runLuaInterpreter(std::string(script) + "io.write(result)");
    ASSERT_FALSE(oracle.empty());
    EXPECT_EQ(global("result").toString(), oracle);
}

} // namespace
