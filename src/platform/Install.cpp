// The installer client: slot and application status requests and the reading of their replies.
#include "platform/PfInstall.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ServiceClient_c.h"

namespace {

constexpr std::uint32_t kCloseState = 7;
enum Kind : std::uint32_t { kSlotStatus = 1, kApplicationStatus = 5, kSpd = 12 };

constexpr pf::ServiceCodes kCodes = {"installer", PF_INSTALL_PORT, PF_INSTALL_ERR_WINSOCK, PF_INSTALL_ERR_STREAM,
                                     PF_INSTALL_ERR_EXCHANGE, PF_INSTALL_ERR_OPEN, PF_INSTALL_ERR_EXCHANGE,
                                     PF_INSTALL_ERR_OPEN, PF_INSTALL_ERR_UNKNOWN, kCloseState};

constexpr const char* kSlotNames[10] = {"original0", "original1", "originalf", "originalb", "patch0",
                                        "patch1", "patchf", "patchb", "os", "app_data"};

struct InstallState {
    pf::ServiceClient client;
    std::uint32_t binarySize;
    std::uint32_t semaphoreId;
    std::int32_t busySlot;
    std::uint16_t dataPort;
    void* output1;
    void* output2;
};
InstallState s_install;

// An unsigned number with automatic base; the field keeps its value otherwise.
void readNumber(pf::ServiceClient& c, const char* keyword, std::uint32_t* field)
{
    const char* text = pcpaGetCommand(&c.stream, keyword);
    if (text == nullptr || *text == '\0' || *text == '-' || *text == '+')
        return;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(text, &end, 0);
    if (*end == '\0' && errno == 0 && v <= 0xFFFFFFFFul)
        *field = std::uint32_t(v);
}

// A time is 14 digits; anything else (shorter, longer, not digits) leaves the field as it is.
void readTime(pf::ServiceClient& c, const char* keyword, PfInstallTime* t)
{
    const char* text = pcpaGetCommand(&c.stream, keyword);
    if (text == nullptr || std::strlen(text) != 14)
        return;
    for (int i = 0; i < 14; ++i)
        if (text[i] < '0' || text[i] > '9')
            return;
    auto field = [text](int at, int n) {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = v * 10 + (text[at + i] - '0');
        return v;
    };
    t->year = std::uint16_t(field(0, 4));
    t->month = std::uint8_t(field(4, 2));
    t->day = std::uint8_t(field(6, 2));
    t->hour = std::uint8_t(field(8, 2));
    t->minute = std::uint8_t(field(10, 2));
    t->second = std::uint8_t(field(12, 2));
}

void readText(pf::ServiceClient& c, const char* keyword, char* field, std::size_t size)
{
    const char* text = pcpaGetCommand(&c.stream, keyword);
    if (text != nullptr && std::strlen(text) < size)
        std::strcpy(field, text);
}

// A 64-bit size: optional '+', at most 20 characters, hexadecimal with "0x" or an
// 'h'/'H' suffix, octal with a leading 0, else decimal; false when it is none of these.
bool readSize(const char* text, std::uint64_t* out)
{
    if (text == nullptr)
        return false;
    if (*text == '+')
        ++text;
    std::size_t n = std::strlen(text);
    if (n == 0 || n > 20 || *text == '-')
        return false;
    int base = 10;
    std::string digits(text, n);
    if (n > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    } else if (text[n - 1] == 'h' || text[n - 1] == 'H') {
        base = 16;
        digits.pop_back();
    } else if (n > 1 && text[0] == '0') {
        base = 8;
    }
    if (digits.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(digits.c_str(), &end, base);
    if (*end != '\0' || errno != 0)
        return false;
    *out = v;
    return true;
}

void readSpd(pf::ServiceClient& c, PfInstallSpd* spd)
{
    std::memset(spd, 0, sizeof(*spd));
    for (std::int32_t& o : spd->order)
        o = -1;
    struct Field {
        const char* keyword;
        std::uint64_t PfInstallSpd::*field;
    };
    static constexpr Field kFields[] = {{"original0", &PfInstallSpd::original0}, {"original1", &PfInstallSpd::original1},
                                        {"patch0", &PfInstallSpd::patch0},       {"patch1", &PfInstallSpd::patch1},
                                        {"os", &PfInstallSpd::os},               {"app_data", &PfInstallSpd::appData}};
    for (const Field& f : kFields) {
        std::uint64_t v = 0;
        if (readSize(pcpaGetCommand(&c.stream, f.keyword), &v))
            spd->*f.field = v;
    }
    if (const char* order = pcpaGetCommand(&c.stream, "order")) {
        const std::size_t n = std::strlen(order);
        for (std::size_t i = 0; i < 8 && 2 * i + 1 < n; ++i) {
            const int pair = (order[2 * i] - '0') * 10 + (order[2 * i + 1] - '0');
            switch (pair) {
            case 10: spd->order[i] = 0; break;
            case 11: spd->order[i] = 1; break;
            case 20: spd->order[i] = 4; break;
            case 21: spd->order[i] = 5; break;
            case 30: spd->order[i] = 8; break;
            case 40: spd->order[i] = 9; break;
            default: spd->order[i] = -1; break;
            }
        }
    }
}

PfResult mapResult(pf::ServiceClient& c)
{
    const char* result = pcpaGetCommand(&c.stream, "result");
    if (result == nullptr)
        return PF_INSTALL_ERR_EXCHANGE;
    std::int32_t code = 0;
    if (pf::parseSigned(pcpaGetCommand(&c.stream, "code"), &code)) {
        struct Map {
            std::int32_t code;
            PfResult result;
        };
        static constexpr Map kMap[] = {{0, 0},    {1, -8},   {2, -9},   {4, -10},  {5, -11},  {6, -12},  {7, -13},
                                       {8, -14},  {20, -15}, {21, -16}, {22, -25}, {40, -17}, {41, -18}, {42, -19},
                                       {60, -20}, {61, -21}, {62, -22}, {63, -23}, {64, -24}};
        for (const Map& m : kMap)
            if (m.code == code)
                return m.result;
    }
    if (std::strcmp(result, "success") == 0)
        return PF_OK;
    if (std::strcmp(result, "invalid_parameter") == 0 || std::strcmp(result, "invalid_request") == 0)
        return PF_INSTALL_ERR_INVALID;
    return PF_INSTALL_ERR_EXCHANGE;
}

PfResult pfInstallResponseCheck(pf::ServiceClient& c)
{
    c.state = kCloseState;
    const char* keyword = nullptr;
    const PfResult first = pf::serviceFirstKeyword(c, &keyword);
    if (first != PF_OK)
        return first;
    const char* response = pcpaGetCommand(&c.stream, "response");
    if (response == nullptr)
        return PF_INSTALL_ERR_EXCHANGE;
    const PfResult r = mapResult(c);
    if (r != PF_OK)
        return r;
    if (c.kind == kSlotStatus) {
        if (std::strcmp(response, "query_slot_status") != 0) {
            c.result = PF_INSTALL_ERR_EXCHANGE;
            return PF_OK;
        }
        auto* s = static_cast<PfInstallSlotStatus*>(s_install.output1);
        std::memset(s, 0, sizeof(*s));
        s->status = -1;
        static constexpr const char* kStatus[] = {"empty", "install", "check", "complete"};
        if (const char* text = pcpaGetCommand(&c.stream, "status"))
            for (int i = 0; i < 4; ++i)
                if (std::strcmp(text, kStatus[i]) == 0)
                    s->status = i;
        readText(c, "id", s->id, sizeof(s->id));
        readNumber(c, "version", &s->version);
        readTime(c, "time", &s->time);
        readNumber(c, "segcount", &s->segmentCount);
        readNumber(c, "segsize", &s->segmentSize);
        readText(c, "hw", s->hw, sizeof(s->hw));
        readNumber(c, "instant", &s->instant);
        readNumber(c, "osver", &s->osVersion);
        readNumber(c, "ossegcount", &s->osSegmentCount);
        readTime(c, "orgtime", &s->originalTime);
        readNumber(c, "orgversion", &s->originalVersion);
        readNumber(c, "seginstalled", &s->installedSegments);
        return PF_OK;
    }
    if (c.kind == kApplicationStatus) {
        if (std::strcmp(response, "query_application_status") != 0) {
            c.result = PF_INSTALL_ERR_EXCHANGE;
            return PF_OK;
        }
        const char* status = pcpaGetCommand(&c.stream, "status");
        auto* out = static_cast<std::int32_t*>(s_install.output1);
        *out = status == nullptr ? -1 : std::strcmp(status, "inactive") == 0 ? 0 : std::strcmp(status, "active") == 0 ? 1 : -1;
        readNumber(c, "busyslot", static_cast<std::uint32_t*>(s_install.output2));
        return PF_OK;
    }
    if (c.kind == kSpd) {
        if (std::strcmp(response, "query_spd") != 0)
            return PF_INSTALL_ERR_EXCHANGE;
        readSpd(c, static_cast<PfInstallSpd*>(s_install.output1));
        return PF_OK;
    }
    return PF_INSTALL_ERR_EXCHANGE;
}

constexpr pf::ServiceSteps kSteps = {pfInstallResponseCheck, nullptr};

PfResult checkReady()
{
    if (!s_install.client.initialised)
        return PF_ERR_NOT_INIT;
    return s_install.client.state != pf::kStateClosed ? PF_BUSY : PF_OK;
}

} // namespace

extern "C" {

PfResult pfInstallInit(void)
{
    const PfResult r = pf::serviceInit(s_install.client, kCodes);
    if (r == PF_OK) {
        s_install.binarySize = 0;
        s_install.semaphoreId = 0;
        s_install.busySlot = -1;
        s_install.dataPort = pf::servicePort(PF_INSTALL_DATA_PORT);
    }
    return r;
}

PfResult pfInstallExit(void) { return pf::serviceExit(s_install.client); }

PfResult pfInstallGetResult(void)
{
    if (!s_install.client.initialised) {
        s_install.client.result = 0;
        return PF_ERR_NOT_INIT;
    }
    return s_install.client.result;
}

PfResult pfInstallUpdate(void) { return pf::serviceUpdate(s_install.client, kSteps); }

PfResult pfInstallClearSlotStatus(PfInstallSlotStatus* status)
{
    if (!s_install.client.initialised)
        return PF_ERR_NOT_INIT;
    if (status == nullptr)
        return PF_ERR_PARAM;
    std::memset(status, 0, sizeof(*status));
    status->status = -1;
    return PF_OK;
}

PfResult pfInstallGetSlotStatus(std::uint32_t slot, PfInstallSlotStatus* status, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (status == nullptr)
        return PF_ERR_PARAM;
    pf::serviceSet(s_install.client, "request", "query_slot_status");
    if (slot < 10)
        pf::serviceAdd(s_install.client, "slot", kSlotNames[slot]);
    s_install.client.kind = kSlotStatus;
    s_install.output1 = status;
    return pf::serviceStart(s_install.client, kSteps, mode);
}

PfResult pfInstallGetApplicationStatus(std::int32_t* status, std::uint32_t* busySlot, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (status == nullptr || busySlot == nullptr)
        return PF_ERR_PARAM;
    pf::serviceSet(s_install.client, "request", "query_application_status");
    s_install.client.kind = kApplicationStatus;
    s_install.output1 = status;
    s_install.output2 = busySlot;
    return pf::serviceStart(s_install.client, kSteps, mode);
}

PfResult pfInstallGetSpd(PfInstallSpd* spd, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (spd == nullptr)
        return PF_ERR_PARAM;
    pf::serviceSet(s_install.client, "request", "query_spd");
    s_install.client.kind = kSpd;
    s_install.output1 = spd;
    return pf::serviceStart(s_install.client, kSteps, mode);
}

} // extern "C"
