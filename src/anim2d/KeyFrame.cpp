// Key-frame tracks: the animated float, integer and colour values of a motion, their evaluation and stream codec.
#include "anim2d/KeyFrame.h"

#include "anim2d/KeyFrameEval.h"
#include "anim2d/TexCrops.h"
#include "objects/PrimitiveOperatorBinary.h"


namespace mica {

using obsidian::s32;
using obsidian::u32;

// The getValue methods share evaluateTrack, which wraps the frame if the track loops, answers from
// the cursor while its kept segment still covers that frame, and otherwise scans the keys. A null
// cursor means a scan from the first key on each call.
bool KeyFrameFloat::getValue(float frame, float& value, TrackCursor* cursor) const
{
    return evaluateTrack(*this, frame, value, cursor);
}

// Integer keys are interpolated as floats and truncated toward zero: from 0 at frame 0 to 5 at
// frame 10, a linear segment gives 2.5 at frame 5, so the value is 2.
bool KeyFrameInt::getValue(float frame, s32& value, TrackCursor* cursor) const
{
    return evaluateTrack(*this, frame, value, cursor);
}

bool KeyFrameColor::getValue(float frame, Color& value, TrackCursor* cursor) const
{
    return evaluateTrack(*this, frame, value, cursor);
}

// Key values are never blended here, since they are pattern indices; the crops of the two patterns
// they name are blended instead. Both indices are checked before the first write, so a false
// return leaves the outputs alone.
bool KeyFrameInt::getPatternCrop(float rect[4], s32& texIndex, const TexCrops* crops,
                                 const obsidian::Vector<Pattern>& patterns, float frame,
                                 TrackCursor* cursor) const
{
    if (_keys.getCount() < 1 || crops == nullptr || patterns.getCount() < 1)
        return false;
    const TrackLookup l = findSegment(*this, frame, cursor);
    if (l.kind == TrackLookup::kFail)
        return false;
    auto patternOf = [&](s32 keyIndex, const Pattern*& out) {
        const s32 index = _keys[keyIndex].value;
        if (index < 0 || index >= patterns.getCount())
            return false;
        out = &patterns[index];
        return true;
    };
    // Both steps search by id, not by position, and either may find nothing.
    auto cropOf = [&](const Pattern* pattern) -> const float* {
        const CropList* list = crops->findCropList(pattern->textureId);
        return list != nullptr ? list->findCropRect(pattern->cropId) : nullptr;
    };
    const Pattern* start = nullptr;
    if (!patternOf(l.p, start))
        return false;
    if (l.kind == TrackLookup::kSingle) {
        // Without a crop, rect keeps the caller's values, yet texIndex is still set and the call
        // succeeds.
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
            // Each edge runs through the segment's own formula: linear from 0.0 at frame 0 to 0.5
            // at frame 10 gives 0.2 at frame 4.
            for (int i = 0; i < 4; ++i)
                out[i] = segmentValue(p, q, l.t, a[i], b[i]);
            for (int i = 0; i < 4; ++i)
                rect[i] = out[i];
        }
    }
    // The sheet follows the starting key throughout the segment, even if the end pattern names
    // another texture.
    texIndex = crops->findCropListIndex(start->textureId);
    return true;
}

template class KeyFrameTrack<float>;
template class KeyFrameTrack<s32>;
template class KeyFrameTrack<Color>;

} // namespace mica

namespace obsidian {

namespace {
// The overload is picked by the track's value type. Each one must move exactly four bytes, as
// kKeyBytes counts on it.
void storeValue(PrimitiveOperator& op, float v) { op.storeFloat(v); }
void storeValue(PrimitiveOperator& op, s32 v) { op.storeS32(v); }
void storeValue(PrimitiveOperator& op, mica::Color v) { op.storeU32(v.value); }
void restoreValue(PrimitiveOperator& op, float& v) { op.restoreFloat(&v); }
void restoreValue(PrimitiveOperator& op, s32& v) { op.restoreS32(&v); }
void restoreValue(PrimitiveOperator& op, mica::Color& v) { op.restoreU32(&v.value); }

// Four bytes each for value, comp, frame and the two tangents.
constexpr u32 kKeyBytes = 20;
} // namespace

template <typename V, typename Track>
void TrackFieldType<V, Track>::store(PrimitiveOperator& op, const Track& track)
{
    // restore reads the same order back. Three keys take 1 + 4 + 3 * 20 = 65 bytes.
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
    // A negative stored count reads as a u32 above 0x7FFFFFFF and is refused. The product is
    // formed in 64 bits because it could wrap in 32.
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
        // The number is not checked here; scanSegment passes over a comp it does not know.
        k.comp = mica::CompType(comp);
    }
}

// The header declares these extern, so the codec's code is emitted here; a further track type
// needs a line in both places.
template struct TrackFieldType<float, mica::KeyFrameFloat>;
template struct TrackFieldType<s32, mica::KeyFrameInt>;
template struct TrackFieldType<mica::Color, mica::KeyFrameColor>;

} // namespace obsidian
