// Nocturne's double-up board and pay table over the title's own set: when they hide, which dealer shows, what a result lights.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"
#include "nocturne/ObjectNCT_DupBackground.h"
#include "nocturne/ObjectNCT_DupPayTable.h"

namespace {

class NocturneDoubleUpDisplaysTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (IsSkipped())
            return;
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/double_up.mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(files.addSet(text.str()));
    }
};

TEST_F(NocturneDoubleUpDisplaysTest, ClosingBoardStaysDrawnUntilItsClosingTrackEnds)
{
    app::ObjectNCT_DupBackground board;
    start(board);
    EXPECT_EQ(frames(board), 0);
    board.openCloseBoard(1);
    int n = 0;
    while (board.isOpening() && n++ < 100)
        frames(board);
    EXPECT_TRUE(board.isShown());
    board.openCloseBoard(0);
    EXPECT_EQ(board.boardTrack(), 7u);
    for (n = 0; n < 100; ++n) {
        const int drawn = frames(board);
        if (!board.isShown())
            break; // hidden in the update that saw the track end
        EXPECT_GT(drawn, 0) << "drawn while closing, frame " << n;
    }
    EXPECT_GE(n, 10) << "the closing track plays to its end first";
    EXPECT_FALSE(board.isShown());
    EXPECT_EQ(frames(board), 0);
}

TEST_F(NocturneDoubleUpDisplaysTest, DealersFollowTheDealerSymbolAndAResultOfOneChangesNothing)
{
    app::ObjectNCT_DupBackground board;
    start(board);
    board.showBoard(1);
    struct Case {
        std::uint32_t symbol;
        bool first, second;
    } cases[] = {{0, false, true}, {8, true, false}, {4, true, true}, {9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("symbol " + std::to_string(c.symbol));
        board.resetDealers();
        board.dealer(0)->setVisible(false);
        board.dealer(1)->setVisible(false);
        board.showDealers(c.symbol);
        EXPECT_EQ(board.dealer(0)->isVisible(), c.first);
        EXPECT_EQ(board.dealer(1)->isVisible(), c.second);
    }
    const std::int32_t bank = board.panelBank();
    board.showResult(1);
    EXPECT_EQ(board.panelBank(), bank);
    board.showResult(2);
    EXPECT_EQ(board.panelBank(), 6);
    EXPECT_TRUE(board.number(2)->isTrackPlaying(8)) << "twice the stake blinks";
    board.setBoardNumber(4, 99);
    board.setBoardNumber(0, 1234567);
    frames(board);
    EXPECT_EQ(board.number(0)->shownValue(), 1234567u);
}

// The pick's stop (and a double-up resumed after a power cut) keeps the dealers standing: each in its loop,
// not its entry again.
TEST_F(NocturneDoubleUpDisplaysTest, DealersStandLoopingWithoutTheirEntries)
{
    app::ObjectNCT_DupBackground board;
    start(board);
    board.showBoard(1);
    board.showDealers(4);
    const std::int32_t entry0 = board.dealer(0)->getAnime(), entry1 = board.dealer(1)->getAnime();
    board.resetDealers();
    board.showDealersLooping(4);
    EXPECT_TRUE(board.dealer(0)->isVisible());
    EXPECT_TRUE(board.dealer(1)->isVisible());
    EXPECT_NE(board.dealer(0)->getAnime(), entry0);
    EXPECT_NE(board.dealer(1)->getAnime(), entry1);
    const std::int32_t loop0 = board.dealer(0)->getAnime();
    for (int i = 0; i < 200; ++i)
        frames(board);
    EXPECT_EQ(board.dealer(0)->getAnime(), loop0) << "the loop goes on";
    EXPECT_TRUE(board.dealer(0)->isVisible());
}

TEST_F(NocturneDoubleUpDisplaysTest, PayTableLightsARowWithItsNumberAndTheTitleComesAndGoes)
{
    app::ObjectNCT_DupPayTable table;
    start(table);
    table.showPayTableStill(1);
    table.setPayRowNumber(3, 4000);
    table.highlightPayRow(3);
    table.highlightPayRow(8);
    EXPECT_TRUE(table.table()->isTrackPlaying(5));
    EXPECT_TRUE(table.number(3)->isTrackPlaying(7));
    table.clearPayHighlights();
    EXPECT_FALSE(table.table()->isTrackPlaying(5));
    EXPECT_FALSE(table.number(3)->isTrackPlaying(7));
    table.playTitle();
    std::string states;
    for (int f = 0; f < 120 && table.titleState() != 0; ++f) {
        frames(table);
        if (states.empty() || states.back() != char('0' + table.titleState()))
            states += char('0' + table.titleState());
    }
    EXPECT_EQ(states, "1230");
    frames(table);
    EXPECT_EQ(table.number(3)->shownValue(), 4000u);
}

// Where the amounts stand, as the objects place them on their locators' parts: the panel's four
// amounts above the bottom frame (its top at 790), each of the pay table's amounts of up to four
// figures right of its row's caption and within the row.
TEST_F(NocturneDoubleUpDisplaysTest, TheAmountsStandClearOfTheBottomFrameAndOfTheRowCaptions)
{
    app::ObjectNCT_DupPayTable table;
    start(table);
    table.showPayTableStill(1);
    frames(table, 3);
    glb::MicaHandle panelParts, rowParts;
    app::loadNocturneMica(panelParts, app::NocturneSet::DoubleUp, "Num_01_pos");
    app::loadNocturneMica(rowParts, app::NocturneSet::DoubleUp, "Num_02_pos");
    ASSERT_TRUE(loadUntil([&] { return panelParts.isReady() && rowParts.isReady(); }));
    constexpr float kBottomFrameTop = 790.0f, kDigitHeight = 32.0f, kDigit = 24.0f, kPitch = 25.0f;
    float m[12];
    for (std::int32_t i = 0; i < 4; ++i) {
        panelParts.getCastMatrix(m, 0, 2 + i);
        SCOPED_TRACE("panel amount " + std::to_string(i) + " at " + std::to_string(m[3]) + ", " + std::to_string(m[7]));
        EXPECT_GT(m[7], 600.0f);
        EXPECT_LE(m[7] + kDigitHeight, kBottomFrameTop);
    }
    for (std::int32_t row = 0; row < 8; ++row) {
        float caption[12], amount[12];
        table.table()->getPartTransformAtCurrentTrack(caption, 0, row + 1);
        rowParts.getCastMatrix(amount, 0, 2 + row);
        SCOPED_TRACE("row " + std::to_string(row) + ": caption at " + std::to_string(caption[3]) + ", " +
                     std::to_string(caption[7]) + ", amount at " + std::to_string(amount[3]) + ", " +
                     std::to_string(amount[7]));
        // The rightmost digit's cell ends at the amount's anchor; the fourth starts three pitches left of it.
        EXPECT_GE(amount[3] - 3 * kPitch - kDigit, caption[3] + 96.0f);
        EXPECT_GE(amount[7], caption[7]);
        EXPECT_LE(amount[7] + kDigitHeight, caption[7] + 40.0f) << "within its row";
    }
}

} // namespace
