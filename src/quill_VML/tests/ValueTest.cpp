// Script values and strings: conversions, text forms, capacity, Shift-JIS search, replacement, formatting.
#include "ScriptTestSupport.h"

#include <cstring>

#include "quill_VML/common/QlVariant.h"

namespace {

using namespace quill;

class ValueTest : public testing::Test {
protected:
    // Strings and byte buffers take their memory from here; without it they stay empty, as the
    // last test shows.
    quilltest::HeapScope heaps;
};

struct Conversion {
    const char* name;
    // A function rather than a ready value, because the table is built before any test has set up
    // the heaps that text values need.
    QlVariant (*make)();
    std::int32_t toInt;
    std::uint32_t toUnsigned;
    float toFloat;
    std::int32_t toFixed;
    const char* text;
};

// Fixed values have 12 fraction bits: 6144 / 4096 = 1.5. As integers they round down, -1.5 to -2,
// while floats drop the fraction, -0.5 to 0. The text "0x10" is read as hexadecimal except by
// toInt(), which stops after the 0.
const Conversion kConversions[] = {
    {"fixed 1.5", [] { return QlVariant::fixed(6144); }, 1, 1, 1.5f, 6144, "1.500000"},
    {"fixed -1.5", [] { return QlVariant::fixed(-6144); }, -2, 0xfffffffeu, -1.5f, -6144, "-1.500000"},
    {"float 0.5", [] { return QlVariant(0.5f); }, 0, 0, 0.5f, 2048, "0.500000"},
    {"float -0.5", [] { return QlVariant(-0.5f); }, 0, 0, -0.5f, -2048, "-0.500000"},
    {"float 0", [] { return QlVariant(0.0f); }, 0, 0, 0.0f, 0, "0.000000"},
    {"text 0x10", [] { return QlVariant("0x10"); }, 0, 16, 16.0f, 65536, "0x10"},
    {"text 1.25", [] { return QlVariant("1.25"); }, 1, 1, 1.25f, 5120, "1.25"},
    {"int -3", [] { return QlVariant(-3); }, -3, 0xfffffffdu, -3.0f, -3 * 4096, "-3"},
    {"unsigned max", [] { return QlVariant(0xffffffffu); }, -1, 0xffffffffu, 4294967296.0f, -4096, "4294967295"},
};

TEST_F(ValueTest, ConversionsByKind)
{
    for (const Conversion& c : kConversions) {
        QlVariant v = c.make();
        EXPECT_EQ(v.toInt(), c.toInt) << c.name;
        EXPECT_EQ(v.toUnsigned(), c.toUnsigned) << c.name;
        EXPECT_FLOAT_EQ(v.toFloat(), c.toFloat) << c.name;
        EXPECT_EQ(v.toFixed(), c.toFixed) << c.name;
        EXPECT_STREQ(v.toText(), c.text) << c.name;
    }
}

TEST_F(ValueTest, ByteBufferCopiedOnlyByAssignment)
{
    QlVariant a;
    a.setBytes("abc", 3);
    QlVariant copied(a);
    EXPECT_EQ(copied.kind(), kVariantBytes);
    // The copy constructor keeps the kind and the length, which toInt() returns, but leaves the
    // bytes behind. Assignment makes its own copy of them.
    EXPECT_EQ(copied.toInt(), 3);
    EXPECT_EQ(copied.getBytes(), nullptr);
    QlVariant assigned;
    assigned = a;
    ASSERT_NE(assigned.getBytes(), nullptr);
    EXPECT_NE(assigned.getBytes(), a.getBytes());
    EXPECT_EQ(std::memcmp(assigned.getBytes(), "abc", 3), 0);
}

TEST_F(ValueTest, CapacityRule)
{
    EXPECT_EQ(QlString::capacityFor(31), 32);
    // Room for the terminator is included, so a length that is itself a power of two moves up to
    // the next: 32 needs 33 bytes and gets 64.
    EXPECT_EQ(QlString::capacityFor(32), 64);
    EXPECT_EQ(QlString::capacityFor(63), 64);
    EXPECT_EQ(QlString::capacityFor(64), 128);
    EXPECT_EQ(QlString(std::string(31, 'a').c_str()).capacity(), 32);
}

TEST_F(ValueTest, SharedUntilWritten)
{
    QlString a("abc");
    QlString b(a);
    EXPECT_EQ(a.references(), 2);
    // Writing to a shared string first gives it a record of its own, so a keeps its text and its
    // count falls back to 1.
    b.append("d");
    EXPECT_STREQ(a.c_str(), "abc");
    EXPECT_STREQ(b.c_str(), "abcd");
    EXPECT_EQ(a.references(), 1);
    // Source and target are the same here, so the old characters must survive until they have been
    // copied.
    a.append(a);
    EXPECT_STREQ(a.c_str(), "abcabc");
}

TEST_F(ValueTest, FindStepsOverDoubleByteCharacters)
{
    // The first 0x42 is the second byte of a double-byte character and must not match; the real
    // letter is at byte 2.
    const char sjis[] = "\x82\x42\x42";
    QlString s(sjis);
    EXPECT_EQ(s.find("\x42", 0), 2);
    EXPECT_EQ(s.find("", 0), 0);
    EXPECT_EQ(QlString().find("a", 0), -1);
    EXPECT_EQ(QlString("abcabc").find("c", 3), 5);
}

TEST_F(ValueTest, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a%b%", "%", "`", "a`b`"},
        {"100%", "%", "`", "100`"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},
        {"abc", "b", "", "ac"},
        {"abc", "", "y", "abc"},  // an empty search text replaces nothing (and ends)
    };
    for (const Case& c : cases) {
        QlString s(c.text);
        s.replaceAll(c.search, c.replacement);
        EXPECT_STREQ(s.c_str(), c.result) << c.text << " / " << c.search;
    }
}

TEST_F(ValueTest, LongFormatUsesScratchFromTheStringHeap)
{
    std::string text(600, 'q');
    QlString s;
    long before = heaps.heap.liveBlocks();
    s.format("%s", text.c_str());
    EXPECT_EQ(s.length(), 600);
    EXPECT_EQ(heaps.heap.liveBlocks(), before + 2);  // the record and its characters; the scratch went back
    // With allocation failing, the result is an empty string, not the 600 characters from before.
    heaps.heap.failAfter(0);
    s.format("%s", text.c_str());
    EXPECT_EQ(s.length(), 0);
}

TEST(ValueWithoutHeap, StringsStayEmpty)
{
    QlkServices::instance().reset();
    QlString s("abc");
    EXPECT_EQ(s.length(), 0);
    EXPECT_STREQ(s.c_str(), "");
    QlVariant v;
    v.setBytes("x", 1);
    EXPECT_EQ(v.getBytes(), nullptr);
}

} // namespace
