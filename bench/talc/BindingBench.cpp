// Benchmarks of settings look-ups and of table reads through value handles.
#include "GameLib/Settings.h"
#include "talc/Object.h"
#include "talc/State.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

namespace {

// "InverseScreen" is read on every mouse query, "SaveFilePath" for every backup file.
void settingsLookups(benchmark::State& run)
{
    glb::Settings settings;
    settings.createState();
    settings.load(MS_CONF_SCRIPT);
    for (auto _ : run) {
        benchmark::DoNotOptimize(settings.getU32("InverseScreen"));
        benchmark::DoNotOptimize(settings.getStringValue("SaveFilePath"));
    }
}
BENCHMARK(settingsLookups);

void handleReads(benchmark::State& run)
{
    talc::State* state = talc::State::create(5, false);
    luaL_dostring(state->_pLuaState, "T = {a = {b = {1, 2, 3}}, n = 5}");
    talc::Object table = state->getGlobal("T");
    for (auto _ : run) {
        benchmark::DoNotOptimize(table.get("n").toInteger());
        benchmark::DoNotOptimize(table.getPath("a.b.2").toInteger());
    }
    talc::State::destroy(state);
}
BENCHMARK(handleReads);

} // namespace
