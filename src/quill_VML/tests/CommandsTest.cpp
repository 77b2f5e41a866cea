// The command executor, cut messages and key-track interpolation.
#include <gtest/gtest.h>

#include <cstring>

#include "ScriptTestSupport.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/spangle/SpangleCommands.h"

using namespace quill;

namespace {
// Exercises the pure key-track helpers with value tables, then the command executor and the cut
// messages on small spangle trees. Animated values travel as 32-bit words whatever their type, so
// float cases are built from their bit patterns. Commands are written as brace lists in the order
// kind, sub, flag, a, b, c, d. The command queue is a global pointer, so the test that installs
// one also takes it out again.
std::uint32_t bits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
// Records the arguments of motion in the order they arrive, so a test can see how the executor
// rearranges command words.
struct Motion : Spangle {
    void motion(std::int32_t a, std::int32_t c, std::int32_t d, std::int32_t b, std::int32_t e) override
    {
        got = {a, c, d, b, e};
    }
    std::vector<std::int32_t> got;
};
} // namespace

TEST(KeyTrackTest, InterpolationTable)
{
    struct Case {
        const char* name;
        std::uint32_t type, form, a, b, control;
        float tf;
        std::int32_t t;
        bool available;
        std::uint32_t out;
    };
    // Integer and colour types take the fixed fraction t, where 4096 is 1.0; the float type takes
    // tf. Signed from -4096 to 0 at 2048 is -4096 + 4096 * 2048 / 4096 = -2048. A colour channel
    // of 255 at one half is cut to 127, 0x7F. A step keeps the first value even at 0.999 and
    // changes only at the full fraction.
    const Case cases[] = {
        {"signed linear", 0, 1, 0, 4096, 0, 0, 2048, true, 2048},
        {"signed linear negative", 0, 1, std::uint32_t(-4096), 0, 0, 0, 2048, true, std::uint32_t(-2048)},
        {"float step before the end", 2, 0, bits(1.0f), bits(2.0f), 0, 0.999f, 0, true, bits(1.0f)},
        {"float linear", 2, 1, bits(0.0f), bits(10.0f), 0, 0.25f, 0, true, bits(2.5f)},
        {"colour linear", 3, 1, 0, 0xFFFFFFFF, 0, 0, 2048, true, 0x7F7F7F7F},
        {"unsigned quadratic", 1, 2, 0, 1, 0, 0, 0, false, 0},
        {"no form 3", 2, 3, 0, 0, 0, 0, 0, false, 0},
        {"types 4 and 5 have none", 4, 0, 0, 0, 0, 0, 0, false, 0},
        {"step of type 7", 7, 0, 5, 6, 0, 0, 4096, true, 6},
        {"signed smooth midpoint", 0, 4, 0, 4096, 0, 0, 2048, true, 2048},
    };
    for (const Case& c : cases) {
        std::uint32_t out = 0;
        bool ok = interpolate(c.type, c.form, {c.a, c.control}, {c.b, 0}, c.tf, c.t, &out);
        EXPECT_EQ(ok, c.available) << c.name;
        // For an unavailable combination only the false result is checked, not the output word.
        if (ok) {
            EXPECT_EQ(out, c.out) << c.name;
        }
    }
    // Time 15 lies halfway between 10 and 20: 5 * 4096 / 10 = 2048.
    EXPECT_EQ(keyFractionFixed(10, 20, 15), 2048);
    EXPECT_FLOAT_EQ(keyFractionFloat(10, 20, 15), 0.5f);
}

TEST(KeyTrackTest, JumpsWrapOrClamp)
{
    // Of 10 keys, 8 + 3 = 11 wraps to 1 when looping and clamps to 9 when not; 2 - 5 = -3 clamps
    // to 0. With the relative argument false, the current key is ignored.
    EXPECT_EQ(jumpKey(8, 3, true, 10, true), 1);
    EXPECT_EQ(jumpKey(8, 3, true, 10, false), 9);
    EXPECT_EQ(jumpKey(2, -5, true, 10, false), 0);
    EXPECT_EQ(jumpKey(0, 4, false, 10, true), 4);
}

TEST(CommandTest, KindsActOnTheirTargets)
{
    quilltest::HeapScope heaps;
    Spangle root;
    auto* child = new Motion;
    root.addChild(child);
    executeCommand(root, {0, 0, 0, 7, 3, 0, 2.9f}, -1);  // kind 0, c 0 passes 1
    Motion self;
    executeCommand(self, {0, 0, 0, 7, 3, 0, 2.9f}, -1);
    // The c word 0 arrives as 1 and the float 2.9 is cut to 2; b comes fourth, and the last value
    // is the -1 given to the executor.
    EXPECT_EQ(self.got, (std::vector<std::int32_t>{7, 1, 2, 3, -1}));
    executeCommand(*child, {9, 0, 0, 0, 0, 12, 0}, -1);
    EXPECT_EQ(child->layer, 12);
    // With b 1 and c 30 the layer becomes 31, while b 0 above gave c unchanged.
    executeCommand(*child, {9, 0, 0, 0, 1, 30, 0}, -1);
    EXPECT_EQ(child->layer, 31);
    executeCommand(*child, {10, 0, 0, 4, 5, 6, 0}, -1);
    std::int32_t a = 0;
    // The command ran on the child, but key 4 with value 5 is found on the root.
    EXPECT_TRUE(root.getIntParam(4, &a, nullptr, nullptr));
    EXPECT_EQ(a, 5);
    executeCommand(*child, {1, 3, 0, 0, 0, 0, 0}, -1);
    EXPECT_TRUE(child->flags & Spangle::kErased);
    // Kind 3 goes to the command queue only when one is installed.
    SpangleCommandQueue queue;
    executeCommand(root, {3, 0, 0, 1, 2, 3, 0}, -1);
    commandQueue() = &queue;
    executeCommand(root, {3, 0, 0, 1, 2, 3, 0}, -1);
    // The queue is a local, so the global pointer is cleared before it goes out of scope.
    commandQueue() = nullptr;
    // One entry after two commands: the one sent without a queue was not kept for later. The
    // entry's c holds the command's a word, 1.
    ASSERT_EQ(queue.kind0.size(), 1u);
    EXPECT_EQ(queue.kind0[0].c, 1);
}

TEST(CommandTest, CutMessages)
{
    quilltest::HeapScope heaps;
    Spangle cut;
    auto* a = new Spangle;
    auto* b = new Spangle;
    cut.addChild(a);
    cut.addChild(b);
    a->script.flags = 4;
    b->script.flags = 4 | 2;  // error flag: left out
    cut.firstChild->script.key = 3;
    postInt(&cut, 7);  // the owner has no data: its first child is the owner
    EXPECT_EQ(a->script.messageValue, 7);
    // Value 0 is not stored and answers 0; value 2 is stored and answers 1, so the list ends with
    // a single entry.
    EXPECT_EQ(appendInt(&cut, 0), 0);
    EXPECT_EQ(appendInt(&cut, 2), 1);
    EXPECT_EQ(cut.script.values.size(), 1u);
    // No child carries key 4, and a failed search answers -1, not an index.
    EXPECT_EQ(findChildIndex(&cut, 4), -1);
}
