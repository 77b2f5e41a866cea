// Panel, lamps, button texts and the write-back switch for the common modes.
#include "CabinetLink.h"

#include <cstdio>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/CPBoardManager.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/SystemClock.h"
#include "media/GameSound.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SystemContext.h"
#include "ProgramTitleCatalog.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Host.h"

namespace app {

bool CabinetLink::isInputOn(std::int32_t input)
{
    // Without a registry or a panel the input reads as off; isInputTriggered answers the same way.
    PanelManager* panel = devices_ ? devices_->getPanel() : nullptr;
    return panel && panel->isOn(input);
}

bool CabinetLink::isInputTriggered(std::int32_t input)
{
    PanelManager* panel = devices_ ? devices_->getPanel() : nullptr;
    return panel && panel->isTriggered(input);
}

void CabinetLink::allLampsOn()
{
    if (PanelManager* panel = devices_ ? devices_->getPanel() : nullptr)
        panel->allLampsOn();
}

void CabinetLink::allLampsOff()
{
    if (PanelManager* panel = devices_ ? devices_->getPanel() : nullptr)
        panel->allLampsOff();
}

void CabinetLink::setButtonTextBytes(std::uint32_t display, std::size_t length, const std::uint8_t* bytes)
{
    if (PanelManager* panel = devices_ ? devices_->getPanel() : nullptr)
        panel->setButtonTextBytes(display, length, bytes);
}

void CabinetLink::setBackupWriteEnabled(bool on)
{
    // Without a system context the switch is dropped, not kept for later.
    if (system_)
        system_->setBackupWriteEnabled(on ? 1 : 0);
}

void CabinetLink::inhibitSelectors()
{
    if (PanelManager* panel = devices_ ? devices_->getPanel() : nullptr) {
        // Selectors 0 and 1 are both inhibited here; nothing in this class lifts the inhibit
        // directly.
        panel->setSelectorInhibit(0, true);
        panel->setSelectorInhibit(1, true);
    }
}

void CabinetLink::stopPayout()
{
    if (IOBoardManager* board = devices_ ? devices_->getIOBoard() : nullptr)
        board->requestPayoutStop();
}

void CabinetLink::playErrorCueRepeating()
{
    // The check lets a caller repeat this every frame: a cue still sounding is left alone, and one
    // that has ended is started again.
    if (!isSoundPlayingByName("ERROR"))
        playSoundByName("ERROR");
}

void CabinetLink::stopErrorCue() { stopSoundByName("ERROR"); }

bool CabinetLink::isAttendantPayPending()
{
    BackupUserAppli* backup = system_ ? system_->backup() : nullptr;
    // Any nonzero cause byte counts as pending. With no system context or no backup the answer is
    // false, the same as for no hand pay.
    return backup && backup->common()->data()[common_offset::HandPayCause] != 0;
}

void CabinetLink::completeAttendantPay()
{
    if (coinMedal_)
        coinMedal_->completeAttendantPay();
}

void CabinetLink::updateSelectorLockouts()
{
    if (coinMedal_)
        coinMedal_->updateSelectorLockouts();
}

void CabinetLink::recordTroubleReset()
{
    BackupUserAppli* backup = system_ ? system_->backup() : nullptr;
    if (!backup)
        return;
    BackupSysMeter& sys = *backup->sysMeter();
    sys.set64(sysmeter_offset::LastTroubleReset, std::uint64_t(getCurrentTime()));
    // The count is read back from the meter block and stored one higher, so 4 becomes 5; the time
    // beside it is overwritten and keeps only the latest reset.
    sys.set32(sysmeter_offset::TroubleResetTimes, sys.get32(sysmeter_offset::TroubleResetTimes) + 1);
}

void CabinetLink::resendButtonTexts()
{
    // This goes to the CP board, while the texts themselves are set and read through the panel.
    if (CPBoardManager* board = devices_ ? devices_->getCPBoard() : nullptr)
        board->markAllTextsDirty();
}

void CabinetLink::getButtonTextBytes(std::uint32_t display, std::size_t capacity, std::uint8_t* out)
{
    if (PanelManager* panel = devices_ ? devices_->getPanel() : nullptr)
        panel->getButtonText(display, capacity, out);
    else
        ModeCabinet::getButtonTextBytes(display, capacity, out);
}

// The app:: prefix reaches the free function. Without it the name would find this member and
// recurse; applyTitleSettings needs its prefix for the same reason.
void CabinetLink::stopAllSounds() { app::stopAllSounds(); }

void CabinetLink::applyTitleSettings() { app::applyTitleSettings(); }

std::string CabinetLink::mainBoardId() { return system_ ? system_->getMainId() : std::string(); }

std::string CabinetLink::localDateTime()
{
    // The clock is read once for both parts. Two reads around midnight could join the old date to
    // the new time.
    const std::int64_t now = getCurrentTime();
    // Two texts of at most 31 characters, the space and the terminator make 64, so the joined text
    // always fits.
    char date[32], time[32], both[64];
    formatDate(date, sizeof date, now);
    formatTime(time, sizeof time, now);
    std::snprintf(both, sizeof both, "%s %s", date, time);
    return both;
}

SystemMenuTest* CabinetLink::createSystemMenuTest() { return OPM_Host::createLive(programTitlePageCatalog()); }

void CabinetLink::setExitAfterTestMenu()
{
    if (system_)
        system_->setExitAfterTestMenu();
}

} // namespace app
