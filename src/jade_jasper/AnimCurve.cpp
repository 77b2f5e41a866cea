// One animated channel: a counted view into a key pool of its database, evaluated at a frame.
#include "jade_jasper/AnimCurve.h"

namespace jade {

namespace {

// Evaluates one animated channel at a frame, either from spline keys with tangents or from one
// sample per frame. Both forms come as floats or as packed shorts, and keyAt and sampleAt unpack
// them so that the evaluation sees only floats. evaluate answers 0 for an empty channel and
// otherwise picks the form by kind. The keys stay in the pool they came from; the curve holds just
// a pointer to them.
struct Key {
    float frame, value, tangent;
    std::uint32_t mode;
};

Key keyAt(animCurve::Kind kind, const void* keys, std::uint32_t i)
{
    if (kind == animCurve::kFloatSpline) {
        const splineKeyFloatInfo& k = static_cast<const splineKeyFloatInfo*>(keys)[i];
        return {float(k.frame), k.value, k.tangent, k.mode};
    }
    const splineKeyShortInfo& k = static_cast<const splineKeyShortInfo*>(keys)[i];
    // The low 14 bits are the frame, up to 16383, and the top two the mode: 0x8005 is frame 5 in
    // mode 2. A value of 32767 unpacks to 1.0.
    return {float(k.frameMode & 0x3FFFu), float(k.value / 32767.0), k.tangent, std::uint32_t(k.frameMode >> 14)};
}

float sampleAt(animCurve::Kind kind, const void* values, std::uint32_t i)
{
    if (kind == animCurve::kFloatSamples)
        return static_cast<const float*>(values)[i];
    return float(static_cast<const std::int16_t*>(values)[i] / 32767.0);
}

} // namespace

animCurve::animCurve(Kind kind, const void* keys, std::uint32_t start, std::uint32_t count)
    : _kind(kind), _keys(keys), _start(start), _count(count)
{
}

void animCurve::release()
{
    // The last release deletes the curve, so it must come from new and not be touched afterwards.
    if (--_refCount == 0)
        delete this;
}

float animCurve::evaluate(float frame) const
{
    if (_count == 0 || _keys == nullptr)
        return 0.0f;
    if (_kind == kFloatSpline || _kind == kShortSpline)
        return evaluateSpline(frame);
    return evaluateSamples(frame);
}

float animCurve::evaluateSpline(float t) const
{
    const std::uint32_t n = _count;
    std::uint32_t seg = 0;
    if (n > 1) {
        // Binary search for the key at or before t; frames must ascend. The bounds are signed
        // because hi can reach -1 when t lies before the first key. With keys at 0, 10 and 20, t =
        // 25 ends on the last one.
        std::int64_t lo = 0, hi = std::int64_t(n) - 1;
        while (lo < hi) {
            const std::int64_t mid = (lo + hi) / 2;
            const float fm = keyAt(_kind, _keys, std::uint32_t(mid)).frame;
            if (t >= fm && t < keyAt(_kind, _keys, std::uint32_t(mid + 1)).frame) {
                lo = hi = mid;
                break;
            }
            if (t >= fm)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        seg = lo < 0 ? 0 : std::uint32_t(lo);
    }
    const Key a = keyAt(_kind, _keys, seg);
    if (n == 1)
        return a.value;
    // The last key is paired with the first. Its frame is then the smaller one, so the segment is
    // made one frame long: after a last key at 20 it runs from 20 to 21.
    const Key b = keyAt(_kind, _keys, seg + 1 < n ? seg + 1 : 0);
    if (a.mode == 2)
        return a.value;
    const float t0 = a.frame;
    float t1 = b.frame;
    if (t0 > t1)
        t1 = t0 + 1.0f;
    if (a.mode == 3) {
        const float d = t1 - t;
        return d * a.value + (1.0f - d) * b.value;
    }
    if (t1 == t0) // two keys on one frame: the first holds
        return a.value;
    const float s = (t - t0) / (t1 - t0);
    const float m0 = a.mode == 1 ? -a.tangent : a.tangent;
    const float m1 = b.tangent;
    // Cubic Hermite curve: s = 0 gives a.value and s = 1 gives b.value. The tangents are slopes
    // per frame, hence the factor t - t0.
    return a.value + s * s * (2.0f * s - 3.0f) * (a.value - b.value) + (s - 1.0f) * (s * m1 + (s - 1.0f) * m0) * (t - t0);
}

float animCurve::evaluateSamples(float t) const
{
    const std::uint32_t n = _count;
    // Frames are clamped to 0 ... n; n (and beyond) gives the first sample.
    if (!(t > 0.0f))
        t = 0.0f;
    if (t >= float(n))
        return sampleAt(_kind, _keys, 0);
    // Negative frames and NaN were both turned into 0 above, as neither is greater than 0, so the
    // cast gets a value in range.
    const std::uint32_t i = std::uint32_t(t);
    if (i >= n)
        return sampleAt(_kind, _keys, 0);
    if (t == float(i))
        return sampleAt(_kind, _keys, i);
    const float u = t - float(i);
    // The last sample blends back to the first: with 4 samples, frame 3.25 is 0.75 of sample 3 and
    // 0.25 of sample 0.
    const float vj = i + 1 < n ? sampleAt(_kind, _keys, i + 1) : sampleAt(_kind, _keys, 0);
    return sampleAt(_kind, _keys, i) * (1.0f - u) + vj * u;
}

} // namespace jade
