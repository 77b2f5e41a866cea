// Nocturne's backdrop and upper-screen title over the title's own sets: the current track, what is drawn, and when.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "framework/SlotLogic.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/SlotReelObj.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_ComboNum.h"
#include "nocturne/ObjectNCT_Counter.h"
#include "nocturne/ObjectNCT_LastGameSymbol.h"
#include "nocturne/ObjectNCT_PayTable.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"

namespace {

// Each test adds one of Nocturne's own sets, starts a single screen object on it and steps that
// object with frames(). The value frames() returns is the number of shapes drawn, taken for one
// frame and not summed over a run, so 30 frames of a one-shape title still give 1. The set has to
// be added before the object is started. Nothing passes from one test to the next; the reel test
// alone also builds the game logic.
class NocturneScreenTest : public zephyr_test::DisplayTest {
protected:
    void useNocturneSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        // A file that cannot be opened yields empty text, so a wrong name or path stops here and
        // is reported by name.
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }
};

TEST_F(NocturneScreenTest, SidePanelsFollowTheBetLevelAndKeepTheirsForALevelOutsideOneToFive)
{
    useNocturneSet("Main");
    app::ObjectNCT_Background bg;
    start(bg);
    EXPECT_EQ(bg.sideTrack(), 4u) << "the family starts at level 5";
    EXPECT_EQ(frames(bg), 3) << "backdrop, side panel and explanation";
    // A level from 1 to 5 selects track level - 1. The cases share one object and their order
    // counts: 0 follows 3 and keeps track 2, 6 follows 5 and keeps 4, and the largest unsigned
    // value follows 2 and keeps 1.
    struct Case {
        std::uint32_t level, track;
    } cases[] = {{1, 0}, {3, 2}, {0, 2}, {5, 4}, {6, 4}, {2, 1}, {0xFFFFFFFFu, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        bg.setSideLevel(c.level);
        EXPECT_EQ(bg.sideTrack(), c.track);
        EXPECT_EQ(frames(bg), 3);
    }
}

TEST_F(NocturneScreenTest, ExplanationPanelsTakeTurnsEvery155Frames)
{
    useNocturneSet("Main");
    app::ObjectNCT_Background bg;
    start(bg);
    // The switch falls on the 155th frame after start(), so 154 frames must still show the first
    // panel. The second switch, at frame 310, returns to track 0, which shows that two panels
    // alternate.
    frames(bg, 154);
    EXPECT_EQ(bg.explanationTrack(), 0u);
    frames(bg);
    EXPECT_EQ(bg.explanationTrack(), 1u);
    frames(bg, 154);
    EXPECT_EQ(bg.explanationTrack(), 1u);
    frames(bg);
    EXPECT_EQ(bg.explanationTrack(), 0u);
}

TEST_F(NocturneScreenTest, UpperTitleWaitsForItsStartThenPlaysTheIntroOnceAndLoops)
{
    useNocturneSet("Nct_Title");
    app::ObjectNCT_UpAdvertise title;
    start(title);
    EXPECT_EQ(frames(title, 100), 0) << "nothing before the logo mode starts it";
    EXPECT_FALSE(title.isStarted());
    // The second round starts the title while it is looping, so startTitle() must bring it back to
    // the intro from there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        title.startTitle();
        EXPECT_EQ(title.phase(), 0);
        EXPECT_EQ(frames(title, 30), 1);
        EXPECT_EQ(title.phase(), 0) << "the intro is 60 frames";
        int n = 0;
        // Counts what is left of the intro after the 30 frames above, about 30 more; the bound of
        // 25 leaves some slack. The limit of 200 ends the loop if the phase never changes.
        while (title.phase() == 0 && n++ < 200)
            frames(title);
        EXPECT_EQ(title.phase(), 1);
        EXPECT_GE(n, 25);
        // Long enough for the 60-frame intro to have run more than six times, had it come back.
        frames(title, 400);
        EXPECT_EQ(title.phase(), 1) << "the loop does not go back to the intro";
        EXPECT_EQ(frames(title), 1);
    }
}

TEST_F(NocturneScreenTest, ReelWindowDrawsTheOutcomeAtRestAndNothingForSymbolZero)
{
    useNocturneSet("Main");
    app::GameLogicNCT core{12345u, 3};
    app::ObjectNCT_SlotSymbol symbols;
    start(symbols);
    // The reels are built from the slot after start(), and a frame must run before the drawn quads
    // can be read.
    symbols.buildReels(core.mainSlot());
    frames(symbols);
    const app::SlotLogic& slot = core.mainSlot();
    int scatters = 0;
    // The outcome may hold any number of scatters, so they are counted instead of assumed.
    for (int c = 0; c < 15; ++c)
        scatters += slot.cellSymbol(c) == app::ObjectNCT_SlotSymbol::kScatter ? 1 : 0;
    EXPECT_EQ(symbols.overlayQuadsDrawn(), 15 + scatters) << "one quad per row slot, another per scatter";
    // Cells run row by row: cell 7 is column 2 of row 1, hence x = 192 + 448 = 640 and y = 248 +
    // 216 = 464.
    for (const auto& d : symbols.lastDrawn()) {
        EXPECT_EQ(std::uint32_t(d.symbol), slot.cellSymbol(d.cell));
        EXPECT_EQ(d.x, 192 + 224 * (d.cell % 5));
        EXPECT_EQ(d.y, 248 + 216 * (d.cell / 5));
    }
    // Symbol 0 in the middle row of reel 2: the row keeps its quad but draws no symbol.
    symbols.reel(2)->setSymbol(symbols.reel(2)->topIndex() + 1, 0);
    // No frame has run since the symbol was changed, so the list still describes the old picture.
    // The changed cell is 1 * 5 + 2 = 7.
    const int before = int(symbols.lastDrawn().size());
    frames(symbols);
    // The logic keeps its symbol in cell 7; just the reel was changed. Symbol 11 has two entries
    // in the list and other symbols one, and all of the cell's entries must go.
    EXPECT_EQ(int(symbols.lastDrawn().size()), before - (slot.cellSymbol(7) == 11 ? 2 : 1));
    for (const auto& d : symbols.lastDrawn())
        EXPECT_NE(d.cell, 7);
    // The quad of the row itself stays, so the count drops by one just when the cell held symbol
    // 11 with its extra quad.
    EXPECT_EQ(symbols.overlayQuadsDrawn(), 15 + scatters - (slot.cellSymbol(7) == 11 ? 1 : 0));
}

TEST_F(NocturneScreenTest, ComboNumbersStayHiddenWhateverTheGameSetsOnThem)
{
    useNocturneSet("Main");
    app::ObjectNCT_ComboNum combo;
    start(combo);
    combo.resetCombo();
    combo.setCombo(1, 27);
    // The combo has been set to 27 by now, yet nothing may be drawn and, as checked below, the
    // numbers still hold 0.
    EXPECT_EQ(frames(combo, 3), 0);
    for (int i = 0; i < app::ObjectNCT_ComboNum::kNumbers; ++i) {
        EXPECT_FALSE(combo.number(i)->isVisible());
        EXPECT_EQ(combo.number(i)->shownValue(), 0u);
    }
}

TEST_F(NocturneScreenTest, PayRowLightsOnceByCountLoopsAndGoesOutBackToRest)
{
    useNocturneSet("top_screen");
    app::ObjectNCT_PayTable table;
    start(table);
    const std::int32_t h1 = app::ObjectNCT_PayTable::rowOf(7);
    ASSERT_EQ(h1, 4);
    EXPECT_EQ(table.rowBank(h1), 1u) << "a pay row rests in bank 1";
    // The row goes through banks in turn: 1 at rest, 3 while four of a kind lights up, 6 while it
    // loops, 9 while it goes out, then 1 again.
    table.highlightRow(7, 4);
    EXPECT_EQ(table.rowBank(h1), 3u);
    table.highlightRow(7, 5);
    EXPECT_EQ(table.rowBank(h1), 3u) << "a lit row keeps its first highlight";
    int n = 0;
    while (table.rowBank(h1) == 3u && n++ < 100)
        frames(table);
    EXPECT_EQ(table.rowBank(h1), 6u) << "the four-of-a-kind loop follows its light-up";
    table.resetHighlights();
    EXPECT_EQ(table.rowBank(h1), 9u);
    n = 0;
    // A row going out still counts as highlighted; it is released when the bank is back at rest.
    while (table.isHighlighted(h1) && n++ < 100)
        frames(table);
    EXPECT_EQ(table.rowBank(h1), 1u);
    // The bonus row loops while lit and rests again at once on the reset; a count other than
    // 3 and 4 lights the five-of-a-kind bank.
    table.highlightRow(10, 0);
    EXPECT_EQ(table.rowBank(2), 1u);
    table.highlightRow(2, 7);
    EXPECT_EQ(table.rowBank(app::ObjectNCT_PayTable::rowOf(2)), 4u);
    table.resetHighlights();
    EXPECT_FALSE(table.isHighlighted(2));
    EXPECT_EQ(table.rowBank(2), 0u);
    // Ids 0 and 12 lie outside the paying symbols. No expectation follows: the calls just have to
    // return.
    table.highlightRow(0, 3);
    table.highlightRow(12, 3);
}

TEST_F(NocturneScreenTest, PayNumbersTakeTheirValuesAndRefuseTheSymbolsWithoutPays)
{
    useNocturneSet("top_screen");
    app::ObjectNCT_PayTable table;
    start(table);
    table.setPayNumber(8, 5, 12500);
    table.setPayNumber(11, 3, 75);
    frames(table);
    EXPECT_EQ(table.payNumber(8, 5)->shownValue(), 12500u);
    EXPECT_EQ(table.payNumber(11, 3)->shownValue(), 75u);
    EXPECT_EQ(table.payNumber(8, 5)->digitCount(), 5u);
    // These ids have no pay number and give null, so a caller must test the pointer before using
    // it.
    for (std::uint32_t id : {0u, 9u, 10u, 12u})
        EXPECT_EQ(table.payNumber(id, 3), nullptr) << id;
    // Each pair of symbol and count has a number of its own; sharing one would let a later value
    // overwrite an earlier one.
    EXPECT_NE(table.payNumber(8, 3), table.payNumber(8, 4));
    EXPECT_NE(table.payNumber(1, 5), table.payNumber(2, 5));
}

TEST_F(NocturneScreenTest, CounterShowsTheBonusTotalOnlyInTheBonusLayout)
{
    useNocturneSet("Bonus_in");
    app::ObjectNCT_Counter counter;
    start(counter);
    // The 0 at the front is a filler that lets the level itself, 1 to 5, be the index.
    const std::uint32_t multipliers[] = {0, 1, 3, 9, 15, 25};
    for (std::uint32_t level = 1; level <= 5; ++level)
        EXPECT_EQ(app::ObjectNCT_Counter::levelMultiplier(level), multipliers[level]);
    // Packs the whole state into one string: a 1 or 0 for each number, + or - for the background,
    // then its track. "110+0" is two numbers visible, the third hidden and the background shown on
    // track 0.
    const auto shown = [&] {
        std::string v;
        for (int i = 0; i < app::ObjectNCT_Counter::kNumbers; ++i)
            v += counter.number(i)->isVisible() ? '1' : '0';
        return v + (counter.background()->isVisible() ? "+" : "-") + std::to_string(counter.background()->getAnime());
    };
    EXPECT_EQ(shown(), "110+0");
    counter.showBonus();
    EXPECT_EQ(shown(), "111+1");
    counter.hideCounter();
    // Hiding leaves the background on track 1; showMain() is what sets it back to 0.
    EXPECT_EQ(shown(), "000-1");
    counter.showMain();
    EXPECT_EQ(shown(), "110+0");
    EXPECT_GT(frames(counter), 0);
}

// The LAST GAME page draws each stored symbol from its picture in the Main set, as the reels do:
// every symbol but the blank loads a picture of its own and is drawn once it is in.
TEST_F(NocturneScreenTest, TheLastGamePageDrawsEachSymbolFromItsPicture)
{
    useNocturneSet("Main");
    app::ObjectNCT_LastGameSymbol page;
    start(page);
    page.setActive(true);
    constexpr std::int32_t kDrawn = 11; // ids 1 to 11
    // Symbol id goes into cell id - 1, and each is set 100 further right, from x = 200 to x =
    // 1200.
    for (std::int32_t id = 1; id <= kDrawn; ++id) {
        page.setCellSymbol(id - 1, id);
        page.setCellPosition(id - 1, 100 + 100 * id, 300);
        page.setCellVisible(id - 1, true);
    }
    int shapes = 0;
    // The pictures arrive over time, so frames are repeated until all eleven are drawn. shapes
    // lives outside the lambda so that a failure can report the last count.
    ASSERT_TRUE(loadUntil([&] {
        shapes = frames(page);
        return shapes >= kDrawn;
    })) << "drawn: " << shapes;
    // Exactly one handle per symbol: none shared and none left over.
    EXPECT_EQ(page.handleCount(), kDrawn);
}

} // namespace
