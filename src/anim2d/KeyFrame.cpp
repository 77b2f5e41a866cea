// Key-frame tracks: the animated float, integer and colour values of a motion, their evaluation and stream codec.
#include "anim2d/KeyFrame.h"

#include "anim2d/Interpolation.h"
#include "anim2d/TexCrops.h"
#include "objects/PrimitiveOperatorBinary.h"

#include <cmath>

namespace mica {

using obsidian::s32;
using obsidian::u32;

s32 truncateToS32(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return s32(v);
}

template <typename V>
inline typename KeyFrameTrack<V>::Lookup KeyFrameTrack<V>::lookup(float t) const
{
    Lookup r;
    const s32 n = _keys.getCount();
    if (n < 1)
        return r;
    const s32 last = _keys[n - 1].frame;
    if (loop && n >= 2 && t > float(last) && last >= 1) {
        const s32 first = _keys[0].frame;
        const long long span = (long long)last - first;
        // Keys that share one frame leave no span to wrap into.
        if (span > 0) {
            const float d = t - float(first);
            const long long q = (long long)truncateToS32(d) / span;
            t = (d - float(q * span)) + float(first);
        }
    }
    r.t = t;
    for (s32 i = 0; i < n; ++i) {
        if (!(float(_keys[i].frame) > t))
            continue;
        if (i == 0) {
            r.kind = Lookup::kSingle;
            r.p = 0;
            return r;
        }
        // A key at exactly t does not end the scan: the segment it starts
        // is used. An unknown comp goes on to the next segment.
        switch (_keys[i - 1].comp) {
        case CompType::COMP_INVALID:
            return r;
        case CompType::COMP_CONSTANT:
            r.kind = Lookup::kSingle;
            r.p = i - 1;
            return r;
        case CompType::COMP_LINEAR:
        case CompType::COMP_HERMITE:
            r.kind = Lookup::kSegment;
            r.p = i - 1;
            return r;
        default:
            break;
        }
    }
    r.kind = Lookup::kSingle;
    r.p = n - 1;
    return r;
}

namespace {

template <typename K>
void segmentSpan(const K& p, const K& q, float t, float& dt, float& span)
{
    dt = t - float(p.frame);
    span = float((long long)q.frame - p.frame);
}

template <typename K>
float segmentValue(const K& p, const K& q, float t, float s, float e)
{
    float dt, span;
    segmentSpan(p, q, t, dt, span);
    if (p.comp == CompType::COMP_HERMITE)
        return hermiteSegment(dt, span, e, s, p.tangentStart, p.tangentEnd);
    return lerpSegment(dt, span, e, s);
}

} // namespace

bool KeyFrameFloat::getValue(float frame, float& value) const
{
    const Lookup l = lookup(frame);
    if (l.kind == Lookup::kFail)
        return false;
    if (l.kind == Lookup::kSingle) {
        value = _keys[l.p].value;
        return true;
    }
    const Key& p = _keys[l.p];
    const Key& q = _keys[l.p + 1];
    value = segmentValue(p, q, l.t, p.value, q.value);
    return true;
}

bool KeyFrameInt::getValue(float frame, s32& value) const
{
    const Lookup l = lookup(frame);
    if (l.kind == Lookup::kFail)
        return false;
    if (l.kind == Lookup::kSingle) {
        value = _keys[l.p].value;
        return true;
    }
    const Key& p = _keys[l.p];
    const Key& q = _keys[l.p + 1];
    value = truncateToS32(segmentValue(p, q, l.t, float(p.value), float(q.value)));
    return true;
}

bool KeyFrameColor::getValue(float frame, Color& value) const
{
    const Lookup l = lookup(frame);
    if (l.kind == Lookup::kFail)
        return false;
    if (l.kind == Lookup::kSingle) {
        value = _keys[l.p].value;
        return true;
    }
    const Key& p = _keys[l.p];
    const Key& q = _keys[l.p + 1];
    if (p.comp != CompType::COMP_LINEAR)
        return false;
    float dt, span;
    segmentSpan(p, q, l.t, dt, span);
    u32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float s = float((p.value.value >> shift) & 0xFF);
        const float e = float((q.value.value >> shift) & 0xFF);
        out |= (u32(truncateToS32(lerpSegment(dt, span, e, s))) & 0xFF) << shift;
    }
    value = out;
    return true;
}

bool KeyFrameInt::getPatternCrop(float rect[4], s32& texIndex, const TexCrops* crops,
                                 const obsidian::Vector<Pattern>& patterns, float frame) const
{
    if (_keys.getCount() < 1 || crops == nullptr || patterns.getCount() < 1)
        return false;
    const Lookup l = lookup(frame);
    if (l.kind == Lookup::kFail)
        return false;
    auto patternOf = [&](s32 keyIndex, const Pattern*& out) {
        const s32 index = _keys[keyIndex].value;
        if (index < 0 || index >= patterns.getCount())
            return false;
        out = &patterns[index];
        return true;
    };
    auto cropOf = [&](const Pattern* pattern) -> const float* {
        const CropList* list = crops->findCropList(pattern->textureId);
        return list != nullptr ? list->findCropRect(pattern->cropId) : nullptr;
    };
    const Pattern* start = nullptr;
    if (!patternOf(l.p, start))
        return false;
    if (l.kind == Lookup::kSingle) {
        if (const float* r = cropOf(start))
            for (int i = 0; i < 4; ++i)
                rect[i] = r[i];
    } else {
        const Pattern* end = nullptr;
        if (!patternOf(l.p + 1, end))
            return false;
        const float* a = cropOf(start);
        const float* b = cropOf(end);
        if (a != nullptr && b != nullptr) {
            const Key& p = _keys[l.p];
            const Key& q = _keys[l.p + 1];
            float out[4];
            for (int i = 0; i < 4; ++i)
                out[i] = segmentValue(p, q, l.t, a[i], b[i]);
            for (int i = 0; i < 4; ++i)
                rect[i] = out[i];
        }
    }
    texIndex = crops->findCropListIndex(start->textureId);
    return true;
}

template class KeyFrameTrack<float>;
template class KeyFrameTrack<s32>;
template class KeyFrameTrack<Color>;

} // namespace mica

namespace obsidian {

namespace {
void storeValue(PrimitiveOperator& op, float v) { op.storeFloat(v); }
void storeValue(PrimitiveOperator& op, s32 v) { op.storeS32(v); }
void storeValue(PrimitiveOperator& op, mica::Color v) { op.storeU32(v.value); }
void restoreValue(PrimitiveOperator& op, float& v) { op.restoreFloat(&v); }
void restoreValue(PrimitiveOperator& op, s32& v) { op.restoreS32(&v); }
void restoreValue(PrimitiveOperator& op, mica::Color& v) { op.restoreU32(&v.value); }

constexpr u32 kKeyBytes = 20;
} // namespace

template <typename V, typename Track>
void TrackFieldType<V, Track>::store(PrimitiveOperator& op, const Track& track)
{
    op.storeU8(track.loop ? 0xFF : 0x00);
    op.storeS32(track.getKeyCount());
    for (s32 i = 0; i < track.getKeyCount(); ++i) {
        const auto& k = track.key(i);
        storeValue(op, k.value);
        op.storeS32(s32(k.comp)).storeS32(k.frame).storeFloat(k.tangentStart).storeFloat(k.tangentEnd);
    }
}

template <typename V, typename Track>
void TrackFieldType<V, Track>::restore(PrimitiveOperator& op, Track& track)
{
    u8 loop = 0;
    u32 count = 0;
    op.restoreU8(&loop).restoreU32(&count);
    if (op.getStatus() != 0)
        return;
    track.loop = loop != 0;
    // A count the remaining data cannot hold is refused before anything is
    // allocated for it.
    auto* binary = dynamic_cast<PrimitiveOperatorBinary*>(&op);
    const std::uint64_t limit = binary != nullptr ? std::uint64_t(binary->getReadLimit()) : std::uint64_t(0x7FFFFFFF);
    if (count > 0x7FFFFFFFu || std::uint64_t(count) * kKeyBytes > limit || !track.setKeyCount(s32(count))) {
        ore::Platform::report(ore::kSeverityError, "mica : key count %u does not fit in the track's data.\n",
                              count);
        track.setKeyCount(0);
        op.setStatus(PrimitiveOperatorBinary::kStatusShortRead);
        return;
    }
    for (s32 i = 0; i < s32(count) && op.getStatus() == 0; ++i) {
        auto& k = track.key(i);
        s32 comp = 0;
        restoreValue(op, k.value);
        op.restoreS32(&comp).restoreS32(&k.frame).restoreFloat(&k.tangentStart).restoreFloat(&k.tangentEnd);
        k.comp = mica::CompType(comp);
    }
}

template struct TrackFieldType<float, mica::KeyFrameFloat>;
template struct TrackFieldType<s32, mica::KeyFrameInt>;
template struct TrackFieldType<mica::Color, mica::KeyFrameColor>;

} // namespace obsidian
