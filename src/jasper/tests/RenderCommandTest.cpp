// Render commands on the recording backend: shader upload groups by apply level, state caching across passes, passes.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/Device.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/RenderState.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "d3d9/Backend.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/command/RenderStateCommand.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/parameters/ShaderValue.h"
#include "math/Matrix44.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

using jasper::command::getShaderApplyLevel;
using jasper::command::setShaderApplyLevel;
using jasper::command::ShaderCommand;
using jasper::resource::ResourceManager;
using jasper::resource::Shader;
using jasper::scene::element::Material;

namespace {

// Group 0: Tint and the light array; group 1: the matrix.
class GroupsVertexFormat : public jasper::resource::FormatTemplate<GroupsVertexFormat, 1> {
public:
    // The second argument is the slot that setParameter fills and the third the upload group. Slot
    // order and group order are independent: Lights is slot 2 but goes up with Tint in group 0.
    // Unused is in no shader text, which lets a test show that a slot without a matching constant
    // adds no upload.
    GroupsVertexFormat()
    {
        addParameter("Tint", 0, 0);
        addParameter("WorldViewProj", 1, 1);
        addParameter("Lights", 2, 0);
        addParameter("Unused", 3, 2);
    }
    // The tests fill the slots by hand through setParameter, so there is nothing to fetch from a
    // mesh or material here.
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override {}
};

// Nothing in groups 1 and 2; Colour in group 3.
class GroupsPixelFormat : public jasper::resource::FormatTemplate<GroupsPixelFormat, 0> {
public:
    // The gap between group 0 and group 3 is deliberate test data: the command has to carry its
    // counts across two empty groups.
    GroupsPixelFormat()
    {
        setTextureNumber(1);
        addTexture("Diffuse", 0, 0);
        addParameter("Colour", 1, 3);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override {}
};

// The program reads all three uniforms and all three lights, because the HLSL compiler drops a
// constant that nothing reads and the upload counts in the tests would shrink with it. The matrix
// takes four registers, Tint one and Lights three.
const char* const kVertex = R"(
float4x4 WorldViewProj;
float4 Tint;
float3 Lights[3];
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float4 position : POSITION)
{
    VsOut o;
    o.pos = mul(WorldViewProj, position);
    o.col = Tint + float4(Lights[0] + Lights[1] + Lights[2], 0);
    return o;
}
)";

// Both Diffuse and Colour are read, so the sampler and the constant both survive compilation and
// can be found by slot.
const char* const kPixel = R"(
sampler2D Diffuse;
float4 Colour;
float4 main(float4 col : COLOR0) : COLOR { return tex2D(Diffuse, col.xy) * Colour; }
)";

// A device on the null backend whose calls are recorded, and the renderer's lists.
struct RecordedDevice {
    // The recording switch is up only while the device is made, yet the tests go on counting calls
    // afterwards, so it is at creation that the switch matters. The last line drops the calls of
    // the start-up, leaving each test an empty record.
    RecordedDevice()
    {
        d3d9::setRecording(true);
        device = std::make_unique<jasper_test::StartedDevice>(d3d9::Backend::Null);
        d3d9::setRecording(false);
        lists = std::make_unique<jasper_test::RendererLists>(false);
        d3d9::clearRecordedCalls();
    }
    // The lists go first, while the device that their resources were built on still exists. The
    // record is cleared last, so calls made by the teardown do not reach the counts of the next
    // test.
    ~RecordedDevice()
    {
        lists.reset();
        device.reset();
        d3d9::clearRecordedCalls();
    }
    std::unique_ptr<jasper_test::StartedDevice> device;
    std::unique_ptr<jasper_test::RendererLists> lists;
};

// Both programs with their formats, built and ready once the constructor returns. A test declares
// its ShaderCommands after this object, so they are destroyed before the shaders are released and
// the formats destroyed.
struct Shaders {
    explicit Shaders(jasper_test::RendererLists& lists)
    {
        // The length passed on counts the terminating zero, hence the + 1 after strlen.
        vs = ResourceManager::getInstance()->createVertexShader("groups_vs", kVertex,
                                                                std::uint32_t(std::strlen(kVertex) + 1),
                                                                GroupsVertexFormat::getInstance(), nullptr, 0);
        ps = ResourceManager::getInstance()->createPixelShader("groups_ps", kPixel,
                                                               std::uint32_t(std::strlen(kPixel) + 1),
                                                               GroupsPixelFormat::getInstance(), nullptr, 0);
        lists.frame(); // the build at the sync point
    }
    // The formats are destroyed after the shaders that were created with them. The slots still
    // point at values local to the test by then, so the formats must not be applied again after
    // the test body.
    ~Shaders()
    {
        vs->release();
        ps->release();
        GroupsVertexFormat::getInstance()->destroyInstance();
        GroupsPixelFormat::getInstance()->destroyInstance();
    }
    Shader* vs;
    Shader* ps;
};

// A shader value whose last byte is the last readable one: an upload that reads past it faults.
class ValueBeforeGuardPage : public jasper::sync::SyncValue {
public:
    // Maps two pages, closes the second and places the floats so that they end exactly at the
    // border. With 20 bytes the value starts 20 bytes before the border and holds 1 to 5. The size
    // must be a multiple of 4, for float alignment, and no larger than one page.
    explicit ValueBeforeGuardPage(std::uint32_t bytes)
    {
        _page = std::size_t(sysconf(_SC_PAGESIZE));
        _block = static_cast<char*>(mmap(nullptr, 2 * _page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // PROT_NONE turns a read of even one byte past the value into a fault, where ordinary
        // memory would let an overlong copy go unnoticed.
        mprotect(_block + _page, _page, PROT_NONE);
        auto* floats = reinterpret_cast<float*>(_block + _page - bytes);
        for (std::uint32_t i = 0; i < bytes / 4; ++i)
            floats[i] = float(i + 1);
        // Both pointers name the same floats, so whichever one an upload reads from, it ends at
        // the closed page.
        setPointers(floats, floats);
        // Registers are 16 bytes, and a partly filled one counts as a whole: 4, 8 and 12 bytes
        // give 1, 20 gives 2, 36 and 48 give 3. The true byte length is kept beside it, since the
        // register count alone would promise more than can be read.
        _registers = (bytes + 15) / 16;
        _bytes = bytes;
    }
    // One call unmaps both pages, the closed one included.
    ~ValueBeforeGuardPage() override { munmap(_block, 2 * _page); }

private:
    std::size_t _page = 0;
    char* _block = nullptr;
};

} // namespace

// Runs one shader over values of awkward lengths. The fault on the closed page catches a read that
// goes too far, and the call counts catch an upload that is missing or goes beyond what the shader
// declares.
TEST(JasperShaderCommand, ValuesShorterThanTheirRegistersAreNotReadPast)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    Shaders shaders(*recorded.lists);
    ASSERT_NE(shaders.vs->getDeviceShader(), nullptr);
    const auto* table = shaders.vs->getDeviceShader()->getParameterTable();
    // The compiler chooses the registers, so the test looks Tint's up. For a constant, the
    // parameter's handle is the index of its record in the shader's parameter table.
    const std::uint32_t tintRegister =
        table->getRecord(std::uint32_t(shaders.vs->findParameter(0)->handle)).firstRegister;

    // Tint is one float4 register, Lights three float3 registers written element by element.
    struct Case {
        std::uint32_t tintBytes, lightBytes;
        int lightUploads;
    };
    // A light is 12 bytes, so the uploads are the byte length divided by 12, rounded up and capped
    // at the three declared: 4 gives 1, 20 gives 2 (12 and 8 bytes), 36 gives 3, and 48 would give
    // 4 but stops at 3.
    const Case cases[] = {
        {8, 4, 1},   // a Vector2 and a lone float: each padded into one register
        {20, 20, 2}, // past one register: Tint takes its first; the second light is cut short
        {4, 36, 3},  // exactly three lights
        {12, 48, 3}, // more lights than the shader declares
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tint " << c.tintBytes << " lights " << c.lightBytes);
        ValueBeforeGuardPage tint(c.tintBytes);
        ValueBeforeGuardPage lights(c.lightBytes);
        jasper::scene::parameters::ShaderValue<agate::Matrix44> matrix;
        GroupsVertexFormat* vf = GroupsVertexFormat::getInstance();
        // The slots keep pointers to these locals, and the format outlives the loop body. Each
        // round therefore sets all four slots again before it applies the format.
        vf->setParameter(0, &tint);
        vf->setParameter(1, &matrix);
        vf->setParameter(2, &lights);
        vf->setParameter(3, &tint);
        ShaderCommand vertex;
        vertex.setFormat(vf);
        vertex.setShader(shaders.vs);
        // The slots have to be filled and the shader set before this pair runs, as the command
        // takes its uploads from both. The same order is kept in the other tests.
        vf->prepareCommand(vertex);
        vf->apply(vertex, nullptr, 0, nullptr, nullptr);
        d3d9::clearRecordedCalls();
        // The same program serves all the cases, so the test cannot count on a program change to
        // raise the level. Asking for 4 outright brings up group 1 with the matrix as well as
        // group 0.
        setShaderApplyLevel(4);
        vertex.applyVertex();
        EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShaderConstantF " + std::to_string(tintRegister) + " 1"), 1);
        // The fixed 2 is one call for Tint and one for the matrix; the lights add one call per
        // element. For the 20-byte case that is 2 + 2 = 4.
        EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShaderConstantF"), 2 + c.lightUploads);
    }
}

// Follows one vertex and one pixel command through different apply levels and counts the constants
// that reach the device. A level n sends groups 0 to n, and binding a program that was not bound
// before raises the level to 4 by itself.
TEST(JasperShaderCommand, UploadGroupsFollowTheApplyLevel)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    jasper_test::LogCapture log;
    Shaders shaders(*recorded.lists);
    // The build log is the useful part of a failure here. The check for an empty list is needed
    // because indexing message 0 of an empty vector would be undefined.
    ASSERT_NE(shaders.vs->getDeviceShader(), nullptr) << (log.logger.messages.empty() ? "" : log.logger.messages[0]);
    ASSERT_NE(shaders.ps->getDeviceShader(), nullptr);

    jasper::scene::parameters::ShaderValue<agate::Vector4> tint(agate::Vector4{1, 0, 0, 1});
    jasper::scene::parameters::ShaderValue<agate::Matrix44> matrix;
    jasper::sync::SyncValueArrayTemplate<agate::Vector3> lights;
    lights.resize(3);
    GroupsVertexFormat* vf = GroupsVertexFormat::getInstance();
    vf->setParameter(0, &tint);
    vf->setParameter(1, &matrix);
    vf->setParameter(2, &lights);
    vf->setParameter(3, &tint); // the program lacks it: not kept

    ShaderCommand vertex;
    vertex.setFormat(vf);
    // Counted against a starting value, as the shader may already have other holders. Setting the
    // same shader twice must take one reference, not two, or it would never be freed.
    const std::int32_t references = shaders.vs->getRefCount();
    vertex.setShader(shaders.vs);
    vertex.setShader(shaders.vs);
    EXPECT_EQ(shaders.vs->getRefCount(), references + 1);
    vf->prepareCommand(vertex);
    vf->apply(vertex, nullptr, 0, nullptr, nullptr);
    // The counts are running totals, not sizes of single groups: group 0 holds Tint and Lights, 2;
    // group 1 adds the matrix, 3; nothing later adds more, as Unused is not in the program. One
    // level then needs just one count to know how far to go.
    EXPECT_EQ(vertex.getConstantCount(0), 2u);
    EXPECT_EQ(vertex.getConstantCount(1), 3u);
    EXPECT_EQ(vertex.getConstantCount(4), 3u);

    // What the draw after an apply does to the binding cache.
    auto flushBindings = [] {
        // Constants do not wait for this step: the test above counts them straight after
        // applyVertex. It is run here so that a change of program would also show in the record,
        // which the check for zero SetVertexShader calls relies on.
        beryl::Device* device = beryl::Device::getInstance();
        device->getShaderBindings().apply(device->getDevice());
    };

    // A new program: everything of groups 0 to 4 goes up; the light array element by element.
    vertex.applyVertex();
    flushBindings();
    EXPECT_EQ(getShaderApplyLevel(), 4u);
    // Tint is 1 call, the lights 3 and the matrix 1, so 5 in all.
    EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShaderConstantF"), 5);
    const std::int16_t matrixRecord = shaders.vs->findParameter(1)->handle;
    const auto& record = shaders.vs->getDeviceShader()->getParameterTable()->getRecord(std::uint32_t(matrixRecord));
    // Unlike the light array, the matrix goes up whole, as a single call of four registers.
    EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShaderConstantF " + std::to_string(record.firstRegister) + " 4"), 1);

    // Only the material may differ: group 0 only.
    d3d9::clearRecordedCalls();
    setShaderApplyLevel(0);
    vertex.applyVertex();
    flushBindings();
    // The matrix stays behind in group 1: Tint 1 and lights 3 make 4.
    EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShaderConstantF"), 4);
    // The space at the end of the text keeps SetVertexShaderConstantF calls out of this count. The
    // program is already bound, so it must not be set again.
    EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShader "), 0);

    // The drawn object changed: groups 0 and 1.
    d3d9::clearRecordedCalls();
    setShaderApplyLevel(1);
    vertex.applyVertex();
    flushBindings();
    EXPECT_EQ(d3d9::countRecordedCalls("SetVertexShaderConstantF"), 5);

    // Pixel side: empty groups 1 and 2 keep group 0's count.
    jasper::sync::SyncTextureTemplate diffuse;
    jasper::scene::parameters::ShaderValue<agate::Vector4> colour(agate::Vector4{1, 1, 1, 1});
    GroupsPixelFormat* pf = GroupsPixelFormat::getInstance();
    pf->setParameter(0, &diffuse);
    pf->setParameter(1, &colour);
    ShaderCommand pixel;
    pixel.setFormat(pf);
    pixel.setShader(shaders.ps);
    pf->prepareCommand(pixel);
    pf->apply(pixel, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(pixel.getSamplerCount(0), 1u);
    EXPECT_EQ(pixel.getConstantCount(0), 0u);
    EXPECT_EQ(pixel.getConstantCount(1), 0u);
    EXPECT_EQ(pixel.getConstantCount(2), 0u);
    // Colour is the first constant in the running total, so the three counts before it stay 0.
    // Were the empty groups skipped and not filled in, a level of 1 or 2 would find no valid
    // count.
    EXPECT_EQ(pixel.getConstantCount(3), 1u);
    d3d9::clearRecordedCalls();
    setShaderApplyLevel(2);
    pixel.applyPixel(); // a new pixel program: level 4, Colour goes up
    flushBindings();
    EXPECT_EQ(d3d9::countRecordedCalls("SetPixelShaderConstantF"), 1);
    // The level is shared state and the new program has just raised it to 4, so it must be lowered
    // again before the second apply. The record is not cleared in between: the total staying at 1
    // shows that the second apply sent no constant.
    setShaderApplyLevel(2);
    pixel.applyPixel();
    EXPECT_EQ(d3d9::countRecordedCalls("SetPixelShaderConstantF"), 1); // group 3 not reached
    // The message after the stream operator is evaluated only when the check fails, that is when
    // there is at least one message to index.
    EXPECT_TRUE(log.logger.messages.empty()) << log.logger.messages[0];
}

// Two materials share one State, so the second draw can skip what the first has set. The test then
// goes through the events that must end that shortcut: a new pass, a direct setter and an
// override.
TEST(JasperMaterialDraw, StateCacheIsClearedWhereAPassBeginsAndByDirectSetters)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    jasper::resource::State* state = jasper::resource::State::create();
    state->setScissorEnable(true);
    state->setScissorRect(0, 0, 16, 16);
    state->setCullMode(jasper::CullMode_None);
    Material* a = new Material;
    Material* b = new Material;
    a->setState(state);
    b->setState(state);
    // Brings the settings over to the drawing side; without this sync point the first draw would
    // not yet see the State.
    recorded.lists->frame();

    jasper::command::RenderTargetCommand pass;
    pass.begin();
    d3d9::clearRecordedCalls();
    a->draw();
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 174 1"), 1); // scissor on
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 22 1"), 1);  // no culling
    d3d9::clearRecordedCalls();
    // The cache goes by the State and not by the material, which is why a different material can
    // profit from it.
    b->draw(); // the same State: nothing to set
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState"), 0);
    pass.end();

    // The next pass switches the scissor test off; the material must set it again.
    pass.begin();
    // The pass writes the scissor state to the device itself. A cache still naming the State would
    // then be out of date, and the draw would leave the scissor test off.
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 174 0"), 1);
    d3d9::clearRecordedCalls();
    a->draw();
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 174 1"), 1);

    // A direct change of the State while drawing reaches the device at the next draw.
    d3d9::clearRecordedCalls();
    // There is no frame() between this setter and the draw: the direct form skips the sync point.
    // It must also drop the cache, because b draws with the very State that is already cached.
    state->setAlphaBlendEnableDirect(true);
    b->draw();
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 27 1"), 1);

    // An override: the material's own cull mode, and no cache while overridden.
    b->setStateOverride(Material::kCullMode, true);
    b->setCullMode(jasper::CullMode_CW);
    // The override and the cull mode are ordinary settings, so they need the sync point before the
    // draw uses them.
    recorded.lists->frame();
    d3d9::clearRecordedCalls();
    b->draw();
    EXPECT_EQ(b->getCullCommand().getCullMode(), 0u);
    // No value is given after the state number, so a write of any cull mode counts. The space at
    // the end keeps out longer state numbers that begin with 22.
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 22 "), 1);
    d3d9::clearRecordedCalls();
    a->draw(); // the cache was not taken by the overridden material
    // The State shared by both still says no culling, but the device now has b's cull mode. Had
    // b's draw left the State in the cache, a would skip this call and be drawn with the wrong
    // culling.
    EXPECT_EQ(d3d9::countRecordedCalls("SetRenderState 22 1"), 1);
    EXPECT_EQ(a->getBlendCommand().getBlendFactor(), (ore::Color32{2, 2, 2, 255}));
    pass.end();

    // deleteLater leaves the deletion to the next frame(), so a frame is run before the test gives
    // up its own reference to the State that both materials use.
    a->deleteLater();
    b->deleteLater();
    recorded.lists->frame();
    state->release();
}

// Covers the pass on the primary target of 64 x 48: how viewports are reported, what begin sends
// to the device, and how a copy request goes from pending to failed.
TEST(JasperRenderTarget, ViewportsClearAndBufferRequests)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    jasper_test::LogCapture log;
    jasper::command::RenderTargetCommand pass;
    EXPECT_TRUE(pass.isPrimary());
    const jasper::Rect whole = pass.getViewport();
    EXPECT_EQ(whole, (jasper::Rect{0, 0, 64, 48}));
    pass.setViewport(8, 4, 32, 16);
    // The setter takes position and size, the getter returns edges: 8 + 32 = 40 and 4 + 16 = 20.
    EXPECT_EQ(pass.getViewport(), (jasper::Rect{8, 4, 40, 20}));
    pass.setVirtualScreenSize(true, 1280, 720);
    // While the virtual size is on, the getter reports that size from the origin. The real
    // viewport is kept underneath, and begin sends 8 4 32 16 once it is off again.
    EXPECT_EQ(pass.getViewport(), (jasper::Rect{0, 0, 1280, 720}));
    pass.setVirtualScreenSize(false, 1280, 720);
    pass.setClearState(true, false, false, ore::Color32(1, 2, 3, 4), 0.5f, 0);

    d3d9::clearRecordedCalls();
    pass.begin();
    EXPECT_EQ(d3d9::countRecordedCalls("SetViewport 8 4 32 16"), 1);
    EXPECT_EQ(d3d9::countRecordedCalls("Clear 0 1 "), 1); // colour only

    // A copy request on the update side is served at the end of the pass.
    jasper::CopyBuffer buffer;
    buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
    // 64 pixels of 4 bytes each make 256 bytes a row.
    EXPECT_EQ(buffer.getPitch(), 256u);
    pass.requestCopyToBuffer(&buffer);
    EXPECT_TRUE(buffer.isCopying());
    // The buffer is still waiting for the first request, so the second is refused with this log
    // message and changes nothing for the first.
    pass.requestCopyToBuffer(&buffer);
    EXPECT_TRUE(log.logger.saw("This buffer is in copying. You have to wait to finish copying.\n"
                               "      >   EXP  : pbuffer->isCopying() == false\n"
                               "      >   FILE : src/jasper/command/RenderTargetCommand : 392"));
    EXPECT_EQ(buffer.getResult(), nullptr);
    pass.end();
    // The primary frame buffer has no copy path in the device layer: the
    // failure shows only in the buffer's flags.
    EXPECT_FALSE(buffer.isCopying());
    EXPECT_FALSE(buffer.isDone());
    EXPECT_TRUE(buffer.isFailed());
    EXPECT_EQ(buffer.getResult(), nullptr);
}

// mapToScreen scales a viewport from the buffer's size to the screen rectangle's size and then
// moves it to that rectangle's corner. In the second case the scale is 400 / 800 = 0.5, so 100,
// 50, 400, 300 becomes 50, 25, 200, 150. In the third both axes halve and the top edge moves down
// by 600. With a width and height of 0 there is no scale to work out, so the viewport comes back
// unchanged.
TEST(JasperRenderTarget, ViewportOnASharedBackBuffer)
{
    struct Case {
        jasper::Rect viewport, screen;
        std::uint32_t width, height;
        jasper::Rect expected;
    } cases[] = {
        {{0, 0, 800, 600}, {800, 0, 1600, 600}, 800, 600, {800, 0, 1600, 600}},
        {{100, 50, 400, 300}, {0, 0, 400, 300}, 800, 600, {50, 25, 200, 150}},
        {{0, 0, 800, 600}, {0, 600, 400, 900}, 800, 600, {0, 600, 400, 900}},
        {{10, 10, 20, 20}, {0, 0, 0, 0}, 0, 0, {10, 10, 20, 20}}, // an empty buffer leaves it alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(jasper::command::mapToScreen(c.viewport, c.screen, c.width, c.height), c.expected)
            << c.viewport.left << "," << c.viewport.top;
}

namespace {

// The camera position is declared through its own call and not as a plain parameter, so the format
// can report it as a usage.
class UsageVertexFormat : public jasper::resource::FormatTemplate<UsageVertexFormat, 1> {
public:
    UsageVertexFormat()
    {
        addParameter("WorldViewProj", 0, 1);
        addCameraPosition("CameraPosition", 1);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override {}
};

class UsagePixelFormat : public jasper::resource::FormatTemplate<UsagePixelFormat, 0> {
public:
    UsagePixelFormat()
    {
        // The first argument is the light's number and also its bit in the usage mask; the last is
        // the slot. Lights 1 and 2 give 2 + 4 = 6.
        addLightDirection(1, "PLightDirection1", 0);
        addLightDirection(2, "PLightDirection2", 1);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override {}
};

const char* const kUsageVertex = R"(
float4x4 WorldViewProj;
float4 CameraPosition;
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float4 position : POSITION)
{
    VsOut o;
    o.pos = mul(WorldViewProj, position);
    o.col = CameraPosition;
    return o;
}
)";

// PLightDirection2 is declared by the format but not read here.
const char* const kUsagePixel = R"(
float4 PLightDirection1;
float4 main(float4 col : COLOR0) : COLOR { return col * PLightDirection1; }
)";

} // namespace

// Checks that the usage a material reports shrinks from what its formats declare to what the
// compiled shaders read, and that its sort key is put together from the ids of both shaders and
// the State.
TEST(JasperMaterial, UsageAndSortKeyFollowTheCompiledShaders)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    ResourceManager* resources = ResourceManager::getInstance();
    // Held first, so the material's shaders get ids above 0.
    Shader* first = resources->createVertexShader("first_vs", kUsageVertex, std::uint32_t(std::strlen(kUsageVertex) + 1),
                                                  UsageVertexFormat::getInstance(), nullptr, 0);
    Shader* vs = resources->createVertexShader("usage_vs", kUsageVertex, std::uint32_t(std::strlen(kUsageVertex) + 1),
                                               UsageVertexFormat::getInstance(), nullptr, 0);
    Shader* ps = resources->createPixelShader("usage_ps", kUsagePixel, std::uint32_t(std::strlen(kUsagePixel) + 1),
                                              UsagePixelFormat::getInstance(), nullptr, 0);
    jasper::resource::State* state = jasper::resource::State::create();
    Material* m = new Material;
    m->setState(state);
    m->setVertexShaderFormat(UsageVertexFormat::getInstance());
    m->setPixelShaderFormat(UsagePixelFormat::getInstance());
    const jasper::resource::ShaderFormat::Usage declared = m->getDeclaredUsage();
    // Bits 1 and 2, for both declared lights. This is asked before any shader is set, so it can
    // rest on the formats alone.
    EXPECT_EQ(declared.lightDirections, 6u);
    m->prepareCommands();
    m->setVertexShader(vs, 0);
    m->setPixelShader(ps, 0);
    recorded.lists->frame(); // builds the shaders, then the material's swap

    const jasper::resource::ShaderFormat::Usage usage = m->getUsage();
    EXPECT_EQ(usage.cameraPosition, 1);
    EXPECT_EQ(usage.lightPositions, 0u);
    // Only bit 1 is left, since the pixel program does not read PLightDirection2. Reporting 6 here
    // would have light 2 supplied for nothing.
    EXPECT_EQ(usage.lightDirections, 2u);
    EXPECT_TRUE(m->usesSemanticParameters());
    const std::uint64_t key = m->getSortKey();
    // The vertex shader's id fills the top 10 bits, the pixel shader's id the 10 bits from 44 up,
    // and the State's sort id the low 12. Compared as numbers, keys therefore group by vertex
    // shader first and pixel shader next. An id above 1023 would not fit its field.
    EXPECT_EQ(key >> 54, vs->getShaderId());
    EXPECT_EQ((key >> 44) & 0x3FF, ps->getShaderId());
    EXPECT_EQ(key & 0xFFF, state->getSortId());
    // With an id of 0 the check of the top bits would also pass on a key that was never filled in.
    EXPECT_NE(vs->getShaderId(), 0u);

    // The material is deleted in a frame of its own before the State and shaders it uses are
    // released; the formats go last.
    m->deleteLater();
    recorded.lists->frame();
    state->release();
    vs->release();
    ps->release();
    first->release();
    UsageVertexFormat::getInstance()->destroyInstance();
    UsagePixelFormat::getInstance()->destroyInstance();
}

namespace {

// Has no texture slot at all, so a switch to its program has to leave the sampler stage of the
// previous one empty.
class NoSamplerPixelFormat : public jasper::resource::FormatTemplate<NoSamplerPixelFormat, 0> {
public:
    NoSamplerPixelFormat() { addParameter("Colour", 0, 0); }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override {}
};

const char* const kNoSamplerPixel = R"(
float4 Colour;
float4 main(float4 col : COLOR0) : COLOR { return col * Colour; }
)";

std::uint32_t whiteTexel(std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; }

} // namespace

// Draws with a textured program and then with one that has no sampler. The texture stage must be
// cleared on the switch, or the old texture would stay bound to the device.
TEST(JasperShaderCommand, SamplersBindTexturesAndANewProgramUnbindsWhatItDoesNotRead)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    jasper_test::LogCapture log;
    Shaders shaders(*recorded.lists);
    ResourceManager* resources = ResourceManager::getInstance();
    Shader* plain = resources->createPixelShader("plain_ps", kNoSamplerPixel,
                                                 std::uint32_t(std::strlen(kNoSamplerPixel) + 1),
                                                 NoSamplerPixelFormat::getInstance(), nullptr, 0);
    const std::vector<std::uint8_t> dds = jasper_test::makeDds(jasper_test::DdsKind::ARGB32, 2, 2, 1, whiteTexel);
    jasper::resource::Image* image = jasper::resource::Image::create();
    ASSERT_TRUE(image->createFromMemory(dds.data(), std::uint32_t(dds.size())));
    resources->commitImage("white", image);
    // This one frame both builds the plain shader and creates the device texture of the committed
    // image; the two checks below depend on it.
    recorded.lists->frame();
    ASSERT_NE(plain->getDeviceShader(), nullptr);
    ASSERT_NE(image->getDeviceTexture(), nullptr);
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    texture->setMinFilter(jasper::resource::Texture::kPoint);

    jasper::sync::SyncTextureTemplate holder;
    // The holder counts its own reference to the texture, which is given back near the end by
    // setting it to null.
    holder.setCounted(texture);
    jasper::scene::parameters::ShaderValue<agate::Vector4> colour(agate::Vector4{1, 1, 1, 1});
    GroupsPixelFormat* pf = GroupsPixelFormat::getInstance();
    pf->setParameter(0, &holder);
    pf->setParameter(1, &colour);
    ShaderCommand textured;
    textured.setFormat(pf);
    textured.setShader(shaders.ps);
    pf->prepareCommand(textured);
    pf->apply(textured, nullptr, 0, nullptr, nullptr);

    NoSamplerPixelFormat* nf = NoSamplerPixelFormat::getInstance();
    nf->setParameter(0, &colour);
    ShaderCommand untextured;
    untextured.setFormat(nf);
    untextured.setShader(plain);
    nf->prepareCommand(untextured);
    nf->apply(untextured, nullptr, 0, nullptr, nullptr);

    beryl::Device* device = beryl::Device::getInstance();
    ASSERT_NE(shaders.ps->findParameter(0), nullptr);
    // For a sampler the handle is the texture stage itself, whereas for a constant it is an index
    // into the parameter table.
    const std::uint32_t unit = std::uint32_t(shaders.ps->findParameter(0)->handle);
    d3d9::clearRecordedCalls();
    textured.applyPixel();
    // applyPixel only notes the texture and its filter in the stage cache. This call sends them to
    // the device, so the record has no SetTexture to count before it.
    device->getTextureStages().applyAll(device->getDevice(), false);
    device->getShaderBindings().apply(device->getDevice());
    // The # begins the serial number of a recorded object, so this counts a real texture and not a
    // null one.
    EXPECT_EQ(d3d9::countRecordedCalls("SetTexture " + std::to_string(unit) + " #"), 1);
    EXPECT_EQ(d3d9::countRecordedCalls("SetSamplerState " + std::to_string(unit) + " 6 1"), 1); // MINFILTER point

    d3d9::clearRecordedCalls();
    untextured.applyPixel();
    EXPECT_EQ(getShaderApplyLevel(), 4u);
    device->getTextureStages().applyAll(device->getDevice(), false);
    EXPECT_EQ(d3d9::countRecordedCalls("SetTexture " + std::to_string(unit) + " null"), 1);
    // The new program raised the level to 4, and Colour is its single constant.
    EXPECT_EQ(d3d9::countRecordedCalls("SetPixelShaderConstantF"), 1);
    EXPECT_TRUE(log.logger.messages.empty()) << log.logger.messages[0];

    // The commands and the holder live until the end of the test, longer than the releases below.
    // Emptying them first gives their references back, so that each release is the last one and
    // the format is not destroyed under a command's shader.
    textured.setShader(nullptr);
    untextured.setShader(nullptr);
    holder.setCounted(nullptr);
    texture->release();
    image->release();
    plain->release();
    NoSamplerPixelFormat::getInstance()->destroyInstance();
}

namespace {
// A 32-bit colour render target's picture as a texture, which holds the only reference to it.
jasper::resource::Texture* renderTargetTexture(std::uint32_t width, std::uint32_t height)
{
    jasper::resource::Image* image = jasper::resource::Image::create();
    image->createRenderTarget(width, height, beryl::kPF_A8R8G8B8, false);
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    image->release();
    return texture;
}
} // namespace

// The counterpart to the primary target: a pass on a frame buffer made from a texture can serve a
// copy request, does so once, and returns its hold on the frame buffer afterwards.
TEST(JasperRenderTarget, ATexturesFrameBufferPassCopiesIntoTheBuffer)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    jasper::resource::Texture* colour = renderTargetTexture(32, 16);
    jasper::resource::TexturesFrameBuffer* frameBuffer = jasper::resource::TexturesFrameBuffer::create();
    jasper::resource::TexturesFrameBuffer::InitParam param;
    param.colorTextures[0].texture = colour;
    frameBuffer->initialize(param);
    recorded.lists->frame();
    ASSERT_NE(frameBuffer->getDeviceFrameBuffer(), nullptr);

    {
        // The pass lives in a scope of its own so that it is gone before the frame below, where
        // the reference count has to be back at 1.
        jasper::command::RenderTargetCommand pass;
        pass.setFrameBuffer(frameBuffer);
        EXPECT_FALSE(pass.isPrimary());
        EXPECT_EQ(pass.getViewport(), (jasper::Rect{0, 0, 32, 16}));
        // One reference is from create and one is the pass's own.
        EXPECT_EQ(frameBuffer->getRefCount(), 2);
        jasper::CopyBuffer buffer;
        // Same size and format as the render target, so the picture fits the buffer without
        // conversion.
        buffer.setup(32, 16, beryl::kPF_A8R8G8B8);
        pass.requestCopyToBuffer(&buffer);
        d3d9::clearRecordedCalls();
        pass.begin();
        EXPECT_EQ(d3d9::countRecordedCalls("SetViewport 0 0 32 16"), 1);
        pass.end();
        EXPECT_TRUE(buffer.isDone());
        EXPECT_FALSE(buffer.isFailed());
        EXPECT_FALSE(buffer.isCopying());
        EXPECT_EQ(d3d9::countRecordedCalls("GetRenderTargetData"), 1);
        // Served once: a second pass copies nothing.
        d3d9::clearRecordedCalls();
        pass.begin();
        pass.end();
        EXPECT_EQ(d3d9::countRecordedCalls("GetRenderTargetData"), 0);
    }
    recorded.lists->frame(); // the pass gave its frame-buffer slot up
    EXPECT_EQ(frameBuffer->getRefCount(), 1);
    frameBuffer->release();
    colour->release();
    recorded.lists->frame();
}

// A pass opens with its copies after its clear, each the part of the picture that falls inside
// the target, pixel for pixel; the pass holds each picture until its slot is emptied.
TEST(JasperRenderTarget, APassOpensWithItsCopiesAfterItsClear)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    jasper::resource::Texture* colour = renderTargetTexture(32, 16);
    recorded.lists->frame();

    // Reduces the record to clears and copies in the order they were made, so one comparison
    // checks both the order and the rectangles. The object serials vary from run to run and are
    // left out.
    auto stretches = [] {
        std::vector<std::string> found;
        for (const std::string& call : d3d9::recordedCalls())
            if (call.rfind("Clear ", 0) == 0) {
                found.push_back("Clear");
            } else if (call.rfind("StretchRect ", 0) == 0) {
                // The serials aside: "StretchRect #s source #d dest filter".
                std::string kept;
                std::istringstream words(call);
                for (std::string word; words >> word;)
                    if (word[0] != '#')
                        kept += (kept.empty() ? "" : " ") + word;
                found.push_back(kept);
            }
        return found;
    };
    {
        jasper::command::RenderTargetCommand pass; // the 64 x 48 back buffer
        pass.setClearState(true, false, false, ore::Color32(1, 2, 3, 4), 1.0f, 0);
        const int held = colour->getRefCount();
        // The picture is 32 x 16, so at 40, 8 it would reach 72, 24. The target ends at 64, so 8
        // columns are cut off and the source shrinks to 24 x 16 with it, which keeps the copy
        // unscaled.
        pass.setOpeningCopy(0, colour, 40, 8);
        pass.setOpeningCopy(1, colour, 0, 0);
        pass.setOpeningCopy(2, colour, 0, 0); // no such slot
        // Two slots hold the same picture, each with its own reference. The call for slot 2 is
        // ignored and must not take one.
        EXPECT_EQ(colour->getRefCount(), held + 2);
        d3d9::clearRecordedCalls();
        pass.begin();
        pass.end();
        const std::vector<std::string> want = {"Clear", "StretchRect 0,0,24,16 40,8,64,24 0",
                                               "StretchRect 0,0,32,16 0,0,32,16 0"};
        EXPECT_EQ(stretches(), want);

        // Outside the target nothing is copied; an emptied slot copies nothing.
        pass.setOpeningCopy(0, colour, 64, 0);
        pass.setOpeningCopy(1, nullptr, 0, 0);
        d3d9::clearRecordedCalls();
        pass.begin();
        pass.end();
        EXPECT_EQ(stretches(), std::vector<std::string>{"Clear"});
        pass.setOpeningCopy(0, nullptr, 0, 0);
        EXPECT_EQ(colour->getRefCount(), held);
    }
    colour->release();
    recorded.lists->frame();
}

// Checks each step twice, in the recorded call and in the state read back from the device.
TEST(JasperRenderState, MultiSampleCommandSetsTheDeviceStateItself)
{
    RecordedDevice recorded;
    ASSERT_EQ(recorded.device->status, 0u);
    IDirect3DDevice9* d3d = beryl::Device::getInstance()->getDevice();
    DWORD v = 0;
    d3d->GetRenderState(D3DRS_MULTISAMPLEANTIALIAS, &v);
    EXPECT_EQ(v, DWORD(TRUE)); // the device's own default
    jasper::command::MultiSampleStateCommand command;
    EXPECT_FALSE(command.getMultiSampleEnable());
    // The device starts at TRUE, so beginning with false makes each of the three steps a real
    // change, in both directions.
    for (bool on : {false, true, false}) {
        command.setMultiSampleEnable(on);
        d3d9::clearRecordedCalls();
        command.apply();
        EXPECT_EQ(d3d9::countRecordedCalls(on ? "SetRenderState 161 1" : "SetRenderState 161 0"), 1) << on;
        d3d->GetRenderState(D3DRS_MULTISAMPLEANTIALIAS, &v);
        EXPECT_EQ(v, DWORD(on ? TRUE : FALSE)) << on;
    }
}
