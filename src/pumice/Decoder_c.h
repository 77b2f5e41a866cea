// Decoding jobs of file requests: a plain copy or LZW decompression on a pool worker.
#pragma once

#include "flint/ThreadPool.h"

#include "basalt/Platform.h"

#include <atomic>
#include <cstdint>

namespace pumice {

class File;

class Decoder : public ore::Platform {
public:
    enum JobState : std::int32_t {
        kJobQueued = 1,
        kJobRunning = 3,
        kJobDone = 4,
        kJobCancelled = 5,
        kJobFailed = 6,
    };

    explicit Decoder(File* file);
    ~Decoder(); // waits for a running job first
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Queues the job on the file manager's pool; false while busy.
    bool start();
    // Asks a running job to give up and waits until it has.
    void cancelAndWait();
    bool isBusy() const { return _busy.load(); }
    std::int32_t getJobState() const { return _jobState.load(); }

private:
    static void run(void* argument, flint::WorkerThread* worker);
    void copy();
    void decodeLZW(flint::WorkerThread* worker);
    bool shouldGiveUp(flint::WorkerThread* worker);

    File* _file;
    const std::uint8_t* _source = nullptr;
    std::uint8_t* _destination = nullptr;
    std::uint32_t _sourceSize = 0;
    std::uint32_t _destinationSize = 0;
    std::uint32_t _decodingType = 0;
    std::uint32_t _prePassType = 0;
    std::atomic<std::int32_t> _jobState{0};
    std::atomic<bool> _cancel{false};
    std::atomic<bool> _busy{false};
    flint::ThreadPool::Job _job;
};

} // namespace pumice
