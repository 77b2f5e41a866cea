// Zephyr's double-up played through its modes on the real screen: HALF DOUBLE, the pick, the reveal and a power cut.
#include "ZephyrScreenFixture.h"
#include "ZephyrGameRig.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/SystemFlags.h"
#include "framework/TitleLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/tests/KeyPanel.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_DupPayTable.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/ZephyrModes.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace {

class ZephyrDoubleUpModesTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* set : {"Zephyr_Slot_main", "Zephyr_Slot_sub", "Zephyr_Slot_Dup"})
            useSet(set);
        ASSERT_NO_FATAL_FAILURE(rig.start());
        core = rig.core;
        common = rig.backup.context->backup()->getBlock(app::titleBlockIndex(app::TitleZPR, app::TitleBlockCommon));
        ASSERT_NE(common, nullptr);
        startMainScene();
    }
    void TearDown() override
    {
        rig.stop();
        DisplayTest::TearDown();
    }
    // The main scene with every object loaded and started, as the root mode leaves it.
    void startMainScene()
    {
        app::GameScene* main = app::sceneManager()->getOrCreate("SceneZPR_Main");
        ASSERT_NE(main, nullptr);
        app::GameObjectManager& objects = *app::objectManager();
        const char* names[] = {"ObjectZPR_SlotSymbol", "ObjectZPR_DupBackground", "ObjectZPR_DupPayTable",
                               "ObjectZPR_DupTitle"};
        ASSERT_TRUE(loadUntil([&] {
            for (const char* n : names)
                if (objects.find(n) == nullptr || !objects.find(n)->isReady())
                    return false;
            return true;
        }));
        main->update();
        symbols = dynamic_cast<app::ObjectZPR_SlotSymbol*>(objects.find("ObjectZPR_SlotSymbol"));
        backdrop = dynamic_cast<app::ObjectZPR_DupBackground*>(objects.find("ObjectZPR_DupBackground"));
        table = dynamic_cast<app::ObjectZPR_DupPayTable*>(objects.find("ObjectZPR_DupPayTable"));
        ASSERT_NE(symbols, nullptr);
        ASSERT_NE(backdrop, nullptr);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(symbols->state(), app::GameObject::kStarted);
    }
    std::uint32_t field(std::uint32_t offset) const { return app::le::get32(common->data() + offset); }
    void setField(std::uint32_t offset, std::uint32_t v) { app::le::put32(common->data() + offset, v); }
    // Runs a mode until it requests another (at most limit frames), `each` before every frame;
    // true when it did.
    template <class M, class F> bool run(M& mode, int limit, F each)
    {
        for (int f = 0; f < limit; ++f) {
            each();
            mode.update();
            panel.triggered.clear();
            if (mode.lastRequest() != app::SlotMode::Count)
                return true;
        }
        return false;
    }
    template <class M> bool run(M& mode, int limit)
    {
        return run(mode, limit, [] {});
    }
    bool reelsShow(const app::SlotLogic& slot) const
    {
        for (std::int32_t r = 0; r < 5; ++r)
            if (!symbols->isReelIdle(r) || !symbols->isReelShowingResult(slot, r))
                return false;
        return true;
    }
    // Stops of the double-up's reels 0..3 at which LEFT loses to the dealer without a line bonus.
    bool findLosingStops(std::uint8_t (&stops)[4])
    {
        for (int i = 0; i < 32 * 32; ++i) {
            stops[0] = std::uint8_t(i % 32);
            stops[1] = std::uint8_t(i / 32);
            stops[2] = stops[3] = 0;
            core->restoreDoubleUpStops(stops);
            if (app::SlotLogic::compareCards(core->dealerCard(), core->playerCard(1)) == 0 &&
                core->doubleUpLineBonus(3) == 0)
                return true;
        }
        return false;
    }

    zephyr_test::GameRig rig{"zephyr-dup-"};
    fwtest::KeyPanel& panel = rig.panel;
    app::BackupMemory* common = nullptr;
    app::GameLogicZPR* core = nullptr;
    app::ObjectZPR_SlotSymbol* symbols = nullptr;
    app::ObjectZPR_DupBackground* backdrop = nullptr;
    app::ObjectZPR_DupPayTable* table = nullptr;
};

namespace zc = app::zpr_common;

// HALF DOUBLE on a win of 7: the pay table shows the seven pays for 7, the try plays 3 and
// banks 4; the pick spins the reels and stops the dealer's first; LEFT loses, the reveal
// empties the stake's amounts and the 4 banked credits end in the result with the main game's
// reels back. After a power cut during the reveal (the screen's objects built again, the reels
// at rest) the reels spin again and land on the same try.
TEST_F(ZephyrDoubleUpModesTest, HalfDoubleOnSevenLosesThreeAndCollectsTheFourBanked)
{
    for (const bool powerCut : {false, true}) {
        SCOPED_TRACE(powerCut ? "power cut in the reveal" : "straight");
        setField(zc::DupStake, 7);
        setField(zc::DupFirstStake, 7);
        setField(zc::DupTries, 0);
        setField(zc::DupBanked, 0);
        common->data()[zc::DupPick] = 0;

        app::ModeZPR_DupSelect choice;
        ASSERT_TRUE(choice.load());
        choice.onStart();
        const std::uint32_t pays[7] = {70, 49, 28, 21, 14, 14, 7}; // 7 x 10, 7, 4, 3, 2, 2, 1
        for (std::uint32_t r = 0; r < 7; ++r)
            EXPECT_EQ(table->value(r)->targetValue(), pays[r]) << "row " << r;
        EXPECT_EQ(backdrop->amount(0)->targetValue(), 7u);
        EXPECT_EQ(backdrop->amount(2)->targetValue(), 14u);
        EXPECT_FALSE(backdrop->isShown());
        choice.update();
        panel.triggered.insert(app::slot_input::Select2);
        ASSERT_TRUE(run(choice, 600));
        EXPECT_EQ(choice.lastRequest(), app::SlotMode::DupPlayerSelect);
        EXPECT_EQ(field(zc::DupStake), 3u);
        EXPECT_EQ(field(zc::DupBanked), 4u);
        EXPECT_EQ(field(zc::DupTries), 1u);
        EXPECT_TRUE(backdrop->isShown());
        EXPECT_TRUE(table->isShown());

        std::uint8_t stops[4];
        ASSERT_TRUE(findLosingStops(stops));
        std::copy(stops, stops + 4, common->data() + zc::DupStops);

        app::ModeZPR_DupPlayerSelect pick;
        ASSERT_TRUE(pick.load());
        pick.onStart();
        EXPECT_FALSE(symbols->areAllReelsIdle()) << "the pick starts with the reels spinning";
        bool dealerSeen = false, dealerFirst = false;
        ASSERT_TRUE(run(pick, 600, [&] {
            if (!symbols->isReelIdle(0))
                return;
            if (!dealerSeen)
                dealerFirst = symbols->isReelShowingResult(core->doubleUpSlot(), 0) &&
                              !symbols->isReelIdle(1) && !symbols->isReelIdle(2) && !symbols->isReelIdle(3);
            dealerSeen = true;
            panel.triggered.insert(app::slot_input::Select2); // LEFT, taken once the pick is open
        }));
        EXPECT_TRUE(dealerFirst) << "the dealer's reel lands on its card while the players' spin";
        EXPECT_EQ(common->data()[zc::DupPick], 1u);
        EXPECT_EQ(pick.lastRequest(), app::SlotMode::DupStopSpin);

        if (powerCut) {
            ASSERT_TRUE(app::sceneManager()->release("SceneZPR_Main"));
            startMainScene();
            ASSERT_TRUE(symbols->areAllReelsIdle());
            app::zephyr_ops::restoreLastGame(*core, *static_cast<app::BackupZPR_Common*>(common));
        }
        app::ModeZPR_DupStopSpin reveal;
        ASSERT_TRUE(reveal.load());
        reveal.onStart();
        EXPECT_FALSE(symbols->areAllReelsIdle()) << "the reveal's reels spin";
        bool landed = false, emptied = false;
        ASSERT_TRUE(run(reveal, 2000, [&] {
            landed = landed || reelsShow(core->doubleUpSlot());
            emptied = emptied ||
                      (backdrop->amount(0)->targetValue() == 0 && backdrop->amount(2)->targetValue() == 0);
        }));
        EXPECT_TRUE(landed) << "the reels rested on the try's window";
        EXPECT_TRUE(emptied) << "a lost try empties the stake's amounts";
        EXPECT_EQ(reveal.lastRequest(), app::SlotMode::GameResult);
        EXPECT_EQ(field(zc::DupStake), 0u);
        EXPECT_EQ(field(zc::DupBanked), 4u) << "the result books stake + banked: the 4 credits";
        EXPECT_FALSE(backdrop->isShown());
        EXPECT_FALSE(table->isShown());
        EXPECT_TRUE(reelsShow(core->mainSlot())) << "the main game's reels are back";
    }
}

// The dealer's card is the first reel's middle cell. For every symbol that reel's strip can stop
// there (the lowest card 0 among them), the pick shows it once the dealer's reel has landed and
// the reveal shows it beside the players' cards: the cell draws the card the core compares, each
// card with a face of its own.
TEST_F(ZephyrDoubleUpModesTest, TheDealersCellShowsTheCardTheTryComparesForEverySymbolOfItsReel)
{
    std::map<std::uint32_t, std::uint8_t> stopOf; // the dealer's card -> a first-reel stop showing it
    for (std::uint8_t s = 0; s < std::uint8_t(core->doubleUpSlot().reelLength(0)); ++s) {
        const std::uint8_t stops[4] = {s, 0, 0, 0};
        core->restoreDoubleUpStops(stops);
        stopOf.emplace(core->dealerCard(), s);
    }
    ASSERT_EQ(stopOf.size(), 9u) << "the first reel holds the cards 0 to 7 and its bonus symbol 8";
    std::set<std::string> faces;
    for (const auto& [card, stop] : stopOf)
        faces.insert(app::ObjectZPR_SlotSymbol::symbolScene(std::int32_t(card)));
    EXPECT_EQ(faces.size(), stopOf.size()) << "two cards share a face";

    const auto dealerShown = [&] {
        symbols->draw(scene.get());
        for (const auto& d : symbols->lastDrawn())
            if (d.cell == 5)
                return std::make_pair(d.symbol, !screen_test::shownBy(*symbols->symbolHandle(5, d.symbol)).casts.empty());
        return std::make_pair(-1, false);
    };
    for (const auto& [card, stop] : stopOf) {
        SCOPED_TRACE("dealer's card " + std::to_string(card));
        setField(zc::DupStake, 5);
        setField(zc::DupFirstStake, 5);
        setField(zc::DupTries, 1);
        setField(zc::DupBanked, 0);
        common->data()[zc::DupPick] = 0;
        const std::uint8_t stops[4] = {stop, 3, 9, 17};
        std::copy(stops, stops + 4, common->data() + zc::DupStops);
        std::copy(stops, stops + 4, common->data() + zc::DupPrevStops);

        app::ModeZPR_DupPlayerSelect pick;
        ASSERT_TRUE(pick.load());
        pick.onStart();
        std::pair<std::int32_t, bool> picked{-2, false};
        ASSERT_TRUE(run(pick, 600, [&] {
            if (!symbols->isReelIdle(0))
                return;
            if (picked.first == -2)
                picked = dealerShown();
            panel.triggered.insert(app::slot_input::Select3); // MIDDLE, taken once the pick is open
        }));
        ASSERT_EQ(core->dealerCard(), card);
        EXPECT_EQ(picked, std::make_pair(std::int32_t(card), true)) << "in the pick";

        app::ModeZPR_DupStopSpin reveal;
        ASSERT_TRUE(reveal.load());
        reveal.onStart();
        std::pair<std::int32_t, bool> revealed{-2, false};
        ASSERT_TRUE(run(reveal, 2000, [&] {
            if (revealed.first == -2 && reelsShow(core->doubleUpSlot()))
                revealed = dealerShown();
        }));
        EXPECT_EQ(revealed, std::make_pair(std::int32_t(card), true)) << "in the result";
    }
}

// The double-up's reel state as the modes wait on it: absent without the symbol object, at rest
// (ended) when built, running once spun, ended again when the stop asked for has landed on the
// double-up slot's window. A try won by the double-up line lights that line's pay row.
TEST_F(ZephyrDoubleUpModesTest, ReelStatesFollowTheSymbolObjectAndTheLineBonusLightsItsRow)
{
    using app::DisplayState;
    app::ZephyrSlotTitle title;
    EXPECT_EQ(title.dupReelState(0), DisplayState::Absent) << "no objects looked up";
    title.objects().findObjects();
    EXPECT_EQ(title.dupReelState(0), DisplayState::Ended);

    std::uint8_t stops[4] = {};
    bool bonus = false;
    for (int i = 0; i < 32 * 32 * 32 && !bonus; ++i) {
        stops[1] = std::uint8_t(i % 32);
        stops[2] = std::uint8_t(i / 32 % 32);
        stops[3] = std::uint8_t(i / 1024);
        core->restoreDoubleUpStops(stops);
        bonus = core->doubleUpLineBonus(1) != 0;
    }
    ASSERT_TRUE(bonus);
    std::copy(stops, stops + 4, common->data() + zc::DupStops);
    std::copy(stops, stops + 4, common->data() + zc::DupPrevStops);
    title.spinDupReels();
    for (std::uint32_t r = 0; r < 5; ++r)
        EXPECT_EQ(title.dupReelState(r), DisplayState::Running) << r;
    title.requestDupReelStop(2);
    app::GameScene* main = app::sceneManager()->find("SceneZPR_Main");
    ASSERT_NE(main, nullptr);
    int n = 0;
    for (; n < 300 && title.dupReelState(2) != DisplayState::Ended; ++n)
        main->update();
    EXPECT_LT(n, 300);
    EXPECT_TRUE(symbols->isReelShowingResult(core->doubleUpSlot(), 2));
    EXPECT_EQ(title.dupReelState(1), DisplayState::Running);

    const std::int32_t row = core->doubleUpSlot().lineWinRow(0);
    ASSERT_GE(row, 0);
    title.highlightDupLineBonusRow();
    EXPECT_TRUE(table->table()->isTrackPlaying(3 + std::uint32_t(row)));
    EXPECT_TRUE(table->value(std::uint32_t(row))->isTrackPlaying(7));
    title.clearDupPayHighlights();
    EXPECT_FALSE(table->table()->isTrackPlaying(3 + std::uint32_t(row)));
}

} // namespace
