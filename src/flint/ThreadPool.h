// A pool of worker threads serving one FIFO job queue.
#pragma once

#include "flint/Event.h"
#include "flint/LockObject.h"
#include "flint/Thread.h"

#include <cstdint>

namespace flint {

class WorkerThread;

class ThreadPool : public ore::Platform {
public:
    // A job is owned by whoever queues it; the queue only links it. It must
    // stay alive until it has run or cancelAll has dropped it.
    struct Job {
        void (*function)(void* argument, WorkerThread* worker) = nullptr;
        void* argument = nullptr;
        Job* next = nullptr;
    };

    // The queue with its counters; every change wakes all waiters.
    class JobQueue : public LockObject {
    public:
        JobQueue();
        int busy = 0;    // taken and not finished
        int workers = 0; // live workers
        int queued = 0;  // waiting
        bool shutdown = false;
        Event idle;      // manual-reset: no job waits and none runs
        Job head;        // sentinel
        Job* tail;
    };

    ThreadPool() = default;
    virtual ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Replaces any previous workers; stack size 0 is the default. False (and
    // no workers) when a worker cannot be started.
    bool create(int workerCount, std::uint32_t stackSize = 0);
    // Wakes the workers, lets running jobs finish and joins every worker.
    // Jobs still waiting stay queued for a later create.
    void destroy();
    void enqueue(Job* job);
    // Drops every waiting job and asks the running ones to give up.
    void cancelAll();

    // Waits until no job waits and none runs; false on time-out.
    bool waitIdle(std::uint32_t timeout = kInfinite) { return _queue.idle.wait(timeout); }
    bool isIdle() { return _queue.idle.isSet(); }
    int getWorkerCount() const { return _count; }
    WorkerThread* getWorker(int index) const { return index >= 0 && index < _count ? _workers[index] : nullptr; }
    JobQueue& getQueue() { return _queue; }

private:
    int _count = 0;
    WorkerThread** _workers = nullptr;
    JobQueue _queue;
};

// A pool worker: its body takes jobs from the queue until stopped.
class WorkerThread : public Thread {
public:
    explicit WorkerThread(ThreadPool::JobQueue& queue);
    ~WorkerThread() override;

    void run() override;
    // Signalled while the pool asks the running job to give up.
    Event& getCancelEvent() { return _cancel; }
    bool isCancelled() { return _cancel.isSet(); }

private:
    ThreadPool::Job* take();

    ThreadPool::JobQueue& _queue;
    Event _cancel; // manual-reset
};

} // namespace flint
