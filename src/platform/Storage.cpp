// The storage client: status queries until the storage is ready, then the count or mount command on the same connection.
#include "platform/PfStorage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ServiceClient_c.h"

namespace {

constexpr std::uint32_t kCloseState = 7;
enum Kind : std::uint32_t { kCount = 2, kMount = 8 };

constexpr pf::ServiceCodes kCodes = {"storage", PF_STORAGE_PORT, PF_STORAGE_ERR_WINSOCK, PF_STORAGE_ERR_STREAM, -6,
                                     PF_STORAGE_ERR_OPEN, PF_STORAGE_ERR_EXCHANGE, PF_STORAGE_ERR_EXCHANGE,
                                     PF_STORAGE_ERR_UNKNOWN, kCloseState};

struct StorageState {
    pf::ServiceClient client;
    std::uint32_t phase; // 0 status queries, 1 the command sent
    std::uint8_t number;
    char numberText[2];
    char letter[2];
    std::uint8_t* output;
    std::uint16_t dataPort;
    unsigned busyAnswers;
    PfTimeval busySince;
};
StorageState s_storage;

#define STORAGE_DEBUG(...)                                                 \
    do {                                                                   \
        if (s_storage.client.debugLevel >= 1)                              \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

bool allowedLetter(std::uint8_t c) { return c >= 'a' && c <= 'z' && std::strchr("bcdeopqsxy", c) == nullptr; }

void statusQuery()
{
    s_storage.numberText[0] = char('0' + s_storage.number);
    s_storage.numberText[1] = '\0';
    pf::serviceSet(s_storage.client, "request", "query_storage_status");
    pf::serviceAdd(s_storage.client, "id", s_storage.numberText);
}

// "result" and "code" of a reply.
PfResult mapResult(pf::ServiceClient& c)
{
    const char* result = pcpaGetCommand(&c.stream, "result");
    if (result == nullptr)
        return PF_STORAGE_ERR_EXCHANGE;
    std::int32_t code = 0;
    if (pf::parseSigned(pcpaGetCommand(&c.stream, "code"), &code)) {
        switch (code) {
        case 0: return PF_OK;
        case 1: return -8;
        case 50: return -9;
        case 51: return -10;
        case 52: return -11;
        case 53: return -16;
        default: break;
        }
    }
    if (std::strcmp(result, "success") == 0)
        return PF_OK;
    if (std::strcmp(result, "invalid_parameter") == 0) {
        s_storage.number = 8; // a count request stops walking the numbers
        return PF_STORAGE_ERR_NO_LETTER;
    }
    if (std::strcmp(result, "busy") == 0)
        return PF_BUSY;
    if (std::strcmp(result, "notask") == 0)
        return PF_STORAGE_ERR_NOTASK;
    if (std::strcmp(result, "reject") == 0)
        return PF_STORAGE_ERR_REJECT;
    if (std::strcmp(result, "no_letter") == 0)
        return PF_STORAGE_ERR_NO_LETTER;
    return PF_STORAGE_ERR_EXCHANGE;
}

PfResult pfStorageResponseCheck(pf::ServiceClient& c)
{
    c.state = kCloseState;
    const char* keyword = nullptr;
    const PfResult first = pf::serviceFirstKeyword(c, &keyword);
    if (first != PF_OK)
        return first;
    const char* response = pcpaGetCommand(&c.stream, "response");
    if (response == nullptr) {
        STORAGE_DEBUG("Error : No Response\n");
        return PF_STORAGE_ERR_EXCHANGE;
    }
    const PfResult r = mapResult(c);
    if (s_storage.phase == 0) {
        if (std::strcmp(response, "query_storage_status") != 0)
            return PF_STORAGE_ERR_EXCHANGE;
        if (r == PF_BUSY) {
            PfTimeval now;
            pfiTimerGet(&now);
            if (++s_storage.busyAnswers >= PF_STORAGE_BUSY_LIMIT ||
                std::uint32_t(pfiTimerElapsedUsec(&s_storage.busySince, &now)) / 1000u >= PF_STORAGE_BUSY_TOTAL_MS) {
                STORAGE_DEBUG("storage %u stayed busy\n", unsigned(s_storage.number));
                return PF_STORAGE_ERR_EXCHANGE;
            }
            pfiTimerSleep(PF_STORAGE_BUSY_PAUSE_MS);
            statusQuery();
            c.state = pf::kStateOpened;
            return PF_OK;
        }
        // Ready, whatever the status answer said (pfStorageWaitReady): the
        // next line of the request follows.
        s_storage.busyAnswers = 0;
        pfiTimerGet(&s_storage.busySince);
        s_storage.phase = 1;
        if (c.kind == kCount) {
            if (++s_storage.number < 8) {
                s_storage.phase = 0;
                statusQuery();
            } else {
                pf::serviceSet(c, "request", "query_storage_count");
            }
        } else {
            pf::serviceSet(c, "request", "mount");
            pf::serviceAdd(c, "id", s_storage.numberText);
            pf::serviceAdd(c, "letter", s_storage.letter);
        }
        c.state = pf::kStateOpened;
        return PF_OK;
    }
    if (r < 0)
        return r;
    if (c.kind == kCount) {
        if (std::strcmp(response, "query_storage_count") != 0)
            return PF_STORAGE_ERR_EXCHANGE;
        const char* text = pcpaGetCommand(&c.stream, "count");
        std::uint32_t count = 0;
        if (text != nullptr && *text != '\0') {
            char* end = nullptr;
            errno = 0;
            const unsigned long v = std::strtoul(text, &end, 0);
            if (*end == '\0' && errno == 0 && v <= 0xFFFFFFFFul && *text != '-')
                count = std::uint32_t(v);
        }
        *s_storage.output = std::uint8_t(count);
        return r;
    }
    if (std::strcmp(response, "mount") != 0)
        return PF_STORAGE_ERR_EXCHANGE;
    return r;
}

constexpr pf::ServiceSteps kSteps = {pfStorageResponseCheck, nullptr};

PfResult checkReady()
{
    if (!s_storage.client.initialised)
        return PF_ERR_NOT_INIT;
    return s_storage.client.state != pf::kStateClosed ? PF_BUSY : PF_OK;
}

void startRequest(std::uint32_t kind)
{
    s_storage.phase = 0;
    s_storage.busyAnswers = 0;
    pfiTimerGet(&s_storage.busySince);
    s_storage.client.kind = kind;
    statusQuery();
}

} // namespace

extern "C" {

PfResult pfStorageInit(void)
{
    const PfResult r = pf::serviceInit(s_storage.client, kCodes);
    if (r == PF_OK)
        s_storage.dataPort = pf::servicePort(PF_STORAGE_DATA_PORT);
    return r;
}

PfResult pfStorageExit(void) { return pf::serviceExit(s_storage.client); }

PfResult pfStorageGetResult(void)
{
    if (!s_storage.client.initialised) {
        s_storage.client.result = 0;
        return PF_ERR_NOT_INIT;
    }
    return s_storage.client.result;
}

PfResult pfStorageUpdate(void) { return pf::serviceUpdate(s_storage.client, kSteps); }

PfResult pfStorageGetStorageCount(std::uint8_t* out, std::uint32_t async)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (out == nullptr)
        return PF_ERR_PARAM;
    s_storage.number = 0;
    s_storage.output = out;
    startRequest(kCount);
    return pf::serviceStart(s_storage.client, kSteps, async);
}

PfResult pfStorageRequestMount(std::uint8_t storage, std::uint8_t letter, std::uint32_t async)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (storage > 7 || !allowedLetter(letter))
        return PF_ERR_PARAM;
    s_storage.number = storage;
    s_storage.letter[0] = char(letter);
    s_storage.letter[1] = '\0';
    startRequest(kMount);
    return pf::serviceStart(s_storage.client, kSteps, async);
}

} // extern "C"
