// The worker pool: queue, job loop, creation, destruction and cancelling.
#include "flint/ThreadPool.h"

namespace flint {

ThreadPool::JobQueue::JobQueue() : idle(false, true), tail(&head) {}

WorkerThread::WorkerThread(ThreadPool::JobQueue& queue) : _queue(queue)
{
    ScopedLock lock(_queue.getSection());
    ++_queue.workers;
    _queue.notifyAll();
}

WorkerThread::~WorkerThread() { join(); }

ThreadPool::Job* WorkerThread::take()
{
    ScopedLock lock(_queue.getSection());
    if (_queue.shutdown)
        return nullptr;
    while (_queue.queued == 0) {
        _queue.wait(kInfinite);
        if (_queue.shutdown)
            return nullptr;
    }
    ThreadPool::Job* job = _queue.head.next;
    _queue.head.next = job->next;
    job->next = nullptr;
    if (--_queue.queued == 0)
        _queue.tail = &_queue.head;
    ++_queue.busy;
    // A cancel meant for earlier jobs must not reach this one: cancelAll
    // signals under this same section, so only jobs running then see it.
    _cancel.reset();
    return job;
}

void WorkerThread::run()
{
    while (isRunnable()) {
        ThreadPool::Job* job = take();
        if (job == nullptr)
            break;
        if (job->function != nullptr) {
            job->function(job->argument, this);
            _cancel.reset();
        }
        ScopedLock lock(_queue.getSection());
        if (--_queue.busy == 0 && _queue.queued == 0)
            _queue.idle.set();
        _queue.notifyAll();
    }
    ScopedLock lock(_queue.getSection());
    --_queue.workers;
    _queue.notifyAll();
}

ThreadPool::~ThreadPool() { destroy(); }

bool ThreadPool::create(int workerCount, std::uint32_t stackSize)
{
    destroy();
    if (workerCount < 1)
        return false;
    _workers = static_cast<WorkerThread**>(allocate(sizeof(WorkerThread*) * static_cast<std::size_t>(workerCount)));
    if (_workers == nullptr)
        return false;
    for (int i = 0; i < workerCount; ++i) {
        WorkerThread* worker = new WorkerThread(_queue);
        if (worker != nullptr) {
            _workers[_count++] = worker;
            if (stackSize != 0)
                worker->setStackSize(stackSize);
        }
        if (worker == nullptr || !worker->start()) {
            {
                ScopedLock lock(_queue.getSection());
                _queue.shutdown = true;
                _queue.notifyAll();
            }
            for (int k = 0; k < _count; ++k) {
                _workers[k]->join();
                delete _workers[k];
            }
            deallocate(_workers);
            _workers = nullptr;
            _count = 0;
            ScopedLock lock(_queue.getSection());
            _queue.shutdown = false;
            return false;
        }
    }
    return true;
}

void ThreadPool::destroy()
{
    if (_workers == nullptr)
        return;
    {
        ScopedLock lock(_queue.getSection());
        _queue.shutdown = true;
        _queue.notifyAll();
    }
    for (int i = 0; i < _count; ++i) {
        _workers[i]->join();
        delete _workers[i];
    }
    deallocate(_workers);
    _workers = nullptr;
    _count = 0;
    ScopedLock lock(_queue.getSection());
    _queue.shutdown = false;
}

void ThreadPool::enqueue(Job* job)
{
    if (job == nullptr)
        return;
    ScopedLock lock(_queue.getSection());
    job->next = nullptr;
    _queue.tail->next = job;
    _queue.tail = job;
    ++_queue.queued;
    _queue.idle.reset();
    _queue.notifyAll();
}

void ThreadPool::cancelAll()
{
    ScopedLock lock(_queue.getSection());
    _queue.head.next = nullptr;
    _queue.tail = &_queue.head;
    _queue.queued = 0;
    for (int i = 0; i < _count; ++i)
        _workers[i]->getCancelEvent().set();
    if (_queue.busy == 0)
        _queue.idle.set(); // nothing runs: the queue is idle now
    _queue.notifyAll();
}

} // namespace flint
