// Deca poker's game operations over its core and blocks: bet, deal, draw, judge and the game-end booking.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class DecaHandSet;
class DemoSikomiManager;
class GameLogicDCP;
struct DecaPokerBlocks;

namespace deca_ops {

constexpr std::uint32_t kHands = 10, kMaxBetPerHand = 5, kMinBetCredit = 10;

// Block 0's bet values of the title (hands x bet, five per hand at most, ten hands) and the
// display's deal speed, as the loading mode sets them.
void prepareBetValues(BackupCommon& common, std::uint8_t* titleCommon);

void setupDemoPresets(DemoSikomiManager& menu);
// FREE PLAY MODE's deal menu on the set: a card action level on the current queue's next deal, or
// a fixed first deal; the menu goes back to its empty entry.
void applyDealMenu(DecaHandSet& set, DemoSikomiManager& menu);

// False when the credit does not cover bet x hands; else both go to block 0 and the game win
// values are cleared.
bool placeBet(BackupCommon& common, std::uint32_t betPerHand, std::uint32_t hands);

// The next bet of the bet buttons, kept within what the credit covers (0: no change allowed).
std::uint32_t betUp(std::uint32_t bet, std::uint32_t credit, std::uint32_t maxBet);
std::uint32_t betDown(std::uint32_t bet, std::uint32_t credit, std::uint32_t maxBet);

// The bet taken and hand 1 dealt into the current schedule's set, stored (schedule state 1) with
// the queues; record 0 of the last games cleared, so the game is booked once. forcedDeal: five
// codes that replace the deal (the forced-outcome seam, or null).
void startGame(GameLogicDCP& core, const DecaPokerBlocks& blocks, DemoSikomiManager* menu, bool freePlay,
               const std::uint8_t* forcedDeal);
// Hands 2..10 from hand 1's holds and the draw of all ten, stored (state 2). forcedFinals: per
// hand the codes drawn into the unheld positions (or null).
void commitDraw(GameLogicDCP& core, const DecaPokerBlocks& blocks, const std::uint8_t (*forcedFinals)[5]);
// Holds or releases position 0..4 of hand 1 and stores the holds at once, so that a power cut
// before the draw keeps them; true when the position is now held.
bool toggleHold(GameLogicDCP& core, const DecaPokerBlocks& blocks, std::uint32_t position);
// Whether the current schedule's game has been drawn (resumed after the draw).
bool isDrawn(const GameLogicDCP& core, const DecaPokerBlocks& blocks);

// The game's win over the ten hands, stored as judged in the title's common record.
std::uint32_t judgeGame(GameLogicDCP& core, const DecaPokerBlocks& blocks);
// Record 0 of the last games holds this game once its meters are booked (the result mode's
// resume must not book it twice).
bool isGameBooked(const DecaPokerBlocks& blocks);

// Forced outcomes of the seam's files: "deal" five codes, "draw" ten lines of five codes.
bool parseCodes(const char* text, std::uint8_t* out, std::uint32_t count);

} // namespace deca_ops
} // namespace app
