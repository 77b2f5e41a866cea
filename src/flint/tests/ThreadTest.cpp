// Tests of the thread class: start, join, restart, function bodies and waits.
#include "flint/Thread.h"

#include "basalt/Platform.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class LoopThread : public flint::Thread {
public:
    ~LoopThread() override { join(); }
    void run() override
    {
        ++runs;
        while (isRunnable())
            wait(1000);
    }
    std::atomic<int> runs{0};
};

class SelfJoiningThread : public flint::Thread {
public:
    ~SelfJoiningThread() override { join(); }
    void run() override
    {
        ore::Platform::setThreadLocal(ore::Platform::allocate(16)); // freed when the body ends
        selfJoin = join() ? 1 : 0;
    }
    std::atomic<int> selfJoin{-1};
};

} // namespace

TEST(ThreadTest, JoinWithoutAThreadReturnsFalse)
{
    flint::Thread thread;
    EXPECT_FALSE(thread.join());
    EXPECT_EQ(thread.getHandle(), reinterpret_cast<void*>(~std::uintptr_t(0)));
    EXPECT_EQ(thread.getThreadId(), flint::kNoThread);
    EXPECT_FALSE(thread.isStarted());
    EXPECT_EQ(thread.getPriority(), -1);
}

TEST(ThreadTest, StartRunsTheBodyAndJoinStopsIt)
{
    LoopThread thread;
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.isStarted());
    EXPECT_TRUE(thread.isRunnable());
    EXPECT_NE(thread.getThreadId(), flint::kNoThread);
    EXPECT_FALSE(thread.isFinished());
    EXPECT_TRUE(thread.join()); // the stop request wakes the body's wait
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.isRunnable());
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_FALSE(thread.join());
}

TEST(ThreadTest, StartWhileRunningJoinsTheOldBodyFirst)
{
    LoopThread thread;
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.isRunnable());
    EXPECT_TRUE(thread.join());
    EXPECT_EQ(thread.runs.load(), 2); // each body counts itself before its loop
}

TEST(ThreadTest, JoinFromTheBodyItselfReturnsFalse)
{
    SelfJoiningThread thread;
    thread.setStackSize(256 * 1024);
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.waitForStop(5000)); // the body's end requests stop
    EXPECT_TRUE(thread.join());
    EXPECT_EQ(thread.selfJoin.load(), 0);
}

namespace {
std::atomic<int> g_functionRuns{0};
void countingBody(flint::Thread& thread)
{
    ++g_functionRuns;
    thread.waitForStop(flint::kInfinite);
}
} // namespace

TEST(ThreadTest, AStoredFunctionRunsOnceInsteadOfTheBody)
{
    LoopThread thread;
    g_functionRuns = 0;
    ASSERT_TRUE(thread.start(countingBody));
    EXPECT_TRUE(thread.join());
    EXPECT_EQ(g_functionRuns.load(), 1);
    EXPECT_EQ(thread.runs.load(), 0);
    ASSERT_TRUE(thread.start()); // the function was used up: run() now
    EXPECT_TRUE(thread.join());
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(g_functionRuns.load(), 1);
}

TEST(ThreadTest, WaitTimesOutAndNotifyWakes)
{
    flint::Thread idle; // no thread: waits on its lock object from here
    EXPECT_FALSE(idle.wait(10));
    EXPECT_FALSE(idle.waitForStop(0));
    idle.requestStop();
    EXPECT_TRUE(idle.waitForStop(0));
    EXPECT_TRUE(idle.wait(1000)); // stop already requested: returns at once
}
