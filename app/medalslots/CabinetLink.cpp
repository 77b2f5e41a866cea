// Panel, lamps, button texts and the write-back switch for the common modes.
#include "CabinetLink.h"

#include "cabinet/DeviceRegistry.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SystemContext.h"

namespace app {

bool CabinetLink::isInputOn(std::int32_t input)
{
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
    if (system_)
        system_->setBackupWriteEnabled(on ? 1 : 0);
}

} // namespace app
