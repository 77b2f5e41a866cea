// Platform identification (SMBIOS OEM strings, platform id, board type) and the display-mode switch.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

constexpr PfResult PF_PLATFORM_ERR = -1;
constexpr PfResult PF_PLATFORM_ERR_NVAPI_NOT_INIT = -9;
constexpr PfResult PF_PLATFORM_ERR_NVAPI_ALREADY_INIT = -10;
constexpr PfResult PF_PLATFORM_ERR_NVAPI_MISSING = -11;

// Board types.
enum : std::uint32_t {
    PF_BOARD_ZVK = 0,        // "ZVK", NEC
    PF_BOARD_ZVM_SMC = 1,    // "ZVM", Supermicro
    PF_BOARD_ZVM_ADV = 2,    // "ZVM", Advantech
    PF_BOARD_ZVK2 = 3,       // "ZVK", NEC, OEM string 5 "ZVK2"
    PF_BOARD_UNKNOWN = 4,
};

extern "C" {
PfResult pfOemstringGetOemstring(char destination[32], std::uint32_t index); // OEM string index + 1
PfResult pfOemstringGetManufacturer(char destination[32]);
PfResult pfPlatformGetPlatformId(std::uint32_t* out); // three characters and a NUL
PfResult pfPlatformGetBoardType(std::uint32_t* out);
PfResult pfPlatformSetDisplayMode(std::uint32_t mode); // 0 one screen, 1 side by side, 2 one above the other, 3

// Forgets what was read and determined, as a new process would (tests of a
// different machine in one process).
void pfPlatformReset(void);
}
