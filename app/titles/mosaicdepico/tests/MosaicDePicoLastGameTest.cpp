// MosaicDePico's LAST GAME page: the stored game recomputed as it was played, its sub-pages, and bounded picks.
#include <gtest/gtest.h>

#include <vector>

#include "cabinet/LittleEndian.h"
#include "framework/ErrorTable.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/OPM_MSC_LastGame.h"
#include "testmenu/tests/PageFixture.h"

namespace {

using namespace app;

// Returns a pointer into the cabinet's own backup block, so what the tests write through it is
// what a page opened later on the same cabinet reads. Entries are offset by one from the page's
// index: entry 1 backs page 0, and entry 2 backs page 1.
std::uint8_t* entry(TestCabinet& cab, std::uint32_t i)
{
    auto* block = dynamic_cast<BackupTitleLastGame*>(cab.backup()->getBlock(titleBlockIndex(TitleMSC, TitleBlockLastGame)));
    return block->entry(i);
}

// Pads to at least ten columns, as the page's rows do: 5 becomes nine spaces and "5". The
// comparisons below are exact, so the padding counts.
std::string number(std::uint64_t v)
{
    char out[32];
    std::snprintf(out, sizeof out, "%10llu", static_cast<unsigned long long>(v));
    return out;
}

// Writes only the bet and the 18 generator words, little-endian and back to back from
// GeneratorIndex (72 bytes); every other field of the entry keeps what it held.
void store(std::uint8_t* e, std::uint16_t bet, const std::uint32_t* state)
{
    le::put16(e + msc_entry::Bet, bet);
    for (int i = 0; i < 18; ++i)
        le::put32(e + msc_entry::GeneratorIndex + 4 * i, state[i]);
}

// A game with free spins is played on the live core and stored; the live core then plays on
// (another whole game, a main spin) before the page opens: the page shows the game played.
TEST(MosaicDePicoLastGame, ThePageShowsTheGamePlayedWhateverRanSince)
{
    TestCabinet cab("msc-lastgame-replay");
    HostFixture fx(cab);
    GameLogicMSC live(77, 3);
    std::uint32_t state[18];
    // Fills the uninitialised state, which then serves twice: as the start of the reference game
    // and as the words stored for the page to replay.
    live.applyPresetOutcome(3, state);
    std::vector<MscSpinRecord> played;
    computeWholeGame(live, -1, state, &played);
    ASSERT_GT(played.size(), 1u) << "the preset starts the free spins";
    store(entry(cab, 1), 8, state);

    std::uint32_t other[18];
    for (int i = 0; i < 18; ++i)
        other[i] = 0x1234u * std::uint32_t(i + 1);
    computeWholeGame(live, -1, other, nullptr);
    live.mainSpin();

    OPM_MSC_LastGame page(cab, 0);
    page.onEnter();
    const std::vector<MscSpinRecord>& shown = page.records();
    ASSERT_EQ(shown.size(), played.size());
    for (std::size_t k = 0; k < played.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[k].runningTotal, played[k].runningTotal);
        EXPECT_EQ(shown[k].lineWin + shown[k].anyWin, played[k].lineWin + played[k].anyWin);
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(shown[k].symbols[c], played[k].symbols[c]);
            EXPECT_EQ(shown[k].linked[c], played[k].linked[c]);
        }
    }
    // Record 0 is the main spin, so the free spins number one less than the records.
    EXPECT_EQ(page.valueOf("FREE SPIN COUNT"), number(played.size() - 1));
    EXPECT_EQ(page.valueOf("MAIN TOTAL WIN"), number(std::uint64_t(played.back().runningTotal) * 8));
    // Four free spins share a sub-page, rounded up: 6 records are 5 free spins, and (6 + 2) / 4
    // gives 2 pages.
    EXPECT_EQ(page.freeSpinPages(), std::uint32_t(played.size() + 2) / 4);
    EXPECT_EQ(page.subPageCount(), 1 + page.freeSpinPages());
    // A second entry of the same game shows it again: nothing of the first replay stays behind.
    store(entry(cab, 2), 8, state);
    OPM_MSC_LastGame previous(cab, 1);
    previous.onEnter();
    EXPECT_EQ(previous.records().size(), played.size());
    page.onTick(HostFixture::kNext);
    EXPECT_EQ(page.rowLabel(0), "FREE SPIN");
    EXPECT_EQ(page.rowValue(0), number(1));
    EXPECT_EQ(page.rowValue(2), number(std::uint64_t(played[1].runningTotal) * 8));
}

TEST(MosaicDePicoLastGame, RoundsNewestFirstAndAPickOutsideTheThreeCardsShowsNoData)
{
    TestCabinet cab("msc-lastgame-rounds");
    HostFixture fx(cab);
    const std::uint32_t zero[18] = {};
    std::uint8_t* e = entry(cab, 1);
    store(e, 8, zero);
    for (std::uint32_t t = 0; t < 5; ++t) {
        // Slot 0 holds the newest round: t = 0 is try 5 with stake 100, t = 4 is try 1 with stake
        // 104. The bad pick at t = 1 therefore belongs to try 4.
        std::uint8_t* r = e + msc_entry::DoubleUp + double_up_try::kSize * t;
        le::put16(r + double_up_try::TryNumber, std::uint16_t(5 - t));
        le::put32(r + double_up_try::Stake, 100 + t);
        r[double_up_try::Pick] = t == 1 ? 9 : 2;
    }
    OPM_MSC_LastGame page(cab, 0);
    page.onEnter();
    EXPECT_EQ(page.doubleUpPages(), 2u);
    EXPECT_EQ(page.valueOf("TRY COUNT"), number(5));
    // Runs freeSpinPages() + 1 times, past the main page and any free spin pages to the first
    // double-up page, so the test needn't know what the all-zero state plays.
    for (std::uint32_t p = 0; p <= page.freeSpinPages(); ++p)
        page.onTick(HostFixture::kNext);
    EXPECT_EQ(page.rowValue(1), number(5)); // the newest round first
    EXPECT_EQ(page.rowValue(3).substr(0, 10), number(100));
    EXPECT_EQ(page.rowValue(8), "NO DATA"); // round 4's pick names no card
    EXPECT_TRUE(cab.errors()->isTestActive(ErrorBackupDataBad));
    // Rounds lie seven rows apart (try 5 at row 1, try 3 here), so the rejected round keeps its
    // place and the one after it still shows.
    EXPECT_EQ(page.rowValue(15), number(3));
}

TEST(MosaicDePicoLastGame, AnEntryWithoutABetShowsNoData)
{
    TestCabinet cab("msc-lastgame-empty");
    HostFixture fx(cab);
    OPM_MSC_LastGame page(cab, 9);
    page.onEnter();
    EXPECT_EQ(page.titleText(), "PREVIOUS GAME 9 1/1");
    EXPECT_EQ(page.rowValue(1), "NO DATA");
    EXPECT_EQ(page.rowValue(9), "NO DATA");
    EXPECT_EQ(page.rowColour(3), opm_color::kGrey);
    EXPECT_EQ(cab.guidePattern, 1u);
}

} // namespace
