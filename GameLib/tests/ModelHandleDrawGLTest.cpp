// A model handle placed, animated and drawn into a game scene on the OpenGL device, checked in the copied frame.
#include <gtest/gtest.h>

#include <cstring>

#include "AnimFixture.h"
#include "FakeFileSource.h"
#include "GameLib/AnimationHandle.h"
#include "GameLib/AnimeTrackTable.h"
#include "GameLib/ModelHandle.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "ModelFixture.h"
#include "ReportCollector.h"
#include "beryl/resource/PixelFormat.h"
#include "jade_jasper/JadeSystem.h"
#include "jade_jasper/Libjade.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

using jasper::scene::element::Material;
using jasper::scene::element::Mesh;

// The model fixture's shaders: positions are clip coordinates carried by the
// mesh's world matrix, colours the point-sampled texture.
class ModelVertexFormat : public jasper::resource::FormatTemplate<ModelVertexFormat, 1> {
public:
    // The index 0 given to World here is the one setParameters fills, so the two have to change
    // together.
    ModelVertexFormat() { addParameter("World", 0, 0); }
    void setParameters(Mesh* owner, std::uint32_t, Material*, void*) override
    {
        // A call without an owner mesh leaves World as it was.
        if (owner != nullptr)
            setParameter(0, &owner->getWorldMatrix());
    }
};

class ModelPixelFormat : public jasper::resource::FormatTemplate<ModelPixelFormat, 0> {
public:
    ModelPixelFormat()
    {
        // One texture is declared, and its parameter index 0 receives the material's texture 0
        // below.
        setTextureNumber(1);
        addTexture("Texture0", 0, 0);
    }
    void setParameters(Mesh*, std::uint32_t, Material* material, void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

// Each World entry is one matrix row, dotted with (p, 1), so the fourth element of a row is the
// translation. The output w stays 1, which keeps x and y as plain clip coordinates that the test
// can predict.
const char kVertex[] = R"(
float4 World[3];
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VsOut main(float3 p : POSITION, float2 uv : TEXCOORD0)
{
    float4 q = float4(p, 1.0);
    VsOut o;
    o.pos = float4(dot(World[0], q), dot(World[1], q), dot(World[2], q), 1.0);
    o.uv = uv;
    return o;
}
)";

const char kPixel[] = R"(
sampler2D Texture0;
float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(Texture0, uv); }
)";

class ModelHandleDrawGLTest : public glb_test::RendererTest {
protected:
    ModelHandleDrawGLTest() : RendererTest(d3d9::Backend::GL) {}
};

// The pixel of the 64 x 48 copy at clip coordinates (x, y).
std::uint32_t rgbAt(const jasper::CopyBuffer& buffer, float x, float y)
{
    // Clip y points up while rows count down, hence 1 - y. For (0.25, 0.5) this gives px = 1.25 *
    // 0.5 * 64 = 40 and py = 0.5 * 0.5 * 48 = 12. An x of 1 or a y of -1 would land one past the
    // last column or row.
    const std::uint32_t px = std::uint32_t((x + 1.0f) * 0.5f * 64), py = std::uint32_t((1.0f - y) * 0.5f * 48);
    const std::uint8_t* p = buffer.getResult() + py * buffer.getPitch() + px * 4;
    // A8R8G8B8 lies in memory as blue, green, red, alpha; the result is 0xRRGGBB without the
    // alpha.
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

TEST_F(ModelHandleDrawGLTest, APlacedAndAnimatedModelLandsInTheFrame)
{
    glb_test::ReportCollector reports;
    jade::ensureClasses();
    jade::jadeSystem::create(8, 10);
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
    // The length counts the terminating zero, as sizeof does for the pixel shader.
    jasper::resource::Shader* vs = resources->createVertexShader(
        "modelfixture", kVertex, std::uint32_t(std::strlen(kVertex) + 1), ModelVertexFormat::getInstance(), nullptr, 0);
    jasper::resource::Shader* ps = resources->createPixelShader(
        "modelfixture", kPixel, std::uint32_t(sizeof kPixel), ModelPixelFormat::getInstance(), nullptr, 0);
    frame();
    glb_test::FakeFileSource files;
    glb::ResourceLoader loader(&files);
    ASSERT_TRUE(loader.init({5, 64}));
    glb::setResourceLoader(&loader);
    {
        // The handles live in this inner scope so that they are gone before the loader shuts down
        // below.
        glb::ModelHandle model;
        glb::AnimeHandle walk;
        // The 2 gives the model a track table; with 0 getTrackTable returns null and the setFrame
        // call below would have nothing to work on.
        ASSERT_TRUE(model.load("quad.tpo", 2));
        ASSERT_TRUE(walk.load("walk.jdc"));
        loader.update();
        ASSERT_TRUE(files.complete("quad.tpo", modelfixture::texturedQuad()));
        ASSERT_TRUE(files.complete("walk.jdc", animfixture::quadMove().file()));
        // At most four rounds are allowed, so a load that never completes ends in the assertion
        // instead of a hang.
        for (int i = 0; i < 4 && !model.isLoaded(); ++i) {
            loader.update();
            frame();
        }
        ASSERT_TRUE(model.isLoaded());
        ASSERT_TRUE(walk.isLoaded());
        model.addAnimation(&walk, true);
        model.current = &walk;
        model.playAnimation(-1);

        glb::RenderTargetManager targets(0);
        ASSERT_TRUE(targets.initialize({142, 1}));
        // The 64 x 48 size is repeated in the copy buffer and in rgbAt; all three must agree.
        ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
        glb::setRenderTargetManager(0, &targets);
        glb::SceneHandle scene(16, 64, 16, 16);
        // This clear colour is the 0x203040 expected beside and below the quad.
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);

        // The model sits 0.25 up; its node walks 0.5 to the right by frame 10.
        model.position = {0.0f, 0.25f, 0.0f};
        jasper::CopyBuffer buffer;
        buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 4; ++i) {
            // A playing track moves on with each update, so frame 10 is set again before the
            // animation is applied.
            model.getTrackTable()->setFrame(walk.getIndex(), 10.0f);
            model.applyAnimation();
            model.update(false);
            model.draw(&scene);
            // The request precedes the last frame call, which then has the copy to carry out; the
            // earlier frames are not copied.
            if (i == 3)
                scene.getScene()->requestCopyToBuffer(&buffer);
            frame();
            loader.update();
        }
        ASSERT_TRUE(buffer.isDone());
        // The quad now spans x 0 .. 1 and y -0.25 .. 0.75.
        EXPECT_EQ(rgbAt(buffer, 0.25f, 0.5f), 0xFF0000u) << "upper left texel";
        EXPECT_EQ(rgbAt(buffer, 0.75f, 0.5f), 0x00FF00u) << "upper right texel";
        EXPECT_EQ(rgbAt(buffer, 0.75f, 0.0f), 0xFFFFFFu) << "lower right texel";
        EXPECT_EQ(rgbAt(buffer, -0.25f, 0.5f), 0x203040u) << "left of the quad";
        EXPECT_EQ(rgbAt(buffer, 0.25f, -0.5f), 0x203040u) << "below the quad";
        for (const std::string& r : reports.reports())
            ADD_FAILURE() << r;
        // The global pointer is cleared before the local manager it points to is released.
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
    }
    frame();
    loader.update();
    loader.shutdown();
    glb::setResourceLoader(nullptr);
    // The shaders are released before the format instances they were created with are destroyed.
    vs->release();
    ps->release();
    frame();
    jade::jadeSystem::destroy();
    ModelVertexFormat::getInstance()->destroyInstance();
    ModelPixelFormat::getInstance()->destroyInstance();
}

} // namespace
