// The on-screen load meter: the last 128 frame times (total, update side, draw side) in hundredths of a 60 Hz frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace jasper {
class System;
}
namespace jasper::option {
class DebugFont;
}
namespace jasper::scene {
class BasicScene;
}

namespace zircon::debug {

class Primitive;

class FrameMeter {
public:
    static constexpr std::uint32_t kSamples = 128;
    // One 60 Hz frame (16,666 us) reads 100.
    static constexpr std::uint32_t kMicrosecondsPerUnit = 166;
    // The drawers' room: characters of the text, graph and mark lines, panel entries.
    static constexpr std::uint32_t kTextCharacters = 128;
    static constexpr std::uint32_t kGraphLines = 528;
    static constexpr std::uint32_t kPanelEntries = 8;
    // The panel: 128 horizontal steps by 150 vertical units, half-black.
    static constexpr std::uint32_t kPanelHeight = 150;
    static constexpr std::uint8_t kPanelAlpha = 120;
    // Drawn after every other scene, straight onto screen 0's window.
    static constexpr std::int32_t kScenePriority = 0x7FFFFFFF;

    FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;
    ~FrameMeter();

    // Takes the scales from screen 0's size and puts the meter's scene on that screen's window; null
    // only clears the target (and takes the scene off).
    void setTarget(jasper::System* target);
    jasper::System* getTarget() const { return _target; }
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

    // Reads the target's last frame times and draws the panel, its marks, the three graphs and the
    // text into the meter's scene for this frame; nothing unless enabled and targeted.
    void step();
    // One sample of draw time, update time and frame interval in microseconds.
    void record(std::uint32_t drawMicroseconds, std::uint32_t updateMicroseconds, std::uint32_t intervalMicroseconds);

    // Sample i counted from the oldest (0) to the newest (127).
    std::uint32_t getCpu(std::uint32_t i) const { return _cpu[(_position + i) % kSamples]; }
    std::uint32_t getGpu(std::uint32_t i) const { return _gpu[(_position + i) % kSamples]; }
    std::uint32_t getTotal(std::uint32_t i) const { return _total[(_position + i) % kSamples]; }
    std::uint32_t getPosition() const { return _position; }
    // The three text lines of the newest sample.
    std::string getText() const;
    float getHorizontalStep() const { return _horizontalStep; }
    float getVerticalScale() const { return _verticalScale; }
    float getHorizontalScale() const { return _horizontalScale; }
    float getOriginX() const { return _originX; }
    float getOriginY() const { return _originY; }

    jasper::option::DebugFont* getTextDrawer() const { return _text; }
    Primitive* getLineDrawer() const { return _lines; }
    Primitive* getPanelDrawer() const { return _panel; }
    jasper::scene::BasicScene* getScene() const { return _scene; }

private:
    void draw();
    void registerScene(bool on);

    std::array<std::uint32_t, kSamples> _cpu{};
    std::array<std::uint32_t, kSamples> _gpu{};
    std::array<std::uint32_t, kSamples> _total{};
    std::uint32_t _position = 0;
    float _horizontalStep = 0.0f;
    float _verticalScale = 0.0f;
    float _horizontalScale = 0.0f;
    jasper::System* _target = nullptr;
    jasper::option::DebugFont* _text = nullptr;
    Primitive* _lines = nullptr;
    Primitive* _panel = nullptr;
    jasper::scene::BasicScene* _scene = nullptr;
    bool _sceneRegistered = false;
    float _originX = 0.0f, _originY = 0.0f, _originZ = 0.0f;
    bool _enabled = false;
};

} // namespace zircon::debug
