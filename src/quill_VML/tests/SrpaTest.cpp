// Srpa parameter tables: typed reads and writes, string overrides, and the natives over the service slot.
#include "ScriptTestSupport.h"

#include <cstring>

#include "quill_VML/common/QlkSrpaTable.h"

namespace {

using namespace quill;

// One row of three parameters (integer 7, float 2.5, string "pool"); with or without type bytes.
QlkSrpaTable makeTable(bool typed)
{
    std::vector<std::uint8_t> b(64, 0);
    auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    put(0, 1);   // row count
    put(4, 8);   // row 0 at 8
    put(8, 3);   // parameter count
    put(12, 7);
    float f = 2.5f;
    std::memcpy(&b[16], &f, 4);
    put(20, 0);  // string offset 0 in the pool at 40
    std::memcpy(&b[40], "pool", 5);
    if (typed) {
        b[48] = 0;  // the count word
        b[49] = 1;
        b[50] = 2;
        b[51] = 3;
    }
    return QlkSrpaTable(b, 40, 0, typed ? 48 : -1);
}

TEST(SrpaTest, TypedAccess)
{
    quilltest::HeapScope heaps;
    QlkSrpaTable t = makeTable(true);
    EXPECT_EQ(t.getRowNum(), 1u);
    EXPECT_EQ(t.getParamNum(0), 3u);
    EXPECT_EQ(t.getParamNum(1), 0u);
    EXPECT_EQ(t.getParamType(0, 0), 0u);
    EXPECT_EQ(t.getParamType(0, 1), 2u);
    EXPECT_EQ(t.getParamType(0, 2), 3u);
    EXPECT_EQ(t.getParamType(0, 3), QlkSrpaTable::kNoType);
    EXPECT_EQ(t.getParamS32(0, 1, -5), -5);  // a float read as integer gives the default
    EXPECT_FLOAT_EQ(t.getParamF32(0, 1, 0), 2.5f);
    EXPECT_EQ(t.getParamStr(0, 0), nullptr);
    EXPECT_EQ(t.setParamS32(0, 2, 1), 0);
    EXPECT_EQ(t.setParamS32(0, 0, 9), 1);
    EXPECT_EQ(t.getParamS32(0, 0, 0), 9);
    t.setUnusable(true);
    EXPECT_EQ(t.getRowNum(), 0u);
}

TEST(SrpaTest, UntypedServesEverythingButTypes)
{
    quilltest::HeapScope heaps;
    QlkSrpaTable t = makeTable(false);
    EXPECT_EQ(t.getParamType(0, 0), QlkSrpaTable::kNoType);
    EXPECT_EQ(t.getParamS32(0, 0, 0), 7);
    EXPECT_STREQ(t.getParamStr(0, 2), "pool");
}

TEST(SrpaTest, StringOverrideLeavesThePool)
{
    quilltest::HeapScope heaps;
    QlkSrpaTable t = makeTable(true);
    EXPECT_EQ(t.setParamStr(0, 2, "new"), 1);
    EXPECT_EQ(t.setParamStr(0, 2, "newer"), 1);
    EXPECT_STREQ(t.getParamStr(0, 2), "newer");
    QlkSrpaTable fresh = makeTable(true);
    EXPECT_STREQ(fresh.getParamStr(0, 2), "pool");
}

TEST(SrpaTest, NativesUseTheCurrentTable)
{
    quilltest::HeapScope heaps;
    QlkSrpaTable t = makeTable(true);
    QlkServices::instance().srpaTable = &t;
    // The row given as the text "0x0" is row 0; the integer getter answers unsigned; a string of an integer is empty.
    quilltest::ScriptRun run(".module main\n"
                             "OPEN\nALLOC 2\nPUSHSTR \"0x0\"\nARG 0\nPUSHI 0\nARG 1\nCALLN 0x2503\n"
                             "OPEN\nALLOC 2\nPUSHI 0\nARG 0\nPUSHI 0\nARG 1\nCALLN 0x2505\nRETURN\n");
    run.run();
    WeaverValue text = run.script->pop();
    EXPECT_EQ(text.type, kVariantPoolText);
    EXPECT_STREQ(run.script->poolText(text.value), "");
    EXPECT_EQ(run.script->pop().value, 7u);
}

} // namespace
