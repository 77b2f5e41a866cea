// The complete bytes of one file held inside an object, stored as a byte count and the bytes.
#pragma once

#include "objects/FieldTypes.h"
#include "objects/String.h"

#include <cstdint>

namespace garnet {

class FilePrimitive {
public:
    FilePrimitive() = default;
    FilePrimitive(const FilePrimitive& other) { *this = other; }
    FilePrimitive& operator=(const FilePrimitive& other);
    ~FilePrimitive() { clear(); }

    // Forgets the block without freeing it (a freshly made value only).
    void reset();
    bool loadFromFile(const char* path);
    void clear();
    // Takes ownership of a block from new[].
    void attach(std::uint8_t* block, std::uint32_t size);
    void write(obsidian::PrimitiveOperator& op) const;
    void read(obsidian::PrimitiveOperator& op);

    std::uint32_t size() const { return size_; }
    const std::uint8_t* data() const { return data_; }
    obsidian::String& name() { return name_; }

private:
    std::uint32_t size_ = 0;
    obsidian::String name_;
    std::uint8_t* data_ = nullptr;
};

} // namespace garnet
