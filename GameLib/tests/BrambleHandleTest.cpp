// Bramble documents, the instance table's slots, the registry and the handle's show, rebuild and destruction.
#include <gtest/gtest.h>

#include "GameLib/BrambleData.h"
#include "GameLib/BrambleHandle.h"
#include "GameLib/Resource.h"
#include "SpangleWriter.h"
#include "basalt/LogCapture.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"

namespace {

// A test-made kind: every entry becomes a plain spangle linked under its parent.
quill::Spangle* makeSpangle(quill::Spangle* parent, quill::QlkSglDataControl&, const quill::SpangleData& entry,
                            const quill::SpangleCreation& creation)
{
    auto* s = new quill::Spangle(&entry);
    s->id = creation.arg;
    // The root is built with a null parent and is returned unlinked. The child entry then arrives
    // with that root as its parent, which is why the tests reach it through root->firstChild.
    if (parent)
        parent->addChild(s);
    return s;
}

// A frame (type 10014, kind 8) holding a part of kind 8 too, as one file set.
constexpr const char* kDescription = "entry 10014 8 0 -1 child=1\nentry 10014 8 0 -1\nresource 0 0 0 0\n";

// Sets up what a handle needs before it can show anything: a creator for the spangle type, the
// slot table of the given capacity, the handle registry and one loaded resource. The factory
// pointer, the table and the registry are global, so two scopes must not be alive together, and a
// handle or document made in a test has to be declared after its scope so that it is destroyed
// first.
struct BrambleScope {
    explicit BrambleScope(std::int32_t capacity) : factories(2500)
    {
        // Both entries of kDescription have type 10014, so this one creator builds the frame and
        // its part. The cast drops the signature, so the compiler will not notice if makeSpangle's
        // parameters change.
        factories.add(10014, reinterpret_cast<void*>(&makeSpangle));
        quill::factoryRegistry() = &factories;
        glb::BrambleInstanceTable::create(capacity);
        glb::BrambleRegistry::create(8, 9);
        std::string error;
        EXPECT_TRUE(spanglewriter::write(kDescription, &images, &error)) << error;
        resource.reset(glb::Resource::make(glb::kindOfName("test.brm")));
        EXPECT_TRUE(resource->create(images.fileSet.data(), std::uint32_t(images.fileSet.size())));
    }
    ~BrambleScope()
    {
        // Live slots hold references to the document, so the table is emptied before the resource
        // that supplied it is reset.
        glb::BrambleRegistry::destroy();
        glb::BrambleInstanceTable::destroy();
        resource.reset();
        // The global pointer refers to the member factories, so it is cleared before that member
        // is destroyed.
        quill::factoryRegistry() = nullptr;
    }
    // The reference is returned by value, so the caller holds one of its own; the count of 5 in
    // the slot test includes it.
    glb::BrambleDocumentRef document()
    {
        std::int32_t n = -1;
        EXPECT_TRUE(glb::prepareBramble(resource.get(), 0, 0, &n));
        return *resource->getBrambleDocument();
    }
    quill::SpangleRegistry factories;
    spanglewriter::Images images;
    std::unique_ptr<glb::Resource> resource;
};

} // namespace

TEST(BrambleTableTest, SlotsAreReusedExceptKeptOnes)
{
    BrambleScope scope(4);
    auto* table = glb::BrambleInstanceTable::instance();
    glb::BrambleDocumentRef doc = scope.document();
    ASSERT_EQ(doc.get()->control->GetSpangleNum(), 2);
    struct Step {
        const char* what;
        int op;  // 0 create, 1 create kept, 2 destroy
        std::int32_t slot;
        std::int32_t expected;
    };
    // With four slots, the creations take 0, 1, 2 and 3 and the fifth gives -1. Destroying slot 2
    // gives 1 and the next creation takes 2 again. Destroying the kept slot 3 also gives 1 but
    // does not release the slot, so another creation still gives -1.
    const Step steps[] = {
        {"first", 0, -1, 0}, {"second", 0, -1, 1}, {"third", 0, -1, 2}, {"kept", 1, -1, 3},
        {"full", 0, -1, -1}, {"free 2", 2, 2, 1}, {"again 2", 0, -1, 2}, {"free kept", 2, 3, 1},
        {"kept stays used", 0, -1, -1}, {"not in use", 2, 3, 1},
    };
    for (const Step& s : steps) {
        // One expected column serves both kinds of step: a creation yields a slot or -1, a
        // destruction yields its bool as 0 or 1.
        std::int32_t r = s.op == 2 ? std::int32_t(table->destroyInstance(s.slot))
                                   : table->createInstance(doc, true, nullptr, 0, 5, -1, s.op == 1);
        EXPECT_EQ(r, s.expected) << s.what;
    }
    EXPECT_EQ(table->flags(3), 7u);
    // Slots 0, 1 and 2 are live, and the kept slot 3 still counts although its instance was
    // destroyed.
    EXPECT_EQ(table->usedCount(), 4);
    EXPECT_FALSE(table->setInstanceFlags(0, 4));
    EXPECT_TRUE(table->setInstanceFlags(0, 1));
    EXPECT_EQ(table->root(0)->flags & 0x58, 0x58u);
    // Targets go to type 10014 spangles of the kind, once each.
    EXPECT_TRUE(table->applyTarget(0, 8, 12, -1));
    // Target 12 is already on the child, so the repeat changes nothing and returns false; the list
    // checked next still has a single 12.
    EXPECT_FALSE(table->applyTarget(0, 8, 12, -1));
    EXPECT_EQ(table->root(0)->firstChild->targets, (std::vector<std::int32_t>{12}));
    // Slot 3 is marked as used but no longer holds a reference, which gives 1 + 1 + 3 = 5.
    EXPECT_EQ(doc.get()->references, 5u);  // the resource's, this one and three live slots
}

TEST(BrambleTableTest, DocumentWithoutSpanglesIsReportedAndKept)
{
    oreUtil::LogCapture log;
    const std::uint8_t junk[16] = {};
    glb::BrambleDocumentRef doc = glb::createDocument(junk, sizeof junk, nullptr, 0, 1);
    // Sixteen zero bytes hold no spangle, yet the caller still gets a document, with the mode it
    // passed as the last argument. The problem shows up in the log and not in the return value.
    ASSERT_TRUE(doc);
    EXPECT_EQ(glb::documentMode(doc), 1);
    EXPECT_TRUE(log.logger.saw("pDataControl->GetSpangleNum()"));
    EXPECT_EQ(glb::documentMode(glb::BrambleDocumentRef()), 0);
    // This test builds no scope, so a null instance also shows that earlier scopes cleared the
    // global pointer.
    EXPECT_EQ(glb::BrambleInstanceTable::instance(), nullptr);
}

TEST(BrambleHandleTest, ShowRebuildsTheSameSlotAndDestructionFreesIt)
{
    BrambleScope scope(2);
    auto* table = glb::BrambleInstanceTable::instance();
    auto* registry = glb::BrambleRegistry::instance();
    // Three rows of four, with the translation 10, 20, 30 at the end of each row. In the spangle's
    // 16-element matrix it is read back from elements 12 to 14.
    const float place[12] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30};
    {
        glb::BrambleHandle handle;
        handle.load("test.brm", {1, 0, 12, -1});
        EXPECT_FALSE(handle.show(nullptr, 0, false, true));  // nothing loaded yet
        handle.onLoaded(scope.resource.get());
        ASSERT_TRUE(handle.show(place, 0, false, true));
        EXPECT_EQ(handle.slot(), 0);
        EXPECT_EQ(registry->handle(0), &handle);
        const float* m = table->root(0)->firstChild->matrixPtr();
        EXPECT_FLOAT_EQ(m[12], 10);
        EXPECT_FLOAT_EQ(m[14], 30);
        EXPECT_EQ(table->root(0)->firstChild->targets, (std::vector<std::int32_t>{12}));
        // The handle already owns slot 0, so this show replaces the instance there: one slot stays
        // in use and the root has one child, not two.
        ASSERT_TRUE(handle.show(nullptr, 0, true, true));
        EXPECT_EQ(handle.slot(), 0);
        EXPECT_EQ(table->usedCount(), 1);
        EXPECT_EQ(table->root(0)->childCount(-1), 1);
        EXPECT_EQ(table->root(0)->flags & 0x58, 0x58u);  // flag A in mode 1
    }
    // The handle died with the inner block, so its destructor must have released both the slot and
    // the registry entry.
    EXPECT_EQ(table->usedCount(), 0);
    EXPECT_EQ(registry->size(), 0u);
    // Mode 0 never applies targets.
    glb::BrambleHandle plain;
    plain.load("test.brm", {0, 0, 12, -1});
    plain.onLoaded(scope.resource.get());
    ASSERT_TRUE(plain.show(nullptr, 0, true, false));
    EXPECT_TRUE(table->root(plain.slot())->firstChild->targets.empty());
    EXPECT_EQ(table->root(plain.slot())->flags & 0x78, 0u);
    // The registry keeps the first handle of a slot.
    glb::BrambleHandle other;
    registry->addHandle(plain.slot(), &other);
    EXPECT_EQ(registry->handle(plain.slot()), &plain);
    // Slot 7 has no entry, so removing it leaves the one for plain in place.
    registry->removeHandle(7);
    EXPECT_EQ(registry->size(), 1u);
}
