// The resource loader stepped frame by frame over a file source whose reads finish when the test says.
#include "GameLib/ResourceLoader.h"

#include <gtest/gtest.h>

#include "FakeFileSource.h"
#include "GameLib/IndexCreator.h"
#include "GameLib/Resource.h"
#include "GameLib/ResourceHandle.h"
#include "ReportCollector.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using glb_test::FakeFileSource;

// A handle that asks for its name at once and counts what it was given.
class NamedHandle : public glb::ResourceHandle {
public:
    // The request goes out from inside the constructor, so a test has to call setResourceLoader
    // before it makes a handle.
    explicit NamedHandle(const char* name) { requestName(name); }
    // Giving the name up on destruction is what lets the tests drop a reference, or abandon a
    // read, by resetting a handle.
    ~NamedHandle() override { releaseName(); }
    void onLoaded(glb::Resource* resource) override
    {
        // Counted so that a failed load can be told from one that delivered null: after a failure
        // the count is still 0.
        ++calls;
        given = resource;
    }
    int calls = 0;
    glb::Resource* given = nullptr;
};

// Enough for a .brm, which hands the four bytes back with size 4; the same bytes under a .jdc name
// are refused as invalid.
const std::vector<std::uint8_t> kBytes = {1, 2, 3, 4};

class ResourceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first number is the limit of reads running at once, the second the number of handle
        // indexes.
        ASSERT_TRUE(loader.init({5, 64}));
        glb::setResourceLoader(&loader);
    }
    // The loader is a member of the fixture, so the global pointer is cleared before the object
    // behind it is destroyed.
    void TearDown() override { glb::setResourceLoader(nullptr); }

    // Declared before the loader, which keeps its address: members are destroyed in reverse order,
    // so the source outlives the loader.
    FakeFileSource files;
    glb::ResourceLoader loader{&files};
    glb_test::ReportCollector reports;
};

TEST(ResourceKindTest, TheExtensionSelectsTheKind)
{
    // The text after the last dot decides, in either case of letters: "a.b.dds" gives 2 and
    // "S.MCN" gives 4. "dds" has no dot and counts as its own extension, while "a." has an empty
    // one and gives -1.
    const struct {
        const char* name;
        glb::ResourceKind kind;
    } cases[] = {{"a.tpo", 0}, {"a.jdc", 1}, {"b/c.dds", 2}, {"x.brm", 3}, {"S.MCN", 4}, {"t.Mcr", 5},
                 {"e.geo", 6}, {"e.gex", 6}, {"a.b.dds", 2}, {"dds", 2}, {"mcnx", -1}, {"a.txt", -1},
                 {"a.", -1},   {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(glb::kindOfName(c.name), c.kind) << c.name;
    EXPECT_EQ(glb::kindOfName("a." + std::string(255, 'x')), -1);
    // A long stem does no harm, since only the part after the dot is matched.
    EXPECT_EQ(glb::kindOfName(std::string(255, 'x') + ".dds"), 2);
    std::string ext;
    EXPECT_FALSE(glb::extensionOf("a." + std::string(256, 'b'), ext));
}

TEST(IndexCreatorTest, LowestFreeFirstAndTheCapacityHolds)
{
    // One more than 32, so a set kept in 32-bit words would need a second word for the last index.
    glb::IndexCreator indices(33);
    // Starts at a value outside the range, so an alloc that returned true without writing the
    // index would be noticed.
    std::uint32_t i = 99;
    for (std::uint32_t expected = 0; expected < 33; ++expected) {
        ASSERT_TRUE(indices.alloc(i));
        EXPECT_EQ(i, expected);
    }
    EXPECT_FALSE(indices.alloc(i));
    indices.free(7);
    indices.free(7); // twice: must not free a second one
    // Past the capacity of 33, so it must change nothing: 33 taken less the one real free leaves
    // 32.
    indices.free(40);
    EXPECT_EQ(indices.getUsed(), 32u);
    ASSERT_TRUE(indices.alloc(i));
    EXPECT_EQ(i, 7u);
    glb::IndexCreator none(0);
    EXPECT_FALSE(none.alloc(i));
}

TEST_F(ResourceLoaderTest, TwoHandlesOfOneNameShareOneReadAndOneResource)
{
    NamedHandle a("same.brm"), b("same.brm");
    loader.update();
    // Both handles asked before the first update, and the two requests for one name became a
    // single read.
    ASSERT_EQ(files.started, std::vector<std::string>{"same.brm"});
    EXPECT_FALSE(a.isLoaded());
    ASSERT_TRUE(files.complete("same.brm", kBytes));
    loader.update();
    EXPECT_TRUE(a.isLoaded());
    EXPECT_TRUE(b.isLoaded());
    ASSERT_NE(a.given, nullptr);
    EXPECT_EQ(a.given, b.given);
    // One reference for each handle that was given the resource.
    EXPECT_EQ(a.given->getRefCount(), 2u);
    std::uint32_t size = 0;
    ASSERT_NE(a.given->getBrambleBytes(size), nullptr);
    EXPECT_EQ(size, 4u);
    // A later handle of the name is served at once, without a read.
    NamedHandle c("same.brm");
    EXPECT_TRUE(c.isLoaded());
    EXPECT_EQ(c.given->getRefCount(), 3u);
    loader.update();
    EXPECT_EQ(files.started.size(), 1u);
    EXPECT_EQ(loader.getRequestCount(), 0u);
}

TEST_F(ResourceLoaderTest, AtMostFiveReadsAndTheSixthStartsWhenOneFinishes)
{
    // A slot freed by a name earlier in name order than the waiting one is
    // taken in the same pass, else in the next frame.
    const struct {
        const char* late;
        // Reads started in all once the update right after "c.brm" finishes has run. That pass
        // goes in name order: "g.brm" comes after the freed slot and starts at once, making 6,
        // while "a.brm" was already passed over, so the count stays 5 until the next update.
        std::size_t startedAfterFirstUpdate;
    } cases[] = {{"g.brm", 6}, {"a.brm", 5}};
    for (const auto& c : cases) {
        // Each case has its own source and loader, so the count of started reads begins at zero.
        FakeFileSource source;
        glb::ResourceLoader l(&source);
        ASSERT_TRUE(l.init({5, 64}));
        glb::setResourceLoader(&l);
        {
            // The handles live in an inner scope so that they release their names while this
            // loader is still the current one.
            std::vector<std::unique_ptr<NamedHandle>> handles;
            for (const char* n : {"b.brm", "c.brm", "d.brm", "e.brm", "f.brm"})
                handles.push_back(std::make_unique<NamedHandle>(n));
            l.update();
            // Asked for when all five slots are taken, so the next update must leave it waiting.
            handles.push_back(std::make_unique<NamedHandle>(c.late));
            l.update();
            EXPECT_EQ(source.started.size(), 5u);
            EXPECT_EQ(l.getActiveCount(), 5);
            ASSERT_TRUE(source.complete("c.brm", kBytes));
            l.update();
            EXPECT_EQ(source.started.size(), c.startedAfterFirstUpdate) << c.late;
            l.update();
            EXPECT_EQ(source.started.size(), 6u) << c.late;
            EXPECT_EQ(l.getActiveCount(), 5);
            // Every arrival order loads every handle.
            for (const char* n : {c.late, "f.brm", "d.brm", "b.brm", "e.brm"}) {
                ASSERT_TRUE(source.complete(n, kBytes)) << n;
                l.update();
            }
            for (auto& h : handles)
                EXPECT_TRUE(h->isLoaded()) << h->getName();
            EXPECT_EQ(l.getActiveCount(), 0);
            EXPECT_EQ(l.getRequestCount(), 0u);
        }
        // Lets the loader deal with the resources that the handles released at the end of the
        // scope.
        l.update();
        // The local loader is about to go out of scope, so the fixture's is made current again
        // first.
        glb::setResourceLoader(&loader);
    }
}

TEST_F(ResourceLoaderTest, AFailedReadOrBadBytesLeaveTheHandlesUnloadedAndAreReported)
{
    // Two ways to fail: a read that ends in an error, and a read that succeeds with bytes that do
    // not fit the kind.
    NamedHandle unread("gone.brm"), bad("bad.mcn");
    loader.update();
    ASSERT_TRUE(files.fail("gone.brm"));
    ASSERT_TRUE(files.complete("bad.mcn", {0xDE, 0xAD}));
    loader.update();
    EXPECT_FALSE(unread.isLoaded());
    EXPECT_FALSE(bad.isLoaded());
    // onLoaded is not called for a failure, so a handle learns of it only by staying unloaded.
    EXPECT_EQ(unread.calls + bad.calls, 0);
    EXPECT_EQ(loader.findResource("gone.brm"), nullptr);
    EXPECT_EQ(loader.findResource("bad.mcn"), nullptr);
    EXPECT_EQ(loader.getActiveCount(), 0);
    EXPECT_EQ(loader.getRequestCount(), 0u);
    EXPECT_TRUE(reports.saw("\"gone.brm\" could not be read"));
    EXPECT_TRUE(reports.saw("\"bad.mcn\" does not hold"));
}

TEST_F(ResourceLoaderTest, RefusedNamesMakeNoRequest)
{
    // A name without "." is its own extension.
    NamedHandle unknown("notes.txt"), empty(""), noDot("BRM"), noDotOther("texture"), anime("walk.jdc");
    loader.update();
    // Two of the five names select a kind. The reads start in name order, where capitals sort
    // before small letters.
    EXPECT_EQ(files.started, (std::vector<std::string>{"BRM", "walk.jdc"}));
    EXPECT_FALSE(empty.isRequested());
    // The index belongs to the handle and not to the request, so an empty name still takes one.
    EXPECT_TRUE(empty.hasIndex());
    files.complete("walk.jdc", kBytes);
    loader.update();
    EXPECT_FALSE(anime.isLoaded()); // bytes that make no animation database
    EXPECT_TRUE(reports.saw("\"walk.jdc\" does not hold a valid resource"));
    EXPECT_EQ(loader.getRequestCount(), 1u); // "BRM" still reads
}

TEST_F(ResourceLoaderTest, AHandleGoneBeforeItsFileFinishedAbandonsTheRead)
{
    auto handle = std::make_unique<NamedHandle>("late.brm");
    loader.update();
    ASSERT_TRUE(files.isRunning("late.brm"));
    EXPECT_EQ(loader.getActiveCount(), 1);
    handle.reset();
    // After this update the request is gone, its read slot is free and the source no longer runs
    // the read.
    loader.update();
    EXPECT_EQ(loader.getRequestCount(), 0u);
    EXPECT_EQ(loader.getActiveCount(), 0);
    EXPECT_FALSE(files.isRunning("late.brm"));
}

TEST_F(ResourceLoaderTest, TheLastReleaseDestroysOnTheNextUpdateUnlessTakenAgain)
{
    auto a = std::make_unique<NamedHandle>("r.brm");
    loader.update();
    files.complete("r.brm", kBytes);
    loader.update();
    ASSERT_TRUE(a->isLoaded());
    ASSERT_TRUE(loader.findResource("r.brm")->isMarkedReady());
    a.reset();
    // With no references left the resource is not destroyed yet: it waits in the release list
    // until the next update, and the new handle below takes it back from there.
    EXPECT_EQ(loader.getReleaseCount(), 1u);
    // Taken again before the update: kept, not read again.
    NamedHandle b("r.brm");
    EXPECT_TRUE(b.isLoaded());
    loader.update();
    EXPECT_NE(loader.findResource("r.brm"), nullptr);
    EXPECT_EQ(loader.getReleaseCount(), 0u);
    EXPECT_EQ(files.started.size(), 1u);
}

TEST_F(ResourceLoaderTest, ExhaustedIndexesAreReportedAndNeverFreedByTheHandleWithout)
{
    glb::ResourceLoader small(&files);
    ASSERT_TRUE(small.init({5, 2}));
    glb::setResourceLoader(&small);
    {
        // Empty names take up both indexes without starting a read.
        NamedHandle a(""), b("");
        auto extra = std::make_unique<NamedHandle>("");
        EXPECT_TRUE(a.hasIndex());
        EXPECT_TRUE(b.hasIndex());
        EXPECT_FALSE(extra->hasIndex());
        EXPECT_EQ(small.getIndicesInUse(), 2u);
        extra.reset();
        EXPECT_EQ(small.getIndicesInUse(), 2u); // a's index 0 is still a's
        // Handles without an index of their own still wait for their names apart.
        NamedHandle c("one.brm"), d("one.brm");
        small.update();
        files.complete("one.brm", kBytes);
        small.update();
        EXPECT_TRUE(c.isLoaded());
        EXPECT_TRUE(d.isLoaded());
        // The two handles share one resource even though neither could get an index.
        EXPECT_EQ(c.given->getRefCount(), 2u);
    }
    EXPECT_TRUE(reports.saw("all 2 handle indexes are in use"));
    glb::setResourceLoader(&loader);
}

TEST_F(ResourceLoaderTest, InitRefusesNoReads)
{
    glb::ResourceLoader l(&files);
    EXPECT_FALSE(l.init({0, 8}));
    std::uint32_t i;
    // After a refused init the loader hands out no index, although 8 were asked for.
    EXPECT_FALSE(l.allocIndex(i));
}

} // namespace
