// The light-map projector's camera and values as an environment hands them over.
#include <cmath>

#include <gtest/gtest.h>

#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "zircon/scene/element/LightMapProjector.h"

TEST(LightMapProjector, CameraLooksAtTheOriginFromTwentyUp)
{
    zircon::scene::element::LightMapProjector projector;
    ASSERT_NE(projector.camera, nullptr);
    EXPECT_TRUE(projector.camera->name.empty());
    const jasper::scene::element::Camera& camera = *projector.camera->camera;
    // 0.7853982 is pi / 4, a field of view of 45 degrees, and 1.7777778 is an aspect of 16 / 9.
    EXPECT_FLOAT_EQ(camera.getFov(), 0.7853982f);
    EXPECT_FLOAT_EQ(camera.getAspect(), 1.7777778f);
    EXPECT_EQ(camera.getEye(), agate::Vector3(0, 0, 20));
    EXPECT_EQ(camera.getTarget(), agate::Vector3(0, 0, 0));
    EXPECT_EQ(camera.getUp(), agate::Vector3(0, 1, 0));
    agate::Vector3 direction;
    // From the eye to the target is (0, 0, -20), which has the unit direction (0, 0, -1).
    camera.getViewDirection(&direction);
    EXPECT_NEAR(direction.z, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.getNear(), zircon::scene::element::LightMapProjector::kNear);
    EXPECT_FLOAT_EQ(camera.getFar(), zircon::scene::element::LightMapProjector::kFar);
    // Equal near and far distances or a zero aspect would put infinity or NaN into the matrix.
    for (float v : projector.camera->camera->getProjection().get()->m)
        EXPECT_TRUE(std::isfinite(v));
    // The value itself exists and holds a null texture, hence the second dereference.
    EXPECT_EQ(*projector.texture.get(), nullptr);
    EXPECT_EQ(*projector.parameters.get(), agate::Vector4(1, 1, 0, 0));
}
