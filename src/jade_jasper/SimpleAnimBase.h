// The playback core of the simple animation player: slots with frame, speed, loop and their state operations.
#pragma once

#include <cstdint>
#include <vector>

#include "basalt/util/HashMap/HashMap.h"

namespace jade {

class SimpleAnimBase {
public:
    struct Slot {
        std::uint32_t state = 0; // 1 playing, 0 stopped or paused
        bool loop = false;
        float length = 0.0f;
        float frame = 0.0f;
        float speed = 1.0f;
        bool lastFrameCut = false;
    };

    explicit SimpleAnimBase(std::uint32_t maxAnimation);
    virtual ~SimpleAnimBase();
    SimpleAnimBase(const SimpleAnimBase&) = delete;
    SimpleAnimBase& operator=(const SimpleAnimBase&) = delete;

    // Every id is checked: one at or above the slot count is reported
    // ("invalid animID") and changes nothing.
    virtual void playAll(bool loop);
    virtual void stopAll();
    virtual void pauseAll();
    virtual void setSpeedAll(float speed);
    virtual void setLoopAll(bool loop);
    virtual void setFrame(std::uint32_t id, float frame);
    virtual void setFrameAll(float frame);
    virtual void play(std::uint32_t id, bool loop);
    virtual void stop(std::uint32_t id);
    virtual void pause(std::uint32_t id);
    virtual void setSpeed(std::uint32_t id, float speed);
    virtual void setLoop(std::uint32_t id, bool loop);
    virtual float getFrame(std::uint32_t id) const;
    virtual std::int32_t findAnimation(const char* name) const;
    virtual void setLastFrameCut(std::uint32_t id, bool flag);
    virtual bool isLastFrameCut(std::uint32_t id) const;

    std::uint32_t getMaxAnimation() const { return _maxAnimation; }
    bool isPlaying() const { return _playing != 0; }
    const Slot* getSlot(std::uint32_t id) const { return id < _maxAnimation ? &_slots[id] : nullptr; }
    void setLength(std::uint32_t id, float length);

protected:
    bool checkId(std::uint32_t id) const;
    // The length a frame wraps at: one less when looping with the last frame cut.
    float wrapLength(const Slot& s) const { return s.loop && s.lastFrameCut ? s.length - 1.0f : s.length; }
    // Adds speed to the frame and wraps or stops at the length.
    void step(std::uint32_t id);

    std::uint32_t _maxAnimation;
    std::vector<Slot> _slots;
    std::uint32_t _playing = 0;
    ore::HashMap<std::uint32_t> _names;
};

} // namespace jade
