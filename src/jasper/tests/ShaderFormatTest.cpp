// Shader formats: declarations, the hand-over of values to the shader command, usage and the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "jasper/resource/ShaderFormat.h"

using jasper::resource::FormatTemplate;
using jasper::resource::ShaderFormat;
using jasper::resource::ShaderFormatRegistry;
using jasper_test::LogCapture;

namespace {

// A format whose callback sets parameter 1 to the user argument.
class TestFormat : public FormatTemplate<TestFormat, 1> {
public:
    // Declares parameters by name, id and group, with id 3 left out on purpose of the checks on
    // gaps. The camera and light declarations take no group and end up in group 1 next to
    // WorldViewProj.
    TestFormat()
    {
        // isCreating() holds only while getInstance() is constructing the object, so it has to be
        // sampled here; the test sees false afterwards.
        creatingSeen = isCreating();
        setTextureNumber(1);
        addParameter("WorldViewProj", 0, 1);
        addParameter("Tint", 1, 0);
        addTexture("Diffuse", 2, 0);
        addCameraPosition("CameraPosition", 4);
        addLightPosition(0, "PLightPosition0", 5);
        addLightPosition(0, "PLightPositionAgain", 6); // ignored: light 0 is declared
        addLightDirection(3, "PLightDirection3", 7);
    }
    // Called during apply(), this points parameter 1 at the caller's user argument. The value
    // lasts for that one apply().
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void* userArg) override
    {
        setParameter(1, userArg);
    }
    bool creatingSeen = false;
};

// The template argument 0 makes this a format that is not a vertex shader, in contrast to the 1 of
// TestFormat. It declares no parameters.
class PixelFormat : public FormatTemplate<PixelFormat, 0> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

// Stands in for a shader command and writes each call down as text, so a test can compare the
// exact sequence. Clearing the shader member makes it answer that no shader is present.
struct RecordingCommand : jasper::resource::ShaderParameterSink {
    bool shader = true;
    std::vector<std::string> calls;
    bool hasShader() const override { return shader; }
    void reserve(std::uint32_t total, std::uint32_t samplers) override
    {
        calls.push_back("reserve " + std::to_string(total) + " " + std::to_string(samplers));
    }
    void startGroup(std::uint32_t g) override { calls.push_back("group " + std::to_string(g)); }
    void addParameter(std::uint32_t id, const void* value, std::uint32_t g) override
    {
        // Only whether the value is null is recorded, because the address itself differs from run
        // to run.
        calls.push_back("param " + std::to_string(id) + (value ? " set" : " null") + " " + std::to_string(g));
    }
};

} // namespace

TEST(ShaderFormat, DeclarationsGrowTheArrayAndFillGroups)
{
    LogCapture log;
    TestFormat* f = TestFormat::getInstance();
    EXPECT_TRUE(f->creatingSeen);
    EXPECT_FALSE(TestFormat::isCreating());
    EXPECT_EQ(TestFormat::getInstance(), f);
    EXPECT_TRUE(f->isVertexShader());
    // The array reaches up to the highest declared id, 7, so it has 8 entries, and the unused ids
    // 3 and 6 remain as entries without a name.
    EXPECT_EQ(f->getParameterCount(), 8u);
    EXPECT_EQ(f->getParameter(3).name, nullptr); // never declared
    EXPECT_EQ(f->getParameter(6).name, nullptr); // the second light 0
    EXPECT_EQ(f->getLightPositionMask(), 1u);
    // Light masks have one bit per light index, so direction light 3 sets bit 3.
    EXPECT_EQ(f->getLightDirectionMask(), 1u << 3);
    EXPECT_EQ(f->getCameraFlag(), 1);
    EXPECT_EQ(f->getParameter(2).texture, 1);
    EXPECT_EQ(f->getParameter(7).semantic, ShaderFormat::kLightDirection);
    EXPECT_EQ(f->getParameter(7).semanticIndex, 3);
    EXPECT_EQ(f->getGroup(1), (std::vector<std::uint32_t>{0, 4, 5, 7}));
    EXPECT_EQ(f->getGroup(0), (std::vector<std::uint32_t>{1, 2}));

    // Id 10 stretches the array to 11 entries. The null name after it is rejected before the array
    // grows, so id 12 leaves the count alone.
    f->addParameter("Far", 10, 2);
    EXPECT_EQ(f->getParameterCount(), 11u);
    f->addParameter(nullptr, 12, 0);
    EXPECT_EQ(f->getParameterCount(), 11u);
    EXPECT_TRUE(log.logger.saw("[oreGfx] invalid argument."));

    f->setName("test");
    // The second name is reported but still taken.
    f->setName("renamed");
    EXPECT_STREQ(f->getName(), "renamed");
    EXPECT_TRUE(log.logger.saw("0 [oreGfx] Name is already set.\n      >   EXP  : _pName == NULL\n"
                               "      >   FILE : src/jasper/resource/ShaderFormat : "));
    // With 11 entries the last valid id is 10, so 11 is the first one out of range.
    f->setParameter(11, &log);
    EXPECT_TRUE(log.logger.saw("[oreGfx] out of range.\n      >   EXP  : (u32)_ParamArray.size() > ID"));
    // The instance is shared by the tests, so it is destroyed here; otherwise the added "Far"
    // parameter would show up in the next test's counts.
    f->destroyInstance();
    EXPECT_FALSE(TestFormat::hasInstance());
}

TEST(ShaderFormat, ApplyHandsValuesOverGroupByGroup)
{
    TestFormat* f = TestFormat::getInstance();
    RecordingCommand command;
    f->prepareCommand(command);
    EXPECT_EQ(command.calls.at(0), "reserve 8 1");

    float matrix[16] = {};
    f->setParameter(0, matrix); // outside the callback: stays
    int user = 0;
    command.calls.clear();
    f->apply(command, nullptr, 0, nullptr, &user);
    // All five groups are started, even the empty ones, and ids without a declaration are skipped.
    // Parameter 1 is already set, so the callback runs before the values are handed over.
    EXPECT_EQ(command.calls, (std::vector<std::string>{"group 0", "param 1 set 0", "param 2 null 0", "group 1",
                                                       "param 0 set 1", "param 4 null 1", "param 5 null 1",
                                                       "param 7 null 1", "group 2", "group 3", "group 4"}));
    EXPECT_EQ(f->getParameter(1).value, nullptr); // set inside the callback: gone
    EXPECT_EQ(f->getParameter(0).value, matrix);

    command.calls.clear();
    // Without a shader, apply() sends nothing at all, not even the group starts.
    command.shader = false;
    f->apply(command, nullptr, 0, nullptr, &user);
    EXPECT_TRUE(command.calls.empty());
    f->destroyInstance();
}

TEST(ShaderFormat, RegistryDestroysEveryInstance)
{
    // The registry has to exist before the instances are made, so that they can register
    // themselves as they are constructed.
    ShaderFormatRegistry::create();
    TestFormat::getInstance();
    PixelFormat* pixel = PixelFormat::getInstance();
    EXPECT_FALSE(pixel->isVertexShader());
    pixel->reset(false); // a reset registers the format once only
    EXPECT_EQ(ShaderFormatRegistry::getInstance()->getCount(), 2u);
    // Destroying the registry also destroys the registered formats, so the pixel pointer must not
    // be used after this.
    ShaderFormatRegistry::destroy();
    EXPECT_FALSE(TestFormat::hasInstance());
    EXPECT_FALSE(PixelFormat::hasInstance());
}
