// Marked-up Japanese and Latin text laid out, meshed and drawn headless on OpenGL with the built-in text shaders.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/command/DrawCommand.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "jasper/scene/element/Material.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontStringParser.h"
#include "opal/FontText.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/TextMesh.h"
#include "opal/TextShaders.h"
#include "opal/TextVertex.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"
#include "testing/Require.h"
#include "basalt/LogCapture.h"
#include "testing/Scratch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

using jasper::scene::element::Material;

namespace {

constexpr int kWidth = 128, kHeight = 64;

// The saved frame's pixels as red, green, blue bytes, read by ImageMagick; empty when it cannot.
std::vector<std::uint8_t> frameRgb(const std::string& file, int width, int height)
{
    const std::string command = "convert '" + file + "' -depth 8 rgb:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::uint8_t> rgb;
    if (pipe == nullptr)
        return rgb;
    std::uint8_t buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        rgb.insert(rgb.end(), buffer, buffer + n);
    pclose(pipe);
    if (rgb.size() != std::size_t(width) * std::size_t(height) * 3)
        rgb.clear();
    return rgb;
}

} // namespace

// Marked-up Shift-JIS text through the whole path: layout into the object's vertex pools, the
// creator's drawables with the built-in shaders, the outline page uploaded by the driver's
// per-frame update, drawn into a scene and read back from the saved frame.
TEST(TextDraw, JapaneseAndLatinMarkedUpTextOnOpenGL)
{
    if (!opal_test::haveFonts())
        GTEST_SKIP() << "Debian fonts missing";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    jasper::System system;
    jasper::SystemParameters parameters(1);
    parameters.setCreateWindow(true);
    parameters.setTitle("OpalTextDrawTest");
    parameters.setSize(0, kWidth, kHeight);
    parameters.setPresentInterval(0);
    if (!system.start(parameters))
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    oreUtil::LogCapture log;
    jasper::scene::SceneManager* manager = jasper::scene::SceneManager::create();

    ASSERT_TRUE(opal::FontManager::create(1, 5));
    opal::FontManager* fonts = opal::FontManager::getInstance();
    ASSERT_NE(fonts->getMeshCreator()->vertexShader(), nullptr);
    ASSERT_NE(fonts->getMeshCreator()->pixelShader(), nullptr);
    auto* driver = new opal::FontDriverFiT(1, 256);
    fonts->registerDriver(driver);
    opal::FontResourceFiT japanese, latin;
    ASSERT_TRUE(japanese.loadPrimary(opal_test::kJapaneseFont));
    ASSERT_TRUE(latin.loadPrimary(opal_test::kLatinFont));
    ASSERT_TRUE(fonts->openSlot(1, &japanese));
    ASSERT_TRUE(fonts->openSlot(2, &latin));
    {
        opal::FontText text(1, 0, 64, false);
        text._nLineSpacing = 24;
        opal::FontStringParser parser;
        opal::GlyphAttr attr = text.getAttr();
        attr.nWidth = attr.nHeight = 18;
        text.setAttr(attr);
        // Shift-JIS: "あ" in white, "あ" in red; a line break; "A" in green from the Latin slot at
        // 14 points, then a second "A" 4 px further on and raised 3 px.
        const char sjis[] = "\x82\xa0$C[FF0000FF]\x82\xa0$N$C[00FF00FF]$F[2]$P[14]A$M[4]$T[0:-3]A";
        ASSERT_EQ(text.setTextByString(sjis, parser), 4);
        for (const std::string& m : log.logger.messages)
            ADD_FAILURE() << m;
        text.setPosition(8, 24, 0);
        opal::TextMesh* mesh = text.createTextMesh(0);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(opal::TextMesh::getMeshCount(mesh), 1u);

        jasper::scene::BasicScene* scene = jasper::scene::BasicScene::create(4, 4, 4, 4);
        scene->setClearState(true, true, false, ore::Color32(0x10, 0x10, 0x40, 0xFF), 1.0f, 0);
        jasper::scene::element::Camera camera;
        camera.setOrthographic(2, 2, 1, 10);
        camera.updateView();
        jasper::scene::element::Lights lights(1, 1, 1);
        scene->setCamera(&camera);
        scene->setLights(&lights);
        manager->addScene(0, scene);

        const std::filesystem::path dir = ms_test::scratchFolder() / "opal_text_draw";
        std::filesystem::create_directories(dir);
        const std::string base = (dir / ("frame_" + std::to_string(::getpid()))).string();
        std::filesystem::remove(base + ".dds");
        // Frames as the game runs them: mesh, draw, page upload, end of draw. The first
        // frames build the shaders and the device objects at their sync points.
        std::vector<opal::TextVertex> quads;
        for (int frame = 0; frame < 4; ++frame) {
            text.buildMesh(mesh, 0);
            opal::TextMesh::commit(mesh);
            const opal::TextMeshEntry* entry = opal::TextMesh::getMesh(mesh, 0);
            ASSERT_NE(entry, nullptr);
            ASSERT_EQ(entry->vertexNumber, 24u);
            ASSERT_NE(entry->drawable, nullptr);
            quads.assign(entry->pool->vertices + entry->startVertex,
                         entry->pool->vertices + entry->startVertex + entry->vertexNumber);
            scene->addMesh(entry->drawable);
            fonts->update();
            if (frame == 3)
                scene->requestSaveToFile(base.c_str());
            system.frame();
            opal::TextMesh::resetCounts(&text);
        }
        for (const std::string& m : log.logger.messages)
            ADD_FAILURE() << m;
        ASSERT_TRUE(std::filesystem::exists(base + ".dds"));
        if (frameRgb(base + ".dds", kWidth, kHeight).empty())
            GTEST_SKIP() << "ImageMagick cannot read the frame";

        // Ink where the layout put glyphs: every quad (from the vertices the layout wrote) holds pixels
        // of its vertex colour, and every pixel outside the quads is the background.
        const std::vector<std::uint8_t> rgb = frameRgb(base + ".dds", kWidth, kHeight);
        ASSERT_EQ(rgb.size(), std::size_t(kWidth) * kHeight * 3);
        auto at = [&](int x, int y, int c) { return int(rgb[(std::size_t(y) * kWidth + std::size_t(x)) * 3 + std::size_t(c)]); };
        std::vector<bool> covered(std::size_t(kWidth) * kHeight, false);
        ASSERT_EQ(quads.size(), 24u);
        for (std::size_t q = 0; q < quads.size(); q += 6) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::size_t k = q; k < q + 6; ++k) {
                x0 = std::min(x0, quads[k].x), x1 = std::max(x1, quads[k].x);
                y0 = std::min(y0, quads[k].y), y1 = std::max(y1, quads[k].y);
            }
            const std::uint32_t c = quads[q].color;
            const int want[3] = {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
            int inked = 0;
            for (int y = std::max(0, int(y0) - 1); y <= std::min(kHeight - 1, int(y1) + 1); ++y)
                for (int x = std::max(0, int(x0) - 1); x <= std::min(kWidth - 1, int(x1) + 1); ++x) {
                    covered[std::size_t(y) * kWidth + std::size_t(x)] = true;
                    bool same = true;
                    for (int ch = 0; ch < 3; ++ch)
                        same = same && std::abs(at(x, y, ch) - want[ch]) <= 0x30;
                    inked += same ? 1 : 0;
                }
            EXPECT_GE(inked, 8) << "quad " << q / 6 << " colour " << std::hex << c;
        }
        int stray = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!covered[std::size_t(y) * kWidth + std::size_t(x)] &&
                    (at(x, y, 0) != 0x10 || at(x, y, 1) != 0x10 || at(x, y, 2) != 0x40))
                    ++stray;
        EXPECT_EQ(stray, 0) << "pixels off the background outside the glyphs";

        const opal::GlyphRecord* r = text.records();
        EXPECT_GT(r[2].y, r[1].y);                // the second line is lower
        EXPECT_FLOAT_EQ(r[3].y, r[2].y - 3.0f);    // raised by the offset
        EXPECT_GT(r[3].x, r[2].x + 4.0f);          // spacing on top of the advance
        EXPECT_LT(r[2].width, r[0].width);         // 14 points beside 18
        if (::testing::Test::HasFailure() == false)
            std::filesystem::remove(base + ".dds");

        manager->removeScene(scene);
        system.frame();
        scene->deleteLater();
        text.releaseTextMesh(mesh);
    }
    opal::FontManager::destroy();
    fonts = nullptr;
    jasper::scene::SceneManager::destroy();
    system.frame();
}
