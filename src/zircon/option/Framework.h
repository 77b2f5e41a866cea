// The application framework: engine start, window procedure, timer resolution, the manager and the frame loop.
#pragma once

#include <cstdint>

#include "zircon/Manager.h"

namespace zircon::option {

class Framework {
public:
    Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;
    virtual ~Framework();

    // Installs the framework's window procedure in front of the record's own,
    // sets the timer resolution to 1 ms and creates the manager, which opens
    // the window and the graphics device. False when the graphics system did
    // not start: the manager is gone again, the timer resolution restored,
    // and getStartMessage() holds the text the program stops with.
    bool setup(Manager::InitParam& param);
    // initialize, then update and the manager's frame while the manager runs,
    // then terminate; the manager is destroyed and the timer resolution
    // restored. Returns at once when setup did not succeed.
    virtual void run();
    virtual bool initialize() = 0;
    // Once a frame before the manager's frame step; all game logic and frame pacing live here.
    virtual bool update() = 0;
    virtual bool terminate() = 0;

    void requestQuit();
    void* getWindowHandle() const { return _windowHandle; }
    const char* getStartMessage() const { return _startMessage; }

    // The framework's window procedure: the program's own (saved by setup) runs first.
    static std::intptr_t windowProcedure(void* window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam);

private:
    void* _windowHandle = nullptr;
    void* _reserved = nullptr;
    const char* _startMessage = nullptr;
    bool _ready = false;
};

} // namespace zircon::option
