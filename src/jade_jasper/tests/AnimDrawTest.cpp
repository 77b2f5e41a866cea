// The quad fixture animated by the simple player and drawn headless on OpenGL: two frames saved and checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JadeTestSupport.h"
#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/Device.h"
#include "d3d9/D3D9.h"
#include "jade_jasper/SimpleAnim.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"
#include "testing/Scratch.h"

using jasper::scene::element::Material;
using jasper::scene::element::Mesh;
using jasper::scene::element::SceneTree;

namespace {

// Draws a textured quad moved by SimpleAnim in a small window and checks its colours at frames 0
// and 10. The two formats hand the world matrix and the texture to the shaders. The test installs
// drawAndRead as the scene draw callback, which fills a Frame with pixels; these are saved as a
// PPM, and the colours are then looked up in the saved file.
class AnimVertexFormat : public jasper::resource::FormatTemplate<AnimVertexFormat, 1> {
public:
    AnimVertexFormat() { addParameter("World", 0, 0); }
    void setParameters(Mesh* owner, std::uint32_t, Material*, void*) override
    {
        if (owner != nullptr)
            setParameter(0, &owner->getWorldMatrix());
    }
};

class AnimPixelFormat : public jasper::resource::FormatTemplate<AnimPixelFormat, 0> {
public:
    AnimPixelFormat()
    {
        setTextureNumber(1);
        addTexture("Texture0", 0, 0);
    }
    void setParameters(Mesh*, std::uint32_t, Material* material, void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

// Each World row is dotted with the position extended by w = 1, so the fourth column is the
// translation. No camera is applied: world x and y are directly screen coordinates from -1 to 1.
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

// Shared by the window, the readback texture and the expected pixel count, which must agree.
constexpr int kWidth = 64, kHeight = 48;

// Passed to the callback as its context: the tree goes in, the pixels come out.
struct Frame {
    SceneTree* tree = nullptr;
    std::vector<std::uint32_t> pixels;
};

void drawAndRead(void* context)
{
    auto* f = static_cast<Frame*>(context);
    IDirect3DDevice9* device = beryl::Device::getInstance()->getDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    for (std::uint32_t m = 0; m < f->tree->getMeshNumber(); ++m)
        for (std::uint32_t s = 0; s < f->tree->getMesh(m)->getShapeNumber(); ++s)
            f->tree->getMesh(m)->getShape(s)->draw();
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &back);
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    // The render target is copied into a system memory surface of the same size and format, which
    // the CPU can then lock.
    device->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    // Cleared first, so a failed readback leaves an empty list and the size check in the test
    // catches it.
    f->pixels.clear();
    if (device->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        // Pitch counts bytes and may include padding, so the row step is Pitch / 4 pixels: with a
        // pitch of 256, pixel (3, 2) is at 2 * 64 + 3 = 131. Alpha is forced to full so that
        // comparisons depend on colour alone.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                f->pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x] | 0xFF000000u);
        copy->UnlockRect();
    }
    // GetSurfaceLevel and GetRenderTarget each add a reference, so the surfaces are released as
    // well as the texture.
    copy->Release();
    copyTexture->Release();
    back->Release();
}

// A binary PPM of the frame; read back to check what was saved.
void savePpm(const std::string& path, const std::vector<std::uint32_t>& pixels)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (std::uint32_t p : pixels) {
        // PPM stores red, green, blue without alpha: 0xFF102030 is written as the bytes 10 20 30
        // in hex.
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
    }
}

std::uint32_t ppmAt(const std::string& path, float x, float y)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Skips the single newline after 255; otherwise each colour would be read one byte off.
    in.get();
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    // Maps screen coordinates to a pixel, flipping y because row 0 is the top: (-0.25, 0.25) gives
    // px = 0.375 * 64 = 24 and py = 0.375 * 48 = 18. x must stay below 1 and y above -1 to land
    // inside the image.
    const int px = int((x + 1.0f) * 0.5f * w), py = int((1.0f - y) * 0.5f * h);
    const unsigned char* p = &rgb[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 3];
    return 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

} // namespace

TEST(AnimDraw, QuadMovesOnOpenGL)
{
    // The last argument 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    // Declared outside the block below, so it is destroyed after the System.
    jade_test::JadeRun jade;
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("AnimDrawTest");
        parameters.setSize(0, kWidth, kHeight);
        parameters.setPresentInterval(0);
        // A machine that cannot start the renderer skips the test instead of failing it.
        if (!system.start(parameters))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
        jasper::resource::Shader* vs = resources->createVertexShader("modelfixture", kVertex, std::uint32_t(std::strlen(kVertex) + 1),
                                                                     AnimVertexFormat::getInstance(), nullptr, 0);
        // sizeof counts the terminating zero, matching the strlen + 1 above.
        jasper::resource::Shader* ps = resources->createPixelShader("modelfixture", kPixel, std::uint32_t(sizeof kPixel),
                                                                    AnimPixelFormat::getInstance(), nullptr, 0);
        system.frame();
        jade::AnimDatabase* db = jade_test::load(animfixture::quadMove().file());
        ASSERT_NE(db, nullptr);
        const modelfixture::Bytes file = modelfixture::texturedQuad();
        auto* loader = new jasper::resource::ModelLoader;
        ASSERT_TRUE(loader->createFromMemory(file.data(), std::uint32_t(file.size()), false));
        SceneTree* tree = loader->createSceneTree(0u);
        ASSERT_NE(tree, nullptr);
        for (std::uint32_t m = 0; m < tree->getMeshNumber(); ++m)
            tree->getMesh(m)->setup(nullptr);
        const std::filesystem::path dir = ms_test::scratchFolder() / "jade_frames";
        std::filesystem::create_directories(dir);
        const std::string first = (dir / "quadmove_0.ppm").string(), second = (dir / "quadmove_10.ppm").string();
        {
            // The inner scope destroys the player before the database is released and the tree is
            // deleted, as it was given pointers to both.
            jade::SimpleAnim anim(tree, 1, false);
            ASSERT_TRUE(anim.bind(0, db));
            anim.play(0, true);
            Frame frame;
            frame.tree = tree;
            auto draw = [&](const std::string& path) {
                anim.update();
                system.frame();
                // The callback is set for one frame only, after update has run, so the pixels read
                // belong to the pose just applied.
                jasper::Renderer::getInstance()->setSceneDraw(&drawAndRead, &frame);
                system.frame();
                jasper::Renderer::getInstance()->setSceneDraw(nullptr, nullptr);
                ASSERT_EQ(frame.pixels.size(), std::size_t(kWidth * kHeight));
                savePpm(path, frame.pixels);
            };
            draw(first);   // frame 0: the quad over x -0.5 .. 0.5
            // Sets the frame outright, so the second picture does not depend on how far the first
            // update advanced the slot.
            anim.setFrame(0, 10.0f);
            draw(second);  // frame 10: moved 0.5 to the right
        }
        using modelfixture::kBlue;
        using modelfixture::kGreen;
        using modelfixture::kRed;
        using modelfixture::kWhite;
        // The clear colour of drawAndRead, seen wherever the quad does not cover.
        constexpr std::uint32_t kBlack = 0xFF000000u;
        EXPECT_EQ(ppmAt(first, -0.25f, 0.25f), kRed);
        EXPECT_EQ(ppmAt(first, 0.25f, 0.25f), kGreen);
        EXPECT_EQ(ppmAt(first, -0.25f, -0.25f), kBlue);
        EXPECT_EQ(ppmAt(first, 0.75f, 0.25f), kBlack);
        // The quad now spans x 0 to 1: -0.25 is uncovered, and 0.25 shows the red that was at
        // -0.25 before.
        EXPECT_EQ(ppmAt(second, -0.25f, 0.25f), kBlack);
        EXPECT_EQ(ppmAt(second, 0.25f, 0.25f), kRed);
        EXPECT_EQ(ppmAt(second, 0.75f, 0.25f), kGreen);
        EXPECT_EQ(ppmAt(second, 0.75f, -0.25f), kWhite);
        db->release();
        tree->deleteLater();
        loader->finish();
        system.frame();
        delete loader;
        vs->release();
        ps->release();
        system.frame();
    }
    // The shaders were created with these format instances, so they are destroyed only after the
    // shaders are released and the System is gone.
    AnimVertexFormat::getInstance()->destroyInstance();
    AnimPixelFormat::getInstance()->destroyInstance();
}
