// Lights with range-checked setters, and the light scatter's constants from its atmosphere inputs.
#include "jasper/scene/element/Lights.h"

#include <cmath>

#include "basalt/CheckReport.h"
#include "math/MathUtil.h"
#include "zircon/UnitScale.h"

namespace jasper::scene::element {

namespace {
// Stores light positions, directions and colours in sync values behind index checks, and turns a
// set of atmosphere inputs into four shader constant vectors. A bad index leaves the lights
// unchanged: setters log it, and getters return null. The scatter part works in one direction:
// inputs are plain fields, and update converts them all and writes the results to the sync values.
// Changed inputs therefore have no effect until update runs, and after release it does nothing.
const char* const kSourcePath = "src/jasper/scene/element/Lights";
const char* const kHeaderPath = "jasper/scene/element/Lights";
} // namespace

// Positions and directions share one array, positions first: with 2 positions, direction 0 is
// _vectors[2]. Directions start pointing up and colours start as opaque white.
Lights::Lights(std::uint32_t positions, std::uint32_t directions, std::uint32_t colors)
    : _vectors(new parameters::ShaderValue<agate::Vector3>[std::size_t(positions) + directions]),
      _PositionNum(positions), _DirectionNum(directions),
      _colors(new parameters::ShaderValue<agate::Vector4>[colors]), _ColorNum(colors)
{
    for (std::uint32_t i = 0; i < directions; ++i)
        _vectors[positions + i].set(agate::Vector3{0, 1, 0});
    for (std::uint32_t i = 0; i < colors; ++i)
        _colors[i].set(agate::Vector4{1, 1, 1, 1});
}

Lights::~Lights() = default;

void Lights::setPosition(std::uint32_t idx, const agate::Vector3& v)
{
    // Without this check an index just past the positions would land on a direction, as both live
    // in the same array.
    if (!(idx < _PositionNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _PositionNum", kSourcePath, __LINE__);
        return;
    }
    _vectors[idx].set(v);
}

void Lights::setDirection(std::uint32_t idx, const agate::Vector3& v)
{
    if (!(idx < _DirectionNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _DirectionNum", kSourcePath, __LINE__);
        return;
    }
    // Stored as given, without normalizing; setDirectionFromTo and setDirectionNormalized are the
    // ways in for vectors of other lengths.
    _vectors[_PositionNum + idx].set(v);
}

void Lights::setDirectionFromTo(std::uint32_t idx, const agate::Vector3& from, const agate::Vector3& to)
{
    if (!(idx < _DirectionNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _DirectionNum", kSourcePath, __LINE__);
        return;
    }
    // The direction runs from the first point towards the second, so the points must differ to
    // give it a length.
    agate::Vector3 d = to - from;
    d.normalize();
    _vectors[_PositionNum + idx].set(d);
}

void Lights::setColor(std::uint32_t idx, const agate::Vector4& color)
{
    if (!(idx < _ColorNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _ColorNum", kSourcePath, __LINE__);
        return;
    }
    _colors[idx].set(color);
}

Lights::VectorValue* Lights::getPosition(std::uint32_t idx) const
{
    // Fails silently with null, unlike getColor, which also logs. The pointer refers into the
    // array, so it must not outlive this object.
    return idx < _PositionNum ? &_vectors[idx] : nullptr;
}

Lights::VectorValue* Lights::getDirection(std::uint32_t idx) const
{
    return idx < _DirectionNum ? &_vectors[_PositionNum + idx] : nullptr;
}

Lights::ColorValue* Lights::getColor(std::uint32_t idx) const
{
    if (!(idx < _ColorNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _ColorNum", kHeaderPath, __LINE__);
        return nullptr;
    }
    return &_colors[idx];
}

void setDirectionNormalized(Lights* lights, const agate::Vector3& v)
{
    if (lights == nullptr)
        return;
    const float length = std::sqrt(v.dot(v));
    // Writes direction 1, so an object with fewer than two directions only logs the failed check.
    // A vector of nearly zero length is passed on unscaled to avoid dividing by zero.
    lights->setDirection(1, agate::nearlyEqual(length, 0.0f) ? v : v * (1.0f / length));
}

// ---- light scatter

LightScatter::LightScatter()
    : _constants(new sync::SyncValueArrayTemplate<agate::Vector4>),
      _range(new parameters::ShaderValue<agate::Vector2>), _u(new parameters::ShaderValue<agate::Vector3>),
      _heightRange(new parameters::ShaderValue<agate::Vector4>), _v(new parameters::ShaderValue<agate::Vector3>)
{
    // update writes four vectors starting at 0, so the array needs its size first.
    _constants->resize(4);
    update();
}

void LightScatter::setHeightOffset(float k)
{
    // The offset is subtracted from the scaled start height in update and is not itself scaled by
    // unitScale.
    heightRange.w = k;
    update();
}

void LightScatter::update()
{
    if (_constants == nullptr)
        return;
    const double s = zircon::unitScale;
    const double a = valueA, b = valueB, h = height;
    // Equals 1 - a * (1 - b). With a = b = 0.5 it is 0.75, and beta is -ln(0.5 / 0.75) / (h * s),
    // about 0.405 / (h * s). The logarithm needs a below 1, and the height must not be zero.
    const float k0 = float((1.0 - b) * (1.0 - a) + b);
    const float beta = float(std::log((1.0 - a) / double(k0)) / (-h * s));
    auto pow4 = [](float x) { return float(std::pow(double(x), 4.0)); };

    agate::Vector4 c[4];
    // The fourth power makes the channels spread strongly: doubling a rate multiplies its
    // coefficient by 16. The minus makes it a falloff exponent when beta is positive.
    c[0] = agate::Vector4{-pow4(rates.x) * beta, -pow4(rates.y) * beta, -pow4(rates.z) * beta, 2.0f};

    constexpr double kRootThree = 1.7320499;
    // Scales the colour to the length of (1, 1, 1), which removes brightness and keeps hue: (2, 2,
    // 2) gives g1 = 0.5 and so (1, 1, 1). Black has no length to divide by, so at least one
    // channel must be non-zero.
    const double g1 = kRootThree / std::sqrt(double(color.dot(color)));
    const agate::Vector3 p{float(color.x * rates.x * g1), float(color.y * rates.y * g1),
                           float(color.z * rates.z * g1)};
    // The squared colour is normalized separately, because squaring changes the ratios between
    // channels and g1 would no longer fit.
    const agate::Vector3 sq{color.x * color.x, color.y * color.y, color.z * color.z};
    const double g2 = kRootThree / std::sqrt(double(sq.dot(sq)));
    constexpr double kOneOverThreePi = 0.1061033;
    c[1] = agate::Vector4{float(sq.x * rates.x * g2 * kOneOverThreePi), float(sq.y * rates.y * g2 * kOneOverThreePi),
                          float(sq.z * rates.z * g2 * kOneOverThreePi), 2.0f};
    constexpr double kOneOverPi = 0.3183099;
    c[2] = agate::Vector4{float(p.x * kOneOverPi), float(p.y * kOneOverPi), float(p.z * kOneOverPi), k0};
    // Uses the colour before normalization, so this is the constant that still carries its
    // brightness.
    c[3] = agate::Vector4{color.x * 10.0f, color.y * 10.0f, color.z * 10.0f, 0.0f};
    _constants->set(c, 4, 0);

    _range->set(agate::Vector2{float(range.x * s), float(range.y * s)});
    float second = float(heightRange.y * s);
    // The floor applies after scaling, so an input of 0 yields 0.01. The negated comparison also
    // catches NaN.
    if (!(second > 0.01f))
        second = 0.01f;
    // The last component is the scaled start minus the offset: a scaled start of 10 and an offset
    // of 3 give 7. The third passes through unscaled.
    _heightRange->set(agate::Vector4{float(heightRange.x * s), second, heightRange.z,
                                     float(heightRange.x * s - heightRange.w)});
    _u->set(u);
    _v->set(v);
}

void LightScatter::release()
{
    // _constants stands for all five values, which are created and dropped together, so a second
    // release returns here.
    if (_constants == nullptr)
        return;
    _constants->deleteLater();
    _range->deleteLater();
    _u->deleteLater();
    _heightRange->deleteLater();
    _v->deleteLater();
    // Clearing the pointers is what makes later update and release calls return early instead of
    // using objects already handed to deleteLater.
    _constants = nullptr;
    _range = nullptr;
    _u = nullptr;
    _heightRange = nullptr;
    _v = nullptr;
}

} // namespace jasper::scene::element
