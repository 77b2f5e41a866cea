// Computer-played Regent games and whole bets, the bets through the play controller the game mode drives.
#include "regent/RegentAutoPlay.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/ControlRGN_Playing.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentCpu.h"
#include "regent/RegentRecords.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// Plays games to their end with the computer strategy, either straight on the table or frame by
// frame through a controller, and wraps the second way into a whole bet. Loops are bounded by the
// two guards, so a game that never finishes reports failure instead of hanging. The bet loop
// deals, plays and advances the streak until gameEnd() says it stops, then books the win once.
constexpr uint32_t kMoveGuard = 2000;
// A controller game is a few thousand frames at most: forty-odd moves of at most a few seconds.
constexpr uint32_t kFrameGuard = 200000;
}

RegentGameResult playRegentGame(GameLogicRGN& core, bool log)
{
    RegentGameResult r;
    RegentTable& table = core.table();
    for (uint32_t step = 0; step < kMoveGuard; ++step) {
        // Tested before the trick is closed, so the seat that went out is still the last player.
        if (table.isAnyPlayerOut()) {
            r.ended = true;
            r.winner = table.playState().lastPlayer;
            return r;
        }
        if (table.anyOnTable() && table.isTrickOver()) {
            table.nextTrick();
            continue;
        }
        uint8_t selection[10];
        // cpuTurn() has already laid the cards or passed on the table; the loop only counts what
        // happened.
        if (core.cpu().cpuTurn(table, core.random(), 10, selection) == 0) {
            ++r.passes;
            if (log)
                core.logPass();
            continue;
        }
        ++r.plays;
        if (log && core.logMove())
            ++r.logged;
    }
    // The guard ran out: ended stays false and winner stays 0.
    return r;
}

bool playRegentControllerGame(ControlRGN_Playing& ctl)
{
    for (uint32_t frame = 0; frame < kFrameGuard; ++frame) {
        ctl.update();
        if (!ctl.idle())
            continue;
        if (ctl.finished())
            return true;
        if (ctl.exchangeSelect())
            ctl.autoPickSingle();
        else
            ctl.autoPlay();
    }
    return false;
}

uint32_t playRegentBet(GameLogicRGN& core, const RegentRecordBlocks& blocks, uint32_t bet, int64_t now)
{
    blocks.common.subtractCredits(bet);
    beginRegentGame(blocks, uint16_t(bet));
    uint8_t* c = blocks.title.data();
    uint32_t win = 0;
    for (;;) {
        core.dealRegentRound();
        core.beginScenario();
        const uint32_t level = c[rgn_common::Level];
        // Level, joker count and start seat are read anew for each game, since the streak step
        // below may have changed them.
        ControlRGN_Playing ctl(core, c[rgn_common::PlaySpeed]);
        ctl.startRound(level, c[rgn_common::JokerCount], c[rgn_common::StartSeat], true);
        const bool ended = playRegentControllerGame(ctl);
        // A game stopped by the frame guard counts as not won.
        const GameLogicRGN::GameEnd end = core.gameEnd(bet, level, ended && core.table().playState().lastPlayer == 0);
        if (!end.goesOn) {
            win = end.win;
            if (end.fullStreak)
                c[rgn_common::Level] = uint8_t(rgn_common::kMaxLevel);
            break;
        }
        advanceRegentStreak(blocks.title, core.table().playerWithMostCards(), ctl.jokerAwarded());
        clearRegentCurrentGame(blocks.lastGame, uint16_t(bet));
    }
    blocks.common.setValue13(win);
    recordRegentMeters(blocks, bet, win);
    recordRegentGame(blocks, bet, win, false, now);
    return win;
}

} // namespace app
