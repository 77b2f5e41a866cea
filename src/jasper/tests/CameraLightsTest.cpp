// Cameras, camera and light parameter blocks, lights, light scatter and scene parameters against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "jasper/scene/parameters/SceneParameters.h"
#include "zircon/UnitScale.h"

using agate::Matrix44;
using agate::Vector3;
using agate::Vector4;
using jasper::scene::element::Camera;
using jasper::scene::element::Lights;
using jasper::scene::element::LightScatter;
using jasper::scene::parameters::SceneParameters;

namespace {

// Elements are row-major, so element i sits in row i / 4, column i % 4. A view's translation is
// therefore in elements 3, 7 and 11.
void expectMatrix(const Matrix44& actual, const Matrix44& expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void expectVector(const Vector3& a, const Vector3& e, float tolerance = 1e-6f)
{
    EXPECT_NEAR(a.x, e.x, tolerance);
    EXPECT_NEAR(a.y, e.y, tolerance);
    EXPECT_NEAR(a.z, e.z, tolerance);
}

} // namespace

TEST(JasperCamera, OrthographicAndPerspectiveProjections)
{
    Camera camera;
    expectMatrix(*camera.getProjection().get(), Matrix44{});
    // A new camera counts as perspective before any projection has been set.
    EXPECT_TRUE(camera.isPerspective());

    // Depth is (z + near) / (near - far): z = -1 gives 0 and z = -100 gives 1. With near at 1,
    // elements 10 and 11 are both -1/99.
    camera.setOrthographic(800, 600, 1, 100);
    expectMatrix(*camera.getProjection().get(),
                 Matrix44{{2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1.0f / (1 - 100), 1.0f / (1 - 100), 0, 0, 0, 1}});
    EXPECT_FALSE(camera.isPerspective());
    // A matrix given directly carries no mode, so the camera reads it from element 14: 0 means
    // orthographic, the -1 checked further down means perspective.
    camera.setProjectionMatrix(*camera.getProjection().get());
    EXPECT_FALSE(camera.isPerspective()); // element 14 is 0

    const float pi = 3.14159265f;
    // The field of view is vertical: m[5] = 1 / tan(pi / 4) = 1, and m[0] is that divided by the
    // aspect, 1 / (4/3) = 0.75.
    camera.setPerspective(pi / 2, 4.0f / 3.0f, 1, 100);
    const Matrix44& p = *camera.getProjection().get();
    EXPECT_NEAR(p.m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[0], 0.75f, 1e-6f);
    EXPECT_EQ(p.m[14], -1.0f);
    EXPECT_NEAR(p.m[10], 100.0f / (1 - 100), 1e-6f);
    EXPECT_NEAR(p.m[11], 100.0f / (1 - 100), 1e-6f);
    EXPECT_EQ(p.m[15], 0.0f);
    // A point on the near plane maps to depth 0, on the far plane to 1.
    auto depth = [&](float z) { return (p.m[10] * z + p.m[11]) / (p.m[14] * z); };
    EXPECT_NEAR(depth(-1), 0.0f, 1e-6f);
    EXPECT_NEAR(depth(-100), 1.0f, 1e-5f);
    camera.setProjectionMatrix(p);
    EXPECT_TRUE(camera.isPerspective());
}

TEST(JasperCamera, PartialProjectionSetters)
{
    Camera camera;
    camera.setPerspective(1.0f, 2.0f, 1, 10);
    // Changing only the size switches the mode and clears the field of view, but leaves the depth
    // row alone until near and far are set again.
    camera.setOrthoSize(200, 100);
    EXPECT_FALSE(camera.isPerspective());
    EXPECT_EQ(camera.getFov(), 0.0f);
    // The value 2 is both the aspect given to setPerspective and 200 / 100.
    EXPECT_EQ(camera.getAspect(), 2.0f);
    const float f = 10.0f / (1 - 10);
    // Rows 0, 1, 3 are orthographic; row 2 is still the perspective one.
    expectMatrix(*camera.getProjection().get(),
                 Matrix44{{2.0f / 200, 0, 0, 0, 0, 2.0f / 100, 0, 0, 0, 0, f, f, 0, 0, 0, 1}});
    // The current mode picks the form of row 2. In orthographic mode it is 1 / (2 - 12) and 2 / (2
    // - 12); a near other than 1 makes the two elements differ.
    camera.setNearFar(2, 12);
    expectMatrix(*camera.getProjection().get(),
                 Matrix44{{2.0f / 200, 0, 0, 0, 0, 2.0f / 100, 0, 0, 0, 0, -1.0f / 10, -2.0f / 10, 0, 0, 0, 1}});

    camera.setFovAspect(3.14159265f / 2, 1.0f);
    EXPECT_TRUE(camera.isPerspective());
    // The same setter now writes the perspective row, since setFovAspect switched the mode back:
    // element 11 is near * far / (near - far).
    camera.setNearFar(1, 100);
    const Matrix44& p = *camera.getProjection().get();
    EXPECT_NEAR(p.m[0], 1.0f, 1e-6f);
    EXPECT_EQ(p.m[14], -1.0f);
    EXPECT_NEAR(p.m[11], 100.0f / (1 - 100), 1e-6f);
}

TEST(JasperCamera, ProjectionShift)
{
    Camera camera;
    camera.setPerspective(1.0f, 1.5f, 1, 100);
    // Taken by value, so it keeps the unshifted numbers while the camera's matrix changes.
    const Matrix44 before = *camera.getProjection().get();
    camera.setProjectionShift(1, 3, 0.5f, 4.0f); // the middle of three: no shift
    expectMatrix(*camera.getProjection().get(), before);

    // The -0.5 is index - (count - 1) / 2 = 0 - 1/2; for index 1 of 3 above, the same sum gives 0.
    camera.setProjectionShift(0, 2, 3.0f, 10.0f); // d = -0.5 * 10 * 0.01 = -0.05
    const Matrix44& p = *camera.getProjection().get();
    const float d = -0.05f;
    // Row 0 of P x S: (p0, 0, p0 * d, p0 * d * factor); the other rows keep their values.
    EXPECT_NEAR(p.m[0], before.m[0], 1e-6f);
    EXPECT_NEAR(p.m[2], before.m[0] * d, 1e-6f);
    // Elements 2 and 3 cancel at z = -3: p0 * d * -3 + p0 * d * 3 = 0. Points at that distance
    // stay in place while nearer and farther ones move apart.
    EXPECT_NEAR(p.m[3], before.m[0] * d * 3.0f, 1e-6f);
    for (int i = 4; i < 16; ++i)
        EXPECT_NEAR(p.m[i], before.m[i], 1e-6f) << i;
}

TEST(JasperCamera, ViewFromMatrixAndFromEye)
{
    // A rigid view: 90 degrees about y, eye at (5, 2, 0) looking towards -x.
    Camera camera;
    camera.setEye(Vector3{5, 2, 0});
    camera.setTarget(Vector3{0, 2, 0});
    camera.setUp(Vector3{0, 1, 0});
    // The view is built from eye, target and up together, so this follows all three setters.
    camera.updateView();
    // z = (1, 0, 0); x = up x z = (0, 0, -1); y = z x x = (0, 1, 0).
    const Matrix44 expected{{0, 0, -1, 0, 0, 1, 0, -2, 1, 0, 0, -5, 0, 0, 0, 1}};
    // The last column is minus the dot product of each axis with the eye: 0, -2 and -5.
    expectMatrix(*camera.getView().get(), expected);
    // The axis is the view's z row, which points from the target back to the eye, so the view
    // direction below is its negative.
    expectVector(*camera.getAxis().get(), Vector3{1, 0, 0});
    expectVector(*camera.getPosition().get(), Vector3{5, 2, 0});
    Vector3 direction;
    camera.getViewDirection(&direction);
    expectVector(direction, Vector3{-1, 0, 0});

    Camera other;
    other.setViewMatrix(expected);
    expectVector(other.getEye(), Vector3{5, 2, 0});
    expectVector(*other.getPosition().get(), Vector3{5, 2, 0});
    expectVector(*other.getAxis().get(), Vector3{1, 0, 0});
    expectVector(other.getUp(), Vector3{0, 1, 0});
    // A view matrix holds no distance to the target, so the target is placed one unit ahead of the
    // eye: (5, 2, 0) + (-1, 0, 0).
    expectVector(other.getTarget(), Vector3{4, 2, 0});
    other.updateView();
    expectMatrix(*other.getView().get(), expected);

    Camera copy;
    copy.copyFrom(camera);
    expectMatrix(*copy.getView().get(), expected);
    // Copying a camera keeps the real target, unlike rebuilding one from the matrix.
    expectVector(copy.getTarget(), Vector3{0, 2, 0});
}

TEST(JasperCameraParameters, ViewProjectionIsProjectionTimesView)
{
    Camera camera;
    const Matrix44 p{{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 5, 0, 0, -1, 0}};
    const Matrix44 v{{1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1}};
    camera.setProjectionMatrix(p);
    camera.setViewMatrix(v);
    jasper::scene::parameters::CameraParameters block;
    block.copyFrom(nullptr);
    expectMatrix(*block.getViewProjection().get(), Matrix44{});
    // Element 11 is 4 * 30 + 5 = 125. Multiplying in the other order would put -10 in element 2
    // and 0 in element 3.
    block.copyFrom(&camera);
    // Rows of P applied to the columns of V, worked out by hand.
    expectMatrix(*block.getViewProjection().get(),
                 Matrix44{{2, 0, 0, 20, 0, 3, 0, 60, 0, 0, 4, 125, 0, 0, -1, -30}});
    expectVector(*block.getPosition().get(), Vector3{-10, -20, -30});
    // The block's matrices fill four shader registers, vectors one.
    EXPECT_EQ(block.getViewProjection().getRegisterCount(), 4u);
    EXPECT_EQ(block.getPosition().getRegisterCount(), 1u);
}

TEST(JasperLights, DefaultsSettersAndRangeChecks)
{
    jasper_test::LogCapture log;
    // The counts are positions, directions and colours, so the last valid indices are 3, 1 and 9.
    Lights lights(4, 2, 10);
    for (std::uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(*lights.getDirection(i)->get(), (Vector3{0, 1, 0}));
    for (std::uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(*lights.getColor(i)->get(), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(*lights.getPosition(3)->get(), (Vector3{0, 0, 0}));

    lights.setDirectionFromTo(0, Vector3{0, 10, 0}, Vector3{0, 0, 0});
    EXPECT_EQ(*lights.getDirection(0)->get(), (Vector3{0, -1, 0}));
    lights.setPosition(2, Vector3{1, 2, 3});
    EXPECT_EQ(*lights.getPosition(2)->get(), (Vector3{1, 2, 3}));

    lights.setColor(10, Vector4{0, 0, 0, 0});
    EXPECT_TRUE(log.logger.saw("out of range.\n      >   EXP  : idx < _ColorNum\n"
                               "      >   FILE : src/jasper/scene/element/Lights : "));
    // A getter logs a bad index and returns null, so its result needs a check before get()
    // whenever the index may be out of range.
    EXPECT_EQ(lights.getColor(10), nullptr);
    // This path has no leading src/, so the message setColor logged above cannot satisfy the
    // search.
    EXPECT_TRUE(log.logger.saw("FILE : jasper/scene/element/Lights : "));
    lights.setPosition(4, Vector3{});
    EXPECT_TRUE(log.logger.saw("EXP  : idx < _PositionNum"));
    lights.setDirectionFromTo(2, Vector3{}, Vector3{1, 0, 0});
    EXPECT_TRUE(log.logger.saw("EXP  : idx < _DirectionNum"));

    // This helper takes no index and writes direction 1. A zero vector stays zero instead of being
    // divided by its length.
    jasper::scene::element::setDirectionNormalized(&lights, Vector3{0, 0, 0});
    EXPECT_EQ(*lights.getDirection(1)->get(), (Vector3{0, 0, 0}));
    jasper::scene::element::setDirectionNormalized(&lights, Vector3{0, 0, 4});
    EXPECT_EQ(*lights.getDirection(1)->get(), (Vector3{0, 0, 1}));

    // The block has more positions and colours than the lights but fewer directions; the copy must
    // cope with both.
    jasper::scene::parameters::LightsParameters block(8, 1, 16);
    block.copyFrom(&lights);
    EXPECT_EQ(*block.getPosition(2)->get(), (Vector3{1, 2, 3}));
    EXPECT_EQ(*block.getDirection(0)->get(), (Vector3{0, -1, 0}));
    EXPECT_EQ(block.getDirection(1), nullptr);
    EXPECT_EQ(*block.getColor(9)->get(), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(*block.getColor(10)->get(), (Vector4{0, 0, 0, 0})); // beyond the lights' ten colours
}

TEST(JasperLightScatter, ConstantsFromTheDefaults)
{
    // The 10s expected below hold only for this scale.
    ASSERT_EQ(zircon::unitScale, 10.0f);
    LightScatter scatter;
    const Vector4* c = scatter.getConstants()->get();
    const double beta = std::log(0.8) / -40000.0;
    // The terms are around 1e-6 (beta is about 5.58e-6), so the usual tolerance would accept even
    // zero.
    EXPECT_NEAR(c[0].x, -0.1296 * beta, 1e-10);
    EXPECT_NEAR(c[0].y, -0.2401 * beta, 1e-10);
    EXPECT_NEAR(c[0].z, -beta, 1e-10);
    EXPECT_EQ(c[0].w, 2.0f);
    EXPECT_EQ(c[3], (Vector4{10, 10, 10, 0}));
    EXPECT_EQ(c[2].w, 1.0f); // k0
    // Constant 2 = c * r * (1.7320499 / |c|) / pi for c = (1, 1, 1).
    EXPECT_NEAR(c[2].x, 0.6 * 1.7320499 / std::sqrt(3.0) * 0.3183099, 1e-6);
    // 0.1061033 is 1 / (3 pi), a third of the factor in constant 2.
    EXPECT_NEAR(c[1].z, 1.0 * 1.7320499 / std::sqrt(3.0) * 0.1061033, 1e-6);
    EXPECT_EQ(*scatter.getRange()->get(), (agate::Vector2{0, 80000}));
    EXPECT_EQ(*scatter.getHeightRange()->get(), (Vector4{10, 10, 0.9f, 10}));
    EXPECT_EQ(*scatter.getU()->get(), (Vector3{0.8f, 0.96f, 4.0f}));

    const Vector4 c1 = c[1], c2 = c[2];
    scatter.color = Vector3{2, 2, 2};
    scatter.heightRange.y = 0;
    // Fields written directly reach the constants here. Doubling the colour leaves constants 1 and
    // 2 alone because they divide by its length, while constant 3 doubles; a zero in heightRange.y
    // comes out as 0.01.
    scatter.update();
    EXPECT_NEAR(c[1].x, c1.x, 1e-6f);
    EXPECT_NEAR(c[2].y, c2.y, 1e-6f);
    EXPECT_EQ(c[3], (Vector4{20, 20, 20, 0}));
    EXPECT_NEAR(scatter.getHeightRange()->get()->y, 0.01f, 1e-9f);

    scatter.setHeightOffset(3);
    // 10 - 3, visible without another update().
    EXPECT_EQ(scatter.getHeightRange()->get()->w, 7.0f);
    scatter.release();
    // The constants are gone after release(), so c must not be read from here on.
    EXPECT_EQ(scatter.getConstants(), nullptr);
}

TEST(JasperSceneParameters, ScreenSizeAndFreshState)
{
    SceneParameters parameters;
    EXPECT_EQ(*parameters.getHalfScreenSize().get(), (agate::Vector2{0, 0}));
    // An assertion that stops the test, because the next lines dereference both slots. A slot
    // within the count exists even with no resource; one past it is null.
    ASSERT_EQ(parameters.getTextureCount(), 2u);
    EXPECT_EQ(parameters.getTexture(0)->getResource(), nullptr);
    EXPECT_EQ(parameters.getTexture(1)->getResource(), nullptr);
    EXPECT_EQ(parameters.getTexture(2), nullptr);
    EXPECT_EQ(parameters.getLightsParameters().getPositionNum(), 8u);
    EXPECT_EQ(parameters.getLightsParameters().getColorNum(), 16u);
    parameters.setScreenSize(1280, 720);
    EXPECT_EQ(*parameters.getHalfScreenSize().get(), (agate::Vector2{640, 360}));
}
