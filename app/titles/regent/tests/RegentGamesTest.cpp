// Thousands of computer-against-computer Regent games: cards conserved, every game ends, the scenario log replays to the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/Random.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentAutoPlay.h"
#include "regent/RegentCpu.h"
#include "regent/RegentRecords.h"
#include "regent/RegentScenarioBackup.h"
#include "regent/RegentTable.h"

namespace {

// Every deck code once, and the states add up: hands, table, closed tricks, undealt.
void expectConserved(const app::RegentTable& t)
{
    // 41 is the 53 codes less ranks 3, 4 and 5 in four suits (53 - 12). A failed ASSERT leaves
    // this helper alone, so the calling test runs on.
    ASSERT_EQ(t.cardCount(), 41u);
    std::array<int, 53> seen{};
    uint32_t inHands = 0;
    for (uint32_t i = 0; i < t.cardCount(); ++i) {
        const app::RegentCardRecord& r = t.card(i);
        // Checked before the code is used as an index into the 53 places of seen.
        ASSERT_LT(r.code, 53);
        ++seen[r.code];
        ASSERT_LE(r.state, 3u);
        inHands += r.state == app::kCardInHand ? 1 : 0;
    }
    for (uint32_t code = 0; code < 53; ++code) {
        const bool inDeck = code == 52 || (code % 13 != 2 && code % 13 != 3 && code % 13 != 4);
        EXPECT_EQ(seen[code], inDeck ? 1 : 0) << code;
    }
    // The hand lists are a second view of the same cards: a play that changed the records but not
    // the hands shows up here.
    uint32_t listed = 0;
    for (uint32_t s = 0; s < 4; ++s)
        listed += t.handCount(s);
    EXPECT_EQ(listed, inHands);
}

// The parts of the table a replay must reproduce (move indexes count the unlogged passes).
struct Snapshot {
    // Places follow ascending card code, not record index, so one place means the same card in two
    // snapshots. The defaulted comparison covers all fields, so whatever may rightly differ has to
    // be left out or set to 0 by snapshot().
    std::array<uint32_t, 41> state{}, owner{}, trick{};
    std::array<uint8_t, 41> code{};
    uint32_t trickCount = 0, kind = 0, strength = 0, lastPlayer = 0, quads = 0;
    uint8_t revolution = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const app::RegentTable& t)
{
    Snapshot s;
    // Record order differs after a shuffle: compare by code.
    std::array<uint32_t, 41> order{};
    for (uint32_t i = 0; i < 41; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return t.card(a).code < t.card(b).code; });
    for (uint32_t i = 0; i < 41; ++i) {
        const app::RegentCardRecord& r = t.card(order[i]);
        s.code[i] = r.code;
        s.state[i] = r.state;
        // A free card's owner and the trick of a card not yet on the table become 0, so leftover
        // values cannot make equal tables differ.
        s.owner[i] = r.state == app::kCardFree ? 0 : r.owner;
        s.trick[i] = r.state >= app::kCardOnTable ? r.trick : 0;
    }
    const app::RegentPlayRecord& p = t.playState();
    s.trickCount = p.trickCount;
    s.kind = p.kind;
    s.strength = p.strength;
    s.lastPlayer = p.lastPlayer;
    s.quads = p.quadCount;
    s.revolution = p.revolution;
    return s;
}

TEST(RegentGames, ComputerGamesConserveCardsEndAndReplayFromTheLog)
{
    app::GameLogicRGN core(20261217, 3);
    // This core deals nothing itself: the hands its table shows come from the recorded scenario,
    // and a replay has to replace what the one before left.
    app::GameLogicRGN replayCore(1, 3);
    uint32_t games = 0, replayed = 0, wins[4] = {};
    for (; games < 2000; ++games) {
        core.dealRegentRound();
        core.beginScenario();
        expectConserved(core.table());
        ASSERT_EQ(core.table().handCount(0), 9u);
        const app::RegentGameResult r = app::playRegentGame(core, true);
        ASSERT_TRUE(r.ended) << "game " << games;
        ASSERT_LT(r.winner, 4u);
        EXPECT_EQ(core.table().handCount(r.winner), 0u);
        ++wins[r.winner];
        expectConserved(core.table());
        if (r.logged != r.plays)
            continue; // the log keeps only the moves that fit its 512 bits
        ASSERT_TRUE(replayCore.scenario().replay(replayCore.table(), core.blocks().common->scenario())) << games;
        EXPECT_EQ(snapshot(replayCore.table()), snapshot(core.table())) << "game " << games;
        ++replayed;
    }
    // Guards the skip above: more than 1000 of the 2000 games must really have been compared.
    EXPECT_GT(replayed, games / 2);
    for (uint32_t w : wins)
        EXPECT_GT(w, games / 10); // every seat wins its share
}

// The debug overlay's suit lock on: games still end, conserve cards and replay from their log.
TEST(RegentGames, GamesWithTheSuitLockOnEndAndReplay)
{
    app::GameLogicRGN core(77, 5);
    core.table().lockRule = 1;
    uint32_t locked = 0;
    for (uint32_t games = 0; games < 300; ++games) {
        core.dealRegentRound();
        core.beginScenario();
        app::RegentTable& t = core.table();
        bool sawLock = false;
        uint32_t plays = 0, logged = 0;
        // Closing a trick and passing use up a step too. The cap turns a game that never ends into
        // a failure after the loop instead of a hang.
        for (int step = 0; step < 2000 && !t.isAnyPlayerOut(); ++step) {
            if (t.anyOnTable() && t.isTrickOver()) {
                t.nextTrick();
                continue;
            }
            uint8_t sel[10];
            // A turn that returns 0 counts neither as a play nor as a logged move, so the two
            // totals stay comparable.
            if (core.cpu().cpuTurn(t, core.random(), 10, sel) == 0)
                continue;
            // Sampled after each play, because the final table need not show a lock that was
            // active earlier.
            sawLock = sawLock || t.isLockActive();
            ++plays;
            logged += core.logMove() ? 1 : 0;
        }
        ASSERT_TRUE(t.isAnyPlayerOut()) << games;
        expectConserved(t);
        locked += sawLock ? 1 : 0;
        if (logged != plays)
            continue;
        app::RegentTable replayed;
        replayed.lockRule = 1;
        app::RegentScenarioBackup log;
        ASSERT_TRUE(log.replay(replayed, core.blocks().common->scenario())) << games;
        EXPECT_EQ(snapshot(replayed), snapshot(t)) << games;
    }
    // At least 31 of the 300 games must have shown a lock, or the test would pass without
    // exercising the rule.
    EXPECT_GT(locked, 30u);
}

} // namespace
