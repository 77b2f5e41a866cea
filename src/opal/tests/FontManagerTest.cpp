// Font manager: slots, drivers, registration, and an initialisation failure that is reported as one.
#include <gtest/gtest.h>

#include "FakeFont.h"
#include "opal/FontManager.h"
#include "opal/FontText.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/TextMesh.h"

using namespace opal;

namespace {
struct ManagerScope {
    ManagerScope(std::uint32_t enc, std::uint16_t slots) { ok = FontManager::create(enc, slots); }
    ~ManagerScope() { FontManager::destroy(); }
    bool ok;
};
} // namespace

TEST(FontManager, InitialisationFailureIsReturned)
{
    {
        ManagerScope scope(1, 0);
        EXPECT_FALSE(scope.ok);
        ASSERT_NE(FontManager::getInstance(), nullptr); // stays, without slots
        EXPECT_FALSE(FontManager::getInstance()->initialized());
        EXPECT_EQ(FontManager::getInstance()->getGlyph(0, GlyphAttr{}), nullptr);
        EXPECT_FALSE(FontManager::create(1, 5)); // a second create is refused
    }
    ManagerScope one(1, 1);
    EXPECT_TRUE(one.ok);
}

TEST(FontManager, SlotsAndDrivers)
{
    ManagerScope scope(1, 5);
    ASSERT_TRUE(scope.ok);
    FontManager* m = FontManager::getInstance();
    EXPECT_EQ(m->getTextEncoding(), 1u);
    EXPECT_EQ(m->getEscapeChar(), '$');
    opal_test::FakeResource r;
    EXPECT_FALSE(m->openSlot(1, &r)); // no driver of its kind yet
    auto* d = new opal_test::FakeDriver;
    ASSERT_TRUE(m->registerDriver(d));
    opal_test::FakeDriver second;
    EXPECT_FALSE(m->registerDriver(&second)); // the first of a type name stays
    EXPECT_FALSE(m->registerDriver(nullptr));
    EXPECT_TRUE(m->openSlot(1, &r));
    EXPECT_FALSE(m->openSlot(1, &r));
    EXPECT_FALSE(m->openSlot(5, &r));
    EXPECT_FALSE(m->openSlot(2, nullptr));
    ASSERT_EQ(m->getMeshCreator()->textures().size(), 1u);
    EXPECT_EQ(m->getMeshCreator()->textures()[0].slots, 2048u);
    GlyphAttr a;
    a.nCode = 'A';
    const FontGlyph* g = m->getGlyph(1, a);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->nSlot, 1);
    EXPECT_EQ(m->getGlyph(4, a), nullptr); // empty slot
    EXPECT_EQ(m->getGlyph(5, a), nullptr); // invalid id, reported
    EXPECT_EQ(m->findGaijiCode("heart"), 0);
    EXPECT_EQ(m->findGaijiSprite("opal_npc"), nullptr);
    EXPECT_EQ(m->closeSlot(1), &r);
    EXPECT_TRUE(m->getMeshCreator()->textures().empty());
    EXPECT_EQ(m->closeSlot(1), nullptr);
}

TEST(FontManager, ObjectsRegisterOnceAndGetOnePoolPerTexture)
{
    ManagerScope scope(1, 5);
    FontManager* m = FontManager::getInstance();
    auto* d = new opal_test::FakeDriver;
    m->registerDriver(d);
    opal_test::FakeResource r;
    {
        FontText early(1, 0, 16, false); // registered before the slot opened: no pool
        EXPECT_TRUE(early._mapVertices.empty());
        m->openSlot(1, &r);
        EXPECT_EQ(early.createTextMesh(0)->_vecMeshes.size(), 0u); // the missing pool stops the build
        m->rebuildAll();
        EXPECT_EQ(early._mapVertices.size(), 1u);
        ASSERT_EQ(early._mapTextMeshes.size(), 1u);
        EXPECT_EQ(early._mapTextMeshes.begin()->second->_vecMeshes.size(), 1u);
        EXPECT_FALSE(m->registerFontObject(&early));
        FontText late(1, 0, 16, false);
        EXPECT_EQ(late._mapVertices.size(), 1u);
        EXPECT_EQ(late._mapVertices.begin()->second.sizeBytes, 2048u * 20 * 12);
    }
    m->closeSlot(1);
}

// Every outline slot draws on the back-end's one page: closing one slot keeps the page for the others.
TEST(FontManager, SharedPageStaysWhileAnotherSlotUsesIt)
{
    ManagerScope scope(1, 5);
    ASSERT_TRUE(scope.ok);
    FontManager* m = FontManager::getInstance();
    ASSERT_TRUE(m->registerDriver(new opal_test::FakeDriver));
    opal_test::FakeResource a, b;
    ASSERT_TRUE(m->openSlot(1, &a));
    ASSERT_TRUE(m->openSlot(2, &b));
    ASSERT_EQ(m->getMeshCreator()->textures().size(), 1u);
    EXPECT_EQ(m->closeSlot(1), &a);
    EXPECT_EQ(m->getMeshCreator()->textures().size(), 1u);
    {
        FontText text(2, 0, 16, false);
        EXPECT_EQ(text._mapVertices.size(), 1u); // a new object still gets a pool for the page
    }
    EXPECT_EQ(m->closeSlot(2), &b);
    EXPECT_TRUE(m->getMeshCreator()->textures().empty());
}
