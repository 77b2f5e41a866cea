// Key tracks of a spangle: the evaluation of an animated value between keys and the events that keys fire.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "quill_VML/spangle/SpangleCommands.h"

namespace quill {

class Spangle;
class SpangleComponent;

// Condition kinds: 1 input, 2 pointer device, 3 component value, 4 true, 5 spangle flag 0x10,
// 6 script parameter equals, 7 root parameter present with a zero first value, 8 host query
// equals, 9 every nested condition holds, 10 any nested condition holds.
struct KeyCondition {
    enum Compare : std::uint32_t { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };
    std::uint32_t kind = 4;
    std::int32_t a = 0, b = 0;  // query words; component kind and number; parameter index or key; compared integer
    std::uint32_t compare = kEqual;
    float value = 0.0f;  // the compared component value
    std::vector<KeyCondition> nested;
};

// Action kinds: 1 pause (a != 0) or resume; 2 sequence control by a (0 jump to key b, 1 jump
// by b keys, 2 stop, 3 restart); 3 to 14 the command kinds 0 to 11 with the action's words;
// 15 a float variant command (kind 4, flag 1); 16 the animated value into the bound component;
// 17 the nested actions in order.
struct KeyAction {
    std::uint32_t kind = 0;
    std::uint32_t sub = 0, flag = 0;
    std::int32_t a = 0, b = 0, c = 0;
    float d = 0.0f;
    std::vector<KeyAction> nested;
};

// When: 0 always, 1 while the sequence runs and is not paused, 2 only when the cursor moved.
struct KeyEvent {
    std::uint32_t when = 0;
    KeyCondition condition;
    std::vector<KeyAction> actions;
};

struct TrackKey {
    std::uint32_t time = 0;
    KeyValue value;
    std::uint32_t form = kLinear;  // the form of the segment that starts at this key
    std::vector<KeyEvent> events;
};

// Value types: 0 and 6 signed, 1 unsigned, 2 float, 3 colour, 7 and 8 stepped words, 4 and 5 none.
struct KeyTrack {
    std::uint32_t type = 2;
    bool looping = false;
    bool held = false;      // a held track stops at its last key even when it loops
    bool relative = false;  // the base value is added to every interpolated value
    std::uint32_t base = 0;
    std::vector<TrackKey> keys;
};

// The queries of the input and host conditions; a missing one answers false or 0.
struct KeyTrackQueries {
    std::function<bool(std::int32_t a, std::int32_t b)> input, pointer;
    std::function<std::int32_t(std::int32_t a)> host;
};

// One playing track on a spangle.
struct KeySequence {
    const KeyTrack* track = nullptr;
    Spangle* spangle = nullptr;
    SpangleComponent* bound = nullptr;  // the component that action 16 writes
    const KeyTrackQueries* queries = nullptr;
    std::uint32_t time = 0, step = 1;
    std::uint32_t cursor = 0;
    std::uint32_t value = 0;  // the animated value, in the track's type
    bool running = true, paused = false;
};

// Bits of evaluateTrack's result.
constexpr std::uint32_t kTrackEnded = 1u, kTrackInterpolated = 2u, kTrackMoved = 0x80000000u;

// Asked with the segment's fraction (0.0 to 1.0); true makes the time advance by the step.
using KeyValueHook = std::function<bool(const KeySequence& sequence, float fraction)>;

std::uint32_t addValue(std::uint32_t a, std::uint32_t b, std::uint32_t type);
std::uint32_t evaluateTrack(KeySequence& sequence, const KeyValueHook* hook = nullptr);
bool testCondition(const KeySequence& sequence, const KeyCondition& condition);
void runAction(KeySequence& sequence, const KeyAction& action);
// The events of the key under the cursor; the number whose actions ran.
std::uint32_t fireKeyEvents(KeySequence& sequence, bool moved);

} // namespace quill
