// A Regent bet through the real game and result modes, from the deal to the booking: a game passed through is a loss, a won game opens the streak, a lost streak pays the level reached.
#include "RegentModeFixture.h"
#include "RegentTableLayout.h"

#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/RegentRecords.h"

namespace {

using app::regentCode;
using app::SlotMode;
namespace rc = app::rgn_common;
namespace rm = app::rgn_meter;

constexpr std::int32_t kCard0 = 181, kPlay = 191, kPass = 192;
constexpr std::uint32_t kBet = 10;

class RegentStreakTest : public regent_test::RegentModeTest {
protected:
    app::BackupCommon& common() { return title.blocks()->records.common; }
    std::uint64_t meter(std::uint32_t at) { return title.blocks()->records.meter.get64(at); }

    // The bet's first game as START in the bet mode begins it: the bet taken, the streak
    // cleared, the game dealt. (The bet mode itself waits on a coin manager this fixture lacks.)
    void startBet()
    {
        common().setCredits(100 - kBet);
        title.cabinet().setLinesAndBet(1, kBet);
        app::beginRegentGame(title.blocks()->records, kBet);
        title.deal();
        core->beginScenario();
    }

    // The game mode run with `press` held on every frame, until it hands over to the booking or,
    // with `untilLevel`, until the streak's next game is dealt at that level. False past the limit.
    bool play(app::ModeRGN_GamePlaying& game, std::vector<std::int32_t> press, int untilLevel = -1)
    {
        for (int f = 0; f < 20000; ++f) {
            panel.triggered = {press.begin(), press.end()};
            game.update();
            panel.triggered.clear();
            if (untilLevel >= 0 ? titleBlock()[rc::Level] == untilLevel : game.lastRequest() == SlotMode::GameResult)
                return true;
        }
        return false;
    }

    void book()
    {
        app::ModeRGN_GameResult result;
        ASSERT_TRUE(result.load());
        result.onStart();
        result.update();
        ASSERT_NE(result.lastRequest(), SlotMode::Count);
    }
};

// START and then PASS on every turn: the computers go out, the game is a loss, no streak opens
// and nothing is paid.
TEST_F(RegentStreakTest, AGamePassedThroughIsBookedAsALossAndOpensNoStreak)
{
    startBet();
    app::ModeRGN_GamePlaying game;
    ASSERT_TRUE(game.load());
    game.onStart();
    ASSERT_TRUE(play(game, {kPass, app::slot_input::Start}));
    EXPECT_NE(core->table().playState().lastPlayer, 0u);
    EXPECT_EQ(core->table().handCount(0), 9u) << "the player never played";
    book();
    EXPECT_EQ(titleBlock()[rc::Level], 0);
    EXPECT_EQ(common().getCredits(), 100 - kBet);
    EXPECT_EQ(meter(rm::NormalPlayed), 1u);
    EXPECT_EQ(meter(rm::NormalWin), 0u);
    EXPECT_EQ(meter(rm::RegalPlayed), 0u);
    EXPECT_EQ(meter(rm::SumWin), 0u);
}

// The player's hand is one run that goes out at once: the won game opens the streak at level 1;
// its REGAL game, passed through, is lost and pays the level-1 win for the bet, once.
TEST_F(RegentStreakTest, AWonGameOpensTheStreakAndItsLossPaysTheLevelReached)
{
    startBet();
    std::vector<std::uint8_t> run;
    for (std::uint32_t s = 5; s <= 13; ++s)
        run.push_back(regentCode(0, s));
    regent_test::lay(*core, run, 0);
    core->beginScenario();
    app::ModeRGN_GamePlaying game;
    ASSERT_TRUE(game.load());
    game.onStart();
    // Card 0 selects the whole run (the hand is one play); PLAY plays it; START goes on.
    for (int f = 0; f < 2000 && core->table().handCount(0) != 0; ++f) {
        panel.triggered = {f % 2 == 0 ? kCard0 : kPlay};
        game.update();
    }
    ASSERT_EQ(core->table().handCount(0), 0u);
    ASSERT_TRUE(play(game, {app::slot_input::Start}, 1)) << "no streak opened";
    EXPECT_EQ(common().getCredits(), 100 - kBet) << "nothing is paid while the streak goes on";
    // The REGAL game: the exchange takes the automatic pick, then the player passes to the end.
    ASSERT_TRUE(play(game, {kPass, app::slot_input::Start, 163}));
    EXPECT_NE(core->table().playState().lastPlayer, 0u);
    book();
    const std::uint32_t reached = core->getLevelPay(kBet, 0) * (kBet / 5);
    ASSERT_GT(reached, 0u);
    EXPECT_EQ(common().getCredits(), 100 - kBet + reached);
    EXPECT_EQ(meter(rm::NormalPlayed), 1u);
    EXPECT_EQ(meter(rm::NormalWin), 1u);
    EXPECT_EQ(meter(rm::RegalPlayed), 1u);
    EXPECT_EQ(meter(rm::RegalWin), 0u);
    EXPECT_EQ(meter(rm::SumWin), reached);
    EXPECT_EQ(meter(rm::streakWins(1)), 1u);
}

// The player's hand is four nines played at once: the four-card play wins the joker and the game.
// A power cut while the won game's display waits for START loses the play's memory; the joker
// is kept in the block beside the joker count, so the streak's next game is played with it.
TEST_F(RegentStreakTest, AJokerWonSurvivesAPowerCutBeforeTheNextStreakGame)
{
    startBet();
    regent_test::lay(*core, {regentCode(0, 9), regentCode(1, 9), regentCode(2, 9), regentCode(3, 9)}, 0);
    core->beginScenario();
    {
        app::ModeRGN_GamePlaying game;
        ASSERT_TRUE(game.load());
        game.onStart();
        for (int f = 0; f < 2000 && core->table().handCount(0) != 0; ++f) {
            panel.triggered = {f % 2 == 0 ? kCard0 : kPlay};
            game.update();
        }
        panel.triggered.clear();
        ASSERT_EQ(core->table().handCount(0), 0u);
        EXPECT_EQ(titleBlock()[rc::JokerWon], 1) << "the joker is kept in the block as it is won";
        // The won game's display runs out and waits for START; then the power fails.
        for (int f = 0; f < 300; ++f)
            game.update();
    }
    EXPECT_EQ(titleBlock()[rc::Level], 0);
    EXPECT_EQ(titleBlock()[rc::JokerCount], 0);
    app::ModeRGN_GamePlaying resumed;
    ASSERT_TRUE(resumed.load());
    resumed.onStart();
    ASSERT_TRUE(play(resumed, {app::slot_input::Start}, 1)) << "no streak opened after the power cut";
    EXPECT_EQ(titleBlock()[rc::JokerCount], 1) << "the joker won before the power cut plays in the streak";
    EXPECT_EQ(titleBlock()[rc::JokerWon], 0) << "counted once";
}

// Game start clears the joker won in an earlier bet's game.
TEST_F(RegentStreakTest, ABetStartsWithoutAJokerWon)
{
    titleBlock()[rc::JokerWon] = 1;
    startBet();
    EXPECT_EQ(titleBlock()[rc::JokerWon], 0);
}

} // namespace
