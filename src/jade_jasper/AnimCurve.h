// One animated channel: a counted view into a key pool of its database, evaluated at a frame.
#pragma once

#include <cstdint>

namespace jade {

struct splineKeyFloatInfo {
    float value = 0.0f;
    float tangent = 0.0f; // value units per frame
    std::uint16_t frame = 0;
    std::uint16_t mode = 0; // 0 cubic, 1 cubic with the outgoing tangent negated, 2 step, 3 linear
};

struct splineKeyShortInfo {
    float tangent = 0.0f;
    std::int16_t value = 0;       // the value times 32767
    std::uint16_t frameMode = 0;  // frame in the low 14 bits, mode in the top 2
};

class animCurve {
public:
    enum Kind : std::uint32_t { kFloatSpline = 0, kShortSpline = 1, kFloatSamples = 2, kShortSamples = 3 };

    // keys points at the curve's first key (start) in the pool of kind; the
    // loader has checked that count keys follow it and that count > 0.
    animCurve(Kind kind, const void* keys, std::uint32_t start, std::uint32_t count);
    animCurve(const animCurve&) = delete;
    animCurve& operator=(const animCurve&) = delete;

    float evaluate(float frame) const;

    void addRef() { ++_refCount; }
    // The last release deletes the curve.
    void release();

    Kind getKind() const { return _kind; }
    std::uint32_t getStart() const { return _start; }
    std::uint32_t getCount() const { return _count; }

private:
    ~animCurve() = default;
    float evaluateSpline(float t) const;
    float evaluateSamples(float t) const;

    Kind _kind;
    const void* _keys;
    std::uint32_t _start;
    std::uint32_t _count;
    std::uint32_t _refCount = 1;
};

// Releases a held curve and clears the holder.
inline void releaseCurve(animCurve*& curve)
{
    if (curve != nullptr)
        curve->release();
    curve = nullptr;
}

} // namespace jade
