/*
 * Holds a block of file bytes that it owns, filled by copying, by reading a file or by restoring
 * from a serializer. Loading and restoring both hand their block to attach, which frees the
 * previous one, and clear frees the block through ore::Platform.
 */
#include "glyphs/FilePrimitive.h"

#include "basalt/Platform.h"
#include "objects/PrimitiveOperator.h"
#include "win32/RegularFile.h"

#include <cstdio>
#include <cstring>

namespace garnet {

FilePrimitive& FilePrimitive::operator=(const FilePrimitive& other)
{
    // Without this test, clear would free the very bytes about to be copied.
    if (this == &other)
        return *this;
    clear();
    if (other.size_ != 0 && other.data_ != nullptr) {
        data_ = static_cast<std::uint8_t*>(ore::Platform::allocate(other.size_));
        if (data_ != nullptr) {
            std::memcpy(data_, other.data_, other.size_);
            size_ = other.size_;
            name_ = other.name_;
        }
    }
    return *this;
}

void FilePrimitive::reset()
{
    size_ = 0;
    name_ = obsidian::String();
    data_ = nullptr;
}

void FilePrimitive::clear()
{
    ore::Platform::deallocate(data_);
    data_ = nullptr;
    size_ = 0;
}

// The block must be one that ore::Platform::deallocate can free, and not the one already held,
// because clear frees that first.
void FilePrimitive::attach(std::uint8_t* block, std::uint32_t size)
{
    clear();
    data_ = block;
    size_ = block != nullptr ? size : 0;
}

bool FilePrimitive::loadFromFile(const char* path)
{
    std::FILE* f = win32::openRegularStream(path);
    if (f == nullptr)
        return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long length = std::ftell(f);
        // An empty file counts as a failure, and the length must fit the 32-bit size.
        if (length > 0 && std::uint64_t(length) < 0xFFFFFFFFull && std::fseek(f, 0, SEEK_SET) == 0) {
            auto* block = static_cast<std::uint8_t*>(ore::Platform::allocate(std::size_t(length)));
            if (block != nullptr && std::fread(block, 1, std::size_t(length), f) == std::size_t(length)) {
                // Attached only after a complete read, so a failed load keeps the previous
                // contents.
                attach(block, std::uint32_t(length));
                ok = true;
            } else {
                ore::Platform::deallocate(block);
            }
        }
    }
    std::fclose(f);
    return ok;
}

void FilePrimitive::write(obsidian::PrimitiveOperator& op) const { op.storeBlock(data_, obsidian::s32(size_)); }

void FilePrimitive::read(obsidian::PrimitiveOperator& op)
{
    obsidian::s32 size = 0;
    void* block = op.restoreBlock(&size);
    attach(static_cast<std::uint8_t*>(block), size > 0 ? std::uint32_t(size) : 0);
}

} // namespace garnet
