// The allocator interface that the host installs into the library's heap slots.
#pragma once

#include <cstddef>

namespace quill {

class QlkHeap {
public:
    virtual ~QlkHeap() = default;
    virtual void* allocate(std::size_t size) = 0;
    virtual void* allocate(std::size_t size, std::size_t alignment, const char* sourceFile, int line) = 0;
    virtual void free(void* pointer) = 0;
    virtual void free(void* pointer, const char* sourceFile, int line) = 0;
};

// A heap over malloc that counts its live blocks and can be told to fail,
// so hosts have a ready heap and tests can run the library out of memory.
class QlkMallocHeap : public QlkHeap {
public:
    void* allocate(std::size_t size) override;
    void* allocate(std::size_t size, std::size_t alignment, const char* sourceFile, int line) override;
    void free(void* pointer) override;
    void free(void* pointer, const char* sourceFile, int line) override;

    long liveBlocks() const { return _live; }
    // After this many further successful allocations every allocation fails; -1 never.
    void failAfter(long count) { _budget = count; }

private:
    long _live = 0;
    long _budget = -1;
};

} // namespace quill
