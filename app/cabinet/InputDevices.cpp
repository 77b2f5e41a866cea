// Keyboard and mouse devices: the key index table, the mouse area filters and SDL as the input library.
#include "cabinet/InputDevices.h"

#include <SDL.h>

namespace app {

namespace {

// Numbers other than 1 and 2 fall back to 0, so an out-of-range button reads as the left one and
// the result can be used as a shift count from 0 to 2 in the button masks.
int buttonIndex(int button) { return button == 1 || button == 2 ? button : 0; }

// SDL scancodes of an input-library key code (two for the either-side keys).
void scancodesOf(int code, SDL_Scancode& a, SDL_Scancode& b)
{
    // A code that matches no branch below leaves both at unknown, which update() treats as a key
    // that is up.
    a = b = SDL_SCANCODE_UNKNOWN;
    // SDL numbers the digit keys 1 to 9 and then 0, so '0' can't share this arithmetic and has its
    // own branch. For '3' the sum is SDL_SCANCODE_1 + 2, which is SDL_SCANCODE_3.
    if (code >= '1' && code <= '9')
        a = SDL_Scancode(SDL_SCANCODE_1 + (code - '1'));
    else if (code == '0')
        a = SDL_SCANCODE_0;
    else if (code >= 'A' && code <= 'Z')
        a = SDL_Scancode(SDL_SCANCODE_A + (code - 'A'));
    else if (code >= 0x80 && code <= 0x8B)
        a = SDL_Scancode(SDL_SCANCODE_F1 + (code - 0x80));
    else if (code >= 0x9E && code <= 0xA7) {
        // SDL places keypad 0 after keypad 9, so an offset from KP_0 would give wrong keys. Code
        // 0xA0 picks entry 2, KP_2.
        static const SDL_Scancode pad[10] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
                                             SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5,
                                             SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
                                             SDL_SCANCODE_KP_9};
        a = pad[code - 0x9E];
    } else {
        switch (code) {
        case 0x8C: a = SDL_SCANCODE_LSHIFT; b = SDL_SCANCODE_RSHIFT; break;
        case 0x8D: a = SDL_SCANCODE_LCTRL; b = SDL_SCANCODE_RCTRL; break;
        case 0x8E: a = SDL_SCANCODE_TAB; break;
        case 0x8F: a = SDL_SCANCODE_LALT; b = SDL_SCANCODE_RALT; break;
        case 0x90: a = SDL_SCANCODE_BACKSPACE; break;
        case 0x91: a = SDL_SCANCODE_RETURN; b = SDL_SCANCODE_KP_ENTER; break;
        case 0x92: a = SDL_SCANCODE_ESCAPE; break;
        case 0x93: a = SDL_SCANCODE_INSERT; break;
        case 0x94: a = SDL_SCANCODE_DELETE; break;
        case 0x95: a = SDL_SCANCODE_HOME; break;
        case 0x96: a = SDL_SCANCODE_END; break;
        case 0x97: a = SDL_SCANCODE_PAGEUP; break;
        case 0x98: a = SDL_SCANCODE_PAGEDOWN; break;
        case 0x99: a = SDL_SCANCODE_UP; break;
        case 0x9A: a = SDL_SCANCODE_DOWN; break;
        case 0x9B: a = SDL_SCANCODE_LEFT; break;
        case 0x9C: a = SDL_SCANCODE_RIGHT; break;
        case 0x9D: a = SDL_SCANCODE_SPACE; break;
        default: break;
        }
    }
}

} // namespace

// ---- SDL ----

SdlInput::SdlInput(int width, int height) : screenWidth(width), screenHeight(height) {}

// Call this once per frame. Presses and releases are the difference between two successive calls,
// so a second call within the same frame would wipe them out before anyone reads them.
void SdlInput::update()
{
    int count = 0;
    // While the video subsystem is not up, keys stays null and every code reads as up.
    const Uint8* keys = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardState(&count) : nullptr;
    for (int code = 0; code < kCodes; ++code) {
        // The old value has to be saved before the line below overwrites it, since isKeyPressed()
        // compares the two.
        before[code] = down[code];
        SDL_Scancode a, b;
        scancodesOf(code, a, b);
        // For a two-sided key either side is enough. Pressing the right Shift while the left one
        // is held is therefore no new press, because the shared code never went up.
        down[code] = keys != nullptr && ((a != SDL_SCANCODE_UNKNOWN && a < count && keys[a]) ||
                                         (b != SDL_SCANCODE_UNKNOWN && b < count && keys[b]));
    }
    // This happens before the early return for a missing mouse focus. If focus is lost with a
    // button held, that button is reported as released in this update and as plain up in the next.
    buttonsBefore = buttons;
    buttons = 0;
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseFocus() : nullptr;
    if (window == nullptr) {
        x = y = -1;
        return;
    }
    int wx = 0, wy = 0, ww = 0, wh = 0;
    const Uint32 state = SDL_GetMouseState(&wx, &wy);
    if (state & SDL_BUTTON(SDL_BUTTON_LEFT))
        buttons |= 1;
    if (state & SDL_BUTTON(SDL_BUTTON_RIGHT))
        buttons |= 2;
    if (state & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        buttons |= 4;
    SDL_GetWindowSize(window, &ww, &wh);
    // With a screen width of 1280 and a window 640 wide, a pointer at 320 becomes 320 * 1280 / 640
    // = 640. A window size of 0 skips the division and keeps the raw position.
    x = ww > 0 ? int(long(wx) * screenWidth / ww) : wx;
    y = wh > 0 ? int(long(wy) * screenHeight / wh) : wy;
}

bool SdlInput::isKeyDown(int code) const { return code >= 0 && code < kCodes && down[code]; }
// True for a single update per press, as the following update() copies the down state into before.
bool SdlInput::isKeyPressed(int code) const { return code >= 0 && code < kCodes && down[code] && !before[code]; }
// The shift binds tighter than &, so this moves the wanted bit to the bottom and then masks it.
bool SdlInput::isButtonDown(int button) const { return (buttons >> buttonIndex(button) & 1) != 0; }
bool SdlInput::isButtonPressed(int button) const
{
    const int i = buttonIndex(button);
    return (buttons >> i & 1) != 0 && (buttonsBefore >> i & 1) == 0;
}
bool SdlInput::isButtonReleased(int button) const
{
    const int i = buttonIndex(button);
    return (buttons >> i & 1) == 0 && (buttonsBefore >> i & 1) != 0;
}

// ---- keyboard ----

int IOKeyboard::keyCodeOf(int index)
{
    if (index < 0 || index >= kKeyCount)
        return -1;
    if (index < 10)
        return '0' + index;
    if (index < 36)
        return 'A' + (index - 10);
    // Indexes 36 to 75 cover the codes 0x80 to 0xA7 in order. Index 48 gives 0x80 + 12 = 0x8C, the
    // Shift key.
    return 0x80 + (index - 36);
}

bool IOKeyboard::isTriggered(int index) const
{
    if (index < 0 || index >= kKeyCount || input == nullptr)
        return false;
    // The filter sees only readings for a valid index and a present source. The early return above
    // bypasses it.
    return filterTriggered(input->isKeyPressed(keyCodeOf(index)));
}

bool IOKeyboard::isOn(int index) const
{
    if (index < 0 || index >= kKeyCount || input == nullptr)
        return false;
    return filterOn(input->isKeyDown(keyCodeOf(index)));
}

// ---- mouse ----

bool IOMouse::isButtonTriggered(int button) const
{
    // Without a source the filter still runs, on false, so an override keeps the last word on the
    // result.
    return filterPressed(input != nullptr && input->isButtonPressed(buttonIndex(button)));
}
bool IOMouse::isButtonReleased(int button) const
{
    return filterReleased(input != nullptr && input->isButtonReleased(buttonIndex(button)));
}
bool IOMouse::isButtonOn(int button) const
{
    return filterHeld(input != nullptr && input->isButtonDown(buttonIndex(button)));
}
// The filter is skipped without a source. An override may also answer invalid itself, as
// IOMouseImpl does outside its area.
std::int32_t IOMouse::getX() const { return input != nullptr ? filterX(input->pointerX()) : invalid; }
std::int32_t IOMouse::getY() const { return input != nullptr ? filterY(input->pointerY()) : invalid; }

IOMouseImpl::IOMouseImpl(const MouseSource* source, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b,
                         bool inverseScreen)
    : IOMouse(source), left(l), top(t), right(r), bottom(b), inverse(inverseScreen)
{
}

bool IOMouseImpl::inside() const
{
    if (input == nullptr)
        return false;
    const int x = input->pointerX(), y = input->pointerY();
    // Both edges belong to the area, so left 0 and right 1279 span 1280 columns. If right is less
    // than left, no position is inside.
    return left <= x && x <= right && top <= y && y <= bottom;
}

// The area test uses the pointer position of the source, not the argument, so x only makes sense
// as the current position, which is what getX() passes.
std::int32_t IOMouseImpl::filterX(std::int32_t x) const
{
    if (!inside())
        return invalid;
    // Both forms give 0 to right - left. With an area from 100 to 299, x = 120 becomes 20, or 179
    // when mirrored.
    return inverse ? right - x : x - left;
}

std::int32_t IOMouseImpl::filterY(std::int32_t y) const
{
    if (!inside())
        return invalid;
    return inverse ? bottom - y : y - top;
}

std::int32_t IOMouseImpl::filterMoveX(std::int32_t d) const
{
    if (input == nullptr || !inside())
        return 0;
    // A movement is a distance with no origin, so mirroring only flips its sign and the edges play
    // no part.
    return inverse ? -d : d;
}

std::int32_t IOMouseImpl::filterMoveY(std::int32_t d) const
{
    if (input == nullptr)
        return invalid;
    if (!inside())
        return 0;
    return inverse ? -d : d;
}

std::int32_t IOMouseImpl::filterValue(std::int32_t v) const
{
    if (input == nullptr)
        return invalid;
    // Outside the area the value is 0, while a missing source gives invalid, so the two cases
    // differ as long as invalid is not set to 0.
    return inside() ? v : 0;
}

} // namespace app
