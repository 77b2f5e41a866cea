// The delivery catcher client: start, stop and the is-update query, each step storing its own outcome.
#include <cstring>

#include "platform/Pcp.h"
#include "win32/Socket.h"
#include "platform/PfDelivery.h"
#include "DeliveryClient_c.h"
#include "ServiceClient_c.h"

namespace {

enum State : std::uint32_t { kClosed = 0, kBusy = 1, kOpened = 2, kSent = 3, kReceived = 4, kClose = 5 };
enum Kind : std::uint32_t { kStart = 1, kStop = 2, kIsUpdate = 3 };

struct CatcherState {
    std::uint32_t initialised;
    std::uint32_t state;
    std::int32_t nextState;
    std::uint32_t kind;
    PfResult result;
    PcpStream stream;
    std::int32_t wait;
    PfGcatcherUpdateInfo* output;
};
CatcherState s_catcher;

void fail(std::int32_t r)
{
    s_catcher.result = r == PCPA_ERR_OPEN_PROMPT ? -8 : r == PCPA_ERR_CONNECT_TIMEOUT ? -7 : PF_CATCHER_ERR_EXCHANGE;
    s_catcher.state = kClose;
    s_catcher.nextState = -1;
}

void afterCall(std::int32_t r, std::uint32_t next)
{
    if (r == 0) {
        s_catcher.state = next;
        s_catcher.nextState = -1;
        s_catcher.result = 1;
    } else if (r == PCPA_BUSY) {
        s_catcher.state = kBusy;
        s_catcher.nextState = std::int32_t(next);
        s_catcher.result = 1;
    } else {
        fail(r);
    }
}

const char* commandOf(std::uint32_t kind)
{
    return kind == kStart ? "startcatcher" : kind == kStop ? "stopcatcher" : "isupdate";
}

bool availability(const char* text, std::uint32_t* out)
{
    static constexpr const char* kWords[] = {"notavailable", "available", "needed", "instant", "erasable"};
    if (text == nullptr)
        return false;
    for (std::uint32_t i = 0; i < 5; ++i)
        if (std::strcmp(text, kWords[i]) == 0) {
            *out = i;
            return true;
        }
    return false;
}

PfResult checkReply()
{
    PcpStream* s = &s_catcher.stream;
    const char* response = pcpaGetCommand(s, "response");
    if (response == nullptr || std::strcmp(response, commandOf(s_catcher.kind)) != 0)
        return PF_DELIVERY_ERR_NO_DATA;
    const char* result = pcpaGetCommand(s, "result");
    if (result == nullptr)
        return PF_DELIVERY_ERR_NO_DATA;
    if (std::strcmp(result, "invalid_parameter") == 0)
        return PF_CATCHER_ERR_INVALID_PARAMETER;
    if (std::strcmp(result, "error") == 0) {
        std::int32_t code = -1;
        if (!pf::parseSigned(pcpaGetCommand(s, "code"), &code) || code < 0 || code > 4)
            return PF_DELIVERY_ERR_NO_DATA;
        if (code != 0)
            return -(99 + code);
    } else if (std::strcmp(result, "success") != 0) {
        return PF_DELIVERY_ERR_NO_DATA;
    }
    if (s_catcher.kind != kIsUpdate)
        return PF_OK;
    PfGcatcherUpdateInfo info{};
    std::uint32_t incompatible = 0;
    const char* server = pcpaGetCommand(s, "server");
    if (!pf::parseAuto(pcpaGetCommand(s, "incompatible"), &incompatible) || server == nullptr ||
        !availability(pcpaGetCommand(s, "originalf"), &info.originalf) ||
        !availability(pcpaGetCommand(s, "originalb"), &info.originalb) ||
        !availability(pcpaGetCommand(s, "patchf"), &info.patchf) ||
        !availability(pcpaGetCommand(s, "patchb"), &info.patchb))
        return PF_DELIVERY_ERR_NO_DATA; // the caller's record stays as it was
    info.incompatible = incompatible;
    info.server = inet_addr(server);
    *s_catcher.output = info;
    return PF_OK;
}

void step()
{
    switch (s_catcher.state) {
    case kBusy: {
        const std::int32_t r = pcpaIsBusy(&s_catcher.stream, s_catcher.wait);
        if (r == PCPA_BUSY)
            return;
        if (r == 0)
            afterCall(0, std::uint32_t(s_catcher.nextState));
        else
            fail(r);
        return;
    }
    case kOpened: afterCall(pcpaSendRequest(&s_catcher.stream, s_catcher.wait), kSent); return;
    case kSent: afterCall(pcpaRecvResponse(&s_catcher.stream, s_catcher.wait), kReceived); return;
    case kReceived:
        s_catcher.result = checkReply();
        if (s_catcher.result != 1)
            s_catcher.state = kClose;
        return;
    default: return;
    }
}

void closeStream()
{
    pcpaClose(&s_catcher.stream);
    s_catcher.state = kClosed;
}

PfResult start(std::uint32_t kind, std::uint32_t mode, PfGcatcherUpdateInfo* output)
{
    if (mode > 1)
        return PF_ERR_PARAM;
    if (!s_catcher.initialised)
        return PF_ERR_NOT_INIT;
    if (s_catcher.state != kClosed)
        return PF_BUSY;
    s_catcher.kind = kind;
    s_catcher.output = output;
    s_catcher.result = 1;
    if (pcpaSetSendPacket(&s_catcher.stream, "request", commandOf(kind)) == nullptr)
        return PF_CATCHER_ERR_EXCHANGE;
    s_catcher.wait = mode == 0 ? PCP_WAIT_FOREVER : 0;
    afterCall(pcpaOpenClient(&s_catcher.stream, "127.0.0.1", pf::servicePort(PF_GCATCHER_PORT), 60000,
                             s_catcher.wait),
              kOpened);
    if (mode != 0)
        return s_catcher.result == 1 ? PF_OK : s_catcher.result;
    while (s_catcher.result == 1 && s_catcher.state != kClose && s_catcher.state != kClosed)
        step();
    closeStream();
    const PfResult outcome = s_catcher.result;
    s_catcher.result = 0;
    return outcome;
}

} // namespace

extern "C" {

PfResult pfGcatcherInit(void)
{
    if (s_catcher.initialised)
        return PF_ERR_ALREADY_INIT;
    std::memset(&s_catcher, 0, sizeof(s_catcher));
    const std::int32_t r = pcpaInitStream(&s_catcher.stream);
    if (r == PCPA_ERR_WINSOCK)
        return PF_CATCHER_ERR_WINSOCK;
    if (r != 0)
        return PF_CATCHER_ERR_STREAM;
    s_catcher.nextState = -1;
    s_catcher.initialised = 1;
    return PF_OK;
}

PfResult pfGcatcherExit(void)
{
    if (!s_catcher.initialised)
        return PF_ERR_NOT_INIT;
    pcpaClose(&s_catcher.stream);
    std::memset(&s_catcher, 0, sizeof(s_catcher));
    return PF_OK;
}

PfResult pfGcatcherGetResult(void) { return s_catcher.initialised ? s_catcher.result : PF_ERR_NOT_INIT; }

PfResult pfGcatcherUpdate(void)
{
    if (!s_catcher.initialised) {
        s_catcher.result = PF_ERR_NOT_INIT;
        return PF_ERR_NOT_INIT;
    }
    if (s_catcher.state == kClosed) {
        s_catcher.result = 0; // the outcome was readable until this update
        return PF_OK;
    }
    step();
    if (s_catcher.state == kClose)
        closeStream();
    return PF_OK;
}

PfResult pfGcatcherStartCatcher(std::uint32_t mode) { return start(kStart, mode, nullptr); }
PfResult pfGcatcherStopCatcher(std::uint32_t mode) { return start(kStop, mode, nullptr); }

PfResult pfGcatcherIsUpdate(PfGcatcherUpdateInfo* info, std::uint32_t mode)
{
    if (info == nullptr || mode > 1)
        return PF_ERR_PARAM;
    return start(kIsUpdate, mode, info);
}

PfResult pfGcatcherIsUpdateNeeded(const PfGcatcherUpdateInfo* info)
{
    if (info == nullptr)
        return 0;
    return (info->originalf == 2 || info->originalf == 3 || info->originalb == 3 || info->patchf == 2 ||
            info->patchf == 3 || info->patchf == 4 || info->patchb == 3)
               ? 1
               : 0;
}

} // extern "C"
