// The light environment: default lights, the light-space basis and the shadow camera fitted around points.
#include <gtest/gtest.h>

#include <cmath>

#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "zircon/cjasper/CreateLights.h"
#include "zircon/cjasper/ShadowMath.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/scene/parameters/SceneParameters.h"

using agate::Vector3;
using zircon::scene::element::LightEnv;

// The colour slots follow a fixed order: 0 is the directional light, 1 and 2 the hemisphere
// colours, and the point lights start at 3. The fourth component of a slot carries the intensity.
TEST(LightEnv, DefaultLights)
{
    LightEnv env;
    const Vector3 d0 = *env.lights->getDirection(0)->get();
    // These are the components of (-1, 3.2, 1) scaled to unit length: the length is sqrt(12.24) =
    // 3.49857, so 1 becomes 0.28583 and 3.2 becomes 0.91466.
    EXPECT_NEAR(d0.x, -0.28583, 1e-5);
    EXPECT_NEAR(d0.y, 0.91466, 1e-5);
    EXPECT_NEAR(d0.z, 0.28583, 1e-5);
    EXPECT_EQ(*env.lights->getDirection(1)->get(), Vector3(0, 1, 0));
    EXPECT_EQ(*env.lights->getColor(3)->get(), agate::Vector4(1, 0, 0, 4.0f));
    // 0.0009765625 is 1/1024, exact in a float, so plain equality holds.
    EXPECT_EQ(*env.lights->getColor(9)->get(), agate::Vector4(0.0009765625f, 0.0009765625f, 0, 0));
    EXPECT_FLOAT_EQ(env.warpFactor, 0.5f);
    EXPECT_FLOAT_EQ(env.nearMin, 5.0f);
    EXPECT_EQ(*env.shadow->parameters.get(), agate::Vector4(1, 1, 0, 0));
    // Three different counts, so that a mix-up of positions, directions and colours shows.
    jasper::scene::element::Lights* made = zircon::cjasper::createLights(3, 1, 5);
    EXPECT_EQ(made->getPositionNum(), 3u);
    EXPECT_EQ(made->getDirectionNum(), 1u);
    EXPECT_EQ(made->getColorNum(), 5u);
    made->deleteLater();
    // Point light 1 lies in colour slot 3 + 1 = 4. Setting the colour and then the intensity must
    // give one vector holding both.
    env.setPointLightColor(1, Vector3(0, 1, 0));
    env.setPointLightIntensity(1, 2.0f);
    EXPECT_EQ(*env.lights->getColor(4)->get(), agate::Vector4(0, 1, 0, 2.0f));
}

// With an orthographic view there is no perspective to compensate, so the update returns false and
// the fit has to produce a plain box.
TEST(LightEnv, OrthographicViewKeepsThePlainLightView)
{
    LightEnv env;
    jasper::scene::CameraEntry view;
    view.camera->setOrthographic(10, 10, 1, 100);
    env.viewCamera = &view;
    EXPECT_FALSE(env.updateShadowBasis());
    // The eye is still at the camera's starting distance of 20.
    EXPECT_NEAR(env.viewEye.z, 20, 1e-4);
    EXPECT_NEAR(env.viewUp.y, 1, 1e-6);

    // Points fitted into the orthographic box: x and y across -1..1, depth 0..1.
    Vector3 points[2] = {Vector3(-3, 0, -3), Vector3(3, 2, 3)};
    zircon::cjasper::ShadowPointList list{points, 2};
    jasper::scene::CameraEntry shadow;
    env.fitShadowCamera(&shadow, &list);
    // A null camera is ignored; the projection read below is the one fitted by the call before.
    env.fitShadowCamera(nullptr, &list); // nothing happens
    const agate::Matrix44& o = *shadow.camera->getProjection().get();
    for (const Vector3& p : points) {
        // Applies the first and third rows by hand, scale times coordinate plus offset. A scale of
        // 1/3 with offset 0, for instance, takes x = -3 to -1 and x = 3 to 1. The bounds leave
        // 0.0001 for rounding.
        const float x = o.m[0] * p.x + o.m[3], z = o.m[10] * p.z + o.m[11];
        EXPECT_GE(x, -1.0001f);
        EXPECT_LE(x, 1.0001f);
        EXPECT_GE(z, -0.0001f);
        EXPECT_LE(z, 1.0001f);
    }
}

// Whether this view is warped is left open; the test only asks that the result and the stored flag
// agree and that the fit gives usable numbers either way.
TEST(LightEnv, PerspectiveViewDecidesTheWarp)
{
    LightEnv env;
    jasper::scene::CameraEntry view; // perspective from (0, 0, 20) towards the origin
    env.viewCamera = &view;
    const bool warp = env.updateShadowBasis();
    EXPECT_EQ(warp, env.warp);
    // S and T are unit axes, T perpendicular to the light.
    EXPECT_NEAR(std::sqrt(env.sideAxis.dot(env.sideAxis)), 1, 1e-5);
    // The sign does not matter for the check below, since a dot product of zero stays zero when
    // the light is reversed.
    const Vector3 light = -*env.lights->getDirection(0)->get();
    EXPECT_NEAR(env.upAxis.dot(light), 0, 1e-5);
    // The points have some extent along x, y and z, so no side of their bounds is zero.
    Vector3 points[3] = {Vector3(-5, 0, -5), Vector3(5, 1, 5), Vector3(0, 3, 0)};
    zircon::cjasper::ShadowPointList list{points, 3};
    jasper::scene::CameraEntry shadow;
    env.fitShadowCamera(&shadow, &list);
    const agate::Matrix44& o = *shadow.camera->getProjection().get();
    // A division by a zero extent or distance would show up as infinity or NaN in these scales.
    EXPECT_TRUE(std::isfinite(o.m[0]) && std::isfinite(o.m[5]) && std::isfinite(o.m[10]));
    // The last element is 1 in an affine matrix, whereas a plain perspective matrix has 0 there.
    EXPECT_FLOAT_EQ(o.m[15], 1);
}

TEST(LightEnv, LightSettersAndTheSceneEnvironment)
{
    LightEnv env;
    // The direction runs from the first point to the second and is brought to unit length: (0, 0,
    // -4) becomes (0, 0, -1).
    env.setLightDirectionFromTo(Vector3(0, 0, 0), Vector3(0, 0, -4));
    EXPECT_EQ(*env.getLightDirection(), Vector3(0, 0, -1));
    // Only the three colour components are given; the intensity in the fourth stays 1.
    env.setLightColor(Vector3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(*env.lights->getColor(0)->get(), agate::Vector4(0.5f, 0.25f, 0.125f, 1.0f));
    env.setHemisphereColors(Vector3(0.1f, 0.2f, 0.3f), Vector3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(*env.lights->getColor(1)->get(), agate::Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(*env.lights->getColor(2)->get(), agate::Vector4(0.4f, 0.5f, 0.6f, 1.0f));
    // The adjustable scatter value recomputes the scatter's height range: x times the unit less the value.
    env.setScatterValue(500.0f);
    // The raw value is kept as set, while getHeightRange() gives the range computed from it.
    EXPECT_FLOAT_EQ(env.scatter->heightRange.w, 500.0f);
    // Taken as a copy, because the next set recomputes the value behind the pointer. With P for
    // the product of x and the unit, the last check is (P - 0) - (P - 500) = 500, so P itself need
    // not be known.
    const agate::Vector4 range = *env.scatter->getHeightRange()->get();
    env.setScatterValue(0.0f);
    EXPECT_FLOAT_EQ(env.scatter->getHeightRange()->get()->w - range.w, 500.0f);

    // The environment settings reach the values of the same names; a long scatter array stops at four.
    zircon::scene::parameters::SceneParameters parameters;
    // Each entry has its own x, so the element read later also shows that the copy starts with the
    // first entry and keeps the order.
    const agate::Vector4 scatter[6] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}};
    zircon::scene::parameters::SceneParameters::EnvironmentSettings settings;
    // The settings take a pointer and a count, so the array has to be alive when setEnvironment
    // reads it.
    settings.scatter = scatter;
    settings.scatterCount = 6;
    settings.fogParam = agate::Vector2{10, 20};
    settings.heightFogParam = agate::Vector4(1, 2, 3, 4);
    settings.fogColor = Vector3(0.1f, 0.2f, 0.3f);
    settings.heightFogColor = Vector3(0.4f, 0.5f, 0.6f);
    parameters.setEnvironment(settings);
    EXPECT_EQ(parameters.getScatterValues().get()[3], agate::Vector4(4, 0, 0, 0));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(*parameters.getFogParam().get(), (agate::Vector2{10, 20}));
    EXPECT_EQ(*parameters.getHeightFogParam().get(), agate::Vector4(1, 2, 3, 4));
    EXPECT_EQ(*parameters.getFogColor().get(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(*parameters.getHeightFogColor().get(), Vector3(0.4f, 0.5f, 0.6f));
}
