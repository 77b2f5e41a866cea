// What the service managers reach each frame: the current screen's objects by class name, the panel, inputs and cues.
#pragma once

#include "cabinet/CabinetPort.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DeviceRegistry.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"

namespace app::service_screen {

// Null when the current screen has no such object (the manager then leaves its frame alone).
template <class T> T* find(const char* name)
{
    GameObjectManager* objects = objectManager();
    return objects != nullptr ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}

inline PanelManager* panel()
{
    DeviceRegistry* devices = DeviceRegistry::instance();
    return devices != nullptr ? devices->getPanel() : nullptr;
}

inline CabinetPort* port()
{
    CoinMedalRoutine* routine = CoinMedalRoutine::instance();
    return routine != nullptr ? routine->port() : nullptr;
}

inline bool isTriggered(std::int32_t input) { return port() != nullptr && port()->isTriggered(input); }
inline bool isOn(std::int32_t input) { return port() != nullptr && port()->isOn(input); }

inline void playCue(const char* name)
{
    if (CabinetPort* p = port())
        p->playCue(name);
}

inline void stopCue(const char* name)
{
    if (CabinetPort* p = port())
        p->stopCue(name);
}

} // namespace app::service_screen
