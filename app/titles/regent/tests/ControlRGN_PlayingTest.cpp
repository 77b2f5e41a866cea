// Regent's play controller on laid-out tables: selection cycling, the one-play hand, the joker awards, the exchange, the move pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RegentTableLayout.h"

#include "cabinet/TitleBackupBlocks.h"

#include "regent/ControlRGN_Playing.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentForcedDeal.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace {

using app::ControlRGN_Playing;
using app::regentCode;
using regent_test::lay;

// Remembers the cues, so that a test can ask what was sounded.
class CueLog : public app::RegentStage {
public:
    void playCue(std::uint32_t id) override { cues.push_back(id); }
    bool played(std::uint32_t id) const
    {
        for (std::uint32_t c : cues)
            if (c == id)
                return true;
        return false;
    }
    std::vector<std::uint32_t> cues;
};

// Every call the table's objects get, in order, as short words.
class StageLog : public app::RegentStage {
public:
    void remark(std::uint32_t seat, std::uint32_t message) override { add("remark", seat, message); }
    void resetMarks() override { add("reset"); }
    void showPass(std::uint32_t seat) override { add("pass", seat); }
    void clearPasses() override { add("clearPasses"); }
    void showCardsLeft(std::uint32_t seat, std::uint32_t left) override { add("left", seat, left); }
    void markCard(std::uint32_t slot) override { add("mark", slot); }
    void showChanceMessage(std::uint32_t index, std::uint32_t slot) override { add("chance", index, slot); }
    void closeChanceMessages() override { add("closeChance"); }
    void showJokerChance() override { add("jokerChance"); }
    void showJokerAward() override { add("jokerAward"); }
    void showStartPlayer(std::uint32_t seat, std::uint32_t frame) override { add("startPlayer", seat, frame); }
    void playerPlayed(bool selection) override { add("played", selection); }
    void playerPassed() override { add("passed"); }
    void showWarning(bool on) override { add("warning", on); }
    void lowerMusic() override { add("lowerMusic"); }
    void showLeader(std::uint32_t seat) override { add("leader", seat); }
    void cardsPlayed(std::uint32_t seat) override { add("flies", seat); }
    void dealCard(std::uint32_t index) override { add("deal", index); }
    void playerTurn() override { add("turn"); }
    void showPlayable(const bool* playable, std::uint32_t count) override
    {
        (void)playable, (void)count;
        calls.push_back("playable");
    }
    std::vector<std::string> calls;

private:
    void add(const char* what, int a = -1, int b = -1)
    {
        std::string c = what;
        for (int v : {a, b})
            if (v >= 0)
                c += " " + std::to_string(v);
        calls.push_back(c);
    }
};

// True when `want` occurs in `calls` in this order (other calls may come between).
bool inOrder(const std::vector<std::string>& calls, const std::vector<std::string>& want)
{
    std::size_t i = 0;
    for (const std::string& c : calls)
        if (i < want.size() && c == want[i])
            ++i;
    return i == want.size();
}

std::string joined(const std::vector<std::string>& calls)
{
    std::string out;
    for (const std::string& c : calls)
        out += c + "; ";
    return out;
}

// Frames until the player may act (or the game is over), bounded.
void runToPlayer(ControlRGN_Playing& c)
{
    for (int i = 0; i < 2000 && !c.idle(); ++i)
        c.update();
    ASSERT_TRUE(c.idle());
}

std::vector<std::uint8_t> runOfNine()
{
    std::vector<std::uint8_t> run;
    for (std::uint32_t s = 5; s <= 13; ++s)
        run.push_back(regentCode(0, s));
    return run;
}

TEST(ControlRGNPlaying, AOneAlonePlayHandIsSelectedWholeByOneCardAndWinsAtOnce)
{
    app::GameLogicRGN core(7, 3);
    lay(core, runOfNine(), 0);
    CueLog cues;
    ControlRGN_Playing c(core, 1, &cues);
    c.startRound(0, 0, 0, false);
    runToPlayer(c);
    ASSERT_FALSE(c.finished());
    c.toggleCard(0);
    for (std::uint32_t i = 0; i < 9; ++i)
        EXPECT_TRUE(c.selected(i)) << i;
    c.playSelection();
    runToPlayer(c);
    EXPECT_TRUE(c.finished());
    EXPECT_EQ(core.table().handCount(0), 0u);
    EXPECT_TRUE(cues.played(35)); // WIN_01
}

TEST(ControlRGNPlaying, PressingOneCardStepsThroughTheValidPairsThatHoldIt)
{
    app::GameLogicRGN core(11, 3);
    // Three nines and two low cards; a pair of sevens is on the table.
    const std::uint8_t sevens[2] = {regentCode(2, 6), regentCode(3, 6)};
    lay(core, {regentCode(0, 8), regentCode(1, 8), regentCode(2, 8), regentCode(0, 5), regentCode(1, 10)}, 1,
        {sevens[0], sevens[1]});
    app::RegentTable& t = core.table();
    ASSERT_TRUE(t.playCards(2, sevens));
    t.pass();
    t.pass();
    t.rebuildHands();
    ControlRGN_Playing c(core, 1);
    c.resumeRound(0, 0, 1, 0, 0, false);
    ASSERT_TRUE(c.idle());
    // Hand order: 6, 9, 9, 9, J; the first nine is index 1.
    std::set<std::set<std::uint32_t>> seen;
    for (int press = 0; press < 3; ++press) {
        c.toggleCard(1);
        std::set<std::uint32_t> chosen;
        for (std::uint32_t i = 0; i < 5; ++i)
            if (c.selected(i))
                chosen.insert(i);
        ASSERT_EQ(chosen.size(), 2u);
        EXPECT_TRUE(chosen.count(1));
        seen.insert(chosen);
    }
    EXPECT_EQ(seen.size(), 2u); // {1,2} and {1,3}, then round again
}

TEST(ControlRGNPlaying, AFourCardPlayWinsTheJokerAndTurnsTheOrder)
{
    app::GameLogicRGN core(5, 3);
    std::vector<std::uint8_t> hand;
    for (std::uint32_t suit = 0; suit < 4; ++suit)
        hand.push_back(regentCode(suit, 8));
    hand.push_back(regentCode(0, 5));
    hand.push_back(regentCode(1, 6));
    lay(core, hand, 0);
    CueLog cues;
    ControlRGN_Playing c(core, 1, &cues);
    c.startRound(0, 0, 0, false);
    runToPlayer(c);
    // Hand order: 6, 7, then the four nines.
    for (std::uint32_t i = 2; i < 6; ++i)
        c.toggleCard(i);
    for (std::uint32_t i = 2; i < 6; ++i)
        ASSERT_TRUE(c.selected(i));
    c.playSelection();
    EXPECT_TRUE(c.jokerAwarded());
    EXPECT_TRUE(cues.played(30)); // SE_REVOLUTION
    EXPECT_TRUE(cues.played(32)); // SE_JOKER_INFO
    runToPlayer(c);
    EXPECT_TRUE(core.table().revolution() || core.table().playState().quadCount == 1);
}

// The joker goes with a group of four or five of one rank, never with a run of as many cards
// (outside a JOKER CHANCE round no other play can win it).
// A game resumed after the joker was won in it (the block keeps the flag) does not award it again,
// and the streak's next game counts it; an unlogged game (the demonstration) ignores the flag.
TEST(ControlRGNPlaying, AResumedGameKeepsTheJokerItWonAndAwardsItOnce)
{
    app::GameLogicRGN core(5, 3);
    app::BackupRGN_Common common;
    core.attachBlocks(app::RegentBlocks{&common, nullptr, nullptr});
    std::vector<std::uint8_t> hand;
    for (std::uint32_t suit = 0; suit < 4; ++suit)
        hand.push_back(regentCode(suit, 8));
    hand.push_back(regentCode(0, 5));
    hand.push_back(regentCode(1, 6));
    lay(core, hand, 0);
    common.data()[app::rgn_common::JokerWon] = 1;
    CueLog cues;
    ControlRGN_Playing c(core, 1, &cues);
    c.resumeRound(0, 0, 0, 0, 0, true);
    EXPECT_TRUE(c.jokerAwarded());
    runToPlayer(c);
    for (std::uint32_t i = 2; i < 6; ++i)
        c.toggleCard(i);
    c.playSelection();
    EXPECT_FALSE(cues.played(32)) << "the joker is awarded a second time";
    EXPECT_EQ(common.data()[app::rgn_common::JokerWon], 1);
    ControlRGN_Playing demo(core, 1);
    demo.resumeRound(0, 0, 0, 0, 0, false);
    EXPECT_FALSE(demo.jokerAwarded());
}

TEST(ControlRGNPlaying, OnlyAGroupOfFourOrFiveWinsTheJoker)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> play;
        bool joker;
    };
    const Case cases[] = {
        {"four nines", {regentCode(0, 8), regentCode(1, 8), regentCode(2, 8), regentCode(3, 8)}, true},
        {"a run of four", {regentCode(0, 5), regentCode(0, 6), regentCode(0, 7), regentCode(0, 8)}, false},
        {"a run of five", {regentCode(1, 5), regentCode(1, 6), regentCode(1, 7), regentCode(1, 8), regentCode(1, 9)},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        app::GameLogicRGN core(5, 3);
        ASSERT_FALSE(core.isJokerChance());
        std::vector<std::uint8_t> hand = k.play;
        hand.push_back(regentCode(2, 13)); // an ace left over, so the play does not end the game
        lay(core, hand, 0);
        ControlRGN_Playing c(core, 1);
        c.startRound(0, 0, 0, false);
        runToPlayer(c);
        // The play is the lowest cards of the sorted hand.
        for (std::uint32_t i = 0; i < k.play.size(); ++i)
            if (!c.selected(i))
                c.toggleCard(i);
        for (std::uint32_t i = 0; i < k.play.size(); ++i)
            ASSERT_TRUE(c.selected(i)) << i;
        ASSERT_FALSE(c.selected(std::uint32_t(k.play.size())));
        c.playSelection();
        ASSERT_EQ(core.table().handCount(0), 1u);
        EXPECT_EQ(c.jokerAwarded(), k.joker);
    }
}

TEST(ControlRGNPlaying, AJokerChanceDealAwardsThePlayerWhoHoldsNoJoker)
{
    app::GameLogicRGN core(9, 3);
    app::RegentForcedDeal forced;
    ASSERT_TRUE(app::parseRegentForcedDeal("chance 1\nstart 1\n", forced));
    app::dealForcedRound(core, &forced);
    ASSERT_TRUE(core.isJokerChance());
    lay(core, runOfNine(), 1); // the joker goes to a computer seat
    ASSERT_NE(core.table().getStrongestCard(0), std::int32_t(app::kRegentJoker));
    ControlRGN_Playing c(core, 1);
    c.startRound(0, 0, 1, false);
    c.update();
    EXPECT_TRUE(c.jokerAwarded());
}

// A REGAL game that brings the joker opens on the joker information with its logo cue alone:
// the joker's own cue belongs to winning it.
TEST(ControlRGNPlaying, TheJokerInformationSoundsOnlyItsLogoCue)
{
    app::GameLogicRGN core(9, 3);
    lay(core, runOfNine(), 1);
    CueLog cues;
    ControlRGN_Playing c(core, 1, &cues);
    c.startRound(1, 1, 1, false);
    cues.cues.clear();
    c.update();
    EXPECT_EQ(cues.cues, std::vector<std::uint32_t>{38}); // SE_JOKER_CHANCE_LOGO_01
}

TEST(ControlRGNPlaying, ARegalGameLedByThePlayerExchangesWithSeatOne)
{
    app::GameLogicRGN core(3, 3);
    std::vector<std::uint8_t> hand = runOfNine();
    lay(core, hand, 0);
    app::RegentTable& t = core.table();
    const std::uint8_t strongest = std::uint8_t(t.getStrongestCard(1));
    ControlRGN_Playing c(core, 1);
    c.startRound(1, 0, 0, false);
    runToPlayer(c);
    ASSERT_TRUE(c.exchangeSelect());
    c.toggleCard(0);
    c.confirmExchange();
    EXPECT_FALSE(c.exchangeSelect());
    t.rebuildHands();
    EXPECT_EQ(t.handCount(0), 9u);
    bool received = false;
    for (std::uint32_t i = 0; i < t.hand(0).count(); ++i)
        received = received || t.hand(0).entry(i)->code == strongest;
    EXPECT_TRUE(received);
}

// The exchange's confirmation presses PLAY, and the arrow then shows who leads; the deal gives
// each computer seat its nine cards in turn.
TEST(ControlRGNPlaying, TheExchangeConfirmationPressesPlayAndShowsTheLeader)
{
    app::GameLogicRGN core(3, 3);
    lay(core, runOfNine(), 0);
    StageLog log;
    ControlRGN_Playing c(core, 1, &log);
    c.startRound(1, 0, 0, false);
    runToPlayer(c);
    ASSERT_TRUE(c.exchangeSelect());
    EXPECT_TRUE(inOrder(log.calls, {"deal 0", "deal 1", "deal 2", "deal 3", "deal 4", "deal 5", "deal 6", "deal 7",
                                    "deal 8"}))
        << joined(log.calls);
    c.toggleCard(0);
    c.confirmExchange();
    runToPlayer(c);
    // The confirmation's press, then the leader: a seat 0..3.
    bool pressed = false, leader = false;
    for (const std::string& call : log.calls) {
        pressed = pressed || call == "played 0";
        leader = leader || (pressed && call.size() == 8 && call.rfind("leader ", 0) == 0 && call[7] >= '0' && call[7] <= '3');
    }
    EXPECT_TRUE(leader) << joined(log.calls);
}

// After every move the playable marks are shown again; the player's turn sets the button idle;
// a seat going out lowers the music.
TEST(ControlRGNPlaying, MovesRefreshThePlayableMarksAndTheEndLowersTheMusic)
{
    app::GameLogicRGN core(7, 3);
    lay(core, {regentCode(0, 5), regentCode(1, 12)}, 0);
    StageLog log;
    ControlRGN_Playing c(core, 1, &log);
    c.startRound(0, 0, 0, false);
    runToPlayer(c);
    ASSERT_FALSE(c.finished());
    EXPECT_TRUE(inOrder(log.calls, {"turn"})) << joined(log.calls);
    log.calls.clear();
    c.toggleCard(0);
    c.playSelection();
    for (int i = 0; i < 3000 && !c.finished(); ++i) {
        if (c.idle())
            c.autoPlay();
        c.update();
    }
    ASSERT_TRUE(c.finished());
    EXPECT_TRUE(inOrder(log.calls, {"flies 0", "playable"})) << joined(log.calls);
    EXPECT_TRUE(inOrder(log.calls, {"lowerMusic"})) << joined(log.calls);
}

// The debug step takes the last move back: the cards return to the hand that played them.
TEST(ControlRGNPlaying, TheDebugUndoTakesTheLastMoveBack)
{
    app::GameLogicRGN core(7, 3);
    lay(core, {regentCode(0, 5), regentCode(1, 9), regentCode(2, 12)}, 0);
    ControlRGN_Playing c(core, 1);
    c.startRound(0, 0, 0, false);
    runToPlayer(c);
    ASSERT_FALSE(c.finished());
    c.toggleCard(0);
    c.playSelection();
    ASSERT_EQ(core.table().handCount(0), 2u);
    // The computers answer until the player's turn comes again; the undo takes the player's play back.
    runToPlayer(c);
    ASSERT_FALSE(c.finished());
    c.debugUndo();
    runToPlayer(c);
    EXPECT_EQ(core.table().handCount(0), 3u) << "the player's play was not taken back";
    EXPECT_EQ(core.table().playState().currentSeat, 0u);
}

// Speed choice 2: a computer pass takes five 60ths, so three passes fit in well under the
// frames of speed choice 0's fifteen each.
TEST(ControlRGNPlaying, SpeedChoiceSetsTheComputerMovePace)
{
    const auto framesToPlayer = [](std::uint32_t speed) {
        app::GameLogicRGN core(21, 3);
        // A single two leads from seat 1: nobody can beat it, every computer passes or the trick closes.
        lay(core, runOfNine(), 1);
        ControlRGN_Playing c(core, speed);
        c.resumeRound(0, 0, 1, 0, 0, false);
        int frames = 0;
        while (!c.idle() && frames < 2000) {
            c.update();
            ++frames;
        }
        return frames;
    };
    EXPECT_LT(framesToPlayer(2), framesToPlayer(0));
}

// One scripted trick: the four nines get the chance message at the deal; played, they close it,
// leave two cards, draw every computer's remark and the joker; the three computers pass (each
// PASS mark), the trick closes (the marks go); the player leads again, down to the last card.
TEST(ControlRGNPlaying, ATrickDrivesTheMarksChanceMessageAndRemarksInOrder)
{
    app::GameLogicRGN core(5, 3);
    std::vector<std::uint8_t> hand;
    for (std::uint32_t suit = 0; suit < 4; ++suit)
        hand.push_back(regentCode(suit, 8));
    hand.push_back(regentCode(0, 5));
    hand.push_back(regentCode(1, 7));
    lay(core, hand, 0);
    StageLog stage;
    ControlRGN_Playing c(core, 2, &stage);
    c.startRound(0, 0, 0, false);
    runToPlayer(c);
    // Hand order: 6, 8, then the four nines at slots 2..5.
    for (std::uint32_t i = 2; i < 6; ++i)
        c.toggleCard(i);
    c.playSelection();
    runToPlayer(c);
    ASSERT_EQ(core.table().playState().currentSeat, 0u) << joined(stage.calls);
    c.toggleCard(0);
    c.playSelection();
    if (c.state() == 14) { // the dead-card warning the first time: a second try plays
        runToPlayer(c);
        c.playSelection();
    }
    EXPECT_TRUE(inOrder(stage.calls, {"reset", "chance 0 2", "startPlayer 0 0", "played 1", "closeChance", "left 0 2",
                                      "remark 1 13", "remark 2 13", "remark 3 13", "jokerAward", "pass 1", "pass 2",
                                      "pass 3", "clearPasses", "left 0 1"}))
        << joined(stage.calls);
    // The chance message is closed once, by the first move.
    EXPECT_EQ(std::count(stage.calls.begin(), stage.calls.end(), "closeChance"), 1) << joined(stage.calls);
}

TEST(ControlRGNPlaying, AJokerChanceRoundShowsItsTitleUntilTheDealAwardsTheJoker)
{
    app::GameLogicRGN core(9, 3);
    app::RegentForcedDeal forced;
    ASSERT_TRUE(app::parseRegentForcedDeal("chance 1\nstart 1\n", forced));
    app::dealForcedRound(core, &forced);
    lay(core, runOfNine(), 1);
    StageLog stage;
    ControlRGN_Playing c(core, 1, &stage);
    c.startRound(0, 0, 1, false);
    c.update();
    EXPECT_TRUE(inOrder(stage.calls, {"reset", "jokerChance", "jokerAward"})) << joined(stage.calls);
}

// With the debug chatter every remark fires: a computer's pass draws column 0's message 4.
TEST(ControlRGNPlaying, TheDebugChatterMakesEveryRemarkFire)
{
    app::GameLogicRGN core(21, 3);
    lay(core, runOfNine(), 1);
    StageLog stage;
    ControlRGN_Playing c(core, 2, &stage);
    c.setDebugChatter(true);
    c.resumeRound(0, 0, 1, 0, 0, false);
    runToPlayer(c);
    bool passRemark = false;
    for (std::size_t i = 0; i + 1 < stage.calls.size(); ++i)
        passRemark = passRemark || (stage.calls[i].rfind("pass ", 0) == 0 &&
                                    stage.calls[i + 1] == "remark " + stage.calls[i].substr(5) + " 4");
    EXPECT_TRUE(passRemark) << joined(stage.calls);
}

TEST(ControlRGNPlaying, AForcedDealTextThatRepeatsACardForcesNothing)
{
    app::RegentForcedDeal forced;
    EXPECT_FALSE(app::parseRegentForcedDeal("seat 0 5 6 5\n", forced));
    EXPECT_FALSE(app::parseRegentForcedDeal("seat 4 5\n", forced));
    EXPECT_FALSE(app::parseRegentForcedDeal("seat 1 53\n", forced));
    ASSERT_TRUE(app::parseRegentForcedDeal("seat 0 5 6\nstart 2\n", forced));
    EXPECT_EQ(forced.counts[0], 2u);
    EXPECT_EQ(forced.start, 2);
}

// The text is read word by word as a stream reads it: blank lines and CR line ends pass, a bare
// "chance" means 1, a seat's cards end at the first word that is no number, a missing seat fails.
TEST(ControlRGNPlaying, AForcedDealTextReadsAsAStreamReadsIt)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t start, chance;
        std::uint32_t seat2;
    };
    const Case cases[] = {
        {"chance\n", true, -1, 1, 0},         {"chance 0", true, -1, 0, 0},
        {"\n  \nstart 3\r\n", true, 3, -1, 0}, {"start\n", false, -1, -1, 0},
        {"seat 2 7 8 x 9\n", true, -1, -1, 2}, {"seat 2\nchance 2\n", false, -1, -1, 0},
        {"deal 1\n", false, -1, -1, 0},        {"seat 2 52 0\tstart 1", true, -1, -1, 2},
    };
    for (const Case& c : cases) {
        app::RegentForcedDeal forced;
        ASSERT_EQ(app::parseRegentForcedDeal(c.text, forced), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(forced.start, c.start) << c.text;
        EXPECT_EQ(forced.chance, c.chance) << c.text;
        EXPECT_EQ(forced.counts[2], c.seat2) << c.text;
    }
}

} // namespace

namespace {

// What the card display is asked to play out.
class OutLog : public CueLog {
public:
    void playOutCards(const bool* slots, std::uint32_t count) override
    {
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; i < count; ++i)
            if (slots[i])
                out.push_back(i);
        played.push_back(out);
    }
    void handSettled() override { ++settled; }
    std::vector<std::vector<std::uint32_t>> played;
    int settled = 0;
};

// A play that leaves only dead cards: the warning shows; PLAY while it shows is refused with cue
// 26 and plays nothing; PLAY after it plays the cards, which leave the hand from their own slots.
TEST(ControlRGNPlaying, PlayDuringTheDeadCardWarningIsRefusedAndTheCardsLeaveFromTheirSlots)
{
    app::GameLogicRGN core(5, 3);
    // Two 6s, an 8 and a 2: the pair of 6s leaves only cards no game can end on.
    lay(core, {regentCode(0, 5), regentCode(1, 5), regentCode(2, 7), regentCode(3, 14)}, 0);
    OutLog stage;
    ControlRGN_Playing c(core, 2, &stage);
    c.resumeRound(0, 0, 0, 0, 0, false);
    ASSERT_TRUE(c.idle());
    c.toggleCard(0);
    if (!c.selected(1))
        c.toggleCard(1);
    ASSERT_TRUE(c.selected(0) && c.selected(1) && !c.selected(2) && !c.selected(3));
    ASSERT_EQ(c.checkSelection(), app::kSelectDeadCards);
    c.playSelection();
    ASSERT_EQ(c.state(), ControlRGN_Playing::kWarningState);
    stage.cues.clear();
    c.playSelection();
    EXPECT_EQ(stage.cues, std::vector<std::uint32_t>{26}) << "PLAY during the warning";
    EXPECT_EQ(core.table().handCount(0), 4u);
    EXPECT_TRUE(stage.played.empty());
    for (int f = 0; f < 60 && !c.idle(); ++f)
        c.update();
    ASSERT_TRUE(c.idle());
    c.playSelection();
    EXPECT_EQ(core.table().handCount(0), 2u);
    ASSERT_EQ(stage.played.size(), 1u);
    EXPECT_EQ(stage.played[0], (std::vector<std::uint32_t>{0, 1}));
    const int settled = stage.settled;
    for (int f = 0; f < 200 && stage.settled == settled; ++f)
        c.update();
    EXPECT_GT(stage.settled, settled) << "the hand closes up after the play's display";
}

} // namespace
