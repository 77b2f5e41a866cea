// The graphics device over the recording and OpenGL backends: start-up paths, caches, pacing, frame buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/Require.h"
#include "beryl/Device.h"
#include "beryl/option/WindowCreateHelper.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/FrameBuffer.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/RenderState.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "d3d9/Shader.h"
#include "testing/Scratch.h"
#include "win32/Window.h"

using namespace beryl;

namespace {

std::intptr_t windowProc(void* w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

// A started device on a 64 x 48 window; the backend and adapter are the test's.
struct Started {
    // Kept for the test to check, because a constructor cannot return the result of initialize().
    std::uint32_t status = 99;
    ScreenInfo screen;
    // A member because several tests destroy the device and call initialize() with the same
    // parameter again, on the window that is still open.
    DeviceParameter parameter;

    // The order matters: the backend is chosen before anything is made on it, the window exists
    // before its handle goes into the screen, and the screen is set before the parameter is used.
    // Adapter settings have to be in place before this runs, since the device starts in here.
    Started(d3d9::Backend backend, bool recording, std::uint32_t interval = 0, bool full = false)
    {
        // The last argument 0 keeps a video driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(backend);
        option::WindowCreateHelper::createWindow("MARLOW", 64, 48, false, nullptr, &windowProc, true);
        screen = ScreenInfo{64, 48, option::WindowCreateHelper::getWindow(0)};
        parameter.setScreens(&screen, 1);
        parameter.setPresentInterval(interval);
        parameter.setFullScreen(full);
        Device::create();
        d3d9::setRecording(recording);
        status = Device::getInstance()->initialize(&parameter);
        // A device made while recording goes on logging after the switch is off, so the start-up
        // calls are dropped here and a test's counts begin at zero.
        d3d9::setRecording(false);
        d3d9::clearRecordedCalls();
    }
    // Undoes the start in reverse: the device goes before the window it draws to, and the window
    // before its class, which cannot be unregistered while a window uses it. The adapter and the
    // desktop depth then return to their defaults, so a test that changed them does not affect the
    // next one.
    ~Started()
    {
        Device::destroy();
        option::WindowCreateHelper::destroyWindows();
        UnregisterClassA("MARLOW", nullptr);
        d3d9::setAdapterSetup(d3d9::AdapterSetup{});
        win32::setDesktopBitsPerPixel(32);
    }
    // Asks the Device each time instead of keeping the pointer, so it stays right after a test
    // destroys the device and makes another.
    IDirect3DDevice9* d3d() const { return Device::getInstance()->getDevice(); }
};

struct TestShader : resource::Shader {
    TestShader(IDirect3DVertexShader9* vs, IDirect3DPixelShader9* ps)
    {
        _vertex = vs != nullptr;
        _vertexShader = vs;
        _pixelShader = ps;
    }
};

// The clock counts microseconds and the sleep takes milliseconds. fakeSleep notes the request
// without moving fakeNow, so a test adds the slept time itself.
std::uint32_t fakeNow = 0;
std::vector<std::uint32_t> sleeps;
std::uint32_t fakeClock(void*) { return fakeNow; }
void fakeSleep(void*, std::uint32_t ms) { sleeps.push_back(ms); }

} // namespace

// Each case sets the adapter first and then starts a device in its own block. The end of the block
// restores the defaults, so every failure is seen alone.
TEST(BerylDevice, StartFailuresReportTheirStatus)
{
    // A null parameter is refused without a window, so this case needs no Started. The device is
    // destroyed by hand before the next case creates its own.
    Device::create();
    EXPECT_EQ(Device::getInstance()->initialize(nullptr), kSTATUS_INVALID_PARAMETER);
    Device::destroy();

    d3d9::AdapterSetup setup;
    setup.failCreateD3D = true;
    d3d9::setAdapterSetup(setup);
    {
        Started s(d3d9::Backend::Null, false);
        EXPECT_EQ(s.status, kSTATUS_FAILED_CREATE_D3D);
    }
    // The local setup still holds the last case's failure although the destructor reset the
    // adapter, so it is emptied before the next flag goes in.
    setup = {};
    setup.failCreateDevice = true;
    d3d9::setAdapterSetup(setup);
    {
        Started s(d3d9::Backend::Null, false);
        EXPECT_EQ(s.status, kSTATUS_FAILED_CREATE_DEVICE);
    }
    // The adapter is back at its defaults by now, so the 16-bit desktop is the one thing wrong in
    // this case.
    win32::setDesktopBitsPerPixel(16);
    {
        Started s(d3d9::Backend::Null, false);
        EXPECT_EQ(s.status, kSTATUS_NOT_TRUE_COLOR);
    }
    setup = {};
    // The Direct3D form of pixel shader version 0.0: the high word marks a pixel shader, the low
    // word holds major and minor.
    setup.pixelShaderVersion = 0xFFFF0000u;
    d3d9::setAdapterSetup(setup);
    {
        Started s(d3d9::Backend::Null, false);
        EXPECT_EQ(s.status, kSTATUS_NO_PIXEL_SHADER);
        // After a failed start the Device object still exists, so callers have to ask
        // isInitialized() before they use it.
        EXPECT_FALSE(Device::getInstance()->isInitialized());
    }
}

TEST(BerylDevice, FreshDeviceStatesAndForcedApply)
{
    Started s(d3d9::Backend::Null, true);
    ASSERT_EQ(s.status, kSTATUS_SUCCESS);
    DWORD v = 0;
    s.d3d()->GetRenderState(D3DRS_ALPHABLENDENABLE, &v);
    EXPECT_EQ(v, 0u);
    s.d3d()->GetRenderState(D3DRS_ZFUNC, &v);
    EXPECT_EQ(v, DWORD(D3DCMP_LESSEQUAL));
    s.d3d()->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DCULL_CCW));
    s.d3d()->GetRenderState(D3DRS_FILLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DFILL_SOLID));
    // 15 is the red, green, blue and alpha write bits together: 1 + 2 + 4 + 8.
    s.d3d()->GetRenderState(D3DRS_COLORWRITEENABLE, &v);
    EXPECT_EQ(v, 15u);
    EXPECT_TRUE(Device::getInstance()->getRenderStates().verifyDeviceState(s.d3d()));
}

TEST(BerylRenderState, AppliesOnlyChangesAndConvertsBias)
{
    Started s(d3d9::Backend::Null, true);
    d3d9::setRecording(true);
    // Devices made while recording log calls; re-create to record this one.
    Device::destroy();
    // The window and the parameter still belong to s, so replacing the device alone is enough.
    Device::create();
    Device::getInstance()->initialize(&s.parameter);
    d3d9::setRecording(false);
    d3d9::clearRecordedCalls();
    resource::RenderStatePair& pair = Device::getInstance()->getRenderStates();
    // Nothing was requested since initialize(), so this apply has nothing to send.
    pair.apply(s.d3d(), false, false);
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState"), 0);
    // Two states change and apply runs twice. The count of 2 rather than 4 shows that the second
    // run found both values already on the device.
    pair.requested.depthBias = 100;
    pair.requested.slopeScaleDepthBias = 2.0f;
    pair.apply(s.d3d(), false, false);
    pair.apply(s.d3d(), false, false);
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState"), 2);
    // Direct3D 9 passes float states as the raw bits of a DWORD, so they are copied back into a
    // float rather than converted. The integer bias is scaled by minus one millionth, 100 giving
    // -0.0001, while the slope bias just changes sign.
    DWORD bits = 0;
    s.d3d()->GetRenderState(D3DRS_DEPTHBIAS, &bits);
    float f;
    std::memcpy(&f, &bits, 4);
    EXPECT_FLOAT_EQ(f, -0.0001f);
    s.d3d()->GetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, &bits);
    std::memcpy(&f, &bits, 4);
    EXPECT_FLOAT_EQ(f, -2.0f);

    d3d9::clearRecordedCalls();
    pair.requested.alphaTestEnable = true;
    // With the last argument true, the alpha test also switches state 181. The value 1094800211 is
    // 0x41415353, the letters S, S, A, A from the low byte up.
    pair.apply(s.d3d(), false, true);
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 181 1094800211"), 1); // SSAA
    pair.requested.alphaTestEnable = false;
    // Turning the alpha test off has to write 0 as well, or the state would stay on for later
    // draws.
    pair.apply(s.d3d(), false, true);
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 181 0"), 1);
}

TEST(BerylCaches, TexturesAndStreamsSkipUnchangedBindings)
{
    Started s(d3d9::Backend::Null, false);
    Device::destroy();
    Device::create();
    // Recording is on while the device starts, because a device made without it logs nothing;
    // Started was told not to record.
    d3d9::setRecording(true);
    Device::getInstance()->initialize(&s.parameter);
    d3d9::setRecording(false);
    d3d9::clearRecordedCalls();
    IDirect3DDevice9* d = s.d3d();

    resource::Texture2D texture;
    ASSERT_TRUE(texture.createEmptyTexture(4, 4, 1, kPF_A8R8G8B8, 0, 1));
    resource::TextureStageCache& stages = Device::getInstance()->getTextureStages();
    // setTexture() notes the texture and applyAll() is handed the device. The second round with
    // the same texture must add no SetTexture call.
    stages.setTexture(0, &texture);
    stages.applyAll(d, false);
    stages.setTexture(0, &texture);
    stages.applyAll(d, false);
    EXPECT_EQ(d3d9::countRecordedCalls("SetTexture"), 1);
    // The first applyAll() may have sent several sampler states, so the next check counts the
    // difference from here.
    int samplerCalls = d3d9::countRecordedCalls("SetSamplerState");
    // The texture pointer stays the same and one of its sampler values changes. One more call
    // shows that the cache compares the values and not just the pointer.
    texture.mipLodBias = 0.5f;
    stages.setTexture(0, &texture);
    stages.applyAll(d, false);
    EXPECT_EQ(d3d9::countRecordedCalls("SetSamplerState") - samplerCalls, 1);
    stages.setTexture(0, nullptr);
    stages.applyAll(d, false);

    resource::VertexBuffer vb;
    ASSERT_TRUE(vb.create(96, 0, 1));
    // The declaration frees its array with Platform::deallocate, so it must be allocated to match,
    // and a and b each need an array of their own.
    auto* elements = static_cast<resource::VertexDeclaration::Element*>(
        ore::Platform::allocate(sizeof(resource::VertexDeclaration::Element) * 3));
    // Usage comes first, then the type: a position and a normal of 12 bytes each and a texture
    // coordinate of 8 make the 32-byte stride set below.
    elements[0] = {0, 2, 0, 0};
    elements[1] = {3, 2, 0, 0};
    elements[2] = {5, 1, 0, 0};
    resource::VertexDeclaration a, b;
    a.setElements(elements, 3);
    // create() works out the offsets but not the stride, so the stride is given separately.
    a.setStride(32);
    ASSERT_TRUE(a.create());
    auto* one = static_cast<resource::VertexDeclaration::Element*>(ore::Platform::allocate(sizeof(*elements)));
    one[0] = {0, 2, 0, 0};
    b.setElements(one, 1);
    b.setStride(12);
    ASSERT_TRUE(b.create());
    // stream:offset:type:usage:index for position, normal, one texture coordinate.
    EXPECT_EQ(d3d9::countRecordedCalls("CreateVertexDeclaration 0:0:2:0:0,0:12:2:3:0,0:24:1:5:0 #"), 1);

    resource::StreamCache& streams = Device::getInstance()->getStreams();
    d3d9::clearRecordedCalls();
    // The second round binds the same declaration and buffer, so the stream source must be sent
    // once.
    for (int i = 0; i < 2; ++i) {
        streams.setVertexDeclaration(&a);
        streams.setVertexBuffer(&vb, 0);
        streams.apply(d);
    }
    EXPECT_EQ(d3d9::countRecordedCalls("SetStreamSource"), 1);
    // SetStreamSource carries the stride, so going from 32 to 12 bytes needs a new call although
    // the buffer is the same.
    streams.setVertexDeclaration(&b);
    streams.setVertexBuffer(&vb, 0);
    streams.apply(d);
    EXPECT_EQ(d3d9::countRecordedCalls("SetStreamSource"), 2); // the stride changed
    // rfind with position 0 tests for a prefix, which leaves out the part after the # sign. Being
    // the last call, it also shows that nothing is sent after the stream source.
    EXPECT_EQ(d3d9::recordedCalls().back().rfind("SetStreamSource 0 #", 0), 0u);
    // The caches let go of the buffer and the declaration before these locals are destroyed.
    streams.setVertexBuffer(nullptr, 0);
    streams.setVertexDeclaration(nullptr);
    streams.apply(d);
    // A Direct3D device holds a reference to what is bound, so the bindings are cleared on it
    // directly too.
    s.d3d()->SetStreamSource(0, nullptr, 0, 0);
    s.d3d()->SetVertexDeclaration(nullptr);
    s.d3d()->SetTexture(0, nullptr);
}

TEST(BerylBuffers, PrimitiveCountsAndIndexFormats)
{
    // A strip of 6 vertices makes 6 - 2 = 4 triangles. A list of 7 makes 7 / 3 = 2, the odd vertex
    // being dropped, and type 7 gives 0.
    EXPECT_EQ(resource::primitiveCount(4, 6), 4u); // triangle strip
    EXPECT_EQ(resource::primitiveCount(3, 7), 2u); // triangle list
    EXPECT_EQ(resource::primitiveCount(7, 9), 0u);
    Started s(d3d9::Backend::Null, false);
    {
        // The block makes the index buffer go away before its device is destroyed below.
        resource::IndexBuffer ib;
        ASSERT_TRUE(ib.create(64, 0, 1, false));
        EXPECT_EQ(ib.getBuffer()->GetFormat(), D3DFMT_INDEX32);
    }
    Device::destroy();
    Device::create();
    d3d9::setRecording(true);
    Device::getInstance()->initialize(&s.parameter);
    d3d9::setRecording(false);
    d3d9::clearRecordedCalls();
    resource::IndexedBatch batch;
    batch.setPrimitiveType(3);
    batch.setCount(30);
    batch.setVertexRange(10, 19);
    batch.draw(s.d3d());
    // Primitive type 4 is Direct3D's triangle list. Then come base vertex 0, lowest index 10, 19 -
    // 10 + 1 = 10 vertices, start index 0 and 30 / 3 = 10 triangles.
    EXPECT_EQ(d3d9::recordedCalls().back(), "DrawIndexedPrimitive 4 0 10 10 0 10");
}

TEST(BerylDevice, ClearDropsDepthWithoutADepthSurface)
{
    Started s(d3d9::Backend::Null, false);
    Device::destroy();
    Device::create();
    d3d9::setRecording(true);
    Device::getInstance()->initialize(&s.parameter);
    d3d9::setRecording(false);
    Device* device = Device::getInstance();
    // Done before the log is cleared, so that the clear is the one call left in it.
    device->setDepthStencilSurface(nullptr);
    d3d9::clearRecordedCalls();
    device->setClearState(true, true, true, ore::Color32(1, 2, 3, 4), 1.0f, 0);
    device->clear();
    ASSERT_EQ(d3d9::recordedCalls().size(), 1u);
    // Flags 5 are the target bit 1 and the stencil bit 4; the depth bit 2 is gone although
    // setClearState() asked for it.
    EXPECT_EQ(d3d9::recordedCalls()[0].rfind("Clear 0 5 ", 0), 0u);
    // The colour goes out as alpha, red, green, blue, so (1, 2, 3, 4) becomes 0x04010203, and the
    // log holds it in decimal.
    EXPECT_NE(d3d9::recordedCalls()[0].find(std::to_string(0x04010203u)), std::string::npos);
}

TEST(BerylDevice, PresentationIntervals)
{
    d3d9::AdapterSetup setup;
    // One mode of the screen's size at 60 Hz, for the full-screen starts below.
    setup.modes = {{64, 48, 60, D3DFMT_X8R8G8B8}};
    d3d9::setAdapterSetup(setup);
    {
        Started s(d3d9::Backend::Null, false, 2, true);
        ASSERT_EQ(s.status, kSTATUS_SUCCESS);
        // This adapter does not offer an interval of two, so the software counts the 2 while the
        // hardware still waits for the vertical sync.
        EXPECT_EQ(Device::getInstance()->getSoftwareInterval(), 2u);
        EXPECT_TRUE(Device::getInstance()->getHardwareVSync());
    }
    // Now the adapter can do the interval itself and the software interval drops to 0. The setup
    // is handed over again because the last destructor reset the adapter.
    setup.presentationIntervals |= D3DPRESENT_INTERVAL_TWO;
    d3d9::setAdapterSetup(setup);
    {
        Started s(d3d9::Backend::Null, false, 2, true);
        EXPECT_EQ(Device::getInstance()->getSoftwareInterval(), 0u);
    }
    setup = {};
    // A 75 Hz desktop with a window: an interval of 1 is paced in software, with the hardware sync
    // off.
    setup.refreshRate = 75;
    d3d9::setAdapterSetup(setup);
    {
        Started s(d3d9::Backend::Null, false, 1, false);
        EXPECT_EQ(Device::getInstance()->getSoftwareInterval(), 1u);
        EXPECT_FALSE(Device::getInstance()->getHardwareVSync());
    }
}

// An interval of 2 in sixtieths of a second puts the targets 33,333 microseconds apart. Both sides
// of the rule are tried: an early frame sleeps until near its target, a late one does not sleep
// and starts the count again.
TEST(BerylDevice, SoftwarePacingWaitsAndRestartsWhenLate)
{
    d3d9::AdapterSetup setup;
    setup.modes = {{64, 48, 60, D3DFMT_X8R8G8B8}};
    d3d9::setAdapterSetup(setup);
    Started s(d3d9::Backend::Null, false, 2, true);
    Device* d = Device::getInstance();
    // Starting away from zero shows that targets count from the first frame: measured from zero,
    // the first sleep would be 19 ms and not 20.
    fakeNow = 1000;
    sleeps.clear();
    d->setPacingClock(&fakeClock, &fakeSleep, nullptr);
    d->waitSoftwareInterval(); // frame 0: target 0, no wait
    fakeNow += 5000;           // 5 ms into frame 1
    d->waitSoftwareInterval(); // target 33,333: wait 28 ms less the 8 ms vsync share
    ASSERT_EQ(sleeps.size(), 1u);
    // 33,333 - 5,000 leaves 28,333 microseconds, cut to 28 whole milliseconds, less 8.
    EXPECT_EQ(sleeps[0], 20u);
    // The first part brings the clock to the target of frame 1, since fakeSleep did not move it.
    // The second goes well past the next target at 66,667, so no sleep is added.
    fakeNow += 28333 + 200000; // far past the next target: late
    d->waitSoftwareInterval();
    EXPECT_EQ(sleeps.size(), 1u);
    fakeNow += 1000; // the pacing started again at the late frame
    d->waitSoftwareInterval();
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[1], 24u); // (33,333 - 1,000) / 1000 - 8
}

TEST(BerylTextures, CheckerEmptyAndRenderTargets)
{
    Started s(d3d9::Backend::Null, false);
    // Four bits each of alpha, red, green and blue: the bright cell of level 2 is full green and
    // blue, the dark one about half of both.
    EXPECT_EQ(resource::checkerColour(2, true), 0xF0FFu);
    EXPECT_EQ(resource::checkerColour(2, false), 0xF088u);

    // A 256 x 256 DDS header loaded with the checker on: level 2 is 64 x 64 in 8 x 8 cells.
    std::vector<std::uint8_t> dds(128 + 256 * 256 * 4 * 2, 0);
    // Writes one 32-bit header field: 12 is the height, 16 the width, 28 the mip count, 80 the
    // pixel flags, 88 the bits per pixel, 100 and 104 the blue and alpha masks. Nine levels take
    // 256 down to 1.
    auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(&dds[at], &v, 4); };
    put(0, 0x20534444u);
    put(12, 256);
    put(16, 256);
    put(28, 9);
    put(80, 0x41);
    put(88, 32);
    put(100, 0xFF);
    put(104, 0xFF000000u);
    Device::getInstance()->setMipChecker(true);
    resource::Texture2D checker;
    ASSERT_TRUE(checker.loadFromMemory(dds.data(), std::uint32_t(dds.size()), 0, 1));
    // Switched off at once, so that the textures made further down are ordinary ones.
    Device::getInstance()->setMipChecker(false);
    // The checker replaces the file's 32-bit format by a 16-bit one, which is why pixel() below
    // steps two bytes per pixel.
    EXPECT_EQ(checker.getPixelFormat(), std::uint32_t(kPF_A4R4G4B4));
    D3DSURFACE_DESC desc{};
    checker.getTexture()->GetLevelDesc(2, &desc);
    EXPECT_EQ(desc.Width, 64u);
    resource::Texture2D::LockResult lock = checker.lock(2, 8);
    auto pixel = [&](int x, int y) {
        std::uint16_t p;
        std::memcpy(&p, static_cast<std::uint8_t*>(lock.data) + y * lock.pitch + x * 2, 2);
        return p;
    };
    // Moving one cell across changes the colour, and moving one cell down as well changes it back.
    EXPECT_EQ(pixel(0, 0), 0xF0FFu);
    EXPECT_EQ(pixel(8, 0), 0xF088u);
    EXPECT_EQ(pixel(8, 8), 0xF0FFu);
    checker.unlock();

    // A block-compressed 256 x 64 header with 9 levels makes 5; 24-bit RGB makes A8R8G8B8.
    std::uint8_t header[128] = {};
    // A copy, because the full image is needed unchanged for the truncated load at the end.
    std::memcpy(header, dds.data(), 128);
    auto putH = [&](std::size_t at, std::uint32_t v) { std::memcpy(&header[at], &v, 4); };
    putH(12, 64);
    putH(80, 0x4);
    putH(84, 0x31545844u);
    resource::Texture2D dxt;
    ASSERT_TRUE(dxt.createEmptyTextureFromDDSHeader(header, 0, 1));
    // The short side runs 64, 32, 16, 8, 4, which is five levels; one more would be smaller than a
    // 4 x 4 block.
    EXPECT_EQ(dxt.getMipLevels(), 5u);
    dxt.updateRegion("ab", 2, 0, 0, 0, 2, 2); // narrower than a block: nothing happens
    // The flags now say plain RGB, so the compression code still in the header no longer counts.
    putH(80, 0x40);
    putH(88, 24);
    resource::Texture2D rgb;
    ASSERT_TRUE(rgb.createEmptyTextureFromDDSHeader(header, 0, 1));
    EXPECT_EQ(rgb.getPixelFormat(), std::uint32_t(kPF_A8R8G8B8));

    resource::TextureCube depthCube;
    // Success without a texture: a caller has to check isDepthFormatTarget() before it uses
    // getTexture().
    EXPECT_TRUE(depthCube.createRenderTarget(64, kPF_D24S8, 1, false));
    EXPECT_EQ(depthCube.getTexture(), nullptr);
    EXPECT_TRUE(depthCube.isDepthFormatTarget());

    // A truncated image is refused before anything reads past it.
    resource::Texture2D cut;
    // The top level alone needs 256 x 256 x 4 = 262,144 bytes after the header, and 100 are there.
    EXPECT_FALSE(cut.loadFromMemory(dds.data(), 128 + 100, 0, 1));
}

TEST(BerylFrameBuffers, TexturesSlotsSaveAndCopy)
{
    Started s(d3d9::Backend::Null, false);
    resource::Texture2D a, c;
    ASSERT_TRUE(a.createRenderTarget(256, 256, kPF_A8R8G8B8, 1, false));
    ASSERT_TRUE(c.createRenderTarget(256, 256, kPF_A8R8G8B8, 1, false));
    resource::TexturesFrameBufferParam param;
    param.ColorTextures[0].pColor = &a;
    param.ColorTextures[2].pColor = &c; // after a gap: not used
    resource::TexturesFrameBuffer fb(param);
    // Colour slots count up to the first empty one, so the texture in slot 2 is ignored while slot
    // 1 is empty.
    EXPECT_EQ(fb.getColorCount(), 1u);
    std::vector<std::uint8_t> buffer(262144);
    // 256 x 256 pixels of 4 bytes are exactly 262,144, so a buffer one byte shorter is refused.
    EXPECT_FALSE(fb.copyToBuffer(buffer.data(), 262143));
    EXPECT_TRUE(fb.copyToBuffer(buffer.data(), 262144));

    // Fills the gap, so slots 0 to 2 now follow one another.
    param.ColorTextures[1].pColor = &c;
    resource::TexturesFrameBuffer two(param);
    std::string name = ms_test::scratchPath("beryl_shot").string();
    // Files left by an earlier run would let the check below pass even if save() wrote nothing.
    std::remove((name + "_0.dds").c_str());
    std::remove((name + "_1.dds").c_str());
    std::remove((name + "_2.dds").c_str());
    two.save(name.c_str());
    for (const char* suffix : {"_0.dds", "_1.dds"}) {
        std::FILE* f = std::fopen((name + suffix).c_str(), "rb");
        EXPECT_NE(f, nullptr) << suffix;
        if (f)
            std::fclose(f);
    }
}

TEST(BerylGL, ClearResolveAndSaveTheFrame)
{
    Started s(d3d9::Backend::GL, false);
    if (s.status != kSTATUS_SUCCESS)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    Device* device = Device::getInstance();

    // A multisampled target cleared green resolves into its texture when unbound.
    resource::MSAAFrameBufferParam param;
    param.width = 16;
    param.height = 16;
    // On the heap because it has to be deleted before its resolved texture is read.
    auto* msaa = new resource::MSAAFrameBuffer(param);
    device->beginScene();
    device->setFrameBuffer(msaa);
    device->setClearState(true, true, false, ore::Color32(0, 255, 0, 255), 1.0f, 0);
    device->clear();
    device->setFrameBuffer(resource::PrimaryFrameBuffer::get(0)); // resolves
    // Red here and green in the other target, so a mix-up of the two would show in either check.
    device->setClearState(true, true, false, ore::Color32(255, 0, 0, 255), 1.0f, 0);
    device->clear();
    device->endScene();
    // Has to come after the switch to the primary buffer, which does the resolve. The texture now
    // belongs to the test, outlives the frame buffer and is deleted below.
    resource::Texture2D* resolved = msaa->detachTexture();
    delete msaa;
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    resource::TexturesFrameBufferParam tp;
    tp.ColorTextures[0].pColor = resolved;
    {
        // The reader lives in its own block so that it is gone before the texture it refers to is
        // deleted.
        resource::TexturesFrameBuffer reader(tp);
        ASSERT_TRUE(reader.copyToBuffer(pixels.data(), std::uint32_t(pixels.size())));
    }
    std::uint32_t p;
    // The pixel at (8, 8), in the middle of the 16 x 16 target.
    std::memcpy(&p, &pixels[4 * (16 * 8 + 8)], 4);
    EXPECT_EQ(p, 0xFF00FF00u);
    delete resolved;

    // The primary frame buffer saves a DDS that ImageMagick reads.
    std::string name = ms_test::scratchPath("beryl_frame").string();
    resource::PrimaryFrameBuffer::get(0)->save(name.c_str());
    // The resolve has been checked by now, so a machine without ImageMagick skips just the file
    // check.
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        MS_SKIP_UNLESS_REQUIRED("ImageMagick is not installed");
    {
        std::string command = "convert " + name + ".dds -depth 8 txt:- 2>&1";
        std::string out;
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, pipe))
                out += line;
            pclose(pipe);
        }
        EXPECT_NE(out.find("# ImageMagick pixel enumeration: 64,48"), std::string::npos) << out;
        // The closing bracket is left out, so the match does not depend on how alpha is printed.
        // The failure text is cut short because the listing has a line for each of 3,072 pixels.
        EXPECT_NE(out.find("10,10: (255,0,0"), std::string::npos) << out.substr(0, 300);
    }
}
