// Sharing by name, commit counting, short-name walks, declaration keys, aligned reads and loading in pieces.
#include <gtest/gtest.h>

#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/DynamicResource.h"
#include "jasper/resource/Records.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"

using jasper::resource::ResourceManager;

namespace {

ResourceManager* manager() { return ResourceManager::getInstance(); }

// A resource loaded in pieces that reports what the test tells it to.
struct Stepper : jasper::resource::DynamicResource {
    // The loader's decisions come from four plain fields, so a test scripts a load by setting them
    // before registering the object.
    const char* getTypeName() const override { return "test::Stepper"; }
    void upload() override {}
    // Returns true on the step whose number equals finishAt. Counting comes first, so the first
    // call sees steps at 1 and finishAt = 1 finishes on that call. The zero check on levelEvery
    // runs before the modulo and keeps it from dividing by zero; levelEvery = 2 would report a
    // level on steps 2 and 4.
    bool stepLoad(bool* levelDone, bool* waiting) override
    {
        ++steps;
        *levelDone = levelEvery != 0 && steps % levelEvery == 0;
        *waiting = wait;
        return steps == finishAt;
    }
    int steps = 0;
    // The count climbs from 0, so -1 is not reached and the resource keeps asking for steps.
    int finishAt = -1;
    int levelEvery = 0;
    bool wait = false;
};

} // namespace

TEST(JasperResourceManager, SharesByFullNameAndCountsCommits)
{
    jasper_test::RendererLists lists;
    jasper::resource::TextureRecordValues record;
    jasper::resource::Texture* a = manager()->createTexture(record, "model/tex0", "tex0");
    jasper::resource::Texture* b = manager()->createTexture(record, "model/tex0", "tex0");
    ASSERT_EQ(a, b);
    // Both create calls returned one object, so it carries two commits. The third reference is the
    // manager's own.
    EXPECT_EQ(a->getCommitCount(), 2);
    EXPECT_EQ(a->getRefCount(), 3);
    a->releaseCommitRef();
    // One commit is still outstanding, so the name must still resolve. Only the second release
    // takes it out of the lookup.
    EXPECT_EQ(manager()->findTexture("model/tex0"), a);
    b->releaseCommitRef();
    EXPECT_EQ(manager()->findTexture("model/tex0"), nullptr);
    lists.frame(); // deleted after the draw

    // Released down to the manager's reference alone: uncommitted and gone.
    jasper::resource::State* state = manager()->createState("s");
    // The count goes from 2 after creation to 3, back to 2, then to 1. Plain release() is used
    // throughout, which shows that reaching the manager's last reference uncommits without
    // releaseCommitRef().
    state->addRef();
    state->release();
    EXPECT_NE(manager()->findState("s"), nullptr);
    state->release();
    EXPECT_EQ(manager()->findState("s"), nullptr);
}

TEST(JasperResourceManager, CommitTwiceShortNamesAndNullNames)
{
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    jasper::resource::StateRecordValues r1;
    r1.fullName = "m1/mat";
    r1.name = "mat";
    // The copy keeps the short name "mat", so the two records differ only in their full name and
    // both can be committed.
    jasper::resource::StateRecordValues r2 = r1;
    r2.fullName = "m2/mat";
    jasper::resource::State* s1 = manager()->createState(r1);
    jasper::resource::State* s2 = manager()->createState(r2);
    // The walk returns matches in commit order. findNextByName() takes no arguments, so it depends
    // on the kind, name and position left by this call.
    EXPECT_EQ(manager()->findFirstByName(ResourceManager::kState, "mat"), s1);
    EXPECT_EQ(manager()->findNextByName(), s2);
    EXPECT_EQ(manager()->findNextByName(), nullptr);

    // Built outside the manager, so the test holds its one reference. The refused commit must add
    // none, which is why a plain release() is enough at the end.
    jasper::resource::State* other = jasper::resource::State::create();
    other->setNames("m1/mat", "mat");
    manager()->commit(ResourceManager::kState, other);
    EXPECT_TRUE(log.logger.saw("[oreGfx] already commited Resource."));
    EXPECT_EQ(other->getRefCount(), 1);
    EXPECT_EQ(manager()->findState("m1/mat"), s1);
    other->release();

    // createState also takes a record, so the cast selects the overload that takes a name.
    EXPECT_EQ(manager()->createState(static_cast<const char*>(nullptr)), nullptr);
    // The number is part of the logged text, so this expectation is tied to the position that the
    // manager reports.
    EXPECT_TRUE(log.logger.saw("FILE : src/jasper/resource/ResourceManager : 942"));
    EXPECT_EQ(manager()->createIndexedPrimitiveBatch(nullptr), nullptr);
    EXPECT_TRUE(log.logger.saw("FILE : src/jasper/resource/ResourceManager : 1263"));
    s1->releaseCommitRef();
    s2->releaseCommitRef();
}

TEST(JasperResourceManager, DeclarationKeySeparateParametersAndSectors)
{
    jasper_test::RendererLists lists;
    jasper::resource::VertexDeclarationRecordValues declaration;
    declaration.elements = {{0, 2, 0}, {3, 1, 1}};
    // Each element gives four hex digits that match first << 10 | second << 5 | third. {0, 2, 0}
    // gives 0040, and {3, 1, 1} gives 0c00 + 0020 + 0001 = 0c21.
    EXPECT_EQ(ResourceManager::makeVertexDeclarationKey(declaration), "VDecl00400c21");

    jasper_test::LogCapture log;
    // Both values sit exactly on their lower limits, so nothing is logged. The next call goes
    // below both and gets one message for each, size first.
    manager()->setSeparateParameter(4, 1);
    EXPECT_TRUE(log.logger.messages.empty());
    manager()->setSeparateParameter(2, 0);
    ASSERT_EQ(log.logger.messages.size(), 2u);
    EXPECT_EQ(log.logger.messages[0],
              "1 [oreGfx] separate size have to be more than 4KB. and, size is changed to 4KB.");
    EXPECT_EQ(log.logger.messages[1], "1 separate number have to be more than 1. and, number is changed to 1.");
    EXPECT_EQ(manager()->getSeparateSize(), 4u);
    EXPECT_EQ(manager()->getSeparateNumber(), 1u);
    manager()->setSectorSize(0);
    EXPECT_EQ(manager()->getSectorSize(), 1u);

    manager()->setSectorSize(2048);
    jasper_test::MemoryFile file;
    // The fill value repeats every 256 bytes, and neighbouring bytes differ, so a result that is
    // off by a few bytes is caught.
    file.bytes.resize(8192);
    for (std::size_t i = 0; i < file.bytes.size(); ++i)
        file.bytes[i] = std::uint8_t(i * 7);
    jasper::resource::SeparateReader reader = file.reader(8);
    std::vector<std::uint8_t> window(jasper::resource::SeparateReader::alignedSize(100));
    // The slack is two sectors less two bytes: up to 2047 bytes before the data and 2047 after it,
    // once both ends are rounded to 2048.
    EXPECT_EQ(window.size(), 100u + 4096u - 2u);
    std::uint8_t* bytes =
        jasper::resource::SeparateReader::readAligned(&reader, &file, 3000, window.data(), 100, false);
    ASSERT_EQ(file.calls.size(), 1u);
    // Bytes 3000 to 3100 round outwards to 2048 and 4096, which makes one read of 2048 bytes at
    // offset 2048.
    EXPECT_EQ(file.calls[0], std::make_pair(2048u, 2048u));
    // The data starts 3000 - 2048 = 952 bytes into the window.
    EXPECT_EQ(bytes, window.data() + 952);
    EXPECT_EQ(*bytes, std::uint8_t(3000 * 7));
    bytes = jasper::resource::SeparateReader::readAligned(&reader, &file, 3100, window.data(), 100, false);
    EXPECT_EQ(file.calls.size(), 1u); // served from the same window
    EXPECT_EQ(*bytes, std::uint8_t(3100 * 7));
}

TEST(JasperResourceManager, LoadingStepsPerFrame)
{
    jasper_test::RendererLists lists;
    Stepper endless;
    endless.registerLoading();
    manager()->updateLoading();
    EXPECT_EQ(endless.steps, 16); // the default sixteen steps a frame

    // Steps used up part-way through a walk: only requested resources get a step.
    Stepper waiting, plain, requested;
    waiting.wait = true;
    requested.requestCompleteLoad();
    // Taking it out and registering it again below fixes the walk order as endless, plain,
    // requested. Its counter still holds 16, so it is zeroed as well.
    endless.unregisterLoading();
    manager()->setSeparateParameter(4, 2);
    endless.steps = 0;
    endless.registerLoading();  // takes both steps
    plain.registerLoading();    // none left
    requested.registerLoading(); // one step of its own
    manager()->updateLoading();
    EXPECT_EQ(endless.steps, 2);
    EXPECT_EQ(plain.steps, 0);
    EXPECT_GE(requested.steps, 1);

    // A finished resource leaves the list; a finished level moves it to the end.
    endless.unregisterLoading();
    // The list has to be empty here, because the loading count checked below covers just the next
    // two objects.
    plain.unregisterLoading();
    requested.unregisterLoading();
    Stepper finishing, levels;
    finishing.finishAt = 1;
    levels.levelEvery = 1;
    levels.registerLoading();
    finishing.registerLoading();
    // The limit is still two steps. One goes to levels, which moves back, and the other to
    // finishing, which leaves, so one entry remains.
    manager()->updateLoading();
    EXPECT_EQ(finishing.steps, 1);
    EXPECT_EQ(levels.steps, 1);
    EXPECT_EQ(manager()->getLoadingCount(), 1u);
    levels.unregisterLoading();
    EXPECT_EQ(manager()->getLoadingCount(), 0u);
    (void)waiting;
}
