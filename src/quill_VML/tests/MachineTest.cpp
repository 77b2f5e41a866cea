// Machine state: operand frames, blocks, text pool, module lookup, waits, module calls, trace and display.
#include "ScriptTestSupport.h"

#include "quill_VML/common/QlkEventQueue.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkScriptParamWriteList.h"

namespace {

using namespace quill;

// gtest builds a new fixture for each test, so the heaps exist before the body makes its ScriptRun
// and go away after that has been destroyed.
class MachineTest : public testing::Test {
protected:
    quilltest::HeapScope heaps;
};

TEST_F(MachineTest, FrameDropsTheNinthPushAndPopsSlotZeroWhenEmpty)
{
    quilltest::ScriptRun run(".module main\nRETURN\n");
    WeaverScript& s = *run.script;
    // A frame has eight slots. Values 1 to 8 are kept and 9 is dropped without a word, so the next
    // pop gives 8.
    for (std::uint32_t i = 1; i <= 9; ++i)
        s.push(i, kVariantInt);
    EXPECT_EQ(s.depth(), 8);
    EXPECT_EQ(s.pop().value, 8u);
    while (s.depth() > 0)
        s.pop();
    EXPECT_EQ(s.pop().value, 1u);  // slot 0 still holds the first push
    // A pop on an empty frame leaves the depth at 0 instead of taking it negative.
    EXPECT_EQ(s.depth(), 0);
}

TEST_F(MachineTest, InternedTextsShareOffsetsAndThePoolGrowsBy128)
{
    quilltest::ScriptRun run(".module main\nRETURN\n");
    WeaverScript& s = *run.script;
    // 200 characters and the terminator take 201 bytes, so the pool needs two steps of 128, which
    // is 256. The next text starts right behind, at offset 201.
    std::string big(200, 'x');
    EXPECT_EQ(s.internText(big.c_str()), 0u);
    EXPECT_EQ(s.poolCapacity(), 256u);
    std::uint32_t a = s.internText("abc");
    EXPECT_EQ(a, 201u);
    // A text already in the pool gives back its old offset, which lets equal texts be told by
    // their offsets.
    EXPECT_EQ(s.internText("abc"), a);
    EXPECT_STREQ(s.poolText(a), "abc");
}

TEST_F(MachineTest, PoolWithoutMemoryIsError3)
{
    quilltest::ScriptRun run(".module main\nRETURN\n");
    // From here the next allocation fails. The 0 that internText then returns is also the valid
    // offset of a first text, so a caller must look at the state to notice the failure.
    heaps.heap.failAfter(0);
    EXPECT_EQ(run.script->internText("abc"), 0u);
    EXPECT_EQ(run.script->state(), kWeaverNoMemory);
    EXPECT_TRUE(run.script->flags() & 2);
}

TEST_F(MachineTest, ModuleAtFindsTheLastModuleStartingAtOrBefore)
{
    // Each CLEAR is one code word, so a covers 0 to 99, b starts at 100 and c at 250. Position 99
    // still belongs to a, and 9000 falls to the last module because the lookup has no upper limit.
    std::string source = ".module a\n";
    for (int i = 0; i < 100; ++i)
        source += "CLEAR\n";
    source += ".module b\n";
    for (int i = 0; i < 150; ++i)
        source += "CLEAR\n";
    source += ".module c\nRETURN\n";
    quilltest::ScriptRun run(source);
    EXPECT_EQ(run.script->moduleAt(99), 0);
    EXPECT_EQ(run.script->moduleAt(100), 1);
    EXPECT_EQ(run.script->moduleAt(9000), 2);
}

TEST_F(MachineTest, ExitBlockTakesItsContinueBlockAlong)
{
    quilltest::ScriptRun run(".module main\nRETURN\n");
    WeaverScript& s = *run.script;
    s.pushBlock(WeaverScript::kBlockReturn, 10);
    s.pushBlock(WeaverScript::kBlockContinue, 20);
    s.pushBlock(WeaverScript::kBlockExit, 30);
    EXPECT_EQ(s.popBlockTo(WeaverScript::kBlockExit), 30u);
    // The exit block and the continue block under it are both gone, leaving one of three. It is an
    // ASSERT because the next line reads block 0.
    ASSERT_EQ(s.blockDepth(), 1);
    EXPECT_EQ(s.blockKind(0), WeaverScript::kBlockReturn);
    // There is no switch block to find, so the search unwinds the whole stack, takes the return
    // block with it and answers 0.
    EXPECT_EQ(s.popBlockTo(WeaverScript::kBlockSwitch), 0u);
    EXPECT_EQ(s.blockDepth(), 0);
}

TEST_F(MachineTest, WaitNRunsNPlusOneTimes)
{
    // WAIT takes its count, 2, from the operand stack. The value 9 is pushed only when the third
    // run gets past the wait.
    quilltest::ScriptRun run(".module main\nPUSHI 2\nWAIT\nPUSHI 9\nRETURN\n");
    EXPECT_EQ(run.run(), kWeaverWaiting);  // counter set to 2
    EXPECT_EQ(run.run(), kWeaverWaiting);  // 1 left
    EXPECT_EQ(run.run(), kWeaverEnded);    // reaches 0: continues
    EXPECT_EQ(run.top().toInt(), 9);
}

TEST_F(MachineTest, ModuleCallPassesArgumentsAndReturnsTopOrZero)
{
    const char* source =
        ".module main\n.local r\n"
        "LOCAL 0\nOPEN\nALLOC 2\nPUSHI 20\nARG 0\nPUSHI 22\nARG 1\nCALL sum\nASSIGN\nCLEAR\n"
        "OPEN\nALLOC 0\nCALL nothing\nLOCAL 0\nRETURN\n"
        ".module sum\n.local a\n.local b\nLOCAL 0\nLOCAL 1\nADD\nRETURN\n"
        ".module nothing\nRETURN\n";
    quilltest::ScriptRun run(source);
    std::vector<std::string> lines;
    run.script->trace = [&](const char* t) { lines.push_back(t); };
    // Level 4 traces the calls, the returns and the end of main.
    run.script->traceLevel = 4;
    EXPECT_EQ(run.run(), kWeaverEnded);
    // Local r was assigned 20 + 22 = 42 from the first call and is pushed last, so it lies above
    // the result of the second call.
    EXPECT_EQ(run.top().toInt(), 42);
    run.script->pop();
    EXPECT_EQ(run.top().toInt(), 0);  // the module that pushed nothing
    std::vector<std::string> want = {"Module Call   : sum", "Module Return : sum", "Module Call   : nothing",
                                     "Module Return : nothing", "Module End    : main"};
    EXPECT_EQ(lines, want);
}

TEST_F(MachineTest, TraceCutsNamesTo48)
{
    std::string name(60, 'm');
    quilltest::ScriptRun run(".module main\nOPEN\nALLOC 0\nCALL " + name + "\nRETURN\n.module " + name + "\nRETURN\n");
    std::string line;
    run.script->trace = [&](const char* t) {
        // Return and end messages arrive through the same function, so without this test of the
        // prefix they would overwrite the call message.
        if (std::string(t).rfind("Module Call", 0) == 0)
            line = t;
    };
    run.script->traceLevel = 3;
    run.run();
    // The limit of 48 applies to the name alone; the label before it is not counted.
    EXPECT_EQ(line, "Module Call   : " + std::string(48, 'm'));
}

// Stands in for the screen by keeping what showParams asks it to draw, so the test can compare
// positions and texts.
struct DrawingHost : QlkHostContext {
    void debugRect(float x, float y, float w, float h, std::uint32_t colour) override
    {
        rect = {x, y, w, h};
        // The parameter hides the field of the same name, hence the this->.
        this->colour = colour;
    }
    void debugText(int column, int row, const char* text) override { texts.push_back({column, row, text}); }
    std::vector<float> rect;
    std::uint32_t colour = 0;
    struct Text {
        int column, row;
        std::string text;
    };
    std::vector<Text> texts;
};

TEST_F(MachineTest, ShowParamsDrawsPanelAndLines)
{
    DrawingHost host;
    QlkServices::instance().hostContext = &host;
    quilltest::ScriptRun run(".global g 2\n.module main\n.local a\n.local b\n.local c\nGLOBAL 1\nPUSHF 1.5\nASSIGN\nCLEAR\nLINE 1\n");
    run.run();  // stops past the end of the code; the variables stay
    run.script->showParams(3, 4);
    // The corner equals 3 * 8 - 8 = 16 and 4 * 8 - 8 = 24 for the column 3 and row 4 passed in.
    EXPECT_EQ(host.rect, (std::vector<float>{16, 24, 176, 104}));
    EXPECT_EQ(host.colour, 0x77000000u);
    // Gives the first text drawn on a row, or "?" when the row is empty, so a missing line fails
    // the comparison and shows up as such.
    auto at = [&](int row) {
        for (auto& t : host.texts)
            if (t.row == row)
                return t.text;
        return std::string("?");
    };
    EXPECT_EQ(at(4), "Weaver Script Param");
    EXPECT_EQ(at(6), "[GLOBAL]");
    // GLOBAL 1 is the second element of g, which the script set to 1.5. A float is shown with six
    // decimals, while the untouched local below shows as the integer 0.
    EXPECT_EQ(at(8), "PARAM[01] = 1.500000");
    EXPECT_EQ(at(10), "[LOCAL]");
    EXPECT_EQ(at(11), "PARAM[00] = 0");
}

TEST_F(MachineTest, RunningPastTheCodeIsReported)
{
    // There is no RETURN, so after the single CLEAR the machine has no instruction left to read.
    quilltest::ScriptRun run(".module main\nCLEAR\n");
    EXPECT_EQ(run.run(), kWeaverBadCode);
}

} // namespace

namespace {

using namespace quill;

struct StopAtLine : WeaverDebugger {
    int state(const char*) override { return 0; }
    void setState(const char*, int) override {}
    int askStop(std::uint32_t, std::uint16_t line) override { return line == 2; }
    void tell(std::uint32_t, int, int) override {}
};

struct EventHost : QlkHostContext {
    // Eight slots leave room to spare for the three events expected, one for each variable
    // element.
    EventHost() : queue(8) {}
    QlkEventQueue* debuggerQueue() override { return &queue; }
    QlkEventQueue queue;
};

TEST(DebuggerTest, LineAppliesWritesStopsAndReportsVariables)
{
    quilltest::HeapScope heaps;
    EventHost host;
    QlkWriteListHolder writes;
    QlkServices::instance().hostContext = &host;
    QlkServices::instance().writeList = &writes;
    quilltest::ScriptRun run(".name dbg\n.global g\n.module main\n.local a 2\nLINE 1\nLINE 2\nRETURN\n");
    StopAtLine debugger;
    run.script->debugger = &debugger;
    writes.add("a", QlVariant(5), 2);  // index 2: the second element of local a
    EXPECT_EQ(run.run(), kWeaverDebugStop);
    EXPECT_EQ(run.script->localVar(1)->toInt(), 5);
    // One event per variable element: g, a[0], a[1].
    std::vector<std::string> labels;
    for (auto& slot : host.queue.slots())
        if (slot.used) {
            EXPECT_EQ(slot.id, 1213u);
            // Argument 3 of an event is the label and argument 1 the value as text. An array gets
            // an index in its label, while the single global g has none.
            labels.push_back(slot.arguments[3].toText());
        }
    EXPECT_EQ(labels, (std::vector<std::string>{"g", "a[0]", "a[1]"}));
    // Slot 2 is the third event, a[1], and it already carries the written 5: the write is applied
    // before the variables are reported.
    EXPECT_STREQ(host.queue.slots()[2].arguments[1].toText(), "5");
    EXPECT_EQ(run.run(), kWeaverEnded);  // resumes past the stop
}

} // namespace
