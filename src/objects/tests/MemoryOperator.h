// A little-endian in-memory primitive operator for the tests of stored fields.
#pragma once

#include "objects/PrimitiveOperator.h"

#include <cstring>
#include <string>
#include <vector>

namespace test {

// Little-endian values into the output buffer; restores read from input.
class MemoryOperator : public obsidian::PrimitiveOperator {
public:
    // Bytes for the restore methods; a test fills it before the first restore call. Stored bytes
    // go to the base's output buffer and do not appear here.
    std::vector<unsigned char> input;
    // Index of the next unread byte in `input`. It moves only after a full read, so it never
    // passes the end through `get`.
    std::size_t position = 0;

    // Hands back a copy of the stored bytes, so later stores do not change it. The casts are there
    // because `getOutput` is called on a non-const object.
    std::vector<unsigned char> output() const
    {
        const auto* out = const_cast<MemoryOperator*>(this)->getOutput().data();
        return std::vector<unsigned char>(out, out + const_cast<MemoryOperator*>(this)->getOutput().getCount());
    }

    // The name table is ignored in both directions: an enum travels as its plain 4-byte number.
    PrimitiveOperator& storeEnum(const char* const*, obsidian::s32 value) override { return storeS32(value); }
    PrimitiveOperator& restoreEnum(const char* const*, obsidian::s32* value) override { return restoreS32(value); }
    PrimitiveOperator& storeBlock(const void* data, obsidian::s32 size) override
    {
        // The size goes first as 4 bytes, which is what `restoreBlock` reads to know how much to
        // allocate.
        storeS32(size);
        put(data, static_cast<std::size_t>(size));
        return *this;
    }
    void* restoreBlock(obsidian::s32* size) override
    {
        restoreS32(size);
        // A size of zero or below yields no block and consumes just the 4 size bytes. A size cut
        // short ends here too, since `get` zeroes the value it cannot fill.
        if (*size <= 0)
            return nullptr;
        void* block = ore::Platform::allocate(static_cast<std::size_t>(*size));
        get(block, static_cast<std::size_t>(*size));
        return block;
    }
    PrimitiveOperator& storeText(const obsidian::String& text) override
    {
        // Two length bytes, then the characters with no terminator: "abc" becomes 03 00 61 62 63.
        storeU16(static_cast<obsidian::u16>(text.getLength()));
        put(text.c_str(), text.getLength());
        return *this;
    }
    PrimitiveOperator& restoreText(obsidian::String& text) override
    {
        obsidian::s16 length = 0;
        restoreS16(&length);
        // A negative length reads as empty text. If the characters are cut short, the buffer is
        // all zeros and the text is empty as well.
        std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        get(bytes.data(), bytes.size());
        text.assign(bytes.c_str());
        return *this;
    }
    // True is written as 0xFF, while `restoreBool` takes every nonzero byte as true.
    PrimitiveOperator& storeBool(bool value) override { return storeU8(value ? 0xFF : 0x00); }
    PrimitiveOperator& restoreBool(bool* value) override
    {
        obsidian::u8 byte = 0;
        restoreU8(&byte);
        *value = byte != 0;
        return *this;
    }
    PrimitiveOperator& storeFloat(float v) override { return putValue(v); }
    PrimitiveOperator& storeU8(obsidian::u8 v) override { return putValue(v); }
    PrimitiveOperator& storeS8(obsidian::s8 v) override { return putValue(v); }
    PrimitiveOperator& storeU16(obsidian::u16 v) override { return putValue(v); }
    PrimitiveOperator& storeS16(obsidian::s16 v) override { return putValue(v); }
    PrimitiveOperator& storeU32(obsidian::u32 v) override { return putValue(v); }
    PrimitiveOperator& storeS32(obsidian::s32 v) override { return putValue(v); }
    PrimitiveOperator& restoreFloat(float* v) override { return getValue(v); }
    PrimitiveOperator& restoreU8(obsidian::u8* v) override { return getValue(v); }
    PrimitiveOperator& restoreS8(obsidian::s8* v) override { return getValue(v); }
    PrimitiveOperator& restoreU16(obsidian::u16* v) override { return getValue(v); }
    PrimitiveOperator& restoreS16(obsidian::s16* v) override { return getValue(v); }
    PrimitiveOperator& restoreU32(obsidian::u32* v) override { return getValue(v); }
    PrimitiveOperator& restoreS32(obsidian::s32* v) override { return getValue(v); }

private:
    void put(const void* data, std::size_t size)
    {
        auto& out = getOutput();
        // The old count is taken before the resize because it is where the new bytes start; the
        // data pointer is fetched after it, since growing may move the buffer.
        const obsidian::u32 at = out.getCount();
        out.resize(at + static_cast<obsidian::u32>(size));
        if (size > 0)
            std::memcpy(out.data() + at, data, size);
    }
    void get(void* data, std::size_t size)
    {
        // All or nothing: with 3 bytes left, a 4-byte read sets the status, gives 0 and leaves
        // `position` alone, so a later 1-byte read still succeeds.
        if (position + size > input.size()) {
            setStatus(1); // this operator reports a short input
            std::memset(data, 0, size);
            return;
        }
        std::memcpy(data, input.data() + position, size);
        position += size;
    }
    template <typename T>
    PrimitiveOperator& putValue(T v) // the host is little-endian, as the stored form
    {
        put(&v, sizeof v);
        return *this;
    }
    template <typename T>
    PrimitiveOperator& getValue(T* v)
    {
        get(v, sizeof *v);
        return *this;
    }
};

} // namespace test
