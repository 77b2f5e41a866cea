// Zephyr's game operations over its core and backup blocks: game start, double-up, bookings, restores.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class BackupSysMeter;
class DemoSikomiManager;
class BackupZPR_Common;
class BackupZPR_LastGame;
class BackupZPR_Meter;
class BackupZPR_Setting;
class GameLogicZPR;

// The blocks the operations read and write; the system meter block is optional.
struct ZephyrBlocks {
    BackupCommon& common;
    BackupZPR_Common& title;
    BackupZPR_Meter& meter;
    BackupZPR_LastGame& lastGame;
    BackupZPR_Setting& setting;
    BackupSysMeter* sysMeter = nullptr;
};

namespace zephyr_ops {

// Where a won game goes next.
enum class AfterWin { GameResult, DupSelect };

// The bet leaves the credit, the pools are fed, the outcome is drawn (forcedStops, when
// given, are the 20 stop bytes of a preset game) and stored with everything a resumed game needs.
void startGame(GameLogicZPR& core, const ZephyrBlocks& b, const std::uint8_t* forcedStops);
// The FREE PLAY presets 3 and 4: the 20 stops of their bonus games.
bool presetStops(GameLogicZPR& core, std::uint32_t scenario, std::uint8_t out[20]);
void restoreMainSpin(GameLogicZPR& core, const std::uint8_t stops[20]);
// The FREE PLAY preset menu: an empty entry (no preset), then the presets 3 and 4.
void setupDemoPresets(DemoSikomiManager& menu);
// The preset the next game plays under FREE PLAY (3 or 4; 0: a drawn game); the menu's
// selection goes back to entry 0. Without FREE PLAY or a menu, 0 and the menu is untouched.
std::uint32_t takeDemoPreset(DemoSikomiManager* menu, bool freePlay);
void restoreDoubleUpSpin(GameLogicZPR& core, const std::uint8_t stops[4]);
// Which demonstration game the attract demo plays: kind 0 the last game on its stops, 1 and 2
// the bonus presets 3 and 4. The counter starts at 2 and steps before each demo, so demos
// after program start play kinds 0, 1, 2, 0, ...
class DemoCycle {
public:
    std::uint32_t next();

private:
    std::uint8_t counter_ = 2;
};
// The program's cycle, kept for the whole run.
DemoCycle& demoCycle();
// Puts kind's game into the core: nothing for kind 0, else the preset's stops.
void playDemoKind(GameLogicZPR& core, std::uint32_t kind);
// The loading mode's restore from the Common block.
void restoreLastGame(GameLogicZPR& core, const BackupZPR_Common& title);

AfterWin chooseAfterWinMode(const ZephyrBlocks& b, bool exceedsCreditLimit);
void beginDoubleUp(const ZephyrBlocks& b);
// forcedStops: the four double-up stops of a preset try, else drawn.
void startDoubleUpRound(GameLogicZPR& core, const ZephyrBlocks& b, bool half, const std::uint8_t* forcedStops);
void settleDoubleUpRound(GameLogicZPR& core, const ZephyrBlocks& b);
// The stored try as the flow shows it before it settles: comparison, line bonus and the stake it leaves.
void doubleUpOutcome(GameLogicZPR& core, const ZephyrBlocks& b, std::uint32_t& comparison,
                     std::uint32_t& lineBonus, std::uint32_t& amount);

void recordDoubleUpMeters(const ZephyrBlocks& b);
// The largest total bet, at which a mini-slot's jackpot pays its pool.
std::uint32_t jackpotTotalBet();
// Mini-slot m's award at the total bet; a jackpot at the largest total bet pays pool m and
// resets it (thousandths of a credit, in and out).
std::uint32_t miniAward(GameLogicZPR& core, std::int32_t m, std::uint32_t totalBet, std::uint32_t& pool);
// The feature's pools and awards at the rate into the Common block (one frame's write-back).
void storeMiniAwards(const ZephyrBlocks& b, std::uint32_t rateIndex, const std::uint32_t pools[5],
                     const std::uint32_t awards[5]);
void recordFeatureMeters(GameLogicZPR& core, const ZephyrBlocks& b);
void recordGameMeters(const ZephyrBlocks& b, bool paidByAttendant, std::int64_t now);
// amount in hundredths of a medal; cause 1..5. CREDIT CLEAR (4) leaves the sub-medal rest in the credit.
void recordAttendantPay(const ZephyrBlocks& b, std::uint8_t cause, std::uint32_t amount, std::int64_t now);

} // namespace zephyr_ops
} // namespace app
