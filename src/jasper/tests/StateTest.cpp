// Render states: defaults, record set-up, limits of the enumerated setters, copies at the sync point, parameters.
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/Records.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"

using jasper::resource::State;

// Exercises State, which packs its render settings into a few words and keeps an update-side and a
// draw-side copy of them. Ordinary setters change the update side and queue a copy; the sync
// point, run here by RendererLists::frame, carries the change to the draw side. Some fields are
// read by shifting the packed words, so moving a field means changing the shifts here. Named
// parameters and texture slots hang on the same object, and releasing a State takes more than one
// frame to reach the textures.
TEST(JasperState, DefaultsAndSortIds)
{
    State* state = State::create();
    EXPECT_TRUE(state->isDepthTestEnable());
    EXPECT_TRUE(state->isDepthWriteEnable());
    EXPECT_FALSE(state->alphaBlendFlag());
    EXPECT_EQ(state->getBlendSrc(), jasper::BlendFactor_SrcAlpha);
    // The blend word holds the source factor in bits 0 to 4 and this second factor in bits 5 to 9.
    // Bits 10 to 13 carry the operation and bits 28 to 30 the cull mode, as later tests read them.
    EXPECT_EQ((state->getStateParam().blend >> 5) & 31, std::uint32_t(jasper::BlendFactor_InvSrcAlpha));
    EXPECT_EQ(state->getCullMode(), jasper::CullMode_CW);
    EXPECT_EQ(state->getStencilFunc(), jasper::CmpFunc_Always);
    EXPECT_EQ(state->getDepthFunc(), jasper::CmpFunc_LessEqual);
    EXPECT_EQ((state->getStateParam().depthStencil >> 20) & 7, std::uint32_t(jasper::FillMode_Solid));
    EXPECT_EQ(state->getColorWriteMask(), 15);
    EXPECT_EQ(state->getStateParam().flags & 64, 64u); // separate alpha blend

    // Sort ids wrap at 4096: the 4097th State gets the first one's id.
    const std::uint32_t first = state->getSortId();
    // Together with the State above this uses up 4096 ids. Releasing a State does not return its
    // id, and comparing with first keeps the check independent of how many States earlier tests
    // made.
    for (int i = 1; i < 4096; ++i)
        State::create()->release();
    State* wrapped = State::create();
    EXPECT_EQ(wrapped->getSortId(), first);
    wrapped->release();
    state->release();
}

TEST(JasperState, FromARecord)
{
    jasper::resource::StateRecordValues record;
    // Fill type 2 turns on alpha test and alpha blend and switches depth writes off; type 7,
    // further down, leaves both alpha flags clear.
    record.fillType = 2;
    record.blendFactorSrc = 12;
    record.cullMode = 5;
    // Just the low byte survives: 0x1234 becomes 0x34.
    record.alphaRef = 0x1234;
    record.blendOperation = 7;
    record.shaderName = "lambert";
    // The second field selects the value used: 0 the float, 1 the integer, 2 the vector, 3 the
    // string.
    record.parameters = {{"gloss", 0, 0.5f, 0, {}, ""}, {"count", 1, 0, 7, {}, ""},
                         {"tint", 2, 0, 0, {1, 2, 3, 4}, ""}, {"map", 3, 0, 0, {}, "env"}};
    State* state = State::create();
    ASSERT_TRUE(state->setFromRecord(record));
    EXPECT_TRUE(state->alphaTestFlag());
    EXPECT_TRUE(state->alphaBlendFlag());
    EXPECT_TRUE(state->isDepthTestEnable());
    EXPECT_FALSE(state->isDepthWriteEnable());
    EXPECT_EQ(state->getBlendSrc(), jasper::BlendFactor_One); // 12 is not a record factor
    EXPECT_EQ(state->getCullMode(), jasper::CullMode_CCW);    // 5 becomes 1
    EXPECT_EQ(state->getAlphaRef(), 0x34);
    // Operation 7 is past the five known ones and falls back to 0.
    EXPECT_EQ((state->getStateParam().blend >> 10) & 15, 0u);
    EXPECT_STREQ(state->getShaderName(), "lambert");
    // Three, not four: the string parameter goes to the static ones and is looked up there.
    EXPECT_EQ(state->getUserParameterNumber(), 3u);
    EXPECT_FLOAT_EQ(state->getUserParameter("gloss")->getFloat(), 0.5f);
    EXPECT_EQ(state->getUserParameter("count")->getS32(), 7);
    EXPECT_EQ(state->getUserParameter("tint")->getVector4(), agate::Vector4(1, 2, 3, 4));
    EXPECT_STREQ(state->getStaticUserParameter("map")->getStr(), "env");
    state->release();

    record.fillType = 7;
    record.parameters.clear();
    state = State::create();
    state->setFromRecord(record);
    EXPECT_FALSE(state->alphaTestFlag());
    EXPECT_FALSE(state->alphaBlendFlag());
    EXPECT_EQ(state->getStateParam().flags & 3, 0u);
    state->release();
}

TEST(JasperState, EnumeratedSettersRefuseValuesOutsideTheirTables)
{
    jasper_test::LogCapture log;
    State* state = State::create();
    // Lambdas without captures convert to plain function pointers, so one table can hold setters
    // of different enum types. The limit is the first refused value, and the expression is the
    // condition quoted in the report.
    struct Case {
        void (*set)(State*, std::uint32_t);
        std::uint32_t limit;
        const char* expression;
    } cases[] = {
        {[](State* s, std::uint32_t v) { s->setBlendSrc(jasper::BlendFactor(v)); }, 13,
         "factor < jasper::BlendFactor_Enum_Max"},
        {[](State* s, std::uint32_t v) { s->setBlendOp(jasper::BlendOp(v)); }, 5, "op < jasper::BlendOp_Enum_Max"},
        {[](State* s, std::uint32_t v) { s->setCullMode(jasper::CullMode(v)); }, 3,
         "cullmode < jasper::CullMode_Enum_Max"},
        {[](State* s, std::uint32_t v) { s->setStencilFunc(jasper::CmpFunc(v)); }, 8,
         "func < jasper::CmpFunc_Enum_Max"},
        {[](State* s, std::uint32_t v) { s->setStencilPassOp(jasper::StencilOp(v)); }, 8,
         "op < jasper::StencilOp_Enum_Max"},
        // The device's depth table has eight comparisons; 12 would index past it.
        {[](State* s, std::uint32_t v) { s->setDepthFunc(jasper::CmpFunc(v)); }, 8, "func < jasper::CmpFunc_Enum_Max"},
    };
    for (const Case& c : cases) {
        // A copy by value, since a reference would change with the setter. The memcmp below covers
        // the whole block, so a refused value must leave every field alone.
        const State::StateParam before = state->getStateParam();
        log.logger.messages.clear();
        c.set(state, c.limit);
        EXPECT_EQ(std::memcmp(&before, &state->getStateParam(), sizeof before), 0) << c.expression;
        ASSERT_EQ(log.logger.messages.size(), 1u) << c.expression;
        EXPECT_NE(log.logger.messages[0].find(std::string("[oreGfx] invalid argument.\n      >   EXP  : ") +
                                              c.expression),
                  std::string::npos);
        // This value must differ from the one already set, or no byte would change and the check
        // below would fail.
        c.set(state, c.limit - 1); // the last value of the table is taken
        EXPECT_NE(std::memcmp(&before, &state->getStateParam(), sizeof before), 0) << c.expression;
    }
    // GreaterEqual is value 7, left by the last row of the table.
    state->setDepthFunc(jasper::CmpFunc(12));
    EXPECT_EQ(state->getDepthFunc(), jasper::CmpFunc_GreaterEqual);
    state->release();
}

TEST(JasperState, ChangesReachTheDrawCopyAtTheSyncPoint)
{
    jasper_test::RendererLists lists;
    State* state = State::create();
    state->setCullMode(jasper::CullMode_None);
    state->setDepthBias(3);
    // Two changes share one queued copy, and the draw side keeps its old cull mode until the
    // frame.
    EXPECT_EQ(jasper::sync::SyncList::getInstance()->getCopyCount(), 1u);
    EXPECT_EQ((state->getDrawStateParam().blend >> 28) & 7, 0u);
    lists.frame();
    EXPECT_EQ((state->getDrawStateParam().blend >> 28) & 7, 2u);
    EXPECT_EQ(state->getDrawStateParam().depthBias, 3);
    // Direct setters write the draw copy at once.
    state->setBlendSrcDirect(jasper::BlendFactor_Zero);
    EXPECT_EQ(state->getDrawStateParam().blend & 31, 0u);
    EXPECT_EQ(state->getBlendSrc(), jasper::BlendFactor_SrcAlpha);
    state->release();
    lists.frame();
}

TEST(JasperState, UserParametersAndTextureSlots)
{
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    jasper::resource::StateRecordValues record;
    record.parameters = {{"a", 0, 1, 0, {}, ""}, {"b", 0, 2, 0, {}, ""}, {"c", 1, 0, 3, {}, ""}};
    State* state = State::create();
    state->setFromRecord(record);
    // Makes room for two more after the record's three, so the next two take indexes 3 and 4 and a
    // sixth parameter is refused.
    state->reserveUserParameters(2);
    state->addUserParameterFloat("d", 4);
    state->addUserParameterVector4("e", agate::Vector4(5, 5, 5, 5));
    EXPECT_EQ(state->getUserParameterIndex("e"), 4);
    EXPECT_EQ(state->getUserParameter(4)->getVector4(), agate::Vector4(5, 5, 5, 5));
    EXPECT_STREQ(state->getUserParameterName(3), "d");
    log.logger.messages.clear();
    state->addUserParameter("f", jasper::resource::ParameterType_Float);
    EXPECT_TRUE(log.logger.saw("out of range."));
    EXPECT_EQ(state->getUserParameterIndex("f"), -1);
    EXPECT_EQ(state->getUserParameterNumber(), 5u);

    log.logger.messages.clear();
    EXPECT_FALSE(state->setUserParameterFloat("nothing", 1));
    EXPECT_TRUE(log.logger.messages.empty());
    state->setUserParameterS32("a", 9); // a float parameter
    EXPECT_TRUE(log.logger.saw("wrong type."));
    EXPECT_FLOAT_EQ(state->getUserParameter("a")->getFloat(), 1.0f);
    EXPECT_EQ(state->getUserParameter(5), nullptr);

    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    state->setTextureNumber(2);
    state->setTexture(1, texture);
    state->setTexture(2, texture);
    EXPECT_TRUE(log.logger.saw("idx < _SyncTexturesNum"));
    EXPECT_EQ(state->getTexture(1), texture);
    EXPECT_EQ(state->getTexture(2), nullptr);
    state->addTextureRef(texture);
    state->addTextureRef(texture);
    // One reference from create, one from slot 1 and one from addTextureRef. Adding the same
    // texture twice stores it once, which is why index 1 below is empty.
    EXPECT_EQ(texture->getRefCount(), 3);
    EXPECT_EQ(state->getTextureRef(1), nullptr);
    state->release();
    lists.frame(); // the State, which gives up its parameters
    lists.frame(); // the parameters with their texture slots
    EXPECT_EQ(texture->getRefCount(), 1);
    texture->release();
}
