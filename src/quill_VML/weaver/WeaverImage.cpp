// Loading and checking Weaver script images.
#include "quill_VML/weaver/WeaverImage.h"

#include <cstring>

#include "quill_VML/common/QlkChunkImage.h"

namespace quill {

// Copies a chunked script image into memory, checks it once and then serves words, strings,
// modules and symbols out of that copy. load() applies the pointer list, reads the directory into
// _dir and tests the sections; the accessors rely on its having returned kOk. Words are put
// together byte by byte, low byte first, so neither alignment nor the host's byte order matters.
// Text pointers handed out point into _bytes and last only until the next load() or the end of the
// image.
std::uint32_t WeaverImage::word32(std::size_t offset) const
{
    if (!fits(offset, 4))
        return 0;
    const std::uint8_t* p = _bytes.data() + offset;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t WeaverImage::word16(std::size_t offset) const
{
    if (!fits(offset, 2))
        return 0;
    return static_cast<std::uint16_t>(_bytes[offset] | _bytes[offset + 1] << 8);
}

const char* WeaverImage::text(std::uint32_t offset) const
{
    if (offset >= _bytes.size())
        return nullptr;
    // The closing zero must lie inside the image, or a reader of the text would run past the
    // buffer.
    const void* end = std::memchr(_bytes.data() + offset, 0, _bytes.size() - offset);
    return end ? reinterpret_cast<const char*>(_bytes.data() + offset) : nullptr;
}

WeaverLoadStatus WeaverImage::load(const std::uint8_t* bytes, std::size_t size)
{
    _bytes.assign(bytes, bytes + size);
    std::memset(_dir, 0, sizeof _dir);
    // The chunk image is opened over the copy, so the caller may release its own buffer once
    // load() returns.
    QlkChunkImage image(_bytes.data(), _bytes.size());
    std::uint32_t dataSize;
    std::size_t data = image.chunkData(0, &dataSize);
    // The data must hold 16 header words and 12 directory words: 16 * 2 + 12 * 4 = 80 bytes.
    if (!image.chunkHasTag(0, "WVRS") || dataSize < kHeaderWords * 2 + WeaverDirectory::kFieldCount * 4)
        return WeaverLoadStatus::kNotAnImage;
    if (!image.relocate(1))
        return WeaverLoadStatus::kBadRelocation;
    // moduleCount() reads through this offset, so it is set before the section checks that use the
    // count.
    _headerOffset = data;
    for (int i = 0; i < WeaverDirectory::kFieldCount; ++i)
        _dir[i] = word32(data + kHeaderWords * 2 + 4 * static_cast<std::size_t>(i));

    using D = WeaverDirectory;
    // The products are taken in 64 bits: 0x80000000 code words times 2 would wrap to 0 in 32 bits
    // and pass.
    if (!fits(_dir[D::kCodeOffset], std::uint64_t(_dir[D::kCodeWords]) * 2) ||
        !fits(_dir[D::kConstantOffset], std::uint64_t(_dir[D::kConstantCount]) * 4) ||
        !fits(_dir[D::kStringTableOffset], std::uint64_t(_dir[D::kStringCount]) * 4) ||
        !fits(_dir[D::kPoolOffset], _dir[D::kPoolSize]) ||
        !fits(_dir[D::kModuleTableOffset], std::uint64_t(moduleCount()) * kModuleEntry) ||
        !fits(_dir[D::kGlobalSymbolOffset], std::uint64_t(_dir[D::kGlobalSymbolCount]) * kSymbolEntry))
        return WeaverLoadStatus::kBadSection;
    // Every string must end inside the pool.
    for (std::uint32_t s = 0; s < _dir[D::kStringCount]; ++s) {
        // String table entries count from the start of the pool, while names count from the start
        // of the image, so these are checked against the pool size.
        std::uint32_t at = word32(_dir[D::kStringTableOffset] + 4 * std::size_t(s));
        if (at >= _dir[D::kPoolSize] ||
            !std::memchr(_bytes.data() + _dir[D::kPoolOffset] + at, 0, _dir[D::kPoolSize] - at))
            return WeaverLoadStatus::kBadSection;
    }
    // Offset 0 stands for a script without a name, and scriptName() then gives an empty text.
    if (_dir[D::kScriptName] && !text(_dir[D::kScriptName]))
        return WeaverLoadStatus::kBadSection;
    for (std::uint32_t g = 0; g < _dir[D::kGlobalSymbolCount]; ++g)
        if (!text(word32(_dir[D::kGlobalSymbolOffset] + kSymbolEntry * g)))
            return WeaverLoadStatus::kBadSection;
    // Starts may repeat but never fall, because WeaverScript::moduleAt() takes the last module
    // that starts at or before a position.
    std::uint32_t previous = 0;
    for (std::uint16_t m = 0; m < moduleCount(); ++m) {
        std::size_t e = moduleEntry(m);
        std::uint32_t start = word32(e + 8);
        if (!text(word32(e)) || start >= codeWords() || start < previous)
            return WeaverLoadStatus::kBadModule;
        previous = start;
        std::uint32_t symbols = word32(e + 4);
        std::uint16_t count = word16(e + 12);
        // Without local symbols the table offset is never followed, so it is not checked.
        if (count && (!fits(symbols, std::uint64_t(count) * kSymbolEntry)))
            return WeaverLoadStatus::kBadSection;
        for (std::uint16_t i = 0; i < count; ++i)
            if (!text(word32(symbols + kSymbolEntry * i)))
                return WeaverLoadStatus::kBadSection;
    }
    if (moduleCount() == 0)
        return WeaverLoadStatus::kBadModule;
    return WeaverLoadStatus::kOk;
}

std::uint16_t WeaverImage::header(std::size_t i) const { return i < kHeaderWords ? word16(_headerOffset + 2 * i) : 0; }

bool WeaverImage::codeWord(std::uint32_t pc, std::uint16_t* out) const
{
    if (pc >= codeWords())
        return false;
    *out = word16(_dir[WeaverDirectory::kCodeOffset] + 2 * std::size_t(pc));
    return true;
}

bool WeaverImage::constant(std::uint32_t i, std::uint32_t* out) const
{
    if (i >= _dir[WeaverDirectory::kConstantCount])
        return false;
    *out = word32(_dir[WeaverDirectory::kConstantOffset] + 4 * std::size_t(i));
    return true;
}

// Only the number is checked here; load() has already made sure that each table entry leads to a
// text ending inside the pool.
const char* WeaverImage::stringText(std::uint32_t number) const
{
    if (number >= stringCount())
        return nullptr;
    std::uint32_t at = word32(_dir[WeaverDirectory::kStringTableOffset] + 4 * std::size_t(number));
    return reinterpret_cast<const char*>(_bytes.data() + _dir[WeaverDirectory::kPoolOffset] + at);
}

std::size_t WeaverImage::moduleEntry(std::uint16_t m) const
{
    return _dir[WeaverDirectory::kModuleTableOffset] + kModuleEntry * std::size_t(m);
}

std::uint32_t WeaverImage::moduleStart(std::uint16_t m) const
{
    // Module 0 is entered first and counts as starting at 0 for the lookup of the running module.
    return m < moduleCount() ? word32(moduleEntry(m) + 8) : 0;
}

const char* WeaverImage::moduleName(std::uint16_t m) const { return m < moduleCount() ? text(word32(moduleEntry(m))) : nullptr; }

// Counts symbols, not variable slots: an array of 4 elements is one symbol here.
std::uint16_t WeaverImage::moduleLocalCount(std::uint16_t m) const { return m < moduleCount() ? word16(moduleEntry(m) + 12) : 0; }

// The element count is written only for an index in range; otherwise the caller's value stays, so
// callers set a default first.
const char* WeaverImage::localSymbolName(std::uint16_t m, std::uint16_t i, std::uint16_t* elements) const
{
    if (m >= moduleCount() || i >= moduleLocalCount(m))
        return nullptr;
    std::size_t e = word32(moduleEntry(m) + 4) + kSymbolEntry * std::size_t(i);
    *elements = word16(e + 4);
    return text(word32(e));
}

const char* WeaverImage::globalSymbolName(std::uint32_t i, std::uint16_t* elements) const
{
    if (i >= globalSymbolCount())
        return nullptr;
    std::size_t e = _dir[WeaverDirectory::kGlobalSymbolOffset] + kSymbolEntry * std::size_t(i);
    *elements = word16(e + 4);
    return text(word32(e));
}

const char* WeaverImage::scriptName() const
{
    const char* t = _dir[WeaverDirectory::kScriptName] ? text(_dir[WeaverDirectory::kScriptName]) : nullptr;
    return t ? t : "";
}

} // namespace quill
