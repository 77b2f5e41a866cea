// Debian font paths for the outline tests, the sfnt rebuilder for malformed fixtures, and FreeType helpers.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace testfonts {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// Opening at the end makes tellg() the file size, so the buffer is sized once and then filled from
// the start. A file that can't be opened gives an empty vector, which Sfnt::parse can't take, so
// the tests run REQUIRE_FONT first.
inline std::vector<std::uint8_t> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

inline bool exists(const char* path) { return bool(std::ifstream(path, std::ios::binary)); }

// The fonts come from .ci/packages; in CI a missing font is a failure.
#define REQUIRE_FONT(path)                                                                                     \
    do {                                                                                                       \
        if (!testfonts::exists(path)) {                                                               \
            if (std::getenv("CI"))                                                                             \
                FAIL() << "missing " << path << " (see .ci/packages)";                                         \
            GTEST_SKIP() << "missing " << path;                                                                \
        }                                                                                                      \
    } while (0)

// The first byte is widened before its shift, since a promoted int shifted by 24 could reach the
// sign bit.
inline std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
inline std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
inline void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(std::uint8_t(x >> s));
}
inline void put16(std::vector<std::uint8_t>& v, std::uint16_t x)
{
    v.push_back(std::uint8_t(x >> 8));
    v.push_back(std::uint8_t(x));
}

// An sfnt as tables in directory order, rebuilt byte for byte with fresh offsets.
struct Sfnt {
    std::uint32_t version = 0x00010000;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tables;

    // Walks the 16-byte records (tag, checksum, offset, length) after the 12-byte header at `at`.
    // Table offsets count from the start of the file, not from `at`, so a member of a collection
    // parses too. Offsets and lengths are used as they stand, so the input has to be a well-formed
    // font.
    static Sfnt parse(const std::vector<std::uint8_t>& file, std::uint32_t at = 0)
    {
        Sfnt s;
        s.version = be32(&file[at]);
        const int n = be16(&file[at + 4]);
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* e = &file[at + 12 + 16 * i];
            const std::uint32_t off = be32(e + 8), len = be32(e + 12);
            s.tables.emplace_back(std::string(reinterpret_cast<const char*>(e), 4),
                                  std::vector<std::uint8_t>(file.begin() + off, file.begin() + off + len));
        }
        return s;
    }
    // The pointer reaches into `tables`, so edits made through it show up in build(). Adding or
    // removing a table can invalidate it. An absent tag gives null.
    std::vector<std::uint8_t>* find(const std::string& tag)
    {
        for (auto& t : tables)
            if (t.first == tag)
                return &t.second;
        return nullptr;
    }
    void remove(const std::string& tag)
    {
        for (auto it = tables.begin(); it != tables.end(); ++it)
            if (it->first == tag) {
                // The erase invalidates the iterator, so the loop must end here.
                tables.erase(it);
                return;
            }
    }
    // The sfnt starting at base (for collections).
    std::vector<std::uint8_t> build(std::uint32_t base = 0) const
    {
        std::vector<std::uint8_t> out;
        put32(out, version);
        put16(out, std::uint16_t(tables.size()));
        // The three binary-search fields of the header stay zero, as do the table checksums below.
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        // Table data starts right after the directory: two tables with base 0 put the first one at
        // 12 + 32 = 44.
        std::uint32_t offset = base + 12 + 16 * std::uint32_t(tables.size());
        for (const auto& t : tables) {
            out.insert(out.end(), t.first.begin(), t.first.end());
            put32(out, 0);
            put32(out, offset);
            put32(out, std::uint32_t(t.second.size()));
            // Rounds up to a multiple of four, so a 5-byte table moves the next offset by 8. It
            // has to agree with the padding written below.
            offset += (std::uint32_t(t.second.size()) + 3) & ~3u;
        }
        for (const auto& t : tables) {
            // Padding by the total output size works because header and directory together are
            // already a multiple of four bytes.
            out.insert(out.end(), t.second.begin(), t.second.end());
            while (out.size() % 4)
                out.push_back(0);
        }
        return out;
    }
};

// FreeType's outline as (type, x, y, cx, cy) in its own units; zero-length lines dropped.
struct FtElement {
    int type; // 0 move, 1 line, 3 conic, 2 cubic
    long x, y, cx, cy;
    bool operator==(const FtElement&) const = default;
};

inline std::vector<FtElement> decompose(FT_Outline& outline)
{
    std::vector<FtElement> out;
    // Zero-initialising also sets shift and delta to 0, so coordinates arrive unchanged. The
    // callbacks capture nothing, as FreeType takes plain function pointers; the output vector
    // travels through the user pointer.
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* u) {
        static_cast<std::vector<FtElement>*>(u)->push_back({0, to->x, to->y, 0, 0});
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* u) {
        auto& v = *static_cast<std::vector<FtElement>*>(u);
        // back() is valid because FreeType begins each contour with move_to. The line that closes
        // a contour is dropped when the pen is already at the start.
        if (!(v.back().x == to->x && v.back().y == to->y))
            v.push_back({1, to->x, to->y, 0, 0});
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
        static_cast<std::vector<FtElement>*>(u)->push_back({3, to->x, to->y, c->x, c->y});
        return 0;
    };
    // FtElement has room for one control point, so the second is left out.
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector*, const FT_Vector* to, void* u) {
        static_cast<std::vector<FtElement>*>(u)->push_back({2, to->x, to->y, c1->x, c1->y});
        return 0;
    };
    FT_Outline_Decompose(&outline, &funcs, &out);
    return out;
}

// Must outlive every FtFace made from it, because FT_Done_FreeType also destroys the library's
// faces; declare it first.
struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() { FT_Done_FreeType(lib); }
};

struct FtFace {
    FT_Face face = nullptr;
    // FreeType reads from `bytes` without copying them, so the vector must stay alive and
    // unchanged while the face is open. On failure `face` stays null, which callers test for.
    FtFace(FT_Library lib, const std::vector<std::uint8_t>& bytes, int index = 0)
    {
        FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), index, &face);
    }
    ~FtFace()
    {
        if (face)
            FT_Done_Face(face);
    }
};

} // namespace testfonts
