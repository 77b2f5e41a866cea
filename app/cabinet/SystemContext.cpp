// Start-up backup check, per-frame write-back and the PC-mode answers of the system context.
#include "cabinet/SystemContext.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CardReaderShm.h"
#include "cabinet/FileAccess.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/NetworkMonitor.h"
#include "cabinet/PfLibContext.h"
#include "cabinet/PfLibLog.h"
#include "cabinet/OutputMeter.h"
#include "cabinet/SystemClock.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "platform/ArcadeManager.h"
#include "platform/PfDipsw.h"
#include "platform/PfMaster.h"
#include "platform/PfStorage.h"
#include "cabinet/FileIo.h"
#include "win32/SystemTime.h"
#include "win32/Time.h"

#include <cstdio>
#include <cstring>

namespace app {

namespace {

// Owns the cabinet's long-lived services and drives them through one run. initialize() builds the
// clock, the backup manager and, in platform mode, the platform library and network monitor;
// checkBackupAtStart() then restores the backup and settles it against the running version.
// update() polls the services each frame and writes the backup back while that is enabled, and
// terminate() takes everything down in a fixed order. Problems reach the operator as rows of the
// error manager, which is set from outside and may be absent. The other methods mostly answer
// status questions, with fixed answers in PC mode.
SystemContext* gContext = nullptr;

std::uint64_t microseconds()
{
    LARGE_INTEGER count{}, frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const std::uint64_t c = std::uint64_t(count.QuadPart), f = std::uint64_t(frequency.QuadPart);
    // Whole seconds and remainder are scaled apart so that a large count does not overflow when
    // multiplied. With f = 10000000 and c = 25000005 this is 2000000 + 500000 = 2500000.
    return f == 0 ? 0 : c / f * 1000000 + c % f * 1000000 / f;
}

void account(WriteBackStats& stats, std::uint64_t start, std::uint64_t end)
{
    if (end < start)
        return; // the clock ran backwards: not a measurement
    const std::uint32_t spent = std::uint32_t(end - start);
    ++stats.count;
    stats.totalMicroseconds += spent;
    if (spent > stats.longestMicroseconds)
        stats.longestMicroseconds = spent;
}

} // namespace

SystemContext::SystemContext(SystemConfig config) : config_(std::move(config)) {}

// terminate() can run again after an explicit call: the pointers it has reset are skipped.
SystemContext::~SystemContext() { terminate(); }

SystemContext* SystemContext::instance() { return gContext; }

// False until initialize() has brought the backup manager up, because the context is registered
// only after that.
bool isLogStorageMounted()
{
    const SystemContext* context = SystemContext::instance();
    return context != nullptr && context->logStorageMounted();
}

void SystemContext::log(int level, const char* text) const
{
    if (config_.log)
        config_.log(level, text);
}

// A failed part does not stop the sequence: the later parts are still built and the failure is
// only carried in the result.
bool SystemContext::initialize()
{
    usePf_ = config_.usePf == 1 ? 1 : 0;
    backupWriteEnabled_ = 0;
    arcadeInitResult_ = 0;
    restoreStats_ = writeStats_ = {};
    bool ok = true;
    if (usePf_) {
        oreArcade2::ArcadeManagerConfig arcade;
        arcade.useEventLog = true;
        arcadeInitResult_ = oreArcade2::ArcadeManager::initialize(arcade);
        // A high CPU temperature still counts as started; the stored result lets
        // raiseStartErrors() report it later.
        ok = arcadeInitResult_ == 0 || arcadeInitResult_ == oreArcade2::kInitCpuTemperatureHigh;
    }
    clock_ = std::make_unique<SystemClock>();
    // The call stands before "&& ok" so that it runs even when the arcade layer has failed.
    ok = clock_->initialize(usePf_ != 0) && ok;
    // Registered before the backup manager is built, so the free time functions already use this
    // clock during its initialization.
    SystemClock::setInstance(clock_.get());

    BackupConfig backup;
    backup.usePf = usePf_ != 0;
    backup.saveFilePath = config_.saveFilePath;
    backup.gameId = config_.gameId;
    backup.io = config_.io;
    backup.durableWrites = config_.durableWrites;
    backup.writerThread = config_.writerThread;
    backup.log = config_.log;
    backup_ = std::make_unique<BackupUserAppli>(std::move(backup));
    ok = backup_->initialize() && ok;
    gContext = this;
    if (usePf_) {
        pfLog_ = std::make_unique<PfLibLog>();
        PfLibContextConfig lib;
        // Read from the backup manager, so this has to follow backup_->initialize().
        lib.startupMode = backup_->settingVersion()->getStartupMode();
        if (!config_.deliveryMarkerFile.empty())
            lib.markerFile = config_.deliveryMarkerFile;
        pfLib_ = std::make_unique<PfLibContext>(*pfLog_, lib);
        if (pfLib_->init() < 0) {
            pfLog_->error("PfLibContext::Init() failed.\n");
            ok = false;
        }
        NetworkMonitorHooks hooks;
        // The hooks hold plain pointers to the log and the library, so terminate() stops the
        // monitor before it frees either of them.
        PfLibLog* log = pfLog_.get();
        PfLibContext* lib2 = pfLib_.get();
        hooks.log = [log](const char* line) { log->info("%s", line); };
        hooks.enableLan = [lib2] { lib2->enableLan(); };
        hooks.lanDeliveryRuns = [lib2] { return lib2->lanDeliveryRuns(); };
        hooks.startBeacon = [lib2] { return lib2->startBeacon(); };
        networkMonitor_ = std::make_unique<NetworkMonitor>(0, 120, 120, 600, config_.medalBankHost,
                                                           config_.cardServerHost, std::move(hooks));
        networkMonitor_->start();
    }
    medalBankDns_ = std::make_unique<DNSResolveMedalBank>();
    medalBankConnect_ = std::make_unique<CheckConnectMedalBank>();
    return ok;
}

void SystemContext::terminate()
{
    // Noted now because backup_ is already reset when the arcade layer's turn comes.
    const bool platformUp = usePf_ && backup_;
    medalBankDns_.reset();
    medalBankConnect_.reset();
    if (networkMonitor_)
        networkMonitor_->stop();
    if (pfLib_)
        pfLib_->exit();
    // The backup is finalized while the clock and the arcade layer are still up.
    if (backup_) {
        backup_->finalize();
        backup_.reset();
    }
    if (clock_) {
        // A clock registered by someone else is left in place.
        if (SystemClock::instance() == clock_.get())
            SystemClock::setInstance(nullptr);
        // If the platform refuses, the object stays, already unregistered, and a later terminate()
        // tries again.
        if (clock_->terminate())
            clock_.reset();
    }
    if (keyProbeRan_ && usePf_)
        pfStorageExit();
    // Lets the next start probe the storage again.
    keyProbeRan_ = false;
    if (platformUp)
        oreArcade2::ArcadeManager::finalize(); // tells the master process what runs next
    if (gContext == this)
        gContext = nullptr;
    // The log goes last: the library was built on a reference to it and the monitor's hook points
    // to it.
    pfLib_.reset();
    networkMonitor_.reset();
    pfLog_.reset();
    medalBankDnsStarted_ = 0;
}

// Without an error manager the row is dropped and isErrorActive() answers false, so the branches
// of checkBackupAtStart() that depend on a row do not run either.
void SystemContext::raise(std::uint32_t row)
{
    if (errors_)
        errors_->raise(row);
}

void SystemContext::clearError(std::uint32_t row)
{
    if (errors_)
        errors_->clear(row);
}

bool SystemContext::isErrorActive(std::uint32_t row) const { return errors_ && errors_->isActive(row); }

void SystemContext::update()
{
    // Makes the call do nothing before initialize() and after terminate().
    if (!backup_)
        return;
    if (usePf_) {
        oreArcade2::ArcadeManager::update();
        // The more serious row replaces the milder one, so the two do not stand together.
        if (oreArcade2::ArcadeManager::isCautionTemperature()) {
            raise(ErrorTooHighCpuTemperature);
            if (isErrorActive(ErrorHighCpuTemperature))
                clearError(ErrorHighCpuTemperature);
        }
    }
    if (usePf_) {
        if (pfLib_)
            pfLib_->update();
        if (networkMonitor_)
            networkMonitor_->update();
    }
    // PC mode has no interface check to wait for: the configured server is resolved at once.
    if (!medalBankDnsStarted_ && (!usePf_ || (networkMonitor_ && networkMonitor_->hasPassedInterfaceCheck()))) {
        startMedalBankDnsQuery();
        medalBankDnsStarted_ = 1;
    }
    if (medalBankDns_)
        medalBankDns_->update();
    if (medalBankConnect_)
        medalBankConnect_->update();
    if (backupWriteEnabled_) {
        const std::uint64_t start = microseconds();
        const bool ok = usePf_ ? backup_->writeBackAll() : backup_->writeBackAllToFiles();
        // Failed write-backs are measured too.
        account(writeStats_, start, microseconds());
        // Nothing of this frame was stamped as stored; the next frame tries again. The backup
        // itself is still good (that row is for a restore that found no good copy, and only the
        // reset key clears it): a failed store is the write error below, which goes by itself.
        if (!ok)
            log(0, "[SystemContext] backup write-back failed");
        // Money waits on this row's cause through the write-back gate; the row tells the
        // player and the attendant why, and goes when the disk takes a frame again.
        if (!backup_->storesFrames())
            raise(ErrorBackupNotStored);
        else if (isErrorActive(ErrorBackupNotStored))
            clearError(ErrorBackupNotStored);
    }
    if (usePf_) {
        oreArcade2::ArcadeManager::postUpdate();
        pfMasterUpdate();
        pfMasterGetResult(); // the master process's answers are not used here
    }
}

// Restores the backup, saves a copy when the key file is present, then applies at most one of the
// resets below and prints the meters. Call it after initialize(), and with the error manager set,
// since some branches are chosen by active rows.
void SystemContext::checkBackupAtStart()
{
    if (!backup_)
        return;
    const std::uint64_t start = microseconds();
    bool good;
    // The EEPROM blocks are read only if the main restore succeeded; either failure leads to the
    // defaults.
    if (usePf_)
        good = backup_->restoreAll() && backup_->readEepromBlocks();
    else
        good = backup_->restoreAllFromFiles() && backup_->readEepromBlocksFromFiles();
    account(restoreStats_, start, microseconds());
    keyFileFound_ = false;
    // The copy is made before anything below can replace the restored data with defaults. For 5
    // March 2024, 07:08:09, the folder is log_sram\20240305070809\.
    if (usePf_ && good) {
        keyFileFound_ = probeKeyFile();
        if (keyFileFound_) {
            SYSTEMTIME now{};
            getLocalTime(now);
            char folder[256];
            std::snprintf(folder, sizeof folder, "log_sram\\%04d%02d%02d%02d%02d%02d\\", now.wYear, now.wMonth,
                          now.wDay, now.wHour, now.wMinute, now.wSecond);
            if (!backup_->dumpToFolder(folder))
                log(1, "[SystemContext] the SRAM log folder could not be written");
        }
    }
    bool manualClear = false;
    std::uint8_t push = 0;
    const std::uint8_t bothHeld = PF_PUSHSW_1 | PF_PUSHSW_2;
    // Both switches have to be down; one alone changes nothing.
    if (usePf_ && pfDipswGetPushsw(&push) == PF_OK && (push & bothHeld) == bothHeld) {
        raise(ErrorBackupManualClear);
        manualClear = true;
    }

    BackupSettingVersion& setting = *backup_->settingVersion();
    BackupSysMeter& meters = *backup_->sysMeter();
    const AppInfoRecord current = getAppInfo();
    const std::int64_t now = getCurrentTime();
    if (good) {
        const int difference = setting.compareVersion(current);
        // A manual clear is excluded here and in the next branch, so it wins over a version
        // change.
        if ((difference == 1 || difference == 2) && !manualClear) {
            std::uint8_t kept[BackupSettingVersion::kKeptSize];
            // Saved before the defaults overwrite it and copied back after setVersion(), so the
            // kept range has the last word.
            std::memcpy(kept, setting.data() + BackupSettingVersion::kKeptFrom, sizeof kept);
            backup_->setDefaultAll();
            meters.set64(sysmeter_offset::LastInitiate, std::uint64_t(now));
            meters.set64(sysmeter_offset::LastMeterClear, std::uint64_t(now));
            setting.setVersion(current);
            raise(ErrorSoftVersionChanged);
            std::memcpy(setting.data() + BackupSettingVersion::kKeptFrom, kept, sizeof kept);
        } else if (difference >= 3 && difference <= 5 && !manualClear) {
            // For these results only the stored version is replaced; settings and meters stay.
            setting.setVersion(current);
            raise(ErrorSoftSubVersionChanged);
        } else if (isErrorActive(ErrorBackupManualClear)) {
            backup_->setDefaultAll();
            meters.set64(sysmeter_offset::LastInitiate, std::uint64_t(now));
            meters.set64(sysmeter_offset::LastMeterClear, std::uint64_t(now));
            setting.setVersion(current);
            clearError(ErrorBackupManualClear);
        } else if (isErrorActive(ErrorGameSettingChanged)) {
            // A title's own reset replaces the general one completely, including the handling of
            // DateChange.
            if (playStateReset_) {
                playStateReset_();
            } else {
                BackupCommon& common = *backup_->common();
                // Carried across clearPlayState() so that the play-state reset does not alter it.
                const std::uint8_t dateChange = common.data()[common_offset::DateChange];
                common.clearPlayState();
                common.data()[common_offset::DateChange] = dateChange;
            }
            meters.set64(sysmeter_offset::LastMeterClear, std::uint64_t(now));
            setting.setVersion(current);
            clearError(ErrorGameSettingChanged);
        }
    } else {
        // Nothing restored is kept, not even the range that survives a version change.
        backup_->setDefaultAll();
        meters.set64(sysmeter_offset::LastInitiate, std::uint64_t(now));
        meters.set64(sysmeter_offset::LastMeterClear, std::uint64_t(now));
        setting.setVersion(current);
        raise(ErrorBackupDataBad);
    }
    FileAccess files(config_.saveFilePath, config_.io);
    // Runs on every path, after the data has been settled, so the output shows the values the run
    // starts with.
    OutputMeter().output(keyFileFound_, *backup_, files);
}

// Whether the save storage is mounted and holds the key file; runs once per start.
namespace {

// A storage request started without waiting and polled for at most about five
// seconds: a storage service that does not answer must not hold the start-up
// (a blocking request waits a minute for each connection).
template <class Request>
PfResult boundedStorageRequest(Request request)
{
    // 312 waits of 16 ms are 4992 ms, the limit of about five seconds.
    constexpr int kSteps = 312, kStepMs = 16;
    PfResult r = request();
    if (r != PF_OK)
        return r;
    for (int i = 0; i < kSteps; ++i) {
        pfStorageUpdate();
        r = pfStorageGetResult();
        // A result of 1 means still in progress; anything else is final. The same 1 is returned
        // when the time runs out, so callers comparing with PF_OK treat it as failure.
        if (r != 1)
            return r;
        Sleep(kStepMs);
    }
    return 1;
}

} // namespace

// Works once until terminate(); a repeated call answers false without touching the storage.
bool SystemContext::probeKeyFile()
{
    if (keyProbeRan_)
        return false;
    keyProbeRan_ = true;
    bool mounted = false;
    if (pfStorageInit() == PF_OK && pfStorageGetResult() == PF_OK) {
        // A member, not a local: a request that ran out of time may still complete into it.
        storageCount_ = 0;
        std::uint8_t* count = &storageCount_;
        if (boundedStorageRequest([count] { return pfStorageGetStorageCount(count, 1); }) != PF_OK) {
            // Exactly one storage is accepted: with none or several, nothing is mounted.
            log(2, "FAIL STORAGE CNT\n");
        } else if (storageCount_ == 1) {
            mounted = boundedStorageRequest([] { return pfStorageRequestMount(0, 'z', 1); }) == PF_OK;
            log(2, mounted ? "STORAGE MOUNT SUCCEEDED\n" : "STORAGE MOUNT FAIL\n");
        }
    }
    // Set from the mount alone, so the log storage counts as mounted even when the key file is
    // absent.
    logStorageMounted_ = mounted;
    FileIo& io = config_.io ? *config_.io : FileIo::posix();
    // The name is appended directly, so saveFilePath has to end with its separator.
    const std::string path = config_.saveFilePath + "korvane.key";
    const int fd = mounted ? io.open(path.c_str(), FileIo::Open::ReadOnly) : -1;
    if (fd < 0) {
        log(2, "key file not exists.\n");
        return false;
    }
    // Only the file's presence matters; its content is not read.
    io.close(fd);
    log(2, "USB_MEMORY FILE exists.\n");
    return true;
}

void SystemContext::raiseStartErrors()
{
    // The row for the milder temperature is left out when the more serious one already stands. In
    // PC mode the stored result is 0, so nothing is raised.
    if (arcadeInitResult_ == oreArcade2::kInitCpuTemperatureHigh && !isErrorActive(ErrorTooHighCpuTemperature)) {
        raise(ErrorHighCpuTemperature);
        oreArcade2::ArcadeManager::resetCaution();
    }
}

bool SystemContext::isPlatformSwitchOn(int i) const
{
    if (!usePf_ || i < 0 || i > 1)
        return false;
    return (oreArcade2::ArcadeManager::getPushSwitches() >> i) & 1;
}

bool SystemContext::setDisplayMode(int mode)
{
    if (!usePf_)
        return true;
    // Any mode other than 1 or 2 is passed on as 0.
    return oreArcade2::ArcadeManager::setDisplayMode(mode == 1 ? 1 : mode == 2 ? 2 : 0);
}

void SystemContext::setExitAfterTestMenu()
{
    if (usePf_)
        oreArcade2::ArcadeManager::setExitAfterTestMenu();
}

bool SystemContext::reconnectPanelUsb()
{
    // Starts at 1 so that success needs both a good return value and a 0 written by the call.
    std::uint32_t out = 1;
    return usePf_ && pfMasterReconnectUsbDevice(&out, 0x0403, 0x6001, 0) == 0 && out == 0;
}

std::string SystemContext::getMainId() const
{
    return usePf_ ? oreArcade2::ArcadeManager::getSerialNumber() : "PCMD-00000000000";
}

void SystemContext::getGameId(std::uint8_t (&out)[8]) const
{
    // Shorter ids are padded with zeros; one of eight or more characters fills the array and
    // leaves no terminator.
    std::memset(out, 0, sizeof out);
    std::memcpy(out, config_.gameId.data(), config_.gameId.size() < 8 ? config_.gameId.size() : 8);
}

bool SystemContext::isDeliveryUpdatePending() const { return pfLib_ && pfLib_->isUpdateNeeded(); }

int SystemContext::getCardServerDnsStatus() const
{
    // 2 also covers "not resolved yet". The monitor exists only in platform mode, so PC mode gets
    // 2 here.
    return networkMonitor_ && networkMonitor_->isCardServerResolved() ? 1 : 2;
}

// True means that a query was started, not that it found an address; poll getMedalBankDnsStatus()
// for that.
bool SystemContext::startMedalBankDnsQuery()
{
    if (!medalBankDns_)
        return false;
    medalBankDns_->start(usePf_ ? config_.medalBankHost : config_.pcMedalBankServer);
    return true;
}

int SystemContext::getMedalBankDnsStatus() const
{
    // Address 0 stands for unresolved, so a query still running and a failed one both answer 2.
    return medalBankDns_ && medalBankDns_->getAddress() != 0 ? 1 : 2;
}

const char* SystemContext::getMedalBankAddress() const
{
    const std::uint32_t a = medalBankDns_ ? medalBankDns_->getAddress() : 0;
    if (a == 0)
        return "";
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&a); // network order
    std::snprintf(medalBankAddressText_, sizeof medalBankAddressText_, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return medalBankAddressText_;
}

bool SystemContext::startMedalBankConnectCheck()
{
    // Needs a finished DNS query; without an address no check is started and the status is left
    // alone.
    if (!medalBankDns_ || !medalBankConnect_ || medalBankDns_->getAddress() == 0)
        return false;
    medalBankConnect_->start(medalBankDns_->getAddress());
    return true;
}

int SystemContext::getMedalBankConnectStatus() const
{
    return medalBankConnect_ && medalBankConnect_->isReachable() ? 1 : 2;
}

std::uint16_t SystemContext::getNetworkErrorCode() const
{
    const std::uint8_t* shm = pfLib_ ? pfLib_->sharedMemory() : nullptr;
    // 0 is also the answer when there is no shared memory to read, as in PC mode.
    return usePf_ && shm ? le::get16(shm + card_shm::ServiceStatus) : 0;
}

bool SystemContext::isCardNetworkReady() const
{
    const std::uint8_t* shm = pfLib_ ? pfLib_->sharedMemory() : nullptr;
    return usePf_ && shm && le::get32(shm + card_shm::CheckStage) == 2;
}

AppInfoRecord SystemContext::getAppInfo() const
{
    // Built from the configuration on each call; checkBackupAtStart() compares the stored version
    // with this record and stamps it into the backup.
    return AppInfoRecord::make(config_.projectName.c_str(), config_.date.c_str(), config_.major, config_.minor,
                               config_.patch);
}

} // namespace app
