// Whole Regent games and bets played by the computer-player strategy on every seat, for the simulator, tests and benchmarks.
#pragma once

#include <cstdint>

namespace app {

class ControlRGN_Playing;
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

// Runs a started controller game to its end frame by frame, seat 0 played as the automatic play
// (input 163) plays it: the computer strategy, and its pick at the exchange. False past the guard.
bool playRegentControllerGame(ControlRGN_Playing& ctl);

// One bet on the program's own game path: the bet leaves the credit; each game is dealt by the
// steering and played through the play controller the game mode drives (the exchange, the joker
// awards and JOKER CHANCE, the computer moves), seat 0 by the automatic play; the streak goes on
// and ends as in the game mode; the win is booked and credited. Returns the win in credits. The
// core must work on the same title blocks.
uint32_t playRegentBet(GameLogicRGN& core, const RegentRecordBlocks& blocks, uint32_t bet, int64_t now);

} // namespace app
