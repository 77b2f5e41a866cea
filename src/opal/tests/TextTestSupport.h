// Helpers of the text tests: Debian font paths, a PNG writer over zlib, and ImageMagick as the independent reader.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace opal_test {

// Gives the text tests their fonts, a way to write a picture and an independent way to read one
// back. The PNG is assembled in memory from length-prefixed, checksummed chunks and written to
// disk in one go, while reading runs an external program through a pipe. Failures come back as
// return values, so a test can decide whether to skip or fail.
inline const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kJapaneseFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

inline bool haveFonts() { return std::filesystem::exists(kLatinFont) && std::filesystem::exists(kJapaneseFont); }

// RGBA8 rows top-down, written as a PNG file (colour type 6, no filter).
inline bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h)
{
    // PNG numbers are big-endian, so the high byte goes first: 128 becomes 00 00 00 80.
    auto be32 = [](std::vector<std::uint8_t>& b, std::uint32_t v) {
        for (int i = 3; i >= 0; --i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        // The length counts the data alone, whereas the CRC below covers type and data but not the
        // length.
        be32(out, std::uint32_t(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
    };
    std::vector<std::uint8_t> ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    std::vector<std::uint8_t> raw;
    // A row is one filter byte plus four bytes a pixel: 2 by 3 pixels need (2 * 4 + 1) * 3 = 27
    // bytes.
    raw.reserve((std::size_t(w) * 4 + 1) * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);
        // Copies row y, so rgba must hold at least w * h * 4 bytes.
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(std::size_t(y) * w * 4),
                   rgba.begin() + std::ptrdiff_t(std::size_t(y + 1) * w * 4));
    }
    // Starts as the worst-case size; compress then overwrites it with the real one, to which the
    // buffer is cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> z(size);
    if (compress(z.data(), &size, raw.data(), uLong(raw.size())) != Z_OK)
        return false;
    z.resize(size);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that the file is closed even after a short write, and so that a
    // failed flush is reported.
    return std::fclose(f) == 0 && ok;
}

// Alpha of pixel (x, y) of an image file, read by ImageMagick; -1 when it cannot.
inline int alphaAt(const std::string& file, int x, int y)
{
    const std::string command = "convert '" + file + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                                " -depth 8 -format '%[fx:int(255*a+0.5)]' info:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    int value = -1;
    // popen succeeds even if the program is missing, as the shell still starts; the empty output
    // is caught here.
    if (std::fscanf(pipe, "%d", &value) != 1)
        value = -1;
    pclose(pipe);
    return value;
}

} // namespace opal_test
