// Mouse fields and input queries, and the input natives over device states a test fills (no device).
#include "ScriptTestSupport.h"

#include "quill_VML/input/QlkInputObjects.h"

namespace {

using namespace quill;

TEST(InputTest, UnprimedRectangleNeverReportsTheFirstEdge)
{
    // width and height are set but primed is left alone. The first inside update then puts hold at
    // 2 and isEntered stays false, so a rectangle made under a resting pointer raises no entry.
    // The next update counts on to 3.
    QlkMouseRect r;
    r.width = r.height = 10;
    r.update(5, 5);
    EXPECT_EQ(r.hold, 2);
    EXPECT_FALSE(r.isEntered());
    r.update(5, 5);
    EXPECT_EQ(r.hold, 3);
}

TEST(InputTest, PrimedRectangleEntersLeavesAndSaturates)
{
    QlkMouseRect r;
    r.width = r.height = 10;
    r.primed = 1;
    r.update(10, 10);  // the right and bottom edges are inside
    EXPECT_TRUE(r.isEntered());
    r.update(11, 5);
    EXPECT_TRUE(r.isLeft());
    // Outside, the count runs downward: the first update at (11, 5) raises isLeft, the second
    // brings hold to -2.
    r.update(11, 5);
    EXPECT_EQ(r.hold, -2);
    // 100005 inside updates overshoot the limit on purpose: hold turns from -2 to counting up and
    // must stop at 100000.
    for (int i = 0; i < 100005; ++i)
        r.update(1, 1);
    EXPECT_EQ(r.hold, 100000);
}

TEST(InputTest, MousePressRepeatsAfterDelayEveryInterval)
{
    QlkMouseDeviceState state;
    QlkMouseInput mouse;
    mouse.mouseState = &state;
    mouse.repeatDelay = 20;
    mouse.repeatInterval = 5;
    state.record[0].held = 1;
    EXPECT_EQ(mouse.mousePress(0), 1);  // the press frame
    // Record 0 is the present frame and record 1 the one before. With both held there is no press
    // edge left, so a nonzero answer below can come only from the repeat rule.
    state.record[1].held = 1;
    std::vector<unsigned> repeats;
    // Counter 20, the delay itself, gives no repeat. The first comes one interval later at 20 + 5
    // = 25, then at 30 and 35, and the loop ends before 40.
    for (unsigned counter = 1; counter <= 36; ++counter) {
        state.record[0].holdCount[0] = counter;
        if (mouse.mousePress(0))
            repeats.push_back(counter);
    }
    EXPECT_EQ(repeats, (std::vector<unsigned>{25, 30, 35}));
}

TEST(InputTest, FieldListQueries)
{
    QlkMouseDeviceState state;
    state.record[0].x = 5;
    state.record[0].y = 5;
    QlkMouseInput mouse;
    mouse.mouseState = &state;
    mouse.addMouseRect(1, 0, 0, 10, 10, 1);
    mouse.addMouseRect(2, 0, 0, 10, 10, 1);
    mouse.addMouseRect(3, 50, 50, 10, 10, 1);
    // The pointer at (5, 5) lies inside rectangles 1 and 2 and outside 3. The queries below answer
    // from what this update stores in the fields, so it has to come first.
    mouse.updateFields();
    EXPECT_EQ(mouse.getRect(0, -1), 2);  // the list head is the newest
    EXPECT_EQ(mouse.getRect(0, 1), 1);
    EXPECT_EQ(mouse.checkRectOn(1), 1);
    EXPECT_TRUE(mouse.checkRectOut(3));
    mouse.removeMouseRect(2);
    EXPECT_EQ(mouse.fieldCount, 2u);
    // -1 removes whatever is left, here rectangles 1 and 3, and the list head goes back to null.
    mouse.removeMouseRect(-1);
    EXPECT_EQ(mouse.fieldCount, 0u);
    EXPECT_EQ(mouse.fields, nullptr);
}

TEST(InputTest, NativesReadTheStatesTheHostFills)
{
    quilltest::HeapScope heaps;
    QlkMouseDeviceState mouseState;
    QlkKeyDeviceState keyState;
    QlkMouseInput mouse;
    QlkKeyInput keys;
    mouse.mouseState = &mouseState;
    keys.keyState = &keyState;
    InputModuleContext input;
    input.mouse = &mouse;
    input.key = &keys;
    mouseState.record[0].x = 7;
    // The move query subtracts the earlier x from the present one: 7 - 4 = 3, the float checked at
    // the end.
    mouseState.record[1].x = 4;
    keyState.keys[0][65] = 1;
    // MouseSetRect(-1, ...) makes nothing; MouseSetRect(4, ...) one rectangle; then the queries.
    quilltest::ScriptRun run(".module main\n"
                             "OPEN\nALLOC 5\nPUSHI -1\nARG 0\nPUSHI 0\nARG 1\nPUSHI 0\nARG 2\nPUSHI 9\nARG 3\nPUSHI 9\nARG 4\nCALLN 0x300E\n"
                             "OPEN\nALLOC 5\nPUSHI 4\nARG 0\nPUSHI 0\nARG 1\nPUSHI 0\nARG 2\nPUSHI 9\nARG 3\nPUSHI 9\nARG 4\nCALLN 0x300E\n"
                             "CLEAR\nOPEN\nALLOC 0\nCALLN 0x300C\n"
                             "OPEN\nALLOC 1\nPUSHI 65\nARG 0\nCALLN 0x3016\nRETURN\n",
                             &input);
    run.run();
    EXPECT_EQ(mouse.fieldCount, 1u);
    EXPECT_EQ(mouse.fields->number, 4u);
    // Results come off the stack in reverse call order, so the key query is popped before the
    // mouse move. The results of the two 0x300E calls are already gone through CLEAR.
    EXPECT_EQ(run.script->pop().value, 1u);  // key 65 pressed this frame
    WeaverValue move = run.script->pop();
    EXPECT_EQ(move.type, kVariantFloat);
    EXPECT_FLOAT_EQ(run.script->valueAsVariant(move).toFloat(), 3.0f);
}

TEST(InputTest, PadProviderWithoutPadAnswersZero)
{
    quilltest::HeapScope heaps;
    QlkPadDeviceState padState;
    padState.record[0].held = 1;
    QlkPadInput pad;
    pad.padState = &padState;
    InputModuleContext input;
    // -1 is a number the script does not ask for, so finding 0 here later proves that the provider
    // was really called.
    std::int32_t asked = -1;
    // Keeps the pad number of the latest request and has a pad for number 1 alone; null stands for
    // a pad that is not there.
    input.padProvider = [&](std::int32_t n) -> QlkPadInput* {
        asked = n;
        return n == 1 ? &pad : nullptr;
    };
    quilltest::ScriptRun run(".module main\nOPEN\nALLOC 2\nPUSHI 0\nARG 0\nPUSHI 1\nARG 1\nCALLN 0x3000\n"
                             "OPEN\nALLOC 1\nPUSHI 0\nARG 0\nCALLN 0x3000\nRETURN\n",
                             &input);
    run.run();
    EXPECT_EQ(asked, 0);                       // the second call's pad number defaulted to 0
    // The second call's result is on top, so pad 0 is checked before pad 1.
    EXPECT_EQ(run.script->pop().value, 0u);    // no pad 0
    EXPECT_EQ(run.script->pop().value, 1u);    // pad 1 button 0 held
}

} // namespace
