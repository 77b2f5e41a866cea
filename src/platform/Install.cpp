// The installer client: every request of the installer protocol, the reply check with its code table, and the chains.
#include "platform/PfInstall.h"

#include <cstdio>
#include <cstring>

#include "PfInstall_c.h"
#include "ServiceClient_c.h"
#include "win32/Time.h"

namespace {

constexpr std::uint32_t kStateOpenData = 5;
constexpr std::uint32_t kStateSendData = 6;
constexpr std::uint32_t kCloseState = 7;
constexpr std::uint32_t kStatePause = 8; // a follow-up request waits before it goes out

enum Kind : std::uint32_t {
    kSlotStatus = 1,
    kInstall = 2,
    kUninstall = 3,
    kCheck = 4,
    kApplicationStatus = 5,
    kSetApplicationStatus = 6,
    kGetBootSlot = 7,
    kSetBootSlot = 8,
    kSemaphoreStatus = 9,
    kGetSemaphore = 10,
    kReleaseSemaphore = 11,
    kSpd = 12,
    kBr = 13,
    kAppDataStatus = 14,
    kCheckAppData = 15,
    kFormatAppData = 16,
    kVolumeName = 17,
    kSelfUninstall = 18,
};

constexpr pf::ServiceCodes kCodes = {"installer", PF_INSTALL_PORT, PF_INSTALL_ERR_WINSOCK, PF_INSTALL_ERR_STREAM,
                                     PF_INSTALL_ERR_EXCHANGE, PF_INSTALL_ERR_OPEN, PF_INSTALL_ERR_EXCHANGE,
                                     PF_INSTALL_ERR_OPEN, PF_INSTALL_ERR_UNKNOWN, kCloseState};

constexpr const char* kSlotNames[10] = {"original0", "original1", "originalf", "originalb", "patch0",
                                        "patch1", "patchf", "patchb", "os", "app_data"};
constexpr const char* kParamNames[PF_INSTALL_PARAM_COUNT] = {"semid",   "segoffset", "segcount",
                                                             "segsize", "instant",   "osver",
                                                             "ossegcount", "busyslot", "lockid"};

struct InstallState {
    pf::ServiceClient client;
    std::uint32_t binarySize;
    std::uint32_t semaphoreId;
    std::int32_t busySlot;
    std::uint16_t dataPort;
    void* output1;
    void* output2;
    const void* image;
    const char* command;     // the request on the wire; its reply must name it
    std::uint32_t followUps; // requests an application-data task added
    PfTimeval taskStart;
    PfTimeval pauseStart;
};
InstallState s_install;

#define INSTALL_DEBUG(...)                                                 \
    do {                                                                   \
        if (s_install.client.debugLevel >= 1)                              \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

std::uint32_t elapsedMs(const PfTimeval& since)
{
    PfTimeval now;
    pfiTimerGet(&now);
    return std::uint32_t(pfiTimerElapsedUsec(&since, &now)) / 1000u;
}

// Request building.

void setCommand(const char* command)
{
    pf::serviceSet(s_install.client, "request", command);
    s_install.command = command;
}

PfResult pfInstallPcpAddCommandSlot(std::uint32_t slot)
{
    if (slot >= 10)
        return PF_ERR_PARAM;
    if (pcpaAddSendPacket(&s_install.client.stream, "slot", kSlotNames[slot]) == nullptr)
        INSTALL_DEBUG("Error: return NULL. Slot = %d\n", int(slot));
    return PF_OK;
}

PfResult pfInstallPcpAddCommandInteger(std::uint32_t param, std::uint32_t value)
{
    if (param >= PF_INSTALL_PARAM_COUNT)
        return PF_ERR_PARAM;
    char text[12];
    std::snprintf(text, sizeof(text), "%u", unsigned(value));
    if (pcpaAddSendPacket(&s_install.client.stream, kParamNames[param], text) == nullptr)
        INSTALL_DEBUG("Error: return NULL. Param = %d\n", int(param));
    return PF_OK;
}

PfResult pfInstallPcpAddCommandApplicationStatus(std::int32_t status)
{
    if (status != PF_APPLICATION_INACTIVE && status != PF_APPLICATION_ACTIVE)
        return PF_ERR_PARAM;
    if (pcpaAddSendPacket(&s_install.client.stream, "status", status == PF_APPLICATION_ACTIVE ? "active" : "inactive") ==
        nullptr)
        INSTALL_DEBUG("Error: pcpaAddSendPacket return NULL\n");
    return PF_OK;
}

// At most one item of each kind: with that the longest request still fits its line.
bool numbersValid(const PfInstallNumber* numbers, std::uint32_t count)
{
    if (count == 0)
        return true;
    if (numbers == nullptr || count > PF_INSTALL_PARAM_COUNT)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (numbers[i].param >= PF_INSTALL_PARAM_COUNT)
            return false;
    return true;
}

void addNumbers(const PfInstallNumber* numbers, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        pfInstallPcpAddCommandInteger(numbers[i].param, numbers[i].value);
}

// The reply's result and code.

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

// The records of the replies.

const char* value(pf::ServiceClient& c, const char* keyword) { return pcpaGetCommand(&c.stream, keyword); }

void readSlotStatus(pf::ServiceClient& c, PfInstallSlotStatus* s)
{
    std::memset(s, 0, sizeof(*s));
    s->status = -1;
    static constexpr const char* kStatus[] = {"empty", "install", "check", "complete"};
    if (const char* text = value(c, "status"))
        for (int i = 0; i < 4; ++i)
            if (std::strcmp(text, kStatus[i]) == 0)
                s->status = i;
    pfinstall::readText(value(c, "id"), s->id, sizeof(s->id));
    pfinstall::readNumber(value(c, "version"), &s->version);
    pfinstall::readTime(value(c, "time"), &s->time);
    pfinstall::readNumber(value(c, "segcount"), &s->segmentCount);
    pfinstall::readNumber(value(c, "segsize"), &s->segmentSize);
    pfinstall::readText(value(c, "hw"), s->hw, sizeof(s->hw));
    pfinstall::readNumber(value(c, "instant"), &s->instant);
    pfinstall::readNumber(value(c, "osver"), &s->osVersion);
    pfinstall::readNumber(value(c, "ossegcount"), &s->osSegmentCount);
    pfinstall::readTime(value(c, "orgtime"), &s->originalTime);
    pfinstall::readNumber(value(c, "orgversion"), &s->originalVersion);
    pfinstall::readNumber(value(c, "seginstalled"), &s->installedSegments);
}

std::int32_t applicationStatusOf(const char* word)
{
    if (word == nullptr)
        return -1;
    if (std::strcmp(word, "inactive") == 0)
        return PF_APPLICATION_INACTIVE;
    return std::strcmp(word, "active") == 0 ? PF_APPLICATION_ACTIVE : -1;
}

// Status (and, for an area in use, its id) into the two outputs; a status
// word that is none of the known ones is a wrong response.
PfResult readAppDataStatus(pf::ServiceClient& c, std::int32_t* status)
{
    auto* out = static_cast<std::int32_t*>(s_install.output1);
    if (!pfinstall::appDataStatusOf(value(c, "status"), status)) {
        *out = PF_INSTALL_ERR_EXCHANGE;
        return PF_INSTALL_ERR_EXCHANGE;
    }
    *out = *status;
    if ((*status == PF_APPDATA_AVAILABLE || *status == PF_APPDATA_RESTORED) && s_install.output2 != nullptr) {
        char* id = static_cast<char*>(s_install.output2);
        std::memset(id, 0, PF_INSTALL_APPDATA_ID_SIZE);
        if (const char* text = value(c, "id"))
            std::strncpy(id, text, PF_INSTALL_APPDATA_ID_SIZE - 1);
    }
    return PF_OK;
}

// Chains: each follow-up request is built on the same connection and sent by state 2.

// The next request of an application-data task; the task fails once it has
// made too many requests or run too long.
PfResult taskFollowUp(pf::ServiceClient& c, const char* command, bool execute, bool pause)
{
    if (++s_install.followUps > PF_INSTALL_TASK_FOLLOW_UPS || elapsedMs(s_install.taskStart) >= PF_INSTALL_TASK_TOTAL_MS) {
        INSTALL_DEBUG("Error: application data task did not end (%u requests)\n", unsigned(s_install.followUps));
        return PF_INSTALL_ERR_EXCHANGE;
    }
    setCommand(command);
    if (execute)
        pf::serviceAdd(c, "execute", "1");
    if (pause) {
        pfiTimerGet(&s_install.pauseStart);
        c.state = kStatePause;
    } else {
        c.state = pf::kStateOpened;
    }
    return PF_OK;
}

// A check or format of the application-data area is followed by status
// queries while the area is being checked or formatted; an area in state
// "unknown" gets the check that executes.
PfResult pfInstallTaskRequest(pf::ServiceClient& c)
{
    if (std::strcmp(s_install.command, "query_appdata_status") != 0) // the check or format was taken on
        return taskFollowUp(c, "query_appdata_status", false, false);
    std::int32_t status = 0;
    const PfResult r = readAppDataStatus(c, &status);
    if (r != PF_OK)
        return r;
    switch (status) {
    case PF_APPDATA_UNKNOWN: return taskFollowUp(c, "check_appdata", true, false);
    case PF_APPDATA_CHECKING:
    case PF_APPDATA_FORMATTING: return taskFollowUp(c, "query_appdata_status", false, true);
    default: return PF_OK;
    }
}

// Self-uninstall: take the semaphore, find the slot the application runs
// from, make the application inactive, uninstall that slot.
PfResult pfInstallSuicideSub(pf::ServiceClient& c)
{
    const char* command = s_install.command;
    if (std::strcmp(command, "get_semaphore") == 0) {
        s_install.semaphoreId = 0;
        pfinstall::readNumber(value(c, "semid"), &s_install.semaphoreId);
        setCommand("query_application_status");
        c.state = pf::kStateOpened;
        return PF_OK;
    }
    if (std::strcmp(command, "query_application_status") == 0) {
        std::uint32_t bits = 0;
        pfinstall::readNumber(value(c, "busyslot"), &bits);
        s_install.busySlot = pfinstall::busySlotOf(bits);
        *static_cast<std::int32_t*>(s_install.output1) = s_install.busySlot;
        if (s_install.busySlot < 0)
            return PF_OK; // the application runs from no slot: nothing to uninstall
        const std::int32_t status = applicationStatusOf(value(c, "status"));
        if (status == PF_APPLICATION_ACTIVE) {
            setCommand("set_application_status");
            pfInstallPcpAddCommandApplicationStatus(PF_APPLICATION_INACTIVE);
            c.state = pf::kStateOpened;
            return PF_OK;
        }
        if (status != PF_APPLICATION_INACTIVE)
            return PF_INSTALL_ERR_EXCHANGE;
    } else if (std::strcmp(command, "set_application_status") != 0) {
        return PF_OK; // "uninstall": done
    }
    setCommand("uninstall");
    pfInstallPcpAddCommandSlot(std::uint32_t(s_install.busySlot));
    pfInstallPcpAddCommandInteger(PF_INSTALL_PARAM_SEMID, s_install.semaphoreId);
    c.state = pf::kStateOpened;
    return PF_OK;
}

PfResult pfInstallResponseCheck(pf::ServiceClient& c)
{
    c.state = kCloseState;
    const char* keyword = nullptr;
    const PfResult first = pf::serviceFirstKeyword(c, &keyword);
    if (first != PF_OK)
        return first;
    const char* response = value(c, "response");
    if (response == nullptr) {
        INSTALL_DEBUG("Error : No Response\n");
        return PF_INSTALL_ERR_EXCHANGE;
    }
    const PfResult r = mapResult(c);
    if (r != PF_OK)
        return r;
    if (std::strcmp(response, s_install.command) != 0) {
        if (c.kind == kSlotStatus || c.kind == kApplicationStatus) {
            c.result = PF_INSTALL_ERR_EXCHANGE; // reported through the result word
            return PF_OK;
        }
        return PF_INSTALL_ERR_EXCHANGE;
    }
    switch (c.kind) {
    case kSlotStatus: readSlotStatus(c, static_cast<PfInstallSlotStatus*>(s_install.output1)); return PF_OK;
    case kInstall: {
        const char* port = value(c, "port");
        std::uint32_t number = 0;
        if (port == nullptr) {
            s_install.dataPort = pf::servicePort(PF_INSTALL_DATA_PORT);
        } else if (pf::parseUnsigned(port, &number) && number > 0 && number <= 0xFFFF) {
            s_install.dataPort = std::uint16_t(number);
        } else {
            INSTALL_DEBUG("Error: bad data port \"%s\"\n", port);
            return PF_INSTALL_ERR_EXCHANGE;
        }
        c.state = kStateOpenData;
        return PF_OK;
    }
    case kUninstall:
    case kCheck:
    case kSetBootSlot:
    case kReleaseSemaphore: return PF_OK;
    case kApplicationStatus:
        *static_cast<std::int32_t*>(s_install.output1) = applicationStatusOf(value(c, "status"));
        pfinstall::readNumber(value(c, "busyslot"), static_cast<std::uint32_t*>(s_install.output2));
        return PF_OK;
    case kSetApplicationStatus:
        pfinstall::readNumber(value(c, "lockid"), static_cast<std::uint32_t*>(s_install.output1));
        return PF_OK;
    case kGetBootSlot:
    case kGetSemaphore: {
        auto* out = static_cast<std::uint32_t*>(s_install.output1);
        *out = 0;
        pfinstall::readNumber(value(c, c.kind == kGetBootSlot ? "bootslot" : "semid"), out);
        return PF_OK;
    }
    case kSemaphoreStatus: {
        const char* text = value(c, "semaphore");
        auto* out = static_cast<std::int32_t*>(s_install.output1);
        *out = text == nullptr ? -1 : std::strcmp(text, "0") == 0 ? 0 : std::strcmp(text, "1") == 0 ? 1 : -1;
        return PF_OK;
    }
    case kSpd:
    case kBr: pfinstall::readAreas(&c.stream, static_cast<PfInstallSpd*>(s_install.output1)); return PF_OK;
    case kAppDataStatus: {
        std::int32_t status = 0;
        return readAppDataStatus(c, &status);
    }
    case kCheckAppData:
    case kFormatAppData: return pfInstallTaskRequest(c);
    case kVolumeName:
        if (!pfinstall::readHexName(value(c, "name"), static_cast<char*>(s_install.output1), PF_INSTALL_VOLUME_NAME_SIZE)) {
            INSTALL_DEBUG("Error: bad volume name\n");
            return PF_INSTALL_ERR_EXCHANGE;
        }
        return PF_OK;
    case kSelfUninstall: return pfInstallSuicideSub(c);
    default: return PF_INSTALL_ERR_EXCHANGE;
    }
}

// The states past the check: 5 opens the data connection, 6 sends the image,
// 8 holds a follow-up request until its pause is over.
PfResult pfInstallExtraStep(pf::ServiceClient& c, bool blocking)
{
    const std::int32_t wait = blocking ? PCP_WAIT_FOREVER : 0;
    switch (c.state) {
    case kStateOpenData: { // pfInstallOpenBinary
        const std::int32_t r = pcpaOpenBinaryClient(&c.stream, s_install.dataPort, wait);
        if (r == 0) {
            c.state = kStateSendData;
            return PF_OK;
        }
        if (r == PCPA_BUSY) {
            c.state = pf::kStateBusy;
            c.nextState = std::int32_t(kStateSendData);
            return PF_OK;
        }
        INSTALL_DEBUG("pcpaOpenBinaryClient() Error!!\n");
        c.state = kCloseState;
        return PF_INSTALL_ERR_EXCHANGE;
    }
    case kStateSendData: {
        if (c.kind != kInstall) {
            c.state = kCloseState;
            c.nextState = -1;
            return PF_INSTALL_ERR_EXCHANGE;
        }
        pcpaSetSendBinaryBuffer(&c.stream, s_install.image, s_install.binarySize);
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
        return PF_INSTALL_ERR_EXCHANGE;
    }
    case kStatePause:
        if (blocking)
            Sleep(PF_INSTALL_TASK_PAUSE_MS);
        else if (elapsedMs(s_install.pauseStart) < PF_INSTALL_TASK_PAUSE_MS)
            return PF_OK;
        c.state = pf::kStateOpened;
        return PF_OK;
    default: c.state = kCloseState; return PF_INSTALL_ERR_EXCHANGE;
    }
}

constexpr pf::ServiceSteps kSteps = {pfInstallResponseCheck, pfInstallExtraStep};

// The checks every request makes first: initialised, nothing running.
PfResult checkReady()
{
    if (!s_install.client.initialised)
        return PF_ERR_NOT_INIT;
    return s_install.client.state != pf::kStateClosed ? PF_BUSY : PF_OK;
}

// Records the request's kind and outputs, builds "request=<command>", and starts it.
void begin(Kind kind, const char* command, void* output1 = nullptr, void* output2 = nullptr)
{
    s_install.client.kind = kind;
    s_install.output1 = output1;
    s_install.output2 = output2;
    setCommand(command);
}

PfResult start(std::uint32_t mode) { return pf::serviceStart(s_install.client, kSteps, mode); }

// A request of one slot and number items.
PfResult slotRequest(Kind kind, const char* command, std::uint32_t slot, const PfInstallNumber* numbers,
                     std::uint32_t count, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (slot >= 10 || !numbersValid(numbers, count))
        return PF_ERR_PARAM;
    begin(kind, command);
    pfInstallPcpAddCommandSlot(slot);
    addNumbers(numbers, count);
    return start(mode);
}

// A request without items that fills one or two outputs.
PfResult queryRequest(Kind kind, const char* command, void* output1, void* output2, bool needSecond, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (output1 == nullptr || (needSecond && output2 == nullptr))
        return PF_ERR_PARAM;
    begin(kind, command, output1, output2);
    return start(mode);
}

PfResult appDataTask(Kind kind, const char* command, std::int32_t* status, char* id, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (status == nullptr || id == nullptr)
        return PF_ERR_PARAM;
    begin(kind, command, status, id);
    s_install.followUps = 0;
    pfiTimerGet(&s_install.taskStart);
    return start(mode);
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
        s_install.output1 = nullptr;
        s_install.output2 = nullptr;
        s_install.image = nullptr;
        s_install.command = "";
    }
    return r;
}

PfResult pfInstallExit(void)
{
    const PfResult r = pf::serviceExit(s_install.client);
    if (r == PF_OK)
        std::memset(&s_install, 0, sizeof(s_install));
    return r;
}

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
    begin(kSlotStatus, "query_slot_status", status);
    if (slot < 10) // another number asks without a slot
        pfInstallPcpAddCommandSlot(slot);
    return start(mode);
}

PfResult pfInstallGetApplicationStatus(std::int32_t* status, std::uint32_t* busySlot, std::uint32_t mode)
{
    return queryRequest(kApplicationStatus, "query_application_status", status, busySlot, true, mode);
}

PfResult pfInstallGetSpd(PfInstallSpd* spd, std::uint32_t mode)
{
    return queryRequest(kSpd, "query_spd", spd, nullptr, false, mode);
}

PfResult pfInstallInstall(std::uint32_t slot, const PfInstallNumber* numbers, std::uint32_t count, const void* image,
                          std::uint32_t size, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (slot >= 10 || image == nullptr || size == 0 || !numbersValid(numbers, count))
        return PF_ERR_PARAM;
    begin(kInstall, "install");
    pfInstallPcpAddCommandSlot(slot);
    addNumbers(numbers, count);
    s_install.image = image;
    s_install.binarySize = size;
    return start(mode);
}

PfResult pfInstallUninstall(std::uint32_t slot, const PfInstallNumber* numbers, std::uint32_t count, std::uint32_t mode)
{
    return slotRequest(kUninstall, "uninstall", slot, numbers, count, mode);
}

PfResult pfInstallCheck(std::uint32_t slot, const PfInstallNumber* numbers, std::uint32_t count, std::uint32_t mode)
{
    return slotRequest(kCheck, "check", slot, numbers, count, mode);
}

PfResult pfInstallSetApplicationStatus(std::int32_t status, const PfInstallNumber* numbers, std::uint32_t count,
                                       std::uint32_t* lockId, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (lockId == nullptr || (status != PF_APPLICATION_INACTIVE && status != PF_APPLICATION_ACTIVE) ||
        !numbersValid(numbers, count))
        return PF_ERR_PARAM;
    begin(kSetApplicationStatus, "set_application_status", lockId);
    pfInstallPcpAddCommandApplicationStatus(status);
    addNumbers(numbers, count);
    return start(mode);
}

PfResult pfInstallGetSbrBootSlot(std::uint32_t* bootSlot, std::uint32_t mode)
{
    return queryRequest(kGetBootSlot, "query_sbr_bootslot", bootSlot, nullptr, false, mode);
}

PfResult pfInstallSetSbrBootSlot(std::uint32_t slot, std::uint32_t mode)
{
    return slotRequest(kSetBootSlot, "set_sbr_bootslot", slot, nullptr, 0, mode);
}

PfResult pfInstallGetSemaphoreStatus(const PfInstallNumber* numbers, std::uint32_t count, std::int32_t* status,
                                     std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (status == nullptr || !numbersValid(numbers, count))
        return PF_ERR_PARAM;
    begin(kSemaphoreStatus, "query_semaphore_status", status);
    addNumbers(numbers, count);
    return start(mode);
}

PfResult pfInstallGetSemaphore(std::uint32_t* semaphoreId, std::uint32_t mode)
{
    return queryRequest(kGetSemaphore, "get_semaphore", semaphoreId, nullptr, false, mode);
}

PfResult pfInstallReleaseSemaphore(const PfInstallNumber* numbers, std::uint32_t count, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (!numbersValid(numbers, count))
        return PF_ERR_PARAM;
    begin(kReleaseSemaphore, "release_semaphore");
    addNumbers(numbers, count);
    return start(mode);
}

PfResult pfInstallGetBr(PfInstallBr* br, std::uint32_t mode)
{
    return queryRequest(kBr, "query_br", br, nullptr, false, mode);
}

PfResult pfInstallGetAppDataStatus(std::int32_t* status, char* id, std::uint32_t mode)
{
    return queryRequest(kAppDataStatus, "query_appdata_status", status, id, true, mode);
}

PfResult pfInstallCheckAppData(std::int32_t* status, char* id, std::uint32_t mode)
{
    return appDataTask(kCheckAppData, "check_appdata", status, id, mode);
}

PfResult pfInstallFormatAppData(std::int32_t* status, char* id, std::uint32_t mode)
{
    return appDataTask(kFormatAppData, "format_appdata", status, id, mode);
}

PfResult pfInstallGetVolumeName(char* name, std::uint32_t mode)
{
    return queryRequest(kVolumeName, "query_volume_name", name, nullptr, false, mode);
}

PfResult pfInstallSelfUninstall(std::int32_t* busySlot, std::uint32_t mode)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (busySlot == nullptr)
        return PF_ERR_PARAM;
    *busySlot = -1;
    s_install.busySlot = -1;
    s_install.semaphoreId = 0;
    begin(kSelfUninstall, "get_semaphore", busySlot);
    return start(mode);
}

} // extern "C"
