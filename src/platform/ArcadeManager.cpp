// The arcade layer's start-up order, system-record check, per-frame polls and bounded shutdown retries.
#include "platform/ArcadeManager.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "ShutdownBudget_c.h"
#include "basalt/LoggerList.h"
#include "platform/OutputLogEventWin32.h"
#include "platform/PfBackup.h"
#include "platform/PfDipsw.h"
#include "platform/PfEeprom.h"
#include "platform/PfHm.h"
#include "platform/PfLog.h"
#include "platform/PfMaster.h"
#include "platform/PfPlatform.h"
#include "platform/PfSram.h"
#include "win32/Time.h"

namespace oreArcade2 {

namespace {

// Starts the arcade platform services in a fixed order, polls them once a frame and stops them in
// reverse order. State lives in one file-wide object, whose initialised flag makes the per-frame
// calls and the shutdown do nothing before start-up. A service that fails to start adds a bit to
// the result and the rest still start, with later steps skipped where they depend on it. Push
// switches take two calls: postUpdate() sends the request and a following update() picks up the
// answer.
struct HardwareMonitorState {
    bool initialised = false;
    bool enabled = false;
    bool warning = false;
    bool caution = false;
};

// System records kept from the check, in the order they are checked.
constexpr std::uint32_t kKeptRecords[] = {0, 1, 2, 3, 7, 4, 6, 10};

struct ArcadeState {
    bool initialised = false;
    std::uint8_t dipSwitches = 0;
    std::uint8_t pushSwitches = 0;
    OutputLogEventWin32* eventLogger = nullptr;
    // Handed to pfMasterExitA() at shutdown; 1 unless setExitAfterTestMenu() has changed it.
    std::uint32_t nextProcess = 1;
    // Slot i holds the record numbered kKeptRecords[i], so record 7 sits in slot 4. Look images up
    // through recordImage(), not by record number.
    std::uint8_t records[std::size(kKeptRecords)][512] = {};
    // Sixteen characters and the terminator.
    char serialNumber[17] = {};
    HardwareMonitorState monitor;
    // True also when the service was already running. They decide whether later steps of
    // initialize() may use the service.
    bool eepromUp = false, sramUp = false, dipswUp = false, masterUp = false;
};
ArcadeState s_arcade;

void logFailure(const char* step)
{
    char line[128];
    ore::Platform::formatText(line, sizeof(line), "[oreArcade2] ArcadeManager::initialize() %s() is failed.", step);
    oreUtil::logInfo(line);
}

std::uint8_t* recordImage(std::uint32_t index)
{
    for (std::size_t i = 0; i < std::size(kKeptRecords); ++i)
        if (kKeptRecords[i] == index)
            return s_arcade.records[i];
    // Records 8 and 9 end here: they are checked but not kept.
    return nullptr;
}

// 0 when fine, else bit 1 (records reset), bit 2 (record 0 invalid), or fatal.
constexpr std::uint32_t kCheckReset = 1;
constexpr std::uint32_t kCheckSerial = 2;
// Returned alone, never combined with the bits above, so initialize() tests it for equality first.
constexpr std::uint32_t kCheckFatal = 0x80000000u;

// Needs EEPROM and SRAM up. A record that cannot be read is replaced by its default in memory and,
// except for record 0, written back.
std::uint32_t checkSystemRecords()
{
    std::uint32_t noted = 0;
    std::uint8_t* zero = recordImage(0);
    if (pfBackupRecordReadDup(pfSysGetBackupRecord(0), zero) != PF_OK) {
        pfSysGetDefaultRecord(0, zero); // used, never written: the serial number is the platform's
        noted |= kCheckSerial;
    }
    // Bytes 15 to 30 of record 0, whether they were read or come from the default. The field has
    // no terminator of its own, so one is added.
    std::memcpy(s_arcade.serialNumber, zero + 15, 16);
    s_arcade.serialNumber[16] = '\0';

    bool fatal = false;
    std::uint8_t temporary[512];
    for (std::uint32_t index : {1u, 2u, 3u, 7u, 4u, 6u, 10u, 8u, 9u}) {
        std::uint8_t* image = recordImage(index);
        // Records without a slot still need a buffer for the check; its contents are overwritten
        // by the next such record.
        if (image == nullptr)
            image = temporary;
        const PfBackupRecord* pair = pfSysGetBackupRecord(index);
        if (pfBackupRecordReadDup(pair, image) == PF_OK)
            continue;
        pfSysGetDefaultRecord(index, image);
        noted |= kCheckReset;
        if (pfBackupRecordWriteDup(pair, image) != PF_OK) {
            // Remembered rather than returned at once, so that the records after this one are
            // still checked and reset.
            fatal = true;
            if (index == 9)
                break;
        }
    }
    return fatal ? kCheckFatal : noted;
}

// 0 fine, 1 set-up failed, 2 the caution flag was already set.
int setupHardwareMonitor()
{
    // A repeated call reports no problem and leaves the monitor alone.
    if (s_arcade.monitor.initialised)
        return 0;
    const PfResult r = pfHmInit();
    if (r != PF_OK && r != PF_ERR_ALREADY_INIT)
        return 1;
    s_arcade.monitor.initialised = true;
    s_arcade.monitor.enabled = true;
    pfHmSetEnable();
    std::uint32_t caution = 0;
    // Failing to read the flag is not a set-up failure: the monitor is already enabled and stays
    // so.
    if (pfHmGetCautionFlag(&caution) != PF_OK)
        return 0;
    return caution == 1 ? 2 : 0;
}

constexpr std::uint64_t kShutdownBudgetMs = 90000; // for every shutdown call together

std::uint64_t timerMilliseconds()
{
    PfTimeval now;
    pfiTimerGet(&now);
    // Seconds are widened to 64 bits before the multiplication so that it cannot wrap. 5 s and
    // 250999 us give 5000 + 250 = 5250 ms.
    return std::uint64_t(now.seconds) * 1000u + now.microseconds / 1000u;
}

} // namespace

// Returns the failures as ORed bits, 0 when there are none. The layer counts as initialised even
// with bits set, so finalize() still has its work to do.
std::uint32_t ArcadeManager::initialize(const ArcadeManagerConfig& config)
{
    std::uint32_t result = 0;
    const PfResult log = pfLogInit();
    if (log != PF_OK && log != PF_ERR_ALREADY_INIT) {
        oreUtil::logWarning("[oreArcade2] ArcadeManager::initialize() pfLogInit() is failed.");
        result |= kInitLog;
    }
    // Stands before the early return, so a later call can still add the event logger. The null
    // check prevents a second one.
    if (config.useEventLog && s_arcade.eventLogger == nullptr) {
        auto* logger = new OutputLogEventWin32;
        if (logger != nullptr && oreUtil::LoggerList::add(oreUtil::getLoggerList(), logger, nullptr))
            s_arcade.eventLogger = logger;
        else
            delete logger;
    }
    // A second call therefore reports the log bit at most, not the failures of the first.
    if (s_arcade.initialised)
        return result;

    PfResult r = pfEepromInit(nullptr);
    s_arcade.eepromUp = r == PF_OK || r == PF_ERR_ALREADY_INIT;
    if (!s_arcade.eepromUp) {
        logFailure("pfEepromInit");
        result |= kInitEeprom;
    }
    r = pfSramInit();
    s_arcade.sramUp = r == PF_OK || r == PF_ERR_ALREADY_INIT;
    if (!s_arcade.sramUp) {
        logFailure("pfSramInit");
        result |= kInitSram;
    }
    r = pfBackupInit();
    // The backup service has its own code for already running; the general one would not match.
    if (r != PF_OK && r != PF_BACKUP_ERR_ALREADY_INIT) {
        logFailure("pfBackupInit");
        result |= kInitBackup;
    }
    r = pfDipswInit();
    s_arcade.dipswUp = r == PF_OK || r == PF_ERR_ALREADY_INIT;
    if (!s_arcade.dipswUp) {
        logFailure("pfDipswInit");
        result |= kInitDipsw;
    }
    switch (setupHardwareMonitor()) {
    case 1:
        oreUtil::logInfo("[oreArcade2] ArcadeManager::initialize() hardware monitor setup failed.");
        result |= kInitHardwareMonitor;
        break;
    case 2:
        oreUtil::logInfo("[oreArcade2] ArcadeManager::initialize() Cpu Temperature High.");
        result |= kInitCpuTemperatureHigh;
        break;
    default: break;
    }
    r = pfMasterInit();
    s_arcade.masterUp = r == PF_OK || r == PF_ERR_ALREADY_INIT;
    if (!s_arcade.masterUp) {
        logFailure("pfMasterInit");
        result |= kInitMaster;
    }

    // Clears images of an earlier run, so they read as zero if the record check is skipped below.
    std::memset(s_arcade.records, 0, sizeof(s_arcade.records));
    s_arcade.dipSwitches = 0;
    if (s_arcade.dipswUp && pfDipswGetDipsw(&s_arcade.dipSwitches) != PF_OK) {
        oreUtil::logWarning("[oreArcade2] ArcadeManager::initialize() pfDipswGetDipsw() failed.");
        // A failed read may have touched the value, so it is set back to no switches.
        s_arcade.dipSwitches = 0;
    }
    if (s_arcade.eepromUp && s_arcade.sramUp) {
        const std::uint32_t check = checkSystemRecords();
        if (check == kCheckFatal) {
            result |= kInitRecordWriteFailed;
        } else {
            if (check & kCheckReset)
                result |= kInitRecordsReset;
            if (check & kCheckSerial)
                result |= kInitSerialInvalid;
        }
    } else {
        // 17 bytes are the 16 letters and the terminator, filling the field exactly.
        std::memcpy(s_arcade.serialNumber, "INVALID_SERIALNO", 17);
    }
    std::uint32_t answer = 0;
    // Only the success of the two queries counts; the answers are not used. With the master down
    // this one is skipped without a bit, while the next sets its bit.
    if (s_arcade.masterUp && pfMasterGetFirstApplicationStart(&answer, 0) != PF_OK)
        result |= kInitFirstStartQuery;
    if (!s_arcade.masterUp || pfMasterGetProcessCount(&answer, 2, 0) != PF_OK)
        result |= kInitProcessCountQuery;
    s_arcade.initialised = true;
    return result;
}

// Blocks the caller for at least a second, and longer if services have to be retried. One budget
// is shared, so time spent on one service is lost to those after it.
void ArcadeManager::finalize()
{
    if (!s_arcade.initialised)
        return;
    Sleep(1000);
    pfarcade::ShutdownBudget budget(kShutdownBudgetMs, timerMilliseconds);
    budget.retry([] { return pfMasterExitA(s_arcade.nextProcess, nullptr); }, PfResult(PF_ERR_NOT_INIT));
    // Only for a monitor that was set up here; its state is then reset so that a later
    // initialize() sets it up afresh.
    if (s_arcade.monitor.initialised)
        budget.retry(pfHmExit, PfResult(PF_ERR_NOT_INIT));
    s_arcade.monitor = HardwareMonitorState{};
    budget.retry(pfDipswExit, PfResult(PF_ERR_NOT_INIT));
    // Passes the backup service's own code for not running, unlike its neighbours.
    budget.retry(pfBackupExit, PfResult(PF_BACKUP_ERR_NOT_INIT));
    budget.retry(pfSramExit, PfResult(PF_ERR_NOT_INIT));
    budget.retry(pfEepromExit, PfResult(PF_ERR_NOT_INIT));
    // Taken out of the logger list before pfLogExit() ends the platform log.
    if (s_arcade.eventLogger != nullptr)
        oreUtil::LoggerList::remove(oreUtil::getLoggerList(), s_arcade.eventLogger);
    s_arcade.eventLogger = nullptr;
    pfLogExit();
    s_arcade.dipSwitches = 0;
    s_arcade.initialised = false;
}

bool ArcadeManager::isInitialized() { return s_arcade.initialised; }

void ArcadeManager::update()
{
    if (!s_arcade.initialised)
        return;
    if (s_arcade.monitor.enabled) {
        const PfResult r = pfHmUpdate(0);
        // Caution and warning exclude each other, the latest one winning. Other results change
        // neither flag, so a raised flag stays until the other level or resetCaution() clears it.
        if (r == PF_HM_CAUTION) {
            s_arcade.monitor.caution = true;
            s_arcade.monitor.warning = false;
        } else if (r == PF_HM_WARNING) {
            s_arcade.monitor.warning = true;
            s_arcade.monitor.caution = false;
        }
    }
    // Without an answer this frame the previous push switch state stays in force.
    std::uint8_t push = 0;
    if (pfDipswResponseGetPushsw(&push, 0) == PF_OK)
        s_arcade.pushSwitches = push;
}

void ArcadeManager::postUpdate()
{
    if (s_arcade.initialised)
        pfDipswRequestGetPushsw(); // busy while the previous poll is still out
}

// Read once in initialize(), so a switch moved later is not seen until the next start.
std::uint8_t ArcadeManager::getDipSwitches() { return s_arcade.dipSwitches; }
std::uint8_t ArcadeManager::getPushSwitches() { return s_arcade.pushSwitches; }
bool ArcadeManager::isCautionTemperature() { return s_arcade.monitor.caution; }

// Clears both local flags even if the platform call fails; the return value is that call's result.
std::int32_t ArcadeManager::resetCaution()
{
    s_arcade.monitor.warning = false;
    s_arcade.monitor.caution = false;
    return pfHmResetCautionFlag();
}

// Points into static storage: valid for the whole run, empty before the first initialize(), and
// rewritten by a later one.
const char* ArcadeManager::getSerialNumber() { return s_arcade.serialNumber; }

bool ArcadeManager::setDisplayMode(std::uint32_t mode)
{
    // Modes 0 to 2 are passed on. The platform is not called for a higher one, and false then
    // looks the same as a platform failure.
    if (mode > 2) {
        oreUtil::logError("[oreArcade2] argument is invalid.");
        return false;
    }
    return pfPlatformSetDisplayMode(mode) == PF_OK;
}

// Takes effect in finalize(), so it has to be called before that.
void ArcadeManager::setExitAfterTestMenu() { s_arcade.nextProcess = 3; }

} // namespace oreArcade2
