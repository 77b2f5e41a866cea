// Fuzz target: LZW decompression of arbitrary bytes, and compression that must come back unchanged.
#include "objects/StreamWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    std::vector<std::uint8_t> out;
    // Every code yields at most one dictionary string.
    if (obsidian::lzwDecompress(copy.data(), copy.size(), out) && out.size() > size * 4096)
        std::abort();
    const std::vector<std::uint8_t> packed = obsidian::lzwCompress(copy.data(), copy.size());
    if (!obsidian::lzwDecompress(packed.data(), packed.size(), out) || out != copy)
        std::abort();
    return 0;
}
