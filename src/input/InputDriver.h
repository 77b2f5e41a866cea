// Input drivers and their creators: one driver per device kind, polled once per frame.
#pragma once

#include "basalt/Platform.h"

#include "win32/Guid.h"
#include "win32/Types.h"

#include <cstdint>

namespace amber {

class InputHandleAbstract;

enum DeviceType : std::uint32_t {
    kDeviceKeyboard = 0,
    kDeviceMouse = 1,
    kDeviceGamepad = 2,
    kDevicePointer = 3, // a fourth type that no driver of this library reports
    kDeviceTypeCount = 4,
};

enum RequestResult : int {
    kRequestOk = 0,
    kRequestBadArguments = 1,
    kRequestUnknownCommand = 2,
};
constexpr std::uint32_t kRequestDeviceType = 0; // the one command: answers the device type

// What initialize gives a driver.
struct DriverSettings {
    HWND window = nullptr;
    std::int32_t offsetX = 0, offsetY = 0; // mouse: subtracted from the cursor
    float scaleX = 1.0f, scaleY = 1.0f;    // mouse: the position is divided by them
    GUID specialGamepad{};                 // gamepad: product of the model with its own button map
};

// Device records, as fetch copies them into handles.
struct KeyboardRecord {
    std::uint8_t down[256]; // 0 up, 1 went down in this poll, 2 held down
    std::uint8_t up[256];   // 0 down, 1 came up in this poll, 2 stays up
    std::uint8_t raw[256];  // 0x80 down
};

struct MouseRecord {
    std::uint32_t buttons; // bit 0 left, bit 1 right, bit 2 middle
    std::uint32_t pressed;
    std::uint32_t released;
    std::int32_t x, y, dx, dy;
    std::int32_t wheel; // +1, -1 or 0
};

struct GamepadRecord {
    std::uint32_t buttons; // 16-bit mask
    std::uint32_t pressed;
    std::uint32_t released;
    std::int16_t axes[4];
};

class InputDriverAbstract : public ore::Platform {
public:
    InputDriverAbstract() = default;
    virtual ~InputDriverAbstract() = default;
    InputDriverAbstract(const InputDriverAbstract&) = delete;
    InputDriverAbstract& operator=(const InputDriverAbstract&) = delete;

    virtual const char* getName() = 0;
    virtual bool initialize(const DriverSettings& settings) = 0;
    virtual std::uint32_t getDeviceCount() = 0;
    virtual InputHandleAbstract* createHandle(const std::uint32_t* deviceIndex) = 0;
    virtual void update() = 0;
    virtual void clear() = 0;
    virtual void fetch(InputHandleAbstract* handle) = 0;
    virtual int onMessage(UINT message, std::uintptr_t wParam, std::intptr_t lParam);
    virtual int requestControl(std::uint32_t command, const void* inBuffer, std::uint32_t inSize, void* outBuffer,
                               std::uint32_t* outSize);

protected:
    virtual std::uint32_t getDeviceType() const = 0;
};

// Makes one driver and its handles.
class CreateCallback : public ore::Platform {
public:
    CreateCallback() = default;
    virtual ~CreateCallback() = default;
    CreateCallback(const CreateCallback&) = delete;
    CreateCallback& operator=(const CreateCallback&) = delete;

    virtual InputDriverAbstract* createDriver() = 0;
    virtual InputHandleAbstract* createHandle(InputDriverAbstract* driver, std::uint32_t deviceIndex);

    void setWindow(HWND window) { _settings.window = window; }

protected:
    DriverSettings _settings;
};

class KeyboardInitializer : public CreateCallback {
public:
    InputDriverAbstract* createDriver() override;
};

class MouseInitializer : public CreateCallback {
public:
    MouseInitializer(std::int32_t offsetX, std::int32_t offsetY, float scaleX, float scaleY);
    InputDriverAbstract* createDriver() override;
};

class GamepadInitializer : public CreateCallback {
public:
    explicit GamepadInitializer(const GUID& specialModel);
    InputDriverAbstract* createDriver() override;
};

} // namespace amber
