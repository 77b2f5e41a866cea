// Platform-library context: client start-up and exit, the catcher's update check and the LAN delivery source.
#include "cabinet/PfLibContext.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "cabinet/CardReaderShm.h"
#include "cabinet/PfLibLog.h"
#include "platform/PfNetwork.h"
#include "win32/Socket.h"

namespace app {

namespace {

constexpr std::uint32_t kStepMs = 16;
constexpr std::uint32_t kBootSlot = 2, kPatchBootSlot = 6, kDownloadSlot = 7;

void slotLine(PfLibLog& log, const char* label, const PfInstallSlotStatus& s)
{
    char id[5] = {}, version[4] = {};
    std::memcpy(id, s.id, 4);
    std::snprintf(version, sizeof version, "%u", s.version);
    log.info("%s-%4s,%3s,%08x,%04d/%02d/%02d/ %02d:%02d:%02d", label, id, version, s.segmentCount, s.time.year,
             s.time.month, s.time.day, s.time.hour, s.time.minute, s.time.second);
}

} // namespace

void CatcherUpdateCheck::update()
{
    pfGcatcherUpdate();
    const PfResult r = pfGcatcherGetResult();
    if (mode == 1) { // the catcher's start is still under way
        if (r == 1)
            return;
        mode = 0;
        if (r != 0)
            started = 0;
        return;
    }
    if (r == 0 && requestPending) {
        updateNeeded = pfGcatcherIsUpdateNeeded(&record) != 0 ? 1 : 0;
        requestPending = 0;
    } else if (r == 0) {
        pfGcatcherIsUpdate(&record, 1);
        requestPending = 1;
    } else if (r != 1) {
        requestPending = 0;
    }
}

void InstallStatusReader::update(PfLibLog& log)
{
    pfInstallUpdate();
    const PfResult r = pfInstallGetResult();
    if (r == 1 || step < 1 || step > 6)
        return;
    switch (step) {
    case 1:
        if (r == 0) {
            if (pfInstallGetApplicationStatus(&appStatusResult, &busySlot, 1) == 0) {
                log.info("next->get_appstatus(result)");
                step = 2;
            } else {
                log.info("waiting get_appstatus");
            }
        }
        break;
    case 2:
        if (r == -6) {
            log.info("next(retry)->get_appstatus");
            step = 1;
        } else if (r != 0) {
            log.info("failed get_appstatus(%d)", r);
            step = 3;
        } else {
            appStatusFlags = std::uint32_t(appStatusResult);
            patchMounted = (appStatusFlags & 12) != 0 ? 1 : 0;
            log.info(patchMounted ? "Mounted: Original+Patch" : "Mounted: Original");
            log.info("next->get_slot_status_boot");
            step = 3;
        }
        break;
    case 3:
        if (r == 0) {
            if (pfInstallGetSlotStatus(patchMounted ? kPatchBootSlot : kBootSlot, &bootSlot, 1) == 0) {
                log.info("next->get_slot_status_boot(result)");
                step = 4;
            } else {
                log.info("waiting get_slot_status_boot");
            }
        }
        break;
    case 4:
        if (r == -6) {
            log.info("next(retry)->get_slot_status_boot");
            step = 3;
        } else if (r == 0) {
            slotLine(log, "boot", bootSlot);
            log.info("next->get_slot_status_download");
            step = 5;
        } else {
            log.info("failed get_slot_status_boot(%d)", r);
            step = 5;
        }
        break;
    case 5:
        if (r == 0) {
            if (pfInstallGetSlotStatus(kDownloadSlot, &downloadSlot, 1) == 0) {
                log.info("next->get_slot_status_download(result)");
                step = 6;
            } else {
                log.info("waiting get_slot_status_download");
            }
        }
        break;
    case 6:
        if (r == -6) {
            log.info("next(retry)->get_slot_status_download");
            step = 5;
        } else if (r != 0) {
            log.info("failed get_slot_status_download(%d)", r);
            step = 7;
        } else {
            if (downloadSlot.status == 3)
                slotLine(log, "downloading", downloadSlot);
            log.info("next->end");
            step = 7;
        }
        break;
    default:
        break;
    }
}

bool InstallStatusReader::sameImage() const
{
    return downloadSlot.status == 3 && std::memcmp(downloadSlot.id, bootSlot.id, 8) == 0 &&
           downloadSlot.version == bootSlot.version && downloadSlot.segmentCount == bootSlot.segmentCount &&
           std::memcmp(&downloadSlot.time, &bootSlot.time, 7) == 0;
}

PfLibContext::PfLibContext(PfLibLog& log, PfLibContextConfig config) : log_(log), config_(std::move(config)) {}

PfLibContext::~PfLibContext() = default;

void PfLibContext::sleep(std::uint32_t ms)
{
    if (config_.sleep)
        config_.sleep(ms);
    else
        pfiTimerSleep(ms);
}

int PfLibContext::init()
{
    if (memory_.open(card_shm::kKey, card_shm::kSize) == NamedMemory::Result::Mapped)
        std::memset(memory_.view() + card_shm::GameState, 0, 2);
    WSADATA wsa{};
    winsock_ = WSAStartup(2, &wsa) == 0;
    if (!winsock_)
        log_.error("Init: Faild to init win sock. (WSAStartup() Faild)\n");
    pfiTimerGet(&startTime_);
    installResult_ = pfInstallInit();
    if (installResult_ != 0)
        log_.error("Init: Faild to init InstallLib. (pfInstallInit() Faild)\n");
    networkResult_ = pfNetworkInit();
    if (networkResult_ != 0)
        log_.error("Init: Faild to init NetworkLib. (pfNetworkInit() Faild)\n");
    const bool lanRole = config_.startupMode == 1;
    gcatcherResult_ = pfGcatcherInit();
    if (gcatcherResult_ != 0)
        return 0; // neither role runs
    if (!lanRole) {
        // Started without waiting: an absent catcher would otherwise hold the
        // start-up for its whole connect time; the update finishes the start.
        if (pfGcatcherStartCatcher(1) == 0) {
            catcherCheck_.started = 1;
            catcherCheck_.mode = 1;
        }
        lanDelivery_ = 0;
    } else {
        gdeliverResult_ = pfGdeliverInitSelf();
        if (gdeliverResult_ == 0)
            startDelivery(1);
        lanDelivery_ = 1;
    }
    return 0;
}

void PfLibContext::startDelivery(std::uint32_t /*mode*/)
{
    if (installResult_ != 0) {
        log_.info("Install::Init() failed.");
        install_.step = 0;
    } else {
        log_.info("Install::Init()");
        install_.step = 1;
    }
    // The installer answers within a few frames; one that does not must not
    // hold the cabinet's start-up: after the bound the source starts without
    // the image records (the same-image test then says no).
    for (std::uint32_t i = 0; install_.step >= 1 && install_.step < 7 && i < config_.installWaitSteps; ++i) {
        install_.update(log_);
        if (install_.step < 7)
            sleep(kStepMs);
    }
    bool ok = gdeliverResult_ == 0;
    if (gcatcherResult_ == 0 && !stopCatcher())
        ok = false;
    if (!ok) {
        log_.info("failed pfGdeliverSelfInit()");
        return;
    }
    log_.info("ok pfGdeliverSelfInit()");
    source_.step = 0;
    source_.beacon = PfGdeliverBeacon{1800, 20};
}

bool PfLibContext::stopCatcher()
{
    if (pfGcatcherStopCatcher(1) != 0)
        return false;
    for (std::uint32_t i = 0; i < config_.installWaitSteps; ++i) {
        pfGcatcherUpdate();
        const PfResult r = pfGcatcherGetResult();
        if (r != 1)
            return r == 0;
        sleep(kStepMs);
    }
    return false;
}

void PfLibContext::update()
{
    pfNetworkUpdate();
    if (lanDelivery_)
        updateDelivery();
    else if (catcherCheck_.started)
        catcherCheck_.update();
}

void PfLibContext::standby()
{
    source_.retriesLeft = 0;
    source_.standbyCountdown = DeliverySource::kStandbyReload;
    source_.step = 4;
    source_.retryStep = 4;
    source_.fallbackStep = 4;
}

void PfLibContext::updateDelivery()
{
    if (install_.step >= 1 && install_.step < 7)
        install_.update(log_);
    if (gdeliverResult_ != 0)
        return;
    pfGdeliverUpdateSelf();
    const PfResult r = pfGdeliverGetResultSelf();
    if (r == -102 || r == 1)
        return;
    if (r != 0) {
        log_.info("Failed : gdeliver status=%d.\n", r);
        if (source_.retriesLeft == 0) {
            if (source_.fallbackStep == 2) {
                source_.retriesLeft = -1;
                source_.step = 2;
            } else {
                standby();
            }
        } else {
            if (source_.retriesLeft != -1)
                --source_.retriesLeft;
            source_.step = source_.retryStep;
            log_.info("Retry request for gdeliver: gdeliver status=%d\n", r);
        }
        return;
    }
    runSourceStep();
}

void PfLibContext::runSourceStep()
{
    DeliverySource& s = source_;
    switch (s.step) {
    case 0:
        break;
    case 1:
        if (install_.step == 7 && !install_.sameImage()) {
            log_.info("next(no release)->start_beacon");
            s.step = 2;
            s.retryStep = 2;
            s.fallbackStep = 2;
            s.retriesLeft = -1;
        }
        break;
    case 2: {
        if (!s.beaconChecked) {
            s.beaconChecked = 1;
            PfInstallSlotStatus marked{};
            std::ifstream in(config_.markerFile, std::ios::binary);
            const bool exists = in.good();
            const bool readable = exists && in.read(reinterpret_cast<char*>(&marked), sizeof marked).good();
            const bool sameRecord = readable && std::memcmp(&marked, &install_.bootSlot, sizeof marked) == 0;
            const bool cannotWrite = install_.step < 5 || install_.step > 7;
            if ((exists && cannotWrite) || sameRecord) {
                log_.info("Already started send beacon.\n");
                log_.info("next(no first)->standby");
                standby();
                break;
            }
            std::ofstream out(config_.markerFile, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(&install_.bootSlot), sizeof install_.bootSlot);
        }
        const PfResult e = pfGdeliverSelfStartBeacon(&s.beacon, 1);
        if (e != 0) {
            log_.info("pfGdeliverSelfStartBeacon: err=%d\n", e);
            log_.info("Retry start send beacon.\n");
        } else {
            log_.info("Start send beacon.\n");
            s.step = 3;
        }
        break;
    }
    case 3:
        log_.info("next->get_client_progress(standby)");
        standby();
        break;
    case 4:
        if (s.standbyCountdown > 0)
            --s.standbyCountdown;
        if (s.standbyCountdown == 0) {
            log_.info("next->get_client_progress");
            s.step = 5;
        }
        break;
    case 5:
        s.progress.clientNumber = -1;
        if (pfGdeliverSelfGetClientProgress(&s.progress, 1) == 0) {
            log_.info("next->get_client_progress(result)");
            s.step = 6;
        } else {
            log_.info("waiting get_client_progress");
        }
        break;
    case 6: {
        const std::int32_t count = s.progress.clientNumber;
        if (count <= 0) {
            log_.info("next->get_client_progress(standby)");
            standby();
        } else {
            s.clients.assign(std::size_t(count), PfGdeliverProgress{});
            s.clientIndex = 0;
            log_.info("next->get_client_progress(next)");
            s.step = 7;
            s.retryStep = 7;
            s.retriesLeft = 1;
        }
        break;
    }
    case 7: {
        PfGdeliverProgress& c = s.clients[s.clientIndex];
        c.clientNumber = std::int32_t(s.clientIndex);
        if (pfGdeliverSelfGetClientProgress(&c, 1) == 0) {
            log_.info("next->get_client_progress(result)");
            s.step = 8;
        } else {
            log_.info("waiting get_client_progress");
        }
        break;
    }
    case 8:
        if (++s.clientIndex < s.clients.size()) {
            s.step = 7;
        } else {
            log_.info("next->standby");
            standby();
        }
        break;
    default:
        break;
    }
}

void PfLibContext::enableLan()
{
    if (!lanDelivery_)
        return;
    if (source_.step == 0) {
        log_.info("enabled LAN");
        source_.step = 1;
    } else {
        log_.info("already enabled LAN");
    }
}

bool PfLibContext::startBeacon()
{
    if (source_.step == 1) {
        log_.info("next(start)->start_beacon");
        source_.step = 2;
        return true;
    }
    log_.info("already start beacon");
    return false;
}

void PfLibContext::stopDelivery()
{
    // Both waits are bounded like the start-up's: a service that stopped
    // answering must not keep the program from ending.
    pfGdeliverSelfTerminateBeacon(1);
    for (std::uint32_t i = 0; i < config_.installWaitSteps; ++i) {
        pfGdeliverUpdateSelf();
        if (pfGdeliverGetResultSelf() != 1)
            break;
        sleep(kStepMs);
    }
    source_.step = 0;
    for (std::uint32_t i = 0; (install_.step == 2 || install_.step == 4 || install_.step == 6) &&
                              i < config_.installWaitSteps;
         ++i) {
        pfInstallUpdate();
        if (pfInstallGetResult() != 1)
            break;
        sleep(kStepMs);
    }
    install_.step = 0;
}

int PfLibContext::exit()
{
    if (lanDelivery_) {
        stopDelivery();
    } else if (catcherCheck_.started) {
        for (std::uint32_t i = 0; catcherCheck_.requestPending && i < config_.installWaitSteps; ++i) {
            pfGcatcherUpdate();
            if (pfGcatcherGetResult() != 1)
                catcherCheck_.requestPending = 0;
            else
                sleep(kStepMs);
        }
        stopCatcher();
        catcherCheck_.started = 0;
    }
    if (gdeliverResult_ == 0 && pfGdeliverExitSelf() != 0)
        log_.error("Faild to pfGdeliverExit()\n");
    if (gcatcherResult_ == 0 && pfGcatcherExit() != 0)
        log_.error("Faild to pfGcatcherExit()\n");
    if (networkResult_ == 0 && pfNetworkExit() != 0)
        log_.error("Faild to pfNetworkExit()\n");
    if (installResult_ == 0 && pfInstallExit() != 0)
        log_.error("Failed to pfInstallExit()\n");
    gdeliverResult_ = gcatcherResult_ = networkResult_ = installResult_ = -1;
    if (winsock_)
        WSACleanup();
    winsock_ = false;
    return 0;
}

} // namespace app
