// Deca poker's title functions over its backup blocks: packed cards, saved hands and queues, meters, last games, double-up stakes.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class BackupDCP_Common;
class BackupDCP_LastGame;
class BackupDCP_Meter;
class BackupDCP_Setting;
class BackupSysMeter;
class DecaHandSet;
class DoubleUpHand;
class GameLogicDCP;

// The blocks the title functions read and write; the system meter block is optional.
struct DecaPokerBlocks {
    BackupCommon& common;
    BackupDCP_Common& title;
    BackupDCP_Meter& meter;
    BackupDCP_LastGame& lastGame;
    BackupDCP_Setting& setting;
    BackupSysMeter* sysMeter = nullptr;
};

// Schedule states of the common record.
enum DecaStoredState : uint8_t { kNothingStored = 0, kDealtStored = 1, kDrawnStored = 2 };

// Five codes of six bits, card i in bits 6i..6i+5.
uint32_t packCards(const uint8_t codes[5]);
void unpackCards(uint32_t packed, uint8_t codes[5]);

// The set's holds, ten hands and 125 queue deals into the common record with the given state;
// the first deal too when dealt (a drawn set's hand 1 is no longer the deal). The holds alone;
// the queues alone.
void storeHands(DecaHandSet& set, BackupDCP_Common& title, uint8_t state);
void storeHolds(const DecaHandSet& set, BackupDCP_Common& title);
void storeQueues(const DecaHandSet& set, BackupDCP_Common& title);
void restoreQueues(DecaHandSet& set, const uint8_t* packedQueues);
// fields: the schedule's 48 bytes from its first deal on; the holds are set whether drawn or not.
void restoreHands(DecaHandSet& set, const uint8_t* fields, bool drawn);
bool restoreDoubleUpDeal(DoubleUpHand& hand, uint32_t packed);
// A fresh stored state of both schedules (both states 2).
void initTitleState(GameLogicDCP& core, BackupDCP_Common& title);
// The start-up resume of the loading mode: a fresh state when nothing is stored, else both
// schedules' queues and hands, the double-up deal with its pick, and the schedule.
void resumeTitleState(GameLogicDCP& core, BackupDCP_Common& title);

// Game end, in this order: the current schedule's meters and record 0's cards, then the family
// booking (which credits the win unless it goes to an attendant pay).
void recordScheduleMeters(GameLogicDCP& core, const DecaPokerBlocks& blocks, uint32_t bet, uint32_t win);
void recordGameMeters(GameLogicDCP& core, const DecaPokerBlocks& blocks, uint32_t bet, uint32_t win,
                      bool attendantPay, int64_t now);
// amount in hundredths of a medal; causes as attendant_pay::Cause.
void recordAttendantPay(const DecaPokerBlocks& blocks, uint8_t cause, uint32_t amount, int64_t now);
void clearDecaPokerMeters(const DecaPokerBlocks& blocks);
void resetCommonForDecaPoker(BackupCommon& common);

// The double-up: the mode after a judged game ("ModeDCP_DupSelect" when offered), its tries and
// the closing into the game win.
const char* chooseAfterWinMode(const DecaPokerBlocks& blocks, bool exceedsCreditLimit);
void beginDoubleUp(const DecaPokerBlocks& blocks);
bool chooseDoubleUpCard(GameLogicDCP& core, const DecaPokerBlocks& blocks, uint32_t position);
// forcedDeal: the dealer's and the four cards of the try (the forced-outcome seam), or null.
void startDoubleUpTry(GameLogicDCP& core, const DecaPokerBlocks& blocks, bool half,
                      const uint8_t* forcedDeal = nullptr);
void settleDoubleUpTry(GameLogicDCP& core, const DecaPokerBlocks& blocks);
void recordDoubleUpMeters(const DecaPokerBlocks& blocks);

} // namespace app
