// Camera and light handles: the default view, the perspective, the light set's directions and colours, point-light ids.
#include "GameLib/CameraHandle.h"
#include "GameLib/LightHandle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameLib/AnimeTrackTable.h"
#include "HandleTestSupport.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "zircon/scene/element/LightEnv.h"

namespace {

using agate::Vector3;
using agate::Vector4;

// The tolerance is absolute. Near 20 neighbouring floats are about 1.9e-6 apart, so there it
// demands an exact match, while near 1 it allows several rounding steps.
void expectNear(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(CameraHandle, AFreshCameraLooksAtTheOriginFromTwentyAtSixteenByNine)
{
    glb::CameraHandle handle;
    const jasper::scene::element::Camera* camera = handle.getCamera();
    ASSERT_NE(camera, nullptr);
    expectNear(camera->getEye(), 0, 0, 20);
    expectNear(camera->getTarget(), 0, 0, 0);
    expectNear(camera->getUp(), 0, 1, 0);
    EXPECT_TRUE(camera->isPerspective());
    EXPECT_FLOAT_EQ(camera->getFov(), 3.14159265f / 4);
    EXPECT_FLOAT_EQ(camera->getAspect(), 16.0f / 9.0f);
    EXPECT_EQ(handle.getTrackTable(), nullptr);
    // The OR is zero exactly when all three words are zero.
    EXPECT_EQ(handle.animeWords[0] | handle.animeWords[1] | handle.animeWords[2], 0u);
    EXPECT_EQ(handle.animeIndex, -1);
    // The view was computed: the eye lies 20 along the view axis.
    const agate::Matrix44& view = *handle.getCamera()->getView().get();
    // Element 11 is the last of the third row, the translation along the view axis; an eye at z =
    // 20 that looks at the origin gives -20.
    EXPECT_NEAR(view.m[11], -20.0f, 1e-5f);
}

TEST(CameraHandle, VectorsTakeEffectAtUpdateAndThePerspectiveAtOnce)
{
    glb::CameraHandle handle;
    handle.setPosition(10, 0, 0);
    handle.setTarget(0, 0, 0);
    // The eye now looks along x, so the up vector must not lie on x, or the view would have no
    // sideways axis.
    handle.setUp(0, 0, 1);
    // The getter returns the new position at once, but the view matrix is checked after update,
    // which is the call that brings it in line with the three vectors.
    expectNear(handle.getCamera()->getEye(), 10, 0, 0);
    handle.update();
    const agate::Matrix44& view = *handle.getCamera()->getView().get();
    EXPECT_NEAR(view.m[11], -10.0f, 1e-5f);

    handle.setPerspective(1.0f, 1.5f, 0.5f, 500.0f);
    EXPECT_FLOAT_EQ(handle.getCamera()->getFov(), 1.0f);
    EXPECT_FLOAT_EQ(handle.getCamera()->getAspect(), 1.5f);
    EXPECT_FLOAT_EQ(handle.getCamera()->getNear(), 0.5f);
    EXPECT_FLOAT_EQ(handle.getCamera()->getFar(), 500.0f);

    // The table given to the handle goes with it.
    handle.setTrackTable(new glb::AnimeTrackTable(2, true));
    EXPECT_NE(handle.getTrackTable(), nullptr);
}

// The reference points into the handle's light environment, so the handle must outlive its use.
// The non-const parameter keeps callers from passing a temporary.
jasper::scene::element::Lights& lightsOf(glb::LightHandle& handle) { return *handle.getLightEnv()->lights; }

TEST(LightHandle, DirectionVectorIsScaledToLengthOneUnlessItIsZero)
{
    struct Case {
        Vector3 in, out;
    };
    // (3, 0, 4) has length 5, which gives 0.6 and 0.8. Zero has to be left alone because scaling
    // it would divide by zero. The square of 1e-20 is 1e-40, below the smallest normal float, so a
    // length lost to underflow would show up in the last case.
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},   // stored as it is
        {{0, -2, 0}, {0, -1, 0}},
        {{1e-20f, 0, 0}, {1, 0, 0}}, // however short, above 0 is scaled
    };
    for (const Case& c : cases) {
        glb::LightHandle handle;
        handle.setDirectionVector(c.in.x, c.in.y, c.in.z);
        const Vector3& d = *lightsOf(handle).getDirection(1)->get();
        expectNear(d, c.out.x, c.out.y, c.out.z);
    }
}

TEST(LightHandle, DirectionAndColoursGoToTheirSlots)
{
    glb::LightHandle handle;
    // The arguments are two points, and the direction runs from the first to the second: (1, 1,
    // -4) - (1, 1, 1) = (0, 0, -5), scaled to (0, 0, -1). It lands in direction 0, whereas
    // setDirectionVector writes direction 1.
    handle.setDirection(1, 1, 1, 1, 1, -4);
    expectNear(*lightsOf(handle).getDirection(0)->get(), 0, 0, -1);
    handle.setColor(0.25f, 0.5f, 0.75f);
    handle.setColorPair(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
    // setColor fills slot 0 and setColorPair slots 1 and 2. The setters take three components, and
    // the fourth is expected to be 1.
    const Vector4 expected[] = {{0.25f, 0.5f, 0.75f, 1}, {0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Vector4& c = *lightsOf(handle).getColor(i)->get();
        EXPECT_FLOAT_EQ(c.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(c.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(c.z, expected[i].z) << i;
        EXPECT_FLOAT_EQ(c.w, 1.0f) << i;
    }
}

TEST(LightHandle, PointLightsZeroToThreeAreSetAndOthersReported)
{
    glb_test::LogCapture log;
    glb::LightHandle handle;
    handle.setPointLightPosition(3, 1, 2, 3);
    handle.setPointLightColor(3, 0.5f, 0.25f, 0.125f);
    handle.setPointLightIntensity(3, 8.0f);
    expectNear(*lightsOf(handle).getPosition(3)->get(), 1, 2, 3);
    // Point light colours follow the three slots above, so id 3 is found at 3 + 3 = 6. The fourth
    // component carries the intensity, here 8.
    const Vector4 colour = *lightsOf(handle).getColor(6)->get();
    EXPECT_FLOAT_EQ(colour.x, 0.5f);
    EXPECT_FLOAT_EQ(colour.w, 8.0f);
    EXPECT_FALSE(log.logger.saw("wrong id"));

    // Id 4 would land on colour 3 + 4 = 7. The slot is copied by value before the rejected calls,
    // so the later comparison can reveal a stray write.
    const Vector4 before = *lightsOf(handle).getColor(7)->get();
    handle.setPointLightPosition(4, 9, 9, 9);
    handle.setPointLightColor(4, 9, 9, 9);
    handle.setPointLightIntensity(4, 9);
    EXPECT_TRUE(log.logger.saw("[oreShader] wrong id"));
    // One report for each of the three rejected calls.
    EXPECT_EQ(log.logger.messages.size(), 3u);
    const Vector4 after = *lightsOf(handle).getColor(7)->get();
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.w, after.w);
}

} // namespace
