// The factory registry: replacement and lookup warnings exactly as written, and each factory destroyed once.
#include <gtest/gtest.h>

#include <string>

#include "basalt/LogCapture.h"
#include "zircon/ManagerFactory.h"
#include "zircon/resource/FactoryInterface.h"
#include "zircon/resource/FactoryManager.h"

namespace {

// Counts its own destructions in an int of the test, which shows that the registry owns the
// factories it is given and deletes each just once, either when a namesake replaces it or when the
// registry ends. The counters therefore have to outlive the registry. Its create returns the
// record unchanged, so a test can see that a call through the registry reached it.
struct CountingFactory : zircon::resource::FactoryInterface {
    CountingFactory(const char* name, int* deaths) : name(name), deaths(deaths) {}
    ~CountingFactory() override { ++*deaths; }
    void* create(const char*, const void* record) override { return const_cast<void*>(record); }
    const char* getName() const override { return name; }
    void destroy(void*) override {}
    const char* name;
    int* deaths;
};

// Compared as whole messages, number and file part included, so a change to any character of the
// report fails the tests.
const char* const kOverwrite =
    "1 [oreGfxUtil] overwrite factory.  EXP : false  FILE : ..\\..\\src\\zircon\\resource\\FactoryManager : 47";
const char* const kNotFound =
    "1 [oreGfxUtil] not found factory.  EXP : false  FILE : ..\\..\\src\\zircon\\resource\\FactoryManager : 93";

} // namespace

TEST(FactoryManager, ASecondFactoryUnderANameReplacesTheFirst)
{
    int firstDeaths = 0, secondDeaths = 0;
    {
        zircon::resource::FactoryManager registry;
        auto* first = new CountingFactory("Scene", &firstDeaths);
        auto* second = new CountingFactory("Scene", &secondDeaths);
        registry.add(first);
        // Capturing starts after the first add, so the list holds the replacement's message alone.
        oreUtil::LogCapture log;
        registry.add(second);
        ASSERT_EQ(log.logger.messages, std::vector<std::string>{kOverwrite});
        // The first factory is deleted during the replacing add, not at the registry's end, so its
        // pointer is dangling from here on.
        EXPECT_EQ(firstDeaths, 1);
        EXPECT_EQ(registry.find("Scene"), second);
        EXPECT_EQ(registry.getCount(), 1u);
        int record = 5;
        // createByName goes through the factory's create, which hands the record's address back.
        EXPECT_EQ(registry.find("Scene")->createByName("any", &record), &record);
    }
    // Still 1 after the registry is gone: the replaced factory was not deleted a second time.
    EXPECT_EQ(firstDeaths, 1);
    EXPECT_EQ(secondDeaths, 1);
}

TEST(FactoryManager, UnknownNamesAndOtherCasesAreNotFound)
{
    int deaths = 0;
    zircon::resource::FactoryManager registry;
    registry.add(new CountingFactory("SceneUnit", &deaths));
    // A name must match in case and over its full length: one differs in case, one is longer, one
    // is only a prefix and one is empty.
    for (const char* name : {"sceneunit", "SceneUnits", "Scene", ""}) {
        SCOPED_TRACE(name);
        // A new capture for each name shows that every failed lookup logs exactly one warning.
        oreUtil::LogCapture log;
        EXPECT_EQ(registry.find(name), nullptr);
        EXPECT_EQ(log.logger.messages, std::vector<std::string>{kNotFound});
    }
}

TEST(FactoryManager, TheManagerFactoryStandsApartUnderItsName)
{
    EXPECT_STREQ(zircon::ManagerFactory::getInstance().getName(), "Manager");
    EXPECT_EQ(&zircon::ManagerFactory::getInstance(), &zircon::ManagerFactory::getInstance());
    EXPECT_EQ(zircon::ManagerFactory::getInstance().create("Manager", nullptr), nullptr);
    // Both arrays must keep the same order and length, as the loop below compares them by index up
    // to 8.
    const char* const names[] = {zircon::resource::kFactorySceneSetLine, zircon::resource::kFactorySceneSet,
                                 zircon::resource::kFactorySceneUnit, zircon::resource::kFactorySubScene,
                                 zircon::resource::kFactoryScene, zircon::resource::kFactorySceneUnitManipulator,
                                 zircon::resource::kFactoryPostEffectManipulator,
                                 zircon::resource::kFactoryDebugManipulator};
    const char* const expected[] = {"SceneSetLine", "SceneSet", "SceneUnit", "SubScene", "Scene",
                                    "SceneUnitManipulator", "PostEffectManipulator", "DebugManipulator"};
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(names[i], expected[i]);
}
