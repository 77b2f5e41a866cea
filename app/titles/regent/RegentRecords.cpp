// Regent's ranking, REGAL and JOKER CHANCE meters and last-game records.
#include "regent/RegentRecords.h"

#include <cstring>
#include <initializer_list>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"

namespace app {

// Keeps Regent's streak state in the title block, adds finished bets to the meters and fills
// record 0 of the last-game history. beginRegentGame opens a bet, advanceRegentStreak carries the
// block from one won game to the next, and recordRegentMeters runs once the sequence ends.
// recordRegentGame comes last, because it completes record 0 and pushes it into the history. The
// level and joker count reach the meters through the title block, not as arguments.
void clearRegentCurrentGame(BackupRGN_LastGame& lastGame, uint16_t bet)
{
    uint8_t* e = lastGame.entry(0);
    std::memset(e, 0, rgn_entry::kSize);
    le::put16(e + rgn_entry::Bet, bet);
}

void beginRegentGame(const RegentRecordBlocks& blocks, uint16_t bet)
{
    clearRegentCurrentGame(blocks.lastGame, bet);
    uint8_t* c = blocks.title.data();
    // StartSeat and the scenario bytes of the block are left as they are.
    c[rgn_common::Level] = c[rgn_common::JokerCount] = 0;
    le::put32(c + rgn_common::HandScore, 0);
    for (uint32_t at : {rgn_common::HandClass, rgn_common::OddsClass, rgn_common::GapClass,
                        rgn_common::CombinedClass, rgn_common::JokerChance, rgn_common::JokerWon})
        c[at] = 0;
}

void advanceRegentStreak(BackupRGN_Common& title, uint32_t nextStartSeat, bool jokerWon)
{
    uint8_t* c = title.data();
    // The joker won in the game just finished, as the game kept it in the block, counts as well:
    // a power cut since then took only the play's memory of it.
    jokerWon = jokerWon || c[rgn_common::JokerWon] != 0;
    c[rgn_common::Level] = uint8_t(c[rgn_common::Level] + 1u < 29u ? c[rgn_common::Level] + 1u : 29u);
    // Once the count is above zero it grows with each won game, whether or not the joker is won
    // again. From 0 it moves only when the joker was won.
    if (c[rgn_common::JokerCount] != 0 || jokerWon)
        c[rgn_common::JokerCount] = uint8_t(c[rgn_common::JokerCount] + 1);
    c[rgn_common::StartSeat] = uint8_t(nextStartSeat);
    c[rgn_common::JokerWon] = 0;
}

void recordRegentMeters(const RegentRecordBlocks& blocks, uint32_t bet, uint32_t win)
{
    const uint8_t* c = blocks.title.data();
    const uint32_t level = c[rgn_common::Level], jokers = c[rgn_common::JokerCount];
    // Limits a stored class above 15 to the last class before it selects a deal counter.
    const uint32_t combined = c[rgn_common::CombinedClass] < 16 ? c[rgn_common::CombinedClass] : 15;
    // Held in 64 bits so that the products with bet and win below are also computed in 64 bits.
    const uint64_t rate = blocks.common.getRate();
    BackupRGN_Meter& m = blocks.meter;
    if (blocks.title.rankOfLevel(level) != 0)
        blocks.title.recordRankingLevel(level);
    m.add64(rgn_meter::SumBet, bet);
    m.add64(rgn_meter::SumWin, win);
    m.add64(rgn_meter::SumBetMedals, rate * bet);
    m.add64(rgn_meter::SumWinMedals, rate * win);
    if (win != 0 && level >= 1 && level <= 30) {
        m.add64(rgn_meter::streakWins(level), 1);
        m.add64(rgn_meter::streakWinSum(level), win);
    }
    m.add64(rgn_meter::NormalPlayed, 1);
    m.addClassDeal(combined);
    if (level != 0) {
        m.add64(rgn_meter::NormalWin, 1);
        // At level 30 the last game counts as a win too; below that the sequence ended on a game
        // that was not won.
        const uint64_t full = level >= 30 ? 1 : 0;
        // A streak splits into regal games first and joker games after them. Level 5 with 2 jokers
        // books 2 joker games with 1 win and 3 regal games with 3 wins, since the unwon last game
        // was a joker game. Level 5 without jokers books 5 regal games with 4 wins.
        if (jokers != 0) {
            m.add64(rgn_meter::JokerPlayed, jokers);
            m.add64(rgn_meter::JokerWin, jokers - 1 + full);
            if (level > jokers) {
                m.add64(rgn_meter::RegalPlayed, level - jokers);
                m.add64(rgn_meter::RegalWin, level - jokers);
            }
        } else {
            m.add64(rgn_meter::RegalPlayed, level);
            m.add64(rgn_meter::RegalWin, level - 1 + full);
        }
    }
    uint8_t* e = blocks.lastGame.entry(0);
    // Copied before the level and joker count are written below, because those two bytes lie
    // inside the copied scenario.
    std::memcpy(e + rgn_entry::Scenario, c + rgn_common::Scenario, rgn_scenario::kSize);
    const uint64_t number = m.get64(meter_offset::PlayedGames) + 1;
    le::put64(e + rgn_entry::GameNumber, number);
    le::put64(e + rgn_entry::GameNumber2, number);
    le::put16(e + rgn_entry::Bet, uint16_t(bet));
    le::put32(e + rgn_entry::Win, win);
    e[rgn_entry::Scenario + rgn_scenario::Level] = uint8_t(level);
    e[rgn_entry::Scenario + rgn_scenario::JokerCount] = uint8_t(jokers);
}

void recordRegentGame(const RegentRecordBlocks& blocks, uint32_t bet, uint32_t win, bool attendantPay, int64_t now)
{
    bookTitleGame(blocks.meter, blocks.common, blocks.sysMeter, bet, win, attendantPay, now);
    uint8_t* e = blocks.lastGame.entry(0);
    // The tail has to be in record 0 before the history moves, or the copy in record 1 would lack
    // it.
    writeLastGameTail(e + rgn_entry::TailWin, blocks.common, now);
    blocks.lastGame.pushLastGame();
    std::memcpy(blocks.lastGame.entry(1), e, rgn_entry::kSize);
}

void recordRegentAttendantPay(const RegentRecordBlocks& blocks, uint8_t cause, uint32_t amount, int64_t now)
{
    recordTitleAttendantPay(blocks.meter, blocks.lastGame, blocks.common, cause, amount, now);
}

void clearRegentMeters(const RegentRecordBlocks& blocks) { clearTitleMeters(blocks.meter, blocks.lastGame); }

void resetCommonForRegent(BackupCommon& common) { resetCommonForTitle(common, TitleRGN); }

} // namespace app
