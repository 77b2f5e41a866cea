// The one data object the game's test pages share: the header flag and the stored and working setting copies.
#pragma once

#include <cstdint>

#include "testmenu/OpmTest.h"

namespace app {

// The 72 bytes of every operator setting edited under SETUP.
struct SetupSettingRecord {
    std::uint8_t selectedTitle;
    std::uint8_t system[9];
    std::uint8_t medalBank[2];
    std::uint8_t startupMode[8];
    std::uint8_t extra[22]; // pulse times, then five calibration points (x, y) as signed 16-bit LE
    std::uint8_t game[5][6];
};
static_assert(sizeof(SetupSettingRecord) == 72);

class OPM_CommonData : public OpmData {
public:
    static constexpr const char* kName = "CommonData";
    OPM_CommonData() : OpmData(kName) {}

    // The factory values the host puts into both copies before SETUP loads the backup's.
    static SetupSettingRecord factorySettings();
    // What DEFAULT puts into the working copy: every item's own default. Not the host's
    // record, whose medal-bank pair is 0, 0 where SATELLITE ID ranges 1..99.
    static SetupSettingRecord defaultSettings();

    std::uint8_t header = 0; // 1: the host draws its header line above the menus
    SetupSettingRecord stored{};
    SetupSettingRecord working{};
};

} // namespace app
