// Shared helpers of the renderer tests: a captured log and a started graphics device.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "beryl/Device.h"
#include "beryl/option/WindowCreateHelper.h"
#include "d3d9/Backend.h"
#include "objects/ObjectSystem.h"
#include "win32/Window.h"

namespace jasper_test {

using oreUtil::CapturingLogger;
using oreUtil::LogCapture;

inline std::intptr_t windowProc(void* w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

// The device on a 64 x 48 window; shaders compile through its Cg context.
struct StartedDevice {
    std::uint32_t status = 99;
    beryl::ScreenInfo screen;
    beryl::DeviceParameter parameter;

    explicit StartedDevice(d3d9::Backend backend = d3d9::Backend::Null)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(backend);
        beryl::option::WindowCreateHelper::createWindow("JASPERTEST", 64, 48, false, nullptr, &windowProc, true);
        screen = beryl::ScreenInfo{64, 48, beryl::option::WindowCreateHelper::getWindow(0)};
        parameter.setScreens(&screen, 1);
        beryl::Device::create();
        status = beryl::Device::getInstance()->initialize(&parameter);
    }
    ~StartedDevice()
    {
        beryl::Device::destroy();
        beryl::option::WindowCreateHelper::destroyWindows();
        UnregisterClassA("JASPERTEST", nullptr);
    }
};

// The object system for one test. Its stop detaches the engine's logger list
// and its start replaced the report hook: both are put back, so the tests
// after it log and report as before.
struct ObjectSystemRun {
    ObjectSystemRun() : hook(ore::Platform::getReportHook()) { obsidian::initialize(0); }
    ~ObjectSystemRun()
    {
        obsidian::terminate();
        oreUtil::getLoggerList().attach();
        ore::Platform::setReportHook(hook);
    }
    ObjectSystemRun(const ObjectSystemRun&) = delete;
    ObjectSystemRun& operator=(const ObjectSystemRun&) = delete;
    ore::ReportHook hook;
};

} // namespace jasper_test
