// A loaded Weaver script image: checked once at load, its pointer words kept as offsets resolved on access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

// The file: a chunked image. First chunk "WVRS" (header 32 bytes; its fourth
// word bit 0 = pointers checked) whose data is the 16 u16 header words (word
// 12 module count, 13 global count) and the u32 directory below; then the
// "POF0" pointer-offset list; then the data chunk(s); then "EOFC". Every
// offset counts from the image start; pointer words (names, symbol tables,
// the script name) are listed in "POF0".
struct WeaverDirectory {
    enum Field {
        kCodeOffset, kCodeWords, kConstantOffset, kConstantCount, kStringTableOffset, kStringCount,
        kPoolOffset, kPoolSize, kModuleTableOffset, kGlobalSymbolOffset, kGlobalSymbolCount, kScriptName,
        kFieldCount
    };
};

enum class WeaverLoadStatus {
    kOk,
    kNotAnImage,      // no "WVRS" chunk, or a truncated directory
    kBadRelocation,   // "POF0" missing or malformed, or a pointer outside the image
    kBadSection,      // a section that runs past the image, or a text that does not end inside it
    kBadModule,       // a module outside the code, or module starts out of order
};

class WeaverImage {
public:
    static constexpr std::size_t kHeaderWords = 16;
    static constexpr std::size_t kModuleEntry = 16;  // name, local symbols, start, local count, spare
    static constexpr std::size_t kSymbolEntry = 8;   // name, element count, spare

    WeaverLoadStatus load(const std::uint8_t* bytes, std::size_t size);

    std::uint16_t header(std::size_t i) const;
    std::uint16_t moduleCount() const { return header(12); }
    std::uint16_t globalCount() const { return header(13); }
    std::uint32_t codeWords() const { return _dir[WeaverDirectory::kCodeWords]; }
    // False past the code's end.
    bool codeWord(std::uint32_t pc, std::uint16_t* out) const;
    bool constant(std::uint32_t i, std::uint32_t* out) const;
    // The string's text, or null for a number past the table.
    const char* stringText(std::uint32_t number) const;
    std::uint32_t stringCount() const { return _dir[WeaverDirectory::kStringCount]; }

    std::uint32_t moduleStart(std::uint16_t m) const;
    const char* moduleName(std::uint16_t m) const;
    std::uint16_t moduleLocalCount(std::uint16_t m) const;
    // Symbol tables for the debugger: entry i's name and element count (null name past the table).
    const char* localSymbolName(std::uint16_t m, std::uint16_t i, std::uint16_t* elements) const;
    const char* globalSymbolName(std::uint32_t i, std::uint16_t* elements) const;
    std::uint32_t globalSymbolCount() const { return _dir[WeaverDirectory::kGlobalSymbolCount]; }
    const char* scriptName() const;

private:
    std::uint32_t word32(std::size_t offset) const;
    std::uint16_t word16(std::size_t offset) const;
    bool fits(std::uint64_t offset, std::uint64_t bytes) const { return offset <= _bytes.size() && bytes <= _bytes.size() - offset; }
    // A text that ends inside the image, or null.
    const char* text(std::uint32_t offset) const;
    std::size_t moduleEntry(std::uint16_t m) const;

    std::vector<std::uint8_t> _bytes;
    std::size_t _headerOffset = 0;
    std::uint32_t _dir[WeaverDirectory::kFieldCount] = {};
};

} // namespace quill
