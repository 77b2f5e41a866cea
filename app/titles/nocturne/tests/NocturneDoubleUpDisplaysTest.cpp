// Nocturne's double-up board and pay table over the title's own set: when they hide, which dealer shows, what a result lights.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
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

} // namespace
