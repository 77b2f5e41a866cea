// MEDAL COIN IN/HOPPER TEST: selector counts and inhibits, hopper runs of a chosen size, pulse figures, errors.
#pragma once

#include <cstdint>

#include "testmenu/OPM_ErrorRows.h"
#include "testmenu/OPM_Menu.h"

namespace app {

class BackupSysMeter;
class IOBoardManager;

class ControlCoinTest {
public:
    virtual ~ControlCoinTest() = default;
    // The counts also go to the system meter's test totals (when there is one).
    void update(IOBoardManager* board, BackupSysMeter* meter);

    std::uint32_t medals = 0;
    std::uint8_t medalInhibited = 0;
    std::uint32_t coins = 0;
    std::uint8_t coinInhibited = 0;
};

class ControlHopperTest {
public:
    virtual ~ControlHopperTest() = default;
    void update(IOBoardManager* board);

    std::uint32_t payoutRunning = 0;
    std::uint32_t lap = 0;   // paid in this run
    std::uint32_t total = 0; // paid since the last DATA RESET
    std::uint8_t runRequested = 0;
    std::uint8_t motorOn = 0;
    std::uint32_t lastPulseMs = 0;
    std::uint32_t minPulseErrors = 0, maxPulseErrors = 0;
    std::uint32_t minPulseSum = 0, maxPulseSum = 0;
    std::uint32_t window = 0;
    std::uint32_t perRun = 1;
};

class OPM_MedalCoinInHopperTest : public OPM_Menu {
public:
    explicit OPM_MedalCoinInHopperTest(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void onExit() override;

    const ControlCoinTest& coin() const { return coin_; }
    const ControlHopperTest& hopper() const { return hopper_; }

private:
    void setInhibit(std::uint32_t selector, bool on);
    void show(const char* name, const char* format, unsigned long a, unsigned long b = 0, unsigned long c = 0);

    ControlCoinTest coin_;
    ControlHopperTest hopper_;
    OPM_ErrorRotation selectorErrors_; // shared by the medal and coin rows
    OPM_ErrorRotation hopperErrors_;
};

} // namespace app
