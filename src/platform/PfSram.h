// The SRAM module: sector-aligned access to the platform's battery-backed SRAM.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

constexpr PfResult PF_SRAM_ERR_VERSION = -5;
constexpr PfResult PF_SRAM_ERR_DEVICE = -6; // mutex creation, open, queries, seek, mutex wait or release
constexpr PfResult PF_SRAM_ERR_READ = -7; // read failed or short
constexpr PfResult PF_SRAM_ERR_WRITE = -8; // write failed or short
constexpr PfResult PF_SRAM_ERR_RANGE = -10; // address range invalid
constexpr PfResult PF_SRAM_ERR_TIMEOUT = -11;

// How long a read or write waits for the SRAM mutex before it gives up with
// PF_SRAM_ERR_TIMEOUT, so a process stuck while holding it cannot stop the
// game's frame loop for ever.
constexpr std::uint32_t PF_SRAM_MUTEX_WAIT_MS = 2000;

extern "C" {
PfResult pfSramInit(void);
PfResult pfSramExit(void);
PfResult pfSramRead(std::uint32_t address, void* destination, std::uint32_t size);
PfResult pfSramWrite(const void* source, std::uint32_t address, std::uint32_t size);
// Size of the device in bytes and its sector size (0 when not initialised).
std::uint64_t pfSramGetSize(void);
std::uint32_t pfSramGetSectorSize(void);
}
