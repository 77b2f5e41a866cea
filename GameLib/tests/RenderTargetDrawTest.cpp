// Render targets on the OpenGL device: a scene bound to a target fills it, and the target's quad drawer copies it into another.
#include <gtest/gtest.h>

#include <cstdint>

#include "GameLib/RenderTargetManager.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "beryl/resource/PixelFormat.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/util/FillBoard.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

class RenderTargetDrawTest : public glb_test::FrameworkShaderTest {
protected:
    RenderTargetDrawTest() : FrameworkShaderTest(d3d9::Backend::GL) {}
};

// The red, green and blue bytes of pixel (x, y) of an A8R8G8B8 copy.
std::uint32_t rgbAt(const jasper::CopyBuffer& buffer, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = buffer.getResult() + y * buffer.getPitch() + x * 4;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

TEST_F(RenderTargetDrawTest, ASceneFillsItsTargetAndTheQuadDrawerCopiesIt)
{
    glb::RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 2}));
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 32, 16, 0, false, 0));
    ASSERT_TRUE(targets.createTarget(1, 0, 2, 32, 16, 0, false, 0));
    glb::setRenderTargetManager(0, &targets);

    // Scene 10 clears target 0 to orange; scene 20 clears target 1 to blue and
    // draws target 0's quad over it.
    glb::SceneHandle fill(0, 0, 0, 0);
    fill.configureClear(true, true, false, ore::Color32(255, 128, 0, 255), 1.0f, 0);
    fill.setRenderTarget(0);
    fill.registerScene(10);
    glb::SceneHandle copy(4, 4, 4, 4);
    copy.configureClear(true, true, false, ore::Color32(0, 0, 255, 255), 1.0f, 0);
    copy.setRenderTarget(1);
    copy.registerScene(20);
    jasper::util::FillBoard* quad = targets.getEntry(0)->quad;

    jasper::CopyBuffer buffer;
    buffer.setup(32, 16, beryl::kPF_A8R8G8B8);
    for (int i = 0; i < 3; ++i) { // shaders and targets are built at the first sync points
        copy.addMesh(quad->getMesh());
        if (i == 2)
            copy.getScene()->requestCopyToBuffer(&buffer);
        frame();
    }
    ASSERT_TRUE(buffer.isDone());
    for (std::uint32_t y : {0u, 8u, 15u})
        for (std::uint32_t x : {0u, 16u, 31u})
            EXPECT_EQ(rgbAt(buffer, x, y), 0xFF8000u) << x << "," << y;
    targets.release();
}

} // namespace
