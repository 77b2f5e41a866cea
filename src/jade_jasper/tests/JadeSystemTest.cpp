// The animation system: id registry, name map, channel configuration and UV-scroll names.
#include <gtest/gtest.h>

#include "JadeTestSupport.h"
#include "basalt/LogCapture.h"

TEST(JadeSystem, RegistryIdsAndNames)
{
    // Three slots, so that the test can fill the registry. Valid ids run from 1 to 3.
    jade_test::JadeRun jade(3);
    jade::jadeSystem* s = jade.system;
    EXPECT_EQ(jade::jadeSystem::create(99, 1), s); // a second create does nothing
    EXPECT_EQ(s->getCapacity(), 3u);
    animfixture::AnimBuilder b;
    b.animationName = "same";
    jade::AnimDatabase* first = jade_test::load(b.file(), 1);
    jade::AnimDatabase* third = jade_test::load(b.file(), 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    // Asking for a free id does not reserve it: 2 is reported here and is still free for the load
    // with id 0 below, which means "pick one".
    EXPECT_EQ(s->allocFreeId(), 2u);
    EXPECT_EQ(jade_test::load(b.file(), 3), nullptr); // taken
    jade::AnimDatabase* second = jade_test::load(b.file(), 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->_id, 2u);
    // 0 doubles as the answer for a full registry.
    EXPECT_EQ(s->allocFreeId(), 0u);
    EXPECT_EQ(jade_test::load(b.file(), 0), nullptr); // none free
    EXPECT_EQ(s->get(3), third);
    EXPECT_EQ(s->findId("same"), 1u); // the first keeps the name
    {
        oreUtil::LogCapture log;
        EXPECT_EQ(s->get(0), nullptr);
        EXPECT_EQ(s->get(4), nullptr);
        EXPECT_FALSE(s->registerDatabase(nullptr, 2));
        EXPECT_TRUE(log.logger.saw("[oreAnim] idに0は指定できません\n"));
        EXPECT_TRUE(log.logger.saw("EXP  : id <= _maxAnimDatabaseNum"));
        EXPECT_TRUE(log.logger.saw("[oreAnim] invalid value AnimDatabase* pDB"));
    }
    // Unregistering the third removes the name although it maps to the first.
    third->release();
    EXPECT_EQ(s->findId("same"), 0u);
    EXPECT_EQ(s->get(1), first);
    EXPECT_EQ(s->allocFreeId(), 3u);
    first->release();
    // Ids 1 and 3 are free now and the lowest one wins.
    EXPECT_EQ(s->allocFreeId(), 1u);
    second->release();
}

TEST(JadeSystem, ChannelsAndUVScrollNames)
{
    jade_test::JadeRun jade;
    jade::jadeSystem* s = jade.system;
    EXPECT_STREQ(s->getOpacityName(), "opacity");
    // Before configureChannels the opacity channel has its own name and an empty mask; afterwards
    // it shares "diffuse" and is told apart by mask 8.
    EXPECT_EQ(s->getOpacityMask(), 0u);
    EXPECT_STREQ(s->getUVScrollName(4), "tsUVScrollIncandescence");
    EXPECT_STREQ(s->getUVScrollName(5), "");
    s->configureChannels();
    EXPECT_STREQ(s->getOpacityName(), "diffuse");
    EXPECT_EQ(s->getOpacityMask(), 8u);
    EXPECT_STREQ(s->getEmissiveName(), "incandescence");
    EXPECT_STREQ(s->getAmbientName(), "ambient");
    // Capturing starts after the configuration, so the first message belongs to the refused name.
    oreUtil::LogCapture log;
    s->setUVScrollName("x", 10);
    EXPECT_STREQ(s->getUVScrollName(10), "");
    ASSERT_FALSE(log.logger.messages.empty());
    // rfind with position 0 tests for a prefix; what follows "FILE : " depends on the build.
    EXPECT_EQ(log.logger.messages[0].rfind("1 [oreAnim] index is over the capasity.  EXP : index < _maxUVAnimNum  FILE : ", 0), 0u)
        << log.logger.messages[0];
}
