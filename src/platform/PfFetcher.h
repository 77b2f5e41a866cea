// The delivery fetcher client's interface; the system never initialises it, so every request gives -3.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"
#include "platform/PfInstall.h"

struct PfGfetcherStatus {
    std::int32_t status;
    std::uint32_t dldState;
    std::uint32_t deliverVersion;
    std::uint32_t instructionEnable;
    std::uint32_t spare;
    std::uint32_t workVersion;
    PfInstallTime workTime;
    std::uint32_t segmentCount;
    std::uint32_t installedSegments;
    PfInstallTime orderTime;
    PfInstallTime releaseTime;
};
static_assert(sizeof(PfGfetcherStatus) == 56);

struct PfGfetcherAuthParams {
    std::int64_t authTime;
    std::uint32_t bbFlag;
    char url[128];
};

extern "C" {
PfResult pfGfetcherGetResult(void);
PfResult pfGfetcherUpdate(void);
PfResult pfGfetcherReqPause(std::uint32_t mode);
PfResult pfGfetcherReqResume(std::uint32_t* firstRequest, std::uint32_t mode);
PfResult pfGfetcherReqIsRelease(std::uint32_t* release, std::uint32_t mode);
PfResult pfGfetcherReqGetStatus(PfGfetcherStatus* status, std::uint32_t mode);
PfResult pfGfetcherReqSetAuthParams(const PfGfetcherAuthParams* params, std::uint32_t mode);
}
