// The 2D script library's debug rectangle drawn into a game scene: recorded on the null device, and on OpenGL.
#include <gtest/gtest.h>

#include "GameLib/MicaPlayer.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/QuillPrimitiveDraw.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "SpriteTestShaders.h"
#include "beryl/resource/PixelFormat.h"
#include "d3d9/Backend.h"
#include "jasper/command/CopyBuffer.h"
#include "quill_VML/common/QlkServices.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "quill_VML/graphics/PrimitiveRegister.h"
#include "quill_VML/graphics/QlkDebugPrimitive.h"

namespace {

// The library's graphics context with its register, installed for one test.
struct ScriptGraphics {
    ScriptGraphics() : primitives(4096, 8, 8, 8)
    {
        context.primitives = &primitives;
        quill::QlkServices::instance().graphicsContext = &context;
    }
    ~ScriptGraphics() { quill::QlkServices::instance().graphicsContext = nullptr; }
    quill::PrimitiveRegister primitives;
    quill::QlkGraphicsContext context;
};

class QuillDrawTest : public glb_test::RendererTest {
protected:
    explicit QuillDrawTest(d3d9::Backend backend = d3d9::Backend::Null) : RendererTest(backend) {}

    // One frame: a debug rectangle over pixels 16 .. 32 x 12 .. 24 of the 64 x 48 target.
    void drawFrames(jasper::CopyBuffer* buffer)
    {
        glb_test::SpriteTestShaders shaders;
        glb::setSpriteShaders(shaders.shaders);
        glb::RenderTargetManager targets(0);
        ASSERT_TRUE(targets.initialize({142, 1}));
        ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
        glb::setRenderTargetManager(0, &targets);
        {
            glb::SceneHandle scene(16, 64, 16, 16);
            scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
            scene.setRenderTarget(0);
            scene.registerScene(10);
            glb::PrimitiveHandle triangles(glb::PrimitiveHandle::kTriangles, 8, false, true);
            ScriptGraphics graphics;
            const float ux = 1280.0f / 64, uy = 1024.0f / 48;
            for (int i = 0; i < 4; ++i) {
                graphics.primitives.resetFrame();
                // Red, green, blue, alpha in memory order: red.
                EXPECT_EQ(quill::drawDebugRect(16 * ux, 12 * uy, 16 * ux, 12 * uy, 0xFF0000FFu, nullptr), 1);
                EXPECT_EQ(glb::drawQuillFrame(graphics.context, graphics.primitives, triangles, &scene), 2u);
                if (i == 3 && buffer)
                    scene.getScene()->requestCopyToBuffer(buffer);
                frame();
            }
        }
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
        glb::setSpriteShaders({});
        frame();
    }
};

// The device records from its creation on.
class QuillDrawRecordingTest : public QuillDrawTest {
protected:
    void SetUp() override
    {
        d3d9::clearRecordedCalls();
        d3d9::setRecording(true);
        QuillDrawTest::SetUp();
    }
    void TearDown() override
    {
        QuillDrawTest::TearDown();
        d3d9::setRecording(false);
    }
};

TEST_F(QuillDrawRecordingTest, DebugRectangleReachesTheDevice)
{
    glb_test::ReportCollector reports;
    drawFrames(nullptr);
    // Two triangles a frame, drawn from the handle's buffer.
    EXPECT_GT(d3d9::countRecordedCalls("DrawPrimitive 4 0 2"), 0);
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

class QuillDrawGLTest : public QuillDrawTest {
protected:
    QuillDrawGLTest() : QuillDrawTest(d3d9::Backend::GL) {}
};

TEST_F(QuillDrawGLTest, DebugRectangleLandsInTheFrame)
{
    glb_test::ReportCollector reports;
    jasper::CopyBuffer buffer;
    buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
    drawFrames(&buffer);
    ASSERT_TRUE(buffer.isDone());
    auto rgbAt = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = buffer.getResult() + y * buffer.getPitch() + x * 4;
        return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(rgbAt(24, 18), 0xFF0000u);
    EXPECT_EQ(rgbAt(4, 4), 0x203040u);
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

} // namespace
