// The root's button word (new presses, auto-repeat rhythm, next/previous) and the stack protocol tick by tick.
#include "testmenu/OpmContinuousMenu.h"
#include "testmenu/OpmItem.h"
#include "testmenu/OpmMenu.h"
#include "testmenu/OpmTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the word of every tick it receives and the hooks that ran.
class SpyMenu : public OpmMenu {
public:
    explicit SpyMenu(std::vector<std::string>* log = nullptr, std::string name = "") : log_(log), name_(name) {}
    void onTick(std::uint32_t word) override
    {
        words.push_back(word);
        OpmMenu::onTick(word);
    }
    void onEnter() override { note("enter"); }
    void onExit() override { note("exit"); }
    void onCoExit() override { note("coexit"); }
    std::vector<std::uint32_t> words;

private:
    void note(const char* what)
    {
        if (log_)
            log_->push_back(name_ + ":" + what);
    }
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(OpmTest, HeldButtonRepeatsOnTheSixtiethTickThenEverySixEvenPastCount255)
{
    OpmTest root(nullptr);
    SpyMenu m;
    root.addMenu(&m);
    root.onTick(0); // the first tick gives no new presses
    m.words.clear();
    std::vector<int> triggers;
    for (int t = 1; t <= 300; ++t) {
        root.onTick(1u << 0);
        if (m.words.back() & opm_bit::trigger(0))
            triggers.push_back(t);
    }
    std::vector<int> expected{1};
    for (int t = 60; t <= 300; t += 6)
        expected.push_back(t);
    EXPECT_EQ(triggers, expected); // 252 then 258: the step from 255 to 64 keeps the rhythm
    EXPECT_EQ(m.words[0] & opm_bit::pressed(0), opm_bit::pressed(0));
    EXPECT_EQ(m.words[1] & opm_bit::pressed(0), 0u);
}

TEST(OpmTest, ButtonWordTable)
{
    struct Case {
        std::uint32_t previous, input, expectedAdded; // bits above 0..5 expected in the second tick
    };
    const Case cases[] = {
        {0, 0x20, opm_bit::pressed(5) | opm_bit::trigger(5)},
        {0, 0x04, opm_bit::pressed(2) | opm_bit::trigger(2) | opm_bit::kNext},
        {0, 0x10, opm_bit::pressed(4) | opm_bit::trigger(4) | opm_bit::kNext},
        {0, 0x08, opm_bit::pressed(3) | opm_bit::trigger(3) | opm_bit::kPrevious},
        {0x08, 0x08, 0},           // still held: no new press, no previous
        {0, 0xC0, 0},              // bits 6 and 7 are masked off
        {0x20, 0x30, opm_bit::pressed(4) | opm_bit::trigger(4) | opm_bit::kNext},
    };
    for (const Case& c : cases) {
        OpmTest root(nullptr);
        SpyMenu m;
        root.addMenu(&m);
        root.onTick(0);
        root.onTick(c.previous);
        root.onTick(c.input);
        EXPECT_EQ(m.words.back(), (c.input & 0x3F) | c.expectedAdded) << std::hex << c.input;
        root.onTick(0);
        EXPECT_EQ(m.words.back(), 0u);
    }
}

TEST(OpmTest, PressHeldWhenTheRootIsMadeIsNoNewPress)
{
    OpmTest root(nullptr);
    SpyMenu m;
    root.addMenu(&m);
    root.onTick(0x20);
    EXPECT_EQ(m.words.back() & opm_bit::pressed(5), 0u);
    root.onTick(0);
    root.onTick(0x20);
    EXPECT_NE(m.words.back() & opm_bit::pressed(5), 0u);
}

TEST(OpmTest, StackProtocolTickByTick)
{
    std::vector<std::string> log;
    OpmTest root(nullptr);
    SpyMenu a(&log, "A"), b(&log, "B");
    EXPECT_EQ(root.addMenu(&a), 1);
    EXPECT_EQ(root.getDepth(), 0); // on the stack only from the next tick
    EXPECT_EQ(root.onTick(0), 1);
    EXPECT_EQ(a.words.back() & opm_bit::kEnter, opm_bit::kEnter);

    // Two queued menus in one tick: only the second is pushed.
    SpyMenu ignored(&log, "X");
    root.addMenu(&ignored);
    EXPECT_EQ(root.addMenu(&b), 2);
    EXPECT_EQ(root.onTick(0), 2);
    EXPECT_TRUE(ignored.words.empty());
    EXPECT_EQ(a.words.size(), 1u); // the menu below is neither ticked nor told

    root.requestExit();
    EXPECT_EQ(root.onTick(0), 2);
    EXPECT_EQ(b.words.back() & (opm_bit::kExit | opm_bit::kCoExit), opm_bit::kExit);
    EXPECT_EQ(root.onTick(0), 1); // removal
    EXPECT_EQ(a.words.back() & opm_bit::kCoExit, opm_bit::kCoExit);
    EXPECT_EQ(root.onTick(0), 1);
    EXPECT_EQ(a.words.back() & opm_bit::kCoExit, 0u); // exactly once

    root.requestExit();
    EXPECT_EQ(root.onTick(0), 1);
    EXPECT_EQ(root.onTick(0), 0); // the last menu gone: the host leaves
    EXPECT_EQ(root.onTick(0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter", "B:exit", "A:coexit", "A:exit"}));
    EXPECT_EQ(root.onRender(OpmPosition(3, 4)), OpmPosition(3, 4));
}

TEST(OpmTest, PushFromTheExitTickFallsOnTheRemovalTick)
{
    OpmTest root(nullptr);
    SpyMenu a, b;
    root.addMenu(&a);
    root.onTick(0);
    root.requestExit();
    root.onTick(0); // a gets the exit bit; it queues b in that tick
    root.addMenu(&b);
    EXPECT_EQ(root.onTick(0), 1);
    EXPECT_EQ(b.words.back() & (opm_bit::kCoExit | opm_bit::kEnter), opm_bit::kCoExit | opm_bit::kEnter);
    EXPECT_EQ(root.getTopMenu(), &b);
}

TEST(OpmTest, ContinuousMenuWithoutPagesLeavesTwoTicksAfterItsPush)
{
    OpmTest root(nullptr);
    SpyMenu parent;
    OpmContinuousMenu chain;
    root.addMenu(&parent);
    root.onTick(0);
    root.addMenu(&chain);
    EXPECT_EQ(root.onTick(0), 2); // pushed; asks to leave at once
    EXPECT_EQ(root.onTick(0), 2); // exit bit
    EXPECT_EQ(root.onTick(0), 1); // removed
    EXPECT_EQ(parent.words.back() & opm_bit::kCoExit, opm_bit::kCoExit);
}

TEST(OpmTest, DataReplacedInPlaceByName)
{
    OpmTest root(nullptr);
    OpmData a("CommonData"), b("Other"), c("CommonData");
    root.addData(&a);
    root.addData(&b);
    root.addData(nullptr);
    root.addData(&c);
    EXPECT_EQ(root.getData("CommonData"), &c);
    EXPECT_EQ(root.getData("Other"), &b);
    EXPECT_EQ(root.getData("commondata"), nullptr);
}

TEST(OpmTest, NullMenuIsRefused)
{
    OpmTest root(nullptr);
    EXPECT_EQ(root.addMenu(nullptr), -1);
    EXPECT_EQ(root.onTick(0), 0);
}

// A page of one EXIT line under a top menu of one line that opens it.
struct OneLinePage : OpmMenu {
    OpmExitItem exit{"EXIT", 103u};
    OneLinePage() { addItem(&exit); }
};

// The overlay hands the root one-tick pulses (a press is seen on the frame it starts). A decide pulse
// at every tick of an open-leave cycle acts, whatever the root is busy with on that tick: a page's
// first tick, the tick after its exit bit, the removal tick, the ticks between. Two pulses stand at
// least one quiet tick apart: a pulse right after another is the same button still held.
TEST(OpmTest, ADecideActsAtEveryPhaseOfTheMenusFrame)
{
    constexpr int kOpen = 2, kLeave = 6, kTicks = 16;
    // The depths with only the two presses: pushed at 3, the exit bit at 7, removed at 8.
    const std::vector<int> quiet = {1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    auto run = [&](int press) {
        OpmTest root(nullptr);
        OpmMenu top;
        OneLinePage page;
        OpmLinkItem link("PAGE", 0u, &page);
        top.addItem(&link);
        root.addMenu(&top);
        std::vector<int> depths;
        for (int k = 0; k < kTicks; ++k)
            depths.push_back(root.onTick(k == kOpen || k == kLeave || k == press ? 0x20 : 0));
        return depths;
    };
    ASSERT_EQ(run(-1), quiet);
    EXPECT_EQ(run(0), quiet); // the first tick's press opened the menus: never a decide
    for (int press = 1; press + 2 < kTicks; ++press) {
        if (press >= kOpen - 1 && press <= kOpen + 1)
            continue;
        if (press >= kLeave - 1 && press <= kLeave + 1)
            continue;
        SCOPED_TRACE(testing::Message() << "a press at tick " << press);
        const std::vector<int> depths = run(press);
        if (quiet[std::size_t(press)] == 2)
            EXPECT_EQ(depths[std::size_t(press + 2)], 1) << "the page's EXIT: removed two ticks later";
        else
            EXPECT_EQ(depths[std::size_t(press + 1)], 2) << "the top menu's line: the page opens at the next tick";
    }
}

} // namespace
