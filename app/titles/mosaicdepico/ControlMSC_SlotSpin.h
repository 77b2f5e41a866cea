// The presentation of a decided spin of the nine reels: the stop order, the reach, the stop sounds, Pico's pose game.
#pragma once

#include <cstdint>

#include "mosaicdepico/ControlMSC_PosePanel.h"
#include "mosaicdepico/ObjectAccessMSC.h"

namespace app {

class SlotLogic;
class GameLogicMSC;

// Owned by the spin, demonstration and free-spin modes and ticked once a frame. The outcome is
// the core's; the controller only decides when each reel is shown stopped.
class ControlMSC_SlotSpin {
public:
    static constexpr std::int32_t kCells = 9;
    static constexpr std::int32_t kSpiral[kCells] = {0, 1, 2, 5, 8, 7, 6, 3, 4};
    static constexpr std::int32_t kReverseSpiral[kCells] = {4, 3, 6, 7, 8, 5, 2, 1, 0};
    static constexpr std::int32_t kFirstTouchZone = 184; // zone z lies on cell kSpiral[z]

    explicit ControlMSC_SlotSpin(GameLogicMSC& core);
    virtual ~ControlMSC_SlotSpin() = default;

    void startMainSpin();
    void startFreeSpin(const std::uint8_t* linked);
    void stopAll();
    void update();
    // Over, and every reel on screen at its stop (a screen without the grid waits on nothing).
    bool isFinished() const { return step_ == 0 && reelsIdle() && reelsShownStopped(); }
    bool isStopping() const { return stopped_ < kCells; }

    // What the tests and the screen read.
    std::int32_t step() const { return step_; }
    std::uint32_t reelsStopped() const { return stopped_; }
    const std::int32_t* stopOrder() const { return order_; }
    std::uint32_t stopInterval() const { return interval_; }
    std::int32_t secondMaracasPosition() const { return secondMaracas_; }
    bool isReelStopped(std::int32_t cell) const { return cell >= 0 && cell < kCells && reelStopped_[cell] != 0; }
    // Cells of ANY group g (0 to 6) among the stopped ones, a wild counting for every group.
    std::uint32_t anyCount(std::uint32_t g) const { return g < 7 ? anyCounts_[g] : 0; }
    const ControlMSC_PosePanel& posePanel() const { return pose_; }

private:
    void setStep(std::int32_t s) { nextStep_ = s; }
    bool reelsIdle() const;
    bool reelsShownStopped() const;
    void startShownReels();
    void stopReel(std::int32_t cell);
    void stopNextInOrder();
    // Cell c showing a maracas now.
    bool isMaracas(std::int32_t cell) const;
    std::int32_t stoppedMaracas() const;
    void touchPose();
    void stopEffects();
    void chooseStopSound(const bool* putNow);
    void resetCellMarks();
    void lightTouchedCell(std::int32_t cell);
    void lightMaracas(std::int32_t cell);
    void countAnyGroups();

    GameLogicMSC& core_;
    const SlotLogic& engine_;
    ControlMSC_PosePanel pose_;
    ObjectAccessMSC objects_;
    std::int32_t step_ = 0, nextStep_ = -1;
    std::uint32_t frames_ = 0;
    std::uint32_t stopped_ = kCells; // reels stopped, as the order counts them
    std::uint32_t seenStopped_ = 0, seenMaracas_ = 0;
    std::int32_t order_[kCells] = {0, 1, 2, 5, 8, 7, 6, 3, 4};
    std::uint32_t interval_ = 8;
    std::int32_t secondMaracas_ = 0;
    std::uint32_t unlinked_ = 0;
    std::uint8_t reelStopped_[kCells] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::uint8_t linked_[kCells] = {};
    std::uint8_t handled_[kCells] = {}; // its stop effect has played
    std::uint8_t lit_[kCells] = {};     // a maracas lit up
    std::uint32_t anyCounts_[7] = {};   // of each ANY group, as shown so far
    bool poseActive_ = false;
    std::int32_t zones_[3] = {-1, -1, -1};
    std::uint8_t touched_[3] = {};
    std::uint32_t poseCells_ = 0;
    std::uint32_t poseValue_ = 0;
    bool stopAll_ = false, allStopped_ = false, touchedNow_ = false, free_ = false;
    // Pico's timers, counting down a frame at a time; each fires its move at 0 (0 is idle).
    struct PicoTimers {
        std::uint32_t maracas = 0, strike = 0, hold = 0, reaction = 0, release = 0;
    } pico_;
    void runPicoTimers();
};

} // namespace app
