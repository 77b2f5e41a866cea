// The input entry point: brings up the devices, sorts their handles by type and drives the per-frame update.
#pragma once

#include "input/InputDriver.h"
#include "input/InputHandle.h"
#include "input/VirtualPointingDevice.h"

#include <cstdint>

namespace amber {

struct InterfaceConfig {
    std::uint8_t keyboard = 0;
    std::uint8_t mouse = 0;
    std::uint8_t gamepad = 0;
    std::int32_t mouseOffsetX = 0, mouseOffsetY = 0;
    float mouseScaleX = 1.0f, mouseScaleY = 1.0f;
    CreateCallback** extraCreators = nullptr; // null-terminated; deleted after use
    HWND window = nullptr;
    std::uint8_t comStarted = 0; // 0: the library starts COM and ends it
    GUID specialGamepad{};       // product of the gamepad model with its own button map
};

class InterfaceController : public ore::Platform {
public:
    static constexpr int kMaxHandles = 8; // per device type

    // Does nothing when a controller exists.
    static void initialize(const InterfaceConfig* config);
    static void update();
    static void terminate();
    static InterfaceController* getInstance();

    static InputHandleKeyboard* getKeyboardHandle(std::uint32_t index);
    static InputHandleMouse* getHandle(std::uint32_t index); // of the mouse list
    static InputHandleGamepad* getGamepadHandle(std::uint32_t index);
    static VirtualPointingDevice* getPointingDevice();
    // The window procedure hands every message to the drivers (the mouse reads its wheel here).
    static void onMessage(UINT message, std::uintptr_t wParam, std::intptr_t lParam);

    InputHandleAbstract* getListHandle(std::uint32_t type, std::uint32_t index) const;
    std::uint32_t getListCount(std::uint32_t type) const;
    bool isValid() const { return _valid; }

private:
    InterfaceController() = default;
    void append(std::uint32_t type, InputHandleAbstract* handle);

    InputHandleAbstract* _lists[kDeviceTypeCount][kMaxHandles] = {};
    std::uint32_t _counts[kDeviceTypeCount] = {};
    VirtualPointingDevice _pointer;
    bool _valid = true;
};

} // namespace amber
