// Whole Regent games and bets played by the computer-player strategy on every seat, for the simulator, tests and benchmarks.
#pragma once

#include <cstdint>

namespace app {

class GameLogicRGN;
struct RegentRecordBlocks;

struct RegentGameResult {
    uint32_t winner = 0;
    uint32_t plays = 0;
    uint32_t passes = 0;
    uint32_t logged = 0; // plays that fitted the scenario record
    bool ended = false;
};

// Plays the dealt game until a seat is out, closing tricks as they end; with `log` every play
// is written to the scenario record.
RegentGameResult playRegentGame(GameLogicRGN& core, bool log);

// One bet through the game's own bet and win operations: the bet leaves the credit, the first
// game and its REGAL streak are dealt and played, the win is booked and credited. Returns the
// win in credits. The core must work on the same title blocks.
uint32_t playRegentBet(GameLogicRGN& core, const RegentRecordBlocks& blocks, uint32_t bet, int64_t now);

} // namespace app
