// Regent's bit-packed scenario record read back by an independent Python bit reader, and its replay edge cases.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentAutoPlay.h"
#include "regent/RegentCpu.h"
#include "regent/RegentScenarioBackup.h"
#include "regent/RegentTable.h"

namespace {

// Runs the script on a temporary copy of the record and returns what it prints. A pipe that does
// not open or a nonzero exit adds "python failed" to the text, so a comparison with the expected
// decode fails and shows why.
std::string decode(const uint8_t* record)
{
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("regent-scenario-" + std::to_string(::getpid()) + ".bin");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(record), app::rgn_scenario::kSize);
    const std::string command =
        "python3 " + std::string(MS_SOURCE_DIR) + "/app/titles/regent/tests/regent_scenario.py " + file.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && !std::feof(pipe)) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, pipe);
        out.append(buffer, got);
    }
    if (!pipe || ::pclose(pipe) != 0)
        out += "python failed";
    std::filesystem::remove(file);
    return out;
}

// The expected decode, built from the table itself: holders from the card records, moves from
// the records of each play (trick, play index, owner).
TEST(RegentScenario, PythonReadsTheDealAndEveryPlayBitForBit)
{
    app::GameLogicRGN core(31337, 3);
    // The level must be set before beginScenario, as it is the first number the decoded head is
    // expected to show.
    core.blocks().common->data()[app::rgn_common::Level] = 4;
    core.dealDemonstration(0);
    core.beginScenario();
    // One digit per card code, 0 to 52: the seat holding the card, or 4 for a card in no hand.
    std::string holders(53, '4');
    for (uint32_t i = 0; i < core.table().cardCount(); ++i) {
        const app::RegentCardRecord& r = core.table().card(i);
        if (r.state == app::kCardInHand)
            holders[r.code] = char('0' + r.owner);
    }
    std::ostringstream want;
    want << "head 4 0 2 0 0 ";
    std::ostringstream moves;
    // Starts at a value no trick number reaches here, so the first logged play counts as a new
    // trick.
    uint32_t plays = 0, bits = 0, lastTrick = ~0u;
    app::RegentTable& t = core.table();
    for (int step = 0; step < 200 && !t.isAnyPlayerOut(); ++step) {
        if (t.anyOnTable() && t.isTrickOver()) {
            t.nextTrick();
            continue;
        }
        uint8_t sel[10];
        const uint32_t n = core.cpu().cpuTurn(t, core.random(), 10, sel);
        // Passes are not logged as moves, so they add neither bits nor a line to the expected
        // text.
        if (n == 0)
            continue;
        const app::RegentPlayRecord& p = t.playState();
        // A play costs 9 bits plus 6 per card, so three cards take 27, and the move log holds 512.
        // A play that does not fit must be refused, but a shorter one later may still fit, so the
        // game goes on. lastTrick is updated even then, so that later play is not taken for the
        // start of its trick.
        if (bits + 9 + 6 * n > 512) {
            EXPECT_FALSE(core.logMove());
            lastTrick = p.trickCount;
            continue;
        }
        ASSERT_TRUE(core.logMove());
        const bool newTrick = (p.trickCount == 0 && p.moveIndex <= 1) || p.trickCount != lastTrick;
        lastTrick = p.trickCount;
        uint8_t cards[16];
        const uint32_t m = t.getPlayCards(p.trickCount, p.lastPlayIndex, cards);
        ASSERT_EQ(m, n);
        moves << "move " << p.lastPlayer << ' ' << (t.isLockActive() ? 1 : 0) << ' ' << int(p.revolution) << ' '
              << (newTrick ? 1 : 0);
        for (uint32_t i = 0; i < m; ++i)
            moves << ' ' << int(cards[i]);
        moves << '\n';
        bits += 9 + 6 * n;
        ++plays;
    }
    // The play count belongs to the head line but is known only after the loop, which is why the
    // moves are gathered in a stream of their own.
    want << plays << " pad 0\ndeal " << holders << '\n' << moves.str() << "bits " << bits << '\n';
    EXPECT_GT(plays, 10u);
    EXPECT_EQ(decode(core.blocks().common->scenario()), want.str());
}

TEST(RegentScenario, ExchangeRewritesTheDealAndTheJokerShowsWithThePlayer)
{
    app::GameLogicRGN core(5, 3);
    uint8_t* common = core.blocks().common->data();
    common[app::rgn_common::Level] = 2;
    common[app::rgn_common::JokerCount] = 2;
    common[app::rgn_common::StartSeat] = 3;
    core.dealRegentRound();
    core.beginScenario();
    // Nine dealt cards and the joker.
    EXPECT_EQ(core.table().handCount(0), 10u);
    EXPECT_EQ(core.table().playState().currentSeat, 3u);
    const std::string before = decode(core.blocks().common->scenario());
    EXPECT_EQ(before.substr(before.find("deal ") + 5 + 52, 1), "0"); // the joker at code 52, seat 0
    // Both codes are read before the swap, because afterwards the first entries of the hands may
    // be other cards.
    const uint8_t given = core.table().hand(0).entry(0)->code, received = core.table().hand(1).entry(0)->code;
    // The owners are swapped first, since recordExchange is given the table as it stands after the
    // exchange.
    ASSERT_TRUE(core.table().swapCardOwners(given, received));
    core.scenario().recordExchange(core.table(), given, received, core.blocks().common->scenario());
    const std::string after = decode(core.blocks().common->scenario());
    EXPECT_EQ(after.substr(after.find("deal ") + 5 + given, 1), "1");
    EXPECT_EQ(after.substr(after.find("deal ") + 5 + received, 1), "0");
    // The head shows level 2 and start seat 3, then the card given, the card received and no plays
    // yet.
    EXPECT_NE(after.find("head 2 0 3 " + std::to_string(given) + " " + std::to_string(received) + " 0"),
              std::string::npos)
        << after;
}

TEST(RegentScenario, AFirstPlayBySeatTwoReplaysWithoutPasses)
{
    app::GameLogicRGN core(9, 3);
    core.dealDemonstration(0); // seat 2 starts
    core.beginScenario();
    uint8_t sel[10];
    ASSERT_GT(core.cpu().cpuTurn(core.table(), core.random(), 10, sel), 0u);
    ASSERT_TRUE(core.logMove());
    app::RegentTable replayed;
    app::RegentScenarioBackup log;
    ASSERT_TRUE(log.replay(replayed, core.blocks().common->scenario()));
    // Seats 0 and 1 come before the starter in seat order, but they were never asked to play, so
    // replay must not count them as passes.
    EXPECT_EQ(replayed.playState().passes, 0u);
    EXPECT_EQ(replayed.playState().lastPlayer, 2u);
    EXPECT_EQ(replayed.playState().moveIndex, 1u);
    // A damaged record (a card given twice) fails the replay.
    uint8_t bad[app::rgn_scenario::kSize];
    // The damage is done to a copy, so the core's own record stays as it was logged.
    std::copy(core.blocks().common->scenario(), core.blocks().common->scenario() + sizeof bad, bad);
    bad[app::rgn_scenario::Moves + 1] ^= 0x3F; // the first card code of the first move
    EXPECT_FALSE(log.replay(replayed, bad));
}

TEST(RegentScenario, ResumeWithoutAGameInProgressDealsANewOne)
{
    app::GameLogicRGN core(12, 3);
    // No beginScenario has run on this core, yet the call still reports success, because a fresh
    // deal of nine cards a seat takes the place of the stored game.
    EXPECT_TRUE(core.restoreScenario());
    for (uint32_t s = 0; s < 4; ++s)
        EXPECT_EQ(core.table().handCount(s), 9u);
}

} // namespace
