// Regent's title functions over its backup blocks: game start, the end-of-sequence meters and the last-game history.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class BackupRGN_Common;
class BackupRGN_LastGame;
class BackupRGN_Meter;
class BackupSysMeter;

struct RegentRecordBlocks {
    BackupCommon& common;
    BackupRGN_Common& title;
    BackupRGN_Meter& meter;
    BackupRGN_LastGame& lastGame;
    BackupSysMeter* sysMeter = nullptr;
};

// First game of a bet: record 0 cleared with its bet, the level, joker count, hand score,
// the four classes, the JOKER CHANCE flag and the joker-won flag cleared.
void beginRegentGame(const RegentRecordBlocks& blocks, uint16_t bet);
// Record 0 cleared for the next game of a bet, with its bet.
void clearRegentCurrentGame(BackupRGN_LastGame& lastGame, uint16_t bet);
// The next game of a won streak, in play and in the instant game alike: one level up (at most
// 29), one more joker when one is held already or was won in the game just won, and the seat
// that ended it with the most cards starts the next. The joker-won flag of the block counts as
// jokerWon and is cleared.
void advanceRegentStreak(BackupRGN_Common& title, uint32_t nextStartSeat, bool jokerWon);
// When a bet's sequence of games ends, before the family booking (bet and win in credits).
void recordRegentMeters(const RegentRecordBlocks& blocks, uint32_t bet, uint32_t win);
// The family booking with Regent's last-game record: record 0's tail, then the history moves
// down one place and record 1 becomes a copy of record 0.
void recordRegentGame(const RegentRecordBlocks& blocks, uint32_t bet, uint32_t win, bool attendantPay, int64_t now);
// A hand pay (amount in hundredths of a medal) on Regent's blocks.
void recordRegentAttendantPay(const RegentRecordBlocks& blocks, uint8_t cause, uint32_t amount, int64_t now);
void clearRegentMeters(const RegentRecordBlocks& blocks);
void resetCommonForRegent(BackupCommon& common);

} // namespace app
