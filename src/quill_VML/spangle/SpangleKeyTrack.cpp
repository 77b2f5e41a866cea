// Evaluating key tracks and firing their key events on a spangle.
#include "quill_VML/spangle/SpangleKeyTrack.h"

#include <cstring>

#include "quill_VML/spangle/Spangle.h"

namespace quill {

namespace {
// Plays a key sequence: evaluateTrack turns its time into a cursor and a value, and fireKeyEvents
// then runs the events of the key under that cursor. Each event passes a timing check and
// testCondition before its actions go through runAction, which changes the sequence itself, writes
// to the bound component or hands a command to executeCommand. All of them share the KeySequence,
// so an action that moves the cursor or the time shapes the next evaluation. Values stay raw
// 32-bit words, read as float or integer according to the track's type.
float asFloat(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
std::uint32_t bitsOf(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
// The animated value as the components read it.
float valueAsFloat(std::uint32_t v, std::uint32_t type)
{
    // Only type 1 is read as unsigned: the word 0xFFFFFFFF becomes about 4.29e9 there and -1 for
    // the other integer types. Fixed-point words are not scaled, so 4096 arrives as 4096.0.
    return type == 2 ? asFloat(v) : type == 1 ? float(v) : float(std::int32_t(v));
}
template <typename T> bool compared(T x, T y, std::uint32_t how)
{
    switch (how) {
    case KeyCondition::kEqual:
        return x == y;
    case KeyCondition::kNotEqual:
        return x != y;
    case KeyCondition::kLess:
        return x < y;
    case KeyCondition::kLessEqual:
        return x <= y;
    case KeyCondition::kGreater:
        return x > y;
    case KeyCondition::kGreaterEqual:
        return x >= y;
    default:
        return false;
    }
}
} // namespace

std::uint32_t addValue(std::uint32_t a, std::uint32_t b, std::uint32_t type)
{
    // Integer words add modulo 2^32, which also gives the right two's-complement sum for signed
    // values.
    return type == 2 ? bitsOf(asFloat(a) + asFloat(b)) : a + b;
}

std::uint32_t evaluateTrack(KeySequence& seq, const KeyValueHook* hook)
{
    if (!seq.track || seq.track->keys.empty())
        return 0;
    const KeyTrack& t = *seq.track;
    const std::vector<TrackKey>& keys = t.keys;
    const std::size_t n = keys.size();
    const std::uint32_t before = seq.cursor;
    if (seq.time < keys[0].time) {
        // The start delay shows the first key over the base.
        seq.value = addValue(t.base, keys[0].value.bits, t.type);
        seq.cursor = 0;
        return before != 0 ? kTrackMoved : 0;
    }
    // Time is folded back into the key range: keys from 10 to 30 and time 35 give 10 + 25 % 20 =
    // 15. Reaching the last key exactly already wraps to the first. The span test keeps keys that
    // share one time from causing a modulo by zero.
    if (t.looping && !t.held && n > 1 && seq.time >= keys[n - 1].time) {
        const std::uint32_t span = keys[n - 1].time - keys[0].time;
        if (span > 0) {
            seq.time = keys[0].time + (seq.time - keys[0].time) % span;
            seq.cursor = 0;
        }
    }
    // A jump or a restart may have put the time before the cursor's key.
    if (seq.cursor >= n || keys[seq.cursor].time > seq.time)
        seq.cursor = 0;
    // Of several keys at the same time the last one wins.
    while (seq.cursor + 1 < n && keys[seq.cursor + 1].time <= seq.time)
        ++seq.cursor;
    std::uint32_t result = seq.cursor != before ? kTrackMoved : 0;
    if (seq.cursor + 1 >= n) {
        std::uint32_t v = keys[n - 1].value.bits;
        seq.value = t.relative ? addValue(t.base, v, t.type) : v;
        return result | kTrackEnded;
    }
    const TrackKey& a = keys[seq.cursor];
    const TrackKey& b = keys[seq.cursor + 1];
    const float tf = keyFractionFloat(a.time, b.time, seq.time);
    const std::int32_t tx = keyFractionFixed(a.time, b.time, seq.time);
    // Both fractions are already computed, so the step added here affects the next evaluation and
    // not the value produced now. The hook receives a 0 to 1 fraction for either number format.
    if (hook && *hook && (*hook)(seq, t.type == 2 ? tf : float(tx) / 4096.0f))
        seq.time += seq.step;
    std::uint32_t v = a.value.bits;
    // A form the value type has no function for holds the earlier key.
    if (interpolate(t.type, a.form, a.value, b.value, tf, tx, &v))
        result |= kTrackInterpolated;
    else
        v = a.value.bits;
    seq.value = t.relative ? addValue(t.base, v, t.type) : v;
    return result;
}

bool testCondition(const KeySequence& seq, const KeyCondition& c)
{
    switch (c.kind) {
    case 1:
        return seq.queries && seq.queries->input && seq.queries->input(c.a, c.b);
    case 2:
        return seq.queries && seq.queries->pointer && seq.queries->pointer(c.a, c.b);
    case 3: {
        SpangleComponent* component = seq.spangle ? seq.spangle->findComponent(c.a, c.b) : nullptr;
        // Float values are compared exactly, without a tolerance.
        return component && compared(component->value(), c.value, c.compare);
    }
    case 4:
        return true;
    case 5:
        return seq.spangle && (seq.spangle->flags & 0x10);
    case 6: {
        const std::vector<std::int32_t>* area = scriptParameterArea();
        return area && c.a >= 0 && std::size_t(c.a) < area->size() && (*area)[std::size_t(c.a)] == c.b;
    }
    case 7: {
        std::int32_t first = -1;
        return seq.spangle && seq.spangle->root()->getIntParam(std::uint32_t(c.a), &first, nullptr, nullptr) &&
               first == 0;
    }
    case 8:
        return seq.queries && seq.queries->host && seq.queries->host(c.a) == c.b;
    case 9:
        // An empty list holds for kind 9 and fails for kind 10. Both stop at the first nested
        // condition that settles the result.
        for (const KeyCondition& k : c.nested)
            if (!testCondition(seq, k))
                return false;
        return true;
    case 10:
        for (const KeyCondition& k : c.nested)
            if (testCondition(seq, k))
                return true;
        return false;
    default:
        return false;
    }
}

void runAction(KeySequence& seq, const KeyAction& a)
{
    const std::int32_t n = seq.track ? std::int32_t(seq.track->keys.size()) : 0;
    switch (a.kind) {
    case 1:
        seq.paused = a.a != 0;
        break;
    case 2:
        if (a.a == 0 || a.a == 1) {
            if (n > 0) {
                seq.cursor = std::uint32_t(jumpKey(std::int32_t(seq.cursor), a.b, a.a == 1, n, seq.track->looping));
                // The time must follow the cursor: evaluateTrack derives the cursor from the time
                // and would undo the jump otherwise.
                seq.time = seq.track->keys[seq.cursor].time;
            }
        } else if (a.a == 2) {
            seq.running = false;
        } else if (a.a == 3) {
            seq.cursor = 0, seq.time = 0, seq.running = true, seq.paused = false;
        }
        break;
    case 15:
        if (seq.spangle)
            executeCommand(*seq.spangle, {4, a.sub, 1, a.a, a.b, a.c, a.d}, -1);
        break;
    case 16:
        if (seq.bound && seq.track)
            seq.bound->setValue(valueAsFloat(seq.value, seq.track->type));
        break;
    case 17:
        for (const KeyAction& k : a.nested)
            runAction(seq, k);
        break;
    default:
        // Action kinds 3 to 14 map to command kinds 0 to 11, so action 3 sends a motion. The
        // argument -1 lets the erase of an ancestor match any number.
        if (a.kind >= 3 && a.kind <= 14 && seq.spangle)
            executeCommand(*seq.spangle, {a.kind - 3, a.sub, a.flag, a.a, a.b, a.c, a.d}, -1);
        break;
    }
}

std::uint32_t fireKeyEvents(KeySequence& seq, bool moved)
{
    if (!seq.track || seq.cursor >= seq.track->keys.size())
        return 0;
    std::uint32_t fired = 0;
    // The track is not changed by the actions, so the key's events stay in place while they run.
    for (const KeyEvent& e : seq.track->keys[seq.cursor].events) {
        // The running and paused states are read again for each event, so an action that pauses
        // the sequence also holds back later events of this key whose when is 1. A cursor jump
        // does not switch the loop to another key's events.
        const bool now = e.when == 0 || (e.when == 1 && seq.running && !seq.paused) || (e.when == 2 && moved);
        if (!now || !testCondition(seq, e.condition))
            continue;
        for (const KeyAction& action : e.actions)
            runAction(seq, action);
        // Counts events whose condition held, even those with no actions.
        ++fired;
    }
    return fired;
}

} // namespace quill
