// Input handles: an application's per-frame view of one keyboard, mouse or gamepad, and the key codes.
#pragma once

#include "input/InputDriver.h"

#include <cstdint>

namespace amber {

// Key codes: ' ' the space bar, '0'..'9' and 'A'..'Z' (either case) their
// keys, and the codes below for the others.
enum KeyCode : std::uint8_t {
    kKeyF1 = 128, // to kKeyF10 = 137
    kKeyF11 = 138,
    kKeyF12 = 139,
    kKeyShift = 140, // either side
    kKeyCtrl = 141,  // either side
    kKeyTab = 142,
    kKeyAlt = 143, // either side
    kKeyBackspace = 144,
    kKeyEnter = 145,
    kKeyEscape = 146,
    kKeyInsert = 147,
    kKeyDelete = 148,
    kKeyHome = 149,
    kKeyEnd = 150,
    kKeyPageUp = 151,
    kKeyPageDown = 152,
    kKeyUp = 153,
    kKeyDown = 154,
    kKeyLeft = 155,
    kKeyRight = 156,
    kKeySpace = 157,
    kKeyNumpad0 = 158, // to kKeyNumpad9 = 167
    kKeyCodeEnd = 168,
};

class InputHandleAbstract : public ore::Platform {
public:
    // Finds its driver by name and enters the handle registry.
    explicit InputHandleAbstract(const char* driverName);
    virtual ~InputHandleAbstract();
    InputHandleAbstract(const InputHandleAbstract&) = delete;
    InputHandleAbstract& operator=(const InputHandleAbstract&) = delete;

    virtual const char* getDriverName();
    virtual InputDriverAbstract* getDriver();
    // Leaves the handle registry, then destroys the handle.
    virtual void release();
    virtual void destroy();

    std::uint32_t getDeviceIndex() const { return _deviceIndex; }
    void setDeviceIndex(std::uint32_t index) { _deviceIndex = index; }

protected:
    std::uint32_t _deviceIndex = 0;
    InputDriverAbstract* _driver; // first word of the state block
};

class InputHandleKeyboard : public InputHandleAbstract {
public:
    InputHandleKeyboard();
    virtual bool isOn(std::uint8_t key);
    virtual bool isOff(std::uint8_t key);
    virtual bool isTriggered(std::uint8_t key);
    virtual bool isReleased(std::uint8_t key);
    // Writes 1 or 0 at each key code's own position; false for a null
    // buffer or one of fewer than 168 bytes.
    virtual bool getKeyMap(std::uint8_t* buffer, std::uint32_t size);

    KeyboardRecord& record() { return _record; }

private:
    KeyboardRecord _record{};
};

class InputHandleMouse : public InputHandleAbstract {
public:
    InputHandleMouse();
    virtual bool isOn(std::uint32_t button);
    virtual bool isOff(std::uint32_t button);
    virtual bool isTriggered(std::uint32_t button);
    virtual bool isReleased(std::uint32_t button);
    virtual std::int32_t getX();
    virtual std::int32_t getY();
    virtual std::int32_t getDX();
    virtual std::int32_t getDY();
    virtual std::int32_t getWheel();

    MouseRecord& record() { return _record; }

private:
    MouseRecord _record{};
};

class InputHandleGamepad : public InputHandleAbstract {
public:
    InputHandleGamepad();
    virtual bool isOn(std::uint32_t bit);
    virtual bool isOff(std::uint32_t bit);
    virtual bool isTriggered(std::uint32_t bit);
    virtual bool isReleased(std::uint32_t bit);
    virtual std::int16_t getAxis0();
    virtual std::int16_t getAxis1();
    virtual std::int16_t getAxis2();
    virtual std::int16_t getAxis3();

    GamepadRecord& record() { return _record; }

private:
    GamepadRecord _record{};
};

// Gamepad button bits of the generic map.
enum GamepadBit : std::uint32_t {
    kPadLeft = 0x0001,
    kPadRight = 0x0002,
    kPadUp = 0x0004,
    kPadDown = 0x0008,
};

} // namespace amber
