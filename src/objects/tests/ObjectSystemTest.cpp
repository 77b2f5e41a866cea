// Tests of the registry: start and stop, flags, pending registration, class ids, libraries, plug-ins.
#include "TestSchema.h"

#include "objects/Libobsidian.h"
#include "objects/ObjectSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

using obsidian::ClassObject;
using obsidian::ObjectSystem;

namespace {

// Every test runs on a fresh start of the object library.
class ObjectSystemTest : public testing::Test {
protected:
    // A zero argument sets no flag and masks none, so each fixture test begins without the
    // optional checks.
    void SetUp() override { obsidian::initialize(0); }
    void TearDown() override
    {
        // Starts are counted, so a single terminate would leave the system running if a test had
        // started it again. The loop brings the count to zero, which the tests asserting a null
        // instance at their start depend on.
        while (obsidian::getStartCount() > 0)
            obsidian::terminate();
    }
    // Dereferences without a check, so it may be used only while the system runs, that is between
    // SetUp and the last terminate.
    ObjectSystem& system() { return *ObjectSystem::getInstance(); }
};

// Counts its own registrations, so a test can tell whether the constructor registered it at once
// or left it pending.
class LateRegister : public obsidian::SelfRegister {
public:
    LateRegister()
    {
        // With no system running the object stays pending. The virtual call from this constructor
        // reaches LateRegister's own override, and calls is already zero by then because member
        // initializers run before the body.
        if (ObjectSystem::getInstance() != nullptr)
            registerSelf();
    }
    void registerSelf() override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(ObjectSystemStartTest, FlagsAreMaskedByTheirUpperHalf)
{
    // The flags are taken from the first start only, so a system left running by an earlier test
    // would make the checks below meaningless.
    ASSERT_EQ(ObjectSystem::getInstance(), nullptr);
    // 5 is bits 0 and 2 with an empty upper half, so nothing is masked: bit 0 turns the CRC check
    // on, bit 2 selects the box report, and bit 1, the library check, stays off.
    obsidian::initialize(5);
    EXPECT_TRUE(obsidian::isCheckCrc());
    EXPECT_FALSE(obsidian::isCheckLibraries());
    EXPECT_EQ(ore::Platform::getReportHook(), &ore::Platform::boxReport);
    obsidian::terminate();

    obsidian::initialize(0x10003); // bit 16 clears bit 0: like 2
    EXPECT_TRUE(obsidian::isCheckLibraries());
    EXPECT_FALSE(obsidian::isCheckCrc());
    // Bit 2 is not set in 0x10003, so reports go to the printing hook.
    EXPECT_EQ(ore::Platform::getReportHook(), &ore::Platform::printReport);
    obsidian::terminate();
    EXPECT_EQ(ObjectSystem::getInstance(), nullptr);
}

// Walks the start count through 1, 2, 1, 0 and once more 0. The instance must stay the same object
// until the count first reaches zero.
TEST(ObjectSystemStartTest, OnlyTheLastTerminateStops)
{
    obsidian::initialize(0);
    ObjectSystem* first = ObjectSystem::getInstance();
    ASSERT_NE(first, nullptr);
    obsidian::initialize(1); // only counts: the flags of the first start stay
    EXPECT_EQ(ObjectSystem::getInstance(), first);
    EXPECT_EQ(ore::Platform::getReportHook(), &ore::Platform::printReport);
    EXPECT_EQ(obsidian::getStartCount(), 2);
    obsidian::terminate();
    EXPECT_EQ(ObjectSystem::getInstance(), first);
    obsidian::terminate();
    EXPECT_EQ(ObjectSystem::getInstance(), nullptr);
    obsidian::terminate(); // an extra stop is ignored
    EXPECT_EQ(obsidian::getStartCount(), 0);
}

TEST_F(ObjectSystemTest, PendingRegistrationsRunAtStartAndLateOnesAtOnce)
{
    // The test schema's registration objects were made before main: pending.
    ClassObject* node = system().findClass("demo::Node");
    ASSERT_NE(node, nullptr);
    // Lookup by name and ensureClass must give the same object, since classes are compared by
    // address throughout.
    EXPECT_EQ(node, demo::Node::ensureClass());
    EXPECT_EQ(node->getParent(), obsidian::Object::ensureClass());
    EXPECT_EQ(system().findClass("demo::Leaf")->getParent(), node);
    EXPECT_NE(system().findLibrary("demo"), nullptr);

    // The fixture has already started the system, so this constructor takes the immediate path and
    // nothing is left to run later.
    LateRegister late;
    EXPECT_EQ(late.calls, 1);
    EXPECT_FALSE(late.isPending());
}

TEST_F(ObjectSystemTest, ClassIdsFollowRegistrationOrderAndDuplicatesGetNone)
{
    // Taken before this test adds its own classes, so it is the highest id handed out so far and
    // the base for the next one.
    const obsidian::s32 count = system().getClassCount();
    // Ids start at 1, so the vector has one slot more than there are classes and slot 0 stays
    // unused.
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
    for (const char* name : {"obsidian::Object", "obsidian::FieldObject", "demo::Node", "demo::Leaf",
                             "obsidian::PrimitiveField<s32>", "demo::_idField"}) {
        ClassObject* c = system().findClass(name);
        ASSERT_NE(c, nullptr) << name;
        // Both bounds are asserted, not just expected, because the id indexes the vector right
        // below and a value such as -1 would reach outside it.
        ASSERT_GE(c->getId(), 1);
        ASSERT_LE(c->getId(), count);
        EXPECT_FALSE(seen[static_cast<std::size_t>(c->getId())]) << name;
        seen[static_cast<std::size_t>(c->getId())] = true;
    }
    // A class registered later gets the next id; a second one of its name none.
    auto* first = new ClassObject("demo::Extra", demo::Libdemo::get(), nullptr);
    system().registerClass(first, obsidian::Object::ensureClass());
    EXPECT_EQ(first->getId(), count + 1);
    auto* second = new ClassObject("demo::Extra", demo::Libdemo::get(), nullptr);
    system().registerClass(second, obsidian::Object::ensureClass());
    // The refused class keeps the id -1 and does not replace the first in the name map, yet it is
    // linked under its parent. Code that walks the children can therefore meet a class that
    // findClass does not return.
    EXPECT_EQ(second->getId(), -1);
    EXPECT_EQ(system().findClass("demo::Extra"), first);
    EXPECT_EQ(obsidian::Object::ensureClass()->getFirstChild(), second); // newest first, still linked
    EXPECT_EQ(system().findClass("demo::Missing"), nullptr);
    EXPECT_EQ(system().findLibrary("missing"), nullptr);
}

TEST_F(ObjectSystemTest, LibrariesAndTheirAcceptedVersions)
{
    obsidian::LibraryBase* core = system().findLibrary("obsidian");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core, obsidian::Libobsidian::get());
    EXPECT_EQ(core->getVersion(), 1005u);
    // Both ends of the accepted range, 1000 and 1005, are inclusive; the two checks after them
    // probe one step outside each end.
    EXPECT_TRUE(core->acceptsVersion(1000));
    EXPECT_TRUE(core->acceptsVersion(1005));
    EXPECT_FALSE(core->acceptsVersion(999));
    EXPECT_FALSE(core->acceptsVersion(1006));
    EXPECT_EQ(obsidian::ObjectSystem::getVersion(), 0x10000u);

    obsidian::LibraryBase* demoLibrary = system().findLibrary("demo");
    ASSERT_NE(demoLibrary, nullptr);
    EXPECT_EQ(system().getLibraryEntry(demoLibrary->getIndex()), demoLibrary);
    system().registerLibrary(demoLibrary); // already there: nothing
    system().registerLibrary(nullptr);
    const obsidian::s32 entries = system().getLibraryEntryCount();
    // demoLibrary dangles after this call and must not be used again. The entry count does not
    // shrink, so the indices of other libraries need not move.
    system().unregisterLibrary(demoLibrary); // deleted, its entry marked
    EXPECT_EQ(system().getLibraryEntryCount(), entries);
    EXPECT_EQ(system().findLibrary("demo"), nullptr);
    // The getter makes and registers a new one.
    EXPECT_NE(demo::Libdemo::get(), nullptr);
    // Holds only because the getter ran just before; looking up a name does not create a library.
    EXPECT_NE(system().findLibrary("demo"), nullptr);
}

TEST(ObjectSystemDeathTest, ObsoleteSystemEndsTheProgram)
{
    // This style runs the test binary anew for the child process instead of continuing from a
    // plain fork, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 0xFFFF is one below the system's version 0x10000, the nearest value that must fail. The text
    // is matched against what the child writes to stderr.
    EXPECT_EXIT(obsidian::checkSystemVersion(0xFFFF), testing::ExitedWithCode(1), "obsolete system!");
    obsidian::checkSystemVersion(0x10000); // returns
}

TEST_F(ObjectSystemTest, PluginModuleRegistersItsClassAndBadModulesAreSkipped)
{
    // Loaded at start from the program's directory, where the build puts it.
    ClassObject* gadget = system().findClass("plugin::Gadget");
    ASSERT_NE(gadget, nullptr);
    ASSERT_NE(system().findLibrary("plugin"), nullptr);
    obsidian::Object* object = gadget->create();
    ASSERT_NE(object, nullptr);
    obsidian::FieldObject* size = gadget->findField("_size");
    ASSERT_NE(size, nullptr);
    // The plug-in's class has no header here, so the value is reached through its field
    // description. The cast relies on _size being declared as s32, and 42 is the default given in
    // the plug-in's record. The address lies inside the object, so it is read before the release.
    EXPECT_EQ(*static_cast<obsidian::PrimitiveField<obsidian::s32>*>(size)->valueAddress(object), 42);
    object->release();
}

TEST(PluginLoadTest, UnloadableFilesAreSkippedAndTheDirectoryIsRestored)
{
    char program[PATH_MAX];
    // readlink does not terminate its result, so one byte is held back for the zero written below.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    ASSERT_GT(length, 0);
    program[length] = 0;
    std::string directory(program);
    // Cuts the program name and the slash before it: /a/b/test becomes /a/b.
    directory.resize(directory.rfind('/'));
    const std::string broken = directory + "/aaa_not_a_library.oll";
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a library", file);
    std::fclose(file);

    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    // Moves away from the program's directory, so a start that changed directory without going
    // back would be noticed below.
    ASSERT_EQ(chdir("/"), 0);
    obsidian::initialize(0);
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, "/");
    // The broken file beside it must not keep the real plug-in from loading.
    EXPECT_NE(ObjectSystem::getInstance()->findClass("plugin::Gadget"), nullptr);
    obsidian::terminate();
    std::remove(broken.c_str());
    ASSERT_EQ(chdir(before), 0);
}

TEST_F(ObjectSystemTest, UnregisteringAClassKeepsTheMapUsable)
{
    auto* extra = new ClassObject("demo::Zeta", demo::Libdemo::get(), nullptr);
    system().registerClass(extra, obsidian::Object::ensureClass());
    auto* child = new ClassObject("demo::ZetaChild", demo::Libdemo::get(), nullptr);
    system().registerClass(child, extra);
    // Takes the child along, so neither pointer may be dereferenced from here on.
    system().unregisterClass(extra); // with its subtree
    EXPECT_EQ(system().findClass("demo::Zeta"), nullptr);
    EXPECT_EQ(system().findClass("demo::ZetaChild"), nullptr);
    EXPECT_NE(system().findClass("demo::Node"), nullptr); // the others are still found
    EXPECT_NE(system().findClass("obsidian::Object"), nullptr);
    // The class must also be gone from its parent's child list, not just from the name map. extra
    // is compared as an address only.
    for (ClassObject* c = obsidian::Object::ensureClass()->getFirstChild(); c != nullptr; c = c->getNextSibling())
        EXPECT_NE(c, extra);
}
