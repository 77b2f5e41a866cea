// Game text drawn through its handle into a game scene on the OpenGL device: centred, coloured, checked in the copied frame.
#include <gtest/gtest.h>

#include "GameLib/FontRegistry.h"
#include "GameLib/FontStringParser.h"
#include "GameLib/FontText.h"
#include "GameLib/FontTextHandle.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "beryl/resource/PixelFormat.h"
#include "jasper/command/CopyBuffer.h"
#include "zircon/cjasper/FrameworkScenes.h"

#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

class FontTextDrawGLTest : public glb_test::RendererTest {
protected:
    FontTextDrawGLTest() : RendererTest(d3d9::Backend::GL) {}
};

TEST_F(FontTextDrawGLTest, CentredMarkedUpTextLandsAroundItsPosition)
{
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "Debian fonts missing";
    glb::FontRegistry registry;
    ASSERT_TRUE(registry.init({5, 1, 256}));
    registry.addFitFont(1, "latin", font, nullptr);
    registry.commit();
    glb::FontStringParser parser;
    glb::setFontStringParser(&parser);

    glb::RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 1}));
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
    glb::setRenderTargetManager(0, &targets);
    {
        glb::SceneHandle scene(16, 64, 16, 16);
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);

        glb::FontTextHandle text(1, glb::FontTextHandle::kGameCapacity);
        text.setFontSize(12, 12);
        // Red "HH" centred on x = 32, then a green "H" on a second line.
        text.print(32, 20, "$Z$C[FF0000FF]HH$N$C[00FF00FF]H");
        const glb::FontText& laid = *text.getText();
        ASSERT_EQ(laid.lines().size(), 2u);
        EXPECT_LT(laid.entry(0).x, 0.0f); // centred: the first line starts left of the position

        jasper::CopyBuffer buffer;
        buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 4; ++i) { // a text printed once stays drawn
            text.draw(&scene);
            registry.update();
            if (i == 3)
                scene.getScene()->requestCopyToBuffer(&buffer);
            frame();
        }
        ASSERT_TRUE(buffer.isDone());
        auto pixel = [&](int x, int y) {
            const std::uint8_t* p = buffer.getResult() + y * int(buffer.getPitch()) + x * 4;
            return std::array<int, 3>{p[2], p[1], p[0]};
        };
        int redLeft = 64, redRight = -1, redBottom = -1, greenTop = 48, green = 0, stray = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const auto c = pixel(x, y);
                if (c == std::array<int, 3>{0x20, 0x30, 0x40})
                    continue;
                if (x < 12 || x > 52 || y < 2 || y > 44)
                    ++stray; // ink far from where the layout put the text
                if (c[0] > 0x80 && c[1] < 0x40) {
                    redLeft = std::min(redLeft, x);
                    redRight = std::max(redRight, x);
                    redBottom = std::max(redBottom, y);
                } else if (c[1] > 0x80 && c[0] < 0x40) {
                    ++green;
                    greenTop = std::min(greenTop, y);
                }
            }
        ASSERT_GE(redRight, 0) << "no red ink";
        EXPECT_LE(std::abs((redLeft + redRight) - 64), 3) << redLeft << ".." << redRight; // around x = 32
        EXPECT_GT(green, 4);
        EXPECT_LT(redBottom, greenTop); // the second line below the first
        EXPECT_EQ(stray, 0);
    }
    glb::setRenderTargetManager(0, nullptr);
    targets.release();
    glb::setFontStringParser(nullptr);
    frame();
}

// A debug text marks each line's origin in its debug colour (red 1, green and blue 0.3): an upright
// through the line's start and a stroke along it from 10 pixels before; the handle draws them with the
// text, and a plain text has none.
TEST_F(FontTextDrawGLTest, ADebugTextDrawsItsLineMarks)
{
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "Debian fonts missing";
    glb::FontRegistry registry;
    ASSERT_TRUE(registry.init({5, 1, 256}));
    registry.addFitFont(1, "latin", font, nullptr);
    registry.commit();
    glb::FontStringParser parser;
    glb::setFontStringParser(&parser);
    glb::RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 1}));
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
    glb::setRenderTargetManager(0, &targets);
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        glb::SceneHandle scene(16, 64, 16, 16);
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);
        glb::FontTextHandle text(1, glb::FontTextHandle::kGameCapacity);
        text.getText()->_bDebug = debug;
        text.setFontSize(12, 12);
        jasper::CopyBuffer buffer;
        buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 3; ++i) {
            text.print(20, 24, "$C[FF0000FF]HH"); // pure red print: the marks are told apart by green and blue
            text.draw(&scene);
            registry.update();
            if (i == 2)
                scene.getScene()->requestCopyToBuffer(&buffer);
            frame();
        }
        ASSERT_TRUE(buffer.isDone());
        int marks = 0, column = 0, row = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t* p = buffer.getResult() + y * int(buffer.getPitch()) + x * 4;
                if (p[2] > 0xF0 && p[1] >= 0x40 && p[1] <= 0x58 && p[0] >= 0x40 && p[0] <= 0x58) {
                    ++marks;
                    column += std::abs(x - 20) <= 1 ? 1 : 0; // the upright through x = 20
                    row += x < 18 ? 1 : 0;                   // the stroke starts 10 pixels before it
                }
            }
        if (debug) {
            EXPECT_GE(column, 12) << marks;
            EXPECT_GE(row, 5) << marks;
        } else {
            EXPECT_EQ(marks, 0);
        }
    }
    glb::setRenderTargetManager(0, nullptr);
    targets.release();
    glb::setFontStringParser(nullptr);
    frame();
}

} // namespace
