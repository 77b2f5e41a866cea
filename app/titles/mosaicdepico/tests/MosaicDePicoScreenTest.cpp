// MosaicDePico's grid, backdrop and logo over the title's own sets: what is drawn where, and when.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_LastGameSymbol.h"
#include "mosaicdepico/ObjectMSC_Logo.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace {

using app::ObjectMSC_SlotSymbol;

class MosaicDePicoScreenTest : public zephyr_test::DisplayTest {
protected:
    // A missing file reads as empty text, so the first check catches it and names the set. A
    // failed ASSERT leaves this helper alone; the test that called it runs on.
    void useMscSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/mosaicdepico/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }
    // The engine showing these symbols, row by row from the top left.
    static void showCells(app::GameLogicMSC& core, const std::uint32_t (&cells)[9])
    {
        app::SlotLogic& e = core.mainEngine();
        // Each cell is a reel of its own here, so c serves as both the reel and the cell whose
        // stop is looked up.
        for (int c = 0; c < 9; ++c)
            e.setForcedStop(c, e.findStopForSymbol(c, cells[c], 0));
        // Forcing is on for this one spin only; left on, later spins of the core would land on the
        // same stops.
        e.setStopForced(true);
        core.mainSpin();
        e.setStopForced(false);
    }
};

TEST_F(MosaicDePicoScreenTest, ReelsBrakeOntoTheDrawnStopsAndDrawEachSymbolAtItsCellCentre)
{
    useMscSet("main");
    app::GameLogicMSC core(7, 3);
    ObjectMSC_SlotSymbol symbols;
    start(symbols);
    symbols.setupReels(core.mainEngine());
    // The outcome must be drawn before the reels are told to stop, as stopReel takes it from the
    // engine.
    core.mainSpin();
    symbols.startAllReels();
    frames(symbols, 10);
    for (int r = 0; r < 9; ++r)
        EXPECT_TRUE(symbols.isReelAtFullSpeed(r)) << r;
    for (int r = 0; r < 9; ++r)
        symbols.stopReel(core.mainEngine(), r);
    // n ends as the number of frames run until every reel is idle. The cap of 200 turns a reel
    // that never rests into a failed upper bound instead of an endless loop.
    int n = 0;
    while (!symbols.areAllReelsIdle() && n++ < 200)
        frames(symbols);
    EXPECT_GE(n, 25) << "a reel brakes for 25 frames from its full speed, then bounces";
    EXPECT_LE(n, 40);
    frames(symbols);
    ASSERT_EQ(symbols.lastDrawn().size(), 9u);
    for (const auto& d : symbols.lastDrawn()) {
        EXPECT_EQ(std::uint32_t(d.symbol), core.mainEngine().cellSymbol(d.cell)) << d.cell;
        // Cells count row by row, three to a row: cell 5 is column 2 of row 1, so its centre is x
        // = 231 + 472 = 703 and y = 242 + 236 = 478.
        EXPECT_EQ(d.x, 231 + 236 * (d.cell % 3));
        EXPECT_EQ(d.y, 242 + 236 * (d.cell / 3));
    }
    // An index past the grid is ignored and answers as a reel at rest.
    symbols.stopReel(core.mainEngine(), 9);
    symbols.playSymbolWin(9);
    EXPECT_TRUE(symbols.isReelIdle(9));
    EXPECT_TRUE(symbols.isReelStopped(9));
    EXPECT_FALSE(symbols.isReelAtFullSpeed(9));
}

TEST_F(MosaicDePicoScreenTest, TheDoubleUpLayoutShowsTheDealerAndThePlayersRowAndTheFadeCoversWithin9Frames)
{
    useMscSet("main");
    app::GameLogicMSC core(7, 3);
    ObjectMSC_SlotSymbol symbols;
    start(symbols);
    symbols.setupReels(core.mainEngine());
    frames(symbols);
    EXPECT_EQ(symbols.overlayAlpha(), 0) << "no fade started: the overlay is transparent";
    symbols.setDoubleUpLayout(true);
    frames(symbols);
    std::set<int> cells;
    for (const auto& d : symbols.lastDrawn())
        cells.insert(d.cell);
    // Cell 4 is the middle of the grid and 6 to 8 its bottom row. The set drops repeats, so this
    // checks which cells are drawn and not how often.
    EXPECT_EQ(cells, (std::set<int>{4, 6, 7, 8}));
    symbols.startFade(0.0f, 1.0f, 0.3f);
    frames(symbols, 9);
    EXPECT_EQ(symbols.overlayAlpha(), 255);
}

TEST_F(MosaicDePicoScreenTest, PayingCellsAnimateAndLightWhileTheOthersDarkenOverSixFrames)
{
    useMscSet("main");
    useMscSet("double_up");
    app::GameLogicMSC core(1, 3);
    // A line of H1 across the top row and H1 on the middle left: the line and an ANY group of four.
    showCells(core, {7, 7, 7, 7, 0, 0, 0, 0, 0});
    const app::SlotLogic& e = core.mainEngine();
    ASSERT_NE(e.totalLineWin(1), 0u);
    ObjectMSC_SlotSymbol symbols;
    start(symbols);
    symbols.setupReels(e);
    app::ObjectMSC_ReelFrame frame;
    start(frame);
    symbols.playWinSymbols(e);
    frame.showWins(e);
    for (int c = 0; c < 9; ++c) {
        // Cells 0 to 2 pay through the line. Cell 3 can pay only through the group, so its
        // expected state follows the engine's own scatter result.
        const bool pays = c <= 2 || (c == 3 && e.totalScatterWin(1) != 0);
        EXPECT_EQ(symbols.isSymbolWinPlaying(c), pays) << c;
        EXPECT_EQ(frame.isCellLit(c), pays) << c;
    }
    EXPECT_TRUE(frame.isWinLinePlaying(1)) << "the top row is line 1";
    EXPECT_FALSE(frame.isWinLinePlaying(0));
    std::vector<int> alphas;
    // The expected values are 128 * (n / 6)^2 cut to whole numbers: frame 5 gives 128 * 25 / 36 =
    // 88.9, so 88. The seventh frame shows that the darkening holds at 128.
    for (int i = 0; i < 7; ++i) {
        frames(frame);
        alphas.push_back(frame.darkeningAlpha());
    }
    EXPECT_EQ(alphas, (std::vector<int>{3, 14, 32, 56, 88, 128, 128}));
    // Over the resting double-up frame a lit cell darkens nothing.
    frame.clearAllHighlights();
    frame.showDoubleUpFrame();
    frame.highlightCell(4);
    EXPECT_FALSE(frame.isDarkening());
    EXPECT_FALSE(frame.isCellLit(4));
    // The highlight shows in the cell's base only; it does not count as a lit cell.
    EXPECT_EQ(frame.cellBase(4), app::ObjectMSC_ReelFrame::Lit);
}

TEST_F(MosaicDePicoScreenTest, LineNumbersShowTheBetPerLineAndTheMeterItsTwoAmounts)
{
    useMscSet("main");
    useMscSet("free_spin");
    app::ObjectMSC_Background back;
    start(back);
    EXPECT_TRUE(back.isMeterVisible());
    EXPECT_FALSE(back.isLayerVisible(1)) << "the free-spin effect waits hidden";
    // The total is shared over eight lines and cut to a whole number: 7 / 8 shows 0, 8 / 8 shows 1
    // and 80 / 8 shows 10.
    for (const auto& [bet, shown] : {std::pair{7u, 0u}, {8u, 1u}, {80u, 10u}, {0u, 0u}}) {
        back.setLineBets(bet);
        frames(back);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(back.lineNumber(k)->shownValue(), shown) << bet;
    }
    back.setMeterValue0(1234567);
    back.setMeterValue1(40);
    // The number of shapes drawn with the meter in view, kept to compare with the count after the
    // double-up background has come and gone.
    const int shown = frames(back);
    // The amounts ride on the meter's locators at full size, whatever track the meter shows.
    for (std::uint32_t track = 0; track < 6; ++track) {
        float m[12];
        for (int k = 0; k < 2; ++k) {
            // Parts 13 and 14 carry the first and second amount. In this matrix of three rows of
            // four, m[0] and m[5] are the x and y scale.
            back.meter()->getPartTransformAtTrack(m, track, 0, 13 + k);
            EXPECT_FLOAT_EQ(m[0], 1.0f) << track;
            EXPECT_FLOAT_EQ(m[5], 1.0f) << track;
        }
    }
    EXPECT_EQ(back.meterNumber(0)->shownValue(), 1234567u);
    EXPECT_EQ(back.meterNumber(1)->shownValue(), 40u);
    back.showDoubleUpBackground();
    EXPECT_FALSE(back.isMeterVisible());
    EXPECT_FALSE(back.meterNumber(0)->isVisible());
    EXPECT_FALSE(back.meterNumber(1)->isVisible());
    back.resetBackground();
    EXPECT_EQ(frames(back), shown);
}

TEST_F(MosaicDePicoScreenTest, TheLogoDrawsOnlyBetweenPlayAndStopAndEndsAfterItsLength)
{
    useMscSet("Msc_Title");
    app::ObjectMSC_Logo logo;
    start(logo);
    EXPECT_EQ(frames(logo, 5), 0);
    logo.play();
    int n = 0;
    while (!logo.isEnded() && n++ < 400)
        frames(logo);
    EXPECT_GE(n, 140);
    EXPECT_LE(n, 152);
    // Reaching the end does not hide the logo: it still draws its one shape until stop is called.
    EXPECT_EQ(frames(logo), 1);
    logo.stop();
    EXPECT_EQ(frames(logo, 3), 0);
}

// The LAST GAME page draws each stored symbol from its picture in the main set, as the grid
// does: every symbol but the blank loads a picture of its own and is drawn once it is in.
TEST_F(MosaicDePicoScreenTest, TheLastGamePageDrawsEachSymbolFromItsPicture)
{
    useMscSet("main");
    app::ObjectMSC_LastGameSymbol page;
    start(page);
    page.setEnabled(true);
    constexpr std::int32_t kDrawn = 9; // ids 1 to 9
    for (std::int32_t id = 1; id <= kDrawn; ++id) {
        page.setCellSymbol(id - 1, id);
        page.setCellPosition(id - 1, 100 * id, 300);
        page.setCell(id - 1, true, false);
    }
    int shapes = 0;
    // Pictures may take several frames to come in, so the page is drawn again until all nine
    // shapes appear; shapes keeps the last count for the failure message.
    ASSERT_TRUE(loadUntil([&] {
        shapes = frames(page);
        return shapes >= kDrawn;
    })) << "drawn: " << shapes;
    // Nine handles for nine ids show that each symbol has one of its own.
    EXPECT_EQ(page.handleCount(), kDrawn);
}

} // namespace
