// Chunked data images: chunk walking and pointer relocation, every position bounded by the image size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quill {

// An image's pointers are 32-bit offsets from its start. They stay offsets in
// memory (a 32-bit word cannot hold an address here); "absolute" is the state
// bit that says the offsets were checked and are resolved on access.
class QlkChunkImage {
public:
    QlkChunkImage(std::uint8_t* bytes, std::size_t size) : _bytes(bytes), _size(size) {}

    static constexpr std::size_t kChunkHeader = 12;  // tag, data size, header size

    // Offset of the chunk after the one at offset; npos at "EOFC", at the end or when malformed.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t nextChunk(std::size_t chunk, bool skipPointerChunks) const;
    // Offset and size of a chunk's data; size 0 when it has none.
    std::size_t chunkData(std::size_t chunk, std::uint32_t* dataSize) const;
    bool chunkHasTag(std::size_t chunk, const char tag[4]) const;
    // The first chunk's further-data offset (its sixth word); 0 when none.
    std::uint32_t furtherData() const;

    bool isAbsolute() const;
    // 1 made absolute (1) or back to offsets (0); 0 for no image, a missing or
    // malformed "POF0" list, or a listed pointer that lies outside the image.
    int relocate(int direction);
    // The address an offset word stands for, or null when it lies outside the image.
    const std::uint8_t* resolve(std::uint32_t offset) const { return offset < _size ? _bytes + offset : nullptr; }

    std::uint32_t word(std::size_t offset) const;
    std::size_t size() const { return _size; }

private:
    // Walks the pointer-offset list; calls visit(position) for each listed word; false when malformed.
    template <typename Visit> bool walkPointers(Visit visit) const;
    std::uint8_t* _bytes;
    std::size_t _size;
};

} // namespace quill
