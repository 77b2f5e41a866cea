// The 2D script library's primitives drawn into a game scene: recorded on the null device, and on OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "GameLib/LightHandle.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/QuillMeshDraw.h"
#include "GameLib/QuillPrimitiveDraw.h"
#include "GameLib/TextureHandle.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "basalt/LogCapture.h"
#include "SpriteTestShaders.h"
#include "beryl/resource/PixelFormat.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/BillBoardShape.h"
#include "jasper/scene/element/Mesh.h"
#include "quill_VML/common/QlkServices.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "quill_VML/graphics/PrimitiveRegister.h"
#include "quill_VML/graphics/QlkDebugPrimitive.h"
#include "quill_VML/graphics/QlkDynamicPrimitive.h"

namespace {

// The library's graphics context with its register, installed for one test.
struct ScriptGraphics {
    explicit ScriptGraphics(std::uint32_t maxBillBoard = 8) : primitives(4096, 8, 8, maxBillBoard)
    {
        context.primitives = &primitives;
        quill::QlkServices::instance().graphicsContext = &context;
    }
    ~ScriptGraphics() { quill::QlkServices::instance().graphicsContext = nullptr; }
    quill::PrimitiveRegister primitives;
    quill::QlkGraphicsContext context;
};

class QuillDrawTest : public glb_test::FrameworkShaderTest {
protected:
    explicit QuillDrawTest(d3d9::Backend backend = d3d9::Backend::Null) : FrameworkShaderTest(backend) {}

    // One frame: a debug rectangle over pixels 16 .. 32 x 12 .. 24 of the 64 x 48 target, drawn by the
    // framework's 2D shaders, which place a screen-space primitive in the pixels of its scene's viewport.
    void drawFrames(jasper::CopyBuffer* buffer)
    {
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
            for (int i = 0; i < 4; ++i) {
                graphics.primitives.resetFrame();
                // Red, green, blue, alpha in memory order: red.
                EXPECT_EQ(quill::drawDebugRect(16, 12, 16, 12, 0xFF0000FFu, nullptr), 1);
                EXPECT_EQ(glb::drawQuillFrame(graphics.context, graphics.primitives, triangles, &scene), 2u);
                if (i == 3 && buffer)
                    scene.getScene()->requestCopyToBuffer(buffer);
                frame();
            }
        }
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
        frame();
    }
};

// A vertex shader for the library's position-normal-texture-colour layout: positions are clip
// coordinates carried by the mesh's world matrix.
class WorldVertexFormat : public jasper::resource::FormatTemplate<WorldVertexFormat, 1> {
public:
    WorldVertexFormat() { addParameter("World", 0, 0); }
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
        if (owner != nullptr)
            setParameter(0, &owner->getWorldMatrix());
    }
};
const char kWorldVertex[] = R"(
float4 World[3];
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float3 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0, float4 c : COLOR0)
{
    float4 q = float4(p, 1.0);
    VsOut o;
    o.pos = float4(dot(World[0], q), dot(World[1], q), dot(World[2], q), 1.0);
    o.col = c;
    return o;
}
)";

// The numbers the register's shader pairs hold, and the scene's shaders behind them.
enum ShaderNumber : std::uint32_t { kTexturedVS = 1, kTexturedPS, kWorldVS, kColouredPS, kParticleVS };

// Billboard quads in clip coordinates, in both particle layouts (the normal left unread).
const char kParticleVertex[] = R"(
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float3 p : POSITION, float4 c : COLOR0, float2 uv : TEXCOORD0)
{
    VsOut o;
    o.pos = float4(p.xy, 0.0, 1.0);
    o.col = c;
    return o;
}
)";

// One frame of script graphics in every drawn layout: a textured 2D quad over the upper left
// quarter (texture green, vertices white), a 3D quad of red vertices at clip x 0 .. 0.5,
// y -0.5 .. 0 moved right by 0.5 through its matrix (its layout asks for a texture, which its
// pixel shader leaves unread), and a 3D primitive whose shaders the scene does not have.
void scriptFrame(ScriptGraphics& g)
{
    quill::PrimitiveRegister& r = g.primitives;
    r.resetFrame();
    r.shaders[1 + 8] = {kTexturedVS, kTexturedPS};  // declaration 1, 2D
    r.shaders[3] = {kWorldVS, kColouredPS};         // declaration 3, 3D
    r.shaders[0] = {77, 78};                        // declaration 0, 3D: unknown to the scene
    g.context.textureHandles[0] = 5;
    {
        quill::QlkDynamicPrimitive quad;
        ASSERT_TRUE(quad.begin(1, 4, 0, 2, 1, nullptr, 0));
        quad.addVertex2DColorUV(0, 0, 0, 0xFFFFFFFFu, 0, 0);
        quad.addVertex2DColorUV(0, 512, 0, 0xFFFFFFFFu, 0, 1);
        quad.addVertex2DColorUV(640, 0, 0, 0xFFFFFFFFu, 1, 0);
        quad.addVertex2DColorUV(640, 512, 0, 0xFFFFFFFFu, 1, 1);
        ASSERT_NE(quad.end(), nullptr);
    }
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    {
        quill::QlkDynamicPrimitive quad;
        ASSERT_TRUE(quad.begin(3, 4, 0, 0, 1, moved, 0));
        for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.0f, -0.5f}, {0.5f, 0.0f}, {0.5f, -0.5f}})
            quad.addVertexNormalColorUV(x, y, 0, 0, 0, 1, 0xFF0000FFu, 0, 0);
        ASSERT_NE(quad.end(), nullptr);
    }
    g.context.textureHandles[0] = 0;
    {
        quill::QlkDynamicPrimitive unknown;
        ASSERT_TRUE(unknown.begin(0, 3, 0, 0, 0, nullptr, 0));
        for (int k = 0; k < 3; ++k)
            unknown.addVertexColor(float(k), 0, 0, 0xFFFFFFFFu);
        ASSERT_NE(unknown.end(), nullptr);
    }
}

// Billboards of one frame, their particles in clip coordinates: the declaration, the particles
// written and the counts handed to end (particles drawn, clones per leader).
struct BillBoardCase {
    std::uint32_t declKind, written, count, clones;
    std::uint32_t format, drawnQuads;
};
const BillBoardCase kBillBoards[] = {
    {1, 3, 3, 0, 14, 3},
    {1, 4, 4, 1, 14, 4},   // two leaders, each with a clone
    {3, 2, 2, 0, 15, 2},   // the lit layout
    {1, 5, 5, 1, 14, 4},   // a leader without its clone is not drawn
};

// Particle i of billboard k: a red square of 0.15 at (-0.75 + 0.5 k, 0.5 - 0.25 i); a clone
// sits 0.25 below its leader (positions relative to the leader).
void billboardFrame(ScriptGraphics& g)
{
    quill::PrimitiveRegister& r = g.primitives;
    r.resetFrame();
    r.shaders[1] = r.shaders[3] = {kParticleVS, kColouredPS};
    g.context.layerWantsBounds = true;
    for (std::uint32_t k = 0; k < std::size(kBillBoards); ++k) {
        const BillBoardCase& c = kBillBoards[k];
        quill::QlkDynamicPrimitive bb;
        ASSERT_TRUE(bb.begin(c.declKind, 0, 0, 0x20000, 0, nullptr, 0)) << k;
        std::vector<quill::QlkParticle>* particles = r.billboardParticles(bb.info);
        ASSERT_NE(particles, nullptr);
        particles->resize(c.written);
        for (std::uint32_t i = 0; i < c.written; ++i) {
            quill::QlkParticle& p = (*particles)[i];
            const bool clone = c.clones != 0 && i % (c.clones + 1) != 0;
            p.position[0] = clone ? 0.0f : -0.75f + 0.5f * float(k);
            p.position[1] = clone ? -0.25f : 0.5f - 0.25f * float(i);
            p.width = p.height = 0.15f;
            p.color = 0xFF0000FFu;
        }
        bb.info.billboard[1] = c.count, bb.info.billboard[2] = c.clones;
        ASSERT_NE(bb.end(), nullptr) << k;
    }
    // The pool holds four billboards a frame.
    quill::QlkDynamicPrimitive fifth;
    EXPECT_FALSE(fifth.begin(1, 0, 0, 0x20000, 0, nullptr, 0));
}

class QuillMeshDrawTest : public QuillDrawTest {
protected:
    explicit QuillMeshDrawTest(d3d9::Backend backend = d3d9::Backend::Null) : QuillDrawTest(backend) {}

    // Four frames of content through a draw with room for eight meshes and eight billboards;
    // each frame the draw gives the scene `given` meshes.
    void drawMeshFrames(jasper::CopyBuffer* buffer, void (*content)(ScriptGraphics&) = scriptFrame,
                        std::uint32_t given = 2)
    {
        glb_test::SpriteTestShaders sprite;
        jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
        jasper::resource::Shader* worldVS = resources->createVertexShader(
            "quillWorld", kWorldVertex, std::uint32_t(sizeof kWorldVertex), WorldVertexFormat::getInstance(), nullptr, 0);
        jasper::resource::Shader* particleVS =
            resources->createVertexShader("quillParticle", kParticleVertex, std::uint32_t(sizeof kParticleVertex),
                                          sprite.shaders.vertexFormat, nullptr, 0);
        glb::TextureHandle green;
        ASSERT_TRUE(green.createDynamic(4, 4, 1, 0));
        jasper::resource::Image* image = green.getTexture()->getImage();
        jasper::resource::Image::LockResult texels = image->lock(0);
        ASSERT_NE(texels.data, nullptr);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                const std::uint32_t argb = 0xFF00FF00u;
                std::memcpy(static_cast<std::uint8_t*>(texels.data) + y * std::uint32_t(texels.pitch) + x * 4, &argb, 4);
            }
        image->unlock();
        frame();
        glb::RenderTargetManager targets(0);
        ASSERT_TRUE(targets.initialize({142, 1}));
        ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
        glb::setRenderTargetManager(0, &targets);
        {
            glb::LightHandle light;
            glb::SceneHandle scene(16, 64, 16, 16);
            scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
            scene.setRenderTarget(0);
            scene.setLight(&light);
            scene.registerScene(10);
            ScriptGraphics graphics(4);
            glb::QuillMeshDraw draw(4096, 8, 8, 64);
            draw.setShader(kTexturedVS, sprite.shaders.texturedVertex, sprite.shaders.vertexFormat);
            draw.setShader(kTexturedPS, sprite.shaders.texturedPixel, sprite.shaders.pixelFormat);
            draw.setShader(kWorldVS, worldVS, WorldVertexFormat::getInstance());
            draw.setShader(kColouredPS, sprite.shaders.colouredPixel, sprite.shaders.pixelFormat);
            draw.setShader(kParticleVS, particleVS, sprite.shaders.vertexFormat);
            draw.setTexture(5, green.getTexture());
            for (int i = 0; i < 4; ++i) {
                if (prepareContext)
                    prepareContext(graphics.context);
                content(graphics);
                EXPECT_EQ(draw.draw(graphics.context, graphics.primitives, &scene), given);
                EXPECT_TRUE(graphics.context.drawList.empty());
                if (afterDraw)
                    afterDraw(draw);
                if (i == 3 && buffer)
                    scene.getScene()->requestCopyToBuffer(buffer);
                frame();
            }
        }
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
        worldVS->release();
        particleVS->release();
        frame();
        WorldVertexFormat::getInstance()->destroyInstance();
    }
    // Called on the context before each frame's content, and on the draw after each frame's draw.
    std::function<void(quill::QlkGraphicsContext&)> prepareContext;
    std::function<void(glb::QuillMeshDraw&)> afterDraw;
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

class QuillMeshDrawRecordingTest : public QuillMeshDrawTest {
protected:
    void SetUp() override
    {
        d3d9::clearRecordedCalls();
        d3d9::setRecording(true);
        QuillMeshDrawTest::SetUp();
    }
    void TearDown() override
    {
        QuillMeshDrawTest::TearDown();
        d3d9::setRecording(false);
    }
};

TEST_F(QuillMeshDrawRecordingTest, TexturedAnd3DMeshesReachTheDevice)
{
    glb_test::ReportCollector reports;
    drawMeshFrames(nullptr);
    // The textured strip starts the register's buffer; the 3D strip follows at vertex 3 (byte
    // 108, the first multiple of its 36-byte stride after the quad's 96 bytes).
    EXPECT_GT(d3d9::countRecordedCalls("DrawPrimitive 5 0 2"), 0);
    EXPECT_GT(d3d9::countRecordedCalls("DrawPrimitive 5 3 2"), 0);
    // The third primitive (declaration 0 from byte 252, vertex 16) has no shaders in the scene.
    EXPECT_EQ(d3d9::countRecordedCalls("DrawPrimitive 4 16 1"), 0);
    // The device layouts have the library's byte offsets (stream:offset:type:usage:index):
    // texture coordinates at 16 after the colour, and normal 12, texture 24, colour 32.
    EXPECT_EQ(d3d9::countRecordedCalls("CreateVertexDeclaration 0:0:2:0:0,0:12:8:10:0,0:16:1:5:0 "), 1);
    EXPECT_EQ(d3d9::countRecordedCalls("CreateVertexDeclaration 0:0:2:0:0,0:12:2:3:0,0:24:1:5:0,0:32:8:10:0 "), 1);
    EXPECT_GT(d3d9::countRecordedCalls("SetStreamSource 0 #"), 0);
    EXPECT_GT(d3d9::countRecordedCalls("SetTexture 0 #"), 0) << "the quad's texture";
    EXPECT_GT(d3d9::countRecordedCalls("SetVertexShaderConstantF 0 3"), 0) << "the 3D quad's world matrix";
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

TEST_F(QuillMeshDrawRecordingTest, StencilAndScissorOfTheContextReachTheDevice)
{
    glb_test::ReportCollector reports;
    prepareContext = [](quill::QlkGraphicsContext& c) {
        // Scene numbering: compare function 4 less, operations 2 replace, 1 zero, 6 increment.
        c.stencil = {1, 4, 7, 0x3C, 0xC3, 2, 1, 6};
        c.extraSwitch = 1;
        const std::uint32_t rect[4] = {4, 6, 40, 30};
        std::memcpy(c.extraValues, rect, sizeof rect);
    };
    drawMeshFrames(nullptr);
    const struct {
        D3DRENDERSTATETYPE state;
        std::uint32_t value;
    } expected[] = {
        {D3DRS_STENCILENABLE, 1},
        {D3DRS_STENCILFUNC, D3DCMP_LESS},
        {D3DRS_STENCILREF, 7},
        {D3DRS_STENCILMASK, 0x3C},
        {D3DRS_STENCILWRITEMASK, 0xC3},
        {D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_ZERO},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_INCR},
        {D3DRS_SCISSORTESTENABLE, 1},
    };
    for (const auto& e : expected)
        EXPECT_GT(d3d9::countRecordedCalls("SetRenderState " + std::to_string(e.state) + " " + std::to_string(e.value)), 0)
            << e.state << " " << e.value;
    EXPECT_GT(d3d9::countRecordedCalls("SetScissorRect 4 6 40 30"), 0);
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

TEST_F(QuillMeshDrawRecordingTest, BillboardsReachTheDeviceAsWholeGroupsOfQuads)
{
    glb_test::ReportCollector reports;
    oreUtil::LogCapture log;
    int checked = 0;
    afterDraw = [&](glb::QuillMeshDraw& draw) {
        for (std::uint32_t k = 0; k < std::size(kBillBoards); ++k) {
            jasper::scene::element::BillBoardShape* shape = draw.getBillBoard(k);
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->getFormat(), kBillBoards[k].format) << k;
        }
        EXPECT_EQ(draw.getBillBoard(4)->getFormat(), 0u) << "a pool entry the frame did not use";
        // A clone is drawn at its leader's position plus its own.
        const agate::Vector3 clone = draw.getBillBoard(1)->getPosition(3);
        EXPECT_FLOAT_EQ(clone.x, -0.25f);
        EXPECT_FLOAT_EQ(clone.y, 0.0f - 0.25f);
        const agate::Vector3 leader = draw.getBillBoard(0)->getPosition(2);
        EXPECT_FLOAT_EQ(leader.x, -0.75f);
        EXPECT_FLOAT_EQ(leader.y, 0.0f);
        ++checked;
    };
    drawMeshFrames(nullptr, billboardFrame, 4);
    EXPECT_EQ(checked, 4);
    // Triangle lists of two triangles per quad, from four vertices per quad.
    for (const BillBoardCase& c : kBillBoards) {
        const std::string call = "DrawIndexedPrimitive 4 0 0 " + std::to_string(c.drawnQuads * 4) + " 0 " +
                                 std::to_string(c.drawnQuads * 2);
        EXPECT_GT(d3d9::countRecordedCalls(call), 0) << call;
    }
    // The fifth billboard of a frame is refused with the particle limit's message, and only it.
    // (The render targets' own scene has no lights, which its every frame reports.)
    EXPECT_TRUE(log.logger.saw("registParticleMax"));
    for (const std::string& m : log.logger.messages)
        if (m.find("registParticleMax") == std::string::npos && m.find("plights") == std::string::npos)
            ADD_FAILURE() << m;
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

TEST_F(QuillMeshDrawTest, MeshesPastTheBufferOrThePoolAreLeftOut)
{
    glb_test::SpriteTestShaders sprite;
    const struct {
        std::uint32_t bufferSize, meshCount, given;
    } cases[] = {
        {4096, 8, 2},
        {4096, 1, 1},
        {200, 8, 1},  // the 3D quad ends at byte 252
        {0, 8, 0},
    };
    for (const auto& c : cases) {
        ScriptGraphics graphics;
        glb::QuillMeshDraw draw(c.bufferSize, c.meshCount);
        for (std::uint32_t n : {kTexturedVS, kTexturedPS, kWorldVS, kColouredPS})
            draw.setShader(n, sprite.shaders.colouredVertex, sprite.shaders.vertexFormat);
        scriptFrame(graphics);
        EXPECT_EQ(draw.draw(graphics.context, graphics.primitives, nullptr), c.given) << c.bufferSize << " " << c.meshCount;
        EXPECT_TRUE(graphics.context.drawList.empty());
    }
}

TEST_F(QuillMeshDrawTest, BillboardsPastThePoolOrTheParticlesAreLeftOut)
{
    glb_test::SpriteTestShaders sprite;
    // The frame's billboards hold 3, 4 (two groups), 2 and 4 (of 5) particles.
    const struct {
        std::uint32_t billboards, particles, given;
    } cases[] = {
        {8, 64, 4},
        {2, 64, 2},
        {8, 3, 1},  // the first takes every particle
        {8, 5, 2},  // the second draws the one group that still fits
        {8, 9, 3},
        {0, 64, 0},
    };
    oreUtil::LogCapture log;
    for (const auto& c : cases) {
        ScriptGraphics graphics(4);
        glb::QuillMeshDraw draw(4096, 8, c.billboards, c.particles);
        draw.setShader(kParticleVS, sprite.shaders.colouredVertex, sprite.shaders.vertexFormat);
        draw.setShader(kColouredPS, sprite.shaders.colouredPixel, sprite.shaders.pixelFormat);
        // Every frame starts with all particles free again.
        for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
            billboardFrame(graphics);
            EXPECT_EQ(draw.draw(graphics.context, graphics.primitives, nullptr), c.given)
                << c.billboards << " " << c.particles << " frame " << frameNumber;
            EXPECT_TRUE(graphics.context.drawList.empty());
            frame();
        }
    }
    // What does not fit is left out quietly: the scene's billboards are never asked for too much.
    for (const std::string& m : log.logger.messages)
        if (m.find("registParticleMax") == std::string::npos)
            ADD_FAILURE() << m;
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

class QuillMeshDrawGLTest : public QuillMeshDrawTest {
protected:
    QuillMeshDrawGLTest() : QuillMeshDrawTest(d3d9::Backend::GL) {}
};

TEST_F(QuillMeshDrawGLTest, TexturedAnd3DMeshesLandInTheFrame)
{
    glb_test::ReportCollector reports;
    jasper::CopyBuffer buffer;
    buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
    drawMeshFrames(&buffer);
    ASSERT_TRUE(buffer.isDone());
    // The pixel of the 64 x 48 copy at clip coordinates (x, y).
    auto rgbAt = [&](float x, float y) {
        const std::uint32_t px = std::uint32_t((x + 1.0f) * 0.5f * 64), py = std::uint32_t((1.0f - y) * 0.5f * 48);
        const std::uint8_t* p = buffer.getResult() + py * buffer.getPitch() + px * 4;
        return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(rgbAt(-0.5f, 0.5f), 0x00FF00u) << "the textured quad";
    EXPECT_EQ(rgbAt(0.75f, -0.25f), 0xFF0000u) << "the 3D quad where its matrix moved it";
    EXPECT_EQ(rgbAt(0.25f, -0.25f), 0x203040u) << "where the 3D quad was before its matrix";
    EXPECT_EQ(rgbAt(0.5f, 0.5f), 0x203040u);
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

TEST_F(QuillMeshDrawGLTest, BillboardsLandInTheFrameAsWholeGroups)
{
    glb_test::ReportCollector reports;
    jasper::CopyBuffer buffer;
    buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
    drawMeshFrames(&buffer, billboardFrame, 4);
    ASSERT_TRUE(buffer.isDone());
    auto rgbAt = [&](float x, float y) {
        const std::uint32_t px = std::uint32_t((x + 1.0f) * 0.5f * 64), py = std::uint32_t((1.0f - y) * 0.5f * 48);
        const std::uint8_t* p = buffer.getResult() + py * buffer.getPitch() + px * 4;
        return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    };
    const struct {
        float x, y;
        std::uint32_t rgb;
        const char* what;
    } pixels[] = {
        {-0.75f, 0.5f, 0xFF0000u, "billboard 0, particle 0"},
        {-0.75f, 0.0f, 0xFF0000u, "billboard 0, particle 2"},
        {-0.25f, 0.25f, 0xFF0000u, "billboard 1, the clone of leader 0"},
        {-0.25f, -0.25f, 0xFF0000u, "billboard 1, the clone of leader 2"},
        {0.25f, 0.25f, 0xFF0000u, "billboard 2, the lit layout"},
        {0.75f, -0.25f, 0xFF0000u, "billboard 3, the clone of leader 2"},
        {0.75f, -0.5f, 0x203040u, "billboard 3, particle 4 without its clone"},
        {-0.75f, -0.5f, 0x203040u, "below billboard 0"},
        {0.0f, 0.5f, 0x203040u, "between billboards"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(rgbAt(p.x, p.y), p.rgb) << p.what;
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

} // namespace
