// The delivery clients' shared step machine and reply checks.
#include "DeliveryClient_c.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ServiceClient_c.h"

namespace pf {

namespace {

enum : std::uint32_t { kClosed = 0, kBusy = 1, kOpened = 2, kSent = 3, kReceived = 4 };

PfResult mapFailure(std::int32_t r)
{
    if (r == PCPA_ERR_OPEN_PROMPT)
        return -8;
    if (r == PCPA_ERR_CONNECT_TIMEOUT)
        return -7;
    return -5;
}

// Each step gives 1 to go on, else its outcome.
PfResult open(DeliveryClient& c)
{
    const std::int32_t r = pcpaOpenClient(&c.stream, c.address, servicePort(c.port), 60000, c.wait);
    if (r == 0) {
        c.state = kOpened;
        return 1;
    }
    if (r == PCPA_BUSY) {
        c.state = kBusy;
        c.nextState = kOpened;
        return 1;
    }
    c.state = kDeliveryClose;
    return mapFailure(r);
}

PfResult busy(DeliveryClient& c)
{
    const std::int32_t r = pcpaIsBusy(&c.stream, c.wait);
    if (r == PCPA_BUSY)
        return 1;
    if (r == 0) {
        c.state = std::uint32_t(c.nextState);
        c.nextState = -1;
        return 1;
    }
    c.state = kDeliveryClose;
    c.nextState = -1;
    return mapFailure(r);
}

PfResult transfer(DeliveryClient& c, bool sending)
{
    const std::int32_t r = sending ? pcpaSendRequest(&c.stream, c.wait) : pcpaRecvResponse(&c.stream, c.wait);
    const std::uint32_t after = sending ? kSent : kReceived;
    if (r == 0) {
        c.state = after;
        return 1;
    }
    if (r == PCPA_BUSY) {
        c.state = kBusy;
        c.nextState = std::int32_t(after);
        return 1;
    }
    c.state = kDeliveryClose;
    return -5;
}

PfResult step(DeliveryClient& c, DeliveryCheck check)
{
    switch (c.state) {
    case kBusy: return busy(c);
    case kOpened: return transfer(c, true);
    case kSent: return transfer(c, false);
    case kReceived: {
        const PfResult r = check(c);
        if (r != 1 && c.state == kReceived)
            c.state = kDeliveryClose;
        return r;
    }
    case kDeliveryClose: deliveryClose(c); return 0;
    default: return 0;
    }
}

} // namespace

PfResult deliveryInit(DeliveryClient& c, std::uint16_t port, PfResult winsock, PfResult streamCode)
{
    if (c.initialised)
        return PF_ERR_ALREADY_INIT;
    std::memset(&c, 0, sizeof(c));
    const std::int32_t r = pcpaInitStream(&c.stream);
    if (r == PCPA_ERR_WINSOCK)
        return winsock;
    if (r != 0)
        return streamCode;
    c.nextState = -1;
    c.port = port;
    c.wait = -1;
    std::strcpy(c.address, "127.0.0.1");
    c.ready = 1;
    c.initialised = 1;
    return PF_OK;
}

PfResult deliveryExit(DeliveryClient& c)
{
    if (!c.initialised)
        return PF_ERR_NOT_INIT;
    pcpaCloseBinary(&c.stream);
    pcpaClose(&c.stream);
    std::memset(&c, 0, sizeof(c));
    return PF_OK;
}

void deliveryClose(DeliveryClient& c)
{
    pcpaCloseBinary(&c.stream);
    pcpaClose(&c.stream);
    c.state = kClosed;
    c.result = 0;
}

PfResult deliveryUpdate(DeliveryClient& c, DeliveryCheck check)
{
    if (!c.initialised) {
        c.result = PF_ERR_NOT_INIT;
        return PF_ERR_NOT_INIT;
    }
    if (c.state == kClosed)
        return PF_OK;
    const bool closing = c.state == kDeliveryClose;
    const PfResult r = step(c, check);
    if (!closing && r != 0 && r != 1)
        c.result = r;
    return PF_OK;
}

PfResult deliveryStart(DeliveryClient& c, DeliveryCheck check, std::uint32_t mode)
{
    if (mode != 0) {
        c.wait = 0;
        const PfResult r = open(c);
        return r == 1 ? PF_OK : r;
    }
    c.wait = -1;
    PfResult r = open(c);
    if (r != 1) {
        deliveryClose(c);
        return r;
    }
    r = transfer(c, true);
    if (r == 1)
        r = transfer(c, false);
    if (r == 1)
        r = check(c);
    deliveryClose(c);
    return r;
}

PfResult deliveryResultCheck(DeliveryClient& c, int codeLimit)
{
    const char* result = pcpaGetCommand(&c.stream, "result");
    if (result == nullptr)
        return -5;
    if (std::strcmp(result, "success") == 0 || std::strcmp(result, "busy") == 0)
        return 0;
    if (std::strcmp(result, "invalid_parameter") == 0)
        return -2;
    if (std::strcmp(result, "invalid_request") == 0)
        return -6;
    if (std::strcmp(result, "error") == 0) {
        std::uint32_t code = 0;
        if (!parseAuto(pcpaGetCommand(&c.stream, "code"), &code))
            return -5;
        if (code == 0)
            return 0;
        if (code <= std::uint32_t(codeLimit))
            return -std::int32_t(100 + code);
        return -5;
    }
    return -5;
}

bool parseAuto(const char* text, std::uint32_t* out)
{
    if (text == nullptr || *text == '\0' || *text == '-' || *text == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(text, &end, 0);
    if (*end != '\0' || errno != 0 || v > 0xFFFFFFFFul)
        return false;
    *out = std::uint32_t(v);
    return true;
}

} // namespace pf
