// Nocturne's game operations over its core and backup blocks: game start, bonus totals, double-up, bookings.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class BackupSysMeter;
class BackupNCT_Common;
class BackupNCT_LastGame;
class BackupNCT_Meter;
class BackupNCT_Setting;
class DemoSikomiManager;
class GameLogicNCT;

// The blocks the operations read and write; the system meter block is optional.
struct NocturneBlocks {
    BackupCommon& common;
    BackupNCT_Common& title;
    BackupNCT_Meter& meter;
    BackupNCT_LastGame& lastGame;
    BackupNCT_Setting& setting;
    BackupSysMeter* sysMeter = nullptr;
};

namespace nocturne_ops {

// A forced game: the five main stops, and a bonus order (kinds 0..2) when order is given.
struct ForcedGame {
    std::uint8_t stops[5];
    bool hasOrder;
    std::uint32_t order[3];
};

// The bet leaves the credit, the outcome is drawn (forced, when given; else the FREE PLAY preset
// `preset` when it is 1..4; else a plain spin) and stored: the stops, the bonus order and every
// bonus game's targets, so that a resumed game plays the same bonus.
void startGame(GameLogicNCT& core, const NocturneBlocks& b, const ForcedGame* forced, std::int32_t preset);
void restoreLastGame(GameLogicNCT& core, const BackupNCT_Common& title);
void setupDemoPresets(DemoSikomiManager& menu);
// The preset entry the next game plays under FREE PLAY (0: drawn); the menu goes back to entry 0.
std::int32_t takeDemoPreset(DemoSikomiManager* menu, bool freePlay);

// Level and bet of block 0 (bet mode 2): the level is the line value.
std::int32_t betLevel(const BackupCommon& common);
// The main game's part of the win: the ways at the level and bet plus the scatter pay on the total bet.
std::uint32_t mainWin(const GameLogicNCT& core, const BackupCommon& common);

// The bonus bookkeeping. The three totals and their sum are kept within 16 bits by what the draws
// can produce (totalsFitStoredFields); the sum and the award are computed in 32 bits.
void clearBonusState(const NocturneBlocks& b);
std::uint32_t shotgunTotal(const BackupNCT_Common& title);
std::uint32_t machinegunTotal(const BackupNCT_Common& title);
std::uint32_t baletteTotal(const BackupNCT_Common& title);
std::uint32_t bonusTotals(const BackupNCT_Common& title);
// The value of the stored pick (1..3 = target 0..2); a pick of 0 or above 3 adds nothing.
void addShotgunTotal(const NocturneBlocks& b);
void addMachinegunTotal(const NocturneBlocks& b);
void addBaletteTotal(const NocturneBlocks& b);
// bonusWays x bet x the three totals, for block 0's level and bet.
std::uint32_t bonusAward(const GameLogicNCT& core, const NocturneBlocks& b);
void addBonusWin(const GameLogicNCT& core, const NocturneBlocks& b);
// The largest sum of the three totals one bonus can reach (each game is played once): the
// dearest Shotgun target, the Machinegun's largest digits with the hundreds open, the 12 Balette's
// eleven dearest targets and its END.
std::uint32_t largestBonusTotals();

enum class AfterWin { GameResult, DupSelect };
AfterWin chooseAfterWinMode(const NocturneBlocks& b, bool exceedsCreditLimit);
void startDoubleUpTurn(GameLogicNCT& core, const NocturneBlocks& b, bool half, const std::uint8_t* forcedStops);
void settleDoubleUpTurn(GameLogicNCT& core, const NocturneBlocks& b);
// The stored turn as the flow shows it before it settles: comparison, line bonus and the stake it leaves.
void doubleUpOutcome(GameLogicNCT& core, const NocturneBlocks& b, std::uint32_t& comparison,
                     std::uint32_t& lineBonus, std::uint32_t& amount);
void recordDoubleUpMeters(const NocturneBlocks& b);

// The end of every game: Nocturne's own meters and the current record's head, then the game's
// meters, its win paid (unless an attendant pays it) and the record stored as the newest.
void recordGameStats(const GameLogicNCT& core, const NocturneBlocks& b);
void recordGameMeters(const NocturneBlocks& b, bool paidByAttendant, std::int64_t now);
void recordAttendantPay(const NocturneBlocks& b, std::uint8_t cause, std::uint32_t amount, std::int64_t now);

} // namespace nocturne_ops
} // namespace app
