// The instruction set, one case a row: a short module, the value it leaves and the state it ends in.
#include "ScriptTestSupport.h"

#include <cstring>

#include "basalt/LogCapture.h"

namespace {

using namespace quill;

// One script body with its outcome. type and value are compared only when the state is
// kWeaverEnded; the fault rows fill them without their being read.
struct OpcodeCase {
    const char* name;
    const char* code;        // the body of module "main"; the table row ends it with RETURN
    std::uint32_t type;      // the type of the value left on top
    double value;            // integers and floats compared as numbers
    std::int32_t state;      // the state after the run
};

// Some results are easy to misread. A fixed 1.0 enters arithmetic as its raw word 4096, so adding
// 0 gives 4096. A shift count keeps its low five bits, so 33 shifts by 1. At a difference of
// exactly 0.001 EQ and NE both answer 0, so one is not the negation of the other. BREAK names the
// kind of block to leave: 2 goes round a loop again, 3 leaves it and 4 leaves a switch. A 0 in the
// default place of SWITCH means no default, and the selector then stays on the stack.
const OpcodeCase kCases[] = {
    {"add ints", "PUSHI 2\nPUSHI 3\nADD", kVariantInt, 5, kWeaverEnded},
    {"add wraps", "PUSHI 2147483647\nPUSHI 1\nADD", kVariantInt, -2147483648.0, kWeaverEnded},
    {"add mixed is float", "PUSHI 2\nPUSHF 0.5\nADD", kVariantFloat, 2.5, kWeaverEnded},
    {"fixed counts by raw word", "PUSHX 1.0\nPUSHI 0\nADD", kVariantFloat, 4096, kWeaverEnded},
    {"sub", "PUSHI 2\nPUSHI 5\nSUB", kVariantInt, -3, kWeaverEnded},
    {"mul", "PUSHF 1.5\nPUSHF 2\nMUL", kVariantFloat, 3, kWeaverEnded},
    {"div truncates", "PUSHI -7\nPUSHI 2\nDIV", kVariantInt, -3, kWeaverEnded},
    {"div by int zero gives left", "PUSHI 7\nPUSHI 0\nDIV", kVariantInt, 7, kWeaverEnded},
    {"div by tiny float gives left", "PUSHF 7\nPUSHF 0.00000001\nDIV", kVariantFloat, 7, kWeaverEnded},
    {"mod sign of left", "PUSHI -3\nPUSHI 2\nMOD", kVariantInt, -1, kWeaverEnded},
    {"mod by zero gives left", "PUSHI 9\nPUSHI 0\nMOD", kVariantInt, 9, kWeaverEnded},
    {"float mod", "PUSHF 5.5\nPUSHF 2\nMOD", kVariantFloat, 1.5, kWeaverEnded},
    {"neg int", "PUSHI 4\nNEG", kVariantInt, -4, kWeaverEnded},
    {"neg float flips sign", "PUSHF 1.5\nNEG", kVariantFloat, -1.5, kWeaverEnded},
    {"not int", "PUSHI 0\nNOT", kVariantInt, 1, kWeaverEnded},
    {"not float", "PUSHF 2\nNOT", kVariantFloat, 0, kWeaverEnded},
    {"shl", "PUSHI 1\nPUSHI 33\nSHL", kVariantInt, 2, kWeaverEnded},
    {"shr arithmetic", "PUSHI -8\nPUSHI 1\nSHR", kVariantInt, -4, kWeaverEnded},
    {"band float keeps left", "PUSHF 2.5\nPUSHI 1\nBAND", kVariantFloat, 2.5, kWeaverEnded},
    {"bor", "PUSHI 4\nPUSHI 1\nBOR", kVariantInt, 5, kWeaverEnded},
    {"lt", "PUSHI 1\nPUSHI 2\nLT", kVariantInt, 1, kWeaverEnded},
    {"gt", "PUSHI 1\nPUSHI 2\nGT", kVariantInt, 0, kWeaverEnded},
    {"le equal", "PUSHF 2\nPUSHI 2\nLE", kVariantInt, 1, kWeaverEnded},
    {"ge", "PUSHI 1\nPUSHI 2\nGE", kVariantInt, 0, kWeaverEnded},
    {"eq within 0.001", "PUSHI 1\nPUSHF 1.0005\nEQ", kVariantInt, 1, kWeaverEnded},
    {"ne within 0.001", "PUSHI 1\nPUSHF 1.0005\nNE", kVariantInt, 0, kWeaverEnded},
    {"eq at exactly 0.001", "PUSHF 0\nPUSHF 0.001\nEQ", kVariantInt, 0, kWeaverEnded},
    {"ne at exactly 0.001", "PUSHF 0\nPUSHF 0.001\nNE", kVariantInt, 0, kWeaverEnded},
    {"eq ints by word", "PUSHI 3\nPUSHI 3\nEQ", kVariantInt, 1, kWeaverEnded},
    {"land", "PUSHI 1\nPUSHI 0\nLAND", kVariantInt, 0, kWeaverEnded},
    {"lor", "PUSHI 0\nPUSHF 0.5\nLOR", kVariantInt, 1, kWeaverEnded},
    {"pushs is unsigned", "PUSHS 65535", kVariantInt, 65535, kWeaverEnded},
    {"pushx", "PUSHX 1.5", kVariantFixed, 6144, kWeaverEnded},
    {"assign and inc", ".local a\nLOCAL 0\nPUSHI 41\nASSIGN\nCLEAR\nLOCAL 0\nINC", kVariantInt, 42, kWeaverEnded},
    {"dec float", ".local a\nLOCAL 0\nPUSHF 1.5\nASSIGN\nCLEAR\nLOCAL 0\nDEC", kVariantFloat, 0.5, kWeaverEnded},
    {"global element", ".local a\nGLOBAL 1\nPUSHI 9\nASSIGN\nCLEAR\nOPEN\nPUSHI 1\nGLOBALE 0", kVariantInt, 9, kWeaverEnded},
    {"if false takes else", "PUSHI 0\nIF else end\nPUSHI 10\nGOTO end\nelse:\nPUSHI 20\nend:", kVariantInt, 20, kWeaverEnded},
    {"if true falls through", "PUSHI 1\nIF else end\nPUSHI 10\nGOTO end\nelse:\nPUSHI 20\nend:", kVariantInt, 10, kWeaverEnded},
    {"switch picks case", "PUSHI 2\nSWITCH end dflt 1 one 2 two\none:\nPUSHI 100\nBREAK 4\ntwo:\nPUSHI 200\nBREAK 4\ndflt:\nPUSHI 300\nend:",
     kVariantInt, 200, kWeaverEnded},
    {"switch without default leaves", "PUSHI 7\nSWITCH end 0 1 one\none:\nPUSHI 100\nend:", kVariantInt, 7, kWeaverEnded},
    {"while counts to 3", ".local i\nLOCAL 0\nPUSHI 0\nASSIGN\nCLEAR\ntop:\nLOCAL 0\nPUSHI 3\nLT\nWHILE top out\nCLEAR\nLOCAL 0\nINC\nCLEAR\nBREAK 2\nout:\nCLEAR\nLOCAL 0",
     kVariantInt, 3, kWeaverEnded},
    {"loop and break", ".local i\nLOCAL 0\nPUSHI 5\nASSIGN\nCLEAR\nLOOP out\nLOCAL 0\nDEC\nPUSHI 0\nEQ\nIF no no\nBREAK 3\nno:\nCLEAR\nBREAK 2\nout:\nCLEAR\nLOCAL 0",
     kVariantInt, 0, kWeaverEnded},
    // Faults that are this machine's own checks, and those it reports.
    {"local out of range", ".local a\nLOCAL 1", kVariantInt, 0, kWeaverBadVariable},
    {"global out of range", "GLOBAL 5", kVariantInt, 0, kWeaverBadVariable},
    {"int min div -1", "PUSHI -2147483648\nPUSHI -1\nDIV", kVariantInt, -1, kWeaverBadOperation},
    {"int min mod -1", "PUSHI -2147483648\nPUSHI -1\nMOD", kVariantInt, -1, kWeaverBadOperation},
    {"assign to a constant", "PUSHI 1\nPUSHI 2\nASSIGN", kVariantInt, 1, kWeaverBadOperation},
    {"inc of a constant", "PUSHI 1\nINC", kVariantInt, 1, kWeaverBadOperation},
    {"arg past the frame", "OPEN\nALLOC 1\nPUSHI 1\nARG 1", kVariantInt, 1, kWeaverBadOperation},
    {"arg without a frame beyond the module's", "PUSHI 1\nARG 0", kVariantInt, 1, kWeaverBadOperation},
    {"unknown opcode", ".word 47", kVariantInt, 0, kWeaverBadCode},
    {"constant past the pool", "PUSHI #99", kVariantInt, 0, kWeaverBadCode},
    {"close the outermost frame", "CLOSE", kVariantInt, 0, kWeaverBadOperation},
    {"unknown native", "OPEN\nALLOC 0\nCALLN 0x3203", kVariantInt, 0, kWeaverUnknownNative},
};

class OpcodeTest : public testing::TestWithParam<OpcodeCase> {
protected:
    quilltest::HeapScope heaps;
};

TEST_P(OpcodeTest, LeavesValueAndState)
{
    const OpcodeCase& c = GetParam();
    // Has to exist before the machine runs, or messages written during the run would be missed.
    oreUtil::LogCapture log;
    // The global g with two elements is there for each row, which makes GLOBAL 1 valid and GLOBAL
    // 5 out of range. A row's own .local lines come directly after .module and so belong to main.
    std::string source = std::string(".global g 2\n.module main\n") + c.code + "\nRETURN\n";
    quilltest::ScriptRun run(source);
    EXPECT_EQ(run.run(), c.state);
    // Bit 2 of the flags must be set for negative states and clear for the others, so the two ways
    // of asking for a failure agree.
    EXPECT_EQ((run.script->flags() & 2) != 0, c.state < 0);
    // Faults of the script itself are reported; the machine's own states stay silent.
    EXPECT_EQ(log.logger.saw("[vellum]"), c.state <= kWeaverBadCode) << c.name;
    // After a fault the top of the stack is not part of what a row promises.
    if (c.state != kWeaverEnded)
        return;
    WeaverValue v = run.script->peek();
    EXPECT_EQ(v.type, c.type) << c.name;
    double got;
    if (v.type == kVariantFloat) {
        float f;
        // The value word carries float bits, so they are copied rather than converted.
        std::memcpy(&f, &v.value, 4);
        got = f;
    } else {
        // Without the signed cast a result of -3 would compare as 4294967293.
        got = static_cast<std::int32_t>(v.value);
    }
    EXPECT_NEAR(got, c.value, 1e-6) << c.name;
}

// Operand frames opened and never closed stop the script once the machine's bound is reached.
TEST(OpcodeLimits, RunawayFramesStopTheScript)
{
    quilltest::HeapScope heaps;
    // Each turn opens one more operand frame and closes none, so the script can end only through
    // the bound.
    quilltest::ScriptRun run(".module main\ntop:\nOPEN\nGOTO top\nRETURN\n");
    EXPECT_EQ(run.run(200, 1000), kWeaverNoMemory);
}

// Loops that only ever grow the machine: each stops in state -3 at its bound, silently.
TEST(OpcodeLimits, RunawayBlocksAndLocalFramesStopTheScript)
{
    // Each body goes round without giving anything back. The ALLOC rows pile up local frames, with
    // 65535 variables each or with none at all, so a bound on memory for variables would not be
    // enough. The IF and SWITCH rows enter a new block on each pass, because their jump targets
    // lead back before the block is left.
    const struct {
        const char* what;
        const char* code;
    } cases[] = {
        {"allocs that never return", "top:\nOPEN\nALLOC 65535\nGOTO top"},
        {"empty local frames that never return", "top:\nALLOC 0\nGOTO top"},
        {"an if that jumps back to itself", "PUSHI 0\ntop:\nIF top top"},
        {"a switch whose case jumps back to it", "PUSHI 1\ntop:\nSWITCH end top 1 top\nend:"},
    };
    for (const auto& c : cases) {
        // Made inside the loop so that a case which has filled its heap leaves nothing behind for
        // the next one.
        quilltest::HeapScope heaps;
        oreUtil::LogCapture log;
        quilltest::ScriptRun run(std::string(".module main\n") + c.code + "\nRETURN\n");
        EXPECT_EQ(run.run(400, 1000), kWeaverNoMemory) << c.what;
        // Checked beside the state, since the bound must hold the block stack at its limit and not
        // merely notice that it was passed. The cast avoids comparing a signed depth with an
        // unsigned limit.
        EXPECT_LE(std::size_t(run.script->blockDepth()), WeaverScript::kMaxBlocks) << c.what;
        EXPECT_FALSE(log.logger.saw("[vellum]")) << c.what;
    }
}

// The script heap out of memory fails the instruction that wanted it, as state -3.
TEST(OpcodeLimits, LocalsWithoutMemoryAreState3)
{
    quilltest::HeapScope heaps;
    quilltest::ScriptRun run(".module main\nOPEN\nALLOC 2\nPUSHI 7\nRETURN\n");
    // Set after the machine has been built, so that the allocation to fail is the one made by
    // ALLOC.
    heaps.heap.failAfter(0);
    EXPECT_EQ(run.run(), kWeaverNoMemory);
    // OPEN sits at 0 and ALLOC at 1. A failed instruction does not move the position on, so pc
    // shows where the script stopped.
    EXPECT_EQ(run.script->pc(), 1u); // still at the ALLOC
}

// An ALLOC's variables count against the frame's budget; what one frame cannot pay the
// next frames pay before any further instruction runs.
TEST(OpcodeLimits, AllocCostsItsVariablesInSteps)
{
    quilltest::HeapScope heaps;
    // 1 + 1600 / 16 = 101 steps for the ALLOC.
    quilltest::ScriptRun run(".module main\nALLOC 1600\nPUSHI 7\nRETURN\n");
    // Of the 101 steps this frame pays 10, which leaves 91.
    EXPECT_EQ(run.script->runFrame(10), kWeaverRunning);
    // The ALLOC itself is already done and pc is past it; what remains is a debt of steps.
    const std::uint32_t afterAlloc = run.script->pc();
    // Nine frames of 10 bring the debt from 91 down to 1. pc must stand still through all of them,
    // which shows that no instruction runs on credit.
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_EQ(run.script->runFrame(10), kWeaverRunning) << frame;
        EXPECT_EQ(run.script->pc(), afterAlloc) << frame;
    }
    // The last step of debt is paid here, and the 9 left over are enough for PUSHI and RETURN.
    EXPECT_EQ(run.script->runFrame(10), kWeaverEnded);
    EXPECT_EQ(static_cast<std::int32_t>(run.script->peek().value), 7);

    // Small frames stay one step, as every other instruction.
    quilltest::ScriptRun small(".module main\nALLOC 15\nPUSHI 7\nRETURN\n");
    // 15 / 16 is 0 in whole numbers, so the ALLOC costs 1 step and the three instructions fit
    // exactly in 3. With 16 variables it would cost 2 and the frame would end before RETURN.
    EXPECT_EQ(small.script->runFrame(3), kWeaverEnded);
}

INSTANTIATE_TEST_SUITE_P(Table, OpcodeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OpcodeCase>& info) {
                             // "int min div -1" becomes "int_min_div__1"; rows must remain
                             // distinct once their signs and spaces have become underscores.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace
