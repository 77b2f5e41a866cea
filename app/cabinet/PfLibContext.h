// The platform-library context: installer, network and delivery clients, the card-reader memory, and the software-delivery role of the cabinet.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cabinet/NamedMemory.h"
#include "platform/PfCommon.h"
#include "platform/PfDelivery.h"
#include "platform/PfInstall.h"

namespace app {

class PfLibLog;

// The delivery catcher's answer whether a new image has to be fetched.
struct CatcherUpdateCheck {
    std::uint32_t mode = 0, started = 0, requestPending = 0, updateNeeded = 0;
    PfGcatcherUpdateInfo record{};
    void update();
};

// What the installer reports of the booted and the downloading image.
struct InstallStatusReader {
    std::int32_t step = 0; // 0 inactive, 1 to 7
    std::int32_t appStatusResult = -1;
    std::uint32_t appStatusFlags = 0;
    std::uint32_t busySlot = 0;
    std::uint32_t patchMounted = 0;
    PfInstallSlotStatus bootSlot{};
    PfInstallSlotStatus downloadSlot{};
    void update(PfLibLog& log);
    bool sameImage() const;
};

// The LAN delivery source: a beacon through the local delivery server and the receivers' progress.
struct DeliverySource {
    std::int32_t step = 0, retryStep = 0, fallbackStep = 0, retriesLeft = 0;
    PfGdeliverBeacon beacon{1800, 20};
    PfGdeliverProgress progress{};
    std::vector<PfGdeliverProgress> clients;
    std::uint32_t clientIndex = 0;
    std::uint32_t standbyCountdown = 0;
    static constexpr std::uint32_t kStandbyReload = 600;
    std::uint32_t beaconChecked = 0;
};

struct PfLibContextConfig {
    std::uint32_t startupMode = 0;  // STARTUP MODE SETTING of backup block 1 (1: LAN delivery source)
    // The marker of the last beacon start (the boot slot record it was started for).
    std::string markerFile = "C:\\Documents and Settings\\AppUser\\vzgdeliver.log";
    // Longest wait for the installer's answers at start-up, in 16 ms steps.
    std::uint32_t installWaitSteps = 312;
    std::function<void(std::uint32_t ms)> sleep; // null: the platform timer's sleep
};

class PfLibContext {
public:
    PfLibContext(PfLibLog& log, PfLibContextConfig config);
    ~PfLibContext();
    PfLibContext(const PfLibContext&) = delete;
    PfLibContext& operator=(const PfLibContext&) = delete;

    int init();
    void update();
    int exit();

    void enableLan();
    bool startBeacon();
    bool isUpdateNeeded() const { return catcherCheck_.updateNeeded != 0; }
    bool lanDeliveryRuns() const { return lanDelivery_ != 0; }
    std::uint8_t* sharedMemory() const { return memory_.view(); }

    const InstallStatusReader& install() const { return install_; }
    const DeliverySource& source() const { return source_; }

private:
    void startDelivery(std::uint32_t mode);
    void stopDelivery();
    void updateDelivery();
    void runSourceStep();
    void standby();
    bool stopCatcher(); // bounded like the other waits
    void sleep(std::uint32_t ms);

    PfLibLog& log_;
    PfLibContextConfig config_;
    std::int32_t gdeliverResult_ = -1, gcatcherResult_ = -1, installResult_ = -1, networkResult_ = -1;
    PfTimeval startTime_{};
    InstallStatusReader install_;
    DeliverySource source_;
    CatcherUpdateCheck catcherCheck_;
    std::uint32_t lanDelivery_ = 0;
    NamedMemory memory_;
    bool winsock_ = false;
};

} // namespace app
