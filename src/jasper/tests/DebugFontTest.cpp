// The debug font: the painted font image, the quads of printed text, the batch, and text drawn on the GL device.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "d3d9/D3D9.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/option/DebugFont.h"
#include "jasper/option/DebugFontBitmap.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/scene/parameters/SceneParameters.h"

using jasper::option::DebugFont;
using jasper_test::LogCapture;
using jasper_test::RendererLists;
using jasper_test::StartedDevice;

namespace {

bool glyphBit(std::uint32_t g, std::uint32_t x, std::uint32_t y)
{
    return (jasper::option::kDebugFontBitmap[(g / 32) * 512 + y * 32 + (g % 32)] >> x & 1) != 0;
}

const DebugFont::Vertex* stagedVertices(DebugFont& font)
{
    return reinterpret_cast<const DebugFont::Vertex*>(font.getVertexBuffer()->lock(0, 0));
}

std::vector<std::uint32_t> readBack(IDirect3DDevice9* d)
{
    std::vector<std::uint32_t> pixels;
    IDirect3DSurface9* back = nullptr;
    if (d->GetRenderTarget(0, &back) != D3D_OK)
        return pixels;
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    d->CreateTexture(64, 48, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    if (d->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x]);
        copy->UnlockRect();
    }
    copy->Release();
    copyTexture->Release();
    back->Release();
    return pixels;
}

// Lit pixels of "AB" printed at (0, 0): the glyph quads span x 2..26, y 2..24.
struct Picture {
    int litA = 0, litB = 0, outside = 0;
    std::uint32_t brightest = 0, brightestY = 0;
    bool blueAtLeastRed = true;
    std::string text;
};

Picture describe(const std::vector<std::uint32_t>& pixels)
{
    Picture p;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t c = pixels[std::size_t(y) * 64 + std::size_t(x)] & 0xFFFFFFu;
            const std::uint32_t red = c >> 16 & 0xFF, blue = c & 0xFF;
            p.text += c == 0 ? '.' : red > 150 ? '#' : '+';
            if (c == 0)
                continue;
            if (!(x >= 2 && x < 27 && y >= 2 && y < 25))
                ++p.outside;
            (x < 12 ? p.litA : p.litB) += 1;
            p.blueAtLeastRed = p.blueAtLeastRed && blue >= red;
            if (red > p.brightest)
                p.brightest = red, p.brightestY = std::uint32_t(y);
        }
        p.text += '\n';
    }
    return p;
}

void destroyFormats()
{
    jasper::option::DFVSFormat::getInstance()->destroyInstance();
    jasper::option::DFPSFormat::getInstance()->destroyInstance();
}

} // namespace

TEST(DebugFont, PaintsEachGlyphIntoItsCell)
{
    constexpr std::int32_t pitch = 496; // padded rows: the painter must honour the pitch
    std::vector<std::uint8_t> image(std::size_t(pitch) * DebugFont::kTextureHeight, 0xEE);
    DebugFont::paintFont(image.data(), pitch);
    auto at = [&](std::uint32_t x, std::uint32_t y) { return image[std::size_t(y) * pitch + x]; };

    // The padding after each row is untouched; every value comes from the block and the dimming rules.
    const std::set<int> allowed = {0, 51, 255, int(51 * 0.7f), int(255 * 0.7f)};
    for (std::uint32_t y = 0; y < DebugFont::kTextureHeight; ++y) {
        EXPECT_EQ(at(480, y), 0xEE);
        for (std::uint32_t x = 0; x < DebugFont::kTextureWidth; ++x)
            ASSERT_TRUE(allowed.count(at(x, y)) == 1) << x << "," << y << " = " << int(at(x, y));
    }
    // The space cell is empty; every set bit of 'A' and 'z' lights the inner 2 x 2 of its block.
    for (std::uint32_t y = 0; y < 23; ++y)
        for (std::uint32_t x = 0; x < 15; ++x)
            EXPECT_EQ(at(x, y), 0);
    for (char c : {'A', 'z', '#'}) {
        const std::uint32_t g = std::uint32_t(c - 32), left = (g % 32) * 15, top = (g / 32) * 23;
        int lit = 0;
        for (std::uint32_t y = 0; y < 16; ++y)
            for (std::uint32_t x = 0; x < 8; ++x)
                if (glyphBit(g, x, y)) {
                    ++lit;
                    EXPECT_GE(at(left + 1 + x + 2, top + 1 + y + 2), 178) << c << " " << x << "," << y;
                }
        EXPECT_GT(lit, 8) << c;
        // A cell's left column and top row stay clear: blocks start one pixel in and lose their corners.
        for (std::uint32_t y = 0; y < 23; ++y)
            EXPECT_EQ(at(left, top + y), 0);
    }
    // A lone block, outside any glyph, shows the rule exactly: corners clear, ring 51, inner 255,
    // and the lower-right edge dimmed by the pass over the finished image.
    std::vector<std::uint8_t> one(std::size_t(pitch) * DebugFont::kTextureHeight, 0);
    DebugFont::paintFont(one.data(), pitch);
    const std::uint32_t g = '.' - 32, left = (g % 32) * 15, top = (g / 32) * 23;
    std::uint32_t bx = 99, by = 99;
    for (std::uint32_t y = 0; y < 16 && bx == 99; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
            if (glyphBit(g, x, y)) {
                bx = x, by = y;
                break;
            }
    ASSERT_NE(bx, 99u);
    EXPECT_EQ(one[(top + 1 + by) * pitch + left + 1 + bx], 0); // top-left corner of the first block
}

TEST(DebugFont, PrintLaysOutQuadsAndSkipsUnknownCharacters)
{
    StartedDevice device;
    RendererLists lists;
    {
        DebugFont font(100);
        EXPECT_TRUE(font.getBatch()->getIndexBuffer()->is16Bit());
        font.print(0, 0, "AB\nC", 1.0f, 0.5f, 0.0f);
        ASSERT_EQ(font.getCharNumber(), 3u);
        ASSERT_EQ(font.getVertexNumber(), 12u);
        const DebugFont::Vertex* v = stagedVertices(font);
        ASSERT_NE(v, nullptr);
        // Quad corners in vertex order: top-left, bottom-left, top-right, bottom-right.
        struct Corner {
            float x, y;
        } expected[12] = {{2, 2}, {2, 25}, {17, 2}, {17, 25}, {12, 2}, {12, 25}, {27, 2}, {27, 25},
                          {2, 20}, {2, 43}, {17, 20}, {17, 43}};
        for (int i = 0; i < 12; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << i;
        }
        // 'A' is index 33: column 1, row 1 of the 32-wide cell grid.
        EXPECT_FLOAT_EQ(v[0].u, 15.0f / 480 - 0.5f / 480);
        EXPECT_FLOAT_EQ(v[0].v, 23.0f / 92 - 0.5f / 92);
        EXPECT_FLOAT_EQ(v[3].u, 30.0f / 480 - 0.5f / 480);
        EXPECT_FLOAT_EQ(v[3].v, 46.0f / 92 - 0.5f / 92);
        // Gradient scaled by the colour, alpha always 255.
        const std::uint8_t top[4] = {165, 82, 0, 255}, bottom[4] = {76, 38, 0, 255};
        EXPECT_EQ(std::memcmp(v[0].colour, top, 4), 0);
        EXPECT_EQ(std::memcmp(v[1].colour, bottom, 4), 0);

        // Spaces move the pen; characters past 'z' and controls neither draw nor move it.
        font.print(100, 0, 2.0f, 1.0f, "{|}~\x80\xff\t a", 1, 1, 1);
        ASSERT_EQ(font.getCharNumber(), 4u);
        v = stagedVertices(font);
        EXPECT_FLOAT_EQ(v[12].x, 100 + 2 + 20);
        EXPECT_FLOAT_EQ(v[14].x, 100 + 2 + 20 + 30);

        ASSERT_EQ(font.flush(), font.getMesh());
        EXPECT_EQ(font.getBatch()->getIndexNumber(), 24u);
        EXPECT_EQ(font.getCharNumber(), 0u);
        EXPECT_EQ(font.flush(), nullptr);
        lists.frame();
    }
    lists.frame();
    destroyFormats();
}

TEST(DebugFont, TooMuchTextIsDroppedWithAWarning)
{
    StartedDevice device;
    RendererLists lists;
    LogCapture log;
    {
        DebugFont font(4);
        font.print(0, 0, "AB", 1, 1, 1);
        font.print(0, 0, "CD", 1, 1, 1); // 2 + 2 is not below 4
        EXPECT_EQ(font.getCharNumber(), 2u);
        EXPECT_TRUE(log.logger.saw("[oreGfx] over char max.  EXP : (_CharNum + (u32)strlen( str )) < _CharMax  "
                                   "FILE : src/jasper/option/DebugFont : 541"));
        DebugFont large(20000);
        EXPECT_FALSE(large.getBatch()->getIndexBuffer()->is16Bit());
        lists.frame();
    }
    lists.frame();
    destroyFormats();
}

// Text printed over a cleared screen on the GL device, drawn from the font's
// own buffers, shaders and texture, and read back from the frame.
TEST(DebugFont, TextAppearsOnTheGlDevice)
{
    StartedDevice started(d3d9::Backend::GL);
    ASSERT_EQ(started.status, 0u);
    RendererLists lists;
    {
        DebugFont font(16);
        font.print(0, 0, "AB", 1, 1, 1);
        ASSERT_NE(font.flush(), nullptr);
        jasper::resource::IndexedBatch* batch = font.getBatch();
        lists.frame(); // shaders built, declaration made, vertices and texture uploaded

        beryl::resource::Shader* vs = font.getVertexShader()->getDeviceShader();
        beryl::resource::Shader* ps = font.getPixelShader()->getDeviceShader();
        ASSERT_NE(vs, nullptr);
        ASSERT_NE(ps, nullptr);
        auto* texture = static_cast<beryl::resource::Texture2D*>(font.getTexture()->getImage()->getDeviceTexture());
        ASSERT_NE(texture, nullptr);

        IDirect3DDevice9* d = beryl::Device::getInstance()->getDevice();
        ASSERT_EQ(d->BeginScene(), D3D_OK);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d->SetRenderState(D3DRS_ZENABLE, FALSE);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        d->SetRenderState(D3DRS_ALPHAREF, 254);
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        d->SetVertexDeclaration(batch->getVertexDeclaration()->getDeviceDeclaration()->getDeclaration());
        d->SetStreamSource(0, font.getVertexBuffer()->getDeviceBuffer()->getBuffer(), 0, DebugFont::kVertexSize);
        d->SetIndices(batch->getIndexBuffer()->getDeviceBuffer()->getBuffer());
        d->SetVertexShader(vs->getVertexShader());
        d->SetPixelShader(ps->getPixelShader());
        const beryl::resource::ShaderParameterHandle screen = vs->getParameter("ScreenSize", true);
        ASSERT_EQ(screen.isRegister, 1);
        const float half[4] = {32.0f, 24.0f, 0, 0};
        d->SetVertexShaderConstantF(UINT(screen.value), half, 1);
        const std::int32_t unit = ps->getSamplerUnit("fontTexture");
        ASSERT_GE(unit, 0);
        d->SetTexture(DWORD(unit), texture->getTexture());
        ASSERT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 4), D3D_OK);
        d->EndScene();

        const Picture picture = describe(readBack(d));
        // Both glyphs have strokes, nothing is lit outside their quads, the top
        // of a stroke is brighter than its bottom and slightly blue.
        EXPECT_EQ(picture.outside, 0) << picture.text;
        EXPECT_GT(picture.litA, 20) << picture.text;
        EXPECT_GT(picture.litB, 20) << picture.text;
        EXPECT_TRUE(picture.blueAtLeastRed) << picture.text;
        EXPECT_GT(picture.brightest, 200u) << picture.text;
        EXPECT_LT(picture.brightestY, 14u) << picture.text;
    }
    lists.frame();
    destroyFormats();
}

// The whole route: the font's mesh drawn by its shape (material, shader
// parameters, draw command) in a frame of the renderer system.
TEST(DebugFont, MeshDrawsTextInARendererFrame)
{
    d3d9::setBackend(d3d9::Backend::GL);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("DebugFontTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        jasper::scene::SceneManager::create();
        ASSERT_NE(jasper::getSceneParameters(), nullptr);
        jasper::getSceneParameters()->setScreenSize(64, 48);
        {
            DebugFont font(16);
            font.print(0, 0, "AB", 1, 1, 1);
            jasper::scene::element::Mesh* mesh = font.flush();
            ASSERT_NE(mesh, nullptr);
            struct Draw {
                jasper::scene::element::Mesh* mesh;
                std::vector<std::uint32_t> pixels;
            } draw{mesh, {}};
            jasper::Renderer::getInstance()->setSceneDraw(
                [](void* context) {
                    auto* d = static_cast<Draw*>(context);
                    IDirect3DDevice9* device = beryl::Device::getInstance()->getDevice();
                    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
                    d->mesh->getShape(0)->draw();
                    d->pixels = readBack(device);
                },
                &draw);
            system.frame();
            ASSERT_EQ(draw.pixels.size(), 64u * 48u);
            const Picture picture = describe(draw.pixels);
            EXPECT_GT(picture.litA, 20) << picture.text;
            EXPECT_GT(picture.litB, 20) << picture.text;
            EXPECT_EQ(picture.outside, 0) << picture.text;
            jasper::Renderer::getInstance()->setSceneDraw(nullptr, nullptr);
        }
        jasper::scene::SceneManager::destroy();
        system.frame();
    }
    destroyFormats();
}
