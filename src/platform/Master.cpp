// The master-process client: its four requests, the reply rules, and the message hand-over over the data connection.
#include "platform/PfMaster.h"

#include <cstdio>
#include <cstring>

#include "ServiceClient_c.h"

namespace {

constexpr std::uint32_t kCloseState = 9;
constexpr std::uint32_t kStateOpenData = 5;
constexpr std::uint32_t kStateSendData = 6;

enum Kind : std::uint32_t { kCount = 8, kFirstStart = 9, kUsb = 15, kNext = 16 };

constexpr pf::ServiceCodes kCodes = {"master", PF_MASTER_PORT, PF_MASTER_ERR_WINSOCK, PF_MASTER_ERR_STREAM,
                                     -5, PF_MASTER_ERR_OPEN, PF_MASTER_ERR_EXCHANGE, PF_MASTER_ERR_OPEN,
                                     PF_MASTER_ERR_UNKNOWN, kCloseState};

struct MasterState {
    pf::ServiceClient client;
    std::uint16_t dataPort;
    std::uint32_t binarySize;
    std::uint32_t* output;
    std::uint32_t argument;
    char message[512];
    bool haveMessage;
    char sendBuffer[512];
};
MasterState s_master;

#define MASTER_DEBUG(...)                                                  \
    do {                                                                   \
        if (s_master.client.debugLevel >= 1)                               \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

const char* commandOf(std::uint32_t kind)
{
    switch (kind) {
    case kCount:
    case kFirstStart:
    case kNext: return kind == kNext ? "vzmaster.foreground.next" : "vzmaster.foreground.getcount";
    case kUsb: return "vzmaster.reconnect.usb.device";
    default: return "";
    }
}

PfResult pfMasterCheckResponse(pf::ServiceClient& c)
{
    c.state = kCloseState;
    const char* keyword = nullptr;
    const PfResult first = pf::serviceFirstKeyword(c, &keyword);
    if (first != PF_OK)
        return first;
    std::int32_t code = 0;
    if (const char* text = pcpaGetCommand(&c.stream, "code"); text != nullptr && !pf::parseSigned(text, &code))
        code = -1;
    switch (code) {
    case 0: break;
    case 1: return -6;
    case 2: return -7;
    case 3: return -8;
    case 4: return -9;
    case 5: return -10;
    default: return PF_MASTER_ERR_CODE;
    }
    const char* answer = pcpaGetCommand(&c.stream, commandOf(c.kind));
    if (std::strcmp(keyword, commandOf(c.kind)) != 0 || answer == nullptr) {
        c.result = PF_MASTER_ERR_EXCHANGE;
        return PF_OK;
    }
    std::uint32_t number = 0;
    std::uint32_t count = 0;
    switch (c.kind) {
    case kCount:
        if (!pf::parseUnsigned(answer, &number) || number != s_master.argument ||
            !pf::parseUnsigned(pcpaGetCommand(&c.stream, "count"), &count)) {
            c.result = PF_MASTER_ERR_EXCHANGE;
            return PF_OK;
        }
        *s_master.output = count;
        return PF_OK;
    case kFirstStart:
        if (!pf::parseUnsigned(answer, &number) || number != 2)
            return PF_OK; // not the answer to this question: nothing written
        if (!pf::parseUnsigned(pcpaGetCommand(&c.stream, "count"), &count)) {
            c.result = PF_MASTER_ERR_EXCHANGE;
            return PF_OK;
        }
        *s_master.output = count <= 1 ? 1 : 0;
        return PF_OK;
    case kUsb:
        if (std::strcmp(answer, "0") == 0 || std::strcmp(answer, "1") == 0 || std::strcmp(answer, "2") == 0)
            *s_master.output = std::uint32_t(answer[0] - '0');
        else
            c.result = PF_MASTER_ERR_EXCHANGE;
        return PF_OK;
    case kNext: {
        if (!pf::parseUnsigned(answer, &number) || number != s_master.argument) {
            c.result = PF_MASTER_ERR_EXCHANGE;
            return PF_OK;
        }
        const char* size = pcpaGetCommand(&c.stream, "size");
        if (size != nullptr) {
            std::uint32_t port = 0;
            if (!pf::parseUnsigned(size, &s_master.binarySize) ||
                !pf::parseUnsigned(pcpaGetCommand(&c.stream, "port"), &port) || port == 0 || port > 0xFFFF) {
                c.result = PF_MASTER_ERR_EXCHANGE;
                return PF_OK;
            }
            s_master.dataPort = std::uint16_t(port);
            c.state = kStateOpenData;
            return PF_OK;
        }
        if (s_master.haveMessage)
            c.result = PF_MASTER_NOT_TAKEN;
        return PF_OK;
    }
    default: return PF_MASTER_ERR_EXCHANGE;
    }
}

// States 5 and 6: open the data connection, send the message.
PfResult binaryStep(pf::ServiceClient& c, bool blocking)
{
    const std::int32_t wait = blocking ? PCP_WAIT_FOREVER : 0;
    if (c.state == kStateOpenData) {
        const std::int32_t r = pcpaOpenBinaryClient(&c.stream, s_master.dataPort, wait);
        if (r == 0) {
            c.state = kStateSendData;
            return PF_OK;
        }
        if (r == PCPA_BUSY) {
            c.state = pf::kStateBusy;
            c.nextState = std::int32_t(kStateSendData);
            return PF_OK;
        }
        c.state = kCloseState;
        return PF_MASTER_ERR_EXCHANGE;
    }
    if (c.state == kStateSendData) {
        std::memset(s_master.sendBuffer, 0, sizeof(s_master.sendBuffer));
        std::memcpy(s_master.sendBuffer, s_master.message, sizeof(s_master.message));
        const std::uint32_t size = s_master.binarySize < sizeof(s_master.sendBuffer) ? s_master.binarySize
                                                                                      : sizeof(s_master.sendBuffer);
        pcpaSetSendBinaryBuffer(&c.stream, s_master.sendBuffer, size);
        const std::int32_t r = pcpaSendBinary(&c.stream, wait);
        if (r == 0) {
            c.state = kCloseState;
            return PF_OK;
        }
        if (r == PCPA_BUSY) {
            c.state = pf::kStateBusy;
            c.nextState = std::int32_t(kCloseState);
            return PF_OK;
        }
        c.state = kCloseState;
        return PF_MASTER_ERR_EXCHANGE;
    }
    return PF_MASTER_ERR_EXCHANGE;
}

constexpr pf::ServiceSteps kSteps = {pfMasterCheckResponse, binaryStep};

PfResult checkReady()
{
    if (!s_master.client.initialised) {
        MASTER_DEBUG("Error : not Initialize\n");
        return PF_ERR_NOT_INIT;
    }
    return s_master.client.state != pf::kStateClosed ? PF_BUSY : PF_OK;
}

void buildNext(std::uint32_t nextProcess)
{
    char number[12];
    std::snprintf(number, sizeof(number), "%u", nextProcess);
    pf::serviceSet(s_master.client, "vzmaster.foreground.next", number);
    if (nextProcess == 1 && s_master.haveMessage) {
        char size[12];
        std::snprintf(size, sizeof(size), "%u", unsigned(std::strlen(s_master.message) + 1));
        pf::serviceAdd(s_master.client, "size", size);
    }
}

} // namespace

extern "C" {

PfResult pfMasterInit(void)
{
    const PfResult r = pf::serviceInit(s_master.client, kCodes);
    if (r == PF_OK) {
        s_master.dataPort = 0;
        s_master.binarySize = 0;
        s_master.output = nullptr;
        s_master.argument = 0;
        s_master.haveMessage = false;
        std::memset(s_master.message, 0, sizeof(s_master.message));
    }
    return r;
}

PfResult pfMasterGetResult(void)
{
    if (!s_master.client.initialised) {
        MASTER_DEBUG("Error : not Initialize\n");
        return PF_ERR_NOT_INIT;
    }
    return s_master.client.result;
}

PfResult pfMasterUpdate(void) { return pf::serviceUpdate(s_master.client, kSteps); }

PfResult pfMasterGetProcessCount(std::uint32_t* out, std::uint32_t index, std::uint32_t async)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (out == nullptr || index < 1 || index > 4)
        return PF_ERR_PARAM;
    char digit[2] = {char('0' + index), '\0'};
    pf::serviceSet(s_master.client, "vzmaster.foreground.getcount", digit);
    s_master.client.kind = kCount;
    s_master.output = out;
    s_master.argument = index;
    return pf::serviceStart(s_master.client, kSteps, async);
}

PfResult pfMasterGetFirstApplicationStart(std::uint32_t* out, std::uint32_t async)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (out == nullptr)
        return PF_ERR_PARAM;
    pf::serviceSet(s_master.client, "vzmaster.foreground.getcount", "2");
    s_master.client.kind = kFirstStart;
    s_master.output = out;
    s_master.argument = 2;
    return pf::serviceStart(s_master.client, kSteps, async);
}

PfResult pfMasterReconnectUsbDevice(std::uint32_t* out, std::uint16_t vendorId, std::uint16_t productId,
                                    std::uint32_t async)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (out == nullptr)
        return PF_ERR_PARAM;
    char vid[8];
    char pid[8];
    std::snprintf(vid, sizeof(vid), "%04x", vendorId);
    std::snprintf(pid, sizeof(pid), "%04x", productId);
    pf::serviceSet(s_master.client, "vzmaster.reconnect.usb.device", "0");
    pf::serviceAdd(s_master.client, "status", "2");
    pf::serviceAdd(s_master.client, "vid", vid);
    pf::serviceAdd(s_master.client, "pid", pid);
    s_master.client.kind = kUsb;
    s_master.output = out;
    return pf::serviceStart(s_master.client, kSteps, async);
}

PfResult pfMasterExitA(std::uint32_t nextProcess, const char* message)
{
    if (!s_master.client.initialised)
        return PF_ERR_NOT_INIT;
    // A request still running is driven to its end first. Its own PCP limits
    // end it within about a minute; the bound here only guards against a
    // state that never closes.
    for (int frame = 0; frame < 200000 && (s_master.client.result != 0 || s_master.client.state != 0); ++frame) {
        pfMasterUpdate();
        if (s_master.client.state != pf::kStateClosed)
            pfiTimerSleep(1);
    }
    if (nextProcess > 4) {
        MASTER_DEBUG("Error : Invalid Parameter NextProcess\n");
        return PF_ERR_PARAM;
    }
    if (nextProcess == 1 && message != nullptr && std::strlen(message) >= 512) {
        MASTER_DEBUG("Error : RequestMessageLength is Over\n");
        return PF_MASTER_ERR_MESSAGE;
    }
    std::memset(s_master.message, 0, sizeof(s_master.message));
    s_master.haveMessage = nextProcess == 1 && message != nullptr;
    if (s_master.haveMessage)
        std::memcpy(s_master.message, message, std::strlen(message));
    PfResult outcome = PF_MASTER_ERR_EXCHANGE;
    for (int attempt = 0; attempt < 100; ++attempt) {
        buildNext(nextProcess);
        s_master.client.kind = kNext;
        s_master.argument = nextProcess;
        outcome = pf::serviceBlockingExchange(s_master.client, kSteps);
        if (outcome != PF_MASTER_ERR_EXCHANGE)
            break;
    }
    if (outcome != PF_OK) {
        MASTER_DEBUG("Error(%d) : PcpError\n", outcome);
        return outcome;
    }
    std::memset(&s_master, 0, sizeof(s_master)); // no longer initialised
    return PF_OK;
}

PfResult pfMasterExitW(std::uint32_t nextProcess, const char16_t* message)
{
    char converted[512] = {};
    if (nextProcess == 1 && message != nullptr) {
        std::size_t units = 0;
        while (message[units] != 0)
            ++units;
        if (units >= 170) {
            MASTER_DEBUG("Error : RequestMessageLength is Over\n");
            return PF_MASTER_ERR_MESSAGE;
        }
        // Each code unit on its own: below 0x80 one byte, below 0x800 two, else three.
        std::size_t at = 0;
        for (std::size_t i = 0; i < units; ++i) {
            const std::uint32_t u = message[i];
            const std::size_t need = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            if (at + need > 511)
                return PF_MASTER_ERR_MESSAGE;
            if (need == 1) {
                converted[at++] = char(u);
            } else if (need == 2) {
                converted[at++] = char(0xC0 | (u >> 6));
                converted[at++] = char(0x80 | (u & 0x3F));
            } else {
                converted[at++] = char(0xE0 | (u >> 12));
                converted[at++] = char(0x80 | ((u >> 6) & 0x3F));
                converted[at++] = char(0x80 | (u & 0x3F));
            }
        }
    }
    return pfMasterExitA(nextProcess, converted);
}

PfResult pfMasterReset(void) { return pf::serviceExit(s_master.client); }

} // extern "C"
