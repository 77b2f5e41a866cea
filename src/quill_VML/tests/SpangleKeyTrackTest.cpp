// Key tracks on a spangle: evaluation across keys, loops and delays, and the events their keys fire.
#include <gtest/gtest.h>

#include <cstring>

#include "ScriptTestSupport.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/spangle/SpangleKeyTrack.h"

using namespace quill;

namespace {
// Key values and results are raw 32-bit words whatever the track's type, so float keys go in as
// their bit pattern. memcpy copies the four bytes without the aliasing trouble of a pointer cast.
std::uint32_t bits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
// The inverse of bits, used to read a float track's result back out of the sequence's value word.
float asFloat(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
// A signed track 0 -> 4096 -> 0 over times 10, 20, 30, linear.
KeyTrack signedTrack()
{
    KeyTrack t;
    t.type = 0;
    // No key here has events, so evaluating this track can be checked apart from firing.
    for (auto [time, v] : {std::pair{10u, 0u}, {20u, 4096u}, {30u, 0u}})
        t.keys.push_back({time, {v, 0}, kLinear, {}});
    return t;
}
// Serves two roles: owned by a spangle it is the component that condition kind 3 looks up by 500,
// and on the stack it is the bound target that action kind 16 writes.
struct Valued : SpangleComponent {
    explicit Valued(float v) : v(v) {}
    std::int32_t kind() const override { return 500; }
    float value() const override { return v; }
    void setValue(float x) override { v = x; }
    float v;
};
} // namespace

TEST(KeyTrackEvaluation, ValuesAndResultBits)
{
    struct Case {
        const char* name;
        bool looping, held, relative;
        // These three set the sequence up. The last four fields are what evaluateTrack must return
        // or leave behind, since it rewrites the sequence's time and cursor as well as its value.
        std::uint32_t base, time, cursorBefore;
        std::int32_t value;
        std::uint32_t result, timeAfter, cursorAfter;
    };
    // The segment up runs from 10 to 20, so time 15 gives 4096 / 2 = 2048, and time 25 is halfway
    // down again. The loop spans 10 to 30: time 35 goes back by 20 to 15, which moves the cursor
    // from 1 to 0. A held loop keeps time 35 and ends. kTrackMoved appears just where the cursor
    // changes, so "relative end", which starts on cursor 2, lacks it.
    const Case cases[] = {
        {"start delay shows base plus the first key", false, false, false, 100, 3, 1, 100, kTrackMoved, 3, 0},
        {"on the first key", false, false, false, 0, 10, 0, 0, kTrackInterpolated, 10, 0},
        {"halfway up", false, false, false, 0, 15, 0, 2048, kTrackInterpolated, 15, 0},
        {"into the second segment", false, false, false, 0, 25, 0, 2048, kTrackMoved | kTrackInterpolated, 25, 1},
        {"relative adds the base", false, false, true, 1000, 15, 0, 3048, kTrackInterpolated, 15, 0},
        {"after the end holds the last key", false, false, false, 0, 99, 1, 0, kTrackMoved | kTrackEnded, 99, 2},
        {"relative end", false, false, true, 7, 30, 2, 7, kTrackEnded, 30, 2},
        {"a loop restarts at the first key", true, false, false, 0, 35, 1, 2048, kTrackMoved | kTrackInterpolated, 15, 0},
        {"a held loop ends", true, true, false, 0, 35, 1, 0, kTrackMoved | kTrackEnded, 35, 2},
    };
    for (const Case& c : cases) {
        // Track and sequence are built anew for each row, because an evaluation leaves its time
        // and cursor in the sequence.
        KeyTrack t = signedTrack();
        t.looping = c.looping, t.held = c.held, t.relative = c.relative, t.base = c.base;
        KeySequence s;
        s.track = &t, s.time = c.time, s.cursor = c.cursorBefore;
        EXPECT_EQ(evaluateTrack(s), c.result) << c.name;
        // The value word is unsigned; the cast compares it as the signed number a type 0 track
        // means.
        EXPECT_EQ(std::int32_t(s.value), c.value) << c.name;
        EXPECT_EQ(s.time, c.timeAfter) << c.name;
        EXPECT_EQ(s.cursor, c.cursorAfter) << c.name;
    }
}

TEST(KeyTrackEvaluation, FloatTrackHookAndMissingForm)
{
    KeyTrack t;
    t.type = 2;
    // Time 1 of 4 gives the fraction 0.25, and 1 + 0.25 * (3 - 1) = 1.5.
    t.keys = {{0, {bits(1.0f), 0}, kLinear, {}}, {4, {bits(3.0f), 0}, kLinear, {}}};
    KeySequence s;
    // With a step of 2, the hook's true return moves the time from 1 to 3.
    s.track = &t, s.time = 1, s.step = 2;
    // Lies outside the range of a fraction, so a hook that was not called shows up.
    float seen = -1;
    KeyValueHook hook = [&](const KeySequence&, float fraction) {
        seen = fraction;
        return true;
    };
    EXPECT_EQ(evaluateTrack(s, &hook), kTrackInterpolated);
    EXPECT_FLOAT_EQ(seen, 0.25f);
    EXPECT_FLOAT_EQ(asFloat(s.value), 1.5f);
    EXPECT_EQ(s.time, 3u);  // the hook asked for one step
    // Unsigned values have no quadratic form: the earlier key holds.
    KeyTrack u;
    u.type = 1;
    // A linear key would give 15 at time 2. The result 0 says that the cursor did not move and
    // nothing was interpolated.
    u.keys = {{0, {10, 0}, kQuadratic, {}}, {4, {20, 0}, kLinear, {}}};
    KeySequence su;
    su.track = &u, su.time = 2;
    EXPECT_EQ(evaluateTrack(su), 0u);
    EXPECT_EQ(su.value, 10u);
    // The last argument is the track type and picks the arithmetic: type 2 adds as floats, while
    // type 0 adds as integers, so -3 + 5 wraps round to 2.
    EXPECT_EQ(addValue(bits(1.5f), bits(2.0f), 2), bits(3.5f));
    EXPECT_EQ(addValue(std::uint32_t(-3), 5, 0), 2u);
}

TEST(KeyTrackEvents, JumpsWrapOnALoopAndClampOtherwise)
{
    for (bool looping : {true, false}) {
        KeyTrack t;
        t.looping = looping;
        // Ten keys at times 0 to 90, so a key's time is its index times 10, which the check on the
        // time below relies on.
        for (std::uint32_t k = 0; k < 10; ++k)
            t.keys.push_back({k * 10, {0, 0}, kLinear, {}});
        KeySequence s;
        // Cursor and time must agree at the start, as key 8 lies at time 80.
        s.track = &t, s.cursor = 8, s.time = 80;
        KeyAction jump;
        // A jump of 3 from key 8 aims at 11: with ten keys a loop wraps it to 1, and without a
        // loop it stops at the last key, 9.
        jump.kind = 2, jump.a = 1, jump.b = 3;
        runAction(s, jump);
        EXPECT_EQ(s.cursor, looping ? 1u : 9u);
        EXPECT_EQ(s.time, s.cursor * 10);
        evaluateTrack(s);
        EXPECT_EQ(s.cursor, looping ? 1u : 9u) << "the evaluation keeps the landing key";
    }
}

TEST(KeyTrackEvents, ConditionsTable)
{
    // Declared first, so it is destroyed last and the heap slots stay filled while the spangles
    // below are torn down.
    quilltest::HeapScope heaps;
    Spangle root;
    auto* node = new Spangle;
    root.addChild(node);
    node->components.push_back(std::make_unique<Valued>(2.5f));
    // Parameter 40 holds zero, 41 holds 3 and 42 is left out, which lets the table tell a zero
    // from an absent parameter.
    root.setIntParam(40, 0, 0, 0);
    root.setIntParam(41, 3, 0, 0);
    std::vector<std::int32_t> area = {0, 9};
    // The slot points at a local vector, so it has to be cleared again before the test returns.
    scriptParameterArea() = &area;
    KeyTrackQueries queries;
    // Doubling makes the answer differ from the argument: 4 gives 8, the number the host row
    // compares with.
    queries.host = [](std::int32_t a) { return a * 2; };
    KeySequence s;
    s.spangle = node;
    auto cond = [](std::uint32_t kind, std::int32_t a = 0, std::int32_t b = 0, std::uint32_t cmp = 0, float v = 0) {
        KeyCondition c;
        c.kind = kind, c.a = a, c.b = b, c.compare = cmp, c.value = v;
        return c;
    };
    KeyCondition all = cond(9), any = cond(10);
    // One nested condition holds and the other fails, so kind 9 must give false and kind 10 true.
    all.nested = any.nested = {cond(4), cond(5)};
    struct Case {
        const char* name;
        KeyCondition condition;
        bool withQueries, holds;
    };
    // The component holds 2.5, which is greater than 2.0 but not equal to it. For kind 6, a is the
    // index and b the expected number: area[1] is 9, while index 2 lies past the two entries and
    // fails even against 0.
    const Case cases[] = {
        {"always", cond(4), false, true},
        {"input without a query", cond(1, 1, 2), false, false},
        {"component greater", cond(3, 500, 0, KeyCondition::kGreater, 2.0f), false, true},
        {"component equal fails", cond(3, 500, 0, KeyCondition::kEqual, 2.0f), false, false},
        {"missing component", cond(3, 501, 0, KeyCondition::kEqual, 0.0f), false, false},
        {"spangle flag 0x10 clear", cond(5), false, false},
        {"script parameter equal", cond(6, 1, 9), false, true},
        {"script parameter past the area", cond(6, 2, 0), false, false},
        {"root parameter with zero", cond(7, 40), false, true},
        {"root parameter not zero", cond(7, 41), false, false},
        {"root parameter absent", cond(7, 42), false, false},
        {"host query equal", cond(8, 4, 8), true, true},
        {"host query without host", cond(8, 4, 8), false, false},
        {"all of true and false", all, false, false},
        {"any of true and false", any, false, true},
        {"unknown kind", cond(11), false, false},
    };
    for (const Case& c : cases) {
        s.queries = c.withQueries ? &queries : nullptr;
        EXPECT_EQ(testCondition(s, c.condition), c.holds) << c.name;
    }
    scriptParameterArea() = nullptr;
}

TEST(KeyTrackEvents, WhenConditionsAndActionsOnTheSpangle)
{
    quilltest::HeapScope heaps;
    Spangle root;
    auto* node = new Spangle;
    root.addChild(node);
    // The variant action writes index 1, so two entries must exist.
    node->variants.resize(2);
    Valued bound(0.0f);
    KeyTrack t;
    t.type = 0;
    t.keys = {{0, {0, 0}, kLinear, {}}, {10, {100, 0}, kLinear, {}}};
    KeyAction layer;  // command kind 9: the layer := c
    layer.kind = 12, layer.c = 6;
    KeyAction floatVariant;  // command kind 4 on the spangle itself, the float flag set
    floatVariant.kind = 15, floatVariant.sub = 3, floatVariant.b = 1, floatVariant.d = 0.5f;
    KeyAction toComponent;
    toComponent.kind = 16;
    KeyAction pause;
    pause.kind = 1, pause.a = 1;
    KeyAction both;
    // The nested actions both run: the component gets the value, and the sequence is paused.
    both.kind = 17, both.nested = {toComponent, pause};
    // The first number says when an event may fire: 0 at any time, 1 while not paused, 2 when the
    // cursor has moved.
    KeyEvent always{0, {}, {layer}};
    KeyEvent whileRunning{1, {}, {floatVariant}};
    KeyEvent onMove{2, {}, {both}};
    KeyEvent never{0, {}, {layer}};
    // Kind 5 tests a flag that is clear on this spangle, so the condition blocks an event whose
    // timing would let it fire.
    never.condition.kind = 5;
    t.keys[1].events = {always, whileRunning, onMove, never};

    KeySequence s;
    // Time 10 is the second key, so the evaluation moves the cursor from 0 to 1, where the events
    // hang, and yields 100.
    s.track = &t, s.spangle = node, s.bound = &bound, s.time = 10;
    std::uint32_t r = evaluateTrack(s);
    // Returns the number of events fired. The event for a running sequence is listed ahead of the
    // one that pauses it, so it still counts here.
    EXPECT_EQ(fireKeyEvents(s, r & kTrackMoved), 3u);
    EXPECT_EQ(node->layer, 6);
    EXPECT_FLOAT_EQ(node->variants[1].toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(bound.v, 100.0f);
    EXPECT_TRUE(s.paused);
    // Paused and not moved: only the event that fires always.
    node->layer = 0;
    node->variants[1] = QlVariant(0);
    EXPECT_EQ(fireKeyEvents(s, false), 1u);
    EXPECT_EQ(node->layer, 6);
    EXPECT_EQ(node->variants[1].toInt(), 0);
    // Stop, then restart from the beginning.
    KeyAction stop, restart;
    // For kind 2, the field a picks the operation: 2 stops and 3 restarts, where the jump test
    // used 1.
    stop.kind = 2, stop.a = 2, restart.kind = 2, restart.a = 3;
    runAction(s, stop);
    EXPECT_FALSE(s.running);
    // Restarting must undo the earlier pause as well as the stop, besides rewinding cursor and
    // time.
    runAction(s, restart);
    EXPECT_TRUE(s.running);
    EXPECT_FALSE(s.paused);
    EXPECT_EQ(s.cursor, 0u);
    EXPECT_EQ(s.time, 0u);
}
