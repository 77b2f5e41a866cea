// Plays Regent bets on the core's own title blocks so the steering sees its meters move.
#include "RegentSim.h"

#include <cmath>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentAutoPlay.h"
#include "regent/RegentRecords.h"

namespace regentsim {

// Plays o.bets bets one after another on a single core and reduces their wins to a payout with its
// standard error. The backup blocks are shared: the core is attached to three of them and
// playRegentBet receives them all, so meters carry over from bet to bet and are read once at the
// end. They are locals and have to outlive the core's use of them.
Result run(const Options& o)
{
    app::BackupCommon common;
    app::BackupRGN_Common title;
    app::BackupRGN_Meter meter;
    app::BackupRGN_LastGame lastGame;
    common.setDefault();
    app::resetCommonForRegent(common);
    common.setRateIndex(7);
    title.setDefault();
    app::GameLogicRGN core(o.seed, o.payout);
    core.attachBlocks(app::RegentBlocks{&title, &meter, &lastGame});
    const app::RegentRecordBlocks blocks{common, title, meter, lastGame, nullptr};

    Result r;
    double sum = 0.0, squares = 0.0;
    const int64_t start = 1700000000;
    for (uint32_t i = 0; i < o.bets; ++i) {
        common.setCredits(o.bet); // the credit the bet needs; the win is credited on top
        // The last argument counts up from a fixed start rather than the clock, so a seed can
        // repeat its figures.
        const uint32_t win = app::playRegentBet(core, blocks, o.bet, start + i);
        r.streaks += title.data()[app::rgn_common::Level] > 0 ? 1 : 0;
        const double x = double(win) / double(o.bet);
        sum += x;
        squares += x * x;
        r.totalWin += win;
        r.totalBet += o.bet;
    }
    r.bets = o.bets;
    r.games = meter.get64(app::rgn_meter::NormalPlayed) + meter.get64(app::rgn_meter::RegalPlayed) +
              meter.get64(app::rgn_meter::JokerPlayed);
    r.jokerGames = meter.get64(app::rgn_meter::JokerPlayed);
    for (uint32_t c = 0; c < 16; ++c)
        r.classDeals[c] = meter.classDeals(c);
    const double n = double(o.bets);
    const double mean = n > 0 ? sum / n : 0.0;
    // Sample variance of the win per credit. Two bets returning 0 and 2 give mean 1, variance (4 -
    // 2) / 1 = 2 and a standard error of 100%. One bet gives 0, and rounding below zero is cut off
    // before the root.
    const double variance = n > 1 ? (squares - n * mean * mean) / (n - 1) : 0.0;
    r.payout = 100.0 * mean;
    r.standardError = n > 0 ? 100.0 * std::sqrt(variance > 0 ? variance : 0.0) / std::sqrt(n) : 0.0;
    r.targetPercent = core.payoutPercent();
    return r;
}

} // namespace regentsim
