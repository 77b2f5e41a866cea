// The renderer system: start failures, quit requests, the frame's order and a textured quad drawn headless on OpenGL.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/Require.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/Device.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/FrameBuffer.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "testing/Scratch.h"
#include "win32/Shell.h"
#include "win32/Window.h"

namespace {

// Runs the jasper System from start to shutdown, on the null backend for control flow and on
// OpenGL for real pixels. The function windowed builds start parameters that several tests share;
// system.frame then handles window messages, passes the sync point, calls the scene draw callback
// and deletes what was queued. Leaving the scope of a System shuts it down, so some tests use an
// inner block and check afterwards what is left. The backend and the adapter setup are global and
// are chosen before start.
jasper::SystemParameters windowed(std::uint32_t width = 64, std::uint32_t height = 48)
{
    // Overwrite is 0, so a video driver already chosen in the environment wins; otherwise the
    // window needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    jasper::SystemParameters parameters(1);
    parameters.setCreateWindow(true);
    parameters.setTitle("JasperSystemTest");
    parameters.setSize(0, width, height);
    parameters.setPresentInterval(0);
    parameters.setAcceptDroppedFiles(true);
    return parameters;
}

struct Tracked : jasper::sync::DelayDeleteObject {
    Tracked(int* deaths, Tracked* giveUp = nullptr) : deaths(deaths), giveUp(giveUp) {}
    ~Tracked() override
    {
        ++*deaths;
        if (giveUp != nullptr)
            giveUp->deleteLater();
    }
    int* deaths;
    Tracked* giveUp;
};

// The window procedure gets no pointer to test data, so the count is global and the test that uses
// it resets it first.
std::intptr_t s_userCalls = 0;
std::intptr_t userProc(void*, std::uint32_t, std::uintptr_t, std::intptr_t)
{
    ++s_userCalls;
    return 77;
}

} // namespace

TEST(JasperSystem, AFailedDeviceStartStopsTheProgramWithItsMessage)
{
    d3d9::setBackend(d3d9::Backend::Null);
    d3d9::AdapterSetup setup;
    setup.failCreateDevice = true;
    d3d9::setAdapterSetup(setup);
    jasper_test::LogCapture log;
    {
        // The inner block ends the System before the last check, which reads the state without an
        // object.
        jasper::System system;
        EXPECT_FALSE(system.start(windowed()));
        EXPECT_NE(system.getDeviceStatus(), 0u);
        EXPECT_STREQ(system.getStartMessage(), "failed to init graphics.");
        EXPECT_TRUE(log.logger.saw("[oreGfx] failed to init graphics.\n      >   EXP  : status == "
                                   "beryl::kSTATUS_SUCCESS\n      >   FILE : src/jasper/System : 902"));
        EXPECT_FALSE(system.isRunning());
        EXPECT_EQ(jasper::Renderer::getInstance(), nullptr);
        system.frame(); // harmless without the renderer's lists
    }
    // The setup is global; without this reset, later tests would fail to create a device too.
    d3d9::setAdapterSetup(d3d9::AdapterSetup{});
    EXPECT_NE(jasper::System::getState() & jasper::System::kStateTerminated, 0u);
}

TEST(JasperSystem, StartFrameOrderQuitAndShutdown)
{
    d3d9::setBackend(d3d9::Backend::Null);
    // Declared outside the block so that it outlives the System and still catches the message of
    // its shutdown.
    jasper_test::LogCapture log;
    int deaths = 0;
    {
        jasper::System system;
        jasper::SystemParameters parameters = windowed();
        ASSERT_TRUE(system.start(parameters));
        EXPECT_TRUE(log.logger.saw("[oreGfx] Mode SingleThread."));
        EXPECT_NE(jasper::Renderer::getInstance(), nullptr);
        ASSERT_NE(jasper::resource::ResourceManager::getInstance(), nullptr);
        ASSERT_EQ(jasper::resource::getPrimaryFrameBufferCount(), 1u);
        jasper::resource::PrimaryFrameBuffer* primary = jasper::resource::getPrimaryFrameBuffer(0);
        EXPECT_EQ(*primary->getViewportValue().get(), (jasper::Rect{0, 0, 64, 48}));
        void* window = beryl::option::WindowCreateHelper::getWindow(0);
        EXPECT_TRUE(win32::acceptsDroppedFiles(window));

        // The frame: inside it the renderer reports the draw side.
        struct Probe {
            bool inFrame = false;
            int frames = 0;
        } probe;
        jasper::Renderer::getInstance()->setSceneDraw(
            [](void* context) {
                auto* p = static_cast<Probe*>(context);
                p->inFrame = jasper::Renderer::isInFrame();
                ++p->frames;
            },
            &probe);
        EXPECT_FALSE(jasper::Renderer::isInFrame());

        // Deleted after the draw; what a destructor gives up in the frame goes at once.
        Tracked* inner = new Tracked(&deaths);
        (new Tracked(&deaths, inner))->deleteLater();
        EXPECT_TRUE(system.isRunning());
        // updateTime is in microseconds, so 3 ms of sleep before the frame must show as at least
        // 3000.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        system.frame();
        EXPECT_TRUE(probe.inFrame);
        // Both go in this one frame, unlike a deletion outside a frame, where the inner object
        // waits for the next flush.
        EXPECT_EQ(deaths, 2);
        jasper::DrawInfo info;
        system.getDrawInfo(&info);
        EXPECT_GE(info.updateTime, 3000u);
        EXPECT_EQ(info.reserved[0], 0u);

        // A WM_CLOSE while the game updates: the next frame turns it into quitting.
        PostMessageA(window, WM_CLOSE, 0, 0);
        // The first frame receives the message and the second acts on it, so isRunning is still
        // true in between.
        system.frame();
        EXPECT_TRUE(system.isRunning());
        system.frame();
        EXPECT_FALSE(system.isRunning());
        EXPECT_EQ(probe.frames, 3);
    }
    EXPECT_TRUE(log.logger.saw("[oreGfx] system terminate done."));
    EXPECT_EQ(jasper::Renderer::getInstance(), nullptr);
    EXPECT_EQ(jasper::resource::ResourceManager::getInstance(), nullptr);
    EXPECT_EQ(beryl::Device::getInstance(), nullptr);
}

TEST(JasperSystem, WindowProcedureWithAUserProcedure)
{
    s_userCalls = 0;
    d3d9::setBackend(d3d9::Backend::Null);
    jasper::System system;
    jasper::SystemParameters parameters = windowed();
    parameters.setUserWindowProc(&userProc);
    ASSERT_TRUE(system.start(parameters));
    // Every message goes to the user procedure first; its result is the answer.
    EXPECT_EQ(jasper::System::windowProc(nullptr, WM_PAINT, 0, 0), 77);
    EXPECT_EQ(jasper::System::windowProc(nullptr, WM_CLOSE, 0, 0), 77);
    EXPECT_EQ(s_userCalls, 2);
    // A close passed straight to windowProc is noted at once, so one frame is enough here, while a
    // posted one needs two. It takes effect even though the user procedure answered.
    system.frame();
    EXPECT_FALSE(system.isRunning());
}

TEST(JasperSystem, AGivenWindowIsUsedAndNotPumped)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    beryl::option::WindowCreateHelper::createWindow("JasperOwnWindow", 64, 48, false, nullptr,
                                                    &jasper_test::windowProc, true);
    void* window = beryl::option::WindowCreateHelper::getWindow(0);
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setWindow(window);
        parameters.setSize(0, 64, 48);
        ASSERT_TRUE(system.start(parameters));
        PostMessageA(window, WM_CLOSE, 0, 0);
        system.frame();
        system.frame();
        EXPECT_TRUE(system.isRunning()); // the System pumps only its own windows
        jasper::System::requestQuit();
        system.frame();
        EXPECT_FALSE(system.isRunning());
    }
    MSG message;
    // The posted WM_CLOSE is still in the thread's queue; emptying it keeps it from reaching a
    // later test.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The window has to go before its class, since a class with a live window cannot be
    // unregistered.
    beryl::option::WindowCreateHelper::destroyWindows();
    UnregisterClassA("JasperOwnWindow", nullptr);
}

TEST(JasperFrameBuffer, SharedBackBufferViewportsAndTextureTargets)
{
    using jasper::Rect;
    // Two views split the height: 768 / 2 = 384. Keeping the ratio 1024:768 then gives a width of
    // 384 * 4 / 3 = 512, centred from 256 to 768.
    EXPECT_EQ(jasper::resource::sharedViewport(0, 2, 1024, 768, 1024, 768), (Rect{256, 0, 768, 384}));
    EXPECT_EQ(jasper::resource::sharedViewport(1, 2, 1024, 768, 1024, 768), (Rect{256, 384, 768, 768}));
    EXPECT_EQ(jasper::resource::sharedViewport(2, 4, 1024, 768, 1024, 768), (Rect{512, 0, 1024, 384}));
    EXPECT_EQ(jasper::resource::sharedViewport(0, 1, 800, 600, 800, 600), (Rect{0, 0, 800, 600}));

    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    // setImage takes a reference of its own, so releasing image here leaves it to the texture. The
    // caller owns the returned texture.
    auto target = [](std::uint32_t size, std::uint32_t format) {
        jasper::resource::Image* image = jasper::resource::Image::create();
        image->createRenderTarget(size, size, format, false);
        jasper::resource::Texture* texture = jasper::resource::Texture::create();
        texture->setImage(image);
        image->release();
        return texture;
    };
    jasper::resource::Texture* colour = target(512, 1);
    jasper::resource::Texture* depth = target(256, 98);
    jasper::resource::TexturesFrameBuffer* frameBuffer = jasper::resource::TexturesFrameBuffer::create();
    jasper::resource::TexturesFrameBuffer::InitParam param;
    param.colorTextures[0].texture = colour;
    param.depthTexture = depth;
    frameBuffer->initialize(param);
    // The smaller target decides: 512 for colour and 256 for depth give 256.
    EXPECT_EQ(frameBuffer->getWidth(), 256u);
    EXPECT_EQ(frameBuffer->getHeight(), 256u);
    EXPECT_EQ(colour->getRefCount(), 2);
    lists.frame();
    ASSERT_NE(frameBuffer->getDeviceFrameBuffer(), nullptr);
    frameBuffer->release();
    lists.frame();
    EXPECT_EQ(colour->getRefCount(), 1);
    colour->release();
    depth->release();

    jasper::resource::MSAAFrameBuffer* msaa = jasper::resource::MSAAFrameBuffer::create();
    beryl::resource::MSAAFrameBufferParam msaaParam;
    msaaParam.width = 32;
    msaaParam.height = 16;
    msaa->initialize(msaaParam);
    EXPECT_FLOAT_EQ(msaa->getAspect(), 2.0f);
    // The texture objects exist right after initialize, so other code can refer to them before the
    // sync point gives them images.
    ASSERT_NE(msaa->getColorTexture(), nullptr);
    EXPECT_EQ(msaa->getColorTexture()->getImage(), nullptr); // only at the sync point
    lists.frame();
    ASSERT_NE(msaa->getColorTexture()->getImage(), nullptr);
    EXPECT_EQ(msaa->getColorTexture()->getWidth(), 32u);
    EXPECT_NE(msaa->getDepthTexture()->getImage(), nullptr);
    msaa->release();
    lists.frame();
    lists.frame();
}

namespace {

const char* const kQuadVertex = R"(
float4x4 WorldViewProj;
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VsOut main(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    VsOut o;
    o.pos = mul(WorldViewProj, position);
    o.uv = uv;
    return o;
}
)";

const char* const kQuadPixel = R"(
sampler2D Diffuse;
float4 main(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(Diffuse, uv);
}
)";

// Carries the objects from the test to drawQuad through the context pointer and brings back drawn.
// It has to live until the last frame that draws.
struct Quad {
    beryl::resource::Shader vs, ps;
    jasper::resource::Image* image = nullptr;
    jasper::resource::VertexBuffer* vertices = nullptr;
    jasper::resource::VertexDeclaration* declaration = nullptr;
    jasper::resource::PrimitiveBatch* batch = nullptr;
    std::string savePath;
    bool drawn = false;
};

// Clears, binds the device objects straight on the Direct3D device and draws one batch. It runs
// inside system.frame after the sync point, when the update-side objects have got their device
// parts.
void drawQuad(void* context)
{
    auto* q = static_cast<Quad*>(context);
    beryl::Device* device = beryl::Device::getInstance();
    IDirect3DDevice9* d = device->getDevice();
    device->setClearState(true, true, false, ore::Color32(0x20, 0x20, 0x20, 0xFF), 1.0f, 0);
    device->clear();
    // With a device part missing it returns with drawn still false, so the test's assertion on
    // drawn fails instead of a null pointer being used.
    if (q->vertices->getDeviceBuffer() == nullptr || q->image->getDeviceTexture() == nullptr)
        return;
    // Rows of the matrix: the unit quad moves to x -1..0, y 0.5..1, the top-left quarter.
    const float move[16] = {1, 0, 0, -1, 0, 1, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1};
    // The matrix adds to the positions: x 0..1 becomes -1..0, and y 0..1 becomes 0.5..1.5, cut off
    // at 1. In the 64 by 48 window this covers columns 0 to 31 and rows 0 to 11.
    d->SetVertexShader(q->vs.getVertexShader());
    d->SetPixelShader(q->ps.getPixelShader());
    d->SetVertexShaderConstantF(UINT(q->vs.getParameter("WorldViewProj", true).value), move, 4);
    const DWORD unit = DWORD(q->ps.getSamplerUnit("Diffuse"));
    d->SetTexture(unit, q->image->getDeviceTexture()->getBaseTexture());
    // Point filtering gives pure texel colours, so the test can compare exact hex values.
    d->SetSamplerState(unit, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(unit, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    beryl::resource::StreamCache& streams = device->getStreams();
    streams.setVertexDeclaration(q->declaration->getDeviceDeclaration());
    streams.setVertexBuffer(q->vertices->getDeviceBuffer(), 0);
    // The declaration and buffer set on the cache go to the device with apply, which therefore
    // comes before the draw.
    streams.apply(d);
    q->batch->getDeviceBatch()->draw(d);
    beryl::resource::PrimaryFrameBuffer::get(0)->save(q->savePath.c_str());
    q->drawn = true;
}

// In ARGB order the left texel is FF8000 and the right one 00FFFF, the strings checked at the end.
std::uint32_t quadTexel(std::uint32_t, std::uint32_t x, std::uint32_t) { return x == 0 ? 0xFFFF8000u : 0xFF00FFFFu; }

} // namespace

TEST(JasperSystem, ATexturedQuadOnOpenGL)
{
    d3d9::setBackend(d3d9::Backend::GL);
    jasper::System system;
    if (!system.start(windowed()))
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    // Capture begins after start, so the empty check below covers just the set-up and the frame.
    jasper_test::LogCapture log;
    beryl::Device* device = beryl::Device::getInstance();
    Quad q;
    const std::filesystem::path dir = ms_test::scratchFolder() / "jasper_quad";
    std::filesystem::create_directories(dir);
    q.savePath = (dir / "frame").string();
    // A picture left from an earlier run would otherwise satisfy the exists check.
    std::filesystem::remove(q.savePath + ".dds");

    ASSERT_TRUE(q.vs.compile(device->getCgContext(), device->getDevice(), kQuadVertex,
                             std::uint32_t(std::strlen(kQuadVertex) + 1), true,
                             beryl::kSP_PLATFORM_DX | beryl::kSP_TYPE_VS | 4));
    ASSERT_TRUE(q.ps.compile(device->getCgContext(), device->getDevice(), kQuadPixel,
                             std::uint32_t(std::strlen(kQuadPixel) + 1), false, 0));

    // Update side: the image, the geometry and the batch; the device objects come at the sync point.
    const std::vector<std::uint8_t> dds = jasper_test::makeDds(jasper_test::DdsKind::ARGB32, 2, 1, 1, quadTexel);
    q.image = jasper::resource::Image::create();
    ASSERT_TRUE(q.image->createFromMemory(dds.data(), std::uint32_t(dds.size())));
    jasper::resource::ResourceManager::getInstance()->commitImage("quad", q.image);
    // Strip order: top left, top right, bottom left, bottom right. The last coordinate stays at
    // 0.5, the middle of the image's single row.
    struct Vertex {
        float x, y, z, w, u, v;
    } quad[4] = {{0, 1, 0, 1, 0, 0.5f}, {1, 1, 0, 1, 1, 0.5f}, {0, 0, 0, 1, 0, 0.5f}, {1, 0, 0, 1, 1, 0.5f}};
    q.vertices = jasper::resource::ResourceManager::getInstance()->createVertexBufferUp("quad");
    q.vertices->initialize(quad, sizeof quad, 0);
    q.declaration = jasper::resource::ResourceManager::getInstance()->createVertexDeclaration("quad");
    // The two elements take 16 and 8 bytes, the 24 of Vertex, in the order of its fields.
    q.declaration->setElementNumber(2);
    q.declaration->addElement(0, 3, 0); // FLOAT4 position
    q.declaration->addElement(5, 1, 0); // FLOAT2 texture coordinate
    q.declaration->commit();
    q.batch = jasper::resource::ResourceManager::getInstance()->createPrimitiveBatch("quad");
    q.batch->setVertexBuffer(q.vertices);
    q.batch->setVertexDeclaration(q.declaration);
    q.batch->setPrimitiveType(4); // strip
    q.batch->setVertexNumber(4);
    jasper::Renderer::getInstance()->setSceneDraw(&drawQuad, &q);

    ASSERT_TRUE(system.isRunning());
    // One frame is enough: the sync point creates the device objects before the callback draws
    // with them.
    system.frame();
    ASSERT_TRUE(q.drawn);
    EXPECT_TRUE(log.logger.messages.empty()) << log.logger.messages.front();

    // The saved frame, read by ImageMagick: the two texels on the top-left quarter, the clear colour elsewhere.
    const std::string file = q.savePath + ".dds";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The txt output lists one pixel per line, with its position and a hex colour after a hash
    // sign. Error output is dropped, and a failed convert then shows up as missing pixels.
    const std::string command = "convert '" + file + "' -depth 8 txt:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        text += line;
    pclose(pipe);
    auto pixel = [&](int x, int y) {
        const std::string key = std::to_string(x) + "," + std::to_string(y) + ":";
        // The leading line feed ties the key to the start of a line; otherwise 5,5: would also
        // match inside 15,5:.
        std::size_t at = text.find("\n" + key);
        if (at == std::string::npos)
            return std::string("missing");
        std::size_t hash = text.find('#', at);
        return text.substr(hash + 1, 6);
    };
    EXPECT_EQ(pixel(5, 5), "FF8000") << text.substr(0, 300);
    // The 32 columns are split between two texels of 16, so column 5 shows the left one and column
    // 27 the right.
    EXPECT_EQ(pixel(27, 5), "00FFFF");
    EXPECT_EQ(pixel(40, 5), "202020");
    EXPECT_EQ(pixel(5, 30), "202020");

    // Objects created through the manager go back with releaseCommitRef. The image came from
    // Image::create, so the test gives up that reference with release.
    q.batch->releaseCommitRef();
    q.declaration->releaseCommitRef();
    q.vertices->releaseCommitRef();
    q.image->release();
    q.vs.release();
    q.ps.release();
}
