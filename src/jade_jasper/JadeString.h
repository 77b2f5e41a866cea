// The names table of an animation database: names back to back, each closed by a zero byte.
#pragma once

#include <cstdint>
#include <vector>

namespace jade {

class jadeString {
public:
    // Copies the block; a name still open at the block's end is closed.
    void assign(const std::uint8_t* block, std::uint32_t size);
    std::uint32_t getCount() const { return _count; }
    std::uint32_t getSize() const { return std::uint32_t(_block.size()); }
    // Name i, or "" for an index at or past the count.
    const char* get(std::uint32_t index) const;
    bool has(std::uint32_t index) const { return index < _count; }

private:
    std::vector<char> _block;
    std::vector<std::uint32_t> _starts;
    std::uint32_t _count = 0;
};

} // namespace jade
