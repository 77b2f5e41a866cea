// The input platform: the window, DirectInput and the standard data formats.
#pragma once

#include "basalt/Platform.h"

#include "win32/Types.h"

struct DIDATAFORMAT;
struct IDirectInput8A;

namespace amber {

struct InterfaceConfig;

class Platform : public ore::Platform {
public:
    // False (after its report) without settings; DirectInput that cannot be
    // created leaves no devices to find.
    static bool initialize(const InterfaceConfig* config);
    static void terminate();

    static IDirectInput8A* getDirectInput();
    static HWND getWindow();
    static const DIDATAFORMAT* getKeyboardFormat();
    static const DIDATAFORMAT* getMouseFormat();
    static const DIDATAFORMAT* getGamepadFormat();
};

} // namespace amber
