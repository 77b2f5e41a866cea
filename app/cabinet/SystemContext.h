// The process-wide system context: PC or platform mode, the clock, the backup manager and its per-frame write-back.
#pragma once

#include "cabinet/BackupSettingVersion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace app {

class BackupUserAppli;
class CheckConnectMedalBank;
class DNSResolveMedalBank;
class ErrorManager;
class FileIo;
class NetworkMonitor;
class PfLibContext;
class PfLibLog;
class SystemClock;

// The settings the context needs, read by the caller from the configuration script
// ("UsePf", "SaveFilePath", "GameID", "ApplicationProjectName", "ApplicationDate",
// "ApplicationMajorNo", "ApplicationMinorNo", "ApplicationPatchNo").
struct SystemConfig {
    int usePf = 0; // platform mode only when exactly 1
    std::string saveFilePath;
    std::string gameId;
    std::string projectName;
    std::string date;
    std::uint8_t major = 0, minor = 0, patch = 0;
    FileIo* io = nullptr;       // file calls; null for the real file system
    bool durableWrites = true;  // order the backup write-back with fdatasync barriers
    bool writerThread = true;   // PC mode: the disk is written off the frame thread
    std::function<void(int level, const char* text)> log; // 0 error, 1 warning, 2 information
    // Platform mode: the host names the network checks resolve (settings "MedalBankServerName",
    // "CardServerName"), and the marker file of the LAN delivery's last beacon (empty: the platform's).
    std::string medalBankHost = "medalbank";
    std::string cardServerHost = "cardserver";
    // PC mode has no shop LAN to name the medal-bank server: the setting "PcMedalBankServer" gives
    // its address (or a name), the simulator's by default. The network checks and the relay use it.
    std::string pcMedalBankServer = "127.0.0.1";
    std::string deliveryMarkerFile;
};

struct WriteBackStats {
    std::uint32_t count = 0;
    std::uint32_t totalMicroseconds = 0;
    std::uint32_t longestMicroseconds = 0;
};

class SystemContext {
public:
    explicit SystemContext(SystemConfig config);
    ~SystemContext();
    SystemContext(const SystemContext&) = delete;
    SystemContext& operator=(const SystemContext&) = delete;

    // Platform mode starts the arcade layer first (a result other than success or "CPU
    // temperature high" makes the answer false); then the clock and the backup manager.
    bool initialize();
    // End of every frame: writes changed backup blocks while the write-back is enabled; a
    // failed write raises "Backup RAM Data Bad.", and while no frame can be made durable
    // "Backup RAM Write Error." stands (cleared by the first store that succeeds).
    void update();
    void terminate();

    // Restore and version check of the backup at start-up; raises rows 3 to 7 as needed.
    void checkBackupAtStart();
    void raiseStartErrors();
    void setErrorManager(ErrorManager* errors) { errors_ = errors; }
    // The play-state reset of block 0 that the selected title performs after a setting change.
    void setPlayStateReset(std::function<void()> reset) { playStateReset_ = std::move(reset); }

    void setBackupWriteEnabled(std::uint8_t flag) { backupWriteEnabled_ = flag ? 1 : 0; }
    bool backupWriteEnabled() const { return backupWriteEnabled_ != 0; }
    bool usePf() const { return usePf_ != 0; }

    bool isPlatformSwitchOn(int i) const;
    bool setDisplayMode(int mode);
    void setExitAfterTestMenu();
    std::string getMainId() const;
    void getGameId(std::uint8_t (&out)[8]) const;
    AppInfoRecord getAppInfo() const;
    // The store id the card-reader service registers with the cabinet. The platform
    // library offers none, so it is 0 in both modes.
    std::uint32_t getStoreId() const { return 0; }
    // The delivery catcher says a new image has to be fetched (platform mode only).
    bool isDeliveryUpdatePending() const;
    bool reconnectPanelUsb();
    // Network test page and start-up check: 1 success, 2 failure; PC mode answers 2.
    int getCardServerDnsStatus() const;
    bool startMedalBankDnsQuery();
    int getMedalBankDnsStatus() const;
    const char* getMedalBankAddress() const;
    bool startMedalBankConnectCheck();
    int getMedalBankConnectStatus() const;
    // The words of the card-reader memory: the service status at offset 2 and the check stage at 36.
    std::uint16_t getNetworkErrorCode() const;
    bool isCardNetworkReady() const;
    NetworkMonitor* getNetworkMonitor() const { return networkMonitor_.get(); }
    PfLibContext* getPfLibContext() const { return pfLib_.get(); }
    // The USB key-file probe's answer at this start (platform mode only; PC mode answers false).
    bool keyFileFound() const { return keyFileFound_; }
    // Whether the log storage is mounted: on the platform the save storage the start-up probe
    // had mounted; in PC mode the save folder is on the PC's own disk (and the program does
    // not start on one it cannot write), so it always is.
    bool logStorageMounted() const { return usePf_ == 0 || logStorageMounted_; }

    BackupUserAppli* backup() const { return backup_.get(); }
    SystemClock* clock() const { return clock_.get(); }
    const WriteBackStats& restoreStats() const { return restoreStats_; }
    const WriteBackStats& writeBackStats() const { return writeStats_; }

    static SystemContext* instance();

private:
    bool probeKeyFile();
    void raise(std::uint32_t row);
    void clearError(std::uint32_t row);
    bool isErrorActive(std::uint32_t row) const;
    void log(int level, const char* text) const;

    SystemConfig config_;
    std::uint8_t usePf_ = 0;
    std::uint8_t backupWriteEnabled_ = 0;
    std::uint32_t arcadeInitResult_ = 0;
    bool keyFileFound_ = false;
    bool keyProbeRan_ = false;
    bool logStorageMounted_ = false; // the platform's save storage, as the start-up probe mounted it
    std::uint8_t storageCount_ = 0;
    WriteBackStats restoreStats_;
    WriteBackStats writeStats_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<BackupUserAppli> backup_;
    ErrorManager* errors_ = nullptr;
    std::function<void()> playStateReset_;
    std::unique_ptr<PfLibLog> pfLog_;
    std::unique_ptr<PfLibContext> pfLib_;
    std::unique_ptr<NetworkMonitor> networkMonitor_;
    std::unique_ptr<DNSResolveMedalBank> medalBankDns_;
    std::unique_ptr<CheckConnectMedalBank> medalBankConnect_;
    std::uint8_t medalBankDnsStarted_ = 0;
    mutable char medalBankAddressText_[16] = {};
};

// The log storage's mounted flag of the running program's system context (false without
// one): medal-bank text-log lines are written only while it is set.
bool isLogStorageMounted();

} // namespace app
