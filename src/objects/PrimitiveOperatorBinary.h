// The binary primitive operators of object streams: little-endian and big-endian values.
#pragma once

#include "objects/PrimitiveOperator.h"

namespace obsidian {

// Stores append to the output buffer; restores read one value per read call
// from the stream. A read that comes up short, or that would pass the read
// limit, sets the status to kStatusShortRead and leaves zeros: a damaged
// stream then fails where it ends instead of being read past its end.
class PrimitiveOperatorBinary : public PrimitiveOperator {
public:
    static constexpr u32 kStatusShortRead = 1;
    static constexpr u32 kStatusTooLong = 2; // a store refused a text too long for its length field
    static constexpr u32 kMaxTextLength = 32767; // characters + NUL
    static constexpr u32 kNoLimit = 0xFFFFFFFFu;

    PrimitiveOperator& storeEnum(const char* const* names, s32 value) override;
    PrimitiveOperator& restoreEnum(const char* const* names, s32* value) override;
    PrimitiveOperator& storeBlock(const void* data, s32 size) override;
    void* restoreBlock(s32* size) override;
    PrimitiveOperator& storeText(const String& text) override;
    PrimitiveOperator& storeBool(bool value) override;
    PrimitiveOperator& storeU8(u8 value) override;
    PrimitiveOperator& storeS8(s8 value) override;
    PrimitiveOperator& storeS16(s16 value) override { return storeU16(u16(value)); }
    PrimitiveOperator& storeS32(s32 value) override { return storeU32(u32(value)); }
    PrimitiveOperator& storeFloat(float value) override;
    PrimitiveOperator& restoreText(String& text) override;
    PrimitiveOperator& restoreBool(bool* value) override;
    PrimitiveOperator& restoreU8(u8* value) override;
    PrimitiveOperator& restoreS8(s8* value) override;
    PrimitiveOperator& restoreS16(s16* value) override;
    PrimitiveOperator& restoreS32(s32* value) override;
    PrimitiveOperator& restoreFloat(float* value) override;

    // Length = characters + 1 (0 for null), as an s8 (short: a name8) or s16
    // (a text16), then the text with its NUL.
    void writeName(const char* text, bool shortForm);
    // The sign-extended length; the string holds the text (empty for 0).
    s32 readName(String& text, bool shortForm);

    // Reads the stream's raw bytes, counted against the read limit.
    bool readBytes(void* buffer, u32 count);
    // Reads and drops count bytes.
    bool skipBytes(u32 count);
    void appendBytes(const void* data, u32 count);

    // Bytes that restores may still take (kNoLimit: until the stream ends).
    u32 getReadLimit() const { return _readLimit; }
    void setReadLimit(u32 limit) { _readLimit = limit; }
    // Output position of the next stored byte, and in-place fill of a u32.
    u32 getPosition() { return _output.getCount(); }
    virtual void patchU32(u32 position, u32 value) = 0;

protected:
    u32 _readLimit = kNoLimit;
};

// Values in little-endian order, the host's.
class PrimitiveOperatorLE : public PrimitiveOperatorBinary {
public:
    PrimitiveOperator& storeU16(u16 value) override;
    PrimitiveOperator& storeU32(u32 value) override;
    PrimitiveOperator& restoreU16(u16* value) override;
    PrimitiveOperator& restoreU32(u32* value) override;
    void patchU32(u32 position, u32 value) override;
};

// Every 2- and 4-byte value with its bytes reversed.
class PrimitiveOperatorBE : public PrimitiveOperatorBinary {
public:
    PrimitiveOperator& storeU16(u16 value) override;
    PrimitiveOperator& storeU32(u32 value) override;
    PrimitiveOperator& restoreU16(u16* value) override;
    PrimitiveOperator& restoreU32(u32* value) override;
    void patchU32(u32 position, u32 value) override;
};

// The operator for a byte order: 0 (native) and 1 little-endian, 2
// big-endian, null for any other value.
PrimitiveOperatorBinary* createPrimitiveOperator(u32 byteOrder);

} // namespace obsidian
