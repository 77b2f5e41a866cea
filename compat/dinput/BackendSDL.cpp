// The SDL2 input backend: the keyboard by scan code, the mouse with its wheel, joysticks with axes, hats and buttons.
#include "dinput/Backend.h"

#include "dinput/DInput.h"

#include "win32/Window.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dinput {

namespace {

// SDL scan codes (USB usage order) -> DirectInput scan codes.
struct KeyMap {
    SDL_Scancode sdl;
    unsigned char dik;
};
constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// SDL hat bits -> hundredths of a degree clockwise from up.
DWORD povOf(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;
    }
}

// One key or mouse button as the window's events tell it. SDL's own key and
// button states change only when the window pumps, which takes all of a frame's
// events at once: a tap shorter than a frame (xdotool's 12 ms against 33 ms at
// 30 fps) goes down and up inside one pump and never shows in them. The events
// are watched as they are queued (the window still gets every one of them) and
// each press is shown down for at least one read.
class PressLatch {
public:
    void onDown(bool repeat)
    {
        _held.store(true);
        if (!repeat)
            _pressed.store(true);
    }
    void onUp() { _held.store(false); }

    // Once per poll, by the one reader of the device (the input library's driver).
    bool read(bool sampled)
    {
        if (!_shown && _pressed.exchange(false))
            return _shown = true;
        // A press after the one the last read showed: up for this read, so that it
        // makes an edge of its own in the next.
        if (_shown && _pressed.load())
            return _shown = false;
        return _shown = sampled || _held.load();
    }

private:
    std::atomic<bool> _held{false};    // down by the events
    std::atomic<bool> _pressed{false}; // went down since the read that showed it
    bool _shown = false;               // what the last read gave
};

// SDL mouse buttons (1 left, 2 middle, 3 right, 4 X1) -> DIMOUSESTATE's button order.
constexpr int kMouseButtons = 4;
int mouseButtonIndex(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

LONG scaleAxis(Sint16 raw, LONG axisMin, LONG axisMax)
{
    long long value = raw < -32767 ? -32767 : raw;
    return LONG(axisMin + (value + 32767) * ((long long)axisMax - axisMin) / 65534);
}

class BackendSDL final : public Backend {
public:
    int getDeviceCount() override
    {
        discover();
        return int(_devices.size());
    }

    bool getDeviceInfo(int device, DeviceInfo& info) override
    {
        discover();
        if (device < 0 || device >= int(_devices.size()))
            return false;
        info = _devices[device].info;
        return true;
    }

    bool acquire(int device, HWND window, DWORD cooperativeLevel) override
    {
        if (device < 0 || device >= int(_devices.size()))
            return false;
        Entry& entry = _devices[device];
        if (entry.joystick != nullptr && SDL_JoystickGetAttached(entry.joystick) == SDL_FALSE)
            return false;
        // A foreground device belongs to its window only while it has the focus.
        if ((cooperativeLevel & DISCL_FOREGROUND) != 0) {
            SDL_Window* sdl = win32::sdlWindowOf(window);
            if (sdl != nullptr && SDL_GetKeyboardFocus() != sdl)
                return false;
        }
        if (entry.info.kind == DeviceKind::Mouse && !entry.acquired) {
            int x = 0, y = 0;
            SDL_GetRelativeMouseState(&x, &y); // motion starts from here
            _wheel.store(0);
        }
        entry.acquired = true;
        return true;
    }

    void unacquire(int device) override
    {
        if (device >= 0 && device < int(_devices.size()))
            _devices[device].acquired = false;
    }

    bool readState(int device, void* state, LONG axisMin, LONG axisMax) override
    {
        if (device < 0 || device >= int(_devices.size()) || !_devices[device].acquired)
            return false;
        Entry& entry = _devices[device];
        switch (entry.info.kind) {
        case DeviceKind::Keyboard: {
            auto* keys = static_cast<unsigned char*>(state);
            std::memset(keys, 0, 256);
            int count = 0;
            const Uint8* pressed = SDL_GetKeyboardState(&count);
            for (const KeyMap& key : kKeys)
                if (_keys[key.sdl].read(int(key.sdl) < count && pressed[key.sdl] != 0))
                    keys[key.dik] = 0x80;
            return true;
        }
        case DeviceKind::Mouse: {
            auto* mouse = static_cast<DIMOUSESTATE*>(state);
            std::memset(mouse, 0, sizeof *mouse);
            int dx = 0, dy = 0;
            Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
            SDL_GetRelativeMouseState(&dx, &dy);
            mouse->lX = dx;
            mouse->lY = dy;
            mouse->lZ = _wheel.exchange(0) * 120; // wheel detents, as the system counts them
            constexpr Uint32 kMasks[kMouseButtons] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK,
                                                      SDL_BUTTON_X1MASK};
            for (int b = 0; b < kMouseButtons; ++b)
                mouse->rgbButtons[b] = _buttons[b].read((buttons & kMasks[b]) != 0) ? 0x80 : 0;
            return true;
        }
        case DeviceKind::Gamepad: {
            SDL_Joystick* stick = entry.joystick;
            if (stick == nullptr || SDL_JoystickGetAttached(stick) == SDL_FALSE)
                return false;
            SDL_JoystickUpdate();
            auto* pad = static_cast<DIJOYSTATE2*>(state);
            std::memset(pad, 0, sizeof *pad);
            LONG* axes[8] = {&pad->lX, &pad->lY, &pad->lZ, &pad->lRx, &pad->lRy, &pad->lRz, &pad->rglSlider[0], &pad->rglSlider[1]};
            LONG centre = LONG((axisMin + (long long)axisMax) / 2);
            for (int i = 0; i < 8; ++i)
                *axes[i] = i < entry.info.axisCount ? scaleAxis(SDL_JoystickGetAxis(stick, i), axisMin, axisMax) : centre;
            for (int i = 0; i < 4; ++i)
                pad->rgdwPOV[i] = i < entry.info.povCount ? povOf(SDL_JoystickGetHat(stick, i)) : 0xFFFFFFFFu;
            for (int i = 0; i < entry.info.buttonCount && i < 128; ++i)
                pad->rgbButtons[i] = SDL_JoystickGetButton(stick, i) != 0 ? 0x80 : 0;
            return true;
        }
        }
        return false;
    }

    bool getClientCursor(HWND window, POINT* point) override
    {
        if (!GetCursorPos(point))
            return false;
        ScreenToClient(window, point);
        return true;
    }

    ~BackendSDL() override
    {
        for (Entry& entry : _devices)
            if (entry.joystick != nullptr)
                SDL_JoystickClose(entry.joystick);
        if (_watching)
            SDL_DelEventWatch(&BackendSDL::watch, this);
    }

private:
    struct Entry {
        DeviceInfo info{};
        SDL_Joystick* joystick = nullptr;
        bool acquired = false;
    };

    static int watch(void* self, SDL_Event* event)
    {
        auto* backend = static_cast<BackendSDL*>(self);
        switch (event->type) {
        case SDL_MOUSEWHEEL: {
            int y = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
            backend->_wheel.fetch_add(y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode key = event->key.keysym.scancode;
            if (key < 0 || key >= SDL_NUM_SCANCODES)
                break;
            if (event->type == SDL_KEYDOWN)
                backend->_keys[key].onDown(event->key.repeat != 0);
            else
                backend->_keys[key].onUp();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = mouseButtonIndex(event->button.button);
            if (b < 0)
                break;
            if (event->type == SDL_MOUSEBUTTONDOWN)
                backend->_buttons[b].onDown(false);
            else
                backend->_buttons[b].onUp();
            break;
        }
        default:
            break;
        }
        return 1;
    }

    // Devices are found once, as the system finds them only at its start.
    void discover()
    {
        if (_discovered)
            return;
        _discovered = true;
        if (win32::hasDisplay()) {
            Entry keyboard;
            keyboard.info.kind = DeviceKind::Keyboard;
            std::snprintf(keyboard.info.name, sizeof keyboard.info.name, "Keyboard");
            _devices.push_back(keyboard);
            Entry mouse;
            mouse.info.kind = DeviceKind::Mouse;
            mouse.info.buttonCount = 4;
            std::snprintf(mouse.info.name, sizeof mouse.info.name, "Mouse");
            _devices.push_back(mouse);
            SDL_AddEventWatch(&BackendSDL::watch, this);
            _watching = true;
        }
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            std::fprintf(stderr, "[dinput] no joysticks: %s\n", SDL_GetError());
            return;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_Joystick* stick = SDL_JoystickOpen(i);
            if (stick == nullptr)
                continue;
            Entry pad;
            pad.joystick = stick;
            pad.info.kind = DeviceKind::Gamepad;
            // The product identifier in DirectInput's form: product and vendor
            // in the first word, then "PIDVID".
            Uint16 vendor = SDL_JoystickGetVendor(stick), product = SDL_JoystickGetProduct(stick);
            pad.info.product = GUID{DWORD(product) << 16 | vendor, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
            pad.info.axisCount = SDL_JoystickNumAxes(stick);
            pad.info.buttonCount = SDL_JoystickNumButtons(stick);
            pad.info.povCount = SDL_JoystickNumHats(stick);
            const char* name = SDL_JoystickName(stick);
            std::snprintf(pad.info.name, sizeof pad.info.name, "%s", name != nullptr ? name : "Gamepad");
            _devices.push_back(pad);
        }
    }

    std::vector<Entry> _devices;
    std::atomic<int> _wheel{0};
    PressLatch _keys[SDL_NUM_SCANCODES];
    PressLatch _buttons[kMouseButtons];
    bool _discovered = false;
    bool _watching = false;
};

} // namespace

Backend& sdlBackend()
{
    static BackendSDL backend; // the program's one input backend
    return backend;
}

} // namespace dinput
