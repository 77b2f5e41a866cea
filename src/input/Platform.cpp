// The input platform: COM, DirectInput and the standard keyboard, mouse and gamepad data formats.
#include "input/Platform.h"

#include "input/InterfaceController.h"
#include "input/Input_c.h"

#include "dinput/DInput.h"

#include "win32/Com.h"

#include <cstddef>

namespace amber {

namespace {

// The formats DirectInput defines as standard, built once at start.
struct Formats {
    DIOBJECTDATAFORMAT keyboardObjects[256];
    // Three axes and four buttons.
    DIOBJECTDATAFORMAT mouseObjects[7];
    // Eight axes, four hats and 32 buttons.
    DIOBJECTDATAFORMAT gamepadObjects[44];
    // The three formats point into the arrays above, so this struct must stay where it is once
    // buildFormats has run; a copy would still point at the old arrays.
    DIDATAFORMAT keyboard;
    DIDATAFORMAT mouse;
    DIDATAFORMAT gamepad;
};

struct State {
    HWND window = nullptr;
    IDirectInput8A* directInput = nullptr;
    // True only when our own CoInitializeEx succeeded, so that terminate balances that call and
    // not one made by the caller.
    bool startedCom = false;
    Formats formats{};
};

// Null before initialize and after terminate; the getters answer null then.
State* gState = nullptr;

void buildFormats(Formats& f)
{
    // The index serves as both byte offset and instance number, so scan code 0x1E lands in byte
    // 0x1E of the 256 bytes the keyboard driver reads.
    for (DWORD i = 0; i < 256; ++i)
        f.keyboardObjects[i] = {&GUID_Key, i, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(i), 0};
    f.keyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256, 256, f.keyboardObjects};

    f.mouseObjects[0] = {&GUID_XAxis, offsetof(DIMOUSESTATE, lX), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    f.mouseObjects[1] = {&GUID_YAxis, offsetof(DIMOUSESTATE, lY), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    f.mouseObjects[2] = {&GUID_ZAxis, offsetof(DIMOUSESTATE, lZ), DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    // The first two buttons are required and the other two optional, so a mouse with two buttons
    // still fits.
    for (DWORD i = 0; i < 4; ++i)
        f.mouseObjects[3 + i] = {nullptr, DWORD(offsetof(DIMOUSESTATE, rgbButtons) + i),
                                 (i < 2 ? 0 : DIDFT_OPTIONAL) | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0};
    f.mouse = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, sizeof(DIMOUSESTATE), 7, f.mouseObjects};

    // The order must follow the LONG members at the start of DIJOYSTATE2, since each offset is
    // just the index times the size: Rz, index 5, is at byte 20. The two slider entries fill
    // rglSlider[0] and rglSlider[1].
    const GUID* axes[8] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RxAxis,
                           &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
    int n = 0;
    for (DWORD i = 0; i < 8; ++i)
        f.gamepadObjects[n++] = {axes[i], DWORD(i * sizeof(LONG)), DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    for (DWORD i = 0; i < 4; ++i)
        f.gamepadObjects[n++] = {&GUID_POV, DWORD(offsetof(DIJOYSTATE2, rgdwPOV) + i * sizeof(DWORD)),
                                 DIDFT_OPTIONAL | DIDFT_POV | DIDFT_ANYINSTANCE, 0};
    for (DWORD i = 0; i < 32; ++i)
        f.gamepadObjects[n++] = {nullptr, DWORD(offsetof(DIJOYSTATE2, rgbButtons) + i),
                                 DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0};
    f.gamepad = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, sizeof(DIJOYSTATE2), DWORD(n),
                 f.gamepadObjects};
}

} // namespace

bool Platform::initialize(const InterfaceConfig* config)
{
    if (config == nullptr) {
        reportError("Platform::initialize() Invalid argument");
        return false;
    }
    // A second call keeps the first state and ignores the new settings.
    if (gState != nullptr)
        return true;
    gState = new State;
    gState->window = config->window;
    if (config->comStarted == 0)
        gState->startedCom = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    buildFormats(gState->formats);
    void* created = nullptr;
    // A failure here still returns true; getDirectInput then gives null, which makes the keyboard
    // and mouse drivers fail their own initialize.
    if (SUCCEEDED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr)))
        gState->directInput = static_cast<IDirectInput8A*>(created);
    return true;
}

void Platform::terminate()
{
    if (gState == nullptr)
        return;
    // DirectInput is a COM object, so it is released before COM is ended.
    if (gState->directInput != nullptr)
        gState->directInput->Release();
    if (gState->startedCom)
        CoUninitialize();
    delete gState;
    gState = nullptr;
}

IDirectInput8A* amber::Platform::getDirectInput() { return gState != nullptr ? gState->directInput : nullptr; }

HWND amber::Platform::getWindow() { return gState != nullptr ? gState->window : nullptr; }

const DIDATAFORMAT* amber::Platform::getKeyboardFormat() { return gState != nullptr ? &gState->formats.keyboard : nullptr; }

const DIDATAFORMAT* amber::Platform::getMouseFormat() { return gState != nullptr ? &gState->formats.mouse : nullptr; }

const DIDATAFORMAT* amber::Platform::getGamepadFormat() { return gState != nullptr ? &gState->formats.gamepad : nullptr; }

} // namespace amber
