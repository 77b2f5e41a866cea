// A named block of memory shared with another program of the cabinet, created or opened by its number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace win32 {
struct NamedMapping;
}

namespace app {

// The block's system name is the decimal text of its key, with the environment
// variable MB_IPC_SCOPE in front when it is set (so separate pairs of programs,
// tests among them, can run side by side), as the other programs name it.
class NamedMemory {
public:
    enum class Result { Mapped, NoMapping, NoView };

    NamedMemory();
    ~NamedMemory(); // unmaps; the last holder of the block removes its name
    NamedMemory(const NamedMemory&) = delete;
    NamedMemory& operator=(const NamedMemory&) = delete;

    // Creates the block (owner read and write only) or opens the existing one
    // and maps size bytes for writing. A block of another user is refused.
    Result open(std::uint32_t key, std::uint32_t size);
    void close();
    std::uint8_t* view() const { return view_; }
    std::uint32_t size() const { return size_; }

    static std::string nameOf(std::uint32_t key);

private:
    std::unique_ptr<win32::NamedMapping> mapping_;
    std::uint8_t* view_ = nullptr;
    std::uint32_t size_ = 0;
};

} // namespace app
