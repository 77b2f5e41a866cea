// Surface stores that start as zeros: large ones mapped from the kernel's zero pages.
#include "Objects_c.h"

#include <sys/mman.h>

#include <cstdlib>
#include <utility>

namespace d3d9 {

// Below this a store comes from the heap: a mapping costs a system call and a
// page of its own.
constexpr std::size_t kMappedStoreBytes = std::size_t(64) << 10;

ZeroBytes& ZeroBytes::operator=(ZeroBytes&& other) noexcept
{
    if (this != &other) {
        release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _mapped = std::exchange(other._mapped, false);
    }
    return *this;
}

bool ZeroBytes::reset(std::size_t count)
{
    release();
    if (count == 0)
        return true;
    if (count >= kMappedStoreBytes) {
        void* p = mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            _data = static_cast<std::uint8_t*>(p);
            _size = count;
            _mapped = true;
            return true;
        }
    }
    _data = static_cast<std::uint8_t*>(std::calloc(count, 1));
    if (_data == nullptr)
        return false;
    _size = count;
    return true;
}

void ZeroBytes::release()
{
    if (_data != nullptr) {
        if (_mapped)
            munmap(_data, _size);
        else
            std::free(_data);
    }
    _data = nullptr;
    _size = 0;
    _mapped = false;
}

} // namespace d3d9
