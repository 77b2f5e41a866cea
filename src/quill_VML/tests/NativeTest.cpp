// The native functions through the machine, one case a row: arguments pushed by a script, the result it gets back.
#include "ScriptTestSupport.h"

#include <cstring>

namespace {

using namespace quill;

// One native call and what it should leave behind. type, number and text are compared only if the
// run ends in kWeaverEnded or kWeaverRunning; in rows with another state they are placeholders.
struct NativeCase {
    const char* name;
    unsigned id;
    const char* args;        // push instructions, one per argument, separated by '|'
    std::uint32_t type;      // type of the pushed result
    double number;           // for integers and floats
    const char* text;        // for text results (type 7), else null
    // Has a default so that a row names a state only when the script does not end normally.
    std::int32_t state = kWeaverEnded;
};

// Angles are cut to whole steps of 1/65536 turn. 720.5 reduces to 0.5, and 0.5 * 65536 / 360 =
// 91.02 becomes 91 steps, each adding about 9.587e-5 to so small a sine. In the other direction a
// step is 360 / 65536 = 0.0054931640625 degrees, so arccos 0 gives 16383 steps, about 89.9945. The
// rows without a table, pad, mouse or keys pin the answer a script gets when the host has supplied
// none: it differs by function, for instance -1 for the rectangle query and 0 for a key press.
const NativeCase kCases[] = {
    {"sin 90 is exactly 1", 0x100b, "PUSHF 90", kVariantFloat, 1.0, nullptr},
    {"sin 450 reduces to 90", 0x100b, "PUSHF 450", kVariantFloat, 1.0, nullptr},
    {"sin -90", 0x100b, "PUSHF -90", kVariantFloat, -1.0, nullptr},
    {"sin -450 reduces to -90", 0x100b, "PUSHF -450", kVariantFloat, -1.0, nullptr},
    {"sin of a huge negative angle reduces", 0x100b, "PUSHF -14400090", kVariantFloat, -1.0, nullptr},
    {"sin 720.5 reduces to 0.5", 0x100b, "PUSHF 720.5", kVariantFloat, 91 * 9.58738019107841e-5, nullptr},
    {"cos 0", 0x100c, "PUSHI 0", kVariantFloat, 1.0, nullptr},
    {"tan 45", 0x100d, "PUSHF 45", kVariantFloat, 1.0, nullptr},
    // f32(acos(0)) times the turn factor truncates to 16383 steps, just short of 90.
    {"arccos 0 in 1/65536 turns", 0x100e, "PUSHF 0", kVariantFloat, 16383 * 0.0054931640625, nullptr},
    {"arccos 1", 0x100e, "PUSHI 1", kVariantFloat, 0.0, nullptr},
    {"abs", 0x100a, "PUSHF -2.5", kVariantFloat, 2.5, nullptr},
    {"sqrt", 0x100f, "PUSHI 9", kVariantFloat, 3.0, nullptr},
    {"pow", 0x1010, "PUSHI 2|PUSHI 10", kVariantFloat, 1024.0, nullptr},
    {"mod", 0x1011, "PUSHF 7|PUSHF 3", kVariantFloat, 1.0, nullptr},
    {"floor", 0x1012, "PUSHF -1.5", kVariantFloat, -2.0, nullptr},
    {"fraction keeps sign", 0x1013, "PUSHF -1.25", kVariantFloat, -0.25, nullptr},
    {"fraction positive", 0x1013, "PUSHF 1.25", kVariantFloat, 0.25, nullptr},
    {"min of equals is argument 1", 0x1014, "PUSHI 3|PUSHI 3", kVariantFloat, 3.0, nullptr},
    {"max", 0x1015, "PUSHI 2|PUSHF 5.5", kVariantFloat, 5.5, nullptr},
    {"cast float to int truncates", 0x1016, "PUSHF -2.9", kVariantInt, -2, nullptr},
    {"cast fixed to int shifts", 0x1016, "PUSHX 1.5", kVariantInt, 1, nullptr},
    {"cast text to int", 0x1016, "PUSHSTR \"42\"", kVariantInt, 42, nullptr},
    {"cast to float", 0x1017, "PUSHI 3", kVariantFloat, 3.0, nullptr},
    {"param s32 without area, one argument", 0x1007, "PUSHI 7", kVariantInt, -1, nullptr},
    {"param s32 default", 0x1007, "PUSHI 7|PUSHI 12", kVariantInt, 12, nullptr},
    {"param f32 without area", 0x1008, "PUSHI 0", kVariantFloat, -1.0, nullptr},
    {"param str without area", 0x1009, "PUSHI 0", kVariantInt, 0, nullptr},
    {"set const random", 0x1003, "PUSHI 5", kVariantInt, 1, nullptr},
    {"script end", 0x1000, "PUSHI 0", kVariantInt, 0, nullptr, kWeaverRunning},
    {"str compare less", 0x1100, "PUSHSTR \"abc\"|PUSHSTR \"abd\"", kVariantInt, -1, nullptr},
    {"str compare counted", 0x1100, "PUSHSTR \"abc\"|PUSHSTR \"abd\"|PUSHI 2", kVariantInt, 0, nullptr},
    {"str compare greater", 0x1100, "PUSHSTR \"b\"|PUSHSTR \"a\"", kVariantInt, 1, nullptr},
    {"str length", 0x1101, "PUSHSTR \"abcd\"", kVariantInt, 4, nullptr},
    {"str append", 0x1102, "PUSHSTR \"ab\"|PUSHSTR \"cd\"", kVariantPoolText, 0, "abcd"},
    {"format without values", 0x1103, "PUSHSTR \"100%\"", kVariantPoolText, 0, "100%"},
    {"format leftover directive", 0x1103, "PUSHSTR \"%s-%s\"|PUSHSTR \"a\"", kVariantPoolText, 0, "a-%s"},
    {"format two ints", 0x1103, "PUSHSTR \"%d/%d\"|PUSHI 3|PUSHI 4", kVariantPoolText, 0, "3/4"},
    {"format float", 0x1103, "PUSHSTR \"%5.2f\"|PUSHF 1.5", kVariantPoolText, 0, " 1.50"},
    {"format keeps a value's percent", 0x1103, "PUSHSTR \"%s %d\"|PUSHSTR \"5%d\"|PUSHI 2", kVariantPoolText, 0, "5%d 2"},
    {"format text for an int is refused", 0x1103, "PUSHSTR \"%s\"|PUSHI 3", kVariantInt, 0, nullptr, kWeaverBadOperation},
    {"format int for a text is refused", 0x1103, "PUSHSTR \"%d\"|PUSHSTR \"x\"", kVariantInt, 0, nullptr, kWeaverBadOperation},
    {"format %n is refused", 0x1103, "PUSHSTR \"%n\"|PUSHI 3", kVariantInt, 0, nullptr, kWeaverBadOperation},
    {"text off does nothing", 0x1109, "PUSHI 1", kVariantInt, 0, nullptr},
    {"text is completed is 0", 0x110e, "PUSHI 1", kVariantInt, 0, nullptr},
    {"distance", 0x110f, "PUSHI 0|PUSHI 0|PUSHI 0|PUSHI 3|PUSHI 4|PUSHI 0", kVariantFloat, 5.0, nullptr},
    {"collision waits for its handler", 0x1110, "PUSHI 0|PUSHI 0|PUSHI 0|PUSHI 1|PUSHI 1", kVariantInt, 0, nullptr,
     kWeaverCalling},
    {"srpa type without table", 0x2502, "PUSHI 0|PUSHI 0", kVariantInt, -2147483648.0, nullptr},
    {"srpa f32 without table", 0x2504, "PUSHI 0|PUSHI 0", kVariantFloat, 0.0, nullptr},
    {"srpa str without table", 0x2505, "PUSHI 0|PUSHI 0", kVariantPoolText, 0, ""},
    {"srpa set without table", 0x2506, "PUSHI 0|PUSHI 0|PUSHI 5", kVariantInt, 0, nullptr},
    {"pad on without pad", 0x3000, "PUSHI 0", kVariantInt, 0, nullptr},
    {"pad repeat without pad", 0x3004, "PUSHI 1|PUSHI 10", kVariantInt, 0, nullptr},
    {"mouse move without mouse is integer", 0x300c, "", kVariantInt, 0, nullptr},
    {"mouse rect query without mouse", 0x3013, "", kVariantInt, -1, nullptr},
    {"key press without keys", 0x3016, "PUSHI 5", kVariantInt, 0, nullptr},
    {"seventeen arguments are refused", 0x1000,
     "PUSHI 0|PUSHI 1|PUSHI 2|PUSHI 3|PUSHI 4|PUSHI 5|PUSHI 6|PUSHI 7|PUSHI 8|PUSHI 9|PUSHI 10|PUSHI 11|PUSHI 12|"
     "PUSHI 13|PUSHI 14|PUSHI 15|PUSHI 16",
     kVariantInt, 0, nullptr, kWeaverBadOperation},
};

// Wraps the one call of the row; nativeCallsScript takes a list of id and argument pairs, hence
// the double braces.
std::string scriptFor(const NativeCase& c) { return quilltest::nativeCallsScript({{c.id, c.args}}); }

class NativeTest : public testing::TestWithParam<NativeCase> {
protected:
    quilltest::HeapScope heaps;
};

TEST_P(NativeTest, Result)
{
    const NativeCase& c = GetParam();
    quilltest::ScriptRun run(scriptFor(c));
    EXPECT_EQ(run.run(), c.state) << c.name;
    // In the remaining states, a refused call or one still waiting for its handler, there is no
    // result on the stack to compare.
    if (c.state != kWeaverEnded && c.state != kWeaverRunning)
        return;
    WeaverValue v = run.script->peek();
    // An ASSERT, because the type decides how the value word is read below: as pool offset, float
    // bits or integer.
    ASSERT_EQ(v.type, c.type) << c.name;
    if (c.text) {
        // For a text the value is an offset into the script's pool, not a pointer.
        EXPECT_STREQ(run.script->poolText(v.value), c.text) << c.name;
    } else if (v.type == kVariantFloat) {
        float f;
        // The word holds the bits of the float. A conversion would turn the bit pattern into a
        // number instead, so the bytes are copied.
        std::memcpy(&f, &v.value, 4);
        // The tolerance is finer than one angle step, about 9.6e-5 for the small sine and 5.5e-3
        // for arccos, so being one step off fails the row.
        EXPECT_NEAR(f, c.number, 1e-5) << c.name;
    } else {
        // Both sides are compared as signed 32-bit values. A double holds each of these exactly,
        // including -2147483648.
        EXPECT_EQ(static_cast<std::int32_t>(v.value), static_cast<std::int32_t>(c.number)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NativeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NativeCase>& info) {
                             // "pad on without pad" turns into "pad_on_without_pad". A minus sign
                             // becomes an underscore as well, so two rows that differ only in such
                             // signs would collide.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(NativeEdges, ScriptEndStopsTheRun)
{
    quilltest::HeapScope heaps;
    quilltest::ScriptRun run(".module main\nOPEN\nALLOC 0\nCALLN 0x1000\nPUSHI 5\nRETURN\n");
    run.run();
    // Asked separately because the state does not tell: the table row for 0x1000 gets
    // kWeaverRunning back from run, not kWeaverEnded.
    EXPECT_TRUE(run.script->ended());
    EXPECT_EQ(run.top().toInt(), 0);  // the instruction after the call never ran
}

TEST(NativeEdges, SeededRandomRepeatsAndStaysInRange)
{
    quilltest::HeapScope heaps;
    // The first call seeds with 77, then two draws are made with 5 as argument. The seeding is
    // part of the script, so each pass starts from the same point.
    const char* source = ".module main\nOPEN\nALLOC 1\nPUSHI 77\nARG 0\nCALLN 0x1003\n"
                         "OPEN\nALLOC 1\nPUSHI 5\nARG 0\nCALLN 0x1001\n"
                         "OPEN\nALLOC 1\nPUSHI 5\nARG 0\nCALLN 0x1001\nRETURN\n";
    std::vector<std::int32_t> first, second;
    // Goes through pointers so that both vectors are filled by the same code, each from a machine
    // of its own.
    for (auto* draws : {&first, &second}) {
        quilltest::ScriptRun run(source);
        run.run();
        // The later draw is popped first. Both passes do it in the same order, so the vectors can
        // still be compared element by element.
        draws->push_back(static_cast<std::int32_t>(run.script->pop().value));
        draws->push_back(static_cast<std::int32_t>(run.script->pop().value));
    }
    EXPECT_EQ(first, second);
    for (std::int32_t d : first) {
        // The argument 5 is itself a permitted result: the range is 0 to 5 with both ends
        // included.
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 5);
    }
}

TEST(NativeEdges, ParameterAreaRoundTrip)
{
    quilltest::HeapScope heaps;
    // 0x1005 sets up an area of 4, 0x1006 stores "hi" at index 2 and 0x1009 reads it back. The
    // last call asks for index 7, outside the area, and gives no default of its own.
    quilltest::ScriptRun run(".module main\nOPEN\nALLOC 1\nPUSHI 4\nARG 0\nCALLN 0x1005\n"
                             "OPEN\nALLOC 2\nPUSHI 2\nARG 0\nPUSHSTR \"hi\"\nARG 1\nCALLN 0x1006\n"
                             "OPEN\nALLOC 1\nPUSHI 2\nARG 0\nCALLN 0x1009\n"
                             "OPEN\nALLOC 1\nPUSHI 7\nARG 0\nCALLN 0x1007\nRETURN\n");
    run.run();
    EXPECT_EQ(static_cast<std::int32_t>(run.script->pop().value), -1);  // index 7 of 4, one argument
    WeaverValue text = run.script->pop();
    EXPECT_EQ(text.type, kVariantPoolText);
    // The text comes back as an offset into this script's pool, so it is compared through
    // poolText.
    EXPECT_STREQ(run.script->poolText(text.value), "hi");
    // The area belongs to the run's params and still has its 4 entries after the script has ended.
    EXPECT_EQ(run.params.count(), 4);
}

// A native that finishes in its third call keeps the script calling for two frames.
struct SlowModule : WeaverNativeModule {
    const QlkNativeFunction* table() const override { return kTable; }
    // The count lives in the frame of the call and not in the module, so the second CALLN starts
    // again from 0.
    struct Call : WeaverCall {
        int calls = 0;
    };
    // Makes the derived frame that third relies on, and ties it to the calling script before
    // handing it over.
    WeaverCall* createFrame(WeaverScript& caller) override
    {
        auto* call = new Call;
        call->caller = &caller;
        return call;
    }
    // Static, because the table stores plain function pointers. The downcast holds since
    // createFrame makes no other kind of frame.
    static void third(WeaverCall& c)
    {
        // Until setResult is called the native counts as unfinished and is called again in a later
        // frame. Calls 1 and 2 do nothing else; call 3 delivers the text.
        if (++static_cast<Call&>(c).calls == 3)
            c.setResult(QlVariant("done"));
    }
    // The row with kNativeTerminator closes the table, which carries no length of its own.
    static constexpr QlkNativeFunction kTable[] = {{0x4000, 0, 0, third, "Third"}, {kNativeTerminator, 0, 0, nullptr, nullptr}};
};

TEST(NativeEdges, UnfinishedNativeIsCalledAgainAndItsTextInterned)
{
    quilltest::HeapScope heaps;
    quilltest::ScriptRun run(".module main\nOPEN\nALLOC 0\nCALLN 0x4000\nOPEN\nALLOC 0\nCALLN 0x4000\nRETURN\n");
    SlowModule slow;
    // The module must be known before the run; an id without a module would end the script as an
    // unknown native.
    run.natives.add(slow);
    EXPECT_EQ(run.run(), kWeaverCalling);
    EXPECT_EQ(run.run(), kWeaverCalling);
    // In this frame the first call makes its third step and finishes, and the script goes straight
    // on to the second CALLN, whose first step leaves it waiting again.
    EXPECT_EQ(run.run(), kWeaverCalling);  // the second call's first step
    // Steps two and three of the second call are still to come, so a limit of 3 is enough to reach
    // RETURN.
    EXPECT_EQ(run.run(3), kWeaverEnded);
    // Declarators are evaluated from left to right, so b takes the later result from the top and a
    // the earlier one.
    WeaverValue b = run.script->pop(), a = run.script->pop();
    EXPECT_EQ(a.type, kVariantPoolText);
    EXPECT_EQ(a.value, b.value);  // the same text, the same pool offset
    EXPECT_STREQ(run.script->poolText(a.value), "done");
}

} // namespace
