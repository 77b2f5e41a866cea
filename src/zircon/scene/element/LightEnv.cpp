// A scene's light environment: its lights with the framework's defaults, scatter, shadow record and light-space basis.
#include "zircon/scene/element/LightEnv.h"

#include "zircon/scene/element/LightMapProjector.h"

#include <algorithm>
#include <cmath>

#include "basalt/CheckReport.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "math/Matrix34.h"
#include "math/Matrix44.h"
#include "zircon/cjasper/CreateLights.h"
#include "zircon/cjasper/ShadowMath.h"

namespace zircon::scene::element {

namespace {

// Products in double precision, rounded to float per component.
float dot(const agate::Vector3& a, const agate::Vector3& b)
{
    return float(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

agate::Vector3 cross(const agate::Vector3& a, const agate::Vector3& b)
{
    return {float(double(a.y) * b.z - double(a.z) * b.y), float(double(a.z) * b.x - double(a.x) * b.z),
            float(double(a.x) * b.y - double(a.y) * b.x)};
}

agate::Vector3 normalised(agate::Vector3 v)
{
    v.normalize();
    return v;
}

// Point lights 0 to 3; another id is reported and the call ignored.
bool checkPointLightId(std::uint32_t index, int line)
{
    if (index < 4)
        return true;
    // The line is the caller's, so the report points at the setter that received the wrong id.
    ore::logFailedCheck("oreShader", "wrong id", "index < 4", "src/zircon/scene/element/LightEnv", line);
    return false;
}

// Gives stored direction 0 with its sign reversed, or straight down when there is none.
// getLightDirection returns the same value without the reversal, so the two must not be mixed.
agate::Vector3 lightDirection(jasper::scene::element::Lights* lights)
{
    auto* d = lights->getDirection(0);
    return d != nullptr ? -*d->get() : agate::Vector3(0, -1, 0);
}

} // namespace

LightEnvShadow::LightEnvShadow() : camera(new jasper::scene::CameraEntry)
{
    texture.set(nullptr);
    parameters.set(agate::Vector4(1, 1, 0, 0));
}

LightEnvShadow::~LightEnvShadow()
{
    delete camera;
}

// Fills in a usable default environment. Colour slot 0 is the main light, 1 and 2 are the sky and
// ground colours, and point light i uses slot 3 + i with its intensity in w. Point light 0 thus
// ends as (1, 0, 0, 4) in slot 3.
LightEnv::LightEnv()
    : lights(cjasper::createLights(4, 2, 10)), scatter(new jasper::scene::element::LightScatter),
      shadow(new LightEnvShadow), lightMap(new LightMapProjector)
{
    lights->setColor(9, agate::Vector4(0.001953125f, 0, 0, 0));
    lights->setDirectionFromTo(0, agate::Vector3(0, 0, 0), agate::Vector3(-5, 16, 5));
    lights->setColor(0, agate::Vector4(1, 1, 1, 1));
    lights->setPosition(0, agate::Vector3(0, 0, 0));
    setPointLightColor(0, agate::Vector3(1, 0, 0));
    setPointLightIntensity(0, 4.0f);
    jasper::scene::element::setDirectionNormalized(lights, agate::Vector3(0, 1, 0));
    lights->setColor(1, agate::Vector4(0.6f, 0.7f, 1.0f, 1.0f));
    lights->setColor(2, agate::Vector4(0.5f, 0.35f, 0.2f, 1.0f));
    lights->setColor(8, agate::Vector4(0.5f, 0.6f, 0.7f, 1.0f));
    lights->setColor(9, agate::Vector4(0.0009765625f, 0.0009765625f, 0, 0));
}

// The scatter is released before it is deleted, and the lights go through deleteLater instead of a
// direct delete. The view camera is not owned and is left alone.
LightEnv::~LightEnv()
{
    delete lightMap;
    delete shadow;
    if (scatter != nullptr)
        scatter->release();
    delete scatter;
    lights->deleteLater();
}

void LightEnv::setPointLightPosition(std::uint32_t index, const agate::Vector3& position)
{
    if (!checkPointLightId(index, __LINE__))
        return;
    lights->setPosition(index, position);
}

const agate::Vector3* LightEnv::getLightDirection() const
{
    const auto* value = lights->getDirection(0);
    return value != nullptr ? value->get() : nullptr;
}

void LightEnv::setLightDirectionFromTo(const agate::Vector3& from, const agate::Vector3& to)
{
    lights->setDirectionFromTo(0, from, to);
}

void LightEnv::setLightColor(const agate::Vector3& color)
{
    lights->setColor(0, agate::Vector4(color.x, color.y, color.z, 1.0f));
}

void LightEnv::setHemisphereColors(const agate::Vector3& sky, const agate::Vector3& ground)
{
    lights->setColor(1, agate::Vector4(sky.x, sky.y, sky.z, 1.0f));
    lights->setColor(2, agate::Vector4(ground.x, ground.y, ground.z, 1.0f));
}

void LightEnv::setScatterValue(float value)
{
    if (scatter != nullptr)
        scatter->setHeightOffset(value);
}

void LightEnv::setPointLightColor(std::uint32_t index, const agate::Vector3& color)
{
    if (!checkPointLightId(index, __LINE__))
        return;
    auto* value = index < 4 ? lights->getColor(3 + index) : nullptr;
    // Writes back the old w, so changing the colour keeps the intensity; setPointLightIntensity
    // does the reverse and keeps the colour. The two can be called in either order.
    if (value != nullptr)
        lights->setColor(3 + index, agate::Vector4(color.x, color.y, color.z, value->get()->w));
}

void LightEnv::setPointLightIntensity(std::uint32_t index, float intensity)
{
    if (!checkPointLightId(index, __LINE__))
        return;
    auto* value = index < 4 ? lights->getColor(3 + index) : nullptr;
    if (value != nullptr) {
        agate::Vector4 c = *value->get();
        c.w = intensity;
        lights->setColor(3 + index, c);
    }
}

// Derives the eye, up vector, light-space axes and warp switch that fitShadowCamera reads, so it
// has to run first whenever the view or the light changes. Without a view camera it leaves
// everything as it was and returns the previous warp value.
bool LightEnv::updateShadowBasis()
{
    if (viewCamera == nullptr || viewCamera->camera == nullptr)
        return warp;
    jasper::scene::element::Camera* camera = viewCamera->camera;
    const agate::Vector3 light = lightDirection(lights);
    const agate::Matrix44& view = *camera->getView().get();
    agate::Matrix34 rows;
    for (int i = 0; i < 12; ++i)
        rows.m[i] = view.m[i];
    // The view looks along its negative z axis, so forward is the third row negated.
    const agate::Vector3 forward(-rows.m[8], -rows.m[9], -rows.m[10]);
    viewUp = agate::Vector3(rows.m[4], rows.m[5], rows.m[6]);
    agate::Matrix34 placement;
    placement.inverse(rows);
    // The inverse of the view places the camera in the world, and its fourth column is the eye
    // position.
    viewEye = agate::Vector3(placement.m[3], placement.m[7], placement.m[11]);
    if (!camera->isPerspective()) {
        warp = false;
        return false;
    }
    const float c = std::fabs(dot(forward, light));
    // When the view runs almost along the light, within about 2.6 degrees for unit vectors, their
    // cross product is close to zero and gives no usable axis, so the up vector takes over. For
    // forward and light both (0, -1, 0) and up (0, 0, -1), sideAxis is (-1, 0, 0) and upAxis is
    // (0, 0, -1).
    sideAxis = normalised(c < 0.999f ? cross(forward, light) : cross(viewUp, light));
    upAxis = normalised(cross(light, sideAxis));
    agate::Vector3 nearSet[4], farSet[4];
    std::uint32_t nearCount = 0, farCount = 0;
    // Uses the fixed distances 1 and 10, not the camera's own range, since the corners serve to
    // compare the two ends of the view.
    cjasper::getFrustumCorners(nearSet, &nearCount, farSet, &farCount, camera->getFov(), camera->getAspect(), 1.0f,
                               10.0f, placement);
    float nearLow = 0, farLow = 0;
    cjasper::getProjectedRange(&nearLow, nullptr, upAxis, nearSet, nearCount);
    cjasper::getProjectedRange(&farLow, nullptr, upAxis, farSet, farCount);
    nearMin = nearLow;
    // Warping is on when the far corners' lowest point along upAxis lies above that of the near
    // corners: lows of -1 near and 2 far turn it on, -1 and -3 turn it off.
    warp = farLow > nearLow;
    return warp;
}

// Aims the entry's camera along the light and fits its projection around the points. The point
// list is transformed in place, so afterwards it holds light-space positions and must be refilled
// before another fit.
void LightEnv::fitShadowCamera(jasper::scene::CameraEntry* entry, cjasper::ShadowPointList* points)
{
    if (entry == nullptr || entry->camera == nullptr)
        return;
    const agate::Vector3 light = lightDirection(lights);
    agate::Vector3 eye = viewEye;
    jasper::scene::element::Camera* view = viewCamera != nullptr ? viewCamera->camera : nullptr;
    agate::Matrix44 m;
    if (warp && view != nullptr) {
        const float n = view->getNear(), f = view->getFar(), fov = view->getFov();
        if (points != nullptr && points->count != 0 && points->points != nullptr) {
            float sMin = 0, sMax = 0, tMin = 0, tMax = 0;
            cjasper::getProjectedRange(&sMin, &sMax, sideAxis, points->points, points->count);
            cjasper::getProjectedRange(&tMin, &tMax, upAxis, points->points, points->count);
            const float wS = sMax - sMin, wT = tMax - tMin;
            // Flat point sets are left out, as a zero wS would divide by zero below; the eye then
            // stays at the view's position.
            if (wS != 0 && wT != 0) {
                const float a = 150.0f / fov;
                const float r = std::clamp(wT / wS - 1.0f, -0.5f, 1.5f);
                const float mFactor = std::max(0.0f, 1.0f - (warpFactor - 0.5f) * 2.0f);
                // With fov 1 and wT twice wS, a is 150 and r is 1, so e is 75 at warpFactor 0.5,
                // 37.5 at 0.75 and 0 at 1.
                const float e = std::max(0.0f, (a - a * 0.5f * r) * mFactor);
                const float g = float(double(nearMin) - dot(eye, upAxis) + e + 16.0);
                eye = eye - upAxis * g;
            }
        }
        const agate::Matrix44 lookAt = cjasper::makeLookAt(eye, eye + light, upAxis);
        agate::Matrix44 w;
        // Maps y, the upAxis direction, so that n goes to 0 and f to f: with n = 1 and f = 5, y
        // becomes 1.25y - 1.25. The last row makes w grow with y, which gives the perspective
        // along that axis. Near and far must differ.
        const float wRows[16] = {1, 0, 0, 0, 0, f / (f - n), 0, -f * n / (f - n), 0, 0, 1, 0,
                                 0, std::sin(fov / 2), 0, 0};
        for (int i = 0; i < 16; ++i)
            w.m[i] = wRows[i];
        m.setMul(w, lookAt);
    } else {
        m = cjasper::makeLookAt(eye, eye + light, viewUp);
    }
    cjasper::BoundingBox box;
    if (points != nullptr && points->points != nullptr) {
        cjasper::transformPoints(m, points->points, points->count);
        box.setFromPoints(points->points, points->count);
    } else {
        box.setFromPoints(nullptr, 0);
    }
    agate::Vector3 lo = box.center - box.halfSize, hi = box.center + box.halfSize;
    // The margin grows with the squared length of the corner, so that rounding does not push edge
    // points outside: a corner 100 units from the origin moves by about 0.0012 on each axis.
    const float epsLo = dot(lo, lo) * 1.1920929e-7f, epsHi = dot(hi, hi) * 1.1920929e-7f;
    lo = lo - agate::Vector3(epsLo, epsLo, epsLo);
    hi = hi + agate::Vector3(epsHi, epsHi, epsHi);
    agate::Matrix44 o;
    // Maps x and y to -1..1 and z to 0..1 with the largest z nearest. For z from -30 to -10, -10
    // gives 0.5 - 0.5 = 0 and -30 gives 1.5 - 0.5 = 1.
    const float oRows[16] = {2 / (hi.x - lo.x), 0, 0, (lo.x + hi.x) / (lo.x - hi.x),
                             0, 2 / (hi.y - lo.y), 0, (lo.y + hi.y) / (lo.y - hi.y),
                             0, 0, -1 / (hi.z - lo.z), hi.z / (hi.z - lo.z),
                             0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        o.m[i] = oRows[i];
    entry->camera->setProjectionMatrix(o);
    // With warping on, m already contains the warp, so this view matrix is more than a rotation
    // and a move, and the eye cannot be read back from it as in updateShadowBasis.
    entry->camera->setViewMatrix(m);
}

} // namespace zircon::scene::element
