// The chunk container: header check, entry table, chunk bounds against the file, names and copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "basalt/LogCapture.h"
#include "modeldata/ChunkHeader.h"

using modelfixture::Bytes;
using modelfixture::Chunk;

namespace {

// Builds small containers in memory, damages chosen words or lengths, and checks what the chunk
// reader accepts, returns and logs. The tests start from threeChunks and use putWord to overwrite
// one little-endian word at a byte offset. The offsets follow the container's layout: a 128-byte
// header, then 1024 bytes for each table entry, then the chunk data. Captured log messages are
// part of the expected behaviour.
void putWord(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Two chunks share the name "data" so that lookup order can be tested; the differing sizes and
// extra words tell the entries apart.
Bytes threeChunks()
{
    return modelfixture::writeContainer({Chunk{"zero", {1, 2, 3}, 7, 8}, Chunk{"data", {4, 5}, 0xFFFFFFFFu, 1},
                                         Chunk{"data", {6}, 0, 0}});
}

} // namespace

TEST(ChunkContainer, HeaderMagicInOneByteOrderOnly)
{
    oreUtil::LogCapture log;
    Bytes file = threeChunks();
    topaz::ChunkHeaderInfo info;
    ASSERT_TRUE(info.createFromMemory(file.data()));
    EXPECT_EQ(info.getChunkNumber(), 3u);
    // The stored magic bytes in reverse order, which must be refused rather than taken as a
    // byte-swapped file.
    const std::uint8_t swapped[4] = {0x54, 0x50, 0x5A, 0x41};
    std::memcpy(file.data(), swapped, 4);
    topaz::ChunkHeaderInfo other;
    EXPECT_FALSE(other.createFromMemory(file.data()));
    // A refused header must not leave a usable count behind.
    EXPECT_EQ(other.getChunkNumber(), 0u);
    EXPECT_TRUE(log.logger.saw("[oreModelFileFormat] ChunkHeaderInfo::createFromMemory() magic != TPZA.\n"));
}

TEST(ChunkContainer, WholeFileRecordsPointIntoTheBufferOrOwnCopies)
{
    Bytes file = threeChunks();
    topaz::ChunkHeader header;
    ASSERT_TRUE(header.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    ASSERT_EQ(header.getChunkNumber(), 3u);
    const topaz::ChunkEntry* zero = header.getChunk(0);
    EXPECT_STREQ(zero->getName(), "zero");
    EXPECT_EQ(zero->_word0, 7u);
    EXPECT_EQ(header.getChunk(1)->_word0, 0xFFFFFFFFu);
    // With the last argument false nothing is copied, so the address is the buffer's start plus
    // the entry's offset.
    EXPECT_EQ(zero->getData(), file.data() + zero->getOffset());
    // The earlier of two equal names; chunk 0 by index whatever its name.
    EXPECT_EQ(header.findChunk("data"), header.getChunk(1));
    // Names are compared with case.
    EXPECT_EQ(header.findChunk("Data"), nullptr);
    EXPECT_EQ(header.getChunk(3), nullptr);
    // A second binding to another buffer changes no record that has data.
    Bytes other = file;
    // The call succeeds even though every record is already bound; the next check shows that the
    // old addresses stay.
    EXPECT_TRUE(header.resolveAddress(other.data(), std::uint32_t(other.size())));
    EXPECT_EQ(header.getChunk(2)->getData(), file.data() + header.getChunk(2)->getOffset());

    topaz::ChunkHeader copied;
    {
        // The buffer is destroyed at the end of this block, so the reads after it succeed only if
        // the records own copies of their bytes.
        Bytes temporary = file;
        ASSERT_TRUE(copied.createFromMemory(temporary.data(), std::uint32_t(temporary.size()), true));
    }
    ASSERT_NE(copied.getChunk(1)->getData(), nullptr);
    EXPECT_EQ(copied.getChunk(1)->getData()[0], 4);
    EXPECT_EQ(copied.getChunk(1)->getData()[1], 5);
}

TEST(ChunkContainer, CountsOffsetsAndSizesAreCheckedAgainstTheFile)
{
    const Bytes good = threeChunks();
    struct Case {
        // Size and offset words sit at 520 and 524 within an entry; adding 128 + 1024 selects the
        // second one. A size of 0xFFFFFFFF added in 32 bits comes to one less than the offset,
        // which would pass a bounds check that ignores wrapping.
        const char* what;
        std::size_t at; // word to change, or 0 to cut the file
        std::uint32_t value;
        std::size_t cut;
        bool ok;
    } cases[] = {
        {"as written", 0, 0, 0, true},
        {"count 0", 4, 0, 0, true},
        {"count past the file", 4, 4, 0, false},
        {"count whose table overflows 32 bits", 4, 0xFFFFFFFFu, 0, false},
        {"chunk offset past the end", 128 + 1024 + 524, 0xFFFFFFF0u, 0, false},
        {"size plus offset wraps", 128 + 1024 + 520, 0xFFFFFFFFu, 0, false},
        {"file cut inside the last chunk", 0, 0, 1, false},
        {"file cut inside the table", 0, 0, good.size() - 200, false},
        {"file shorter than the header", 0, 0, good.size() - 100, false},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        if (c.at != 0)
            putWord(file, c.at, c.value);
        // cut is the number of bytes removed, not kept: good.size() - 200 leaves 200 bytes, the
        // header and 72 bytes of the first entry, and good.size() - 100 leaves less than a header.
        file.resize(file.size() - c.cut);
        // Created anew in each pass, so a message from an earlier case cannot satisfy the check
        // below.
        oreUtil::LogCapture log;
        topaz::ChunkHeader header;
        // An exact-size copy: a read past it is a fault the sanitizers see.
        std::vector<std::uint8_t> exact(file);
        EXPECT_EQ(header.createFromMemory(exact.data(), std::uint32_t(exact.size()), true), c.ok) << c.what;
        if (!c.ok) {
            // Failure must also leave the header empty, not half filled.
            EXPECT_EQ(header.getChunkNumber(), 0u) << c.what;
            EXPECT_FALSE(log.logger.messages.empty()) << c.what;
        }
    }
}

TEST(ChunkContainer, TableReadOnItsOwnAndNames)
{
    oreUtil::LogCapture log;
    Bytes file = threeChunks();
    topaz::ChunkHeaderInfo info;
    ASSERT_TRUE(info.createFromMemory(file.data()));
    topaz::ChunkHeader header;
    // The table reader takes its entry count from this info, so it has to be set first.
    header.setInfo(info);
    EXPECT_EQ(header.getChunkTableSize(), 3u * 1024);
    EXPECT_FALSE(header.createChankFromMemory(file.data() + 128, 1024, false)); // shorter than three entries
    ASSERT_TRUE(header.createChankFromMemory(file.data() + 128, 3 * 1024, false));
    // Reading the table alone gives names and sizes but binds no data.
    EXPECT_EQ(header.getChunk(2)->getData(), nullptr);
    EXPECT_EQ(header.getChunk(2)->getSize(), 1u);

    topaz::ChunkHeader empty;
    // A count of zero is reported yet still succeeds, whereas the null buffer below fails even
    // with that count.
    EXPECT_TRUE(empty.createChankFromMemory(file.data(), 0, false));
    EXPECT_TRUE(log.logger.saw("createChankFromMemory() _info.getChunkNumber() == 0.\n"));
    EXPECT_FALSE(empty.createChankFromMemory(nullptr, 0, false));
    EXPECT_TRUE(log.logger.saw("createChankFromMemory() pBuffer == NULL.\n"));

    // 511 characters fit; a 512-byte name without its NUL is cut and reported.
    log.logger.messages.clear();
    topaz::ChunkEntry entry;
    const std::string longest(511, 'n');
    entry.setName(longest.c_str());
    EXPECT_EQ(std::string(entry.getName()), longest);
    EXPECT_TRUE(log.logger.messages.empty());
    std::uint8_t raw[1024];
    // Fills the whole entry, so no NUL ends the name field; the reader must keep 511 characters
    // and add the terminator itself.
    std::memset(raw, 'x', sizeof raw);
    entry.fillFromEntry(raw);
    EXPECT_EQ(std::strlen(entry.getName()), 511u);
    EXPECT_TRUE(log.logger.saw("[oreModelFileFormat] \n"));
}
