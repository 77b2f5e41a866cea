// The delivery fetcher client: in this system it is never initialised, so every request reports "not initialised".
#include <cstring>

#include "platform/PfFetcher.h"

namespace {

struct FetcherState {
    std::uint32_t initialised; // stays 0: the system gives the fetcher no port or address
    PfResult result;
};
FetcherState s_fetcher;

PfResult notInitialised() { return s_fetcher.initialised ? PF_OK : PF_ERR_NOT_INIT; }

} // namespace

extern "C" {

PfResult pfGfetcherGetResult(void) { return s_fetcher.initialised ? s_fetcher.result : PF_ERR_NOT_INIT; }

PfResult pfGfetcherUpdate(void)
{
    s_fetcher.result = PF_ERR_NOT_INIT;
    return PF_ERR_NOT_INIT;
}

PfResult pfGfetcherReqPause(std::uint32_t) { return notInitialised(); }

PfResult pfGfetcherReqResume(std::uint32_t* firstRequest, std::uint32_t)
{
    if (firstRequest == nullptr)
        return PF_ERR_PARAM;
    *firstRequest = 1;
    return notInitialised();
}

PfResult pfGfetcherReqIsRelease(std::uint32_t* release, std::uint32_t)
{
    if (release == nullptr)
        return PF_ERR_PARAM;
    *release = 2;
    return notInitialised();
}

PfResult pfGfetcherReqGetStatus(PfGfetcherStatus* status, std::uint32_t)
{
    if (status == nullptr)
        return PF_ERR_PARAM;
    std::memset(status, 0, sizeof(*status));
    return notInitialised();
}

PfResult pfGfetcherReqSetAuthParams(const PfGfetcherAuthParams* params, std::uint32_t)
{
    if (params == nullptr)
        return PF_ERR_PARAM;
    return notInitialised();
}

} // extern "C"
