// The service clients' shared steps: open, send, receive, busy, close, and the blocking and per-frame exchanges.
#include "ServiceClient_c.h"

#include <cstdlib>
#include <cstring>

namespace pf {

#define SERVICE_DEBUG(c, ...)                                              \
    do {                                                                   \
        if ((c).debugLevel >= 1)                                           \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

std::uint16_t servicePort(std::uint16_t port)
{
    const char* text = std::getenv("MS_PCP_PORT_OFFSET");
    const int offset = text != nullptr ? std::atoi(text) : 0;
    const int p = int(port) + offset;
    return p > 0 && p <= 0xFFFF ? std::uint16_t(p) : port;
}

PfResult serviceInit(ServiceClient& c, const ServiceCodes& codes)
{
    if (c.initialised)
        return PF_ERR_ALREADY_INIT;
    c.codes = &codes;
    c.state = kStateClosed;
    c.nextState = -1;
    c.kind = 0;
    c.result = 0;
    const std::int32_t r = pcpaInitStream(&c.stream);
    if (r == PCPA_ERR_WINSOCK) {
        SERVICE_DEBUG(c, "Error: Winsocket2 Library is not ready.\n");
        return codes.winsock;
    }
    if (r != 0) {
        SERVICE_DEBUG(c, "Error: System error happened in pcp stream. ErrorCode = %d.\n", r);
        return codes.stream;
    }
    c.initialised = 1;
    return PF_OK;
}

PfResult serviceExit(ServiceClient& c)
{
    if (!c.initialised)
        return PF_ERR_NOT_INIT;
    pcpaClose(&c.stream);
    std::memset(&c, 0, sizeof(c));
    return PF_OK;
}

PfResult serviceOpen(ServiceClient& c)
{
    const std::int32_t r = pcpaOpenClient(&c.stream, "127.0.0.1", servicePort(c.codes->port), 60000, 0);
    if (r == 0) {
        c.state = kStateOpened;
        c.result = PF_BUSY;
        return PF_OK;
    }
    if (r == PCPA_BUSY) {
        c.state = kStateBusy;
        c.nextState = kStateOpened;
        c.result = PF_BUSY;
        return PF_OK;
    }
    SERVICE_DEBUG(c, "Error : pcpaOpenClient(%d)\n", r);
    c.state = c.codes->closeState;
    return c.codes->open;
}

bool openExShouldRetry(int attempt, std::int32_t apiResult, std::uint32_t elapsedMs)
{
    return apiResult == PCPA_ERR_OPEN_PROMPT && attempt + 1 < kOpenExRetries && elapsedMs < kOpenExTotalMs;
}

PfResult serviceOpenEx(ServiceClient& c)
{
    PfTimeval start;
    pfiTimerGet(&start);
    for (int attempt = 0;; ++attempt) {
        const std::int32_t r = pcpaOpenClient(&c.stream, "127.0.0.1", servicePort(c.codes->port), 60000, PCP_WAIT_FOREVER);
        if (r == 0)
            return PF_OK;
        PfTimeval now;
        pfiTimerGet(&now);
        if (openExShouldRetry(attempt, r, std::uint32_t(pfiTimerElapsedSec(&start, &now)) * 1000u)) {
            pcpaClose(&c.stream); // the service answered the connection but not with its prompt: try again
            continue;
        }
        SERVICE_DEBUG(c, "Error : pcpaOpenClient(%d)\n", r);
        pcpaClose(&c.stream);
        c.state = kStateClosed;
        c.result = 0;
        return c.codes->openEx;
    }
}

PfResult serviceSendRequest(ServiceClient& c)
{
    const std::int32_t r = pcpaSendRequest(&c.stream, 0);
    if (r == 0) {
        c.state = kStateSent;
        return PF_OK;
    }
    if (r == PCPA_BUSY) {
        c.state = kStateBusy;
        c.nextState = kStateSent;
        return PF_OK;
    }
    SERVICE_DEBUG(c, "Error : pcpaRequestSend(%d)\n", r);
    c.state = c.codes->closeState;
    return c.codes->exchange;
}

PfResult serviceRecvResponse(ServiceClient& c)
{
    const std::int32_t r = pcpaRecvResponse(&c.stream, 0);
    if (r == 0) {
        c.state = kStateReceived;
        return PF_OK;
    }
    if (r == PCPA_BUSY) {
        c.state = kStateBusy;
        c.nextState = kStateReceived;
        return PF_OK;
    }
    SERVICE_DEBUG(c, "Error : pcpaReceiveResponse(%d)\n", r);
    c.state = c.codes->closeState;
    return c.codes->exchange;
}

PfResult serviceSendAndRecvEx(ServiceClient& c)
{
    std::int32_t r = pcpaSendRequest(&c.stream, PCP_WAIT_FOREVER);
    if (r == 0)
        r = pcpaRecvResponse(&c.stream, PCP_WAIT_FOREVER);
    if (r == 0)
        return PF_OK;
    SERVICE_DEBUG(c, "Error : pcpaRequestSend(%d)\n", r);
    pcpaCloseBinary(&c.stream);
    pcpaClose(&c.stream);
    c.state = kStateClosed;
    c.result = 0;
    c.nextState = -1;
    return c.codes->exchange;
}

PfResult serviceBusy(ServiceClient& c)
{
    const std::int32_t r = pcpaIsBusy(&c.stream, 0);
    if (r == 0) {
        c.state = std::uint32_t(c.nextState);
        c.nextState = -1;
        return PF_OK;
    }
    if (r == PCPA_BUSY)
        return PF_OK;
    SERVICE_DEBUG(c, "Error(%d) : PCP Error. : %d\n", r, c.nextState);
    c.nextState = -1;
    c.state = c.codes->closeState;
    return r == PCPA_ERR_CONNECT_TIMEOUT ? c.codes->connectTimeout : c.codes->exchange;
}

void serviceClose(ServiceClient& c)
{
    pcpaCloseBinary(&c.stream);
    pcpaClose(&c.stream);
    c.state = kStateClosed;
    c.result = 0;
}

PfResult serviceUpdate(ServiceClient& c, const ServiceSteps& steps)
{
    if (!c.initialised) {
        c.result = PF_ERR_NOT_INIT;
        return PF_ERR_NOT_INIT;
    }
    PfResult r = PF_OK;
    if (c.state == c.codes->closeState) {
        serviceClose(c);
        return PF_OK;
    }
    switch (c.state) {
    case kStateClosed: return PF_OK;
    case kStateBusy: r = serviceBusy(c); break;
    case kStateOpened: r = serviceSendRequest(c); break;
    case kStateSent: r = serviceRecvResponse(c); break;
    case kStateReceived: r = steps.check(c); break;
    default: r = steps.extra != nullptr ? steps.extra(c, false) : c.codes->exchange; break;
    }
    if (r != PF_OK)
        c.result = r;
    return PF_OK;
}

PfResult serviceBlockingExchange(ServiceClient& c, const ServiceSteps& steps)
{
    c.result = 0;
    PfResult r = serviceOpenEx(c);
    if (r != PF_OK)
        return r;
    for (;;) {
        r = serviceSendAndRecvEx(c);
        if (r != PF_OK)
            return r;
        c.state = kStateReceived;
        PfResult outcome = steps.check(c);
        if (c.result != 0 && c.result != PF_BUSY)
            outcome = c.result;
        while (outcome == PF_OK && steps.extra != nullptr && c.state != c.codes->closeState &&
               c.state != kStateOpened && c.state > kStateReceived)
            outcome = steps.extra(c, true);
        if (outcome == PF_OK && c.state == kStateOpened)
            continue; // a follow-up request on the same connection
        serviceClose(c);
        c.nextState = -1;
        return outcome;
    }
}

PfResult serviceStart(ServiceClient& c, const ServiceSteps& steps, std::uint32_t async)
{
    if (async != 0)
        return serviceOpen(c);
    return serviceBlockingExchange(c, steps);
}

PfResult serviceFirstKeyword(ServiceClient& c, const char** keyword)
{
    *keyword = pcpaGetKeyword(&c.stream, 0);
    if (*keyword == nullptr) {
        SERVICE_DEBUG(c, "Response Error!!! No Keyword.\n");
        return c.codes->exchange;
    }
    if ((*keyword)[0] == '?')
        return c.codes->unknownRequest;
    return PF_OK;
}

void serviceSet(ServiceClient& c, const char* keyword, const char* value)
{
    if (pcpaSetSendPacket(&c.stream, keyword, value) == nullptr)
        SERVICE_DEBUG(c, "Error: pcpaSetSendPacket return NULL\n");
}

void serviceAdd(ServiceClient& c, const char* keyword, const char* value)
{
    if (pcpaAddSendPacket(&c.stream, keyword, value) == nullptr)
        SERVICE_DEBUG(c, "Error: pcpaAddSendPacket return NULL\n");
}

bool parseUnsigned(const char* text, std::uint32_t* out)
{
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (*end != '\0' || v > 0xFFFFFFFFul)
        return false;
    *out = std::uint32_t(v);
    return true;
}

bool parseSigned(const char* text, std::int32_t* out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    *out = std::int32_t(v);
    return true;
}

} // namespace pf
