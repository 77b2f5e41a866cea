// The names table of an animation database: names back to back, each closed by a zero byte.
#include "jade_jasper/JadeString.h"

namespace jade {

void jadeString::assign(const std::uint8_t* block, std::uint32_t size)
{
    _block.assign(block, block + size);
    _starts.clear();
    _count = 0;
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < size; ++i)
        if (_block[i] == 0) {
            _starts.push_back(start);
            start = i + 1;
            ++_count;
        }
    if (!_block.empty() && _block.back() != 0)
        _block.push_back(0); // the open tail is not a name, but stays terminated
}

const char* jadeString::get(std::uint32_t index) const
{
    if (index >= _count)
        return "";
    return _block.data() + _starts[index];
}

} // namespace jade
