// File requests: one asynchronous load of a file into a 16-byte-aligned buffer.
#pragma once

#include "pumice/Volume.h"

#include "basalt/Platform.h"

#include <atomic>
#include <cstdint>

namespace pumice {

class Decoder;
class FileAccessor;

class File : public ore::Platform {
public:
    enum Status : std::int32_t {
        kSTATUS_IDLE = 0,
        kSTATUS_QUEUED = 1,
        kSTATUS_READING = 2,
        kSTATUS_DECODING = 3,
        kSTATUS_POSTCALLBACK = 4, // decoded, waiting for its callback
        kSTATUS_COMPLETE = 5,
        kSTATUS_STOP = 6,
        kSTATUS_FAILED = 8,
    };
    enum Flags : std::uint32_t {
        kFlagVolumeOpen = 1u << 0, // the accessor is opened and closed through the volume
        kFlagOwnsData = 1u << 1,   // set by load
    };
    static constexpr std::uint32_t kDefaultPriority = 50;

    using Callback = void (*)(void* data, std::uint32_t size, void* argument);

    static File* create();
    File();
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Queues the load of path; false (and the request idle) when the file
    // cannot be opened or no buffer can be had, or while it still loads.
    bool load(const char* path, Callback callback, void* argument, std::uint32_t priority = kDefaultPriority);
    bool open(const char* path, bool volumeOpen);
    void cancel();
    void reset();

    std::int32_t getStatus() const { return _status.load(); }
    void* getData() const { return _data; }
    std::uint32_t getDataSize() const { return _layout.dataSize; }
    std::uint32_t getPriority() const { return _priority; }
    std::uint32_t getFlags() const { return _flags; }
    const FileLayout& getLayout() const { return _layout; }
    const char* getPath() const { return _path; }
    // A finished request: idle again with its data, or complete.
    bool isFinished() const { return getStatus() == kSTATUS_IDLE || getStatus() == kSTATUS_COMPLETE; }

private:
    friend class FileManager;
    friend class RequestQueue;
    friend class CallbackWaitList;
    friend class Decoder;

    enum class Link : std::uint8_t { None, Queue, Callbacks };

    void release(); // the part of reset that follows stopping
    void closeAccessor();
    void freeLoadBuffer();

    std::uint32_t _flags = kFlagVolumeOpen;
    std::atomic<std::int32_t> _status{kSTATUS_IDLE};
    std::uint32_t _priority = kDefaultPriority;
    FileLayout _layout{};
    void* _loadBlock = nullptr;
    void* _load = nullptr; // aligned to 16
    void* _dataBlock = nullptr;
    void* _data = nullptr; // aligned to 16
    Volume* _volume = nullptr;
    Decoder* _decoder = nullptr;
    FileAccessor* _accessor = nullptr;
    Callback _callback = nullptr;
    void* _argument = nullptr;
    char* _path = nullptr;
    int _attempts = 0; // failed opens and reads of this load
    File* _next = nullptr;
    File* _prev = nullptr;
    Link _link = Link::None;
};

} // namespace pumice
