// The playback core of the simple animation player: slots with frame, speed, loop and their state operations.
#include "jade_jasper/SimpleAnimBase.h"

#include <cmath>

#include "basalt/CheckReport.h"

namespace jade {

namespace {
// Keeps one playback slot per animation id and moves its frame forward by its speed. Public calls
// that take an id go through checkId, while step indexes the slot directly and needs a valid id.
// The All variants loop over the virtual single-slot calls, so an override such as
// SimpleAnim::play also runs for each slot. The shared _playing flag is raised by play and worked
// out again by stop.
constexpr const char* kSource = "src/jade_jasper/SimpleAnimBase.cpp";
}

SimpleAnimBase::SimpleAnimBase(std::uint32_t maxAnimation) : _maxAnimation(maxAnimation), _slots(maxAnimation) {}

SimpleAnimBase::~SimpleAnimBase() = default;

bool SimpleAnimBase::checkId(std::uint32_t id) const
{
    if (id < _maxAnimation)
        return true;
    ore::logFailedCheck("oreAnim", "invalid animID", "animID < _maxAnimation", kSource, __LINE__);
    return false;
}

void SimpleAnimBase::playAll(bool loop)
{
    _playing = 1;
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        play(id, loop);
}

void SimpleAnimBase::stopAll()
{
    _playing = 0;
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        stop(id);
}

void SimpleAnimBase::pauseAll()
{
    _playing = 0;
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        pause(id);
}

void SimpleAnimBase::setSpeedAll(float speed)
{
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        setSpeed(id, speed);
}

void SimpleAnimBase::setLoopAll(bool loop)
{
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        setLoop(id, loop);
}

void SimpleAnimBase::setFrame(std::uint32_t id, float frame)
{
    if (!checkId(id))
        return;
    Slot& s = _slots[id];
    const float len = wrapLength(s);
    const float whole = std::trunc(len);
    // Wraps whole frames and keeps the fraction: with length 30, frame 65.25 becomes fmod(65, 30)
    // + 0.25 = 5.25. A length under one frame truncates to 0, which fmod cannot divide by, so the
    // frame is then stored unwrapped. Negative frames below the length are stored as given.
    if (len != 0.0f && frame >= len && whole != 0.0f) {
        const float f = std::trunc(frame);
        s.frame = std::fmod(f, whole) + (frame - f);
    } else {
        s.frame = frame;
    }
}

void SimpleAnimBase::setFrameAll(float frame)
{
    for (std::uint32_t id = 0; id < _maxAnimation; ++id)
        setFrame(id, frame);
}

void SimpleAnimBase::play(std::uint32_t id, bool loop)
{
    if (!checkId(id))
        return;
    _slots[id].state = 1;
    _slots[id].loop = loop;
    _playing = 1;
}

void SimpleAnimBase::stop(std::uint32_t id)
{
    if (!checkId(id))
        return;
    _slots[id].state = 0;
    _slots[id].frame = 0.0f;
    // Other slots may still be playing, so the flag is cleared and raised again if one is found.
    _playing = 0;
    for (const Slot& s : _slots)
        if (s.state != 0)
            _playing = 1;
}

void SimpleAnimBase::pause(std::uint32_t id)
{
    if (checkId(id))
        _slots[id].state = 0;
}

void SimpleAnimBase::setSpeed(std::uint32_t id, float speed)
{
    if (checkId(id))
        _slots[id].speed = speed;
}

void SimpleAnimBase::setLoop(std::uint32_t id, bool loop)
{
    if (checkId(id))
        _slots[id].loop = loop;
}

float SimpleAnimBase::getFrame(std::uint32_t id) const { return checkId(id) ? _slots[id].frame : 0.0f; }

std::int32_t SimpleAnimBase::findAnimation(const char* name) const
{
    // A table without capacity is answered here, before find is called.
    if (_names.getCapacity() == 0 || name == nullptr)
        return -1;
    const int at = _names.find(name);
    return at != _names.end() ? std::int32_t(_names.value(at)) : -1;
}

void SimpleAnimBase::setLastFrameCut(std::uint32_t id, bool flag)
{
    if (checkId(id))
        _slots[id].lastFrameCut = flag;
}

bool SimpleAnimBase::isLastFrameCut(std::uint32_t id) const { return checkId(id) && _slots[id].lastFrameCut; }

void SimpleAnimBase::setLength(std::uint32_t id, float length)
{
    if (checkId(id))
        _slots[id].length = length;
}

void SimpleAnimBase::step(std::uint32_t id)
{
    Slot& s = _slots[id];
    s.frame += s.speed;
    const float len = wrapLength(s);
    // Length 30 and speed 1 take frame 29.5 to 30.5, then 0.5. Without loop, stop then rewinds it
    // to 0. A zero length neither wraps nor stops.
    if (len > 0.0f && s.frame >= len) {
        s.frame -= len;
        if (!s.loop)
            stop(id);
    }
}

} // namespace jade
