// Private: finding a track's segment and evaluating it, inline for the players' per-cast loop.
#pragma once

#include "anim2d/Interpolation.h"
#include "anim2d/KeyFrame.h"

#include <bit>
#include <limits>

namespace mica {

// The frame after the loop wrap, and the scan's answer: the key whose value
// holds (single), or the segment from key p to p + 1. Direct when the first
// key after t decided it: then every frame from t up to that key's frame
// (`until`) gets the same answer.
struct TrackLookup {
    enum Kind { kFail, kSingle, kSegment } kind = kFail;
    obsidian::s32 p = 0;
    float t = 0.0f;
    bool direct = false;
    float until = 0.0f;
};

// A looping track's frame past its last key, wrapped back into its keys.
template <typename Track>
[[gnu::always_inline]] inline float wrappedFrame(const Track& track, float t)
{
    using obsidian::s32;
    if (!track.loop)
        return t;
    const s32 n = track.getKeyCount();
    if (n < 2)
        return t;
    const s32 last = track.key(n - 1).frame;
    if (t > float(last) && last >= 1) {
        const s32 first = track.key(0).frame;
        const long long span = (long long)last - first;
        // Keys that share one frame leave no span to wrap into.
        if (span > 0) {
            const float d = t - float(first);
            const long long q = (long long)truncateToS32(d) / span;
            t = (d - float(q * span)) + float(first);
        }
    }
    return t;
}

// The scan at an already wrapped frame t.
template <typename Track>
[[gnu::always_inline]] inline TrackLookup scanSegment(const Track& track, float t, TrackCursor* cursor)
{
    using obsidian::s32;
    TrackLookup r;
    const s32 n = track.getKeyCount();
    if (n < 1)
        return r;
    r.t = t;
    // The first key after t; a NaN t fails the cursor's test and scans all.
    s32 i = cursor != nullptr && cursor->t <= t && cursor->from <= n ? cursor->from : 0;
    while (i < n && !(float(track.key(i).frame) > t))
        ++i;
    if (cursor != nullptr) {
        cursor->from = i;
        cursor->t = t;
    }
    r.direct = true;
    r.until = i < n ? float(track.key(i).frame) : std::numeric_limits<float>::infinity();
    for (; i < n; ++i) {
        if (!(float(track.key(i).frame) > t))
            continue;
        if (i == 0) {
            r.kind = TrackLookup::kSingle;
            r.p = 0;
            return r;
        }
        // A key at exactly t does not end the scan: the segment it starts
        // is used. An unknown comp goes on to the next segment.
        switch (track.key(i - 1).comp) {
        case CompType::COMP_INVALID:
            return r;
        case CompType::COMP_CONSTANT:
            r.kind = TrackLookup::kSingle;
            r.p = i - 1;
            return r;
        case CompType::COMP_LINEAR:
        case CompType::COMP_HERMITE:
            r.kind = TrackLookup::kSegment;
            r.p = i - 1;
            return r;
        default:
            break;
        }
        r.direct = false;
    }
    r.kind = TrackLookup::kSingle;
    r.p = n - 1;
    return r;
}

// (Forced inline: as a call its answer comes back through the stack, and
// that read waits on the stores.)
template <typename Track>
[[gnu::always_inline]] inline TrackLookup findSegment(const Track& track, float t, TrackCursor* cursor)
{
    return scanSegment(track, wrappedFrame(track, t), cursor);
}

template <typename K>
inline void segmentSpan(const K& p, const K& q, float t, float& dt, float& span)
{
    dt = t - float(p.frame);
    span = float((long long)q.frame - p.frame);
}

template <typename K>
inline float segmentValue(const K& p, const K& q, float t, float s, float e)
{
    float dt, span;
    segmentSpan(p, q, t, dt, span);
    if (p.comp == CompType::COMP_HERMITE)
        return hermiteSegment(dt, span, e, s, p.tangentStart, p.tangentEnd);
    return lerpSegment(dt, span, e, s);
}

// The four channels of a linear colour segment, each s + (e - s) * dt / span
// in double, rounded to float and truncated. Two channels to a vector: each
// lane takes the scalar's own operations in the scalar's order, so the same
// bits. Inside a segment 0 <= dt <= span and span >= 1, so every channel
// lies between its two ends, within 0 to 255: the plain conversion is the
// saturating truncation's answer and needs none of its tests.
inline Color lerpColor(float dt, float span, obsidian::u32 start, obsidian::u32 end)
{
    using V2 = double __attribute__((vector_size(16)));
    using V2f = float __attribute__((vector_size(8)));
    using V2i = obsidian::s32 __attribute__((vector_size(8)));
    auto channels = [](obsidian::u32 v, int shift) {
        return V2{double((v >> shift) & 0xFF), double((v >> (shift + 8)) & 0xFF)};
    };
    const V2 d = {double(dt), double(dt)};
    const V2 n = {double(span), double(span)};
    const V2 s0 = channels(start, 0), e0 = channels(end, 0);
    const V2 s1 = channels(start, 16), e1 = channels(end, 16);
    const V2i low = __builtin_convertvector(__builtin_convertvector(s0 + (e0 - s0) * d / n, V2f), V2i);
    const V2i high = __builtin_convertvector(__builtin_convertvector(s1 + (e1 - s1) * d / n, V2f), V2i);
    auto byte = [](obsidian::s32 v) { return obsidian::u32(v) & 0xFF; };
    return byte(low[0]) | byte(low[1]) << 8 | byte(high[0]) << 16 | byte(high[1]) << 24;
}

template <typename V>
inline obsidian::u32 keptBits(V v)
{
    return std::bit_cast<obsidian::u32>(v);
}
// An integer segment interpolates between its ends as floats.
inline obsidian::u32 keptEndBits(float v) { return keptBits(v); }
inline obsidian::u32 keptEndBits(obsidian::s32 v) { return keptBits(float(v)); }
inline obsidian::u32 keptEndBits(Color v) { return v.value; }

// Keeps a direct answer for the frames before l.until; a Hermite segment
// and an answer past an unknown comp are looked up each time.
template <typename Track>
inline void keepLookup(const Track& track, const TrackLookup& l, TrackCursor& c)
{
    c.kept = TrackCursor::kNothing;
    c.until = -std::numeric_limits<float>::infinity();
    if (!l.direct)
        return;
    if (l.kind == TrackLookup::kFail) {
        c.kept = TrackCursor::kFail;
    } else if (l.kind == TrackLookup::kSingle) {
        c.kept = TrackCursor::kValue;
        c.start = keptBits(track.key(l.p).value);
    } else {
        const auto& p = track.key(l.p);
        const auto& q = track.key(l.p + 1);
        if (p.comp != CompType::COMP_LINEAR)
            return;
        c.kept = TrackCursor::kLinear;
        float dt;
        segmentSpan(p, q, l.t, dt, c.span);
        c.frame0 = float(p.frame);
        c.start = keptEndBits(p.value);
        c.end = keptEndBits(q.value);
    }
    c.until = l.until;
}

// A looked-up answer's value; false (value untouched) where it has none.
inline bool lookedUpValue(const KeyFrameFloat& track, const TrackLookup& l, float& value)
{
    if (l.kind == TrackLookup::kSingle) {
        value = track.key(l.p).value;
        return true;
    }
    const auto& p = track.key(l.p);
    const auto& q = track.key(l.p + 1);
    value = segmentValue(p, q, l.t, p.value, q.value);
    return true;
}

inline bool lookedUpValue(const KeyFrameInt& track, const TrackLookup& l, obsidian::s32& value)
{
    if (l.kind == TrackLookup::kSingle) {
        value = track.key(l.p).value;
        return true;
    }
    const auto& p = track.key(l.p);
    const auto& q = track.key(l.p + 1);
    value = truncateToS32(segmentValue(p, q, l.t, float(p.value), float(q.value)));
    return true;
}

inline bool lookedUpValue(const KeyFrameColor& track, const TrackLookup& l, Color& value)
{
    if (l.kind == TrackLookup::kSingle) {
        value = track.key(l.p).value;
        return true;
    }
    const auto& p = track.key(l.p);
    const auto& q = track.key(l.p + 1);
    if (p.comp != CompType::COMP_LINEAR)
        return false;
    float dt, span;
    segmentSpan(p, q, l.t, dt, span);
    value = lerpColor(dt, span, p.value.value, q.value.value);
    return true;
}

// The kept answer's value at t: the same as looking it up again.
inline void keptValue(const TrackCursor& c, float t, float& value)
{
    if (c.kept == TrackCursor::kValue)
        value = std::bit_cast<float>(c.start);
    else
        value = lerpSegment(t - c.frame0, c.span, std::bit_cast<float>(c.end), std::bit_cast<float>(c.start));
}

inline void keptValue(const TrackCursor& c, float t, obsidian::s32& value)
{
    if (c.kept == TrackCursor::kValue)
        value = std::bit_cast<obsidian::s32>(c.start);
    else
        value = truncateToS32(
            lerpSegment(t - c.frame0, c.span, std::bit_cast<float>(c.end), std::bit_cast<float>(c.start)));
}

inline void keptValue(const TrackCursor& c, float t, Color& value)
{
    if (c.kept == TrackCursor::kValue)
        value = c.start;
    else
        value = lerpColor(t - c.frame0, c.span, c.start, c.end);
}

// The look-up at a wrapped frame, kept in the cursor when it holds on.
// (Out of line: once per segment a track, against every frame for the kept
// answer inlined below.)
template <typename Track, typename V>
[[gnu::noinline]] bool lookUpTrack(const Track& track, float t, V& value, TrackCursor* cursor)
{
    const TrackLookup l = scanSegment(track, t, cursor);
    if (cursor != nullptr)
        keepLookup(track, l, *cursor);
    if (l.kind == TrackLookup::kFail)
        return false;
    return lookedUpValue(track, l, value);
}

// Writes the track's value at the frame and returns true; false (value
// untouched) without keys, at an invalid segment and, for colours, at a
// Hermite one.
template <typename Track, typename V>
[[gnu::always_inline]] inline bool evaluateTrack(const Track& track, float frame, V& value, TrackCursor* cursor)
{
    const float t = wrappedFrame(track, frame);
    if (cursor != nullptr && cursor->t <= t && t < cursor->until) {
        if (cursor->kept == TrackCursor::kFail)
            return false;
        keptValue(*cursor, t, value);
        return true;
    }
    return lookUpTrack(track, t, value, cursor);
}

} // namespace mica
