// The spangle tree, the data control over writer-made images, the data-module manager and its Dmt natives.
#include <gtest/gtest.h>

#include <cstring>

#include "ScriptTestSupport.h"
#include "SpangleTestSupport.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkNativeBindingRegistry.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/natives/DmtModule.h"
#include "quill_VML/spangle/QlkCamera.h"
#include "quill_VML/spangle/QlkRegistryMessages.h"
#include "quill_VML/spangle/WeaverDataModules.h"

using namespace quill;
using quilltest::TestSpangle;

namespace {

// Couples freshly written images with a control over them; with no description given it uses the
// example of two entries, a cut and its child.
struct Control {
    explicit Control(const char* description = quilltest::kExample)
        : images(quilltest::writeImages(description)),
          control(images.entries.data(), images.entries.size(), images.resources.data(), images.resources.size())
    {
    }
    // Declared before the control because members are initialised in this order: the control's
    // constructor takes pointers into these vectors, which must be filled by then and must outlive
    // it.
    spanglewriter::Images images;
    QlkSglDataControl control;
};

// Keeps each host message as "level:text", so a test can check the level by its prefix and the
// wording by a search.
struct MessageHost : QlkHostContext {
    void message(int level, const char* text) override { messages.push_back(std::to_string(level) + ":" + text); }
    std::vector<std::string> messages;
};

} // namespace

TEST(SpangleDataTest, WriterImagesGiveEntriesSectionsAndBindings)
{
    quilltest::HeapScope heaps;
    QlkNativeBindingRegistry registry;
    // Number 600 matches the example's group. The getter returns 100 plus the first resource
    // value, so the handles 101 and 105 below show which resource they came from; 77 is a marker
    // read back as releaseFn.
    registry.setDefault(600, {[](std::uint32_t a, std::uint32_t, std::uint32_t) -> std::uint32_t { return 100 + a; }, 77, 0});
    QlkServices::instance().nativeRegistry = &registry;
    {
        Control c;
        c.control.releaser = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {};
        ASSERT_TRUE(c.control.usable());
        ASSERT_EQ(c.control.GetSpangleNum(), 2);
        const SpangleData* cut = c.control.entry(0);
        EXPECT_EQ(cut->typeId, 5u);
        EXPECT_EQ(cut->kind, 7u);
        EXPECT_EQ(cut->firstChild, 1);
        ASSERT_EQ(cut->sections.size(), 2u);
        EXPECT_EQ(cut->sections[0].commands.size(), 1u);
        EXPECT_FLOAT_EQ(cut->sections[0].commands[0].minDuration, 5.0f);
        // The example has entries 0 and 1, so index 2 is the first one past the end and gives
        // null.
        EXPECT_EQ(c.control.entry(2), nullptr);
        // Resource 0 is referred to twice by the child, and bound again by the walk from the cut: resolved once.
        const auto* b0 = c.control.binding(0);
        // Resource 0 is written as 1 2 3 4, and its first value gives 100 + 1.
        EXPECT_EQ(b0->handle, 101u);
        EXPECT_EQ(b0->releaseFn, 77u);
        // Two refs name resource 0 and each is counted on both walks: 2 x 2 = 4.
        EXPECT_EQ(b0->references, 4u);
        // The second argument is a position in the group's ref list, not a resource number. Ref 1
        // names resource 1, whose first value 5 gives 105; the group has three refs, so position 3
        // gives 0.
        EXPECT_EQ(c.control.resourceHandle(c.control.entry(1)->groups[0], 1), 105u);
        EXPECT_EQ(c.control.resourceHandle(c.control.entry(1)->groups[0], 3), 0u);
        // A per-number binding overrides the handle while its number is current.
        c.control.addNumberBinding(0, {3, 999, 0, 0, 0});
        c.control.currentNumber = 3;
        EXPECT_EQ(c.control.resourceHandle(c.control.entry(1)->groups[0], 0), 999u);
        // currentNumber is still 3 afterwards, so the return to handle 101 comes from the binding
        // being gone, not from a change of number.
        EXPECT_EQ(c.control.releaseNumber(3), 1);
        EXPECT_EQ(c.control.resourceHandle(c.control.entry(1)->groups[0], 0), 101u);
    }
}

TEST(SpangleDataTest, BadImagesAreUnusable)
{
    quilltest::HeapScope heaps;
    struct Case {
        const char* name;
        // Damages the entry image in place, with the resource image left whole, so a refusal can
        // be put down to the entries.
        void (*spoil)(std::vector<std::uint8_t>& entries);
    };
    const Case cases[] = {
        {"wrong block version", [](std::vector<std::uint8_t>& b) { b[32] ^= 1; }},
        // An entry count far past what the image holds.
        {"entry count past the image", [](std::vector<std::uint8_t>& b) { std::uint32_t n = 0x10000000; std::memcpy(&b[32 + 12], &n, 4); }},
        // A chunk size that leaves the image.
        {"chunk size past the image", [](std::vector<std::uint8_t>& b) { std::uint32_t n = 0xFFFFFF00u; std::memcpy(&b[4], &n, 4); }},
        // A pointer-list position past the image.
        {"pointer position past the image", [](std::vector<std::uint8_t>& b) {
             // The pointer list lies behind the header and the chunk data, so its place is worked
             // out from the size at byte 4 and the header length at byte 8. This has to follow the
             // image, as the example's size may change.
             std::uint32_t size, header;
             std::memcpy(&size, &b[4], 4), std::memcpy(&header, &b[8], 4);
             b[header + size + 12 + 4] = 0xFF, b[header + size + 12 + 5] = 0xFF;
             b[header + size + 12 + 6] = 0xFF, b[header + size + 12 + 7] = 0xFF;
         }},
        {"truncated", [](std::vector<std::uint8_t>& b) { b.resize(40); }},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so that damage from one does not carry over into the next.
        spanglewriter::Images images = quilltest::writeImages(quilltest::kExample);
        // Must run before the control is built: the truncating case shrinks the vector, and the
        // control is handed entries.size() as it is then, 40 bytes.
        c.spoil(images.entries);
        QlkSglDataControl control(images.entries.data(), images.entries.size(), images.resources.data(),
                                  images.resources.size());
        EXPECT_FALSE(control.usable()) << c.name;
        // An unusable control also reports no spangles, so a loop over its count does nothing.
        EXPECT_EQ(control.GetSpangleNum(), 0) << c.name;
    }
    QlkSglDataControl none(nullptr, 0);
    EXPECT_FALSE(none.usable());
}

TEST(SpangleDataTest, FileSetAndLoopingLinksAreBounded)
{
    quilltest::HeapScope heaps;
    spanglewriter::Images set = quilltest::writeImages(quilltest::kExample);
    // The file set goes in as a single image with no separate resource image, and yields the same
    // two entries.
    QlkSglDataControl fromSet(set.fileSet.data(), set.fileSet.size());
    EXPECT_TRUE(fromSet.usable());
    EXPECT_EQ(fromSet.GetSpangleNum(), 2);
    // Entries that name each other as child and next still bind in bounded time.
    Control looping("entry 5 1 0 -1 child=1 next=1\ngroup 1\nref 0 0\nentry 5 1 0 -1 child=0 next=0\nresource 0 0 0 0\n");
    EXPECT_TRUE(looping.control.usable());
    // Getting here at all is half the test: entry 0 leads to 1 and entry 1 back to 0, so a walk
    // without a limit would not return.
    EXPECT_GT(looping.control.binding(0)->references, 0u);
}

TEST(SpangleTreeTest, CreatedTreeSearchesCountsAndErasing)
{
    quilltest::HeapScope heaps;
    quilltest::RegistryScope registries;
    Control c;
    TestSpangle root;
    // The last argument ends up as the spangle's number. Entry 0 names entry 1 as its child, yet
    // one call makes one spangle, which is why the children are created separately below.
    Spangle* cut = createSpangle(&root, &c.control, 0, 4);
    ASSERT_NE(cut, nullptr);
    Spangle* child = createSpangle(cut, &c.control, 1, 9);
    createSpangle(cut, &c.control, 1, 10);
    EXPECT_EQ(root.firstChild, cut);
    // Both children have kind 8; the search returns the one added first, number 9.
    EXPECT_EQ(root.findByKind(8), child);
    EXPECT_EQ(root.findByKindAndNumber(8, 10), child->nextSibling);
    EXPECT_EQ(cut->resolveTarget(0, 8), child);
    EXPECT_EQ(child->resolveTarget(4, 0), cut);
    EXPECT_EQ(child->resolveTarget(5, 0), nullptr);
    EXPECT_EQ(child->root(), &root);
    // The cut and its two children; the root does not count itself, and -1 leaves both filters
    // open.
    EXPECT_EQ(root.descendantCount(-1, -1), 3);
    EXPECT_EQ(root.countByKind(8), 2);
    // Erasing hides the child from counts and searches at once. Clearing it out of the tree is
    // left to releaseErased(), after which the test no longer touches this pointer.
    child->erase();
    EXPECT_EQ(root.countByKind(8), 1);
    EXPECT_EQ(root.findByKindAndNumber(8, 9), nullptr);
    EXPECT_TRUE(root.containsKind(8));
    Spangle::releaseErased(&root);
    EXPECT_EQ(cut->childCount(-1), 1);
    // Unknown kinds: no factory, and message 1 for the host.
    MessageHost host;
    // Installed this late so that the list holds just what the next two calls report.
    QlkServices::instance().hostContext = &host;
    // Index 5 is past the example's two entries. This returns null without a message, as the count
    // of one below belongs to the factory lookup.
    EXPECT_EQ(createSpangle(&root, &c.control, 5, 0), nullptr);
    // The scope's factory registry was made with size 2500, so type 3000 lies outside it.
    EXPECT_EQ(findFactory(3000), nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].substr(0, 2), "1:");
    EXPECT_NE(host.messages[0].find("3000"), std::string::npos);
}

TEST(SpangleTreeTest, NoRegistryMeansNoSpangle)
{
    quilltest::HeapScope heaps;
    Control c;
    TestSpangle root;
    // No RegistryScope here: without a factory registry creation must return null rather than look
    // anything up, and a null control must do the same.
    EXPECT_EQ(createSpangle(&root, &c.control, 0, 0), nullptr);
    EXPECT_EQ(createSpangle(&root, nullptr, 0, 0), nullptr);
}

TEST(SpangleTreeTest, LayerParamsAndSections)
{
    quilltest::HeapScope heaps;
    quilltest::RegistryScope registries;
    Control c;
    TestSpangle root;
    Spangle* cut = createSpangle(&root, &c.control, 0, 0);
    // Layers are clamped to 0..31, so 40 becomes 31 and -5 becomes 0. The exception is -1, which
    // is stored as 255 instead of being clamped to 0.
    const std::pair<int, int> layers[] = {{40, 31}, {-5, 0}, {-1, 255}, {7, 7}};
    for (auto [in, out] : layers) {
        cut->setLayer(in);
        EXPECT_EQ(cut->layer, out) << in;
    }
    cut->setIntParam(5, 1, 2, 3);
    // A second write under key 5 replaces the first, so 4 and 5 come back instead of 1 and 2.
    // Outputs the caller does not want may be null.
    cut->setIntParam(5, 4, 5, 6);
    std::int32_t a = 0, b = 0;
    EXPECT_TRUE(cut->getIntParam(5, &a, &b, nullptr));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    cut->clearParams();
    EXPECT_FALSE(cut->getIntParam(5, &a, nullptr, nullptr));
    // Section ids: default (-1), next of the current (-2), unknown falls back to the default.
    EXPECT_EQ(cut->resolveSection(-1, true), 0);
    // The result is an index, not an id. Section 10 at index 0 names 11 as its next, and 11 sits
    // at index 1.
    EXPECT_EQ(cut->resolveSection(-2, true), 1);
    EXPECT_EQ(cut->resolveSection(11, true), 1);
    EXPECT_EQ(cut->resolveSection(99, true), 0);
    cut->gotoSectionById(11);
    EXPECT_EQ(cut->section, 1);
    ASSERT_TRUE(cut->sectionMatrix);
    // With this flag a section change is queued instead of made: the section stays at 1 and the
    // wanted id 10 waits in field e of a message.
    cut->flags |= Spangle::kQueueSections;
    cut->gotoSectionById(10);
    EXPECT_EQ(cut->section, 1);
    ASSERT_EQ(cut->messages.size(), 1u);
    EXPECT_EQ(cut->messages[0].e, 10);
}

TEST(SpangleTreeTest, MatricesMultiplyAndLookAt)
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const float scale[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1};
    // The product is scale x m, written back into m. Element 12 is therefore 1 x 1 + 1 x 5 = 6;
    // the opposite order would give 5 x 2 + 1 = 11.
    Spangle::multiplyMatrix(m, scale);
    EXPECT_FLOAT_EQ(m[0], 2);
    EXPECT_FLOAT_EQ(m[5], 3);
    EXPECT_FLOAT_EQ(m[12], 6);
    EXPECT_FLOAT_EQ(m[14], 8);
    float view[16];
    // Looking down the z axis from 200 with y up leaves the axes unturned, so the view is a plain
    // shift by -200.
    const float eye[3] = {0, 0, 200}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    lookAtMatrix(view, eye, target, up);
    EXPECT_FLOAT_EQ(view[0], 1);
    EXPECT_FLOAT_EQ(view[5], 1);
    EXPECT_FLOAT_EQ(view[14], -200);
}

TEST(CameraTest, DefaultsAndProjections)
{
    quilltest::HeapScope heaps;
    QlkCamera camera;
    EXPECT_FLOAT_EQ(camera.aspect, 1.333333f);
    const float* p = camera.getProjection();
    // Element 5 of a perspective matrix is the cotangent of half the vertical angle. Exactly 60
    // degrees would give 1.73205, which is off by more than the tolerance, so the default angle
    // must not be rounded to that.
    EXPECT_NEAR(p[5], 1.7321786f, 1e-4);
    EXPECT_FLOAT_EQ(p[11], -1.0f);
    EXPECT_FLOAT_EQ(camera.getView()[14], -200.0f);
    // Writing the field directly leaves the cached view in place. A recomputed view with x as up
    // would have 0 in its first element, so the 1 below proves the cache was used.
    camera.up[0] = 1, camera.up[1] = 0;
    EXPECT_FLOAT_EQ(camera.getView()[0], 1.0f);  // not recomputed until something marks it dirty
    camera.setPosition(0, 0, 100);
    EXPECT_FLOAT_EQ(camera.getView()[14], -100.0f);
    QlkCamera ortho;
    ortho.projectionKind = 1, ortho.left = 0, ortho.right = 800, ortho.top = 0, ortho.bottom = 600;
    // Plain field writes mark nothing as changed, so the flag is raised by hand before the matrix
    // is asked for.
    ortho.projectionDirty = 1;
    const float* o = ortho.getProjection();
    // Pixel x = 0 maps to -1 and pixel y = 0 to +1: y runs downwards on the screen but upwards in
    // clip space.
    EXPECT_FLOAT_EQ(0 * o[0] + o[12], -1.0f);
    EXPECT_FLOAT_EQ(0 * o[5] + o[13], 1.0f);
}

TEST(RegistryMessagesTest, CodesAndPlaceholders)
{
    quilltest::HeapScope heaps;
    MessageHost host;
    postMessage(3, "  42");  // no sink yet
    QlkServices::instance().hostContext = &host;
    postMessage(3, "  42");
    postMessage(4, "x");
    postMessage(2, nullptr);
    // Four calls leave two messages. The one sent before a host existed is dropped, not kept for
    // later.
    ASSERT_EQ(host.messages.size(), 2u);
    // "存在しない   42 番のエッセンスが呼び出されました。" in Shift-JIS.
    EXPECT_EQ(host.messages[0], "3:\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2   42 \x94\xd4\x82\xcc\x83\x47\x83\x62\x83\x5a\x83\x93"
                                "\x83\x58\x82\xaa\x8c\xc4\x82\xd1\x8f\x6f\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81\x42");
    EXPECT_NE(host.messages[1].find("{Param1}"), std::string::npos);
}

TEST(DataModulesTest, LoadsPlaysAndTinyData)
{
    quilltest::HeapScope heaps;
    quilltest::RegistryScope registries;
    // Declared ahead of the manager, since locals are destroyed in reverse order and the controls
    // inside it point into these images.
    std::vector<std::shared_ptr<spanglewriter::Images>> keep;  // the images outlive their controls
    TestSpangle root;
    WeaverDataModules modules(&root);
    EXPECT_EQ(modules.isLoaded(-1), 0u);
    modules.loadModule(5, "a.brm", -1);
    EXPECT_EQ(modules.isLoaded(-1), 1u);
    // A load record is enough to count as loaded, even though its file is unusable.
    EXPECT_EQ(modules.isLoaded(5), 1u);
    EXPECT_FALSE(modules.loads[0].file->usable());  // no file server
    // Two play records of id 5 over the example (two entries each).
    for (int k = 0; k < 2; ++k) {
        auto play = std::make_unique<WeaverDataModules::Play>();
        play->id = 5;
        auto images = std::make_shared<spanglewriter::Images>(quilltest::writeImages(quilltest::kExample));
        keep.push_back(images);
        play->control = std::make_unique<QlkSglDataControl>(images->entries.data(), images->entries.size(),
                                                            images->resources.data(), images->resources.size());
        // One slot for each entry, empty until playModule() creates the spangles.
        play->spangles.assign(2, nullptr);
        modules.plays.push_back(std::move(play));
    }
    EXPECT_EQ(modules.playModule(5), 1u);
    EXPECT_EQ(modules.plays[0]->spangles.size(), 2u);
    EXPECT_NE(modules.plays[0]->spangles[1], nullptr);
    EXPECT_FLOAT_EQ(modules.plays[0]->states[1].first, 1.0f);
    // Kind 8 belongs to entry 1, the child.
    EXPECT_EQ(modules.hasKind(5, 8), 1u);
    EXPECT_EQ(modules.hasKind(5, 99), 0u);
    modules.pauseModule(-1);
    // Comparing with the mask itself demands that every bit of 0x58 is set. The second record is
    // checked to show that -1 reaches past the first.
    EXPECT_EQ(modules.plays[1]->spangles[0]->flags & 0x58, 0x58u);
    modules.resumeModule(-1);
    // The mask is wider than at the pause: bit 0x04 has to be clear as well.
    EXPECT_EQ(modules.plays[1]->spangles[0]->flags & 0x5C, 0u);
    // Both records have id 5, and one call removes one of them.
    modules.unloadModule(5);
    EXPECT_EQ(modules.plays.size(), 1u);
    modules.setTinyInt(3, 17);
    EXPECT_EQ(modules.getTinyInt(3), 17);
    EXPECT_EQ(modules.getTinyInt(4), 0);
    modules.clearTiny();
    EXPECT_EQ(modules.getTinyInt(3), 0);
    modules.unloadAll();
    EXPECT_TRUE(modules.plays.empty());
    // Unloading everything drops the play records, while the load record made at the start
    // remains.
    EXPECT_EQ(modules.isLoaded(-1), 1u);
}

TEST(DataModulesTest, DmtNativesWithAndWithoutManager)
{
    quilltest::HeapScope heaps;
    TestSpangle root;
    WeaverDataModules modules(&root);
    struct Case {
        WeaverDataModules* manager;
        std::uint16_t id;
        std::vector<QlVariant> args;
        std::int32_t result;
        bool finished;
    };
    modules.setTinyInt(1, 0);
    // The rows share one manager and depend on their order: 0x2000 creates the load record that
    // 0x2007 and 0x2008 then see, and 0x200C stores the 44 that 0x200E reads. Without a manager
    // the same natives finish at once with 0, so a script does not wait forever.
    const Case cases[] = {
        {&modules, 0x2000, {QlVariant(3), QlVariant("m.brm")}, 0, true},
        {&modules, 0x2007, {QlVariant(3)}, 1, true},
        {&modules, 0x2008, {QlVariant(3)}, 0, false},  // waits while the load record exists
        {&modules, 0x2008, {QlVariant(4)}, 0, true},
        {&modules, 0x2009, {QlVariant(-1), QlVariant(8)}, 0, true},
        {&modules, 0x200A, {QlVariant(-1), QlVariant(8)}, 0, true},
        {&modules, 0x200C, {QlVariant(2), QlVariant(44)}, 0, true},
        {&modules, 0x200E, {QlVariant(2)}, 44, true},
        {nullptr, 0x200E, {QlVariant(2)}, 0, true},
        {nullptr, 0x2008, {QlVariant(3)}, 0, true},
        {nullptr, 0x2007, {QlVariant(-1)}, 0, true},
    };
    for (const Case& c : cases) {
        DmtModule module(c.manager);
        const QlkNativeFunction* f = module.table();
        // The terminator check keeps the search inside the table; a missing id then fails the
        // assertion instead of running another handler.
        while (f->id != c.id && f->id != kNativeTerminator)
            ++f;
        ASSERT_EQ(f->id, c.id);
        WeaverCall call;
        call.module = c.manager;
        call.argCount = std::uint32_t(c.args.size());
        for (std::size_t k = 0; k < c.args.size(); ++k)
            call.args[k] = c.args[k];
        f->handler(call);
        EXPECT_EQ(call.isFinished(), c.finished) << std::hex << c.id;
        if (c.finished) {
            EXPECT_EQ(call.result.toInt(), c.result) << std::hex << c.id;
        }
    }
}

namespace {

// Releasing a handle reference gives its slot of the handle table back: the entry reads {0, 5} and
// its flag byte 0; slot 0 is no slot, and a slot past the table is reported.
TEST(SpangleSlots, ReleasingAReferenceResetsItsSlotOfTheHandleTable)
{
    using quill::QlkSglDataControl;
    quill::QlkHandleTable table(4);
    for (std::size_t i = 0; i < 4; ++i) {
        // Distinct handles 100 to 103, with mode and flag 1, make any slot that was touched by
        // mistake show up.
        table.entries.at(i) = {std::uint32_t(100 + i), 1};
        table.flags.at(i) = 1;
    }
    quill::QlkServices::instance().handleTable = &table;
    struct Case {
        QlkSglDataControl::SlotReference before;
        QlkSglDataControl::SlotReference after;
    } cases[] = {
        {{102, 1, 2}, {0, 5, 2}},
        {{100, 1, 0}, {100, 1, 0}},   // slot 0 is left alone
        {{100, 1, -1}, {100, 1, -1}},
    };
    // Taken by reference because releaseSlot() changes the reference it is given: handle and mode
    // are reset, the slot number stays.
    for (Case& c : cases) {
        QlkSglDataControl::releaseSlot(c.before);
        EXPECT_EQ(c.before.handle, c.after.handle);
        EXPECT_EQ(c.before.mode, c.after.mode);
        EXPECT_EQ(c.before.slot, c.after.slot);
    }
    EXPECT_EQ(table.entries.at(2).handle, 0u);
    EXPECT_EQ(table.entries.at(2).mode, 5u);
    EXPECT_EQ(table.flags.at(2), 0u);
    for (std::size_t i : {0u, 1u, 3u}) {
        EXPECT_EQ(table.entries.at(i).handle, 100 + i) << i;
        EXPECT_EQ(table.flags.at(i), 1u) << i;
    }
    oreUtil::LogCapture log;
    // Slot 9 is past the four entries. The access is logged, and the reference itself is still
    // reset to mode 5.
    QlkSglDataControl::SlotReference past{1, 1, 9};
    QlkSglDataControl::releaseSlot(past);
    EXPECT_TRUE(log.logger.saw("[vellum] over access"));
    EXPECT_EQ(past.mode, 5u);
    // The table is a local, so the service slot must be cleared before it goes out of scope or it
    // would keep a dangling pointer.
    quill::QlkServices::instance().handleTable = nullptr;
}

} // namespace
