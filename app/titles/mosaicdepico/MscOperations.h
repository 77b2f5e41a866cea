// MosaicDePico's game operations over its core and backup blocks: game start, free spins, double-up, bookings.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class BackupSysMeter;
class BackupMSC_Common;
class BackupMSC_LastGame;
class BackupMSC_Meter;
class BackupMSC_Setting;
class DemoSikomiManager;
class GameLogicMSC;

// The blocks the operations read and write; the system meter block is optional.
struct MosaicBlocks {
    BackupCommon& common;
    BackupMSC_Common& title;
    BackupMSC_Meter& meter;
    BackupMSC_LastGame& lastGame;
    BackupMSC_Setting& setting;
    BackupSysMeter* sysMeter = nullptr;
};

namespace msc_ops {

enum class AfterWin { GameResult, DupSelect };

// The bet leaves the credit, the main generator's state is stored before any draw, then the
// main spin. preset 1 (FREE PLAY's "1:MARACAS FEATURE") searches a state that opens the free
// spins and stores that one instead. Every later computation of the game starts from the state
// stored here.
void startGame(GameLogicMSC& core, const MosaicBlocks& b, std::uint32_t preset);
// The FREE PLAY preset menu: an empty entry, then "1:MARACAS FEATURE".
void setupDemoPresets(DemoSikomiManager& menu);
// The preset entry the next game plays (0 a drawn game); the menu goes back to entry 0.
std::uint32_t takeDemoPreset(DemoSikomiManager* menu, bool freePlay);


// The double-up choice's presentation of the main game's wins, 90 frames a show: the hit list's
// groups in turn, then the line wins, then the groups again. A win of lines alone shows them once
// at the start; a win of groups alone shows them in turn without lines.
class ChoiceWinCycle {
public:
    static constexpr std::uint32_t kShowFrames = 90;
    enum class Show : std::uint8_t { None, Group, Lines };
    // Returns true when the line wins are to be shown at once (lines, and no group listed).
    bool start(std::uint32_t listed, bool lineWin);
    // One frame: what it shows (a group: of hit-list entry `entry`).
    Show step(std::uint32_t listed, std::uint32_t& entry);

private:
    std::uint32_t timer_ = 0;
    std::int32_t index_ = -1, phase_ = -1; // phase 0 the groups, 1 the lines, -1 groups alone
};

// The feature music's volume factor at `frame` of a fade of `length` frames: a negative target
// ducks from 1 to 1 + target, a positive one recovers from 1 - target to 1.
float musicFadeFactor(float target, std::uint32_t frame, std::uint32_t length);

// The free spins played so far as the Common block keeps them.
std::uint32_t storedFreeSpins(const BackupMSC_Common& title);
void storedState(const BackupMSC_Common& title, std::uint32_t out[18]);
// The loading mode's restore: the stored game recomputed up to the stored free-spin count (the
// live generators keep their positions) and the stored double-up draw replayed.
void restoreLastGame(GameLogicMSC& core, const MosaicBlocks& b);
// The last real game's main spin back on the core after a demonstration, without moving the
// live generators.
void restoreMainSpinOnly(GameLogicMSC& core, const MosaicBlocks& b);

// The main spin's win into block 14 and its line and ANY meters.
void recordMainWinMeters(GameLogicMSC& core, const MosaicBlocks& b);
// One free spin with its meters; the core's free-spin count moves on by the new maracas.
void playFreeSpin(GameLogicMSC& core, const MosaicBlocks& b);

AfterWin chooseAfterWinMode(const MosaicBlocks& b, bool exceedsCreditLimit);
void beginDoubleUp(const MosaicBlocks& b);
// forcedStops: the four stops (reels 4, 6, 7, 8) of a forced round, else drawn.
void startDoubleUpRound(GameLogicMSC& core, const MosaicBlocks& b, bool half, const std::uint8_t* forcedStops);
void settleDoubleUpRound(GameLogicMSC& core, const MosaicBlocks& b);
// The stored round as the flow shows it before it settles: comparison, line bonus and the stake it leaves.
void doubleUpOutcome(const GameLogicMSC& core, const MosaicBlocks& b, std::uint32_t& comparison,
                     std::uint32_t& lineBonus, std::uint32_t& amount);
// The double-up line's pay (cells 6, 7, 8) for the stake, capped at 100000 credits.
std::uint32_t doubleUpLineBonus(const GameLogicMSC& core, std::uint32_t stake);
// A stored double-up draw shown again: symbols (9) then the comparisons of cells 6, 7, 8 (3).
void replayDoubleUp(GameLogicMSC& core, const std::uint8_t stops[4], std::uint32_t* out);

void recordDoubleUpMeters(const MosaicBlocks& b);
void recordFeatureMeters(const MosaicBlocks& b);
void recordGameMeters(const MosaicBlocks& b, bool paidByAttendant, std::int64_t now);
void recordAttendantPay(const MosaicBlocks& b, std::uint8_t cause, std::uint32_t amount, std::int64_t now);

} // namespace msc_ops
} // namespace app
