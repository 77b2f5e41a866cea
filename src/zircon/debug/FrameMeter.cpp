// The load meter: its sample rings, and once enabled a half-black panel with marks, three graphs and three
// text lines drawn by the debug primitive layer in a scene of its own over screen 0's window.
#include "zircon/debug/FrameMeter.h"

#include <cstdio>

#include "basalt/Color32.h"
#include "beryl/Device.h"
#include "jasper/System.h"
#include "jasper/option/DebugFont.h"
#include "jasper/resource/State.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "math/Vector3.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/debug/Primitive.h"

namespace zircon::debug {

namespace {

// Drawn over everything: no depth test or write, and blended where the colour carries an alpha.
void overlayState(Primitive* drawer)
{
    jasper::resource::State* state = drawer != nullptr ? drawer->getState() : nullptr;
    if (state == nullptr)
        return;
    state->setDepthTestEnable(false);
    state->setDepthWriteEnable(false);
    state->setAlphaBlendEnable(true);
    state->setBlendOp(jasper::BlendOp_Add);
    state->setBlendSrc(jasper::BlendFactor_SrcAlpha);
    state->setBlendDst(jasper::BlendFactor_InvSrcAlpha);
}

// The graphs' colours: the frame interval, the update side, the draw side.
const ore::Color32 kTotalColour(255, 255, 255, 255);
const ore::Color32 kCpuColour(64, 255, 64, 255);
const ore::Color32 kGpuColour(255, 96, 64, 255);
// Marks every 10 units; the one-frame line (100) brighter; a tick every 16 samples.
const ore::Color32 kMarkColour(96, 96, 96, 255);
const ore::Color32 kFrameMarkColour(255, 255, 0, 255);
constexpr std::uint32_t kMarkStep = 10;
constexpr std::uint32_t kOneFrame = 100;
constexpr std::uint32_t kTickSamples = 16;

} // namespace

FrameMeter::FrameMeter()
{
    _scene = new jasper::scene::BasicScene(4, 8, 0, 0);
    _scene->setClearState(false, false, false, ore::Color32(0, 0, 0, 255), 1.0f, 0);
    _scene->setSortFlag(false);
    // A graphics system that failed to start has no device to make the drawers on: the meter then
    // only counts.
    const beryl::Device* device = beryl::Device::getInstance();
    if (device == nullptr || device->getDevice() == nullptr)
        return;
    _text = new jasper::option::DebugFont(kTextCharacters);
    _lines = Primitive::create(true, false, kGraphLines);
    // The panel's two boxes, two filled triangles each.
    _panel = Primitive::create(true, true, kPanelEntries);
    overlayState(_lines);
    overlayState(_panel);
}

FrameMeter::~FrameMeter()
{
    registerScene(false);
    _scene->deleteLater();
    if (_panel != nullptr)
        _panel->release();
    if (_lines != nullptr)
        _lines->release();
    delete _text;
}

void FrameMeter::registerScene(bool on)
{
    if (on == _sceneRegistered)
        return;
    jasper::scene::SceneManager* scenes = jasper::scene::SceneManager::getInstance();
    if (scenes == nullptr) {
        _sceneRegistered = false;
        return;
    }
    if (on)
        scenes->addScene(kScenePriority, _scene);
    else
        scenes->removeScene(_scene);
    _sceneRegistered = on;
}

void FrameMeter::setTarget(jasper::System* target)
{
    _target = target;
    if (target == nullptr) {
        registerScene(false);
        return;
    }
    const std::uint32_t width = target->getParameters().getWidth(0);
    const std::uint32_t height = target->getParameters().getHeight(0);
    const float w = float(width);
    const float h = float(height);
    _horizontalStep = (w / 2) / 127.0f;
    _verticalScale = (h / 2) / 150.0f;
    _horizontalScale = (w / 2) / 100.0f;
    _originX = w * 0.5f;
    _originY = h * 0.5f;
    _originZ = 0.0f;
    _scene->setViewport(0, 0, width, height);
    registerScene(true);
}

void FrameMeter::step()
{
    if (!_enabled || _target == nullptr)
        return;
    jasper::DrawInfo info;
    _target->getDrawInfo(&info);
    record(info.drawTime, info.updateTime, info.frameInterval);
    draw();
}

void FrameMeter::draw()
{
    // Screen pixels from the top left: the panel stands on the origin and grows upwards.
    const float x0 = _originX, y0 = _originY, z = _originZ;
    const float right = x0 + float(kSamples) * _horizontalStep;
    auto up = [&](std::uint32_t units) { return y0 - float(units) * _verticalScale; };
    if (_panel != nullptr) {
        const ore::Color32 black(0, 0, 0, kPanelAlpha);
        // Within one frame (0 to 100) and above it (100 to 150).
        const float bands[2][2] = {{y0, up(kOneFrame)}, {up(kOneFrame), up(kPanelHeight)}};
        for (const auto& band : bands) {
            const agate::Vector3 a(x0, band[0], z), b(right, band[0], z), c(x0, band[1], z), d(right, band[1], z);
            _panel->addTriangle(a, b, c, black);
            _panel->addTriangle(c, b, d, black);
        }
    }
    if (_lines != nullptr) {
        if (_verticalScale >= 2.0f) {
            for (std::uint32_t units = kMarkStep; units <= kPanelHeight; units += kMarkStep)
                _lines->addLine(agate::Vector3(x0, up(units), z), agate::Vector3(right, up(units), z),
                                units == kOneFrame ? kFrameMarkColour : kMarkColour);
            for (std::uint32_t i = 0; i < kSamples; i += kTickSamples) {
                const float x = x0 + float(i) * _horizontalStep;
                _lines->addLine(agate::Vector3(x, y0, z), agate::Vector3(x, up(kMarkStep / 2), z), kMarkColour);
            }
        }
        auto graph = [&](std::uint32_t (FrameMeter::*sample)(std::uint32_t) const, const ore::Color32& colour) {
            for (std::uint32_t i = 0; i + 1 < kSamples; ++i) {
                const float xa = x0 + float(i) * _horizontalStep;
                const float ya = y0 - float((this->*sample)(i)) * _verticalScale;
                const float yb = y0 - float((this->*sample)(i + 1)) * _verticalScale;
                _lines->addLine(agate::Vector3(xa, ya, z), agate::Vector3(xa + _horizontalStep, yb, z), colour);
            }
        };
        graph(&FrameMeter::getTotal, kTotalColour);
        graph(&FrameMeter::getCpu, kCpuColour);
        graph(&FrameMeter::getGpu, kGpuColour);
    }
    if (_text != nullptr)
        _text->print(x0, y0, 1.0f, 1.0f, getText().c_str(), 1.0f, 1.0f, 1.0f);

    // The panel first, the lines over it, the text on top.
    if (_panel != nullptr)
        if (cjasper::Mesh* mesh = _panel->flush())
            _scene->addMesh(mesh);
    if (_lines != nullptr)
        if (cjasper::Mesh* mesh = _lines->flush())
            _scene->addMesh(mesh);
    if (_text != nullptr)
        if (jasper::scene::element::Mesh* mesh = _text->flush())
            _scene->addMesh(mesh);
}

void FrameMeter::record(std::uint32_t drawMicroseconds, std::uint32_t updateMicroseconds,
                        std::uint32_t intervalMicroseconds)
{
    _gpu[_position] = drawMicroseconds / kMicrosecondsPerUnit;
    _cpu[_position] = updateMicroseconds / kMicrosecondsPerUnit;
    _total[_position] = intervalMicroseconds / kMicrosecondsPerUnit;
    _position = (_position + 1) % kSamples;
}

std::string FrameMeter::getText() const
{
    const std::uint32_t newest = kSamples - 1;
    char text[96];
    std::snprintf(text, sizeof text, "Total : %u%%\nCPU   : %u%%\nGPU   : %u%%\n", getTotal(newest), getCpu(newest),
                  getGpu(newest));
    return text;
}

} // namespace zircon::debug
