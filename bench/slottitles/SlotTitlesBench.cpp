// Games per second per core through each slot title (draws, evaluation, bonus draws), and Nocturne's
// 243-way evaluation, with and without the winning cells' marks and as a whole spin's scoring,
// beside a direct product-of-counts evaluator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneWaysWin.h"
#include "nocturne/SlotDataNocturne.h"
#include "zephyr/GameLogicZPR.h"

namespace {

void gamesPerSecond(benchmark::State& state)
{
    state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ZephyrGame(benchmark::State& state)
{
    app::GameLogicZPR core(1, 3);
    for (auto _ : state) {
        core.mainSpin(); // 20 draws: main reels and the five mini-slots, all scored
        uint32_t win = core.mainLineWin(1, 20);
        for (int m = 0; m < 5; ++m) {
            uint32_t pool = 1000000;
            if (core.isMiniPlayed(m))
                win += core.miniAward(m, 20, 100, pool);
        }
        benchmark::DoNotOptimize(win);
    }
    gamesPerSecond(state);
}
BENCHMARK(BM_ZephyrGame);

void BM_MosaicDePicoGame(benchmark::State& state)
{
    app::GameLogicMSC core(1, 3);
    for (auto _ : state) {
        core.mainSpin();
        uint32_t win = core.mainEngine().totalLineWin(1) + core.mainEngine().totalScatterWin(1);
        if (core.isFeatureTriggered()) {
            uint8_t linked[9];
            core.getLinkedFlags(linked);
            core.reloadLinkedStrips(linked);
            for (uint32_t left = 5; left > 0;) {
                core.freeSpin();
                uint8_t shown[9];
                left = left - 1 + uint32_t(core.markMaracas(shown));
                app::relinkCells(core);
            }
            win += core.freeSpinWin();
            app::restoreMainResult(core);
        }
        benchmark::DoNotOptimize(win);
    }
    gamesPerSecond(state);
}
BENCHMARK(BM_MosaicDePicoGame);

void BM_MosaicDePicoWholeGame(benchmark::State& state)
{
    app::GameLogicMSC core(1, 3);
    std::vector<app::MscSpinRecord> records;
    uint32_t stateWords[18];
    for (auto _ : state) {
        std::copy(core.random().getState(), core.random().getState() + 18, stateWords);
        app::computeWholeGame(core, -1, stateWords, &records);
        benchmark::DoNotOptimize(records.back().runningTotal);
        core.random().next();
    }
    gamesPerSecond(state);
}
BENCHMARK(BM_MosaicDePicoWholeGame);

void BM_NocturneGame(benchmark::State& state)
{
    app::GameLogicNCT core(1, 3);
    for (auto _ : state) {
        core.mainSpin(); // stops, the order draw and the three bonus games' draws
        const uint32_t win = core.waysWin(5, 1) + core.scatterWin(25) + core.bonusWays(5);
        benchmark::DoNotOptimize(win);
    }
    gamesPerSecond(state);
}
BENCHMARK(BM_NocturneGame);

// The ways win straight from the window: per symbol on reel 1, the product of the cells that
// show it (or the wild) on each reel of its run.
uint32_t directWays(const app::SlotLogic& s)
{
    uint32_t total = 0;
    for (uint32_t sym = 1; sym <= 8; ++sym) {
        uint32_t product = 1, run = 0;
        for (int r = 0; r < 5; ++r) {
            uint32_t n = 0;
            for (int row = 0; row < 3; ++row) {
                const uint32_t v = s.cellSymbol(row * 5 + r);
                n += v == sym || (r > 0 && v == app::nocturne::kWild);
            }
            if (n == 0)
                break;
            product *= n;
            ++run;
        }
        if (run >= 3)
            total += app::nocturne::waysPay(sym, run) * product;
    }
    return total;
}

// Windows of 4096 drawn spins; both ways benchmarks place each in turn (stops and window, the
// same cost for both) and then evaluate it.
struct Windows {
    std::vector<std::array<int32_t, 5>> stops;
    explicit Windows(app::SlotLogic& s)
    {
        app::Random random(3);
        for (int i = 0; i < 4096; ++i) {
            s.spin(random);
            stops.push_back({s.getStop(0), s.getStop(1), s.getStop(2), s.getStop(3), s.getStop(4)});
        }
    }
    void place(app::SlotLogic& s, std::size_t i) const
    {
        for (int r = 0; r < 5; ++r)
            s.setStop(r, stops[i & 4095][r]);
        s.updateWindow();
    }
};

// Engine: the ways counted per reel from the window.
void BM_NocturneWaysEngine(benchmark::State& state)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    std::size_t i = 0;
    for (auto _ : state) {
        windows.place(s, i++);
        benchmark::DoNotOptimize(s.evaluateWays(4, 1));
    }
    state.counters["evaluations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NocturneWaysEngine);

// The engine's other way, kept for the marks of the win presentation: the 243
// ways scored as lines, then folded into per-symbol ways.
void BM_NocturneWaysFromLines(benchmark::State& state)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    std::size_t i = 0;
    for (auto _ : state) {
        windows.place(s, i++);
        s.evaluateLines();
        benchmark::DoNotOptimize(s.evaluateWaysFromLines(4, 1, nullptr, nullptr, nullptr));
    }
    state.counters["evaluations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NocturneWaysFromLines);

// The ways win and the marks the win presentation frames (per cell the paying symbols whose ways
// cross it): from the per-reel runs where the engine counts the ways, else from the 243 lines.
uint32_t waysWithMarks(app::SlotLogic& s, uint8_t* won, uint32_t* ways, uint32_t* longest, uint32_t* marks)
{
    bool marked = false;
    const uint32_t total = s.evaluateWays(4, 1, won, ways, longest, marks, marked);
    if (marked)
        return total;
    s.evaluateLines();
    std::fill(marks, marks + 15, 0u);
    for (int32_t l = 0; l < s.lineCount(); ++l) {
        const int32_t row = s.lineWinRow(l);
        if (row < 0)
            continue;
        uint8_t flags[15];
        s.markLineCells(l, flags);
        for (int c = 0; c < 15; ++c)
            marks[c] |= flags[c] != 0 ? 1u << s.payRow(row).symbols[1] : 0u;
    }
    return total;
}

// Engine: the ways counted per reel and the winning cells marked.
void BM_NocturneWaysWithMarks(benchmark::State& state)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    // The marks from the runs must be the marks of the scored lines, or the comparison means nothing.
    int fromLines = 0;
    for (std::size_t k = 0; k < windows.stops.size(); ++k) {
        windows.place(s, k);
        uint32_t counted[15] = {};
        bool byRuns = false;
        uint8_t won[app::SlotLogic::kWaysSymbols];
        uint32_t ways[app::SlotLogic::kWaysSymbols], longest[app::SlotLogic::kWaysSymbols];
        s.evaluateWays(4, 1, won, ways, longest, counted, byRuns);
        uint32_t alone[15] = {};
        if (byRuns != s.markWaysCells(4, alone) || (byRuns && !std::equal(counted, counted + 15, alone))) {
            std::fprintf(stderr, "the marks with the ways differ from the marks alone at window %zu\n", k);
            std::abort();
        }
        fromLines += byRuns ? 0 : 1;
        s.evaluateLines();
        uint32_t scored[15] = {};
        for (int32_t l = 0; l < s.lineCount(); ++l)
            if (s.lineWinRow(l) >= 0) {
                uint8_t flags[15];
                s.markLineCells(l, flags);
                for (int c = 0; c < 15; ++c)
                    scored[c] |= flags[c] != 0 ? 1u << s.payRow(s.lineWinRow(l)).symbols[1] : 0u;
            }
        if (byRuns && !std::equal(counted, counted + 15, scored)) {
            std::fprintf(stderr, "the marks from the runs differ from the lines' at window %zu\n", k);
            std::abort();
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        windows.place(s, i++);
        uint8_t won[app::SlotLogic::kWaysSymbols];
        uint32_t ways[app::SlotLogic::kWaysSymbols], longest[app::SlotLogic::kWaysSymbols], marks[15];
        benchmark::DoNotOptimize(waysWithMarks(s, won, ways, longest, marks));
        benchmark::DoNotOptimize(marks[7]);
    }
    state.counters["evaluations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["windows_from_lines"] = double(fromLines);
}
BENCHMARK(BM_NocturneWaysWithMarks);

// A whole spin's scoring as the title reads it: the stops placed and scored by the core, then the
// ways report and the winning cells the win presentation frames at the top bet level.
std::array<uint8_t, 5> stopsOf(const Windows& windows, std::size_t i)
{
    std::array<uint8_t, 5> stops{};
    for (int r = 0; r < 5; ++r)
        stops[r] = uint8_t(windows.stops[i & 4095][r]);
    return stops;
}

// As the title scored a spin before: the 243 lines scored with every spin, and the cells marked
// by walking the paying lines.
void BM_NocturneWaysWholeSpinFromLines(benchmark::State& state)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    std::size_t i = 0;
    for (auto _ : state) {
        core.placeMainStops(stopsOf(windows, i++).data());
        s.evaluateLines();
        uint8_t won[app::SlotLogic::kWaysSymbols];
        uint32_t ways[app::SlotLogic::kWaysSymbols], longest[app::SlotLogic::kWaysSymbols];
        benchmark::DoNotOptimize(s.evaluateWays(4, 1, won, ways, longest));
        uint32_t marks[15] = {};
        for (int32_t l = 0; l < 243; ++l) {
            if (s.lineWin(l, 1) == 0)
                continue;
            uint8_t flags[15];
            s.markLineCells(l, flags);
            uint32_t paid = app::nocturne::kWild;
            for (int c = 0; c < 15; ++c)
                if (flags[c] != 0 && s.cellSymbol(c) != app::nocturne::kWild) {
                    paid = s.cellSymbol(c);
                    break;
                }
            for (int c = 0; c < 15; ++c)
                marks[c] |= flags[c] != 0 ? 1u << paid : 0u;
        }
        benchmark::DoNotOptimize(marks[7]);
    }
    state.counters["spins/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NocturneWaysWholeSpinFromLines);

// As the title scores a spin now: the ways and their cells from the per-reel runs.
void BM_NocturneWaysWholeSpin(benchmark::State& state)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    std::size_t i = 0;
    for (auto _ : state) {
        core.placeMainStops(stopsOf(windows, i++).data());
        app::nocturne::WaysWin found;
        app::nocturne::evaluateWaysWin(s, 5, found);
        benchmark::DoNotOptimize(found.pay);
        benchmark::DoNotOptimize(found.marks[7]);
    }
    state.counters["spins/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NocturneWaysWholeSpin);

void BM_NocturneWaysDirect(benchmark::State& state)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    std::size_t i = 0;
    for (auto _ : state) {
        windows.place(s, i++);
        benchmark::DoNotOptimize(directWays(s));
    }
    state.counters["evaluations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NocturneWaysDirect);

// The peer with the title's whole output: the ways win, per symbol whether it won, its ways and its
// run, and per cell the paying symbols whose winning run takes it, straight from the window.
void directWaysWin(const app::SlotLogic& s, app::nocturne::WaysWin& out)
{
    out = app::nocturne::WaysWin{};
    uint32_t cell[15];
    for (int c = 0; c < 15; ++c)
        cell[c] = s.cellSymbol(c);
    for (uint32_t sym = 1; sym <= 8; ++sym) {
        uint32_t product = 1, run = 0;
        for (int r = 0; r < 5; ++r) {
            uint32_t n = 0;
            for (int row = 0; row < 3; ++row) {
                const uint32_t v = cell[row * 5 + r];
                n += v == sym || (r > 0 && v == app::nocturne::kWild);
            }
            if (n == 0)
                break;
            product *= n;
            ++run;
        }
        if (run < 3)
            continue;
        out.pay += app::nocturne::waysPay(sym, run) * product;
        out.won[sym] = 1;
        out.ways[sym] = product;
        out.longest[sym] = run;
        for (uint32_t r = 0; r < run; ++r)
            for (int row = 0; row < 3; ++row) {
                const uint32_t v = cell[row * 5 + r];
                if (v == sym || (r > 0 && v == app::nocturne::kWild))
                    out.marks[row * 5 + r] |= 1u << sym;
            }
    }
}

// The strong peer: the window read once into per-reel tallies of four bits a symbol, the wild's
// count added to every paying symbol's lane past reel 1, the symbols whose runs reach three found
// by masks over all lanes at once, and only those walked for their ways and marks.
void onePassWaysWin(const app::SlotLogic& s, app::nocturne::WaysWin& out)
{
    out = app::nocturne::WaysWin{};
    constexpr uint32_t kWild = app::nocturne::kWild;
    constexpr uint64_t kLanes = 0x111111110ull; // the lanes of symbols 1 to 8
    uint64_t tally[5] = {};
    for (int c = 0; c < 15; ++c)
        tally[c % 5] += uint64_t{1} << (4 * (s.cellSymbol(c) & 15));
    uint64_t reach[5]; // per reel, the lanes whose run takes it
    uint64_t along = kLanes;
    for (int r = 0; r < 5; ++r) {
        if (r > 0)
            tally[r] += ((tally[r] >> (4 * kWild)) & 15u) * kLanes;
        const uint64_t t = tally[r];
        along &= (t | t >> 1 | t >> 2 | t >> 3) & kLanes;
        reach[r] = along;
    }
    if (reach[2] == 0)
        return;
    uint32_t marksOf[5] = {};
    for (uint64_t lanes = reach[2]; lanes != 0; lanes &= lanes - 1) {
        const int lane = __builtin_ctzll(lanes);
        const uint32_t sym = uint32_t(lane / 4);
        const uint32_t run = 3u + ((reach[3] >> lane) & 1u) + ((reach[4] >> lane) & 1u);
        uint32_t product = 1;
        for (uint32_t r = 0; r < run; ++r) {
            product *= uint32_t(tally[r] >> lane) & 15u;
            marksOf[r] |= 1u << sym;
        }
        out.pay += app::nocturne::waysPay(sym, run) * product;
        out.won[sym] = 1;
        out.ways[sym] = product;
        out.longest[sym] = run;
    }
    for (int c = 0; c < 15; ++c) {
        const int r = c % 5;
        const uint32_t v = s.cellSymbol(c);
        out.marks[c] = v == kWild && r > 0 ? marksOf[r] : marksOf[r] & (1u << (v & 15));
    }
}

bool sameWaysWin(const app::nocturne::WaysWin& a, const app::nocturne::WaysWin& b)
{
    return a.pay == b.pay && std::equal(a.won, a.won + app::SlotLogic::kWaysSymbols, b.won) &&
           std::equal(a.ways, a.ways + app::SlotLogic::kWaysSymbols, b.ways) &&
           std::equal(a.longest, a.longest + app::SlotLogic::kWaysSymbols, b.longest) &&
           std::equal(a.marks, a.marks + app::nocturne::kWindowCells, b.marks);
}

// The title's ways win with its marks (evaluateWaysWin over five reels) beside the peer above; both
// place each window in turn. Every one of the 4,096 windows gives both the same output first.
enum class WaysPeer { Title, Direct, OnePass, PlaceOnly };

void waysWinBench(benchmark::State& state, WaysPeer who)
{
    app::GameLogicNCT core(2, 3);
    app::SlotLogic& s = core.mainSlot();
    const Windows windows(s);
    for (std::size_t k = 0; k < windows.stops.size(); ++k) {
        windows.place(s, k);
        app::nocturne::WaysWin title, peer, onePass;
        app::nocturne::evaluateWaysWin(s, 5, title);
        directWaysWin(s, peer);
        onePassWaysWin(s, onePass);
        if (!sameWaysWin(title, peer) || !sameWaysWin(title, onePass)) {
            std::fprintf(stderr, "the title's ways win and the peer's differ at window %zu\n", k);
            std::abort();
        }
    }
    std::size_t i = 0;
    app::nocturne::WaysWin found;
    for (auto _ : state) {
        windows.place(s, i++);
        switch (who) {
        case WaysPeer::Title: app::nocturne::evaluateWaysWin(s, 5, found); break;
        case WaysPeer::Direct: directWaysWin(s, found); break;
        case WaysPeer::OnePass: onePassWaysWin(s, found); break;
        case WaysPeer::PlaceOnly: found.pay = s.cellSymbol(7); break;  // what every evaluation shares
        }
        benchmark::DoNotOptimize(found.pay);
        benchmark::DoNotOptimize(found.marks[7]);
    }
    state.counters["evaluations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_NocturneWaysWin(benchmark::State& state) { waysWinBench(state, WaysPeer::Title); }
void BM_NocturneWaysWinDirect(benchmark::State& state) { waysWinBench(state, WaysPeer::Direct); }
void BM_NocturneWaysWinOnePass(benchmark::State& state) { waysWinBench(state, WaysPeer::OnePass); }
BENCHMARK(BM_NocturneWaysWin);
BENCHMARK(BM_NocturneWaysWinDirect);
void BM_NocturneWaysWinPlaceOnly(benchmark::State& state) { waysWinBench(state, WaysPeer::PlaceOnly); }
BENCHMARK(BM_NocturneWaysWinOnePass);
BENCHMARK(BM_NocturneWaysWinPlaceOnly);

} // namespace


