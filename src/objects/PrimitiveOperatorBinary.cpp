// The binary primitive operators: value encodings, names, and bounded reads from the stream.
#include "objects/PrimitiveOperatorBinary.h"

#include "objects/Stream.h"

#include <cstring>

namespace obsidian {

// Turns values into bytes appended to an output buffer, and stream bytes back into values.
// Restores go through readBytes, which checks the status, the stream and the read limit, then
// lowers the limit by what arrived; stores go through appendBytes. The first failed read sets the
// status, and while it is set later reads fill their buffer with zeros and leave the stream alone.
// The two byte-order classes supply the 16-bit and 32-bit steps and the patch; signed numbers,
// floats, enums, texts and blocks are built on those. Texts and blocks carry their length in
// front, and it is checked before memory is taken for them.
bool PrimitiveOperatorBinary::readBytes(void* buffer, u32 count)
{
    if (count == 0)
        return _status == 0;
    if (_status != 0 || _stream == nullptr || count > _readLimit) {
        std::memset(buffer, 0, count);
        _status = kStatusShortRead;
        return false;
    }
    const u32 got = _stream->read(buffer, count);
    if (_readLimit != kNoLimit)
        _readLimit -= got;
    if (got != count) {
        std::memset(buffer, 0, count);
        _status = kStatusShortRead;
        return false;
    }
    return true;
}

bool PrimitiveOperatorBinary::skipBytes(u32 count)
{
    // Skipping is done by reading, so dropped bytes count against the limit too: 600 bytes go as
    // 256, 256 and 88.
    u8 scratch[256];
    while (count > 0) {
        const u32 n = count < sizeof scratch ? count : u32(sizeof scratch);
        if (!readBytes(scratch, n))
            return false;
        count -= n;
    }
    return true;
}

void PrimitiveOperatorBinary::appendBytes(const void* data, u32 count)
{
    // The old count is taken first because resize changes it: with 10 bytes held and 4 to add, the
    // buffer grows to 14 and the new bytes land at 10 to 13.
    const u32 at = _output.getCount();
    if (count == 0 || !_output.resize(at + count))
        return;
    std::memcpy(_output.data() + at, data, count);
}

// The name table is not used: an enum travels as its plain number, so renumbering one changes what
// existing streams mean.
PrimitiveOperator& PrimitiveOperatorBinary::storeEnum(const char* const*, s32 value) { return storeS32(value); }
PrimitiveOperator& PrimitiveOperatorBinary::restoreEnum(const char* const*, s32* value) { return restoreS32(value); }

PrimitiveOperator& PrimitiveOperatorBinary::storeBlock(const void* data, s32 size)
{
    storeS32(size);
    if (size > 0)
        appendBytes(data, u32(size));
    return *this;
}

void* PrimitiveOperatorBinary::restoreBlock(s32* size)
{
    restoreS32(size);
    // A failed size read leaves 0 and comes this way as well. A stored size of 0 gives null
    // without an error, while a negative one is marked as damage.
    if (*size <= 0 || _status != 0) {
        if (*size < 0)
            _status = kStatusShortRead;
        *size = 0;
        return nullptr;
    }
    // A count past what the stream may still hold is refused before allocating.
    if (u32(*size) > _readLimit) {
        _status = kStatusShortRead;
        *size = 0;
        return nullptr;
    }
    void* block = ore::Platform::allocate(u32(*size));
    // On success the caller owns the block, which came from ore::Platform::allocate and so goes
    // back through ore::Platform::deallocate.
    if (block == nullptr || !readBytes(block, u32(*size))) {
        ore::Platform::deallocate(block);
        _status = kStatusShortRead;
        *size = 0;
        return nullptr;
    }
    return block;
}

PrimitiveOperator& PrimitiveOperatorBinary::storeText(const String& text)
{
    // The length goes out as 16 bits and is read back signed: a longer text
    // would come back cut to its wrapped length.
    if (text.getLength() > kMaxTextLength) {
        // Nothing is stored for a refused text, not even a length. As 16 bits, a length of 70000
        // would wrap to 4464.
        ore::Platform::report(ore::kSeverityError, "ChunkProcessor : text <%.32s...> is longer than %u characters.\n",
                              text.c_str(), kMaxTextLength - 1);
        setStatus(kStatusTooLong);
        return *this;
    }
    storeU16(u16(text.getLength()));
    appendBytes(text.c_str(), text.getLength());
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::storeBool(bool value) { return storeU8(value ? 0xFF : 0x00); }

PrimitiveOperator& PrimitiveOperatorBinary::storeU8(u8 value)
{
    appendBytes(&value, 1);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::storeS8(s8 value) { return storeU8(u8(value)); }

PrimitiveOperator& PrimitiveOperatorBinary::storeFloat(float value)
{
    // The bits are copied, not converted, so a float takes the byte order of the derived class's
    // storeU32.
    u32 bits;
    std::memcpy(&bits, &value, 4);
    return storeU32(bits);
}

// Reads a length-counted text into the string; the last stored byte is the
// NUL, and is made one whatever the stream holds there.
static bool readCounted(PrimitiveOperatorBinary& op, String& text, s32 length)
{
    if (length < 0) {
        op.setStatus(PrimitiveOperatorBinary::kStatusShortRead);
        text.assign(nullptr);
        return false;
    }
    if (length == 0 || op.getStatus() != 0) {
        text.assign(nullptr);
        return length == 0;
    }
    // The length is held against the bytes left before the string grows, so a damaged length costs
    // no allocation.
    if (u32(length) > op.getReadLimit() || !text.resize(u32(length))) {
        op.setStatus(PrimitiveOperatorBinary::kStatusShortRead);
        text.assign(nullptr);
        return false;
    }
    if (!op.readBytes(text.data(), u32(length))) {
        text.assign(nullptr);
        return false;
    }
    text.data()[length - 1] = '\0';
    return true;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreText(String& text)
{
    s16 length = 0;
    restoreS16(&length);
    readCounted(*this, text, length);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreBool(bool* value)
{
    // A failed read leaves 0, hence false. Any nonzero byte counts as true, not just the 0xFF that
    // storeBool writes.
    u8 byte = 0;
    readBytes(&byte, 1);
    *value = byte != 0;
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreU8(u8* value)
{
    readBytes(value, 1);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreS8(s8* value)
{
    readBytes(value, 1);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreS16(s16* value)
{
    u16 raw = 0;
    restoreU16(&raw);
    *value = s16(raw);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreS32(s32* value)
{
    u32 raw = 0;
    restoreU32(&raw);
    *value = s32(raw);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBinary::restoreFloat(float* value)
{
    u32 raw = 0;
    restoreU32(&raw);
    std::memcpy(value, &raw, 4);
    return *this;
}

void PrimitiveOperatorBinary::writeName(const char* text, bool shortForm)
{
    // Null and empty stay distinct: null gives length 0 and no bytes, an empty text gives length 1
    // and its NUL.
    const u32 length = text != nullptr ? u32(std::strlen(text)) + 1 : 0;
    if (shortForm)
        storeS8(s8(length));
    else
        storeS16(s16(length));
    appendBytes(text, length);
}

s32 PrimitiveOperatorBinary::readName(String& text, bool shortForm)
{
    s32 length = 0;
    if (shortForm) {
        s8 n = 0;
        restoreS8(&n);
        length = n;
    } else {
        s16 n = 0;
        restoreS16(&n);
        length = n;
    }
    // The string ends up empty for lengths 0 and 1 alike; the returned length, passed on even if
    // the text was refused, tells the two apart.
    readCounted(*this, text, length);
    return length;
}

// ---- byte orders ----

PrimitiveOperator& PrimitiveOperatorLE::storeU16(u16 value)
{
    // Shifts pick the bytes by value, so the layout does not depend on the host: 0x1234 gives 34
    // 12.
    const u8 b[2] = {u8(value), u8(value >> 8)};
    appendBytes(b, 2);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorLE::storeU32(u32 value)
{
    const u8 b[4] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    appendBytes(b, 4);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorLE::restoreU16(u16* value)
{
    u8 b[2];
    readBytes(b, 2);
    *value = u16(b[0] | (b[1] << 8));
    return *this;
}

PrimitiveOperator& PrimitiveOperatorLE::restoreU32(u32* value)
{
    // Each byte is widened to u32 before its shift, since b[3] << 24 done as int could run into
    // the sign bit.
    u8 b[4];
    readBytes(b, 4);
    *value = u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
    return *this;
}

void PrimitiveOperatorLE::patchU32(u32 position, u32 value)
{
    // Only bytes already stored can be patched: with 20 bytes in the output, the last position
    // accepted is 16.
    if (position + 4 > _output.getCount())
        return;
    u8* p = _output.data() + position;
    p[0] = u8(value);
    p[1] = u8(value >> 8);
    p[2] = u8(value >> 16);
    p[3] = u8(value >> 24);
}

PrimitiveOperator& PrimitiveOperatorBE::storeU16(u16 value)
{
    const u8 b[2] = {u8(value >> 8), u8(value)};
    appendBytes(b, 2);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBE::storeU32(u32 value)
{
    // Highest byte first: 0x11223344 goes out as 11 22 33 44.
    const u8 b[4] = {u8(value >> 24), u8(value >> 16), u8(value >> 8), u8(value)};
    appendBytes(b, 4);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBE::restoreU16(u16* value)
{
    u8 b[2];
    readBytes(b, 2);
    *value = u16((b[0] << 8) | b[1]);
    return *this;
}

PrimitiveOperator& PrimitiveOperatorBE::restoreU32(u32* value)
{
    u8 b[4];
    readBytes(b, 4);
    *value = (u32(b[0]) << 24) | (u32(b[1]) << 16) | (u32(b[2]) << 8) | u32(b[3]);
    return *this;
}

void PrimitiveOperatorBE::patchU32(u32 position, u32 value)
{
    if (position + 4 > _output.getCount())
        return;
    u8* p = _output.data() + position;
    p[0] = u8(value >> 24);
    p[1] = u8(value >> 16);
    p[2] = u8(value >> 8);
    p[3] = u8(value);
}

PrimitiveOperatorBinary* createPrimitiveOperator(u32 byteOrder)
{
    // The caller owns the new operator.
    if (byteOrder == 0 || byteOrder == 1)
        return new PrimitiveOperatorLE;
    if (byteOrder == 2)
        return new PrimitiveOperatorBE;
    return nullptr;
}

} // namespace obsidian
