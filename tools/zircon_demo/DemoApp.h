// The demo application: a window through the framework, the fixed-rate frame loop and the demo scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "FramePeriods.h"
#include "zircon/option/FramePacer.h"
#include "zircon/option/Framework.h"

namespace zircon_demo {

class DemoScene;

struct DemoOptions {
    std::uint32_t width = 640;
    std::uint32_t height = 360;
    std::uint32_t frames = 0;      // 0: until the window is closed
    std::int32_t fps = 0;          // the "Fps" setting: 1 gives 30 frames a second
    bool adjustFps = true;         // the "AdjustFps" setting: hold each frame to the period
    std::string savePath;          // without ".dds"; empty: no frame saved
    std::uint32_t saveFrame = 0;   // the frame (counted from 1) whose picture is saved
    float turnPerFrame = 0.01f;    // radians
    std::uint32_t presentInterval = 0;
};

class DemoApp : public zircon::option::Framework {
public:
    explicit DemoApp(const DemoOptions& options);
    ~DemoApp() override;

    // setup with the options' window; false with getStartMessage() when the graphics system failed.
    bool start();

    bool initialize() override;
    bool update() override;
    bool terminate() override;

    std::uint32_t getFrames() const { return _frames; }
    bool hasDrawn() const;
    bool isBuilt() const { return _built; }
    const FramePeriods& getPeriods() const { return _periods; }

private:
    DemoOptions _options;
    zircon::option::FramePacer _pacer;
    FramePeriods _periods;
    std::unique_ptr<DemoScene> _scene;
    std::uint64_t _lastUpdate = 0;
    std::uint32_t _frames = 0;
    bool _built = false;
    bool _drawn = false;
};

} // namespace zircon_demo
