// The card table's drive over the title's own cards: which card turns when, holds toggled, the draw, the high layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameLib/MicaHandle.h"
#include "GameLib/SceneHandle.h"
#include "decapoker/CardDealSequencer.h"
#include "decapoker/DecaCardView.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerModes.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/ObjectDCP_Card.h"
#include "decapoker/ObjectDCP_HighLayerCard.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/Factory.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/tests/ScreenFixture.h"
#include "framework/tests/ScreenRecording.h"

namespace {

using namespace app::deca_card;

// The update (from 0) at which each position turned, -1 never, and the update after which the hand ended.
struct Turns {
    std::vector<int> at;
    int ended;
};
Turns run(app::CardDealSequencer& s)
{
    Turns t{std::vector<int>(5, -1), -1};
    for (int f = 0; f < 200 && t.ended < 0; ++f) {
        s.step();
        for (int p = 0; p < 5; ++p)
            if (s.reveal[p] != 0) {
                EXPECT_EQ(t.at[p], -1) << "position " << p << " turned twice";
                t.at[p] = f;
                s.reveal[p] = 0;
            }
        if (s.state == app::CardDealSequencer::kIdle)
            t.ended = f;
    }
    return t;
}

TEST(DecaCardDealSequencer, UnheldCardsTurnEvenlyOverFiveTimesTheDealWait)
{
    struct Case {
        std::uint8_t held[5];
        std::uint32_t wait;
        std::vector<int> at;
        int ended;
    } cases[] = {
        {{0, 0, 0, 0, 0}, 1, {0, 1, 2, 3, 4}, 4},   // speed 1: a card a frame
        {{0, 0, 0, 0, 0}, 3, {0, 3, 6, 9, 12}, 13}, // speed 0: three frames a card
        {{1, 0, 1, 0, 0}, 1, {-1, 0, -1, 2, 4}, 4}, // 5/3 frames apart, held cards stay
        {{0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, 0},   // speed 2: all at once, over in one step
        {{1, 1, 1, 1, 1}, 1, {-1, -1, -1, -1, -1}, 3}, // nothing turns; the hand still waits
        {{1, 1, 1, 1, 1}, 0, {-1, -1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        app::CardDealSequencer s{};
        s.start(c.held, c.wait);
        const Turns t = run(s);
        EXPECT_EQ(t.at, c.at) << "wait " << c.wait << " held " << int(c.held[0]) << int(c.held[2]);
        EXPECT_EQ(t.ended, c.ended) << "wait " << c.wait;
        EXPECT_GE(s.total, 1u);
    }
}

struct DecaContext final : app::GameLogicContext {
    std::uint8_t selectedGame() const override { return app::kGameDecaPoker; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 77; }
};

class DecaCardTableTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        scene = std::make_unique<glb::SceneHandle>(16, 256, 16, 16);
        catalog.titles[app::kGameDecaPoker] = app::decaPokerLogicHooks();
        holder = std::make_unique<app::GameLogicHolder>(context, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        core = static_cast<app::GameLogicDCP*>(holder->getTitleCore());
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/decapoker/data/po_card.mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(files.addSet(text.str()));
    }
    void TearDown() override
    {
        if (holder)
            holder->release();
        scene.reset();
        ScreenTest::TearDown();
    }
    void start(app::GameObject& o)
    {
        ASSERT_TRUE(o.load());
        ASSERT_TRUE(loadUntil([&] { return o.isReady(); }));
        o.onStart();
    }
    void frame(app::GameObject& o)
    {
        o.update();
        o.draw(scene.get());
    }
    // Hand 1 dealt as given, the other hands from its holds.
    void deal(const std::uint8_t codes[5])
    {
        app::DecaHandSet& set = core->currentSet();
        set.resetHands();
        set.setForcedDeal(codes);
        set.setForcedDealFlag(true);
        set.dealFirstHand();
        set.setForcedDealFlag(false);
    }
    // The update at which each large card began to turn while the deal ran.
    std::vector<int> dealTurns(app::ObjectDCP_Card& cards, int updates)
    {
        std::vector<int> at(5, -1);
        for (int f = 0; f < updates; ++f) {
            frame(cards);
            for (std::uint32_t p = 0; p < 5; ++p)
                if (at[p] < 0 && screen_test::shownBy(cards.card(0, p)).anime == kLargeTurn)
                    at[p] = f;
        }
        return at;
    }

    screen_test::RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
    DecaContext context;
    app::TitleLogicCatalog catalog = app::standInTitleCatalog();
    std::unique_ptr<app::GameLogicHolder> holder;
    app::GameLogicDCP* core = nullptr;
};

constexpr std::uint8_t kDeal[5] = {3, 16, 29, 50, 8};

// Speed 0 turns a card every 4 frames; a held-back hint card comes 40 frames after its slot; a held
// card is passed over without costing a card's time; no hand counts as dealt while hand 1 deals.
TEST_F(DecaCardTableTest, HandOneDealsInOrderAtItsFrameCounts)
{
    app::ObjectDCP_Card cards;
    start(cards);
    deal(kDeal);
    cards.setDealSpeed(0);
    cards.resetTable();
    cards.startDeal();
    EXPECT_FALSE(cards.isHandDealt(0));
    EXPECT_FALSE(cards.isHandDealt(7));
    EXPECT_EQ(dealTurns(cards, 30), (std::vector<int>{0, 4, 8, 12, 16}));
    EXPECT_EQ(cards.dealState(), std::uint32_t(app::ObjectDCP_Card::kDealIdle));
    EXPECT_TRUE(cards.isHandDealt(0));
    for (std::uint32_t p = 0; p < 5; ++p)
        EXPECT_TRUE(cards.isFaceUp(p));

    cards.resetTable();
    cards.startDealWithLastCard(2);
    EXPECT_EQ(dealTurns(cards, 70), (std::vector<int>{0, 4, 56, 8, 12}));

    core->currentSet().setHold(1);
    cards.resetTable();
    cards.startDeal();
    EXPECT_EQ(dealTurns(cards, 30), (std::vector<int>{0, -1, 4, 8, 12}));
}

// A touch holds (the card lifts, HOLD appears, the card shows in every small hand), a second touch
// releases (the card drops, the mark leaves, the small hands turn it down again).
TEST_F(DecaCardTableTest, HoldsToggleTheMarkAndTheSmallHands)
{
    app::ObjectDCP_Card cards;
    start(cards);
    deal(kDeal);
    cards.showAllHands(false);
    cards.holdCard(3);
    frame(cards);
    EXPECT_EQ(screen_test::shownBy(cards.card(0, 3)).anime, kLargeHold);
    EXPECT_TRUE(cards.holdMark(3).isVisible());
    EXPECT_EQ(cards.holdMark(3).currentTrack(), std::uint32_t(kMarkAppear));
    EXPECT_TRUE(cards.isHeldShown(3));
    for (std::uint32_t h = 1; h < 10; ++h) {
        EXPECT_EQ(screen_test::shownBy(cards.card(h, 3)).anime, kSmallUp) << h;
        EXPECT_EQ(screen_test::shownBy(cards.card(h, 2)).anime, kSmallDown) << h;
    }
    cards.releaseCard(3);
    frame(cards);
    EXPECT_EQ(screen_test::shownBy(cards.card(0, 3)).anime, kLargeRelease);
    EXPECT_EQ(cards.holdMark(3).currentTrack(), std::uint32_t(kMarkLeave));
    EXPECT_FALSE(cards.isHeldShown(3));
    for (std::uint32_t h = 1; h < 10; ++h)
        EXPECT_EQ(screen_test::shownBy(cards.card(h, 3)).anime, kSmallDown) << h;
}

// The draw turns only a hand's unheld cards and the hand counts as dealt once its sequencer ends;
// revealHandNow of a hand past the tenth does nothing.
TEST_F(DecaCardTableTest, TheDrawTurnsOnlyTheUnheldCardsOfAHand)
{
    app::ObjectDCP_Card cards;
    start(cards);
    deal(kDeal);
    app::DecaHandSet& set = core->currentSet();
    set.setHold(0);
    set.setHold(2);
    set.copyFirstHand();
    set.drawHands();
    cards.setDealSpeed(1);
    cards.showAllHands(false);
    cards.startHandDraw(4);
    EXPECT_FALSE(cards.isHandDealt(4));
    std::vector<int> at(5, -1);
    int dealtAt = -1;
    for (int f = 0; f < 12; ++f) {
        frame(cards);
        for (std::uint32_t p = 0; p < 5; ++p)
            if (at[p] < 0 && screen_test::shownBy(cards.card(4, p)).anime == kSmallTurn)
                at[p] = f;
        if (dealtAt < 0 && cards.isHandDealt(4))
            dealtAt = f;
    }
    EXPECT_EQ(at, (std::vector<int>{-1, 0, -1, 2, 4}));
    // The judge goes on two frames before the hand's last slot: its last card still turns.
    EXPECT_EQ(dealtAt, 3);
    EXPECT_EQ(cards.sequencer(4).state, std::uint32_t(app::CardDealSequencer::kIdle));
    EXPECT_EQ(screen_test::shownBy(cards.card(4, 0)).anime, kSmallUp);
    EXPECT_EQ(screen_test::shownBy(cards.card(5, 1)).anime, kSmallDown) << "other hands wait their turn";
    cards.revealHandNow(10);
    cards.revealHandNow(5);
    EXPECT_EQ(screen_test::shownBy(cards.card(5, 1)).anime, kSmallUp);
}

// The high layer shows exactly the hands lifted onto it, each in the win frame of its tier, and drops them again.
TEST_F(DecaCardTableTest, TheHighLayerHoldsExactlyTheLiftedHands)
{
    app::ObjectDCP_HighLayerCard high;
    start(high);
    deal(kDeal);
    for (std::uint32_t h = 0; h < 10; ++h)
        EXPECT_FALSE(high.isHandLifted(h));
    struct Lift {
        std::uint32_t hand, tier;
        std::int32_t bank;
    } lifts[] = {{0, 3, kMainWin}, {4, 2, kSmallWin2}, {9, 4, kSmallWin}};
    for (const Lift& l : lifts)
        high.showWinningHand(l.hand, l.tier);
    frame(high);
    for (const Lift& l : lifts) {
        EXPECT_TRUE(high.isHandLifted(l.hand)) << l.hand;
        EXPECT_EQ(screen_test::shownBy(high.handFrame(l.hand)).anime, l.bank) << l.hand;
        EXPECT_EQ(screen_test::shownBy(high.card(l.hand, 2)).anime, l.hand == 0 ? kLargeUp : kSmallUp);
    }
    EXPECT_FALSE(high.isHandLifted(5));
    EXPECT_FALSE(high.card(5, 0).isVisible());
    high.hideHand(4, 2);
    high.hideMainHand();
    EXPECT_FALSE(high.isHandLifted(4));
    EXPECT_FALSE(high.isHandLifted(0));
    EXPECT_FALSE(high.card(4, 1).isVisible());
    EXPECT_TRUE(high.isHandLifted(9));
    high.showCardActionHand(1);
    EXPECT_TRUE(high.cardActionEffect().isVisible());
    EXPECT_EQ(screen_test::shownBy(high.handFrame(0)).anime, kFrameActionLady);
}

// The judge through the title's own steps: every hand announced in turn, the hands of tier 2 or more
// (the two five-of-a-kinds here) lifted onto the high layer, the others not, each dropped again.
TEST_F(DecaCardTableTest, TheJudgeLiftsExactlyTheHandsOfTierTwoOrMore)
{
    ASSERT_TRUE(app::createGameFactories());
    app::SystemFlags::create()->init();
    app::setScreenEnabled(0, true);
    app::setCurrentScreen(0);
    ASSERT_TRUE(app::createScreenManagers(0, nullptr));
    app::GameObjectManager& objects = *app::objectManager();
    for (const char* name : {"ObjectDCP_Card", "ObjectDCP_HighLayerCard"}) {
        app::GameObject* o = objects.getOrCreate(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(loadUntil([&] { return o->isReady(); })) << name;
        o->onStart();
    }
    auto* high = dynamic_cast<app::ObjectDCP_HighLayerCard*>(objects.find("ObjectDCP_HighLayerCard"));
    ASSERT_NE(high, nullptr);
    // Three fours held; per hand its two drawn cards.
    core->setSchedule(app::kDeucesWild);
    deal(kDeal);
    app::DecaHandSet& set = core->currentSet();
    for (std::uint32_t p = 0; p < 3; ++p)
        set.setHold(p);
    const std::uint8_t drawn[10][2] = {{42, 12}, {1, 14}, {6, 23}, {9, 22}, {2, 6}, {42, 1}, {4, 17}, {43, 12},
                                       {2, 23}, {9, 10}};
    for (std::uint32_t h = 0; h < 10; ++h) {
        const std::uint8_t finals[5] = {51, 49, 48, drawn[h][0], drawn[h][1]};
        set.setForcedFinal(h, finals);
    }
    set.copyFirstHand();
    set.setForcedFinalFlag(true);
    set.drawHands();
    std::vector<bool> winning;
    for (std::uint32_t h = 0; h < 10; ++h)
        winning.push_back(set.winTier(set.handClass(h)) >= 2);
    EXPECT_EQ(std::count(winning.begin(), winning.end(), true), 2) << "hands 2 and 6 make five fours";

    app::DecaPokerTitle title;
    title.refreshObjects();
    for (std::uint32_t h = 0; h < 10; ++h) {
        title.announceHand(h);
        frame(*high);
        std::vector<bool> lifted;
        for (std::uint32_t k = 0; k < 10; ++k)
            lifted.push_back(high->isHandLifted(k));
        std::vector<bool> expected(10, false);
        expected[h] = winning[h];
        EXPECT_EQ(lifted, expected) << "hand " << h;
        title.dropHand(h);
        EXPECT_FALSE(high->isHandLifted(h));
    }
    app::destroyScreenManagers(0);
    app::destroyGameFactories();
    app::SystemFlags::destroy();
    app::setScreenEnabled(0, false);
}

// In DEUCES WILD the deuces show their wild faces; the double-up view reads the double-up hand.
TEST_F(DecaCardTableTest, TheHandViewMapsDeucesAndReadsTheDoubleUpHand)
{
    const std::uint8_t deuces[5] = {1, 14, 27, 40, 0};
    deal(deuces);
    core->setSchedule(app::kDeucesWild);
    app::DecaHandView v = app::readHandView(core, 0, false);
    EXPECT_EQ(std::vector<int>(v.cards, v.cards + 5), (std::vector<int>{54, 55, 56, 57, 0}));
    EXPECT_EQ(app::backPattern(core), 1);
    core->setSchedule(app::kFourKindSpecial);
    deal(deuces);
    v = app::readHandView(core, 0, false);
    EXPECT_EQ(std::vector<int>(v.cards, v.cards + 5), (std::vector<int>{1, 14, 27, 40, 0}));
    EXPECT_EQ(app::backPattern(core), 0);
    v = app::readHandView(core, 7, true);
    EXPECT_EQ(v.held[0], 1);
    EXPECT_EQ(int(v.held[1]) + v.held[2] + v.held[3] + v.held[4], 1) << "the dealer's card and the pick";
}

// The title's test mode is a class of its own that its record enters into the mode factory by name.
TEST(DecaPokerModes, TheTestModeIsBuiltByName)
{
    const bool made = app::ModeFactoryMap::getInstance() == nullptr;
    app::ModeFactoryMap::create();
    for (const app::GameDTIBase* r = app::GameMode::typeRecord().firstChild(); r != nullptr; r = r->nextSibling())
        if (std::string(r->name()) == "ModeDCP_Test")
            r->registerConstructor();
    std::unique_ptr<app::GameMode> mode(app::ModeFactoryMap::createByName("ModeDCP_Test"));
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->getName(), "ModeDCP_Test");
    EXPECT_NE(dynamic_cast<app::DecaModeTest*>(mode.get()), nullptr) << "the real mode, not a stand-in";
    mode.reset();
    if (made)
        app::ModeFactoryMap::destroy();
}

} // namespace
