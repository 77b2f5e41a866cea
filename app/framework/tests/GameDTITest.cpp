// Type records, their roots and the four factory maps over every linked class table.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "FrameworkFixture.h"
#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "framework/ModeBoot.h"
#include "framework/ModePathTable.h"

namespace {

using fwtest::Framework;

// Walks a root's child list and returns the names as a set, checking on the way that each record
// points back to the root and has no children of its own. The insert check matters because a
// repeated name would vanish in the set and show only as a smaller count.
std::set<std::string> childrenOf(const app::GameDTIBase& root)
{
    std::set<std::string> names;
    for (const app::GameDTIBase* r = root.firstChild(); r; r = r->nextSibling()) {
        EXPECT_EQ(r->parent(), &root) << r->name();
        EXPECT_EQ(r->firstChild(), nullptr) << r->name();
        EXPECT_TRUE(names.insert(r->name()).second) << "two records named " << r->name();
    }
    return names;
}

TEST_F(Framework, EveryKindHasItsRecordsAndMapEntries)
{
    // Records and map entries are counted separately, so a class that has a record but was never
    // registered shows up as a difference between the two halves. A new mode class changes both
    // figures of 89 here and those in RegistrationNeedsTheMapOfItsKind.
    EXPECT_EQ(childrenOf(app::GameMode::typeRecord()).size(), 89u);
    EXPECT_EQ(childrenOf(app::GameScene::typeRecord()).size(), 31u);
    EXPECT_EQ(childrenOf(app::GameObject::typeRecord()).size(), 98u);
    EXPECT_EQ(childrenOf(app::GameEvent::typeRecord()).size(), 4u);

    EXPECT_EQ(app::ModeFactoryMap::getInstance()->size(), 89u);
    EXPECT_EQ(app::SceneFactoryMap::getInstance()->size(), 31u);
    EXPECT_EQ(app::ObjectFactoryMap::getInstance()->size(), 98u);
    EXPECT_EQ(app::EventFactoryMap::getInstance()->size(), 4u);
}

TEST_F(Framework, RootsAreUnparentedAndNamedAfterTheirBase)
{
    const app::GameDTIBase* roots[] = {&app::GameMode::typeRecord(), &app::GameScene::typeRecord(),
                                       &app::GameObject::typeRecord(), &app::GameEvent::typeRecord()};
    const char* names[] = {"ModeBase", "SceneBase", "ObjectBase", "EventBase"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(roots[i]->name(), names[i]);
        EXPECT_EQ(roots[i]->parent(), nullptr);
        // A root hangs in no list, so it has neither parent nor sibling; its classes are reached
        // through firstChild alone.
        EXPECT_EQ(roots[i]->nextSibling(), nullptr);
    }
    // A base answers with its root's name.
    app::GameMode mode;
    app::GameEvent event;
    EXPECT_STREQ(mode.getName(), "ModeBase");
    EXPECT_TRUE(event.isName("EventBase"));
}

// Every instance made by name answers to that name, and only to it.
template <class Map>
void expectEveryEntryCreatesItsClass(const app::GameDTIBase& root)
{
    // ASSERT_NE leaves only this helper, so a name that creates nothing ends the walk for its kind
    // while the caller still goes on to the next kind.
    for (const app::GameDTIBase* r = root.firstChild(); r; r = r->nextSibling()) {
        auto* made = Map::createByName(r->name());
        ASSERT_NE(made, nullptr) << r->name();
        EXPECT_STREQ(made->getName(), r->name());
        EXPECT_TRUE(made->isName(r->name()));
        // The added "X" catches a comparison that stops at the end of the class name, and the
        // root's name catches a class that still answers with its base's isName.
        EXPECT_FALSE(made->isName(std::string(r->name()) + "X"));
        EXPECT_FALSE(made->isName(root.name()));
        // createByName hands the instance over to the caller, so each one is deleted here before
        // the next is made.
        delete made;
    }
}

TEST_F(Framework, EveryRegisteredNameCreatesItsOwnClass)
{
    expectEveryEntryCreatesItsClass<app::ModeFactoryMap>(app::GameMode::typeRecord());
    expectEveryEntryCreatesItsClass<app::SceneFactoryMap>(app::GameScene::typeRecord());
    expectEveryEntryCreatesItsClass<app::ObjectFactoryMap>(app::GameObject::typeRecord());
    expectEveryEntryCreatesItsClass<app::EventFactoryMap>(app::GameEvent::typeRecord());
}

TEST_F(Framework, CreationByNameGivesTheClassOrNull)
{
    std::unique_ptr<app::GameMode> boot(app::ModeFactoryMap::createByName("ModeBoot"));
    ASSERT_NE(boot, nullptr);
    EXPECT_NE(dynamic_cast<app::ModeBoot*>(boot.get()), nullptr);
    EXPECT_EQ(app::ModeBoot::typeRecord().parent(), &app::GameMode::typeRecord());

    // Roots are not registered; names match exactly.
    EXPECT_EQ(app::ModeFactoryMap::createByName("ModeBase"), nullptr);
    EXPECT_EQ(app::ModeFactoryMap::createByName("modeboot"), nullptr);
    EXPECT_EQ(app::ModeFactoryMap::createByName("ModeBoot "), nullptr);
    EXPECT_EQ(app::SceneFactoryMap::createByName("ModeBoot"), nullptr); // another kind's name
    EXPECT_EQ(app::ModeFactoryMap::getInstance()->find("ModeInvalid"), nullptr);
}

TEST_F(Framework, EveryPathTableModeIsRegisteredButTheTwoRideModes)
{
    // A set, because the title roots recur in many rows and a missing name should be listed once.
    std::set<std::string> missing;
    for (std::uint32_t id = 0; id < app::kModePathRows; ++id)
        for (std::uint32_t d = 0; d < app::kModePathDepth; ++d) {
            const std::string name = app::ModePathTable[id][d];
            if (name != app::kModeInvalid && !app::ModeFactoryMap::getInstance()->find(name))
                missing.insert(name);
        }
    // The comparison is exact both ways: a further unregistered name fails it, and so does
    // registering one of these two.
    EXPECT_EQ(missing, (std::set<std::string>{"ModeDCP_RideSelect", "ModeDCP_RidePlaying"}));
}

TEST(FactoryMaps, RegistrationNeedsTheMapOfItsKind)
{
    // A plain TEST, without the Framework fixture, so no map exists at this point. That relies on
    // the fixture's TearDown having destroyed the factories of the tests that ran before.
    ASSERT_EQ(app::ModeFactoryMap::getInstance(), nullptr);
    EXPECT_TRUE(app::registerModeTypes()); // no map: nothing happens
    EXPECT_EQ(app::ModeFactoryMap::createByName("ModeBoot"), nullptr);

    app::ModeFactoryMap::create();
    EXPECT_TRUE(app::registerModeTypes());
    EXPECT_EQ(app::ModeFactoryMap::getInstance()->size(), 89u);
    EXPECT_TRUE(app::registerModeTypes()); // registering again replaces, never duplicates
    EXPECT_EQ(app::ModeFactoryMap::getInstance()->size(), 89u);
    EXPECT_EQ(app::SceneFactoryMap::getInstance(), nullptr);
    // Leaves no map behind for the tests that follow; lookups by name then give null again instead
    // of failing.
    app::ModeFactoryMap::destroy();
    EXPECT_EQ(app::ModeFactoryMap::createByName("ModeBoot"), nullptr);
}

TEST(TypeRecords, ANewRecordBecomesTheRootsFirstChild)
{
    // The records link themselves to the root in their constructor, newest first: after both lines
    // the list runs root, Second, First, null. A root of its own keeps these local records out of
    // the real class lists.
    app::GameDTIBase root("TestBase");
    app::GameDTIBase first("First", root);
    app::GameDTIBase second("Second", root);
    EXPECT_EQ(root.firstChild(), &second);
    EXPECT_EQ(second.nextSibling(), &first);
    EXPECT_EQ(first.nextSibling(), nullptr);
    EXPECT_EQ(first.parent(), &root);
}

} // namespace
