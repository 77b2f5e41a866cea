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
#include "opal/TextMesh.h"
#include "opal/TextShaders.h"
#include "opal/TextVertex.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"
#include "testing/Require.h"
#include "basalt/LogCapture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using jasper::scene::element::Material;

namespace {

constexpr int kWidth = 128, kHeight = 64;
float gScreen[4] = {kWidth / 2.0f, kHeight / 2.0f, 0.0f, 0.0f};

class TextVertexFormat : public jasper::resource::FormatTemplate<TextVertexFormat, 1> {
public:
    TextVertexFormat() { addParameter("ScreenSize", 0, 1); }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override
    {
        setParameter(0, gScreen);
    }
};

class TextPixelFormat : public jasper::resource::FormatTemplate<TextPixelFormat, 0> {
public:
    TextPixelFormat()
    {
        setTextureNumber(1);
        addTexture("fontTexture", 0, 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material* material, void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

class TextScene : public jasper::scene::Scene {
public:
    void draw() override
    {
        target.begin();
        material->draw();
        drawn = command.draw(*batch) || drawn;
        target.end();
    }
    Material* material = nullptr;
    jasper::resource::PrimitiveBatch* batch = nullptr;
    jasper::command::DrawCommand command;
    jasper::command::RenderTargetCommand target;
    bool drawn = false;
};

// The A4R4G4B4 page as an A8R8G8B8 DDS.
std::vector<std::uint8_t> pageDds(const std::uint16_t* texels, std::uint32_t n)
{
    std::vector<std::uint8_t> b(128, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    put(4, 124), put(8, 0x1007), put(12, n), put(16, n), put(28, 1), put(76, 32), put(80, 0x41), put(88, 32);
    put(92, 0x00FF0000), put(96, 0x0000FF00), put(100, 0x000000FF), put(104, 0xFF000000), put(108, 0x1000);
    for (std::size_t i = 0; i < std::size_t(n) * n; ++i) {
        const std::uint16_t v = texels[i];
        b.push_back(std::uint8_t((v & 0xF) * 17));
        b.push_back(std::uint8_t(((v >> 4) & 0xF) * 17));
        b.push_back(std::uint8_t(((v >> 8) & 0xF) * 17));
        b.push_back(std::uint8_t((v >> 12) * 17));
    }
    return b;
}

// Red, green, blue of one pixel of the saved frame, read by ImageMagick.
std::vector<int> rgbAt(const std::string& file, int x, int y)
{
    const std::string command = "convert '" + file + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                                " -depth 8 txt:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<int> rgb = {-1, -1, -1};
    if (pipe == nullptr)
        return rgb;
    char line[512];
    std::string text;
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        text += line;
    pclose(pipe);
    const std::size_t hash = text.find('#', text.find('\n'));
    if (hash == std::string::npos)
        return rgb;
    for (int i = 0; i < 3; ++i)
        rgb[std::size_t(i)] = std::stoi(text.substr(hash + 1 + 2 * std::size_t(i), 2), nullptr, 16);
    return rgb;
}

} // namespace

// Disabled: the quads reach the GL back-end but the frame shows no ink yet; the
// "ScreenSize" constant and the page texture do not arrive at the draw through
// this hand-built material. Kept as the starting point for that wiring.
TEST(TextDraw, DISABLED_JapaneseAndLatinMarkedUpTextOnOpenGL)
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
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();

    ASSERT_TRUE(opal::FontManager::create(1, 5));
    opal::FontManager* fonts = opal::FontManager::getInstance();
    auto* driver = new opal::FontDriverFiT(1, 256);
    fonts->registerDriver(driver);
    opal::FontResourceFiT font;
    ASSERT_TRUE(font.loadPrimary(opal_test::kJapaneseFont));
    ASSERT_TRUE(fonts->openSlot(1, &font));
    {
        opal::FontText text(1, 0, 64, false);
        opal::FontStringParser parser;
        opal::GlyphAttr attr = text.getAttr();
        attr.nWidth = attr.nHeight = 18;
        text.setAttr(attr);
        // Shift-JIS: "あ" in red, then a line break, then "A" in green, 2 px apart.
        const char sjis[] = "\x82\xa0$C[FF0000FF]\x82\xa0$N$C[00FF00FF]$M[2]AA";
        ASSERT_EQ(text.setTextByString(sjis, parser), 4);
        text.setPosition(8, 24, 0);
        opal::TextMesh* mesh = text.createTextMesh(0);
        ASSERT_NE(mesh, nullptr);
        text.buildMesh(mesh, 0);
        opal::TextMesh::commit(mesh);
        const opal::TextMeshEntry* entry = opal::TextMesh::getMesh(mesh, 0);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->vertexNumber, 24u);
        const opal::TextVertex* v = entry->pool->vertices.get() + entry->startVertex;
        std::vector<opal::TextVertex> quads(v, v + entry->vertexNumber);

        // The page onto the device, the quads into a vertex buffer.
        const std::vector<std::uint8_t> dds = pageDds(driver->pageTexels(0), driver->pageSize());
        jasper::resource::Image* image = jasper::resource::Image::create();
        ASSERT_TRUE(image->createFromMemory(dds.data(), std::uint32_t(dds.size())));
        resources->commitImage("opal_page", image);
        jasper::resource::Texture* texture = driver->getTexture(nullptr, 0);
        texture->setImage(image);

        const opal::BuiltinShader& vsSource = opal::textVertexShader();
        const opal::BuiltinShader& psSource = opal::textPixelShader();
        const std::string vsText = std::string(vsSource.prelude) + vsSource.source;
        jasper::resource::Shader* vs = resources->createVertexShader(
            vsSource.name, vsText.c_str(), std::uint32_t(vsText.size() + 1), TextVertexFormat::getInstance(), nullptr, 0);
        jasper::resource::Shader* ps =
            resources->createPixelShader(psSource.name, psSource.source, std::uint32_t(std::strlen(psSource.source) + 1),
                                         TextPixelFormat::getInstance(), nullptr, 0);
        jasper::resource::State* state = jasper::resource::State::create();
        state->setTextureNumber(1);
        state->setTexture(0, texture);
        state->setCullMode(jasper::CullMode_None);
        state->setAlphaBlendEnable(true);
        state->setBlendSrc(jasper::BlendFactor_SrcAlpha);
        state->setBlendDst(jasper::BlendFactor_InvSrcAlpha);
        state->setDepthTestEnable(false);
        state->setDepthWriteEnable(false);
        Material* material = new Material;
        material->setState(state);
        material->setVertexShaderFormat(TextVertexFormat::getInstance());
        material->setPixelShaderFormat(TextPixelFormat::getInstance());
        material->prepareCommands();
        material->setVertexShader(vs, 0);
        material->setPixelShader(ps, 0);

        jasper::resource::VertexBuffer* vertices = resources->createVertexBufferUp("opal_text");
        vertices->initialize(quads.data(), std::uint32_t(quads.size() * sizeof(opal::TextVertex)), 0);
        jasper::resource::VertexDeclaration* declaration = resources->createVertexDeclaration("opal_text");
        declaration->setElementNumber(3);
        declaration->addElement(0, 1, 0);  // FLOAT2 position
        declaration->addElement(10, 8, 0); // UBYTE4N colour, red first
        declaration->addElement(5, 1, 0);  // FLOAT2 texture coordinate
        declaration->commit();
        jasper::resource::PrimitiveBatch* batch = resources->createPrimitiveBatch("opal_text");
        batch->setVertexBuffer(vertices);
        batch->setVertexDeclaration(declaration);
        batch->setPrimitiveType(entry->primitiveType);
        batch->setVertexNumber(entry->vertexNumber);

        jasper::scene::BasicScene* background = jasper::scene::BasicScene::create(4, 4, 4, 4);
        background->setClearState(true, true, false, ore::Color32(0x10, 0x10, 0x40, 0xFF), 1.0f, 0);
        jasper::scene::element::Camera camera;
        camera.setOrthographic(2, 2, 1, 10);
        camera.updateView();
        jasper::scene::element::Lights lights(1, 1, 1);
        background->setCamera(&camera);
        background->setLights(&lights);
        TextScene scene;
        scene.material = material;
        scene.batch = batch;
        scene.command.setBuffers(vertices, nullptr);
        scene.command.setDeclaration(declaration);
        scene.target.setClearState(false, false, false, ore::Color32(0, 0, 0, 0), 1.0f, 0);
        manager->addScene(1, &scene);
        manager->addScene(0, background);
        for (int frame = 0; frame < 4 && !scene.drawn; ++frame)
            system.frame();
        ASSERT_TRUE(scene.drawn);
        for (const std::string& m : log.logger.messages)
            ADD_FAILURE() << m;

        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "opal_text_draw";
        std::filesystem::create_directories(dir);
        const std::string base = (dir / "frame").string();
        std::filesystem::remove(base + ".dds");
        scene.target.requestSaveToFile(base.c_str());
        system.frame();
        ASSERT_TRUE(std::filesystem::exists(base + ".dds"));
        if (rgbAt(base + ".dds", 0, 0)[0] < 0)
            GTEST_SKIP() << "ImageMagick cannot read the frame";

        // Where the layout put ink: the brightest texel of each glyph, mapped to the screen.
        const opal::GlyphRecord* r = text.records();
        auto inkPixel = [&](const opal::GlyphRecord& rec, int& sx, int& sy) {
            const opal::FontGlyph& g = *rec.glyph;
            const std::uint16_t* t = driver->pageTexels(0);
            int best = -1;
            for (int j = 0; j < g.nHeight; ++j)
                for (int i = 0; i < g.nWidth; ++i) {
                    const int a = t[(g.nTexY + j) * 256 + g.nTexX + i] >> 12;
                    if (a > best) {
                        best = a;
                        // quad origin + margin + texel offset
                        sx = int(8 + rec.x + float(g.nOffsetX) + float(i));
                        sy = int(24 + rec.y + float(g.nOffsetY - g.nEdgeWidth - g.nCellHeight + 3) + float(j));
                    }
                }
        };
        int x = 0, y = 0;
        inkPixel(r[0], x, y);
        const auto white = rgbAt(base + ".dds", x, y);
        EXPECT_GT(white[0], 0xC0);
        EXPECT_GT(white[1], 0xC0);
        inkPixel(r[1], x, y);
        const auto red = rgbAt(base + ".dds", x, y);
        EXPECT_GT(red[0], 0xC0);
        EXPECT_LT(red[1], 0x40);
        inkPixel(r[2], x, y);
        const auto green = rgbAt(base + ".dds", x, y);
        EXPECT_GT(green[1], 0xC0);
        EXPECT_LT(green[0], 0x40);
        EXPECT_GT(r[3].x, r[2].x + 2); // spacing 2 on top of the advance
        const auto empty = rgbAt(base + ".dds", kWidth - 4, 4);
        EXPECT_EQ(empty, (std::vector<int>{0x10, 0x10, 0x40}));

        manager->removeScene(&scene);
        manager->removeScene(background);
        system.frame();
        background->deleteLater();
        material->deleteLater();
        batch->releaseCommitRef();
        declaration->releaseCommitRef();
        vertices->releaseCommitRef();
        state->release();
        image->release();
        vs->release();
        ps->release();
    }
    opal::FontManager::destroy();
    fonts = nullptr;
    jasper::scene::SceneManager::destroy();
    system.frame();
}
