// Tests of the worker pool: FIFO order, the idle event, cancelling and destruction.
#include "flint/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using flint::ThreadPool;
using flint::WorkerThread;

namespace {

// Jobs that record their start and block until the test releases them.
struct Gate {
    // Guards started, which the workers append to while the test thread reads it. The two counters
    // are atomic, so the tests read them without this lock.
    std::mutex mutex;
    std::vector<int> started;
    std::atomic<int> finished{0};
    std::atomic<int> cancelled{0};
    // Because it stays set, one set() frees every blocked job and also lets jobs that start later
    // pass straight through.
    flint::Event release; // manual-reset
};

// The pool is handed a pointer to the job member, and that job's argument points back to the
// enclosing GatedJob. The object must therefore stay at the same address until its job has run.
struct GatedJob {
    ThreadPool::Job job;
    Gate* gate = nullptr;
    int id = 0;
};

void gatedJob(void* argument, WorkerThread* worker)
{
    auto* self = static_cast<GatedJob*>(argument);
    {
        std::lock_guard<std::mutex> lock(self->gate->mutex);
        self->gate->started.push_back(self->id);
    }
    // Like a decoder between chunks: give up when the pool cancels.
    while (!self->gate->release.wait(1)) {
        // Looked at only when the 1 ms wait times out, so a cancel is noticed at the next poll and
        // an open gate takes precedence.
        if (worker->isCancelled()) {
            ++self->gate->cancelled;
            break;
        }
    }
    // Reached after a cancel as well, so a cancelled job counts in both counters.
    ++self->gate->finished;
}

void makeJobs(std::vector<GatedJob>& jobs, Gate& gate)
{
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].gate = &gate;
        jobs[i].id = static_cast<int>(i);
        jobs[i].job.function = gatedJob;
        // Takes the address of a vector element, so the vector must have its final size before
        // makeJobs and must not grow afterwards.
        jobs[i].job.argument = &jobs[i];
    }
}

int startedCount(Gate& gate)
{
    std::lock_guard<std::mutex> lock(gate.mutex);
    return static_cast<int>(gate.started.size());
}

void waitStarted(Gate& gate, int count)
{
    // There is no timeout here. While the gate is closed, count must not exceed the number of
    // workers, or the loop never ends.
    while (startedCount(gate) < count)
        flint::sleep(1);
}

// The pointer to member lets one helper read any int field of the queue while holding the queue's
// own section.
int queueValue(ThreadPool& pool, int ThreadPool::JobQueue::*field)
{
    flint::ScopedLock lock(pool.getQueue().getSection());
    return pool.getQueue().*field;
}

} // namespace

TEST(ThreadPoolTest, JobsStartInQueueOrderAndIdleComesAfterTheLast)
{
    ThreadPool pool;
    ASSERT_TRUE(pool.create(3, 128 * 1024));
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::workers), 3);
    EXPECT_TRUE(pool.isIdle());
    Gate gate;
    std::vector<GatedJob> jobs(5);
    makeJobs(jobs, gate);
    for (GatedJob& j : jobs)
        pool.enqueue(&j.job);
    // With the gate closed no job can finish, so the pool cannot have become idle again by this
    // point.
    EXPECT_FALSE(pool.isIdle());
    waitStarted(gate, 3);
    // Five jobs less the three held by blocked workers leaves two waiting.
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::queued), 2);
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::busy), 3);
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        std::vector<int> firstThree(gate.started.begin(), gate.started.end());
        // The jobs are taken as 0, 1, 2, but each worker records its start on its own, so the
        // order in started can differ.
        std::sort(firstThree.begin(), firstThree.end());
        EXPECT_EQ(firstThree, (std::vector<int>{0, 1, 2}));
    }
    EXPECT_FALSE(pool.waitIdle(20));
    gate.release.set();
    ASSERT_TRUE(pool.waitIdle(5000));
    EXPECT_EQ(gate.finished.load(), 5);
    EXPECT_EQ(gate.cancelled.load(), 0);
    // Jobs 3 and 4 are taken only after the first three; the two workers
    // that take them may record their starts in either order.
    std::lock_guard<std::mutex> lock(gate.mutex);
    ASSERT_EQ(gate.started.size(), 5u);
    EXPECT_TRUE((gate.started[3] == 3 && gate.started[4] == 4) || (gate.started[3] == 4 && gate.started[4] == 3));
}

TEST(ThreadPoolTest, SingleWorkerRunsJobsStrictlyInOrder)
{
    ThreadPool pool;
    ASSERT_TRUE(pool.create(1));
    Gate gate;
    // The gate is open before anything is queued, so no job blocks and started shows only the
    // order in which jobs were taken.
    gate.release.set();
    std::vector<GatedJob> jobs(20);
    makeJobs(jobs, gate);
    for (GatedJob& j : jobs)
        pool.enqueue(&j.job);
    ASSERT_TRUE(pool.waitIdle(5000));
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[i] = i;
    // Read without the mutex: the pool is idle, so no job is left to append.
    EXPECT_EQ(gate.started, expected);
}

TEST(ThreadPoolTest, CancelAllDropsWaitingJobsAndCancelsRunningOnes)
{
    ThreadPool pool;
    ASSERT_TRUE(pool.create(2));
    Gate gate;
    std::vector<GatedJob> jobs(6);
    makeJobs(jobs, gate);
    for (GatedJob& j : jobs)
        pool.enqueue(&j.job);
    waitStarted(gate, 2);
    pool.cancelAll();
    // Holds as soon as cancelAll returns, while the two running jobs may still be on their way
    // out.
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::queued), 0);
    ASSERT_TRUE(pool.waitIdle(5000));
    EXPECT_EQ(gate.finished.load(), 2);
    EXPECT_EQ(gate.cancelled.load(), 2);
    // Still two of six: the four dropped jobs never entered gatedJob.
    EXPECT_EQ(startedCount(gate), 2);

    // A job queued after the cancel starts fresh, on either worker.
    Gate later;
    std::vector<GatedJob> more(2);
    makeJobs(more, later);
    later.release.set();
    for (GatedJob& j : more)
        pool.enqueue(&j.job);
    ASSERT_TRUE(pool.waitIdle(5000));
    EXPECT_EQ(later.cancelled.load(), 0);
    EXPECT_EQ(later.finished.load(), 2);
}

TEST(ThreadPoolTest, CancelAllWithNothingRunningLeavesThePoolIdle)
{
    ThreadPool pool;
    ASSERT_TRUE(pool.create(1));
    Gate gate;
    std::vector<GatedJob> jobs(3);
    makeJobs(jobs, gate);
    for (GatedJob& j : jobs)
        pool.enqueue(&j.job);
    waitStarted(gate, 1);
    gate.release.set();
    while (gate.finished.load() < 1)
        flint::sleep(1);
    pool.cancelAll();
    ASSERT_TRUE(pool.waitIdle(5000));
    // The worker may take further jobs before cancelAll gets to the queue, so the final count can
    // be anything from 1 to 3.
    EXPECT_LE(gate.finished.load(), 3);
}

TEST(ThreadPoolTest, DestroyWakesSleepingWorkersWithoutTakingJobs)
{
    ThreadPool pool;
    ASSERT_TRUE(pool.create(3));
    flint::sleep(5); // let the workers reach the queue's wait
    pool.destroy();
    EXPECT_EQ(pool.getWorkerCount(), 0);
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::workers), 0);
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::busy), 0);
    pool.destroy(); // nothing left to do

    // The pool can be created again and works.
    ASSERT_TRUE(pool.create(2));
    Gate gate;
    gate.release.set();
    std::vector<GatedJob> jobs(4);
    makeJobs(jobs, gate);
    for (GatedJob& j : jobs)
        pool.enqueue(&j.job);
    ASSERT_TRUE(pool.waitIdle(5000));
    EXPECT_EQ(gate.finished.load(), 4);
}

TEST(ThreadPoolTest, DestroyWhileBusyLetsRunningJobsFinishAndLeavesTheRestQueued)
{
    ThreadPool pool;
    ASSERT_TRUE(pool.create(2));
    Gate gate;
    std::vector<GatedJob> jobs(5);
    makeJobs(jobs, gate);
    for (GatedJob& j : jobs)
        pool.enqueue(&j.job);
    waitStarted(gate, 2);
    // destroy() blocks the test thread until the running jobs return, so the gate has to be opened
    // from another thread.
    std::thread releaser([&] {
        flint::sleep(20);
        gate.release.set();
    });
    pool.destroy(); // joins: the two running jobs end, no new one is taken
    releaser.join();
    EXPECT_EQ(gate.finished.load(), 2);
    EXPECT_EQ(startedCount(gate), 2);
    // Five jobs less the two that ran: destroy() keeps the waiting ones in the queue.
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::queued), 3);
    EXPECT_EQ(queueValue(pool, &ThreadPool::JobQueue::workers), 0);

    ASSERT_TRUE(pool.create(1)); // the waiting jobs run on the new workers
    ASSERT_TRUE(pool.waitIdle(5000));
    // The two from before destroy() plus the three left over. The gate is still set, so these do
    // not block.
    EXPECT_EQ(gate.finished.load(), 5);
}
