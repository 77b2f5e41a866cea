// The demo application's frame: pacing, the measured period, the cube's turn, the saved frame and the quit.
#include "DemoApp.h"

#include "DemoScene.h"
#include "basalt/Platform.h"
#include "zircon/Manager.h"

namespace zircon_demo {

DemoApp::DemoApp(const DemoOptions& options)
    : _options(options), _pacer(zircon::option::FramePacer::periodForFps(options.fps))
{
}

DemoApp::~DemoApp() = default;

bool DemoApp::start()
{
    zircon::Manager::InitParam param;
    param.setSize(_options.width, _options.height);
    param.setTitle("zircon_demo");
    param.setPresentInterval(_options.presentInterval);
    return setup(param);
}

bool DemoApp::initialize()
{
    zircon::Manager* manager = zircon::Manager::getInstance();
    if (manager == nullptr)
        return false;
    manager->setDebugManipulatorsEnabled(false);
    _scene = std::make_unique<DemoScene>();
    _built = _scene->build(_options.width, _options.height);
    if (!_built)
        requestQuit();
    return _built;
}

bool DemoApp::update()
{
    // The game's update alone paces the loop: hold the frame, then measure from wait to wait.
    if (_options.adjustFps)
        _pacer.wait();
    const std::uint64_t now = ore::Platform::getMicroseconds();
    if (_frames > 0)
        _periods.add(std::uint32_t(now - _lastUpdate));
    _lastUpdate = now;
    ++_frames;
    if (_scene != nullptr) {
        _scene->setAngle(_options.turnPerFrame * float(_frames - 1));
        if (!_options.savePath.empty() && _frames == _options.saveFrame)
            _scene->requestSave(_options.savePath);
    }
    if (_options.frames != 0 && _frames >= _options.frames)
        requestQuit();
    return true;
}

bool DemoApp::terminate()
{
    if (_scene != nullptr) {
        _drawn = _scene->hasDrawn();
        _scene->release();
    }
    _scene.reset();
    return true;
}

bool DemoApp::hasDrawn() const { return _scene != nullptr ? _scene->hasDrawn() : _drawn; }

} // namespace zircon_demo
