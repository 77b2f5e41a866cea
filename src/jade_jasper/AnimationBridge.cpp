// The views players sample a database through: node transforms, material colours and UV scrolls, cameras.
#include "jade_jasper/AnimationBridge.h"

#include <cmath>

#include "basalt/CheckReport.h"
#include "jade_jasper/AnimDatabase.h"

namespace jade {

namespace {
// Samples the loaded tables at a frame. Each bridge copies table pointers and counts from its
// database when constructed, so the tables must be full by then and stay unresized. A getter looks
// up the element, returns its default when the channel's flag is clear, and otherwise evaluates
// the curves through curveOr(). Rotations take an extra step: they are sampled at whole frames and
// blended with slerp(), which uses fastSin().
constexpr const char* kSource = "src/jade_jasper/AnimationBridge.cpp";
constexpr float kEpsilon = 1.1920929e-7f;

// A missing curve yields the default, so a flag that is set without a curve behind it does no
// harm.
float curveOr(const animCurve* curve, float frame, float fallback)
{
    return curve != nullptr ? curve->evaluate(frame) : fallback;
}
} // namespace

// Approximates the sine of an angle in radians by folding it into a quarter wave, where a short
// polynomial is accurate. For x = 4 the reduction gives about -2.283, the fold about -0.858, and
// the result is about -0.757.
float util::fastSin(float x)
{
    constexpr float kPi = 3.14159265358979f, kTwoPi = 6.28318530717959f, kHalfPi = 1.57079632679490f;
    // Reduce to -pi .. pi, then to the quarter wave -pi/2 .. pi/2.
    x = x - kTwoPi * std::floor((x + kPi) / kTwoPi);
    // Uses sin(pi - x) = sin(x) and its mirror for negative angles, so the fold does not change
    // the result.
    if (x > kHalfPi)
        x = kPi - x;
    else if (x < -kHalfPi)
        x = -kPi - x;
    // Nested form of x - x^3/6 + x^5/120 - x^7/5040 + x^9/362880; the divisors multiply up, as in
    // 6 * 20 = 120.
    const float x2 = x * x;
    return x * (1.0f - x2 / 6.0f * (1.0f - x2 / 20.0f * (1.0f - x2 / 42.0f * (1.0f - x2 / 72.0f))));
}

agate::Quaternion slerp(const agate::Quaternion& a, const agate::Quaternion& b, float u)
{
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float sigma = d < 0.0f ? -1.0f : 1.0f;
    const float c = std::fabs(d);
    float wa, wb;
    // For nearly equal rotations theta and its sine approach 0 and the division below would break
    // down, so plain linear weights are used.
    if (1.0f - c < kEpsilon) {
        wa = 1.0f - u;
        wb = u;
    } else {
        const float theta = std::acos(c > 1.0f ? 1.0f : c);
        const float s = util::fastSin(theta);
        wa = util::fastSin((1.0f - u) * theta) / s;
        wb = util::fastSin(u * theta) / s;
    }
    // A negative dot product flips a rather than b, so the result at u = 0 may be -a, which is the
    // same rotation.
    wa *= sigma;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Equals the product of q and (0, 1, 0, 0), a half turn about the y axis on the right-hand side.
// The identity (0, 0, 0, 1) becomes (0, 1, 0, 0).
agate::Quaternion flipQuaternion(const agate::Quaternion& q) { return {-q.z, q.w, q.x, -q.y}; }

// Scaling the columns of the rotation applies the scale before the rotation; the translation goes
// into the fourth column and is not scaled.
agate::Matrix34 composeNodeMatrix(const agate::Vector3& t, const agate::Quaternion& q, const agate::Vector3& s)
{
    agate::Matrix34 m;
    q.toMatrix(m);
    const float sc[3] = {s.x, s.y, s.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) *= sc[c];
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

// An empty node table is reported but still gives a usable bridge, whose lookups all fail the
// index check.
AnimationBridge::AnimationBridge(AnimDatabase* database)
    : AnimationBridgeBase(kNode, std::uint32_t(database->getFrameNumber()), database),
      _uTransformAnimNumber(database->_nodes.getCount()), _elements(database->_nodes.data())
{
    if (_uTransformAnimNumber == 0)
        ore::logFailedCheck("oreAnim", "No node found!", "0 < _uTransformAnimNumber", kSource, __LINE__);
}

const char* AnimationBridge::getTransformTarget(std::uint32_t index) const
{
    if (index >= _uTransformAnimNumber) {
        ore::logFailedCheck("oreAnim", "引数がノード数より大きい", "index < _uTransformAnimNumber", kSource, __LINE__);
        return nullptr;
    }
    return _elements[index].name;
}

// Returns null without a report for a bad index, unlike getTransformTarget(), which logs it.
const nodeElement* AnimationBridge::getElement(std::uint32_t index) const
{
    return index < _uTransformAnimNumber ? &_elements[index] : nullptr;
}

agate::Vector3 AnimationBridge::getTranslation(std::uint32_t index, float frame) const
{
    const nodeElement* e = getElement(index);
    if (e == nullptr)
        return {};
    if ((e->flags & nodeElement::kTranslation) == 0)
        return {e->translationDefault[0], e->translationDefault[1], e->translationDefault[2]};
    return {curveOr(e->translation[0], frame, e->translationDefault[0]),
            curveOr(e->translation[1], frame, e->translationDefault[1]),
            curveOr(e->translation[2], frame, e->translationDefault[2])};
}

agate::Vector3 AnimationBridge::getScale(std::uint32_t index, float frame) const
{
    const nodeElement* e = getElement(index);
    if (e == nullptr)
        return {1, 1, 1};
    if ((e->flags & nodeElement::kScale) == 0)
        return {e->scaleDefault[0], e->scaleDefault[1], e->scaleDefault[2]};
    return {curveOr(e->scale[0], frame, e->scaleDefault[0]), curveOr(e->scale[1], frame, e->scaleDefault[1]),
            curveOr(e->scale[2], frame, e->scaleDefault[2])};
}

// Evaluates the four components independently and does not normalise them, which is why
// getRotation() asks for whole frames and blends between those.
agate::Quaternion AnimationBridge::getRotationAt(std::uint32_t index, float frame) const
{
    const nodeElement* e = getElement(index);
    if (e == nullptr)
        return {};
    const float* d = e->rotationDefault;
    if ((e->flags & nodeElement::kRotation) == 0)
        return {d[0], d[1], d[2], d[3]};
    return {curveOr(e->rotation[0], frame, d[0]), curveOr(e->rotation[1], frame, d[1]),
            curveOr(e->rotation[2], frame, d[2]), curveOr(e->rotation[3], frame, d[3])};
}

// For an animated rotation, blends the samples of the two neighbouring whole frames; a default
// rotation needs no blending. The optional flip and the sign rule apply in both cases.
agate::Quaternion AnimationBridge::getRotation(std::uint32_t index, float t, bool flip) const
{
    const nodeElement* e = getElement(index);
    if (e == nullptr)
        return {};
    agate::Quaternion q;
    if ((e->flags & nodeElement::kRotation) == 0) {
        q = getRotationAt(index, t);
    } else {
        const float fi = std::trunc(t);
        // Past the last frame the blend wraps to frame 0, so a loop closes smoothly. With 30
        // frames, t = 29.25 blends frame 29 with frame 0 at u = 0.25, while t = 28.5 blends 28
        // with 29.
        const float fn = t + 1.0f >= float(getFrameCount()) ? 0.0f : fi + 1.0f;
        const float u = t - fi;
        // On a whole frame one sample is enough. A negative t also lands here, as truncation
        // towards zero makes u negative.
        if (u <= kEpsilon)
            q = getRotationAt(index, fi);
        else
            q = slerp(getRotationAt(index, fi), getRotationAt(index, fn), u);
    }
    if (flip)
        q = flipQuaternion(q);
    // q and -q are the same rotation; choosing the one with w not below 0 gives a consistent sign.
    // This follows the flip because the flip replaces w with -y.
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    return q;
}

agate::Matrix34 AnimationBridge::getNodeMatrix(std::uint32_t index, float frame) const
{
    return composeNodeMatrix(getTranslation(index, frame), getRotation(index, frame, false), getScale(index, frame));
}

ModelAnimationBridge::ModelAnimationBridge(AnimDatabase* database)
    : AnimationBridgeBase(kMaterial, 0, database), _materials(database->_materials.data()),
      _uvOffsets(database->_uvOffsets.data())
{
    // The header's counts, but never more than the elements loaded.
    const SceneProperty* p = database->_pSceneProperty;
    // Counts are cut to 16 bits before being limited to the loaded elements: a header value of
    // 65537 becomes 1, and -1 becomes 65535 and then the table's size. Without a header both are
    // 0.
    std::uint32_t materials = p != nullptr ? std::uint32_t(p->_materialAnimationNumber) & 0xFFFFu : 0;
    std::uint32_t uvs = p != nullptr ? std::uint32_t(p->_uvOffsetAnimationNumber) & 0xFFFFu : 0;
    if (materials > database->_materials.getCount())
        materials = database->_materials.getCount();
    if (uvs > database->_uvOffsets.getCount())
        uvs = database->_uvOffsets.getCount();
    _materialCount = std::uint16_t(materials);
    _uUvAnimNumber = std::uint16_t(uvs);
}

const materialElement* ModelAnimationBridge::getMaterialElement(std::uint32_t index) const
{
    return index < _materialCount ? &_materials[index] : nullptr;
}

bool ModelAnimationBridge::flagged(std::uint32_t index, std::uint32_t bit) const
{
    const materialElement* m = getMaterialElement(index);
    return m != nullptr && (m->flags & bit) != 0;
}

float ModelAnimationBridge::getOpacity(std::uint32_t index, float frame) const
{
    const materialElement* m = getMaterialElement(index);
    if (m == nullptr)
        return 1.0f;
    if ((m->flags & materialElement::kOpacity) == 0)
        return m->opacityDefault;
    return curveOr(m->opacity, frame, m->opacityDefault);
}

// group must be 0 to 4, as it indexes the arrays unchecked. An animated colour returns alpha 1,
// while an unanimated one returns the stored default with its own alpha.
agate::Vector4 ModelAnimationBridge::colour(std::uint32_t index, int group, float frame) const
{
    const materialElement* m = getMaterialElement(index);
    if (m == nullptr)
        return {1, 1, 1, 1};
    const float* d = m->colourDefaults[group];
    if ((m->flags & materialElement::kColourFlags[group]) == 0)
        return {d[0], d[1], d[2], d[3]};
    return {curveOr(m->colours[group][0], frame, d[0]), curveOr(m->colours[group][1], frame, d[1]),
            curveOr(m->colours[group][2], frame, d[2]), 1.0f};
}

const uvOffsetElement* ModelAnimationBridge::getUVOffsetElement(std::uint32_t index) const
{
    if (index >= _uUvAnimNumber) {
        ore::logFailedCheck("oreAnim", "Invalid value : UVOffsetIndex", "index < _uUvAnimNumber", kSource, __LINE__);
        return nullptr;
    }
    return &_uvOffsets[index];
}

agate::Vector4 ModelAnimationBridge::getUVOffset(std::uint32_t index, float frame) const
{
    const uvOffsetElement* e = getUVOffsetElement(index);
    if (e == nullptr)
        return {};
    float v[4];
    // Flag and curve are checked separately for each component, so animated and default values can
    // mix in one result. In two-component layouts the last two have no curves and yield their
    // defaults even if flagged.
    for (int k = 0; k < 4; ++k)
        v[k] = (e->flags & uvOffsetElement::kComponentFlags[k]) != 0 ? curveOr(e->curves[k], frame, e->defaults[k])
                                                                    : e->defaults[k];
    return {v[0], v[1], v[2], v[3]};
}

CameraAnimationBridge::CameraAnimationBridge(AnimDatabase* database)
    : AnimationBridgeBase(kCamera, std::uint32_t(database->getFrameNumber()), database),
      _cameraCount(database->_cameras.getCount()), _cameras(database->_cameras.data())
{
}

// Null for an index past the camera table, without a report.
const cameraElement* CameraAnimationBridge::getCameraElement(std::uint32_t index) const
{
    return index < _cameraCount ? &_cameras[index] : nullptr;
}

} // namespace jade
