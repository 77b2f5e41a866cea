// The program's cabinet for the test pages, over the process-wide services.
#include "testmenu/OPM_Cabinet.h"

#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "framework/ModeCabinet.h"
#include "framework/SystemFlags.h"

namespace app {

std::uint32_t OPM_Cabinet::selectedTitle()
{
    BackupUserAppli* b = backup();
    const std::uint32_t t = b && b->settingVersion() ? b->settingVersion()->getSelectedGame() : 0;
    return t > 4 ? 0 : t;
}

OpmMenu* OPM_Cabinet::createLastGamePage(std::uint32_t gameIndex)
{
    const OPM_LastGameMaker make = titlePages_.lastGame[selectedTitle()];
    return make ? make(*this, gameIndex) : nullptr;
}

bool OPM_Cabinet::isOperationMode()
{
    const SystemFlags* f = SystemFlags::getInstance();
    return !f || f->isOperationMode();
}

BackupUserAppli* OPM_LiveCabinet::backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}

ErrorManager* OPM_LiveCabinet::errors() { return modeCabinet() ? modeCabinet()->errors() : nullptr; }

void OPM_LiveCabinet::setGuidePattern(std::uint32_t pattern)
{
    if (DeviceRegistry* d = DeviceRegistry::instance())
        if (PanelManager* p = d->getPanel())
            p->setGuidePattern(pattern);
}

void OPM_LiveCabinet::resetSelectorInhibit()
{
    if (DeviceRegistry* d = DeviceRegistry::instance())
        if (PanelManager* p = d->getPanel())
            p->resetSelectorInhibit();
}

void OPM_LiveCabinet::clearPulseErrorCounts()
{
    if (DeviceRegistry* d = DeviceRegistry::instance())
        if (IOBoardManager* io = d->getIOBoard())
            io->clearPulseErrorTotals();
}

void OPM_LiveCabinet::clearTitleMeters()
{
    if (CoinMedalRoutine* r = CoinMedalRoutine::instance())
        r->clearTitleMeters();
}

void OPM_LiveCabinet::clearSettings()
{
    if (CoinMedalRoutine* r = CoinMedalRoutine::instance())
        r->resetSettingsToDefault();
}

std::int64_t OPM_LiveCabinet::now() { return getCurrentTime(); }

bool OPM_LiveCabinet::isDebugTestMode()
{
    SystemFlags* f = SystemFlags::getInstance();
    return f && f->isDebugTestMode();
}

} // namespace app
