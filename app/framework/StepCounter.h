// The numbered step machine of a mode or control, advanced once per frame.
#pragma once

#include <cstdint>

namespace app {

// A requested step takes effect at the end of the frame that requested it
// (advance); its frame count starts at 0 in the next frame.
class StepCounter {
public:
    void init(std::int32_t initialStep, std::uint32_t stepCount)
    {
        _current = initialStep;
        _requested = -1;
        _frames = 0;
        _count = stepCount;
    }

    // Taken when 0 <= step < count, else ignored (an earlier request stays).
    std::int32_t setNext(std::int32_t step)
    {
        if (step >= 0 && std::uint32_t(step) < _count)
            _requested = step;
        return step;
    }

    void advance()
    {
        if (_requested < 0) {
            ++_frames;
        } else {
            _current = _requested;
            _frames = 0;
            _requested = -1;
        }
    }

    std::int32_t current() const { return _current; }
    std::int32_t requested() const { return _requested; }
    std::uint32_t frames() const { return _frames; }
    std::uint32_t count() const { return _count; }

private:
    std::int32_t _current = 0;
    std::int32_t _requested = -1;
    std::uint32_t _frames = 0;
    std::uint32_t _count = 0;
};

} // namespace app
