// The file manager: devices, the priority-ordered request queue and the per-frame loading step.
#pragma once

#include "basalt/Platform.h"

#include <atomic>
#include <cstdint>

namespace flint {
class CriticalSection;
class ThreadPool;
} // namespace flint

namespace pumice {

class File;
class Volume;

// Requests waiting to be worked, in priority order, closed by a sentinel.
class RequestQueue : public ore::Platform {
public:
    RequestQueue();
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void push(File* file);
    File* head() const;
    void pop();
    void remove(File* file);
    // Stable by ascending priority; behind the head while the head is busy.
    void sort();
    std::uint32_t getCount() const { return _count; }
    bool needsSort() const { return _resort; }
    void clearSort() { _resort = false; }
    void clear();

private:
    File* _sentinel;
    std::uint32_t _count = 0;
    bool _resort = false;
};

// Loaded requests that wait for their callback, in the order they finished reading.
class CallbackWaitList : public ore::Platform {
public:
    CallbackWaitList();
    ~CallbackWaitList();
    CallbackWaitList(const CallbackWaitList&) = delete;
    CallbackWaitList& operator=(const CallbackWaitList&) = delete;

    void append(File* file);
    void remove(File* file);
    File* first() const;
    File* next(File* file) const;
    std::uint32_t getCount() const { return _count; }
    void clear();

private:
    File* _sentinel;
    std::uint32_t _count = 0;
};

class FileManager : public ore::Platform {
public:
    static constexpr int kMaxDevices = 16;
    static constexpr std::size_t kDeviceNameSize = 16; // 15 characters and the NUL
    static constexpr std::size_t kPathSize = 256;
    static constexpr std::uint32_t kDecodeChunkSize = 204800;
    // Opens and reads of one request that may fail before the request fails.
    static constexpr int kMaxAttempts = 5;

    struct Device {
        char name[kDeviceNameSize];
        Volume* volume;
        bool used;
    };

    // Creates the one manager with its pool (the given one, not owned, or
    // its own of workerCount workers) and the "ISO" device.
    static FileManager* create(flint::ThreadPool* pool, int workerCount);
    static void destroy();
    static FileManager* getInstance();

    // Once per frame on the main thread: update, then the callbacks.
    void frame();
    void update();
    void runCallbacks();

    bool mount(Volume* volume, const char* name);
    Device* findDevice(const char* name);
    // True when path names a device; device and path are always filled.
    static bool splitPath(const char* fullPath, char* device, char* path);
    bool openFile(File* file, const char* fullPath);
    bool closeFile(File* file);
    bool enqueue(File* file);

    std::uint32_t getDeviceCount() const { return _deviceCount; }
    RequestQueue& getQueue() { return _queue; }
    CallbackWaitList& getCallbacks() { return _callbacks; }
    flint::ThreadPool* getPool() { return _pool; }
    bool hasReadError() const { return _readError; }

    // Decoding jobs' shared state; changed only under the decode lock.
    flint::CriticalSection& getDecodeLock() { return *_decodeLock; }
    int getRunningJobs() const;
    bool isCancelAll() const;
    std::uint32_t getDecodeChunkSize() const { return _chunkSize; }
    void jobStarted();
    void jobEnded();

private:
    FileManager();
    ~FileManager();
    void startRead(File* file);
    void pollRead(File* file);
    void failHead(File* file, const char* message);

    Device _devices[kMaxDevices];
    std::uint32_t _deviceCount = 0;
    Device* _defaultDevice = nullptr;
    RequestQueue _queue;
    CallbackWaitList _callbacks;
    flint::ThreadPool* _pool = nullptr;
    bool _ownsPool = false;
    bool _readError = false;
    bool _recovery = false;
    flint::CriticalSection* _decodeLock = nullptr;
    std::atomic<int> _runningJobs{0};
    std::atomic<bool> _cancelAll{false};
    std::uint32_t _chunkSize = kDecodeChunkSize;
};

} // namespace pumice
