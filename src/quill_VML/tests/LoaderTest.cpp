// Image loading and relocation: a good image loads; each damaged one is refused with its reason.
#include "ScriptTestSupport.h"

#include <cstring>

#include "quill_VML/common/QlkChunkImage.h"

namespace {

using namespace quill;

// Assembles the image the tests here start from: one global, module 0 "main" with local x and one
// string, and module 1 "other". Each call builds new bytes, so a test can damage or relocate its
// own copy without touching another's.
std::vector<std::uint8_t> sample()
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a vector.
    EXPECT_TRUE(wvasm::assemble(".name demo\n.global g\n.module main\n.local x\nPUSHSTR \"hi\"\nRETURN\n.module other\nRETURN\n",
                                &bytes, &error))
        << error;
    return bytes;
}

// Reads a word through memcpy, so the position needs no alignment. The bytes are taken in the
// host's order, and the caller must keep at + 4 within the vector.
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
void set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }

// Offsets fixed by the image layout: the first chunk's data starts at 32, its directory at 64.
constexpr std::size_t kDirectory = 64;
// Start of the pointer list that follows the first chunk. The damage rows write its length word at
// kPof + 12 and its codes from kPof + 16, so a change of layout must be carried into those rows
// too.
constexpr std::size_t kPof = 112;

TEST(LoaderTest, SampleLoadsAndResolvesItsPointers)
{
    std::vector<std::uint8_t> bytes = sample();
    // The independent reading: the header words and tags sit where the format puts them.
    EXPECT_EQ(std::memcmp(bytes.data(), "WVRS", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + kPof, "POF0", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 12, "EOFC", 4), 0);
    EXPECT_EQ(bytes[32 + 24], 2);  // module count
    EXPECT_EQ(bytes[32 + 26], 1);  // global count
    WeaverImage image;
    // An ASSERT, since the name and text lookups below are worth nothing on an image that did not
    // load.
    ASSERT_EQ(image.load(bytes.data(), bytes.size()), WeaverLoadStatus::kOk);
    EXPECT_STREQ(image.scriptName(), "demo");
    EXPECT_STREQ(image.moduleName(1), "other");
    EXPECT_STREQ(image.stringText(0), "hi");
    // The sample has one string, so index 1 is the first one past the table and answers null
    // instead of reading on.
    EXPECT_EQ(image.stringText(1), nullptr);
    std::uint16_t elements = 0;
    EXPECT_STREQ(image.localSymbolName(0, 0, &elements), "x");
}

// One way to spoil a good image, with the status load must give for it. The name serves twice, in
// the failure message and as the test's name.
struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*apply)(std::vector<std::uint8_t>&);
    WeaverLoadStatus status;
};

// load answers with a single status, so a row has to leave intact whatever is checked before its
// own fault; otherwise it would be refused for another reason. Positions inside sections are read
// from the directory with get32 where a row needs them, as for the string offsets and the module
// table.
const Damage kDamage[] = {
    {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }, WeaverLoadStatus::kNotAnImage},
    {"wrong tag", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }, WeaverLoadStatus::kNotAnImage},
    {"cut in the directory", [](std::vector<std::uint8_t>& b) { b.resize(80); }, WeaverLoadStatus::kNotAnImage},
    {"first chunk size past the image", [](std::vector<std::uint8_t>& b) { set32(b, 4, 0xfffffff0u); },
     WeaverLoadStatus::kNotAnImage},
    {"no pointer list after the first chunk", [](std::vector<std::uint8_t>& b) { b[kPof] = 'Q'; },
     WeaverLoadStatus::kBadRelocation},
    {"pointer list longer than its chunk", [](std::vector<std::uint8_t>& b) { set32(b, kPof + 12, 0x10000); },
     WeaverLoadStatus::kBadRelocation},
    {"pointer position past the image",
     [](std::vector<std::uint8_t>& b) {
         b[kPof + 16] = 0xff;  // a 30-bit gap far past the end
         // Together with the byte above, this sets all thirty bits of the gap, 0x3fffffff.
         b[kPof + 17] = b[kPof + 18] = b[kPof + 19] = 0xff;
     },
     WeaverLoadStatus::kBadRelocation},
    {"code cut by the list's end",
     [](std::vector<std::uint8_t>& b) {
         set32(b, kPof + 12, 5);  // the length ends inside the next 30-bit code
         // 0xc0 has its two top bits set, which marks a code of four bytes, more than the
         // shortened list still holds.
         b[kPof + 16] = 0xc0;
     },
     WeaverLoadStatus::kBadRelocation},
    {"pointer word naming a place past the image", [](std::vector<std::uint8_t>& b) { set32(b, kDirectory + 44, 0x7fffffff); },
     WeaverLoadStatus::kBadRelocation},
    {"code past the image", [](std::vector<std::uint8_t>& b) { set32(b, kDirectory + 4, 0x40000000); },
     WeaverLoadStatus::kBadSection},
    {"string offset past the pool", [](std::vector<std::uint8_t>& b) { set32(b, get32(b, kDirectory + 16), 9999); },
     WeaverLoadStatus::kBadSection},
    {"module table past the image", [](std::vector<std::uint8_t>& b) { b[32 + 24] = 0xff; b[32 + 25] = 0xff; },
     WeaverLoadStatus::kBadSection},
    {"module start past the code", [](std::vector<std::uint8_t>& b) { set32(b, get32(b, kDirectory + 32) + 16 + 8, 5000); },
     WeaverLoadStatus::kBadModule},
    {"no module", [](std::vector<std::uint8_t>& b) { b[32 + 24] = 0; b[32 + 25] = 0; }, WeaverLoadStatus::kBadModule},
};

class LoaderDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(LoaderDamageTest, IsRefused)
{
    // The damage is done before the image sees the bytes. In the "empty" row data() may be null
    // and the size is 0, and load must still answer with a status.
    std::vector<std::uint8_t> bytes = sample();
    GetParam().apply(bytes);
    WeaverImage image;
    EXPECT_EQ(image.load(bytes.data(), bytes.size()), GetParam().status) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderDamageTest, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<Damage>& info) {
                             std::string n = info.param.name;
                             // gtest takes letters, digits and underscores in a test name: "wrong
                             // tag" becomes "wrong_tag". Two rows may not end up with the same
                             // name after this. The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(LoaderTest, RelocationChangesStateOnceAndBack)
{
    std::vector<std::uint8_t> bytes = sample();
    // The image works directly on the vector's memory, so comparing the vector shows what relocate
    // did to it.
    QlkChunkImage image(bytes.data(), bytes.size());
    EXPECT_FALSE(image.isAbsolute());
    EXPECT_EQ(image.relocate(1), 1);
    std::vector<std::uint8_t> once = bytes;
    // The pointers are already absolute, so a second request must succeed without adding the base
    // again; the comparison with the copy would show a double shift.
    EXPECT_EQ(image.relocate(1), 1);
    EXPECT_EQ(bytes, once);
    EXPECT_TRUE(image.isAbsolute());
    EXPECT_EQ(image.relocate(0), 1);
    EXPECT_FALSE(image.isAbsolute());
    // With no bytes at all relocate reports 0 rather than reading a header.
    EXPECT_EQ(QlkChunkImage(nullptr, 0).relocate(1), 0);
    // Chunk walking skips the pointer list when asked and stops at "EOFC".
    std::size_t next = image.nextChunk(0, true);
    // The walk starts at the first chunk, at 0. With the flag set it steps over "POF0" and lands
    // on "WDAT"; from there it meets "EOFC" and answers npos.
    EXPECT_TRUE(image.chunkHasTag(next, "WDAT"));
    EXPECT_EQ(image.nextChunk(next, true), QlkChunkImage::npos);
}

} // namespace
