// Where the resource loader reads its files: one asynchronous read per name, polled once a frame.
#pragma once

#include <cstdint>

namespace glb {

// One file being read. The loader starts it once and polls it every frame.
class FileRead {
public:
    enum class State : std::uint8_t { kWaiting, kDone, kFailed };

    virtual ~FileRead() = default;
    // False when the read could not be queued (it may be tried again).
    virtual bool start(const char* path) = 0;
    virtual State state() const = 0;
    // The bytes once kDone; they live as long as this object.
    virtual const void* data() const = 0;
    virtual std::uint32_t size() const = 0;
};

class FileSource {
public:
    virtual ~FileSource() = default;
    // A new idle read, owned by the caller; null when none can be made.
    virtual FileRead* makeRead() = 0;
};

// Reads through the process's file manager (which must exist while reads run).
FileSource* fileManagerSource();

} // namespace glb
