// The software-delivery clients: the local delivery server (beacons, threads, cache, client progress) and the catcher.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

struct PfGdeliverBeacon {
    std::int32_t period;
    std::int32_t interval;
};

struct PfGdeliverCache {
    std::uint32_t autoFlag;
    std::uint32_t size;
};

struct PfGdeliverProgress {
    std::int32_t clientNumber; // set by the caller; below 0 asks for the number of clients
    char serial[32];
    char address[16];
    char slot[16];
    std::uint32_t segmentOffset;
};

// Availability of an image.
enum : std::uint32_t {
    PF_IMAGE_NOT_AVAILABLE = 0,
    PF_IMAGE_AVAILABLE = 1,
    PF_IMAGE_NEEDED = 2,
    PF_IMAGE_INSTANT = 3,
    PF_IMAGE_ERASABLE = 4,
};

struct PfGcatcherUpdateInfo {
    std::uint32_t incompatible;
    std::uint32_t server; // IPv4 address, network byte order
    std::uint32_t originalf;
    std::uint32_t originalb;
    std::uint32_t patchf;
    std::uint32_t patchb;
};

constexpr PfResult PF_DELIVERY_ERR_EXCHANGE = -5;
constexpr PfResult PF_DELIVERY_ERR_INVALID_REQUEST = -6;
constexpr PfResult PF_DELIVERY_ERR_CONNECT_TIMEOUT = -7;
constexpr PfResult PF_DELIVERY_ERR_PROMPT_TIMEOUT = -8;
constexpr PfResult PF_DELIVERY_ERR_STREAM = -10;
constexpr PfResult PF_DELIVERY_ERR_WINSOCK = -11;
constexpr PfResult PF_DELIVERY_ERR_NO_DATA = -150;

constexpr PfResult PF_CATCHER_ERR_INVALID_PARAMETER = -5;
constexpr PfResult PF_CATCHER_ERR_EXCHANGE = -6;
constexpr PfResult PF_CATCHER_ERR_STREAM = -9;
constexpr PfResult PF_CATCHER_ERR_WINSOCK = -10;

constexpr std::uint16_t PF_GDELIVER_PORT = 40108;
constexpr std::uint16_t PF_GCATCHER_PORT = 40110;

// A set-thread request answered "busy" is sent again after 500 ms, at most
// this many times, before it fails with PF_DELIVERY_ERR_EXCHANGE.
constexpr unsigned PF_GDELIVER_SETTHREAD_RETRIES = 10;

extern "C" {
PfResult pfGdeliverInitSelf(void);
PfResult pfGdeliverExitSelf(void);
PfResult pfGdeliverGetResultSelf(void);
PfResult pfGdeliverUpdateSelf(void);
PfResult pfGdeliverSelfStartBeacon(const PfGdeliverBeacon* beacon, std::uint32_t mode);
PfResult pfGdeliverSelfTerminateBeacon(std::uint32_t mode);
PfResult pfGdeliverSelfGetClientProgress(PfGdeliverProgress* progress, std::uint32_t mode);
PfResult pfGdeliverSelfSetThread(const std::uint32_t* count, std::uint32_t mode);
PfResult pfGdeliverSelfSetCache(const PfGdeliverCache* cache, std::uint32_t mode);

PfResult pfGcatcherInit(void);
PfResult pfGcatcherExit(void);
PfResult pfGcatcherGetResult(void);
PfResult pfGcatcherUpdate(void);
PfResult pfGcatcherStartCatcher(std::uint32_t mode);
PfResult pfGcatcherStopCatcher(std::uint32_t mode);
PfResult pfGcatcherIsUpdate(PfGcatcherUpdateInfo* info, std::uint32_t mode);
PfResult pfGcatcherIsUpdateNeeded(const PfGcatcherUpdateInfo* info);
}
