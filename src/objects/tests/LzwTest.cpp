// Tests of the LZW coder: hand-worked code streams, widths and resets against a plain reference coder.
#include "objects/Lzw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

using obsidian::LzwDecoder;
using obsidian::LzwEncoder;
using obsidian::LzwMemorySource;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct VectorSink final : obsidian::LzwSink {
    Bytes bytes;
    std::size_t write(const void* data, std::size_t count) override
    {
        auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + count);
        return count;
    }
};

Bytes compress(const Bytes& input, std::size_t pieces = 1)
{
    LzwEncoder encoder;
    VectorSink sink;
    EXPECT_TRUE(encoder.start());
    std::size_t step = input.size() / pieces + 1;
    for (std::size_t at = 0; at < input.size(); at += step)
        encoder.write(input.data() + at, std::min(step, input.size() - at), sink);
    encoder.finish(sink);
    return sink.bytes;
}

Bytes decompress(const Bytes& stream, std::size_t limit, std::size_t chunk)
{
    LzwDecoder decoder;
    EXPECT_TRUE(decoder.start());
    LzwMemorySource source(stream.data(), stream.size());
    Bytes out(limit);
    std::size_t total = 0;
    while (total < limit) {
        std::size_t n = decoder.read(out.data() + total, std::min(chunk, limit - total), source);
        total += n;
        if (n == 0)
            break;
    }
    out.resize(total);
    return out;
}

// A second coder written straight from the format's rules, with a string
// map and a bit writer, to check the packed bytes of the real one.
Bytes referenceCompress(const Bytes& input)
{
    std::map<std::string, unsigned> dictionary;
    unsigned next = 256, width = 9;
    auto reset = [&] {
        dictionary.clear();
        for (unsigned i = 0; i < 256; ++i)
            dictionary[std::string(1, char(i))] = i;
        next = 256;
        width = 9;
    };
    reset();
    Bytes out;
    std::uint64_t bits = 0;
    unsigned held = 0;
    auto put = [&](unsigned code) {
        bits = (bits << width) | code;
        held += width;
        while (held >= 8) {
            held -= 8;
            out.push_back(std::uint8_t(bits >> held));
        }
    };
    std::string w;
    for (std::uint8_t byte : input) {
        std::string wc = w + char(byte);
        if (w.empty() || dictionary.count(wc)) {
            w = wc;
            continue;
        }
        put(dictionary[w]);
        dictionary[wc] = next++;
        if (next == (1u << width))
            ++width;
        if (next == 4096)
            reset();
        w = std::string(1, char(byte));
    }
    if (!w.empty())
        put(dictionary[w]);
    if (held > 0)
        out.push_back(std::uint8_t(bits << (8 - held)));
    return out;
}

Bytes randomBytes(std::size_t count, unsigned seed, int alphabet)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = std::uint8_t(random() % alphabet);
    return bytes;
}

} // namespace

TEST(Lzw, HandWorkedStreams)
{
    struct Case {
        const char* name;
        Bytes input;
        Bytes stream;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        // 0x041 in 9 bits, 7 zero bits.
        {"A", {0x41}, {0x20, 0x80}},
        // 0x041 then 256 (the entry "AA" added by the second byte).
        {"AAA", {0x41, 0x41, 0x41}, {0x20, 0xC0, 0x00}},
        // 0x041, 0x042, 256 ("AB"): 001000001 001000010 100000000 + 5 zero bits.
        {"ABAB", {0x41, 0x42, 0x41, 0x42}, {0x20, 0x90, 0xA0, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compress(c.input), c.stream);
        EXPECT_EQ(decompress(c.stream, c.input.size() + 10, 7), c.input);
    }
}

TEST(Lzw, WidthsAndResetsMatchTheReferenceCoder)
{
    struct Case {
        const char* name;
        Bytes input;
    };
    Bytes runs;
    for (int i = 0; i < 60000; ++i)
        runs.push_back(std::uint8_t((i / 7) % 3));
    const Case cases[] = {
        {"random bytes", randomBytes(200000, 1, 256)},   // many resets at full width
        {"small alphabet", randomBytes(150000, 2, 4)},  // long strings, every width
        {"runs", runs},
        {"one byte repeated", Bytes(100000, 0x5A)},     // code equal to the next free code, again and again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = compress(c.input, 3);
        EXPECT_EQ(stream, referenceCompress(c.input));
        EXPECT_EQ(decompress(stream, c.input.size(), 204800), c.input);
        EXPECT_EQ(decompress(stream, c.input.size(), 1000), c.input);
        // A byte a call: strings handed over across calls, history kept between them.
        EXPECT_EQ(decompress(stream, c.input.size(), 1), c.input);
    }
}

TEST(Lzw, StringsMadeLongBeforeTheyAreUsed)
{
    // One dictionary generation over megabytes: long strings of one byte,
    // then of another, then the first byte's strings again, made far earlier
    // than the decoder keeps its output (they are rebuilt from their chains).
    Bytes input(1 << 20, 0x5A);
    input.insert(input.end(), 2 << 20, 0x33);
    input.insert(input.end(), 100000, 0x5A);
    input.push_back(0x01);
    const Bytes stream = compress(input);
    EXPECT_EQ(decompress(stream, input.size(), input.size()), input);
    EXPECT_EQ(decompress(stream, input.size(), 300000), input);
}

TEST(Lzw, ReadingMoreThanThereIsReturnsTheLength)
{
    Bytes input = randomBytes(5000, 3, 16);
    Bytes stream = compress(input);
    EXPECT_EQ(decompress(stream, 1 << 20, 1 << 20), input);
}

TEST(Lzw, TruncatedAndCorruptStreamsEndEarly)
{
    Bytes input = randomBytes(20000, 4, 8);
    Bytes stream = compress(input);
    Bytes cut(stream.begin(), stream.begin() + std::ptrdiff_t(stream.size() / 2));
    Bytes got = decompress(cut, input.size(), 4096);
    EXPECT_LT(got.size(), input.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), input.begin()));

    // 0x041, then code 300 while the next free code is 256.
    Bytes corrupt = {0x20, 0xCB, 0x00};
    EXPECT_EQ(decompress(corrupt, 100, 100), Bytes{0x41});
}

TEST(Lzw, HeaderCheck)
{
    EXPECT_TRUE(obsidian::isLzwHeader(obsidian::kLzwHeader));
    const std::uint8_t wrongVersion[4] = {0x4F, 0x53, 3, 0};
    const std::uint8_t anyFourth[4] = {0x4F, 0x53, 2, 9};
    EXPECT_FALSE(obsidian::isLzwHeader(wrongVersion));
    EXPECT_TRUE(obsidian::isLzwHeader(anyFourth));
}
