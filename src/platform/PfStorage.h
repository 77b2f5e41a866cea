// The storage client: how many storages the platform has, and mounting one under a drive letter.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

constexpr PfResult PF_STORAGE_ERR_NO_LETTER = -5; // also "invalid_parameter"
constexpr PfResult PF_STORAGE_ERR_EXCHANGE = -6;
constexpr PfResult PF_STORAGE_ERR_OPEN = -7;
constexpr PfResult PF_STORAGE_ERR_REJECT = -12;
constexpr PfResult PF_STORAGE_ERR_NOTASK = -13;
constexpr PfResult PF_STORAGE_ERR_UNKNOWN = -14;
constexpr PfResult PF_STORAGE_ERR_STREAM = -17;
constexpr PfResult PF_STORAGE_ERR_WINSOCK = -18;

constexpr std::uint16_t PF_STORAGE_PORT = 40114;
constexpr std::uint16_t PF_STORAGE_DATA_PORT = 40115;

// A storage that keeps answering "busy" to its status query is asked at most
// this many times (and for at most this long) before the request fails with
// PF_STORAGE_ERR_EXCHANGE, so a stuck storage process cannot stop the caller.
constexpr unsigned PF_STORAGE_BUSY_LIMIT = 50;
constexpr unsigned PF_STORAGE_BUSY_TOTAL_MS = 30000;
constexpr unsigned PF_STORAGE_BUSY_PAUSE_MS = 100; // between two status queries of a busy storage

extern "C" {
PfResult pfStorageInit(void);
PfResult pfStorageExit(void);
PfResult pfStorageGetResult(void);
PfResult pfStorageUpdate(void);
PfResult pfStorageGetStorageCount(std::uint8_t* out, std::uint32_t async);
PfResult pfStorageRequestMount(std::uint8_t storage, std::uint8_t letter, std::uint32_t async);
}
