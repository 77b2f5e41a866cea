// Private: finding a track's segment and evaluating it, inline for the players' per-cast loop.
#pragma once

#include "anim2d/Interpolation.h"
#include "anim2d/KeyFrame.h"

namespace mica {

// The frame after the loop wrap, and the scan's answer: the key whose value
// holds (single), or the segment from key p to p + 1.
struct TrackLookup {
    enum Kind { kFail, kSingle, kSegment } kind = kFail;
    obsidian::s32 p = 0;
    float t = 0.0f;
};

// (Forced inline: as a call its answer comes back through the stack, and
// that read waits on the stores.)
template <typename Track>
[[gnu::always_inline]] inline TrackLookup findSegment(const Track& track, float t, TrackCursor* cursor)
{
    using obsidian::s32;
    TrackLookup r;
    const s32 n = track.getKeyCount();
    if (n < 1)
        return r;
    const s32 last = track.key(n - 1).frame;
    if (track.loop && n >= 2 && t > float(last) && last >= 1) {
        const s32 first = track.key(0).frame;
        const long long span = (long long)last - first;
        // Keys that share one frame leave no span to wrap into.
        if (span > 0) {
            const float d = t - float(first);
            const long long q = (long long)truncateToS32(d) / span;
            t = (d - float(q * span)) + float(first);
        }
    }
    r.t = t;
    // The first key after t; a NaN t fails the cursor's test and scans all.
    s32 i = cursor != nullptr && cursor->t <= t && cursor->from <= n ? cursor->from : 0;
    while (i < n && !(float(track.key(i).frame) > t))
        ++i;
    if (cursor != nullptr) {
        cursor->from = i;
        cursor->t = t;
    }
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
    }
    r.kind = TrackLookup::kSingle;
    r.p = n - 1;
    return r;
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

inline bool evaluateTrack(const KeyFrameFloat& track, float frame, float& value, TrackCursor* cursor)
{
    const TrackLookup l = findSegment(track, frame, cursor);
    if (l.kind == TrackLookup::kFail)
        return false;
    if (l.kind == TrackLookup::kSingle) {
        value = track.key(l.p).value;
        return true;
    }
    const auto& p = track.key(l.p);
    const auto& q = track.key(l.p + 1);
    value = segmentValue(p, q, l.t, p.value, q.value);
    return true;
}

inline bool evaluateTrack(const KeyFrameInt& track, float frame, obsidian::s32& value, TrackCursor* cursor)
{
    const TrackLookup l = findSegment(track, frame, cursor);
    if (l.kind == TrackLookup::kFail)
        return false;
    if (l.kind == TrackLookup::kSingle) {
        value = track.key(l.p).value;
        return true;
    }
    const auto& p = track.key(l.p);
    const auto& q = track.key(l.p + 1);
    value = truncateToS32(segmentValue(p, q, l.t, float(p.value), float(q.value)));
    return true;
}

inline bool evaluateTrack(const KeyFrameColor& track, float frame, Color& value, TrackCursor* cursor)
{
    const TrackLookup l = findSegment(track, frame, cursor);
    if (l.kind == TrackLookup::kFail)
        return false;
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
    obsidian::u32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float s = float((p.value.value >> shift) & 0xFF);
        const float e = float((q.value.value >> shift) & 0xFF);
        out |= (obsidian::u32(truncateToS32(lerpSegment(dt, span, e, s))) & 0xFF) << shift;
    }
    value = out;
    return true;
}

} // namespace mica
