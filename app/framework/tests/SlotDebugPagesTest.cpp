// The slot titles' debug drivers over a small engine: arming, the menu keys, auto play, the stop sequence and forced stops.
#include "framework/slot/SlotDebugPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"

namespace {

using app::kSlotEnd;
using app::SlotMode;
namespace key = app::debug_key;

// Two logics of three reels with strips of 2, 3 and 4 stops: unequal, so that a counter with
// the wrong place values repeats combinations.
struct DebugEngine {
    app::SlotStop a[3] = {{1, 1}, {2, 1}, {kSlotEnd, 0}};
    app::SlotStop b[4] = {{1, 1}, {2, 1}, {3, 1}, {kSlotEnd, 0}};
    app::SlotStop c[5] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {kSlotEnd, 0}};
    const app::SlotStop* reels[4] = {a, b, c, nullptr};
    uint32_t totals[3] = {2, 3, 4};
    app::SlotCell cells[4] = {{0, 0}, {1, 0}, {2, 0}, {-1, 0}};
    const uint32_t* lines[1] = {nullptr};
    app::SlotPayRow pays[1] = {{nullptr, 0, 0, 0}};
    uint32_t noCells[1] = {kSlotEnd};
    app::SlotScatterGroup noGroups[1] = {{nullptr, nullptr}};
    app::SlotMultiplier noMultipliers[1] = {{0, nullptr}};

    void load(app::SlotLogic& engine)
    {
        app::SlotDataRecord rec;
        rec.reels = reels;
        rec.weightTotals = totals;
        rec.cells = cells;
        rec.lines = lines;
        rec.payTable = pays;
        rec.scatterCells = noCells;
        rec.scatterGroups = noGroups;
        rec.multipliers = noMultipliers;
        engine.setSlotData(rec);
    }
};

struct DebugDesk final : app::SlotDebugDesk {
    std::set<int> pressed;
    std::vector<std::int32_t> injected;
    std::string mode = "ModeT_BetStartRecept";
    std::uint32_t credit = 100, bet = 20, added = 0;
    bool keyTriggered(int k) const override { return pressed.count(k) != 0; }
    bool keyOn(int) const override { return false; }
    void inject(std::int32_t input) override { injected.push_back(input); }
    const char* modeName() const override { return mode.c_str(); }
    bool systemMenuOpen() const override { return false; }
    std::uint32_t credits() const override { return credit; }
    std::uint32_t totalBet() const override { return bet; }
    void addMedals(std::uint32_t medals) override { added += medals; }
    void status(app::SlotDebugStatus&) const override {}
};

// Zephyr's row (menu, items, keys) over two small logics: the main one and a second in the
// place of the first mini-slot.
struct DebugTitle final : app::SlotDebugTitle {
    DebugEngine data;
    app::SlotLogic main, second;
    app::SimulationLogic sequence{7};
    DebugTitle()
    {
        data.load(main);
        data.load(second);
        sequence.attachSlotLogic(main);
    }
    const app::SlotDebugRow* table = &app::kZephyrDebugRow;
    const app::SlotDebugRow& row() const override { return *table; }
    app::SlotTitle* flow() override { return nullptr; }
    const char* modeName(SlotMode mode) const override
    {
        switch (mode) {
        case SlotMode::BetStartRecept: return "ModeT_BetStartRecept";
        case SlotMode::SlotSpin: return "ModeT_SlotSpin";
        case SlotMode::DupSelect: return "ModeT_DupSelect";
        case SlotMode::AdvertiseWait: return "ModeT_AdvertiseWait";
        default: return "ModeT_Other";
        }
    }
    app::SlotLogic* logic(int i) override { return i == 0 ? &main : i == 1 ? &second : nullptr; }
    void advanceStopSequence() override { sequence.step(); }
    std::uint32_t playFeatureAtOnce() override { return 0; }
    std::uint64_t playedGames() const override { return 0; }
    std::uint64_t doubleUpPlayedGames() const override { return 0; }
    bool poseOn = false;
    std::int32_t poseKind = -1;
    void setPoseForcing(bool on, std::int32_t kind) override
    {
        poseOn = on;
        poseKind = kind;
    }
};

struct DebugRig {
    app::SlotTitleDebugPage state;
    DebugDesk desk;
    DebugTitle title;
    app::SlotDebugPages pages{state, title, desk};
    // One frame with these keys pressed.
    void frame(std::initializer_list<int> keys = {})
    {
        desk.pressed = keys;
        desk.injected.clear();
        pages.update();
    }
};

constexpr int kAutoPlayNormal = 1, kSelectStopReel = 2, kAutoPlaySequence = 3;

// Until the overlay has drawn its AUTO SETTING page no key acts; afterwards the menu keys wrap
// and, with the item on, UP and DOWN no longer move the menu.
TEST(SlotDebugPages, KeysActOnlyOnceArmed)
{
    DebugRig r;
    for (int k : {key::Up, key::Down, key::Left, key::Right, key::C, key::O, key::One})
        r.frame({k});
    EXPECT_EQ(r.state.menu, 0);
    EXPECT_EQ(r.state.item, 0);
    EXPECT_EQ(r.desk.added, 0u);

    r.state.active = 1;
    r.frame({key::Up});
    EXPECT_EQ(r.state.menu, 6) << "UP from the first line wraps to the last";
    r.frame({key::Down});
    EXPECT_EQ(r.state.menu, 0);
    r.frame({key::Down});
    r.frame({key::Right});
    EXPECT_EQ(r.state.menu, kAutoPlayNormal);
    EXPECT_EQ(r.state.item, 1);
    r.frame({key::Down});
    EXPECT_EQ(r.state.menu, kAutoPlayNormal) << "the item is on: DOWN is not the menu's";
    r.frame({key::Left});
    EXPECT_EQ(r.state.item, 0);
}

// "Auto Play Normal": a credit below the total bet gets 1000 medals and nothing else that frame;
// then START in bet reception, and the double-up taken once after each bet.
TEST(SlotDebugPages, AutoPlayNormalTopsUpBeforeItPresses)
{
    DebugRig r;
    r.state = {1, kAutoPlayNormal, 1};
    r.desk.credit = 19;
    r.frame();
    EXPECT_EQ(r.desk.added, 1000u);
    EXPECT_TRUE(r.desk.injected.empty());

    r.desk.credit = 20;
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6});
    r.desk.mode = "ModeT_DupSelect";
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{1});
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6}) << "one try a bet, then collect";
    EXPECT_EQ(r.desk.added, 1000u);
}

// The double-up choice under "Auto Play Normal": Zephyr and Nocturne take one try after each bet,
// then collect; MosaicDePico collects at once.
TEST(SlotDebugPages, AutoPlayNormalDoubleUpByRow)
{
    struct Case {
        const char* title;
        const app::SlotDebugRow* row;
        std::int32_t first, second;
    };
    for (const Case& c : {Case{"Zephyr", &app::kZephyrDebugRow, 1, 6}, Case{"Nocturne", &app::kNocturneDebugRow, 1, 6},
                          Case{"MosaicDePico", &app::kMosaicDePicoDebugRow, 6, 6}}) {
        DebugRig r;
        r.title.table = c.row;
        r.state = {1, kAutoPlayNormal, 1};
        r.desk.credit = 20;
        r.frame();
        r.desk.mode = "ModeT_DupSelect";
        r.frame();
        EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{c.first}) << c.title;
        r.frame();
        EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{c.second});
    }
}

// "Auto Play Sequence" steps the stop sequence once per game, and over as many games as there
// are combinations forces each combination exactly once.
TEST(SlotDebugPages, AutoPlaySequenceVisitsEveryCombinationOnce)
{
    DebugRig r;
    r.state = {1, kAutoPlaySequence, 1};
    std::set<std::tuple<int, int, int>> seen;
    const app::SlotLogic& main = r.title.main;
    for (int game = 0; game < 24; ++game) {
        r.desk.mode = "ModeT_BetStartRecept";
        r.frame();
        r.frame(); // a second frame of the same bet reception steps nothing more
        EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6});
        ASSERT_TRUE(main.isStopForced());
        seen.insert({main.forcedStop(0), main.forcedStop(1), main.forcedStop(2)});
        r.desk.mode = "ModeT_SlotSpin";
        r.frame();
    }
    EXPECT_EQ(seen.size(), 24u);
}

// Nocturne's "Auto Play Sequence" adds its medals in the attract wait whatever the credit;
// Zephyr's only when the credit is short.
TEST(SlotDebugPages, AutoPlaySequenceTopUpByRow)
{
    for (const bool nocturne : {false, true}) {
        DebugRig r;
        r.title.table = nocturne ? &app::kNocturneDebugRow : &app::kZephyrDebugRow;
        r.state = {1, kAutoPlaySequence, 1};
        r.desk.mode = "ModeT_AdvertiseWait";
        r.frame();
        EXPECT_EQ(r.desk.added, nocturne ? 1000u : 0u) << nocturne;
        EXPECT_TRUE(r.desk.injected.empty());
    }
}

// MosaicDePico's "Select Yokoku": LEFT or RIGHT toggles it; on, the core's pose forcing follows
// the kind every frame, UP wrapping below 0 to the last kind and DOWN stopping there; off, the
// forcing is off.
TEST(SlotDebugPages, SelectYokokuForcesThePoseKind)
{
    DebugRig r;
    r.title.table = &app::kMosaicDePicoDebugRow;
    constexpr int kSelectYokoku = 3;
    r.state = {1, kSelectYokoku, 0};
    r.frame({key::Right});
    EXPECT_EQ(r.state.item, 1);
    EXPECT_TRUE(r.title.poseOn);
    r.frame({key::Up});
    EXPECT_EQ(r.title.poseKind, 16);
    r.frame({key::Down});
    EXPECT_EQ(r.title.poseKind, 16);
    r.frame({key::Right});
    EXPECT_EQ(r.state.item, 0);
    EXPECT_FALSE(r.title.poseOn);
}

// "Select Stop Reel": the items walk the logics' switches and reels; UP and DOWN toggle a switch
// or move a forced stop round its strip; C copies the current stops of every logic, O lets
// every logic draw again.
TEST(SlotDebugPages, SelectStopReelForcesCopiesAndReleases)
{
    DebugRig r;
    r.state = {1, kSelectStopReel, 0};
    r.frame({key::Left});
    EXPECT_EQ(r.state.item, 32) << "LEFT from off wraps to the last item";
    r.frame({key::Right});
    r.frame({key::Right});
    EXPECT_EQ(r.state.item, 1);
    r.frame({key::Down});
    EXPECT_TRUE(r.title.main.isStopForced()) << "DOWN on the switch toggles forcing";
    EXPECT_EQ(r.state.menu, kSelectStopReel);
    r.frame({key::Right}); // item 2: main reel 0
    r.frame({key::Up});
    EXPECT_EQ(r.title.main.forcedStop(0), 1) << "UP below stop 0 wraps to the strip's end";
    r.frame({key::Down});
    EXPECT_EQ(r.title.main.forcedStop(0), 0);

    r.title.second.setStop(0, 1);
    r.title.second.setStop(1, 2);
    r.title.second.setStop(2, 3);
    r.frame({key::C});
    EXPECT_TRUE(r.title.second.isStopForced());
    app::Random random(1);
    r.title.second.spin(random);
    EXPECT_EQ(std::make_tuple(r.title.second.getStop(0), r.title.second.getStop(1), r.title.second.getStop(2)),
              std::make_tuple(1, 2, 3));
    r.frame({key::O});
    EXPECT_FALSE(r.title.main.isStopForced());
    EXPECT_FALSE(r.title.second.isStopForced());
}

TEST(SlotDebugPages, ItemRangesNameTheirLogicAndReel)
{
    struct ItemCase {
        const app::SlotDebugRow* row;
        std::int32_t item;
        int logic, reel;
    };
    const ItemCase cases[] = {
        {&app::kZephyrDebugRow, 1, 0, -1},       {&app::kZephyrDebugRow, 6, 0, 4},
        {&app::kZephyrDebugRow, 7, 1, -1},       {&app::kZephyrDebugRow, 26, 5, 2},
        {&app::kZephyrDebugRow, 27, 6, -1},      {&app::kZephyrDebugRow, 32, 6, 4},
        {&app::kMosaicDePicoDebugRow, 10, 0, 8}, {&app::kMosaicDePicoDebugRow, 20, 1, 8},
        {&app::kNocturneDebugRow, 12, 1, 4},     {&app::kNocturneDebugRow, 13, -1, -1},
    };
    for (const ItemCase& c : cases) {
        int reel = -1;
        EXPECT_EQ(app::SlotDebugPages::logicOfItem(*c.row, c.item, &reel), c.logic) << c.item;
        if (c.logic >= 0) {
            EXPECT_EQ(reel, c.reel) << c.item;
        }
    }
}

} // namespace
