// The checked-in code tables are exactly what a fresh run over glibc's iconv produces.
#include "CodeTableGenerator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(CodeTableGenerator, CheckedInTablesMatchAFreshRun)
{
    std::ifstream file(std::string(MS_SOURCE_DIR) + "/src/glyphs/CodeUtils.tbl", std::ios::binary);
    ASSERT_TRUE(file) << "src/glyphs/CodeUtils.tbl missing";
    std::stringstream stored;
    stored << file.rdbuf();
    const std::string fresh = tools::makeCodeTables();
    ASSERT_FALSE(fresh.empty()) << "glibc iconv lacks SHIFT_JISX0213, EUC-JP or CP932";
    EXPECT_TRUE(stored.str() == fresh) << "rerun: build/tools/codetables/codetables src/glyphs/CodeUtils.tbl";
}
