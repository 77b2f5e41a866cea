// The scene graph's shader: profiles, source with prefix, the draw-side build and its parameter slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "beryl/resource/Shader.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"

using jasper::resource::FormatTemplate;
using jasper::resource::ResourceManager;
using jasper::resource::Shader;
using jasper_test::LogCapture;
using jasper_test::StartedDevice;

namespace {

// Follows a Shader from source text to a built device shader, first by itself and then through the
// ResourceManager. LitFormat and TexturedFormat declare parameter names under slot numbers;
// runUpdate compiles the source, and findParameter then answers by slot for the names the program
// really uses. The programs in kVertex and kPixel are written to match these formats. Shaders are
// given back before the manager and the format instances they refer to are destroyed.
class LitFormat : public FormatTemplate<LitFormat, 1> {
public:
    // The slot is the number findParameter takes: WorldViewProj 0, CameraPosition 1, the lights 2
    // and 3, Missing 5. Slot 4 stays a gap. The first argument of addLightPosition is the light's
    // own index, which becomes its bit in the usage mask.
    LitFormat()
    {
        addParameter("WorldViewProj", 0, 1);
        addCameraPosition("CameraPosition", 1);
        addLightPosition(0, "PLightPosition0", 2);
        addLightPosition(3, "PLightPosition3", 3);
        addParameter("Missing", 5, 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

class TexturedFormat : public FormatTemplate<TexturedFormat, 0> {
public:
    TexturedFormat()
    {
        setTextureNumber(1);
        addTexture("Diffuse", 0, 0);
        addParameter("Colour", 1, 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

// CameraPosition and PLightPosition3 are declared by the format but unused here.
const char* const kVertex = R"(
float4x4 WorldViewProj;
float4 CameraPosition;
float4 PLightPosition0;
float4 PLightPosition3;
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float4 position : POSITION)
{
    VsOut o;
    o.pos = mul(WorldViewProj, position);
    o.col = PLightPosition0;
    return o;
}
)";

// The register binding puts the sampler on unit 2 while its slot in the format is 0, so a test can
// tell a unit from a slot.
const char* const kPixel = R"(
sampler2D Diffuse : register(s2);
float4 Colour;
float4 main(float4 col : COLOR0) : COLOR { return tex2D(Diffuse, col.xy) * Colour; }
)";

} // namespace

TEST(JasperShader, ProfileValuesGiveDeviceCodes)
{
    // The rows from 1 to 17 have codes and the values on either side give 0: 18 is the first past
    // the end, and the last row is the largest 32-bit number.
    struct Case {
        std::uint32_t profile, code;
    } cases[] = {{0, 0}, {1, 0x10100}, {3, 0x10201}, {8, 0x10104}, {9, 0x10204}, {10, 0x20100}, {17, 0x20204},
                 {18, 0}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Shader::toDeviceProfile(c.profile), c.code) << c.profile;
}

TEST(JasperShader, SourceWithPrefixAndRedundantFormat)
{
    LogCapture log;
    Shader* s = Shader::create();
    const char body[] = "float4 main() : COLOR { return 1; }";
    s->setSource(false, body, sizeof body, 7, "#define LIGHTS 2", 9);
    EXPECT_FALSE(s->isVertexShader());
    EXPECT_EQ(s->getShaderId(), 7);
    EXPECT_TRUE(s->isUpdateRequested());
    // 16 characters of prefix, one line feed and 36 bytes of body with its terminator make 53. The
    // terminator is part of the size, hence memcmp rather than a string compare.
    const std::string expected = std::string("#define LIGHTS 2\n") + std::string(body, sizeof body);
    ASSERT_EQ(s->getSourceSize(), expected.size());
    EXPECT_EQ(std::memcmp(s->getSource(), expected.data(), expected.size()), 0);

    s->setFormat(LitFormat::getInstance());
    // A second format is reported and still replaces the first, as the next check shows.
    s->setFormat(TexturedFormat::getInstance());
    EXPECT_EQ(s->getFormat(), TexturedFormat::getInstance());
    // The match ends before the number in the message, so that number may change freely.
    EXPECT_TRUE(log.logger.saw("[oreGfx] not allowed to set redundantly.\n      >   EXP  : _pFormat == NULL\n"
                               "      >   FILE : src/jasper/resource/Shader : "));
    EXPECT_TRUE(Shader::isTypeName("jasper::resource::Shader"));
    EXPECT_FALSE(Shader::isTypeName("jasper::resource::Texture"));
    s->release();
    LitFormat::getInstance()->destroyInstance();
    TexturedFormat::getInstance()->destroyInstance();
}

TEST(JasperShader, BuildBindsTheFormatsParameters)
{
    StartedDevice device;
    ASSERT_EQ(device.status, 0u);
    ResourceManager::create(false);
    LogCapture log;

    Shader* vs = ResourceManager::getInstance()->createVertexShader(
        "lit", kVertex, std::uint32_t(std::strlen(kVertex) + 1), LitFormat::getInstance(), nullptr, 8);
    Shader* ps = ResourceManager::getInstance()->createPixelShader(
        "textured", kPixel, std::uint32_t(std::strlen(kPixel) + 1), TexturedFormat::getInstance(), nullptr, 9);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ps, nullptr);
    // Calls the build directly, so this test needs no sync list and no frame.
    vs->runUpdate();
    ps->runUpdate();
    // Declared names that the program lacks are no error: the build stays silent about them. The
    // call to front() is evaluated only when the check fails, so an empty list is not read.
    EXPECT_TRUE(log.logger.messages.empty()) << log.logger.messages.front();
    ASSERT_NE(vs->getDeviceShader(), nullptr);
    EXPECT_NE(vs->getDeviceShader()->getVertexShader(), nullptr);
    EXPECT_EQ(vs->getSource(), nullptr); // freed once built

    ASSERT_NE(vs->findParameter(0), nullptr);
    EXPECT_EQ(vs->findParameter(0)->handle, 0); // the record index of a constant
    EXPECT_EQ(vs->findParameter(1), nullptr);   // CameraPosition: not referenced
    EXPECT_NE(vs->findParameter(2), nullptr);
    EXPECT_EQ(vs->findParameter(3), nullptr);
    EXPECT_EQ(vs->findParameter(4), nullptr); // never declared
    EXPECT_EQ(vs->findParameter(5), nullptr); // not in the program
    EXPECT_EQ(vs->findParameter(99), nullptr);
    EXPECT_TRUE(vs->usesSemanticParameters());

    // The usage combines what the format declares with what this shader bound. Light 0 gives bit
    // 0, so the mask is 1; with light 3 bound too it would be 9.
    const jasper::resource::ShaderFormat::Usage usage = LitFormat::getInstance()->getUsage(*vs);
    EXPECT_EQ(usage.cameraPosition, 0);
    EXPECT_EQ(usage.lightPositions, 1u); // bit 3 dropped: the shader lacks PLightPosition3
    EXPECT_EQ(usage.lightDirections, 0u);

    ASSERT_NE(ps->findParameter(0), nullptr);
    EXPECT_EQ(ps->findParameter(0)->handle, 2); // a sampler's unit
    EXPECT_TRUE(ps->isTextureParameter(0));
    EXPECT_FALSE(ps->isTextureParameter(1));
    EXPECT_FALSE(ps->isTextureParameter(7));
    EXPECT_FALSE(ps->usesSemanticParameters());

    // Rebuilding from new source repeats the whole build.
    const char flat[] = "float4 Colour;\nfloat4 main() : COLOR { return Colour; }";
    ps->setSource(flat, sizeof flat, nullptr, 9);
    ps->runUpdate();
    // Slot 0 was Diffuse, which the new program no longer has. Colour is now its first constant,
    // record 0.
    EXPECT_EQ(ps->findParameter(0), nullptr);
    EXPECT_EQ(ps->findParameter(1)->handle, 0);

    vs->releaseCommitRef();
    ps->releaseCommitRef();
    EXPECT_EQ(ResourceManager::getInstance()->findVertexShader("lit"), nullptr);
    ResourceManager::destroy();
    LitFormat::getInstance()->destroyInstance();
    TexturedFormat::getInstance()->destroyInstance();
}

TEST(JasperShader, ShaderIdsCountAndSkipHeldOnes)
{
    ResourceManager::create(false);
    LogCapture log;
    ResourceManager* m = ResourceManager::getInstance();
    // Not a valid program, which does no harm here because no update runs and nothing is compiled.
    // The length 2 counts the terminator.
    const char src[] = "x";
    Shader* a = m->createVertexShader("a", src, 2, nullptr, nullptr, 0);
    Shader* b = m->createVertexShader("b", src, 2, nullptr, nullptr, 0);
    Shader* p = m->createPixelShader("a", src, 2, nullptr, nullptr, 0);
    EXPECT_EQ(a->getShaderId(), 0);
    EXPECT_EQ(b->getShaderId(), 1);
    EXPECT_EQ(p->getShaderId(), 0); // pixel shaders count on their own
    // An existing name gives back the same shader and adds a commit: two commits and the manager's
    // own reference make 3.
    EXPECT_EQ(m->createVertexShader("a", src, 2, nullptr, nullptr, 0), a);
    EXPECT_EQ(a->getCommitCount(), 2);
    EXPECT_EQ(a->getRefCount(), 3);
    a->releaseCommitRef();
    a->releaseCommitRef();
    EXPECT_EQ(m->findVertexShader("a"), nullptr);
    EXPECT_EQ(m->createVertexShader(nullptr, src, 2, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(log.logger.saw("[oreGfx] invalid argument.\n      >   EXP  : pname\n"
                               "      >   FILE : src/jasper/resource/ResourceManager : 1018"));
    b->releaseCommitRef();
    p->releaseCommitRef();
    ResourceManager::destroy();

    // With kept references a shader given back with release stays shared.
    ResourceManager::create(true);
    Shader* kept = ResourceManager::getInstance()->createVertexShader("kept", src, 2, nullptr, nullptr, 0);
    // Drops the creator's reference but not the commit, so the manager still finds the shader.
    kept->release();
    EXPECT_EQ(ResourceManager::getInstance()->findVertexShader("kept"), kept);
    ResourceManager::destroy(); // uncommits and deletes it without a report
    EXPECT_FALSE(log.logger.saw("not commited"));
}
