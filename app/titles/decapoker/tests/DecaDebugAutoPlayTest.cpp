// Deca poker's debug auto player: its key, its top-up, the schedule change every five games and the holds.
#include "decapoker/DecaDebugAutoPlay.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "decapoker/GameLogicDCP.h"
#include "framework/DebugDesk.h"

namespace {

struct PanelDesk final : app::DebugDesk {
    std::set<int> pressed;
    std::vector<std::int32_t> injected;
    std::string mode = "ModeDCP_BetStartRecept";
    std::uint32_t credit = 100, bet = 10, added = 0;
    bool keyTriggered(int k) const override { return pressed.count(k) != 0; }
    bool keyOn(int) const override { return false; }
    void inject(std::int32_t input) override { injected.push_back(input); }
    const char* modeName() const override { return mode.c_str(); }
    bool systemMenuOpen() const override { return false; }
    std::uint32_t credits() const override { return credit; }
    std::uint32_t totalBet() const override { return bet; }
    void addMedals(std::uint32_t medals) override { added += medals; }
};

struct DecaRig {
    app::GameLogicDCP core{99, 3, 100, 1};
    PanelDesk desk;
    app::CardTitleDebugPage page;
    void frame(std::initializer_list<int> keys = {})
    {
        desk.pressed = keys;
        desk.injected.clear();
        app::updateDecaDebug(page, core, desk);
    }
};

std::vector<int> held(const bool hold[5])
{
    std::vector<int> out;
    for (int p = 0; p < 5; ++p)
        if (hold[p])
            out.push_back(p);
    return out;
}

TEST(DecaDebugAutoPlay, KeyTurnsItOnAndOffAndAShortCreditIsToppedUpFirst)
{
    DecaRig r;
    r.frame({44});
    EXPECT_EQ(r.page.word, 1u);
    r.desk.credit = 9;
    r.frame();
    EXPECT_EQ(r.desk.added, 1000u);
    EXPECT_TRUE(r.desk.injected.empty());
    r.frame({44});
    EXPECT_EQ(r.page.word, 0u);
    r.desk.credit = 100;
    r.frame();
    EXPECT_TRUE(r.desk.injected.empty()) << "off: nothing pressed";
}

// Five games started with START, then the schedule choice opens and the other schedule is
// chosen, and the count starts again.
TEST(DecaDebugAutoPlay, EveryFifthGameChoosesTheOtherSchedule)
{
    DecaRig r;
    r.page.word = 1;
    std::vector<std::int32_t> seen;
    for (int game = 0; game < 5; ++game) {
        r.desk.mode = "ModeDCP_BetStartRecept";
        r.frame();
        EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6});
        r.desk.mode = "ModeDCP_GamePlaying";
        for (int f = 0; f < 21; ++f)
            r.frame();
        EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6}) << "START from frame 21";
        r.desk.mode = "ModeDCP_GameJudge";
        r.frame();
    }
    EXPECT_EQ(r.page.games, 5u);
    r.desk.mode = "ModeDCP_BetStartRecept";
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{34});
    for (int f = 1; f < 19; ++f)
        r.frame();
    r.frame();
    const std::int32_t other = r.core.schedule() != 0 ? 188 : 189;
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{other});
    EXPECT_EQ(r.page.games, 0u);
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6});
}

// Cards by face (0 ace .. 12 king) and suit (0..3): code = 13 x suit + face.
constexpr std::uint8_t card(int face, int suit) { return std::uint8_t(13 * suit + face); }

TEST(DecaDebugAutoPlay, HoldStrategies)
{
    bool hold[5];
    // 4 OF A KIND SPECIAL, two pairs and no class: only the lower pair, the aces counting lowest.
    app::DecaHoldInput twoPairs{{card(2, 0), card(0, 0), card(2, 1), card(8, 3), card(0, 2)}, 0, {}, false, -1};
    app::holdFourKindSpecial(twoPairs, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{1, 4}));
    // A pair of jacks with its class: the marked pair.
    app::DecaHoldInput jacks{{card(10, 0), card(3, 1), card(10, 2), card(5, 3), card(8, 0)}, 1, {1, 0, 1, 0, 0}, false, -1};
    app::holdFourKindSpecial(jacks, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 2}));
    // No class, no pair: aces and faces.
    app::DecaHoldInput high{{card(0, 0), card(3, 1), card(11, 2), card(5, 3), card(8, 0)}, 0, {}, false, -1};
    app::holdFourKindSpecial(high, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 2}));
    // The hint: every position but the hinted one.
    app::DecaHoldInput hinted{{card(0, 0), card(3, 1), card(11, 2), card(5, 3), card(8, 0)}, 0, {}, true, 3};
    app::holdFourKindSpecial(hinted, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 1, 2, 4}));

    // DEUCES WILD, two deuces with a suited ace and king and an unsuited seven: deuces, ace, king.
    app::DecaHoldInput suited{{card(1, 0), card(0, 2), card(1, 1), card(12, 2), card(6, 3)}, 1, {}, false, -1};
    app::holdDeucesWild(suited, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 1, 2, 3}));
    // Two deuces and nothing suited: the deuces and every ace.
    app::DecaHoldInput loose{{card(1, 0), card(0, 2), card(1, 1), card(12, 3), card(6, 0)}, 1, {}, false, -1};
    app::holdDeucesWild(loose, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 1, 2}));
    // Four deuces below the top class: the deuces.
    app::DecaHoldInput four{{card(1, 0), card(1, 1), card(1, 2), card(1, 3), card(6, 0)}, 9, {1, 1, 1, 1, 1}, false, -1};
    app::holdDeucesWild(four, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 1, 2, 3}));
    // No deuce, no class: the cards whose face repeats.
    app::DecaHoldInput pair{{card(4, 0), card(9, 1), card(4, 2), card(12, 3), card(6, 0)}, 0, {}, false, -1};
    app::holdDeucesWild(pair, hold);
    EXPECT_EQ(held(hold), (std::vector<int>{0, 2}));
}

} // namespace
