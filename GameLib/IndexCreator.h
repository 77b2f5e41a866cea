// Handle indexes: a bit set of capacity entries, lowest free index first.
#pragma once

#include <cstdint>
#include <vector>

namespace glb {

class IndexCreator {
public:
    explicit IndexCreator(std::uint32_t capacity);
    virtual ~IndexCreator() = default;

    // False when every index is in use.
    bool alloc(std::uint32_t& out);
    // Ignored for an index not in use or outside the capacity.
    void free(std::uint32_t index);

    std::uint32_t getCapacity() const { return _capacity; }
    std::uint32_t getUsed() const { return _used; }

private:
    std::uint32_t _capacity;
    std::uint32_t _used = 0;
    std::vector<std::uint32_t> _words; // set bit = in use
};

} // namespace glb
