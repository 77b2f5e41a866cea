// Creates and owns the program's windows for the device: one per screen, framed or pop-up.
#pragma once

#include <cstdint>

#include "basalt/Platform.h"

namespace beryl::option {

class WindowCreateHelper : public ore::Platform {
public:
    using WindowProc = std::intptr_t (*)(void* window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam);

    // Fails when the helper exists already or the procedure is null.
    static bool createWindow(const char* className, const std::uint32_t* widths, const std::uint32_t* heights,
                             std::uint32_t count, bool fullScreen, void* instance, WindowProc procedure, bool framed);
    static bool createWindow(const char* className, std::uint32_t width, std::uint32_t height, bool fullScreen,
                             void* instance, WindowProc procedure, bool framed);
    static void destroyWindows();
    static void hideSubWindows();
    static void restoreDefaultWindowProc();
    static WindowCreateHelper* getHelper();
    static void* getWindow(std::uint32_t index);

    virtual ~WindowCreateHelper();
    std::uint32_t getCount() const { return _count; }
    bool isFullScreen() const { return _fullScreen; }

private:
    explicit WindowCreateHelper(std::uint32_t count);
    void** _windows = nullptr;
    std::uint32_t _count = 0;
    bool _fullScreen = false;
};

} // namespace beryl::option
