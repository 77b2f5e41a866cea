// Nocturne's backdrop and upper-screen title over the title's own sets: the current track, what is drawn, and when.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "framework/SlotLogic.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/SlotReelObj.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_ComboNum.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"

namespace {

class NocturneScreenTest : public zephyr_test::DisplayTest {
protected:
    void useNocturneSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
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
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        title.startTitle();
        EXPECT_EQ(title.phase(), 0);
        EXPECT_EQ(frames(title, 30), 1);
        EXPECT_EQ(title.phase(), 0) << "the intro is 60 frames";
        int n = 0;
        while (title.phase() == 0 && n++ < 200)
            frames(title);
        EXPECT_EQ(title.phase(), 1);
        EXPECT_GE(n, 25);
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
    symbols.buildReels(core.mainSlot());
    frames(symbols);
    const app::SlotLogic& slot = core.mainSlot();
    int scatters = 0;
    for (int c = 0; c < 15; ++c)
        scatters += slot.cellSymbol(c) == app::ObjectNCT_SlotSymbol::kScatter ? 1 : 0;
    EXPECT_EQ(symbols.overlayQuadsDrawn(), 15 + scatters) << "one quad per row slot, another per scatter";
    for (const auto& d : symbols.lastDrawn()) {
        EXPECT_EQ(std::uint32_t(d.symbol), slot.cellSymbol(d.cell));
        EXPECT_EQ(d.x, 192 + 224 * (d.cell % 5));
        EXPECT_EQ(d.y, 248 + 216 * (d.cell / 5));
    }
    // Symbol 0 in the middle row of reel 2: the row keeps its quad but draws no symbol.
    symbols.reel(2)->setSymbol(symbols.reel(2)->topIndex() + 1, 0);
    const int before = int(symbols.lastDrawn().size());
    frames(symbols);
    EXPECT_EQ(int(symbols.lastDrawn().size()), before - (slot.cellSymbol(7) == 11 ? 2 : 1));
    for (const auto& d : symbols.lastDrawn())
        EXPECT_NE(d.cell, 7);
    EXPECT_EQ(symbols.overlayQuadsDrawn(), 15 + scatters - (slot.cellSymbol(7) == 11 ? 1 : 0));
}

TEST_F(NocturneScreenTest, ComboNumbersStayHiddenWhateverTheGameSetsOnThem)
{
    useNocturneSet("Main");
    app::ObjectNCT_ComboNum combo;
    start(combo);
    combo.resetCombo();
    combo.setCombo(1, 27);
    EXPECT_EQ(frames(combo, 3), 0);
    for (int i = 0; i < app::ObjectNCT_ComboNum::kNumbers; ++i) {
        EXPECT_FALSE(combo.number(i)->isVisible());
        EXPECT_EQ(combo.number(i)->shownValue(), 0u);
    }
}

} // namespace
