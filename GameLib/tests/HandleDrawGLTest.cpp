// Every handle kind drawn into one game scene on the OpenGL device and checked in the copied frame.
#include <gtest/gtest.h>

#include "FakeFileSource.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "SpriteTestShaders.h"
#include "beryl/resource/PixelFormat.h"
#include "jasper/command/CopyBuffer.h"
#include "zircon/cjasper/FrameworkScenes.h"

#include <fstream>
#include <iterator>

namespace {

// SetUp in the base class skips the test when no OpenGL context can be had, so the body runs only
// with a real device behind it.
class HandleDrawGLTest : public glb_test::RendererTest {
protected:
    HandleDrawGLTest() : RendererTest(d3d9::Backend::GL) {}
};

// A file that cannot be opened gives an empty vector, not an error; the trouble then shows only
// where the bytes are used.
std::vector<std::uint8_t> fixture(const std::string& file)
{
    std::ifstream in(std::string(MS_BINARY_DIR) + "/fixtures/anim2d/" + file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t rgbAt(const jasper::CopyBuffer& buffer, std::uint32_t x, std::uint32_t y)
{
    // Rows are a pitch apart, which need not be width * 4. A8R8G8B8 lies in memory as B, G, R, A,
    // so the bytes C0 80 20 FF read as 0x2080C0; alpha is dropped.
    const std::uint8_t* p = buffer.getResult() + y * buffer.getPitch() + x * 4;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

void expectNear(std::uint32_t actual, std::uint32_t expected, const char* what)
{
    // Each channel is compared by itself with a tolerance of 2, because one step of red in the
    // packed value would already be a difference of 65536.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 2)
            << what << std::hex << " got " << actual << " want " << expected;
}

TEST_F(HandleDrawGLTest, EveryHandleKindLandsInTheFrame)
{
    glb_test::ReportCollector reports;
    glb_test::SpriteTestShaders shaders;
    glb::setSpriteShaders(shaders.shaders);
    glb_test::FakeFileSource files;
    glb::ResourceLoader loader(&files);
    ASSERT_TRUE(loader.init({5, 64}));
    glb::setResourceLoader(&loader);
    {
        // The 2D animation of the 64 x 48 frame, scaled from its pixels to the screen's 1280 x 1024 units.
        glb::MicaHandle mica;
        mica.load("drawn.mcn", "drawn.mcr", "drawn.tpo", false);
        // This update starts the reads that the completions below answer; the one after them lets
        // the handle build its player.
        loader.update();
        for (const char* n : {"drawn.tpo", "drawn.mcn", "drawn.mcr"})
            ASSERT_TRUE(files.complete(n, fixture(n)));
        loader.update();
        ASSERT_TRUE(mica.isReady());
        // 1280 / 64 is 20 and 1024 / 48 is about 21.33, so one picture pixel covers one target
        // pixel.
        mica.scale(20.0f, 1024.0f / 48.0f);

        glb::SpriteHandle rect(false, 4);
        glb::PrimitiveHandle lines(glb::PrimitiveHandle::kLines, 4, false, true);

        // The scene draws into a 64 x 48 target, whose copy the test reads.
        glb::RenderTargetManager targets(0);
        ASSERT_TRUE(targets.initialize({142, 1}));
        ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
        glb::setRenderTargetManager(0, &targets);
        glb::SceneHandle scene(16, 64, 16, 16);
        // The clear colour 0x203040 is what the background and hidden cast checks expect to find
        // untouched.
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);

        jasper::CopyBuffer buffer;
        // The format fixes the byte order that rgbAt relies on.
        buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 4; ++i) { // shaders and buffers are built at the first sync points
            mica.update();
            mica.draw(&scene);
            // Pixels 56 .. 62 x 30 .. 40.
            rect.putRect(56 * 20.0f, 30 * 1024.0f / 48, 6 * 20.0f, 10 * 1024.0f / 48, ore::Color32(255, 0, 255, 255));
            rect.flush(&scene);
            // A line across the frame through the middle of pixel row 45.
            const float y = 45.5f * 1024.0f / 48;
            // The half in 45.5 puts the line at about 970.67 units, on the centres of row 45 and
            // not on the border between two rows.
            const float a[3] = {0.0f, y, 0.0f}, b[3] = {1280.0f, y, 0.0f};
            lines.putLine(a, b, ore::Color32(255, 255, 0, 255));
            lines.flush(&scene);
            if (i == 3)
                scene.getScene()->requestCopyToBuffer(&buffer);
            // The copy requested in the last round is filled by this frame, so the buffer may be
            // read only after the loop.
            frame();
            loader.update();
        }
        ASSERT_TRUE(buffer.isDone());
        expectNear(rgbAt(buffer, 28, 28), 0x2080C0, "textured cast");
        expectNear(rgbAt(buffer, 46, 18), 0x00FF00, "plain cast");
        // The cast adds 0x80 of red to 0x00FF00, and green is already full.
        expectNear(rgbAt(buffer, 52, 12), 0x80FF00, "additive cast over the plain one");
        expectNear(rgbAt(buffer, 44, 36), 0x203040, "hidden cast");
        expectNear(rgbAt(buffer, 59, 35), 0xFF00FF, "sprite rectangle");
        expectNear(rgbAt(buffer, 10, 45), 0xFFFF00, "line");
        expectNear(rgbAt(buffer, 10, 42), 0x203040, "background");
        for (const std::string& r : reports.reports())
            ADD_FAILURE() << r;
        // The global pointer is cleared first, as the manager it names is a local about to be
        // released.
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
    }
    // The handles went with the block above, while the loader they used was still running.
    loader.shutdown();
    glb::setResourceLoader(nullptr);
    glb::setSpriteShaders({});
    frame();
}

} // namespace
