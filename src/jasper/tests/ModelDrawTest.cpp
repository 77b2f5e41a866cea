// The four model fixtures loaded every way and drawn headless on OpenGL; the frames checked against pixels worked out from the fixtures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/Device.h"
#include "d3d9/D3D9.h"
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
#include "objects/ObjectSystem.h"

using jasper::scene::element::Material;
using jasper::scene::element::Mesh;
using jasper::scene::element::SceneTree;
using jasper::scene::element::Shape;
using jasper_test::MemoryFile;

namespace {

// The mesh's world matrix and, for a skinned shape, its bone palette.
class FixtureVertexFormat : public jasper::resource::FormatTemplate<FixtureVertexFormat, 1> {
public:
    FixtureVertexFormat()
    {
        // Index 0 is the matrix and index 1 the palette; setParameters must pass the same numbers
        // to setParameter.
        addParameter("World", 0, 0);
        addParameter("Bones", 1, 0);
    }
    void setParameters(Mesh* owner, std::uint32_t, Material* material, void*) override
    {
        // Without an owning mesh there is no matrix to give, so both parameters are left as they
        // were.
        if (owner == nullptr)
            return;
        setParameter(0, &owner->getWorldMatrix());
        // The call names a material, not a shape, so the palette is found by searching the mesh
        // for a skinned shape that uses this material. A mesh without one leaves Bones unset,
        // which suits the plain and billboard shaders because they declare no such array.
        for (std::uint32_t i = 0; i < owner->getShapeNumber(); ++i) {
            Shape* shape = owner->getShape(i);
            if (shape->getMaterial() == material && Shape::isSkinningShape(shape))
                setParameter(1, &static_cast<jasper::scene::element::SkinningShape*>(shape)->getPalette());
        }
    }
};

class FixturePixelFormat : public jasper::resource::FormatTemplate<FixturePixelFormat, 0> {
public:
    FixturePixelFormat()
    {
        // One texture is declared, at index 0, and setParameters fills that index from the
        // material's own texture 0. The format serves the pixel shader of all three programs.
        setTextureNumber(1);
        addTexture("Texture0", 0, 0);
    }
    void setParameters(Mesh*, std::uint32_t, Material* material, void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

// Positions are clip coordinates placed by the mesh's world matrix.
const char kPlainVertex[] = R"(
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

// Each vertex follows one bone of the palette (three rows a bone).
const char kSkinVertex[] = R"(
float4 World[3];
float4 Bones[6];
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VsOut main(float3 p : POSITION, float2 uv : TEXCOORD0, float bone : BLENDINDICES)
{
    int b = int(bone + 0.5) * 3;
    float4 q = float4(p, 1.0);
    float4 s = float4(dot(Bones[b], q), dot(Bones[b + 1], q), dot(Bones[b + 2], q), 1.0);
    VsOut o;
    o.pos = float4(dot(World[0], s), dot(World[1], s), dot(World[2], s), 1.0);
    o.uv = uv;
    return o;
}
)";

// The colour's alpha becomes w, so the attribute has a visible effect even though its colour is
// never output. An alpha of 1 keeps the position, while 0.5 would double x and y after the divide
// and move the quad away from the pixels checked.
const char kBillboardVertex[] = R"(
float4 World[3];
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VsOut main(float3 p : POSITION, float4 colour : COLOR0, float2 uv : TEXCOORD0)
{
    float4 q = float4(p, 1.0);
    VsOut o;
    o.pos = float4(dot(World[0], q), dot(World[1], q), dot(World[2], q), colour.a);
    o.uv = uv;
    return o;
}
)";

// The texel is returned unchanged, with no lighting or blending by vertex colour, so a frame pixel
// can be compared for equality with a fixture's texel.
const char kTexturePixel[] = R"(
sampler2D Texture0;
float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(Texture0, uv); }
)";

// The window, the read-back texture and the pixel arithmetic all use this size, so they have to
// change together.
constexpr int kWidth = 64, kHeight = 48;

// The pixel a clip-space point lands on.
int pixelX(float x) { return int((x + 1.0f) * 0.5f * kWidth); }
// Clip space runs upwards and rows run downwards, hence the subtraction. The point (-0.25, 0.25)
// gives column 0.75 * 0.5 * 64 = 24 and row 0.75 * 0.5 * 48 = 18. Points must stay inside the
// window: x = 1 would give column 64, one past the end of the row.
int pixelY(float y) { return int((1.0f - y) * 0.5f * kHeight); }

// Carries the trees into the draw callback and the pixels back out to the test.
struct Frame {
    std::vector<SceneTree*> trees;
    std::vector<std::uint32_t> pixels;
    // With no pixels read, the result is a marker whose top byte is 0xDE, so it cannot equal an
    // opaque colour and the check fails instead of indexing an empty vector. Otherwise the alpha
    // is forced to 0xFF, so that only red, green and blue are compared.
    std::uint32_t at(float x, float y) const
    {
        return pixels.empty() ? 0xDEADBEEFu : pixels[std::size_t(pixelY(y)) * kWidth + std::size_t(pixelX(x))] | 0xFF000000u;
    }
};

// Runs as the renderer's scene draw, inside system.frame(), with a Frame as context. It clears,
// draws each shape of each tree in order, then copies the render target into system memory,
// because the target itself cannot be read directly.
void drawAndRead(void* context)
{
    auto* f = static_cast<Frame*>(context);
    IDirect3DDevice9* device = beryl::Device::getInstance()->getDevice();
    // The clear colour is the test's kBlack, so a pixel that no shape covers compares equal to it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    for (SceneTree* tree : f->trees)
        for (std::uint32_t m = 0; m < tree->getMeshNumber(); ++m)
            for (std::uint32_t s = 0; s < tree->getMesh(m)->getShapeNumber(); ++s)
                tree->getMesh(m)->getShape(s)->draw();
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &back);
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData requires a system-memory destination with the size and format of the
    // source, so the target must be 64 by 48 in A8R8G8B8 for the copy to succeed.
    device->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    // Emptied before the copy, so that a failed read leaves nothing behind and cannot pass off the
    // previous frame's pixels as new ones.
    f->pixels.clear();
    if (device->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        // Pitch is in bytes and may exceed the visible row, hence the division by 4 to step in
        // whole pixels. The copy is packed, so row y begins at y * 64, as Frame::at expects.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                f->pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x]);
        copy->UnlockRect();
    }
    // GetSurfaceLevel and GetRenderTarget each add a reference, so both surfaces are released as
    // well as the texture.
    copy->Release();
    copyTexture->Release();
    back->Release();
}

enum class Read { kWhole, kInPieces };

// The file is declared before the loader and so is destroyed after it; the bytes and the read
// context handed to the loader stay in place for its whole life.
struct Loaded {
    MemoryFile file;
    jasper::resource::ModelLoader loader;
    SceneTree* tree = nullptr;
};

// Takes a fixture from bytes to a tree whose meshes are set up for drawing. The result is false as
// soon as a step fails, and l.tree is then still null.
bool load(jasper::System& system, Loaded& l, const modelfixture::Bytes& bytes, Read read, bool local)
{
    l.file.bytes = bytes;
    l.file.padTail = true;
    // Chosen before either way of loading starts, since it decides where the model's resources are
    // registered.
    l.loader.setLocalResource(local);
    if (read == Read::kWhole) {
        if (!l.loader.createFromMemory(l.file.bytes.data(), std::uint32_t(l.file.bytes.size()), false))
            return false;
    } else {
        if (!l.loader.load(&MemoryFile::read, &l.file, false))
            return false;
        l.loader.markPending();
        // Each frame lets the pending load advance until its state is 2. The limit of 50 ends the
        // loop for a load that never gets there, instead of hanging the test.
        for (int frame = 0; frame < 50 && l.loader.getPendingState() != 2; ++frame)
            system.frame();
    }
    // The suffix selects the overload that takes an index; a plain 0 would convert equally well to
    // a null name pointer and be ambiguous.
    l.tree = l.loader.createSceneTree(0u);
    if (l.tree == nullptr)
        return false;
    for (std::uint32_t m = 0; m < l.tree->getMeshNumber(); ++m)
        l.tree->getMesh(m)->setup(nullptr);
    return true;
}

// The tree goes before the loader whose resources it uses, and the closing frame lets the deferred
// deletion run while l still exists. A null tree is skipped.
void release(jasper::System& system, Loaded& l)
{
    if (l.tree != nullptr)
        l.tree->deleteLater();
    l.tree = nullptr;
    l.loader.finish();
    system.frame();
}

} // namespace

TEST(ModelDraw, FixturesDrawOnOpenGLEveryWayTheyLoad)
{
    // The last argument 0 keeps a driver already set in the environment. This and the backend must
    // be settled before system.start creates the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    jasper_test::ObjectSystemRun objects;
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("ModelDrawTest");
        parameters.setSize(0, kWidth, kHeight);
        parameters.setPresentInterval(0);
        if (!system.start(parameters))
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
        std::vector<jasper::resource::Shader*> shaders;
        const std::pair<const char*, const char*> programs[] = {
            {"modelfixture", kPlainVertex}, {"modelfixture_skin", kSkinVertex}, {"modelfixture_billboard", kBillboardVertex}};
        for (const auto& [name, source] : programs) {
            // Both lengths count the terminating zero: strlen needs the + 1 because source is a
            // pointer, while sizeof on the array below already includes it.
            shaders.push_back(resources->createVertexShader(name, source, std::uint32_t(std::strlen(source) + 1),
                                                            FixtureVertexFormat::getInstance(), nullptr, 0));
            shaders.push_back(resources->createPixelShader(name, kTexturePixel, std::uint32_t(sizeof kTexturePixel),
                                                           FixturePixelFormat::getInstance(), nullptr, 0));
        }
        system.frame();
        // Capture starts after the shaders have had their frame, so the check at the end sees
        // messages from the loads and draws only.
        jasper_test::LogCapture log;
        Frame frame;
        // Two frames are needed, one to pass the updated state on and one to draw it. The callback
        // is then removed, because load and release also run frames and would otherwise draw trees
        // that are already deleted.
        auto draw = [&](std::vector<SceneTree*> trees) {
            for (SceneTree* t : trees)
                t->update();
            system.frame(); // resources, materials and matrices reach the draw side
            frame.trees = trees;
            jasper::Renderer::getInstance()->setSceneDraw(&drawAndRead, &frame);
            system.frame();
            jasper::Renderer::getInstance()->setSceneDraw(nullptr, nullptr);
        };
        constexpr std::uint32_t kBlack = 0xFF000000u;
        using modelfixture::kBlue;
        using modelfixture::kGreen;
        using modelfixture::kRed;
        using modelfixture::kWhite;
        for (bool local : {true, false})
            for (Read read : {Read::kWhole, Read::kInPieces}) {
                SCOPED_TRACE(std::string(local ? "local " : "shared ") + (read == Read::kWhole ? "whole" : "in pieces"));
                {
                    // The quad's four quadrants show the four texels.
                    Loaded quad;
                    ASSERT_TRUE(load(system, quad, modelfixture::texturedQuad(), read, local));
                    draw({quad.tree});
                    EXPECT_EQ(frame.at(-0.25f, 0.25f), kRed);
                    EXPECT_EQ(frame.at(0.25f, 0.25f), kGreen);
                    EXPECT_EQ(frame.at(-0.25f, -0.25f), kBlue);
                    EXPECT_EQ(frame.at(0.25f, -0.25f), kWhite);
                    // Column 8 and row 24 lie left of the quad, and the next point, column 32 and
                    // row 6, lies above it. Both must keep the clear colour, which bounds the
                    // quad's size as well as its texels.
                    EXPECT_EQ(frame.at(-0.75f, 0.0f), kBlack);
                    EXPECT_EQ(frame.at(0.0f, 0.75f), kBlack);
                    release(system, quad);
                }
                {
                    // The strip at rest, then with joint 1 moved 0.5 to the right: only the upper quad follows.
                    Loaded strip;
                    ASSERT_TRUE(load(system, strip, modelfixture::skinnedStrip(), read, local));
                    draw({strip.tree});
                    EXPECT_EQ(frame.at(0.0f, 0.4f), kGreen);
                    EXPECT_EQ(frame.at(0.0f, -0.4f), kGreen);
                    EXPECT_EQ(frame.at(0.5f, 0.4f), kBlack);
                    auto* joint = static_cast<jasper::scene::element::SceneNode*>(
                        strip.tree->findNodeByFullName("strip/joint1"));
                    ASSERT_NE(joint, nullptr);
                    agate::Matrix34 moved = agate::Matrix34::identity();
                    // Element 3 ends the first row of the 3 by 4 matrix, so it is the x
                    // translation. A shift of 0.5 in clip space is 16 of the 64 columns: the upper
                    // quad's sample moves from column 32 to 48.
                    moved.m[3] = 0.5f;
                    joint->setMatrix(moved);
                    draw({strip.tree});
                    EXPECT_EQ(frame.at(0.5f, 0.4f), kGreen);
                    EXPECT_EQ(frame.at(0.0f, 0.4f), kBlack);
                    EXPECT_EQ(frame.at(0.0f, -0.4f), kGreen);
                    EXPECT_EQ(frame.at(0.5f, -0.4f), kBlack);
                    release(system, strip);
                }
                {
                    // Two camera billboards: red on the left, green on the right.
                    Loaded billboards;
                    ASSERT_TRUE(load(system, billboards, modelfixture::billboardBatch(), read, local));
                    draw({billboards.tree});
                    EXPECT_EQ(frame.at(-0.5f, 0.0f), kRed);
                    EXPECT_EQ(frame.at(0.5f, 0.0f), kGreen);
                    // The centre falls in the gap between the two quads, and y = 0.4 below is
                    // above the left one, so neither may be covered.
                    EXPECT_EQ(frame.at(0.0f, 0.0f), kBlack);
                    EXPECT_EQ(frame.at(-0.5f, 0.4f), kBlack);
                    release(system, billboards);
                }
                {
                    // B names the same image file as A: shared, it draws A's texels; local, its own blue.
                    Loaded a, b;
                    // A is loaded whole in each round, so its image already exists when B asks for
                    // the same file name, whichever way B is read.
                    ASSERT_TRUE(load(system, a, modelfixture::sharedImageA(), Read::kWhole, local));
                    ASSERT_TRUE(load(system, b, modelfixture::sharedImageB(), read, local));
                    draw({b.tree});
                    EXPECT_EQ(frame.at(-0.25f, 0.25f), local ? kBlue : kRed);
                    EXPECT_EQ(frame.at(0.25f, -0.25f), local ? kBlue : kWhite);
                    // B is released first, because in shared mode its texture still uses the image
                    // that came with A.
                    release(system, b);
                    release(system, a);
                }
            }
        // No fixture may log anything in any of the four rounds, so each captured message counts
        // as a failure.
        for (const std::string& m : log.logger.messages)
            ADD_FAILURE() << m;
        // The shaders are released and given one more frame while the system is still running.
        for (jasper::resource::Shader* s : shaders)
            s->release();
        system.frame();
    }
    // The format instances go last, after the block has ended the system and the shaders that
    // refer to them.
    FixtureVertexFormat::getInstance()->destroyInstance();
    FixturePixelFormat::getInstance()->destroyInstance();
}
