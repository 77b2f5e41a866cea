// A per-frame value generator: linear, accelerated, sine, blink and chunked motions.
#include "framework/screen/MoveCalc.h"

#include "framework/FastMath.h"

namespace app {

// Computes a motion's value from the current frame and reports 1 once it has ended. The start
// methods load the shared a, b and frames fields, whose meaning depends on the mode. getValue does
// not advance frame; the chunked mode instead uses up its total with each read.
void MoveCalc::startLinear(float start, float distance, std::int32_t length)
{
    mode = kLinear;
    a.f = start;
    b.f = distance;
    frames = length;
    frame = 0;
    looping = 0;
}

void MoveCalc::startChunked(std::int32_t total, std::int32_t steps)
{
    mode = kChunked;
    a.i = total;
    frames = steps;
    // Rounded up so the steps cover the total: 10 in 4 steps gives chunks of 3, 3, 3 and 1.
    b.i = steps != 0 ? (total + steps - 1) / steps : total;
    frame = 0;
    looping = 0;
}

std::int32_t MoveCalc::getValue(float& out)
{
    std::int32_t ended = 0;
    // Pins frame at the end, so later reads repeat the final value.
    auto hold = [&] {
        if (frame >= frames) {
            frame = frames;
            ended = 1;
        }
    };
    switch (mode) {
    case kLinear:
        hold();
        if (frames != 0)
            out = a.f + b.f * float(frame) / float(frames);
        return ended;
    case kAccelerated: {
        hold();
        const float t = float(frame);
        // Start speed a.f and acceleration b.f: 2 and 1 at frame 4 give 16.
        out = (b.f * t * t + 2.0f * a.f * t) / 2.0f;
        return ended;
    }
    case kSine:
        if (looping == 0)
            hold();
        out = a.f * fastSin(float(frame) * c.f + b.f);
        return ended;
    case kBlink:
        if (looping == 0)
            hold();
        // On for the first b.i of every a.i frames; a period of 0 stays on.
        out = a.i != 0 && frame % a.i >= b.i ? 0.0f : 1.0f;
        return ended;
    case kChunked: {
        std::int32_t v = 0;
        ended = getValue(v);
        out = float(v);
        return ended;
    }
    default:
        return 0;
    }
}

std::int32_t MoveCalc::getValue(std::int32_t& out)
{
    if (mode != kChunked) {
        // Starts from out, so a mode that writes nothing leaves the caller's value.
        float v = float(out);
        const std::int32_t ended = getValue(v);
        out = std::int32_t(v);
        return ended;
    }
    if (a.i <= b.i) {
        out = a.i;
        a.i = 0;
    } else {
        out = b.i;
        a.i -= b.i;
    }
    return frame >= frames ? 1 : 0;
}

} // namespace app
