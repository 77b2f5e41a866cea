// Tests of the DirectInput stand-in: enumeration, formats, acquisition and states over both backends.
#include "testing/Require.h"
#include "dinput/DInput.h"
#include "dinput/FakeInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(di.input->CreateDevice(keyboards[0].guidInstance, &keyboard, nullptr), DI_OK);
    DIDATAFORMAT keyFormat = formatOfSize(256);
    keyboard->SetDataFormat(&keyFormat);
    keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    std::uint8_t keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    for (std::uint8_t k : keys)
        EXPECT_EQ(k, 0);
    keyboard->Release();

    IDirectInputDevice8A* mouse = nullptr;
    ASSERT_EQ(di.input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    DIDATAFORMAT mouseFormat = formatOfSize(sizeof(DIMOUSESTATE));
    mouse->SetDataFormat(&mouseFormat);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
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
