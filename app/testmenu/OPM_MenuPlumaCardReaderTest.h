// Pluma CARD READER TEST: one card read on request, and the reader's firmware check and update.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_Menu.h"

namespace app {

class PlumaManager;

class OPM_PlumaCardReaderTest : public OPM_Menu {
public:
    static constexpr std::uint32_t kReadFrames = 360;
    explicit OPM_PlumaCardReaderTest(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;

    std::uint32_t result() const { return result_; } // 0 none, 1 good, 2 bad

private:
    OpmStringItem* row(int n) const; // 1..5
    void showResult();
    void finish(std::uint32_t result);

    std::uint32_t phase_ = 0; // 0 idle, 1 reading, 2 starting
    std::uint32_t frames_ = 0;
    std::uint32_t blink_ = 0;
    std::uint32_t result_ = 0;
};

class OPM_PlumaCardReaderFirmwareUpdate : public OPM_Menu {
public:
    static constexpr std::uint32_t kUpdateFrames = 1800;
    // 6: no answer in time; the service may still be writing the firmware.
    enum State : std::uint32_t { Unknown, Ok, Mismatch, Updating, Complete, Fail, MayStillRun };

    explicit OPM_PlumaCardReaderFirmwareUpdate(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void showState(std::uint32_t state, std::int32_t percent);

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t phase_ = 0;
    std::uint32_t frames_ = 0;
    std::uint32_t state_ = Unknown;
};

class OPM_MenuPlumaCardReaderTest : public OPM_Menu {
public:
    explicit OPM_MenuPlumaCardReaderTest(OPM_Cabinet& cabinet);
    ~OPM_MenuPlumaCardReaderTest() override;

private:
    std::vector<OPM_Menu*> pages_;
};

} // namespace app
