// Shared helpers of the renderer tests: a captured log and a started graphics device.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "basalt/LoggerList.h"
#include "beryl/Device.h"
#include "beryl/option/WindowCreateHelper.h"
#include "d3d9/Backend.h"
#include "win32/Window.h"

namespace jasper_test {

class CapturingLogger : public oreUtil::ILogger {
public:
    CapturingLogger() : ILogger(0) {}
    bool output(int level, const char* message) override
    {
        messages.push_back(std::to_string(level) + " " + message);
        return true;
    }
    bool outputWide(int, const char16_t*) override { return false; }
    bool saw(const std::string& text) const
    {
        for (const std::string& m : messages)
            if (m.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> messages;
};

inline void keepLogger(oreUtil::ILogger*) {}

struct LogCapture {
    LogCapture() { oreUtil::LoggerList::add(oreUtil::getLoggerList(), &logger, keepLogger); }
    ~LogCapture() { oreUtil::LoggerList::remove(oreUtil::getLoggerList(), &logger); }
    CapturingLogger logger;
};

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

} // namespace jasper_test
