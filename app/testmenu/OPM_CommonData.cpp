// Factory values of the operator settings.
#include "testmenu/OPM_CommonData.h"

#include <cstring>

namespace app {

SetupSettingRecord OPM_CommonData::factorySettings()
{
    SetupSettingRecord r{};
    const std::uint8_t system[9] = {0, 9, 3, 0, 1, 1, 5, 0, 0};
    std::memcpy(r.system, system, sizeof system);
    r.extra[0] = 50;
    r.extra[1] = 5;
    const std::int16_t points[10] = {8172, 8326, 4200, 12266, 12260, 15392, 15617, 4125, 839, 1220};
    for (int i = 0; i < 10; ++i) {
        r.extra[2 + 2 * i] = std::uint8_t(points[i] & 0xFF);
        r.extra[3 + 2 * i] = std::uint8_t((points[i] >> 8) & 0xFF);
    }
    const std::uint8_t slot[6] = {3, 0, 0, 1, 3, 0}, regent[6] = {3, 0, 0, 0, 0, 0}, deca[6] = {5, 0, 0, 1, 3, 0};
    for (int t = 0; t < 3; ++t)
        std::memcpy(r.game[t], slot, 6);
    std::memcpy(r.game[3], regent, 6);
    std::memcpy(r.game[4], deca, 6);
    return r;
}

SetupSettingRecord OPM_CommonData::defaultSettings()
{
    SetupSettingRecord r = factorySettings();
    r.medalBank[0] = 0; // MEDAL BANK SETTING OFF
    r.medalBank[1] = 1; // SATELLITE ID
    return r;
}

} // namespace app
