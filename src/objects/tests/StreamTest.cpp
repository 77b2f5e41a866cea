// Tests of the byte streams, the LZW adapter's bytes, the primitive operators and the payload checksum.
#include "objects/Crc32.h"
#include "objects/PrimitiveOperatorBinary.h"
#include "objects/Stream.h"
#include "objects/StreamWriter.h"
#include "testing/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace obsidian;

namespace {

using Bytes = std::vector<u8>;

// Copies the bytes out, so the result does not depend on the operator's buffer afterwards. The
// cast is needed because getOutput is not a const method.
Bytes written(const PrimitiveOperator& op)
{
    auto& out = const_cast<PrimitiveOperator&>(op).getOutput();
    return Bytes(out.data(), out.data() + out.getCount());
}

std::string tempPath(const char* name) { return ms_test::scratchPath(name).string(); }

} // namespace

TEST(MemoryStream, ReadsInBlocksAndWritesIntoItsBuffer)
{
    const u8 data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryStream s;
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(s.isEOF());
    s.open(data, 10);
    u8 block[4];
    std::vector<u32> counts;
    std::vector<bool> ends;
    for (int i = 0; i < 4; ++i) {
        counts.push_back(s.read(block, 4));
        ends.push_back(s.isEOF());
    }
    // Ten bytes in blocks of four give 4, 4 and 2. The end is reported as soon as the third read
    // has taken the last byte, not only after a read returns 0.
    EXPECT_EQ(counts, (std::vector<u32>{4, 4, 2, 0}));
    EXPECT_EQ(ends, (std::vector<bool>{false, false, true, true}));
    // The third read put 8 and 9 into the first two places, and the empty fourth read left the
    // block alone.
    EXPECT_EQ(block[1], 9);

    MemoryStream w;
    u8 hundred[100] = {};
    EXPECT_EQ(w.write(hundred, 100), 100u);
    EXPECT_EQ(w.getWriteBuffer().getCount(), 100u);
    // The buffer grows past the 100 bytes asked for, so its capacity must not be taken for the
    // amount written.
    EXPECT_EQ(w.getWriteBuffer().getCapacity(), 128u);
}

TEST(FileStream, OpensForReadingOrWritingOnly)
{
    FileStream f;
    // Mode 1 reads and mode 2 writes; 3 asks for both and is refused. The mode then stays 0 and
    // the state becomes 2, the same state a path that cannot be opened gives.
    EXPECT_FALSE(f.open(tempPath("objects_stream_mode3.bin").c_str(), 3));
    EXPECT_EQ(f.getMode(), 0u);
    EXPECT_EQ(f.getState(), 2u);
    EXPECT_FALSE(f.open(tempPath("no/such/dir/x.bin").c_str(), 1));
    EXPECT_EQ(f.getState(), 2u);

    const std::string path = tempPath("objects_stream_file.bin");
    // An earlier failure does not stick: the same object can be opened again.
    ASSERT_TRUE(f.open(path.c_str(), 2));
    EXPECT_EQ(f.write("hello", 5), 5u);
    // Reopened without an explicit close, yet the five bytes written must already be in the file
    // for the size to match.
    ASSERT_TRUE(f.open(path.c_str(), 1));
    EXPECT_EQ(f.getSize(), 5u);
    char text[8] = {};
    EXPECT_FALSE(f.isEOF());
    // Asking for 8 gives the 5 that exist. The array was zeroed, so the text is terminated for the
    // comparison.
    EXPECT_EQ(f.read(text, 8), 5u);
    EXPECT_STREQ(text, "hello");
    EXPECT_TRUE(f.isEOF());
    std::remove(path.c_str());
}

TEST(StreamAdapter, WithoutAStreamIsClosedAndAtItsEnd)
{
    StreamAdapterLZW a;
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(a.isEOF());
    // Detaching with nothing attached, even twice, must do no harm.
    a.detach();
    a.detach();
    u8 b[4];
    EXPECT_EQ(a.read(b, 4), 0u);
    a.attach(nullptr, false);
    EXPECT_TRUE(a.isFailed());
}

TEST(StreamAdapterLZW, WritesTheHeaderAndHandWorkedCodes)
{
    struct Case {
        const char* name;
        Bytes input;
        Bytes stream;
    };
    // Codes start 9 bits wide, highest bit first, and the last byte is padded with zeros. A is
    // 001000001, giving 20 80. AAA is sent as 0x41 and then 256, the entry for AA that the first
    // code has only just begun, giving 20 C0 00. The decoder thus meets a code before its own
    // entry is complete. Empty input is the header alone.
    const Case cases[] = {
        {"empty", {}, {0x4F, 0x53, 2, 0}},
        {"A", {0x41}, {0x4F, 0x53, 2, 0, 0x20, 0x80}},
        {"AAA", {0x41, 0x41, 0x41}, {0x4F, 0x53, 2, 0, 0x20, 0xC0, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lzwCompress(c.input.data(), c.input.size()), c.stream);
        Bytes back;
        EXPECT_TRUE(lzwDecompress(c.stream.data(), c.stream.size(), back));
        EXPECT_EQ(back, c.input);
    }
}

TEST(StreamAdapterLZW, RoundTripsThroughEveryWidthInPieces)
{
    // The fixed seed gives the same bytes on each run.
    std::mt19937 random(11);
    Bytes input(200000);
    for (auto& b : input)
        b = u8(random());
    MemoryStream sink;
    // The sink is never opened, so its mode and state are set by hand.
    sink.setMode(Stream::kModeWrite);
    sink.setState(Stream::kStateOpen);
    {
        // The inner scope destroys the writer before the sink is read; there is no explicit call
        // to finish the stream.
        StreamAdapterLZW w;
        w.attach(&sink, false);
        ASSERT_TRUE(w.startCompression());
        // Makes 26 writes, the last one of 5575 bytes. The output must equal that of a single
        // call, so the piece size must not show in the stream.
        for (std::size_t at = 0; at < input.size(); at += 7777)
            w.write(input.data() + at, u32(std::min<std::size_t>(7777, input.size() - at)));
    }
    Bytes compressed(sink.getWritten(), sink.getWritten() + sink.getWrittenCount());
    EXPECT_EQ(compressed, lzwCompress(input.data(), input.size()));

    MemoryStream source;
    source.open(compressed.data(), u32(compressed.size()));
    StreamAdapterLZW r;
    // Started before a stream is attached, the reverse of the writer above; the adapter accepts
    // both orders.
    ASSERT_TRUE(r.startDecompression());
    r.attach(&source, false);
    // The spare 1000 bytes let a decoder that produces too much show up as a wrong length.
    Bytes out(input.size() + 1000);
    u32 total = 0;
    while (u32 n = r.read(out.data() + total, std::min<u32>(3001, u32(out.size()) - total)))
        total += n;
    out.resize(total);
    EXPECT_EQ(out, input);
    EXPECT_TRUE(r.isEOF());
}

TEST(StreamAdapterLZW, AWrongHeaderReadsAsEmpty)
{
    // The valid stream for A with its third byte changed from 2 to 3.
    Bytes stream = {0x4F, 0x53, 3, 0, 0x20, 0x80};
    Bytes back;
    EXPECT_FALSE(lzwDecompress(stream.data(), stream.size(), back));
    MemoryStream source;
    source.open(stream.data(), u32(stream.size()));
    StreamAdapterLZW r;
    r.startDecompression();
    r.attach(&source, false);
    u8 b[8];
    EXPECT_EQ(r.read(b, 8), 0u);
    EXPECT_FALSE(r.isOpen());
    EXPECT_TRUE(r.isEOF());
}

TEST(PrimitiveOperator, ValueEncodingsInBothByteOrders)
{
    PrimitiveOperatorLE le;
    PrimitiveOperatorBE be;
    le.storeS32(0x01020304);
    be.storeS32(0x01020304);
    EXPECT_EQ(written(le), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(written(be), (Bytes{1, 2, 3, 4}));

    PrimitiveOperatorLE text;
    text.storeText(String("abc")).storeText(String());
    text.storeBool(true).storeBool(false);
    text.writeName(nullptr, true);
    text.writeName("ab", true);
    text.writeName("ab", false);
    // Text has a two-byte length that counts the terminator, so abc gives 4, and an empty string
    // is just a zero length. True is FF and false 00. A name has a one-byte length when the flag
    // is true and a two-byte length otherwise; a null name is a zero length.
    EXPECT_EQ(written(text), (Bytes{4, 0, 'a', 'b', 'c', 0, 0, 0, 0xFF, 0x00, 0, 3, 'a', 'b', 0, 3, 0, 'a', 'b', 0}));

    PrimitiveOperatorBE floats;
    floats.storeFloat(1.0f).storeU16(0xABCD).storeBlock("xy", 2);
    // 1.0f is 0x3F800000. A block has a four-byte length and no terminator.
    EXPECT_EQ(written(floats), (Bytes{0x3F, 0x80, 0, 0, 0xAB, 0xCD, 0, 0, 0, 2, 'x', 'y'}));
}

TEST(PrimitiveOperator, RestoresAndStopsAtTheEnd)
{
    // In order: an s32, a bool, a block count of 0, a text of length 4, a name of length 3 and one
    // byte left over.
    const Bytes data = {1, 2, 3, 4, 0x01, 0, 0, 0, 0, 0, 4, 'a', 'b', 'c', 0, 3, 'h', 'i', 0, 9};
    MemoryStream s;
    s.open(data.data(), u32(data.size()));
    PrimitiveOperatorBE op;
    op.setStream(&s);
    s32 v = 0;
    bool flag = false;
    s32 count = -1;
    op.restoreS32(&v).restoreBool(&flag);
    EXPECT_EQ(v, 0x01020304);
    EXPECT_TRUE(flag);
    EXPECT_EQ(op.restoreBlock(&count), nullptr); // count 0: no block, nothing more read
    EXPECT_EQ(count, 0);
    String text;
    op.restoreText(text);
    EXPECT_STREQ(text.c_str(), "abc");
    EXPECT_EQ(op.readName(text, true), 3);
    EXPECT_STREQ(text.c_str(), "hi");
    EXPECT_EQ(op.getStatus(), 0u);
    s16 cut = 7;
    op.restoreS16(&cut); // one byte left
    // A cut value is set to zero, not left at its old 7, and the status turns nonzero only here.
    EXPECT_EQ(cut, 0);
    EXPECT_NE(op.getStatus(), 0u);

    // A length past the read limit is refused before anything is allocated.
    const Bytes big = {0x7F, 0xFF, 0xFF, 0xFF, 1, 2};
    MemoryStream b;
    b.open(big.data(), u32(big.size()));
    PrimitiveOperatorBE limited;
    limited.setStream(&b);
    // The limit is the size of the whole data, while the count read is 0x7FFFFFFF, the largest
    // positive s32, which a test for negative counts alone would let through.
    limited.setReadLimit(6);
    EXPECT_EQ(limited.restoreBlock(&count), nullptr);
    EXPECT_NE(limited.getStatus(), 0u);
}

TEST(Crc32, Bzip2Variant)
{
    EXPECT_EQ(crc32Bzip2("123456789", 9), 0xFC891918u);
    // With no data, the all-ones start value and the final inversion cancel out to 0.
    EXPECT_EQ(crc32Bzip2("", 0), 0u);
    const Bytes nine = {0, 1, 1, 0, 0, 0, 0, 0, 0}; // the smallest payload
    // The update function neither sets the start value nor inverts the result, so the caller does
    // both.
    EXPECT_EQ(crc32Bzip2(nine.data(), 9), crc32Bzip2Update(0xFFFFFFFFu, nine.data(), 9) ^ 0xFFFFFFFFu);
}
