// Input handles: registry membership, key-code lookup and the queries on each device's record.
#include "input/InputHandle.h"

#include "input/Input_c.h"

#include <iterator>

namespace amber {

namespace {

// Scan codes of the letters A to Z, in alphabet order.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Scan codes of the key codes 128 to 167; a second code for either-side keys.
struct Scan {
    std::uint8_t first;
    std::uint8_t second; // 0: none
};
// Indexed by key code minus 128, so the entries must keep the order of KeyCode: kKeyShift is 140
// and reads entry 12, the pair 0x2A and 0x36.
constexpr Scan kCodeScan[kKeyCodeEnd - kKeyF1] = {
    {0x3B, 0}, {0x3C, 0}, {0x3D, 0}, {0x3E, 0}, {0x3F, 0}, {0x40, 0}, {0x41, 0}, {0x42, 0}, {0x43, 0}, {0x44, 0},
    {0x57, 0}, {0x58, 0},                   // F11, F12
    {0x2A, 0x36}, {0x1D, 0x9D}, {0x0F, 0},  // Shift, Ctrl, Tab
    {0x38, 0xB8}, {0x0E, 0}, {0x1C, 0},     // Alt, Backspace, Enter
    {0x01, 0}, {0xD2, 0}, {0xD3, 0},        // Escape, Insert, Delete
    {0xC7, 0}, {0xCF, 0}, {0xC9, 0}, {0xD1, 0}, // Home, End, Page Up, Page Down
    {0xC8, 0}, {0xD0, 0}, {0xCB, 0}, {0xCD, 0}, // arrows
    {0x39, 0},                                  // Space
    {0x52, 0}, {0x4F, 0}, {0x50, 0}, {0x51, 0}, {0x4B, 0}, {0x4C, 0}, {0x4D, 0}, {0x47, 0}, {0x48, 0}, {0x49, 0},
};
static_assert(std::size(kCodeScan) == kKeyCodeEnd - kKeyF1);

// The one or two scan codes of a key code; false for a code outside the table.
bool scanCodes(std::uint8_t key, Scan& scan)
{
    if (key == ' ') {
        scan = {0x39, 0};
    } else if (key == '0') {
        // Zero follows nine in the scan codes, so it cannot share the formula below: '1' gives
        // 0x02, '9' gives 0x0A and '0' comes next with 0x0B.
        scan = {0x0B, 0};
    } else if (key >= '1' && key <= '9') {
        scan = {std::uint8_t(0x02 + (key - '1')), 0};
    } else if (key >= 'A' && key <= 'Z') {
        scan = {kLetterScan[key - 'A'], 0};
    } else if (key >= 'a' && key <= 'z') {
        scan = {kLetterScan[key - 'a'], 0};
    } else if (key >= kKeyF1 && key < kKeyCodeEnd) {
        scan = kCodeScan[key - kKeyF1];
    } else {
        // Each query with an unlisted code, such as '-' or 168, reports an error and leaves scan
        // unset, so callers must test the result before reading it.
        reportError("Irregal character\n");
        return false;
    }
    return true;
}

// Runs a test on the one or two scan codes of a key and joins the answers with "or". If left Shift
// is held while right Shift goes down, down[0x2A] is 2 but down[0x36] is 1, so
// isTriggered(kKeyShift) is true.
template <class Test>
bool either(std::uint8_t key, Test test)
{
    Scan scan;
    if (!scanCodes(key, scan))
        return false;
    // A second code of 0 means there is none; without the check, entry 0 of the record would be
    // tested as if it were a key.
    return test(scan.first) || (scan.second != 0 && test(scan.second));
}

} // namespace

// The driver is looked up once, here, so it must already be registered under this name. Otherwise
// _driver stays null and the controller's update passes the handle over.
InputHandleAbstract::InputHandleAbstract(const char* driverName)
    : _driver(DriverRegistry::get() != nullptr ? DriverRegistry::get()->find(driverName) : nullptr)
{
    if (InputHandleManager* manager = InputHandleManager::get())
        manager->add(this);
}

InputHandleAbstract::~InputHandleAbstract() = default;

const char* InputHandleAbstract::getDriverName() { return _driver != nullptr ? _driver->getName() : nullptr; }

InputDriverAbstract* InputHandleAbstract::getDriver() { return _driver; }

void InputHandleAbstract::release()
{
    // The handle leaves the set before it is deleted, or the next update would walk over a
    // dangling pointer.
    if (InputHandleManager* manager = InputHandleManager::get())
        manager->remove(this);
    destroy();
}

// Needs a handle made with new, and nothing may touch it afterwards. Called directly, it bypasses
// the removal that release does first.
void InputHandleAbstract::destroy() { delete this; }

// ---- keyboard ----

InputHandleKeyboard::InputHandleKeyboard() : InputHandleAbstract("Keyboard") {}

bool InputHandleKeyboard::isOn(std::uint8_t key)
{
    return either(key, [this](std::uint8_t s) { return (_record.raw[s] & 0x80) != 0; });
}

// Not simply the opposite of isOn: an unknown code answers false to both. For a two-sided key both
// codes must be up, so holding right Ctrl alone is enough to make this false.
bool InputHandleKeyboard::isOff(std::uint8_t key)
{
    Scan scan;
    if (!scanCodes(key, scan))
        return false;
    return (_record.raw[scan.first] & 0x80) == 0 && (scan.second == 0 || (_record.raw[scan.second] & 0x80) == 0);
}

bool InputHandleKeyboard::isTriggered(std::uint8_t key)
{
    return either(key, [this](std::uint8_t s) { return _record.down[s] == 1; });
}

// With both Shift keys held, letting one go makes this true while isOn is true as well, because
// each side is tested separately.
bool InputHandleKeyboard::isReleased(std::uint8_t key)
{
    return either(key, [this](std::uint8_t s) { return _record.up[s] == 1; });
}

bool InputHandleKeyboard::getKeyMap(std::uint8_t* buffer, std::uint32_t size)
{
    // Refuses before anything is written. On success only positions 48 to 57, 65 to 90 and 128 to
    // 167 are set; the rest of the buffer keeps its old contents.
    if (buffer == nullptr || size < kKeyCodeEnd)
        return false;
    for (int c = '0'; c <= '9'; ++c)
        buffer[c] = isOn(std::uint8_t(c)) ? 1 : 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        buffer[c] = isOn(std::uint8_t(c)) ? 1 : 0;
    for (int c = kKeyF1; c <= kKeySpace; ++c)
        buffer[c] = isOn(std::uint8_t(c)) ? 1 : 0;
    // Reads the table directly, since the numpad keys have one scan code each: kKeyNumpad0 is 158,
    // entry 30, scan code 0x52.
    for (int c = kKeyNumpad0; c < kKeyCodeEnd; ++c)
        buffer[c] = _record.raw[kCodeScan[c - kKeyF1].first] != 0 ? 1 : 0;
    return true;
}

// ---- mouse ----

InputHandleMouse::InputHandleMouse() : InputHandleAbstract("Mouse") {}

// The remainder keeps the shift below the width of the mask, as a shift by 32 or more is
// undefined. Button 33 therefore asks about bit 1.
bool InputHandleMouse::isOn(std::uint32_t button) { return (_record.buttons >> (button % 32) & 1u) != 0; }
bool InputHandleMouse::isOff(std::uint32_t button) { return !isOn(button); }
bool InputHandleMouse::isTriggered(std::uint32_t button) { return (_record.pressed >> (button % 32) & 1u) != 0; }
bool InputHandleMouse::isReleased(std::uint32_t button) { return (_record.released >> (button % 32) & 1u) != 0; }
std::int32_t InputHandleMouse::getX() { return _record.x; }
std::int32_t InputHandleMouse::getY() { return _record.y; }
std::int32_t InputHandleMouse::getDX() { return _record.dx; }
std::int32_t InputHandleMouse::getDY() { return _record.dy; }
std::int32_t InputHandleMouse::getWheel() { return _record.wheel; }

// ---- gamepad ----

InputHandleGamepad::InputHandleGamepad() : InputHandleAbstract("Gamepad") {}

// Takes a bit number, not a GamepadBit mask: kPadUp is 0x0004, so it is queried as 2.
bool InputHandleGamepad::isOn(std::uint32_t bit) { return (_record.buttons >> (bit % 32) & 1u) != 0; }
bool InputHandleGamepad::isOff(std::uint32_t bit) { return !isOn(bit); }
bool InputHandleGamepad::isTriggered(std::uint32_t bit) { return (_record.pressed >> (bit % 32) & 1u) != 0; }
bool InputHandleGamepad::isReleased(std::uint32_t bit) { return (_record.released >> (bit % 32) & 1u) != 0; }
std::int16_t InputHandleGamepad::getAxis0() { return _record.axes[0]; }
std::int16_t InputHandleGamepad::getAxis1() { return _record.axes[1]; }
std::int16_t InputHandleGamepad::getAxis2() { return _record.axes[2]; }
std::int16_t InputHandleGamepad::getAxis3() { return _record.axes[3]; }

} // namespace amber
