// The EEPROM module: byte-addressed access to the platform's 8 KB SMBus EEPROM.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

// Errors of the EEPROM module (besides -2, -3, -4).
constexpr PfResult PF_EEPROM_ERR_DEVICE = -5; // mutex, device open, version query, mutex wait or release
constexpr PfResult PF_EEPROM_ERR_READ = -6; // block read failed
constexpr PfResult PF_EEPROM_ERR_WRITE = -7; // block write failed
constexpr PfResult PF_EEPROM_ERR_BUSY = -8; // the EEPROM stayed busy (ready poll ran out)
constexpr PfResult PF_EEPROM_ERR_TIMEOUT = -9; // mutex not obtained within 256 ms
constexpr PfResult PF_EEPROM_ERR_VERSION = -10;

extern "C" {
// waits: optional {read wait, write wait} in milliseconds; null keeps 6 and 6.
PfResult pfEepromInit(const std::uint32_t* waits);
PfResult pfEepromExit(void);
PfResult pfEepromRead(std::uint32_t address, void* destination, std::uint32_t size);
PfResult pfEepromWrite(const void* source, std::uint32_t address, std::uint32_t size);
}
