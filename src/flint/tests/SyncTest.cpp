// Tests of critical sections, events and the condition-style lock object.
#include "flint/CriticalSection.h"
#include "flint/Event.h"
#include "flint/LockObject.h"
#include "flint/Thread.h"

#include "basalt/LoggerList.h"

#include "win32/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class CapturingLogger : public oreUtil::ILogger {
public:
    CapturingLogger() : ILogger(0) {}
    bool output(int, const char* message) override
    {
        messages.push_back(message);
        return true;
    }
    bool outputWide(int, const char16_t*) override { return false; }
    std::vector<std::string> messages;
};

void keep(oreUtil::ILogger*) {}

// Captures the process log for one test.
class LogCapture {
public:
    LogCapture() { oreUtil::LoggerList::add(oreUtil::getLoggerList(), &logger, keep); }
    ~LogCapture() { oreUtil::LoggerList::remove(oreUtil::getLoggerList(), &logger); }
    CapturingLogger logger;
};

} // namespace

TEST(CriticalSectionTest, CountsEntriesAndRecordsTheOwner)
{
    flint::CriticalSection section;
    EXPECT_EQ(section.getOwner(), flint::kNoThread);
    EXPECT_EQ(section.enter(), GetCurrentThreadId());
    section.enter();
    EXPECT_EQ(section.getLockCount(), 2);
    EXPECT_EQ(section.getOwner(), GetCurrentThreadId());
    section.leave();
    EXPECT_EQ(section.getOwner(), GetCurrentThreadId());
    section.leave();
    EXPECT_EQ(section.getLockCount(), 0);
    EXPECT_EQ(section.getOwner(), flint::kNoThread);
    {
        flint::ScopedLock lock(section);
        EXPECT_EQ(section.getLockCount(), 1);
    }
    EXPECT_EQ(section.getLockCount(), 0);
}

TEST(CriticalSectionTest, UnmatchedLeaveIsReportedAndIgnored)
{
    LogCapture capture;
    flint::CriticalSection section;
    section.leave();
    EXPECT_EQ(section.getLockCount(), 0);
    ASSERT_EQ(capture.logger.messages.size(), 1u);
    EXPECT_EQ(capture.logger.messages[0], "[\"oreThread\"] CriticalSection::leave() : enter == 0.\n"
                                          "      >   EXP  : _nLockCount > 0\n"
                                          "      >   FILE : src/flint/CriticalSection : 66");
    // Still usable by another thread: the OS lock was not over-released.
    section.enter();
    section.leave();
    std::thread other([&] {
        section.enter();
        section.leave();
    });
    other.join();
}

TEST(CriticalSectionTest, DestroyingAHeldSectionIsReported)
{
    LogCapture capture;
    {
        auto* section = new flint::CriticalSection;
        section->enter();
        delete section;
    }
    ASSERT_EQ(capture.logger.messages.size(), 1u);
    EXPECT_EQ(capture.logger.messages[0], "[\"oreThread\"] CriticalSection : enter != leave.\n"
                                          "      >   EXP  : _nLockCount == 0\n"
                                          "      >   FILE : src/flint/CriticalSection : 48");
}

TEST(EventTest, ManualResetStaysSetAndAutoResetNeverReportsSet)
{
    flint::Event manual;
    EXPECT_FALSE(manual.isSet());
    EXPECT_FALSE(manual.wait(0));
    manual.set();
    EXPECT_TRUE(manual.isSet());
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(10)); // still signalled
    manual.reset();
    EXPECT_FALSE(manual.isSet());

    flint::Event automatic(true);
    automatic.set();
    EXPECT_FALSE(automatic.isSet());
    EXPECT_TRUE(automatic.wait(0));
    EXPECT_FALSE(automatic.wait(0)); // the wait consumed it

    flint::Event initially(false, true);
    EXPECT_TRUE(initially.isSet());
}

TEST(EventTest, TimedWaitEndsAndASetWakesAnotherThread)
{
    flint::Event event;
    EXPECT_FALSE(event.wait(20));
    std::thread setter([&] {
        flint::sleep(20);
        event.set();
    });
    EXPECT_TRUE(event.wait(flint::kInfinite));
    setter.join();
}

TEST(LockObjectTest, NotifyOneWakesDistinctWaiters)
{
    flint::LockObject lock;
    std::atomic<int> woken{0};
    auto waiter = [&] {
        lock.enter();
        lock.wait(flint::kInfinite);
        ++woken;
        lock.leave();
    };
    std::thread a(waiter), b(waiter);
    for (;;) { // until both wait
        lock.enter();
        const int waiting = lock.getWaiterCount();
        lock.leave();
        if (waiting == 2)
            break;
        flint::sleep(1);
    }
    // Two notifications in a row, before either waiter has run again, must
    // wake both: the second may not land on the first waiter again.
    lock.enter();
    lock.notifyOne();
    lock.notifyOne();
    lock.leave();
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 2);
    EXPECT_EQ(lock.getWaiterCount(), 0);
}

TEST(LockObjectTest, TimedWaitReturnsFalseAndNotifyThreadPicksTheThread)
{
    flint::LockObject lock;
    lock.enter();
    EXPECT_FALSE(lock.wait(10));
    EXPECT_EQ(lock.getWaiterCount(), 0);
    lock.leave();

    std::atomic<std::uint32_t> id{0};
    std::atomic<bool> result{false};
    std::thread t([&] {
        lock.enter();
        id = GetCurrentThreadId();
        result = lock.wait(flint::kInfinite);
        lock.leave();
    });
    for (;;) {
        lock.enter();
        const bool waiting = lock.getWaiterCount() == 1;
        if (waiting) {
            lock.notifyThread(id + 1); // somebody else: nothing happens
            lock.notifyThread(id);
        }
        lock.leave();
        if (waiting)
            break;
        flint::sleep(1);
    }
    t.join();
    EXPECT_TRUE(result.load());
}
