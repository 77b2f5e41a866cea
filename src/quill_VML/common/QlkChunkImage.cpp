// Chunk walking and pointer-offset lists.
#include "quill_VML/common/QlkChunkImage.h"

#include <cstring>

namespace quill {

std::uint32_t QlkChunkImage::word(std::size_t offset) const
{
    if (!_bytes || offset > _size || _size - offset < 4)
        return 0;
    return static_cast<std::uint32_t>(_bytes[offset]) | static_cast<std::uint32_t>(_bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(_bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(_bytes[offset + 3]) << 24;
}

bool QlkChunkImage::chunkHasTag(std::size_t chunk, const char tag[4]) const
{
    return _bytes && chunk <= _size && _size - chunk >= kChunkHeader && std::memcmp(_bytes + chunk, tag, 4) == 0;
}

std::size_t QlkChunkImage::nextChunk(std::size_t chunk, bool skipPointerChunks) const
{
    for (;;) {
        if (!_bytes || chunk > _size || _size - chunk < kChunkHeader || chunkHasTag(chunk, "EOFC"))
            return npos;
        std::uint64_t next = static_cast<std::uint64_t>(chunk) + word(chunk + 8) + word(chunk + 4);
        // A chunk must move forward and stay inside the image.
        if (next <= chunk || next > _size - kChunkHeader || chunkHasTag(static_cast<std::size_t>(next), "EOFC"))
            return npos;
        chunk = static_cast<std::size_t>(next);
        if (!(skipPointerChunks && std::memcmp(_bytes + chunk, "POF", 3) == 0))
            return chunk;
    }
}

std::size_t QlkChunkImage::chunkData(std::size_t chunk, std::uint32_t* dataSize) const
{
    *dataSize = 0;
    if (!_bytes || chunk > _size || _size - chunk < kChunkHeader)
        return 0;
    std::uint64_t start = static_cast<std::uint64_t>(chunk) + word(chunk + 8);
    std::uint64_t size = word(chunk + 4);
    if (size == 0 || start > _size || size > _size - start)
        return 0;
    *dataSize = static_cast<std::uint32_t>(size);
    return static_cast<std::size_t>(start);
}

std::uint32_t QlkChunkImage::furtherData() const { return _size >= 24 ? word(20) : 0; }

bool QlkChunkImage::isAbsolute() const { return _size >= 16 && (word(12) & 1); }

template <typename Visit> bool QlkChunkImage::walkPointers(Visit visit) const
{
    if (_size < 16)
        return false;
    std::uint64_t second = static_cast<std::uint64_t>(word(8)) + word(4);
    if (second > _size || !chunkHasTag(static_cast<std::size_t>(second), "POF0"))
        return false;
    std::uint32_t dataSize;
    std::size_t list = chunkData(static_cast<std::size_t>(second), &dataSize);
    if (dataSize < 4)
        return false;
    std::uint32_t length = word(list);
    if (length < 4 || length > dataSize)
        return false;
    std::uint64_t position = 0;
    for (std::size_t i = 4; i < length;) {
        std::uint8_t b = _bytes[list + i];
        std::uint32_t value;
        std::size_t codeLength = 1;
        switch (b >> 6) {
        case 1:
            value = b & 0x3f;
            break;
        case 2:
            codeLength = 2;
            break;
        case 3:
            codeLength = 4;
            break;
        default:
            // A zero byte ends the list; so does a code with 00 in its top bits.
            return true;
        }
        if (codeLength > length - i)
            return false;  // a code cut off by the list's end
        if (codeLength > 1) {
            value = b & 0x3f;
            for (std::size_t k = 1; k < codeLength; ++k)
                value = value << 8 | _bytes[list + i + k];
        }
        i += codeLength;
        position += static_cast<std::uint64_t>(value) * 4;
        if (position > _size || _size - position < 4)
            return false;
        if (!visit(static_cast<std::size_t>(position)))
            return false;
    }
    return true;
}

int QlkChunkImage::relocate(int direction)
{
    if (!_bytes || _size < 24)
        return 0;
    bool absolute = isAbsolute();
    if (absolute == (direction == 1))
        return 1;
    // Every listed word must name a place inside the image before the state changes.
    bool fine = walkPointers([this](std::size_t position) { return word(position) < _size; });
    if (!fine)
        return 0;
    std::uint32_t flagsWord = word(12);
    flagsWord = direction == 1 ? (flagsWord | 1) : (flagsWord & ~1u);
    for (int k = 0; k < 4; ++k)
        _bytes[12 + k] = static_cast<std::uint8_t>(flagsWord >> (8 * k));
    return 1;
}

} // namespace quill
