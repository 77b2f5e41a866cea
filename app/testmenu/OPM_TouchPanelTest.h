// TOUCH PANEL TEST: the touch cross, the five-point calibration and the built-in calibration.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_ErrorRows.h"
#include "testmenu/OPM_Menu.h"

// Declares the step machine behind the touch cross and calibration, the three pages around it, and
// the menu that links them. Two pages hold a machine of their own and pass it the devices and
// backup on each tick, so their steps and samples are not shared. The default page keeps only a
// state and a countdown.
class OpmDraw;

namespace app {

class BackupUserAppli;
class OPM_Devices;
class OPM_Draw;

class ControlTouchPanelTest {
public:
    // The size only places the targets, so it should be the size of the surface the crosses are
    // drawn on.
    ControlTouchPanelTest(std::int32_t initialStep, std::uint32_t screenWidth = 1280, std::uint32_t screenHeight = 1024);
    virtual ~ControlTouchPanelTest() = default;

    void setDraw(OpmDraw* draw);
    void setStep(std::int32_t step);
    std::int32_t getStep() const { return step_; }
    void update(OPM_Devices& devices, BackupUserAppli* backup);
    void drawCross(std::int32_t x, std::int32_t y, std::uint32_t color);

    // k must be 0 to 4; it is not checked.
    std::int32_t targetX(int k) const { return targets_[k][0]; }
    std::int32_t targetY(int k) const { return targets_[k][1]; }

private:
    void finish(OPM_Devices& devices, BackupUserAppli* backup);

    // Ticks spent in the current pause between two targets.
    std::int32_t wait_ = 0;
    std::uint32_t width_, height_;
    OPM_Draw* draw_ = nullptr;
    // 0 free cross, 1 start, 2 to 10 targets and pauses in turn, 11 accepted, 12 rejected.
    std::int32_t step_ = 0;
    // Values of an earlier run stay here; only entries whose bit is set in touched_ belong to this
    // one.
    std::int32_t samples_[5][2] = {};
    std::int32_t targets_[5][2] = {};
    std::uint8_t touched_ = 0; // the targets touched in this run, a bit each
};

class OPM_TouchPanelTest : public OPM_Menu {
public:
    explicit OPM_TouchPanelTest(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;

private:
    ControlTouchPanelTest control_{0};
    OPM_ErrorRotation rotation_;
};

class OPM_TouchPanelAdjustment : public OPM_Menu {
public:
    explicit OPM_TouchPanelAdjustment(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    const ControlTouchPanelTest& control() const { return control_; }

private:
    ControlTouchPanelTest control_{1};
    OPM_ErrorRotation rotation_;
    // 1 from entry until the result is shown; it blocks the normal exit meanwhile.
    std::uint8_t running_ = 1;
};

// TOUCH PANEL DEFAULT SETTING: the built-in calibration after a confirmation and a countdown.
class OPM_TouchPanelDefaultSetting : public OPM_Menu {
public:
    static constexpr std::uint32_t kCountdownTicks = 150;
    explicit OPM_TouchPanelDefaultSetting(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    std::uint32_t state() const { return state_; }

private:
    void showCountdown();
    void writeDefaults();

    std::uint32_t state_ = 0; // 0 asking, 1 counting down, 2 done
    // Ticks left; it counts only in state 1.
    std::uint32_t countdown_ = 0;
};

class OPM_MenuTouchPanelTest : public OPM_Menu {
public:
    explicit OPM_MenuTouchPanelTest(OPM_Cabinet& cabinet);
    ~OPM_MenuTouchPanelTest() override;

private:
    // Owning pointers, deleted in the destructor.
    std::vector<OPM_Menu*> pages_;
};

} // namespace app
