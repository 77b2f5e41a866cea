// The application framework's set-up, frame loop and window procedure.
#include "zircon/option/Framework.h"

#include "objects/ObjectSystem.h"
#include "win32/Time.h"
#include "win32/Window.h"

namespace zircon::option {

namespace {
// The program's own window procedure, saved by setup for the whole process.
Manager::WindowProcedure g_userWindowProcedure = nullptr;
} // namespace

Framework::Framework() { obsidian::initialize(0); }

Framework::~Framework() { obsidian::terminate(); }

bool Framework::setup(Manager::InitParam& param)
{
    g_userWindowProcedure = param.getWindowProcedure();
    param.setCreateWindow(true);
    param.setWindowProcedure(&Framework::windowProcedure);
    timeBeginPeriod(1);
    Manager::create(param);
    Manager* manager = Manager::getInstance();
    if (manager == nullptr || !manager->isStarted()) {
        // Nothing can be drawn: give everything back so the program can stop
        // with the start message and leave the timer period as it found it.
        _startMessage = manager != nullptr && manager->getStartMessage() != nullptr ? manager->getStartMessage()
                                                                                     : "failed to init graphics.";
        Manager::destroy();
        timeEndPeriod(1);
        _windowHandle = nullptr;
        _ready = false;
        return false;
    }
    _startMessage = nullptr;
    _windowHandle = manager->getWindowHandle(0);
    manager->setActive(true);
    _ready = true;
    return true;
}

void Framework::run()
{
    if (!_ready)
        return;
    _ready = false;
    initialize();
    Manager* manager = Manager::getInstance();
    while (manager != nullptr && manager->isRunning()) {
        update();
        manager->frame();
        manager = Manager::getInstance();
    }
    terminate();
    Manager::destroy();
    _windowHandle = nullptr;
    timeEndPeriod(1);
}

void Framework::requestQuit()
{
    if (Manager* manager = Manager::getInstance())
        manager->requestQuit();
}

std::intptr_t Framework::windowProcedure(void* window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam)
{
    std::intptr_t result = 0;
    if (g_userWindowProcedure != nullptr)
        result = g_userWindowProcedure(window, message, wParam, lParam);
    Manager* manager = Manager::getInstance();
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return result;
    case WM_SETFOCUS:
        if (manager != nullptr)
            manager->setActive(true);
        return result;
    case WM_KILLFOCUS:
        if (manager != nullptr)
            manager->setActive(false);
        return result;
    case WM_CLOSE:
        // The window stays: it is destroyed with the manager after the loop.
        if (manager != nullptr)
            manager->requestQuit();
        return result;
    default:
        return g_userWindowProcedure != nullptr ? result : DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace zircon::option
