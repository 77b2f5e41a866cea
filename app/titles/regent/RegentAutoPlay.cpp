// Computer-played Regent games and REGAL streaks.
#include "regent/RegentAutoPlay.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentCpu.h"
#include "regent/RegentRecords.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
constexpr uint32_t kMoveGuard = 2000;
}

RegentGameResult playRegentGame(GameLogicRGN& core, bool log)
{
    RegentGameResult r;
    RegentTable& table = core.table();
    for (uint32_t step = 0; step < kMoveGuard; ++step) {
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
        if (core.cpu().cpuTurn(table, core.random(), 10, selection) == 0) {
            ++r.passes;
            continue;
        }
        ++r.plays;
        if (log && core.logMove())
            ++r.logged;
    }
    return r;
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
        const RegentGameResult game = playRegentGame(core, true);
        const uint32_t level = c[rgn_common::Level];
        const uint32_t units = bet / 5;
        if (!game.ended || game.winner != 0) {
            win = level > 0 ? core.getLevelPay(bet, level - 1) * units : 0;
            break;
        }
        if (level >= 29) {
            win = core.getLevelPay(bet, 29) * units;
            c[rgn_common::Level] = 30;
            break;
        }
        c[rgn_common::Level] = uint8_t(level + 1);
        c[rgn_common::StartSeat] = uint8_t(core.table().playerWithMostCards());
    }
    blocks.common.setValue13(win);
    recordRegentMeters(blocks, bet, win);
    recordRegentGame(blocks, bet, win, false, now);
    return win;
}

} // namespace app
