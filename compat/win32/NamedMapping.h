// Named shared memory with the lifetime of a named file mapping: the name goes with its last holder.
#pragma once

#include <cstddef>
#include <string>

namespace win32 {

// On the original platform a named mapping lives while some process holds a handle to it and
// goes when the last one closes it. A POSIX shared-memory name stays until it is unlinked, so
// every holder keeps a shared lock on its descriptor, and the one that closes last (the only one
// that can then take the lock alone) removes the name. A process that dies without closing
// leaves the name behind, as nothing runs for it: the next opener, finding no other holder,
// starts from a zeroed block (nothing of the dead run is read as live), and its close removes
// the name.
struct NamedMapping {
    enum class Result { Mapped, NoMapping, NoView };

    NamedMapping() = default;
    ~NamedMapping() { close(); }
    NamedMapping(const NamedMapping&) = delete;
    NamedMapping& operator=(const NamedMapping&) = delete;

    // Creates the block under name (owner read and write only) or opens the existing one, and
    // maps size bytes for writing. A block that another user made is refused (errno EPERM).
    Result open(const std::string& name, std::size_t size);
    void close();

    void* view() const { return view_; }
    std::size_t size() const { return size_; }

private:
    int fd_ = -1;
    void* view_ = nullptr;
    std::size_t size_ = 0;
    std::string name_;
};

} // namespace win32
