// Nocturne's winning cells against a brute force over every way of the bet level.
#include "framework/SlotLogic.h"
#include "framework/SlotStripSet.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneWaysWin.h"
#include "nocturne/SlotDataNocturne.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

namespace nct = app::nocturne;
using Window = std::array<uint32_t, 15>; // cell = row * 5 + reel

// Walks the 3^level ways (reels 0..level - 1 on any row, the others on the middle row): each
// pays the best of the symbols 8 down to 1 (the table's order, the higher symbol among equal
// pays) over its run of that symbol or the wild, and marks the run's cells with the bit of that
// symbol, or of the wild when the run shows only wilds.
std::array<uint32_t, 15> bruteForceMarks(const Window& window, int32_t level)
{
    std::array<uint32_t, 15> marks{};
    int32_t ways = 1;
    for (int32_t r = 0; r < level; ++r)
        ways *= 3;
    for (int32_t w = 0; w < ways; ++w) {
        int32_t cells[5];
        for (int32_t r = 0, rest = w; r < 5; ++r, rest /= 3)
            cells[r] = (r < level ? rest % 3 : 1) * 5 + r;
        uint32_t bestPay = 0, bestSymbol = 0, bestRun = 0;
        for (uint32_t s = 8; s >= 1; --s) {
            uint32_t run = 0;
            while (run < 5 && (window[cells[run]] == s || window[cells[run]] == nct::kWild))
                ++run;
            if (nct::waysPay(s, run) > bestPay) {
                bestPay = nct::waysPay(s, run);
                bestSymbol = s;
                bestRun = run;
            }
        }
        if (bestPay == 0)
            continue;
        bool wildsOnly = true;
        for (uint32_t r = 0; r < bestRun; ++r)
            wildsOnly = wildsOnly && window[cells[r]] == nct::kWild;
        for (uint32_t r = 0; r < bestRun; ++r)
            marks[cells[r]] |= 1u << (wildsOnly ? nct::kWild : bestSymbol);
    }
    return marks;
}

// Nocturne's machine with one-stop columns for reels: stop 0 shows any window. The lines are
// scored only when the machine is loaded, so later windows find them stale.
struct WindowMachine {
    app::SlotDataRecord record;
    app::SlotStripSet strips;
    app::SlotLogic slot{12};

    WindowMachine() { slot.setSlotData(app::buildComboLines(record, nct::kDefaultReelSet)); }
    void show(const Window& window)
    {
        app::SlotSymbolStrips columns(5);
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t row = 0; row < 3; ++row)
                columns[r].push_back(window[row * 5 + r]);
        strips.assign(columns);
        slot.setReels(strips.reels(), strips.weightTotals());
        slot.updateWindow();
        slot.evaluateScatters();
    }
};

// The marks and the report of the ways win against the brute force and the engine's lines.
void expectWaysWin(app::SlotLogic& slot, int32_t level, const std::string& what)
{
    Window window;
    for (int32_t c = 0; c < 15; ++c)
        window[c] = slot.cellSymbol(c);
    nct::WaysWin found;
    nct::evaluateWaysWin(slot, level, found);
    const std::array<uint32_t, 15> expected = bruteForceMarks(window, level);
    for (int32_t c = 0; c < 15; ++c)
        ASSERT_EQ(found.marks[c], expected[c]) << what << " level " << level << " cell " << c;
    slot.evaluateLines();
    uint8_t won[12];
    uint32_t ways[12], longest[12];
    ASSERT_EQ(found.pay, slot.evaluateWaysFromLines(level - 1, 1, won, ways, longest)) << what << " level " << level;
    for (int32_t s = 0; s < 12; ++s) {
        ASSERT_EQ(found.won[s], won[s]) << what << " level " << level << " symbol " << s;
        ASSERT_EQ(found.ways[s], ways[s]) << what << " level " << level << " symbol " << s;
        ASSERT_EQ(found.longest[s], longest[s]) << what << " level " << level << " symbol " << s;
    }
}

TEST(NocturneWaysWin, WinningCellsOfChosenWindowsAreTheBruteForces)
{
    const struct {
        const char* what;
        Window window;
    } cases[] = {
        {"wild runs", {3, 9, 3, 2, 4, /**/ 5, 3, 9, 3, 6, /**/ 2, 9, 7, 9, 1}},
        {"ways of wilds alone, tied with a five", {9, 9, 9, 1, 2, /**/ 9, 9, 9, 1, 1, /**/ 4, 5, 6, 7, 8}},
        {"every cell a wild", {9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9, /**/ 9, 9, 9, 9, 9}},
        {"a wild first, then two symbols", {9, 2, 3, 2, 5, /**/ 1, 3, 9, 3, 3, /**/ 6, 9, 2, 2, 6}},
        {"scatters and bonuses", {11, 10, 11, 4, 10, /**/ 4, 4, 11, 10, 4, /**/ 10, 4, 4, 11, 4}},
        {"several winners on each reel", {1, 2, 1, 1, 2, /**/ 2, 1, 2, 9, 1, /**/ 3, 3, 3, 2, 2}},
        {"the top symbol everywhere", {8, 8, 8, 8, 8, /**/ 8, 8, 8, 8, 8, /**/ 8, 8, 8, 8, 8}},
        {"nothing pays", {1, 2, 3, 4, 5, /**/ 2, 3, 4, 5, 6, /**/ 3, 4, 5, 6, 7}},
    };
    WindowMachine m;
    for (const auto& c : cases)
        for (int32_t level = 1; level <= 5; ++level) {
            m.show(c.window);
            expectWaysWin(m.slot, level, c.what);
        }
}

TEST(NocturneWaysWin, WinningCellsOfRandomWindowsAreTheBruteForces)
{
    // Wilds on every reel, the first too (where the lines decide), and runs long enough to pay.
    std::mt19937 random(41);
    WindowMachine m;
    int fromLines = 0, counted = 0;
    for (int n = 0; n < 3000; ++n) {
        Window window;
        const uint32_t few = 1 + random() % 8; // a symbol the window favours
        for (uint32_t& s : window) {
            const uint32_t pick = random() % 16;
            s = pick < 3 ? nct::kWild : pick < 8 ? few : 1 + random() % 11;
        }
        m.show(window);
        const int32_t level = 1 + n % 5;
        (m.slot.waysReadLines(level - 1) ? fromLines : counted) += 1;
        expectWaysWin(m.slot, level, "window " + std::to_string(n));
    }
    EXPECT_GT(fromLines, 300);
    EXPECT_GT(counted, 1000);
}

TEST(NocturneWaysWin, WinningCellsOfDrawnSpinsAreTheBruteForces)
{
    // The live core's window as a spin leaves it, in every reel set.
    for (int32_t set = 0; set < nct::kReelSets; ++set) {
        app::GameLogicNCT core(uint32_t(500 + set), set);
        for (int spin = 0; spin < 200; ++spin) {
            core.mainSpin();
            expectWaysWin(core.mainSlot(), 1 + spin % 5, "set " + std::to_string(set) + " spin " + std::to_string(spin));
        }
    }
}

} // namespace
