// The gamepad driver: up to four pads, two button maps, the POV hat as direction bits and dead-zoned axes.
#include "input/Input_c.h"

#include "input/Platform.h"

#include "dinput/DInput.h"

#include <cstring>
#include <iterator>

namespace amber {

namespace {

constexpr std::int32_t kDeadZone = 6144;
constexpr std::int32_t kEdgeMargin = 2048;
constexpr std::int32_t kAxisMax = 32767;

// Button byte -> mask bit, for most pads and for the special model.
constexpr std::uint16_t kGenericMap[] = {0x0010, 0x0080, 0x0040, 0x0020, 0x0200, 0x1000, 0x0100, 0x0800,
                                         0x8000, 0x4000, 0x0400, 0x2000, 0x0004, 0x0002, 0x0008, 0x0001};
constexpr std::uint16_t kSpecialMap[] = {0x0040, 0x0080, 0x0020, 0x0010, 0x0100, 0x0200, 0x0800, 0x1000,
                                         0x4000, 0x8000, 0x0400, 0x2000, 0x0004, 0x0002, 0x0008, 0x0001};
static_assert(std::size(kGenericMap) == 16 && std::size(kSpecialMap) == 16);

// POV octant (angle / 4,500, clockwise from up) -> direction bits.
constexpr std::uint32_t kPovBits[] = {0x4, 0x6, 0x2, 0xA, 0x8, 0x9, 0x1, 0x5};
static_assert(std::size(kPovBits) == 8);

struct Found {
    GUID instances[GamepadDriver::kMaxPads];
    GUID products[GamepadDriver::kMaxPads];
    int count = 0;
};

// Stores first and then decides whether to go on, so enumeration stops as soon as the last slot is
// filled and the arrays can't overflow.
BOOL collect(const DIDEVICEINSTANCEA* instance, LPVOID context)
{
    auto* found = static_cast<Found*>(context);
    found->instances[found->count] = instance->guidInstance;
    found->products[found->count] = instance->guidProduct;
    ++found->count;
    return found->count < GamepadDriver::kMaxPads ? DIENUM_CONTINUE : DIENUM_STOP;
}

BOOL setAxisRange(const DIDEVICEOBJECTINSTANCEA* object, LPVOID context)
{
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    // Addresses just the axis being enumerated. The symmetric range set here is the one deadZone()
    // scales from.
    range.diph.dwObj = object->dwType;
    range.diph.dwHow = DIPH_BYID;
    range.lMin = -kAxisMax;
    range.lMax = kAxisMax;
    static_cast<IDirectInputDevice8A*>(context)->SetProperty(DIPROP_RANGE, &range.diph);
    return DIENUM_CONTINUE;
}

} // namespace

// Cuts input to ±30719, returns 0 below 6144 and stretches the rest over the full range. 30719
// gives 24575 * 32767 / 24575 = 32767, and 16000 gives 9856 * 32767 / 24575 = 13141. The clamp
// also keeps the product within 32 bits.
std::int16_t GamepadDriver::deadZone(std::int32_t value)
{
    constexpr std::int32_t limit = kAxisMax - kEdgeMargin;
    if (value > limit)
        value = limit;
    if (value < -limit)
        value = -limit;
    std::int32_t magnitude = value < 0 ? -value : value;
    if (magnitude < kDeadZone)
        return 0;
    // Moves the value toward zero by the dead zone, so output grows from 0 at its edge instead of
    // jumping.
    std::int32_t shifted = value < 0 ? value + kDeadZone : value - kDeadZone;
    return std::int16_t(shifted * kAxisMax / (kAxisMax - kDeadZone - kEdgeMargin));
}

std::uint32_t GamepadDriver::povBits(std::uint32_t angle)
{
    // Testing the low word catches drivers that report centre as 65535 as well as those that
    // report -1. The upper bound keeps the table index below 8.
    if ((angle & 0xFFFFu) == 0xFFFFu || angle >= 36000)
        return 0; // centred
    // 9000 / 4500 = 2 gives 0x2. A diagonal such as 4500 gives 0x6, the bits of both neighbours.
    return kPovBits[angle / 4500];
}

GamepadDriver::~GamepadDriver()
{
    for (IDirectInputDevice8A*& device : _devices)
        if (device != nullptr) {
            device->Unacquire();
            device->Release();
            device = nullptr;
        }
}

bool GamepadDriver::initialize(const DriverSettings& settings)
{
    // Starts from zeroed records, so the first update() reports buttons already held as newly
    // pressed.
    clear();
    IDirectInput8A* input = amber::Platform::getDirectInput();
    if (input == nullptr)
        return false;
    Found found;
    input->EnumDevices(DI8DEVCLASS_GAMECTRL, collect, &found, DIEDFL_ATTACHEDONLY);
    for (int i = 0; i < found.count; ++i) {
        IDirectInputDevice8A* device = nullptr;
        if (FAILED(input->CreateDevice(found.instances[i], &device, nullptr)))
            continue;
        // The format has to describe DIJOYSTATE2, the structure update() reads. Format and
        // cooperative level are both set before the first Acquire().
        device->SetDataFormat(amber::Platform::getGamepadFormat());
        device->SetCooperativeLevel(settings.window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
        device->EnumObjects(setAxisRange, device, DIDFT_AXIS);
        // _count moves only for devices that were created, so the flag and the device share an
        // index even when an earlier pad was skipped and i has run ahead.
        _special[_count] = found.products[i] == settings.specialGamepad;
        _devices[_count++] = device;
    }
    return _count > 0;
}

// Returns null for a null index or one without an open device. The driver keeps no pointer to the
// handle it creates.
InputHandleAbstract* GamepadDriver::createHandle(const std::uint32_t* deviceIndex)
{
    if (deviceIndex == nullptr || *deviceIndex >= std::uint32_t(_count))
        return nullptr;
    auto* handle = new InputHandleGamepad;
    if (handle != nullptr)
        handle->setDeviceIndex(*deviceIndex);
    return handle;
}

void GamepadDriver::update()
{
    for (int i = 0; i < _count; ++i) {
        GamepadRecord& r = _records[i];
        DIJOYSTATE2 state;
        // Acquiring on each update brings back a pad lost when the window left the foreground; on
        // a pad already held it does no harm. After a failure the edges are cleared, but buttons
        // and axes keep their last values, so later changes are measured against those.
        if (FAILED(_devices[i]->Acquire()) || FAILED(_devices[i]->GetDeviceState(sizeof state, &state))) {
            r.pressed = r.released = 0;
            continue;
        }
        const std::uint16_t* map = _special[i] ? kSpecialMap : kGenericMap;
        std::uint32_t buttons = 0;
        for (int b = 0; b < 16; ++b)
            if ((state.rgbButtons[b] & 0x80) != 0)
                buttons |= map[b];
        // The hat uses the same four low bits as the last four entries of both maps, so either
        // source can set a direction.
        buttons |= povBits(state.rgdwPOV[0]);
        // Going from 0x0010 to 0x0090 leaves 0x0080 changed, which counts as pressed and not as
        // released.
        std::uint32_t changed = r.buttons ^ buttons;
        r.pressed = changed & buttons;
        r.released = changed & ~buttons;
        r.buttons = buttons;
        r.axes[0] = deadZone(state.lX);
        // DirectInput's y grows downward, so the sign is flipped to make up positive.
        r.axes[1] = deadZone(-state.lY);
        r.axes[2] = deadZone(state.lZ);
        r.axes[3] = _special[i] ? deadZone(-state.lRz) : deadZone(std::int16_t(state.rglSlider[0] - state.lRz));
    }
}

void GamepadDriver::clear() { std::memset(_records, 0, sizeof _records); }

void GamepadDriver::fetch(InputHandleAbstract* handle)
{
    if (handle == nullptr || handle->getDeviceIndex() >= std::uint32_t(kMaxPads))
        return;
    // Copies what the last update() stored, so update() has to run before fetch(). The cast relies
    // on the handle being an InputHandleGamepad, as createHandle() makes them.
    static_cast<InputHandleGamepad*>(handle)->record() = _records[handle->getDeviceIndex()];
}

} // namespace amber
