// Controllers that start the next animation of a 2D handle when the current one ends, or hide it.
#pragma once

#include <cstdint>

namespace glb {
// Declares two controllers that pair a handle with a one-place queue, one for animations and one
// for tracks. Callers start something with play, may queue a successor with playNext, and call
// update regularly, since nothing switches or hides without it. Without a handle, play only
// records the number and update does nothing.
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

class MicaAnimeControl {
public:
    explicit MicaAnimeControl(glb::MicaHandle* handle = nullptr) : _handle(handle) {}
    void setHandle(glb::MicaHandle* handle) { _handle = handle; }
    glb::MicaHandle* handle() const { return _handle; }

    // once: the handle hides when this animation ends.
    void play(std::uint32_t anim, float frame, bool loop, bool once);
    void playNext(std::uint32_t anim, bool loop, bool hide);
    // Sets the given frame, stops there and drops a queued follow-up.
    void showStopped(std::uint32_t anim, float frame);
    void update();

    std::uint32_t currentAnimation() const { return _current; }
    bool isQueued() const { return _queued != 0; }

private:
    // Not owned: the controller never deletes it, and null is allowed.
    glb::MicaHandle* _handle;
    std::uint32_t _current = 0;
    std::uint8_t _queued = 0;
    // This and the two flags below count only while _queued is set.
    std::uint32_t _next = 0;
    std::uint8_t _nextLoop = 0;
    std::uint8_t _nextHide = 0;
};

class MultiMicaAnimeControl {
public:
    explicit MultiMicaAnimeControl(MultiFrameMicaHandle* handle = nullptr) : _handle(handle) {}
    void setHandle(MultiFrameMicaHandle* handle) { _handle = handle; }
    MultiFrameMicaHandle* handle() const { return _handle; }

    void play(std::uint32_t track, float frame, bool loop, bool once);
    void playNext(std::uint32_t track, bool loop, bool hide, float startFrame = 0.0f);
    void update();

    std::uint32_t currentTrack() const { return _current; }
    bool isQueued() const { return _queued != 0; }

private:
    MultiFrameMicaHandle* _handle;
    std::uint32_t _current = 0;
    std::uint8_t _queued = 0;
    std::uint32_t _next = 0;
    // Start frame of the queued track; the hide path ignores it.
    float _nextFrame = 0.0f;
    std::uint8_t _nextLoop = 0;
    std::uint8_t _nextHide = 0;
};

} // namespace app
