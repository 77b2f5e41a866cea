// Library-private parts of input: the driver and handle registries, the drivers and the report helper.
#pragma once

#include "input/InputDriver.h"
#include "input/InputHandle.h"

#include <map>
#include <set>
#include <string>

// Ties drivers and handles together through two registries and declares the keyboard, mouse and
// gamepad drivers kept in one of them. A handle finds its driver by name while it is being
// constructed, so drivers are registered first. The controller then updates the drivers and has
// them fetch into the live handles. Both registries hold raw pointers and delete what is left in
// them when destroyed.
struct IDirectInputDevice8A;

namespace amber {

// "[oreInput] " + text, as an error or a warning.
void reportError(const char* text);
void reportWarning(const char* text);

// Drivers by name, unique, walked in the order of their names.
class DriverRegistry {
public:
    static DriverRegistry* get();
    static void create();
    static void destroy(); // deletes every driver

    // Takes ownership only when it returns true; on false the driver still belongs to the caller.
    bool add(InputDriverAbstract* driver);
    InputDriverAbstract* find(const char* name) const;
    const std::map<std::string, InputDriverAbstract*>& drivers() const { return _drivers; }

private:
    // The keys are copies of the names, so lookup compares text, not addresses.
    std::map<std::string, InputDriverAbstract*> _drivers;
};

// The live handles; ending input deletes the ones still alive.
class InputHandleManager {
public:
    static InputHandleManager* get();
    static void create();
    static void destroy();

    void add(InputHandleAbstract* handle) { _handles.insert(handle); }
    // Only forgets the handle without deleting it; a handle that is not in the set is ignored.
    void remove(InputHandleAbstract* handle) { _handles.erase(handle); }
    // No handle may be released while this set is being walked, since release erases from it.
    const std::set<InputHandleAbstract*>& handles() const { return _handles; }

private:
    std::set<InputHandleAbstract*> _handles;
};

// The three drivers of this library.
class KeyboardDriver final : public InputDriverAbstract {
public:
    ~KeyboardDriver() override;
    // Must match the name that InputHandleKeyboard passes to its base constructor, or its handles
    // find no driver.
    const char* getName() override { return "Keyboard"; }
    bool initialize(const DriverSettings& settings) override;
    // The controller asks for this many handles, so a driver without a device gets none.
    std::uint32_t getDeviceCount() override { return _device != nullptr ? 1 : 0; }
    InputHandleAbstract* createHandle(const std::uint32_t* deviceIndex) override;
    void update() override;
    void clear() override;
    void fetch(InputHandleAbstract* handle) override;

protected:
    std::uint32_t getDeviceType() const override { return kDeviceKeyboard; }

private:
    IDirectInputDevice8A* _device = nullptr;
    KeyboardRecord _record{};
};

class MouseDriver final : public InputDriverAbstract {
public:
    // Sizes both arrays below, so _count must not go past 2.
    static constexpr int kMaxMice = 2;
    ~MouseDriver() override;
    const char* getName() override { return "Mouse"; }
    bool initialize(const DriverSettings& settings) override;
    std::uint32_t getDeviceCount() override { return std::uint32_t(_count); }
    InputHandleAbstract* createHandle(const std::uint32_t* deviceIndex) override;
    void update() override;
    void clear() override;
    void fetch(InputHandleAbstract* handle) override;
    int onMessage(UINT message, std::uintptr_t wParam, std::intptr_t lParam) override;

protected:
    std::uint32_t getDeviceType() const override { return kDeviceMouse; }

private:
    IDirectInputDevice8A* _devices[kMaxMice] = {};
    MouseRecord _records[kMaxMice] = {};
    int _count = 0;
    // Held by value because the creator that owns the original settings is deleted at the end of
    // start-up.
    DriverSettings _settings;
    std::int32_t _pendingWheel = 0;
};

class GamepadDriver final : public InputDriverAbstract {
public:
    // Stays within the controller's 8 list places per type, so this driver's pads all fit when no
    // other gamepad driver is added.
    static constexpr int kMaxPads = 4;
    ~GamepadDriver() override;
    const char* getName() override { return "Gamepad"; }
    bool initialize(const DriverSettings& settings) override;
    std::uint32_t getDeviceCount() override { return std::uint32_t(_count); }
    InputHandleAbstract* createHandle(const std::uint32_t* deviceIndex) override;
    void update() override;
    void clear() override;
    void fetch(InputHandleAbstract* handle) override;

    static std::int16_t deadZone(std::int32_t value);
    static std::uint32_t povBits(std::uint32_t angle);

protected:
    // Selects the controller list for this driver's handles, whose getter casts them to
    // InputHandleGamepad.
    std::uint32_t getDeviceType() const override { return kDeviceGamepad; }

private:
    IDirectInputDevice8A* _devices[kMaxPads] = {};
    bool _special[kMaxPads] = {};
    GamepadRecord _records[kMaxPads] = {};
    int _count = 0;
};

} // namespace amber
