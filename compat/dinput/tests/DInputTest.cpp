// Tests of the DirectInput stand-in: enumeration, formats, acquisition and states over both backends.
#include "testing/Require.h"
#include "dinput/DInput.h"
#include "dinput/FakeInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Created {
    IDirectInput8A* input = nullptr;
    Created()
    {
        void* out = nullptr;
        EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr), DI_OK);
        input = static_cast<IDirectInput8A*>(out);
    }
    ~Created()
    {
        if (input != nullptr)
            input->Release();
    }
};

std::vector<DIDEVICEINSTANCEA> enumerate(IDirectInput8A* input, DWORD deviceClass)
{
    std::vector<DIDEVICEINSTANCEA> found;
    input->EnumDevices(
        deviceClass,
        [](const DIDEVICEINSTANCEA* instance, LPVOID context) -> BOOL {
            static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
            return DIENUM_CONTINUE;
        },
        &found, DIEDFL_ATTACHEDONLY);
    return found;
}

DIDATAFORMAT formatOfSize(DWORD size) { return DIDATAFORMAT{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, size, 0, nullptr}; }

// A device with its standard format, acquired as the input library acquires it; null on any failure.
IDirectInputDevice8A* acquired(IDirectInput8A* input, const GUID& instance, DWORD stateSize)
{
    IDirectInputDevice8A* device = nullptr;
    if (input->CreateDevice(instance, &device, nullptr) != DI_OK)
        return nullptr;
    DIDATAFORMAT format = formatOfSize(stateSize);
    if (device->SetDataFormat(&format) != DI_OK ||
        device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) != DI_OK ||
        device->Acquire() != DI_OK) {
        device->Release();
        return nullptr;
    }
    return device;
}

} // namespace

TEST(DInput, CreationChecksVersionAndInterface)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &out, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &out, nullptr), E_NOINTERFACE);
}

TEST(DInput, FakeDevicesThroughTheInterfaces)
{
    dinput::FakeInput fake;
    int kb = fake.addKeyboard();
    fake.addMouse();
    int pad = fake.addGamepad(GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    dinput::setBackend(&fake);
    {
        Created di;
        EXPECT_EQ(enumerate(di.input, DI8DEVCLASS_KEYBOARD).size(), 1u);
        EXPECT_EQ(enumerate(di.input, DI8DEVCLASS_POINTER).size(), 1u);
        auto pads = enumerate(di.input, DI8DEVCLASS_GAMECTRL);
        ASSERT_EQ(pads.size(), 1u);
        EXPECT_EQ(pads[0].guidProduct, (GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}));
        EXPECT_EQ(enumerate(di.input, DI8DEVCLASS_ALL).size(), 3u);

        IDirectInputDevice8A* keyboard = nullptr;
        ASSERT_EQ(di.input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
        std::uint8_t keys[256];
        EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM); // no format yet
        DIDATAFORMAT wrong = formatOfSize(16), right = formatOfSize(256);
        EXPECT_EQ(keyboard->SetDataFormat(&wrong), DIERR_INVALIDPARAM);
        EXPECT_EQ(keyboard->SetDataFormat(&right), DI_OK);
        EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
        EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_NOTACQUIRED);
        EXPECT_EQ(keyboard->Acquire(), DI_OK);
        EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
        fake.setKey(kb, 0x1E, true);
        ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
        EXPECT_EQ(keys[0x1E], 0x80);
        EXPECT_EQ(keyboard->GetDeviceState(16, keys), DIERR_INVALIDPARAM);
        fake.setLost(kb, true);
        EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_INPUTLOST);
        EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
        fake.setLost(kb, false);
        EXPECT_EQ(keyboard->Acquire(), DI_OK);
        keyboard->Release();

        IDirectInputDevice8A* gamepad = nullptr;
        ASSERT_EQ(di.input->CreateDevice(pads[0].guidInstance, &gamepad, nullptr), DI_OK);
        DIDATAFORMAT padFormat = formatOfSize(sizeof(DIJOYSTATE2));
        gamepad->SetDataFormat(&padFormat);
        DIPROPRANGE range{{sizeof range, sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, -100, 100};
        EXPECT_EQ(gamepad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
        gamepad->Acquire();
        fake.setAxis(pad, 0, 32767);
        fake.setPov(pad, 9000);
        DIJOYSTATE2 state;
        ASSERT_EQ(gamepad->GetDeviceState(sizeof state, &state), DI_OK);
        EXPECT_EQ(state.lX, 100);
        EXPECT_EQ(state.lY, 0);
        EXPECT_EQ(state.rgdwPOV[0], 9000u);
        gamepad->Release();

        IDirectInputDevice8A* none = nullptr;
        EXPECT_EQ(di.input->CreateDevice(GUID_XAxis, &none, nullptr), DIERR_DEVICENOTREG);
    }
    dinput::setBackend(nullptr);
}

TEST(DInput, SdlBackendKeyboardMouseAndWheel)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Created di;
    auto keyboards = enumerate(di.input, DI8DEVCLASS_KEYBOARD);
    auto mice = enumerate(di.input, DI8DEVCLASS_POINTER);
    if (keyboards.empty())
        MS_SKIP_UNLESS_REQUIRED("no SDL video");
    ASSERT_EQ(mice.size(), 1u);

    IDirectInputDevice8A* keyboard = acquired(di.input, keyboards[0].guidInstance, 256);
    ASSERT_NE(keyboard, nullptr);
    std::uint8_t keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    for (std::uint8_t k : keys)
        EXPECT_EQ(k, 0);
    keyboard->Release();

    IDirectInputDevice8A* mouse = acquired(di.input, GUID_SysMouse, sizeof(DIMOUSESTATE));
    ASSERT_NE(mouse, nullptr);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    SDL_PushEvent(&wheel);
    DIMOUSESTATE state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lZ, 240);
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lZ, 0);
    mouse->Release();
    POINT point{-1, -1};
    EXPECT_TRUE(dinput::getClientCursor(nullptr, &point));
}

namespace {

// One read per frame, as the input library polls; the events of a frame are all
// pushed before its read, the way the window pumps a frame's events at once. In
// `events`, '|' ends a frame's events, 'd' is a press, 'u' a release and 'r' the
// key's auto-repeat; `seen` is the state each read gives, '1' down.
struct PressCase {
    const char* events;
    const char* seen;
};

constexpr PressCase kPressCases[] = {
    {"du||", "10"},         // a tap (xdotool's 12 ms) inside one 33 ms frame
    {"d|||u|", "1110"},     // held across frames, as before
    {"d|r|r|u|", "1110"},   // an auto-repeated key stays one press
    {"du|du|||", "1010"},   // two quick taps in successive frames: two presses
    {"dudu||", "10"},       // two taps inside one frame: one press
    {"d|ud|||u|", "10110"}, // let go and pressed again between two reads: a second press
    {"d|u|d|u|", "1010"},   // presses a frame apart, as before
};

// Reads until the backend's memory of earlier cases is spent.
template <class Read> void drain(Read read)
{
    for (int i = 0; i < 3; ++i)
        read();
}

template <class Push, class Read> void runPressCase(const PressCase& c, Push push, Read read)
{
    drain(read);
    std::string seen;
    for (const char* e = c.events; *e != '\0'; ++e) {
        if (*e == '|')
            seen += read() ? '1' : '0';
        else
            push(*e);
    }
    EXPECT_EQ(seen, c.seen) << "events " << c.events;
}

} // namespace

// A press must reach the device state even when it begins and ends between two
// reads: SDL's own key and button states change only when the window pumps, and
// a tap's down and up come in the same pump.
TEST(DInput, SdlBackendKeepsEveryPressForOneRead)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Created di;
    auto keyboards = enumerate(di.input, DI8DEVCLASS_KEYBOARD);
    if (keyboards.empty())
        MS_SKIP_UNLESS_REQUIRED("no SDL video");

    IDirectInputDevice8A* keyboard = acquired(di.input, keyboards[0].guidInstance, 256);
    ASSERT_NE(keyboard, nullptr);
    // TEST (Page Up) and START (S) of the cabinet's key map.
    for (const auto& key : {std::pair{SDL_SCANCODE_PAGEUP, 0xC9}, std::pair{SDL_SCANCODE_S, 0x1F}}) {
        // Plain names, not a structured binding: the lambdas below capture them.
        const SDL_Scancode scancode = key.first;
        const int dik = key.second;
        std::uint8_t keys[256];
        auto read = [&] {
            EXPECT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
            return keys[dik] == 0x80;
        };
        auto push = [&](char e) {
            SDL_Event event{};
            event.type = e == 'u' ? SDL_KEYUP : SDL_KEYDOWN;
            event.key.state = e == 'u' ? SDL_RELEASED : SDL_PRESSED;
            event.key.repeat = e == 'r' ? 1 : 0;
            event.key.keysym.scancode = scancode;
            SDL_PushEvent(&event);
        };
        for (const PressCase& c : kPressCases)
            runPressCase(c, push, read);
    }
    keyboard->Release();

    // The mouse's left button is the touch of the PC cabinet.
    IDirectInputDevice8A* mouse = acquired(di.input, GUID_SysMouse, sizeof(DIMOUSESTATE));
    ASSERT_NE(mouse, nullptr);
    for (const auto& pair : {std::pair{SDL_BUTTON_LEFT, 0}, std::pair{SDL_BUTTON_RIGHT, 1}}) {
        const int button = pair.first;
        const int index = pair.second;
        DIMOUSESTATE state;
        auto read = [&] {
            EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
            return state.rgbButtons[index] == 0x80;
        };
        auto push = [&](char e) {
            if (e == 'r')
                return; // buttons do not repeat
            SDL_Event event{};
            event.type = e == 'u' ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            event.button.state = e == 'u' ? SDL_RELEASED : SDL_PRESSED;
            event.button.button = Uint8(button);
            event.button.clicks = 1;
            SDL_PushEvent(&event);
        };
        for (const PressCase& c : kPressCases)
            runPressCase(c, push, read);
    }
    mouse->Release();
}
