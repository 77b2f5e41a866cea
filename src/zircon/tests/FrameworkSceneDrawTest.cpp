// A framework scene set up as the game's scene handles set theirs up draws a loaded, lit, textured model on OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "basalt/LogCapture.h"
#include "beryl/resource/PixelFormat.h"
#include "testing/Require.h"
#include "d3d9/Backend.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "modeldata/Enums.h"
#include "modeldata/State.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/cjasper/ModelLoader.h"
#include "zircon/resource/FrameBufferManager.h"
#include "zircon/scene/element/LightEnv.h"

namespace {

// The window, the frame buffer, the viewport, the copy buffer and the pixel lookup in at() all use
// this size, so a clip coordinate means the same place in each.
constexpr std::uint32_t kWidth = 64, kHeight = 48;

// Two quads side by side over the four-colour texture: the left one faces the light, the right one faces away
// from it (only its normals differ).
modelfixture::Bytes litQuads()
{
    using modelfixture::Element;
    modelfixture::ModelBuilder b("lit");
    topaz::Image* image = b.addImage("lit/image", "lit.dds", modelfixture::fourColourDds(), 2, 2);
    topaz::Texture* texture = b.addTexture("lit/texture", image, "base");
    topaz::State* state = b.addState("lit/state", "lit", {texture});
    state->_lighting = "lambert"; // diffuse lighting only
    topaz::VertexDeclaration* declaration =
        b.addDeclaration("lit/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                        {topaz::kVIS_NORMAL, topaz::kVET_FLOAT3, 0},
                                        {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0}});
    // Matches the declaration above field by field: position at byte 0, normal at 12, texture
    // coordinate at 24, 32 bytes in all. The assertion guards the literal stride of 32 passed to
    // addVertexBuffer.
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    static_assert(sizeof(Vertex) == 32);
    std::vector<Vertex> vertices;
    // The quads span x from -0.9 to -0.1 and from 0.1 to 0.9, with a gap around 0. The left one
    // gets the normal +z, towards the light and the camera, the right one -z.
    for (float left : {-0.9f, 0.1f}) {
        const float nz = left < 0 ? 1.0f : -1.0f;
        // Corners go top left, top right, bottom left, bottom right, with v = 0 at the top, so the
        // first row of the texture lands on the upper half of the quad.
        vertices.push_back({left, 0.5f, 0, 0, 0, nz, 0, 0});
        vertices.push_back({left + 0.8f, 0.5f, 0, 0, 0, nz, 1, 0});
        vertices.push_back({left, -0.5f, 0, 0, 0, nz, 0, 1});
        vertices.push_back({left + 0.8f, -0.5f, 0, 0, 0, nz, 1, 1});
    }
    topaz::VertexBuffer* vb = b.addVertexBuffer("lit/vertices", declaration, vertices.data(),
                                                std::uint32_t(vertices.size() * sizeof(Vertex)), 32);
    // The second quad repeats the first one's pattern with 4 added to each index. Both therefore
    // have the same winding, and culling cannot treat the right one differently because of its
    // reversed normals.
    topaz::IndexBuffer* ib = b.addIndexBuffer("lit/indices", {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7});
    // One batch draws both quads: 12 indices from index 0, which use the vertices 0 to 7.
    topaz::Batch* batch = b.addBatch("lit/batch", vb, ib, 0, 12, 0, 7);
    topaz::Mesh* mesh = b.addMesh("lit/mesh");
    b.addShape(mesh, "lit/shape", state, batch);
    topaz::Tree* tree = b.addTree("lit/tree");
    b.addNode(tree, "lit/root", nullptr, mesh);
    return b.file();
}

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// The copied frame's pixel at clip coordinates (x, y).
Rgb at(const jasper::CopyBuffer& buffer, float x, float y)
{
    // Clip space has y up while rows count down, hence 1 - y. For (-0.7, 0.25) this gives column 9
    // (9.6 cut down) and row 18. The edges x = 1 and y = -1 would map to column 64 and row 48,
    // just outside the image, so callers stay inside them.
    const auto px = std::uint32_t((x + 1.0f) * 0.5f * kWidth), py = std::uint32_t((1.0f - y) * 0.5f * kHeight);
    // The pitch is the distance between rows in bytes and can be larger than 64 * 4, so rows are
    // stepped by it and not by the width.
    const std::uint8_t* p = buffer.getResult() + py * buffer.getPitch() + px * 4;
    // A8R8G8B8 lies in memory as blue, green, red, alpha on a little-endian machine, so red is
    // read from byte 2.
    return {p[2], p[1], p[0]};
}

} // namespace

TEST(FrameworkSceneDraw, ALoadedModelIsLitAndTexturedOnOpenGL)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    zircon::Manager::InitParam param;
    param.setSize(kWidth, kHeight);
    param.setTitle("ZirconSceneDrawTest");
    param.setCreateWindow(true);
    param.setPresentInterval(0);
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    // The manager exists even when its graphics did not start. It is destroyed before the skip,
    // which can leave the test at this point.
    if (!manager->isStarted()) {
        zircon::Manager::destroy();
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    }
    // Capture begins after the start-up, so only messages logged while loading, drawing and
    // tearing down are turned into failures at the end.
    oreUtil::LogCapture log;
    {
        // The bytes are declared before the loader and so outlive it.
        const modelfixture::Bytes file = litQuads();
        zircon::cjasper::ModelLoader loader;
        ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
        jasper::scene::element::SceneTree* tree = loader.createSceneTree(0u);
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->getMeshNumber(), 1u);
        ASSERT_TRUE(zircon::cjasper::isFrameworkMesh(tree->getMesh(0)));
        tree->getMesh(0)->setup(jasper::getSceneParameters()); // the framework's selector picks the shaders

        jasper::scene::element::Camera camera;
        // A view of 2 by 2 units centred on the origin makes world x and y equal to clip x and y,
        // so at() can be given model positions. The quads at z = 0 are 5 units from the eye,
        // between the near plane 1 and the far plane 10.
        camera.setOrthographic(2, 2, 1, 10);
        camera.setEye(agate::Vector3{0, 0, 5});
        camera.setTarget(agate::Vector3{0, 0, 0});
        camera.setUp(agate::Vector3{0, 1, 0});
        camera.updateView();
        zircon::scene::element::LightEnv light;
        // The light travels from +z to the origin, against the left quad's normal. The right
        // quad's normal points away from it, which leaves that quad only the weak 0.1 hemisphere
        // light.
        light.setLightDirectionFromTo(agate::Vector3{0, 0, 5}, agate::Vector3{0, 0, 0});
        light.setLightColor(agate::Vector3{1, 1, 1});
        light.setHemisphereColors(agate::Vector3{0.1f, 0.1f, 0.1f}, agate::Vector3{0.1f, 0.1f, 0.1f});
        light.setPointLightIntensity(0, 0.0f);

        // The game's scenes clear nothing; a scene before them clears the frame.
        // Both draw into a registered textures frame buffer of the screen's size, which the check copies.
        jasper::resource::FrameBuffer* target =
            manager->getFrameBufferManager()->create("scene", kWidth, kHeight, 1, true, nullptr, false, false, 0, nullptr);
        jasper::scene::BasicScene* background = jasper::scene::BasicScene::create(4, 4, 4, 4);
        background->setFrameBuffer(target);
        background->setCamera(&camera);
        background->setLights(light.lights);
        // Black is what the check beside the model relies on.
        background->setClearState(true, true, false, ore::Color32(0, 0, 0, 0xFF), 1.0f, 0);
        zircon::cjasper::BasicScene* scene = zircon::cjasper::BasicScene::create(1000, 3000, 500, 0, 0, 0);
        // The clear flags are off, so this colour must not show. If it did, the point beside the
        // model would sum to 256 and fail the limit of 30.
        scene->setClearState(false, false, false, ore::Color32(0, 128, 128, 255), 1.0f, 0);
        scene->setSortFlag(false);
        scene->setFrameBuffer(target);
        scene->setViewport(0, 0, kWidth, kHeight);
        scene->setCamera(&camera);
        scene->setLightEnv(&light);
        // The background is added at 0 and the model's scene at 1: the clear has to come first, or
        // it would wipe out the model.
        jasper::scene::SceneManager::getInstance()->addScene(0, background);
        jasper::scene::SceneManager::getInstance()->addScene(1, scene);

        jasper::CopyBuffer buffer;
        // at() assumes this format: four bytes per pixel in the order described there.
        buffer.setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
        for (int frame = 0; frame < 4; ++frame) {
            // The tree is updated and handed to the scene again in each of the four frames. The
            // copy is requested in the last one, before the frame() call that draws it.
            tree->update();
            scene->addSceneTree(tree);
            if (frame == 3)
                scene->requestCopyToBuffer(&buffer);
            manager->frame();
        }
        EXPECT_TRUE(buffer.isDone());
        // The pixels are read only after a finished copy; otherwise the expectation above has
        // already recorded the failure.
        if (buffer.isDone()) {
            // Texels: red top left, green top right, blue bottom left, white bottom right of each quad.
            const Rgb litRed = at(buffer, -0.7f, 0.25f), litGreen = at(buffer, -0.3f, 0.25f);
            // Both white samples lie in the centre of their quad's lower right texel, so texture
            // colour cancels out and the difference between them is lighting alone.
            const Rgb litWhite = at(buffer, -0.3f, -0.25f), unlitWhite = at(buffer, 0.7f, -0.25f);
            const Rgb outside = at(buffer, 0.0f, 0.75f);
            SCOPED_TRACE(testing::Message() << "lit white " << litWhite.r << "," << litWhite.g << "," << litWhite.b
                                            << " unlit white " << unlitWhite.r << "," << unlitWhite.g << ","
                                            << unlitWhite.b << " lit red " << litRed.r << "," << litRed.g << ","
                                            << litRed.b);
            // Sums run up to 765. The lit white has to pass 450, and the next check wants it more
            // than 180 above the unlit one. Wide margins leave room for rounding and filtering
            // differences between drivers.
            EXPECT_GT(litWhite.sum(), 3 * 150);
            EXPECT_GT(litWhite.sum(), unlitWhite.sum() + 3 * 60) << "the side facing the light is brighter";
            EXPECT_GT(litRed.r, litRed.g + 80) << "the texture's pattern shows";
            EXPECT_GT(litGreen.g, litGreen.r + 80);
            EXPECT_LT(outside.sum(), 3 * 10) << "nothing drawn beside the model";
        }
        // The scenes leave the manager before anything is deleted, and a frame runs without them.
        // The deferred deletions are then requested and followed by one more frame while the
        // manager still exists.
        jasper::scene::SceneManager::getInstance()->removeScene(scene);
        jasper::scene::SceneManager::getInstance()->removeScene(background);
        manager->frame();
        tree->deleteLater();
        scene->deleteLater();
        background->deleteLater();
        loader.finish();
        manager->frame();
    }
    for (const std::string& m : log.logger.messages)
        ADD_FAILURE() << m;
    zircon::Manager::destroy();
}
