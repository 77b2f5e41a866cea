// Host services: binding fall-back, debugger events, resource directory, callback ids, write list and watches.
#include "ScriptTestSupport.h"

#include "quill_VML/common/QlkEventQueue.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/common/QlkNativeBindingRegistry.h"
#include "quill_VML/common/QlkScriptParamWriteList.h"

namespace {

using namespace quill;

struct QueueHost : QlkHostContext {
    QueueHost() : queue(4) {}
    QlkEventQueue* debuggerQueue() override { return &queue; }
    void message(int level, const char* text) override { messages.push_back(std::to_string(level) + ":" + text); }
    QlkEventQueue queue;
    std::vector<std::string> messages;
};

TEST(HostServicesTest, BindingFallsBackAndKeepsTheFirstGoodAlternative)
{
    quilltest::HeapScope heaps;
    QueueHost host;
    QlkServices::instance().hostContext = &host;
    QlkNativeBindingRegistry r;
    // A result of 0 counts as failure. The default and the first alternative always fail, and the
    // second alternative succeeds when its first argument is not 0.
    r.setDefault(5, {[](std::uint32_t, std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; }, 1, 1});
    r.addAlternative(5, {[](std::uint32_t, std::uint32_t, std::uint32_t) -> std::uint32_t { return 0; }, 2, 2});
    r.addAlternative(5, {[](std::uint32_t a, std::uint32_t, std::uint32_t) -> std::uint32_t { return a; }, 3, 3});
    std::uint32_t w1 = 0, w2 = 0;
    EXPECT_EQ(r.resolveNative(5, 9, 0, 0, &w1, &w2), 9u);
    EXPECT_EQ(w1, 3u);
    ASSERT_NE(r.current(5), nullptr);
    // The alternative that succeeded has become the current binding for id 5, and its words were
    // handed out through w1 and w2.
    EXPECT_EQ(r.current(5)->word1, 3u);
    EXPECT_EQ(r.resolveNative(5, 0, 0, 0, &w1, &w2), 0u);  // everything fails: reported
    // An id that was never registered ends like a failed one: result 0 and one message.
    EXPECT_EQ(r.resolveNative(77, 0, 0, 0, &w1, &w2), 0u);
    // The essence text (Shift-JIS) with the id right-aligned in four characters.
    const std::string essence = "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2 ";
    ASSERT_EQ(host.messages.size(), 2u);
    // rfind with position 0 tests for a prefix, so the rest of the message stays open. The leading
    // 3 is the message level.
    EXPECT_EQ(host.messages[0].rfind("3:" + essence + "   5 ", 0), 0u);
    EXPECT_EQ(host.messages[1].rfind("3:" + essence + "  77 ", 0), 0u);
}

TEST(HostServicesTest, EventsFillFreeSlotsAndDebugLogPostsTheText)
{
    quilltest::HeapScope heaps;
    QueueHost host;
    QlkServices::instance().hostContext = &host;
    // The percent sign must come through unchanged, which shows that the text is not treated as a
    // format.
    debugLogPrint("%d not a format");
    EXPECT_EQ(host.queue.slots()[0].id, 2309u);
    EXPECT_EQ(host.queue.slots()[0].argumentCount, 9u);
    EXPECT_STREQ(host.queue.slots()[0].arguments[0].toText(), "%d not a format");
    QlVariant five[5];
    // The log text already holds one of the four slots, so three more events fit and the next is
    // refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.queue.postEvent(3, 1, 6, five), 1);
    EXPECT_EQ(host.queue.postEvent(3, 1, 6, five), 0);  // full
    host.queue.setDisabled(true);
    // Freeing a slot first makes sure that the refusal below comes from the disabled queue and not
    // from a full one.
    host.queue.slots()[0].used = 0;
    EXPECT_EQ(host.queue.postEvent(3, 1, 6, five), 0);
}

TEST(HostServicesTest, ResourceDirectoryEndsWithItsSeparators)
{
    quilltest::HeapScope heaps;
    struct Case {
        // The separators a path contains are appended, backslash before slash: "a/b\c" gains both.
        // A path that already ends in its only kind gets no second one, and a path without
        // separators stays as it is.
        const char* path;
        const char* dir;
    } cases[] = {{"data\\", "data\\"}, {"dat\\a", "dat\\a\\"}, {"a/b\\c", "a/b\\c\\/"}, {"plain", "plain"}};
    for (const Case& c : cases) {
        QlkResourceHolder h;
        h.setResourceDir(c.path);
        EXPECT_STREQ(h.getResourceDir(), c.dir) << c.path;
        EXPECT_TRUE(h.directorySet());
    }
}

TEST(HostServicesTest, CallbacksGetRunningIds)
{
    QlkCallbackList list;
    // Declarators in one declaration are evaluated from left to right, so a surely gets the
    // earlier id.
    std::uint32_t a = list.addCallback([] {}), b = list.addCallback([] {});
    EXPECT_EQ(b, a + 1);
    EXPECT_TRUE(list.removeCallback(a));
    EXPECT_FALSE(list.removeCallback(a));
    EXPECT_EQ(list.size(), 1u);
    // The id freed by removing a is not given out again; numbering goes on after b.
    EXPECT_EQ(list.addCallback([] {}), b + 1);
}

TEST(HostServicesTest, WriteListTakesTheWriteNearestTheHead)
{
    quilltest::HeapScope heaps;
    QlkWriteListHolder holder;
    // The name is stored twice with different values, and the list keeps both writes instead of
    // replacing the first.
    holder.add("speed", QlVariant(1), 10);
    holder.add("other", QlVariant(2), 20);
    holder.add("speed", QlVariant(3), 30);
    QlVariant v;
    std::uint32_t extra = 0;
    ASSERT_TRUE(holder.takeWrite("speed", &v, &extra));
    EXPECT_EQ(v.toInt(), 1);
    EXPECT_EQ(extra, 10u);
    // Taking a write removes it: the second call reaches the value 3, and the third finds nothing
    // although "other" is still waiting.
    ASSERT_TRUE(holder.takeWrite("speed", &v, &extra));
    EXPECT_EQ(v.toInt(), 3);
    EXPECT_FALSE(holder.takeWrite("speed", &v, &extra));
}

TEST(HostServicesTest, WatchStartsOnAnAcceptedKey)
{
    quilltest::HeapScope heaps;
    QueueHost host;
    QlkServices::instance().hostContext = &host;
    std::vector<QlkParamDeclaration> declared(1);
    declared[0].name = "speed";
    declared[0].acceptedKeys = {4};
    // The watch writes into this vector, as the check of watchValue at the end shows, so the
    // declarations must outlive it.
    QlkParamWatch watch(declared);
    EXPECT_EQ(watch.getWatchMode("missing"), -1);
    // Key 3 is not among the accepted keys, so the watch does not start and no event takes a slot;
    // slot 0 is still free for the accepted key.
    EXPECT_EQ(watch.checkWatch("speed", "t", 3), 0);
    EXPECT_EQ(watch.checkWatch("speed", "t", 4), 1);
    // Starting a watch posts two events in this order, 2100 and then 1205.
    EXPECT_EQ(host.queue.slots()[0].id, 2100u);
    EXPECT_EQ(host.queue.slots()[1].id, 1205u);
    EXPECT_EQ(declared[0].watchValue, 4u);
}

} // namespace

namespace {

using namespace quill;

TEST(HostServicesTest, AttachmentsAndMatchers)
{
    quilltest::HeapScope heaps;
    QlkResourceHolder holder;
    // A null name is refused with 0; the resource is attached only by the next call.
    EXPECT_EQ(holder.attachResource(1, nullptr, 5, 0), 0);
    EXPECT_EQ(holder.attachResource(1, "tex", 5, 0), 1);
    EXPECT_EQ(holder.hasAttachment(5), 1);
    EXPECT_EQ(holder.hasAttachment(6), 0);
    EXPECT_EQ(holder.flags & 1, 1);
    QlkAttachmentIndex index;
    index.add(13, 2, 77, 99);
    std::uint32_t out = 0;
    // The id 13 is known, but the second key must match as well: 3 finds nothing, while 2 returns
    // 77 and writes 99 to the output.
    EXPECT_EQ(index.findAttachment(13, &out, 3), 0u);
    EXPECT_EQ(index.findAttachment(13, &out, 2), 77u);
    EXPECT_EQ(out, 99u);
    QlkFileMatchers matchers;
    matchers.defaultResult = 4;
    matchers.add(8, [](const char* x) { return x[0] == 'a'; });
    EXPECT_EQ(matchers.matchFile("abc"), 8u);
    // No matcher accepts the name, so the default result is returned.
    EXPECT_EQ(matchers.matchFile("xyz"), 4u);
    std::uint32_t pair[3] = {1, 5, 6}, count = 0;
    // The first word counts the users. Dropping the last one returns the address of the two values
    // and clears the first of them.
    EXPECT_EQ(releasePair(pair, &count), pair + 1);
    EXPECT_EQ(pair[1], 0u);
    std::uint32_t shared[3] = {3, 5, 6};
    // With three users the release only lowers the count to 2 and returns null, so there is
    // nothing for the caller to free yet.
    EXPECT_EQ(releasePair(shared, &count), nullptr);
    EXPECT_EQ(count, 2u);
    // The kind number starts at bit 18 of the word: kind 9 falls into class 1 and kind 2 into
    // class 3.
    EXPECT_EQ(kindClass(9u << 18), 1);
    EXPECT_EQ(kindClass(2u << 18), 3);
}

} // namespace
