// The delivery server client: beacon, thread, cache and client-progress requests to the local delivery server.
#include <cstdio>
#include <cstring>

#include "DeliveryClient_c.h"
#include "platform/PfDelivery.h"
#include "ServiceClient_c.h"

namespace {

enum Kind : std::uint32_t { kStartBeacon = 1, kTerminateBeacon = 2, kProgress = 6, kSetThread = 7, kSetCache = 9 };

struct DeliverState {
    pf::DeliveryClient client;
    std::uint32_t threads;
    unsigned busyRetries;
    int debugLevel;
};
DeliverState s_deliver;

const char* commandOf(std::uint32_t kind)
{
    switch (kind) {
    case kStartBeacon: return "startbeacon";
    case kTerminateBeacon: return "terminatebeacon";
    case kProgress: return "getclientprogress";
    case kSetThread: return "setthread";
    case kSetCache: return "setcache";
    default: return "";
    }
}

void set(const char* keyword, const char* value)
{
    if (pcpaSetSendPacket(&s_deliver.client.stream, keyword, value) == nullptr && s_deliver.debugLevel >= 1)
        pfiDebugPrintf(__func__, __LINE__, "Error: pcpaSetSendPacket return NULL\n");
}

void add(const char* keyword, const char* value)
{
    if (pcpaAddSendPacket(&s_deliver.client.stream, keyword, value) == nullptr && s_deliver.debugLevel >= 1)
        pfiDebugPrintf(__func__, __LINE__, "Error: pcpaAddSendPacket return NULL\n");
}

void buildSetThread()
{
    char number[12];
    std::snprintf(number, sizeof(number), "%u", s_deliver.threads);
    set("request", "setthread");
    add("number", number);
}

bool copyText(pf::DeliveryClient& c, const char* keyword, char* field, std::size_t size)
{
    const char* text = pcpaGetCommand(&c.stream, keyword);
    if (text == nullptr || std::strlen(text) + 1 > size)
        return false;
    std::strcpy(field, text);
    return true;
}

PfResult check(pf::DeliveryClient& c);

PfResult pfGdeliverResSetThread(pf::DeliveryClient& c)
{
    const char* result = pcpaGetCommand(&c.stream, "result");
    if (result == nullptr)
        return PF_DELIVERY_ERR_NO_DATA;
    if (std::strcmp(result, "success") == 0)
        return PF_OK;
    if (std::strcmp(result, "busy") != 0)
        return PF_DELIVERY_ERR_NO_DATA;
    // Busy: close, pause and send the request again, a bounded number of times.
    pf::deliveryClose(c);
    if (++s_deliver.busyRetries > PF_GDELIVER_SETTHREAD_RETRIES)
        return PF_DELIVERY_ERR_EXCHANGE;
    pfiTimerSleep(500);
    buildSetThread();
    const bool blocking = c.wait == -1;
    const PfResult r = pf::deliveryStart(c, check, blocking ? 0 : 1);
    if (blocking || r != PF_OK)
        return r;
    // Stepped: the updates go on from the new open. The close above left the result
    // word at "done"; a caller polling it must see the retry still running.
    c.result = PF_BUSY;
    return 1;
}

PfResult check(pf::DeliveryClient& c)
{
    const char* response = pcpaGetCommand(&c.stream, "response");
    if (response == nullptr)
        return PF_DELIVERY_ERR_EXCHANGE;
    const PfResult result = pf::deliveryResultCheck(c, 14);
    if (result != 0)
        return result;
    if (std::strcmp(response, commandOf(c.kind)) != 0)
        return PF_DELIVERY_ERR_EXCHANGE;
    switch (c.kind) {
    case kStartBeacon:
    case kTerminateBeacon: return PF_OK;
    case kProgress: {
        auto* p = static_cast<PfGdeliverProgress*>(c.output);
        std::uint32_t number = 0;
        if (pcpaGetCommand(&c.stream, "clientno") != nullptr) {
            if (!pf::parseAuto(pcpaGetCommand(&c.stream, "clientno"), &number))
                return PF_DELIVERY_ERR_NO_DATA;
            p->clientNumber = std::int32_t(number);
            return PF_OK;
        }
        PfGdeliverProgress copy = *p;
        if (!copyText(c, "serial", copy.serial, sizeof(copy.serial)) ||
            !copyText(c, "ip", copy.address, sizeof(copy.address)) ||
            !copyText(c, "slot", copy.slot, sizeof(copy.slot)) ||
            !pf::parseAuto(pcpaGetCommand(&c.stream, "segoffset"), &copy.segmentOffset))
            return PF_DELIVERY_ERR_NO_DATA;
        *p = copy;
        return PF_OK;
    }
    case kSetThread: return pfGdeliverResSetThread(c);
    case kSetCache: {
        const char* r = pcpaGetCommand(&c.stream, "result");
        return r != nullptr && std::strcmp(r, "success") == 0 ? PF_OK : PF_DELIVERY_ERR_NO_DATA;
    }
    default: return PF_DELIVERY_ERR_EXCHANGE;
    }
}

PfResult begin(std::uint32_t kind, void* output)
{
    if (!s_deliver.client.initialised)
        return PF_ERR_NOT_INIT;
    if (s_deliver.client.state != 0)
        return PF_BUSY;
    s_deliver.client.result = 1;
    s_deliver.client.kind = kind;
    s_deliver.client.output = output;
    return PF_OK;
}

} // namespace

extern "C" {

PfResult pfGdeliverInitSelf(void)
{
    return pf::deliveryInit(s_deliver.client, PF_GDELIVER_PORT, PF_DELIVERY_ERR_WINSOCK, PF_DELIVERY_ERR_STREAM);
}

PfResult pfGdeliverExitSelf(void) { return pf::deliveryExit(s_deliver.client); }

PfResult pfGdeliverGetResultSelf(void)
{
    return s_deliver.client.initialised ? s_deliver.client.result : PF_ERR_NOT_INIT;
}

PfResult pfGdeliverUpdateSelf(void) { return pf::deliveryUpdate(s_deliver.client, check); }

PfResult pfGdeliverSelfStartBeacon(const PfGdeliverBeacon* beacon, std::uint32_t mode)
{
    if (beacon == nullptr)
        return PF_ERR_PARAM;
    const PfResult r = begin(kStartBeacon, nullptr);
    if (r != PF_OK)
        return r;
    char period[12];
    char interval[12];
    std::snprintf(period, sizeof(period), "%d", beacon->period);
    std::snprintf(interval, sizeof(interval), "%d", beacon->interval);
    set("request", "startbeacon");
    add("period", period);
    add("interval", interval);
    return pf::deliveryStart(s_deliver.client, check, mode);
}

PfResult pfGdeliverSelfTerminateBeacon(std::uint32_t mode)
{
    const PfResult r = begin(kTerminateBeacon, nullptr);
    if (r != PF_OK)
        return r;
    set("request", "terminatebeacon");
    return pf::deliveryStart(s_deliver.client, check, mode);
}

PfResult pfGdeliverSelfGetClientProgress(PfGdeliverProgress* progress, std::uint32_t mode)
{
    if (progress == nullptr)
        return PF_ERR_PARAM;
    const PfResult r = begin(kProgress, progress);
    if (r != PF_OK)
        return r;
    set("request", "getclientprogress");
    if (progress->clientNumber >= 0) {
        char number[12];
        std::snprintf(number, sizeof(number), "%d", progress->clientNumber);
        add("clientno", number);
    }
    return pf::deliveryStart(s_deliver.client, check, mode);
}

PfResult pfGdeliverSelfSetThread(const std::uint32_t* count, std::uint32_t mode)
{
    if (count == nullptr || *count < 1 || *count > 32)
        return PF_ERR_PARAM;
    const PfResult r = begin(kSetThread, nullptr);
    if (r != PF_OK)
        return r;
    s_deliver.threads = *count;
    s_deliver.busyRetries = 0;
    buildSetThread();
    return pf::deliveryStart(s_deliver.client, check, mode);
}

PfResult pfGdeliverSelfSetCache(const PfGdeliverCache* cache, std::uint32_t mode)
{
    if (cache == nullptr)
        return PF_ERR_PARAM;
    const PfResult r = begin(kSetCache, nullptr);
    if (r != PF_OK)
        return r;
    char size[12];
    std::snprintf(size, sizeof(size), "%u", cache->size);
    set("request", "setcache");
    add("size", size);
    add("auto", cache->autoFlag != 0 ? "1" : "0");
    return pf::deliveryStart(s_deliver.client, check, mode);
}

} // extern "C"
