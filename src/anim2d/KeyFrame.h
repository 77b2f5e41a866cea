// Key-frame tracks: the animated float, integer and colour values of a motion, their evaluation and stream codec.
#pragma once

#include "anim2d/Libmica.h"

#include <limits>

namespace mica {

class TexCrops;

enum class CompType : obsidian::s32 { COMP_INVALID = 0, COMP_LINEAR = 1, COMP_CONSTANT = 2, COMP_HERMITE = 3 };
inline constexpr const char* kCompTypeNames[] = {"COMP_INVALID", "COMP_LINEAR", "COMP_CONSTANT", "COMP_HERMITE",
                                                 nullptr};

// 20 bytes in memory and in a stream, fields in this order.
template <typename V>
struct FrameKey {
    V value{};
    CompType comp = CompType::COMP_LINEAR; // the segment that starts here
    obsidian::s32 frame = 0;
    float tangentStart = 0.0f; // slopes per frame of that segment
    float tangentEnd = 0.0f;
};

// Keys in ascending frame order (nothing sorts or checks them). Evaluation
// writes its output only when it returns true, so a track without keys
// leaves the cast's static value in place.
// Where a player's last look-up of one track stopped: every key before
// `from` lies at or before frame `t`, so a look-up at `t` or later (frames
// advance) resumes there and finds what a scan from the first key finds.
// That look-up's answer is kept too: every frame from `t` up to `until` (the
// frame of key `from`, where the next segment starts) finds the same keys,
// so such a frame evaluates from the kept start, end and span alone.
// Valid while the track's keys stay as they were; a fresh cursor scans all.
struct TrackCursor {
    enum Kept : obsidian::u32 { kNothing = 0, kFail, kValue, kLinear };
    obsidian::s32 from = 0;
    float t = -std::numeric_limits<float>::infinity();
    float until = -std::numeric_limits<float>::infinity();
    Kept kept = kNothing;
    float frame0 = 0.0f; // the segment's first key frame, and its length in frames
    float span = 0.0f;
    obsidian::u32 start = 0; // the value (kValue) or the segment's two ends, their bits as the track
    obsidian::u32 end = 0;   // type holds them (an integer track's ends as floats)
};

template <typename V>
class KeyFrameTrack {
public:
    using Key = FrameKey<V>;

    // Discards the keys and makes n default ones (none for n below 1);
    // false when the memory cannot hold them (the track is then empty).
    bool setKeyCount(obsidian::s32 n) { return _keys.resize(n); }
    obsidian::s32 getKeyCount() const { return _keys.getCount(); }
    Key& key(obsidian::s32 i) { return _keys[i]; }
    const Key& key(obsidian::s32 i) const { return _keys[i]; }

    bool loop = false;

protected:
    obsidian::Vector<Key> _keys;
};

class KeyFrameFloat : public KeyFrameTrack<float> {
public:
    bool getValue(float frame, float& value) const { return getValue(frame, value, nullptr); }
    bool getValue(float frame, float& value, TrackCursor* cursor) const;
};

class KeyFrameInt : public KeyFrameTrack<obsidian::s32> {
public:
    bool getValue(float frame, obsidian::s32& value) const { return getValue(frame, value, nullptr); }
    bool getValue(float frame, obsidian::s32& value, TrackCursor* cursor) const;
    // The texture crop a pattern track shows: values index the face's
    // pattern list. False (outputs untouched) without keys, crop table or
    // patterns, for COMP_INVALID, and for a value outside the pattern list.
    bool getPatternCrop(float rect[4], obsidian::s32& texIndex, const TexCrops* crops,
                        const obsidian::Vector<Pattern>& patterns, float frame,
                        TrackCursor* cursor = nullptr) const;
};

class KeyFrameColor : public KeyFrameTrack<Color> {
public:
    // Channels interpolate linearly on their own; a Hermite segment fails.
    bool getValue(float frame, Color& value) const { return getValue(frame, value, nullptr); }
    bool getValue(float frame, Color& value, TrackCursor* cursor) const;
};

// A float to s32 by truncation toward zero, saturating (NaN gives 0), so
// data with wild values cannot reach an undefined conversion.
inline obsidian::s32 truncateToS32(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return obsidian::s32(v);
}

} // namespace mica

namespace obsidian {

// Tracks announce 12 bytes in the class section but store their own length:
// loop byte (0xFF or 0x00), key count (s32), then 20 bytes per key.
template <typename V, typename Track>
struct TrackFieldType {
    static constexpr u32 kStorageSize = 12;
    static constexpr bool kOwnLength = true;
    static LibraryBase* library() { return mica::Libmica::get(); }
    static void store(PrimitiveOperator& op, const Track& track);
    static void restore(PrimitiveOperator& op, Track& track);
};

template <>
struct FieldType<mica::KeyFrameFloat> : TrackFieldType<float, mica::KeyFrameFloat> {
    static constexpr const char* kName = "mica::KeyFrameFloat";
};
template <>
struct FieldType<mica::KeyFrameInt> : TrackFieldType<s32, mica::KeyFrameInt> {
    static constexpr const char* kName = "mica::KeyFrameInt";
};
template <>
struct FieldType<mica::KeyFrameColor> : TrackFieldType<mica::Color, mica::KeyFrameColor> {
    static constexpr const char* kName = "mica::KeyFrameColor";
};

extern template struct TrackFieldType<float, mica::KeyFrameFloat>;
extern template struct TrackFieldType<s32, mica::KeyFrameInt>;
extern template struct TrackFieldType<mica::Color, mica::KeyFrameColor>;

} // namespace obsidian
