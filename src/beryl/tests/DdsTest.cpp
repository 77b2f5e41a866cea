// The DDS reader against hand-made headers, and the writer against the header bytes it must produce.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "testing/Require.h"
#include "beryl/util/dds.h"
#include "testing/Scratch.h"

using beryl::util::dds::DDSFileReader;
using beryl::util::dds::DDSFileWriter;

namespace {

struct Header {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(128, 0);
    Header(std::uint32_t w, std::uint32_t h, std::uint32_t flags, std::uint32_t bits)
    {
        put(0, 0x20534444u);
        put(4, 124);
        put(12, h);
        put(16, w);
        put(80, flags);
        put(88, bits);
    }
    void put(std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void grow(std::size_t n) { bytes.resize(bytes.size() + n, 0); }
};

} // namespace

TEST(DDSReader, FormatDetection)
{
    struct Case {
        std::uint32_t flags, bits, blue, fourCC, format;
    } cases[] = {
        {0x40, 16, 0, 0, 0},          {0x41, 16, 0x000F, 0, 4}, {0x41, 16, 0x001F, 0, 5},
        {0x40, 24, 0, 0, 3},          {0x41, 32, 0, 0, 1},      {0x40, 32, 0xFF, 0, 2},
        {0x40, 32, 0, 0, 16},         {0x4, 0, 0, 0x31545844u, 48}, {0x4, 0, 0, 0x35545844u, 52},
        {0x4, 0, 0, 113, 66},         {0x20, 8, 0, 0, 33},      {0x21, 8, 0, 0, 34},
        {0x20, 16, 0, 0, 32},
    };
    for (const Case& c : cases) {
        Header h(4, 4, c.flags, c.bits);
        h.put(100, c.blue);
        h.put(84, c.fourCC);
        DDSFileReader r;
        ASSERT_TRUE(DDSFileReader::parseHeader(h.bytes.data(), &r)) << c.format;
        EXPECT_EQ(r.getPixelFormat(), c.format);
    }
    Header bad(4, 4, 0x40, 12);
    DDSFileReader r;
    EXPECT_FALSE(DDSFileReader::parseHeader(bad.bytes.data(), &r));
}

TEST(DDSReader, SurfaceTableOffsetsAndBounds)
{
    Header h(4, 4, 0x4, 0);
    h.put(84, 0x31545844u); // DXT1
    h.put(28, 0);           // mip count 0 reads as one level
    DDSFileReader r;
    ASSERT_TRUE(DDSFileReader::parseHeader(h.bytes.data(), &r));
    EXPECT_EQ(r.getMipMapNum(), 1u);

    Header dxt(2, 2, 0x4, 0);
    dxt.put(84, 0x31545844u);
    ASSERT_TRUE(DDSFileReader::parseHeader(dxt.bytes.data(), &r));
    EXPECT_EQ(r.getByteSize(0), 8u); // rounded up to one 4 x 4 block

    Header lum(8, 8, 0x20, 8);
    ASSERT_TRUE(DDSFileReader::parseHeader(lum.bytes.data(), &r));
    EXPECT_EQ(r.getFileOffset(0), 1152u);
    EXPECT_EQ(r.getLuminanceBlockSize(), 1024u);

    // A cube with +X and -Z: two faces, -Z after every level of +X.
    Header cube(8, 8, 0x41, 32);
    cube.put(28, 2);
    cube.put(112, 0x200 | 0x400 | 0x8000);
    ASSERT_TRUE(DDSFileReader::parseHeader(cube.bytes.data(), &r));
    EXPECT_EQ(r.getFaceNum(), 2u);
    EXPECT_TRUE(r.hasFace(0));
    EXPECT_TRUE(r.hasFace(5));
    EXPECT_FALSE(r.hasFace(1));
    EXPECT_EQ(r.getFileOffset(5, 0), 128u + 256 + 64);
    EXPECT_EQ(r.getByteSize(5, 1), 64u);
    EXPECT_EQ(r.getWidth(7), 0u); // out of range: reported, 0

    // With the file size known, surfaces that run past it fail the parse.
    Header small(4, 4, 0x41, 32);
    small.grow(63);
    EXPECT_FALSE(DDSFileReader::parseHeader(small.bytes.data(), &r, std::uint32_t(small.bytes.size())));
    small.grow(1);
    EXPECT_TRUE(DDSFileReader::parseHeader(small.bytes.data(), &r, std::uint32_t(small.bytes.size())));
    Header huge(0x7FFFFFFF, 4, 0x41, 32);
    EXPECT_FALSE(DDSFileReader::parseHeader(huge.bytes.data(), &r, 1000));
}

TEST(DDSWriter, HeaderBytesAndFile)
{
    DDSFileWriter w;
    w.setSize(4, 2);
    w.setPixelFormat(1);
    w.setMipMap(1, false);
    // Eight distinct pixels, stored B, G, R, A as A8R8G8B8 is in memory.
    std::uint8_t pixels[32];
    for (int i = 0; i < 8; ++i) {
        pixels[4 * i + 0] = std::uint8_t(10 + i);      // blue
        pixels[4 * i + 1] = std::uint8_t(100 + 3 * i); // green
        pixels[4 * i + 2] = std::uint8_t(250 - 7 * i); // red
        pixels[4 * i + 3] = std::uint8_t(255 - 16 * i); // alpha
    }
    w.setSurface(0, 0, pixels, sizeof pixels);
    // The header as the format defines it, word by word (offset, value); every other word is 0.
    const std::pair<int, std::uint32_t> words[] = {
        {0, 0x20534444u}, {4, 124},         {8, 0x1007},      {12, 2},          {16, 4},
        {76, 32},         {80, 0x41},       {88, 32},         {92, 0x00FF0000}, {96, 0x0000FF00},
        {100, 0x000000FF}, {104, 0xFF000000}, {108, 0x1002}, {112, 0x400},
    };
    std::uint8_t want[128] = {};
    for (const auto& [offset, value] : words)
        for (int i = 0; i < 4; ++i)
            want[offset + i] = std::uint8_t(value >> (8 * i));
    EXPECT_EQ(std::memcmp(w.getHeader(), want, 128), 0);
    std::string path = ms_test::scratchPath("dds_writer.dds").string();
    ASSERT_TRUE(w.write(path.c_str()));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    EXPECT_EQ(std::ftell(f), 128 + 32);
    std::fclose(f);

    // ImageMagick, an independent reader, sees the size and every pixel.
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        MS_SKIP_UNLESS_REQUIRED("ImageMagick is not installed");
    std::string text;
    if (std::FILE* pipe = popen(("convert " + path + " -depth 8 txt:- 2>&1").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe))
            text += line;
        pclose(pipe);
    }
    EXPECT_NE(text.find("# ImageMagick pixel enumeration: 4,2,"), std::string::npos) << text;
    for (int i = 0; i < 8; ++i) {
        char want[64];
        std::snprintf(want, sizeof want, "%d,%d: (%d,%d,%d,%d)", i % 4, i / 4, 250 - 7 * i, 100 + 3 * i, 10 + i,
                      255 - 16 * i);
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    }
}
