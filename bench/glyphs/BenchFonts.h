// Font files and glyph sets shared by the glyph benchmarks.
#pragma once

#include <cstdint>
#include <fstream>
#include <vector>

namespace benchfonts {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// An empty result means the file could not be opened or has no bytes, so callers test for
// emptiness.
inline std::vector<std::uint8_t> readFile(const char* path)
{
    // Opening at the end lets tellg give the size before anything is read; the seek back to 0 is
    // then needed, or the read would start at the end and get nothing.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

inline std::vector<std::uint16_t> latinCodes()
{
    std::vector<std::uint16_t> codes;
    // Codes 0x21 to 0x7E, 94 in all: the space and the delete code are left out.
    for (std::uint16_t c = 0x21; c < 0x7F; ++c)
        codes.push_back(c);
    return codes;
}

// Common kanji and kana of game texts.
inline std::vector<std::uint16_t> kanjiCodes()
{
    return {0x6F22, 0x5B57, 0x6771, 0x4EAC, 0x6C38, 0x9577, 0x65E5, 0x672C, 0x8A9E, 0x6587, 0x66F8, 0x4F53, 0x9AD8,
            0x5F97, 0x70B9, 0x679A, 0x6570, 0x9078, 0x629E, 0x958B, 0x59CB, 0x7D42, 0x4E86, 0x8A2D, 0x5B9A, 0x3042,
            0x3044, 0x3046, 0x30A2, 0x30A4, 0x30E1, 0x30C0, 0x30EB};
}

} // namespace benchfonts
