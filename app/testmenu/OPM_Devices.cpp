// The program's clock and sound for the setting pages.
#include "testmenu/OPM_Devices.h"

#include "cabinet/CabinetPort.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/InputDevices.h"
#include "cabinet/PlumaManager.h"
#include "cabinet/TouchPanelManager.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "media/GameSound.h"

namespace app {

namespace {
class LiveDevices final : public OPM_Devices {
public:
    void readClock(SYSTEMTIME& out) override { getLocalTime(out); }
    bool writeClock(const SYSTEMTIME& time) override { return setLocalTime(time); }
    std::uint16_t soundCueCount() override { return getSoundCueCount(); }
    void playSound(std::int32_t cue, std::uint8_t volumePercent) override { playSoundIndex(cue, volumePercent); }
    void stopSounds() override { stopAllSounds(); }
    IOBoardManager* ioBoard() override { return registry() ? registry()->getIOBoard() : nullptr; }
    CPBoardManager* cpBoard() override { return registry() ? registry()->getCPBoard() : nullptr; }
    PanelManager* panel() override { return registry() ? registry()->getPanel() : nullptr; }
    PlumaManager* cardReader() override { return PlumaManager::instance(); }

private:
    static DeviceRegistry* registry() { return DeviceRegistry::instance(); }
};
} // namespace

OPM_Devices::Touch OPM_Devices::touch()
{
    Touch t;
    DeviceRegistry* r = DeviceRegistry::instance();
    if (!r)
        return t;
    if (const TouchPanelManager* tp = r->getTouchPanel()) {
        t.touching = tp->isTouching();
        t.started = tp->isTouchStarted();
        t.x = tp->getTouchX();
        t.y = tp->getTouchY();
        t.rawX = tp->getRawTouch().x;
        t.rawY = tp->getRawTouch().y;
    }
    if (const IOMouse* m = r->getMouse())
        t.mouseClicked = m->isButtonTriggered(0);
    return t;
}

bool OPM_Devices::calibrateTouch(const TouchCalibrationPoints& samples)
{
    DeviceRegistry* r = DeviceRegistry::instance();
    TouchPanelManager* tp = r ? r->getTouchPanel() : nullptr;
    // Asked of the device first, so that a refused set leaves the manager's points as they were.
    if (!tp || !tp->getDevice() || tp->getDevice()->setCalibration(samples) != 0)
        return false;
    tp->setCalibrationPoints(samples);
    return true;
}

bool OPM_Devices::isCardServerCheckPassed()
{
    const SystemContext* s = SystemContext::instance();
    return s && s->isCardNetworkReady();
}

bool OPM_Devices::startMedalBankDnsQuery()
{
    SystemContext* s = SystemContext::instance();
    return s && s->startMedalBankDnsQuery();
}

int OPM_Devices::medalBankDnsStatus()
{
    const SystemContext* s = SystemContext::instance();
    return s ? s->getMedalBankDnsStatus() : 2;
}

bool OPM_Devices::startMedalBankConnectCheck()
{
    SystemContext* s = SystemContext::instance();
    return s && s->startMedalBankConnectCheck();
}

int OPM_Devices::medalBankConnectStatus()
{
    const SystemContext* s = SystemContext::instance();
    return s ? s->getMedalBankConnectStatus() : 2;
}

namespace {
CabinetPort* cabinetPort()
{
    CoinMedalRoutine* r = CoinMedalRoutine::instance();
    return r ? r->port() : nullptr;
}
} // namespace

// The medal-bank manager's on-demand server check, the one the start-up list runs: it asks the
// server now, so a server gone silent since the last periodic check shows as failed. Without a
// medal bank the check fails.
void OPM_Devices::requestMedalBankLinkCheck()
{
    if (CabinetPort* p = cabinetPort())
        p->startMedalBankFrontEnd();
}
int OPM_Devices::medalBankLinkCheckResult()
{
    const CabinetPort* p = cabinetPort();
    const std::uint32_t status = p ? p->medalBankFrontEndStatus() : 0;
    return status == 1 ? 1 : status == 2 ? 2 : 3;
}
bool OPM_Devices::isMedalBankBusy()
{
    const CabinetPort* p = cabinetPort();
    return p && p->isMedalBankBusy();
}

void OPM_Devices::setAllVolume(std::uint8_t percent) { setAllSoundVolume(percent); }

OPM_Devices& OPM_Devices::live()
{
    static LiveDevices devices;
    return devices;
}

} // namespace app

#include "testmenu/OPM_Cabinet.h"

app::OPM_Devices& app::OPM_Cabinet::devices() { return OPM_Devices::live(); }
