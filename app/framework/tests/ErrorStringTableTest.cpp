// Parsing of the Shift-JIS error text file, against hand-made bytes and the generated fixture.
#include "framework/ErrorManager.h"
#include "framework/ErrorStringTable.h"

#include "ErrorStringCsv.h"

#include "basalt/Platform.h"
#include "testing/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string writeTemp(const std::string& name, const std::string& bytes)
{
    const auto dir = ms_test::scratchFolder() / "framework";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

TEST(ErrorStringTable, ThirdFieldWithItsLineEnd)
{
    // "エラー" in Shift-JIS is 83 47 83 89 81 5B.
    const std::string sjis = "\x83\x47\x83\x89\x81\x5B";
    const std::string csv = "1,0," + sjis + "\r\n"   // three fields: the text keeps its line end
                            "1,1,B,extra\n"          // a fourth field is cut off
                            "only,two\n"             // fewer than three fields: empty
                            "1,2,C";                 // last line without a line end
    app::ErrorStringTable table;
    table.load(writeTemp("basic.csv", csv).c_str());
    EXPECT_EQ(*table.get(0, 0), sjis + "\n");
    EXPECT_EQ(app::ErrorStringTable::toUtf8(*table.get(0, 0)), "エラー\n");
    EXPECT_EQ(*table.get(0, 1), "B");
    EXPECT_EQ(*table.get(0, 2), "");
    EXPECT_EQ(*table.get(1, 0), "C");
    EXPECT_EQ(*table.get(1, 1), "");
    EXPECT_EQ(table.get(38, 0), nullptr);
    EXPECT_EQ(table.getExtra(6, 0), nullptr);
}

TEST(ErrorStringTable, LongLineCutAtTheLimitDropsAHalfCharacter)
{
    // 254 single bytes, then a double-byte character whose second byte falls past 255.
    const std::string csv = "1,0," + std::string(250, 'a') + "\x83\x47" + "tail\n";
    app::ErrorStringTable table;
    table.load(writeTemp("long.csv", csv).c_str());
    EXPECT_EQ(table.get(0, 0)->size(), 250u); // the cut lead byte is dropped
    EXPECT_EQ(*table.get(0, 1), "");               // the rest of the line has no commas
}

TEST(ErrorStringTable, GeneratedFixtureFillsAllStrings)
{
    const std::string csv = tools::makeErrorStringCsv();
    // The generator's first line, byte by byte: "90,0,High CPU Temperature." CR LF.
    EXPECT_EQ(csv.substr(0, 28), "90,0,High CPU Temperature.\r\n");
    app::ErrorStringTable table;
    table.load(writeTemp("ErrorString.csv", csv).c_str());
    EXPECT_EQ(app::ErrorStringTable::toUtf8(*table.get(22, 1)), "ホッパーが空か詰まっています\n");
    EXPECT_EQ(app::ErrorStringTable::toUtf8(*table.getExtra(0, 0)), "メインドアが開いています\n");
    EXPECT_EQ(app::ErrorStringTable::toUtf8(*table.getExtra(5, 0)), "テストモード\n");

    app::ErrorManager errors;
    errors.init({}, &table);
    EXPECT_EQ(*errors.text(0, 22), "Hopper Empty/Jam.\n");
}

TEST(ErrorStringTable, ShortAndMissingFiles)
{
    std::string csv;
    for (int i = 0; i < 115; ++i)
        csv += "x,y,t" + std::to_string(i) + ",\n";
    app::ErrorStringTable table;
    table.load(writeTemp("short.csv", csv).c_str());
    EXPECT_EQ(*table.get(37, 2), "t113");
    EXPECT_EQ(*table.getExtra(0, 0), "t114");
    EXPECT_EQ(*table.getExtra(0, 1), "");
    table.load("/nonexistent/ErrorString.csv");
    EXPECT_EQ(*table.get(0, 0), "");
}

std::vector<std::string> g_reports;
int keepReport(unsigned, const char* text)
{
    g_reports.emplace_back(text);
    return 0;
}

// A file that does not give every text is named with the reason, once per load; a whole one
// says nothing.
TEST(ErrorStringTable, AFileThatGivesNoTextsIsNamedWithTheReason)
{
    std::string lines;
    for (int i = 0; i < 126; ++i)
        lines += "x,y,t" + std::to_string(i) + "\n";
    std::string damaged = lines;
    damaged.replace(damaged.find("x,y,t5\n"), 7, "broken\n");
    const std::string folder = std::filesystem::path(writeTemp("whole.csv", lines)).parent_path().string();
    const struct {
        std::string path;
        std::string problem; // empty: no report
    } cases[] = {
        {writeTemp("whole.csv", lines), ""},
        {"/nonexistent/ErrorString.csv", "cannot be read: No such file or directory; every error page shows no text"},
        {folder, "is not a regular file; every error page shows no text"},
        {writeTemp("empty.csv", ""), "is empty; every error page shows no text"},
        {writeTemp("short.csv", "x,y,a\nx,y,b\n"), "ends after 2 of its 126 lines; the texts after them are empty"},
        {writeTemp("damaged.csv", damaged), "has 1 line without a third field, the first line 6; their texts are empty"},
    };
    ore::ReportHook previous = ore::Platform::setReportHook(keepReport);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        g_reports.clear();
        app::ErrorStringTable table;
        EXPECT_EQ(table.load(c.path.c_str()), c.problem.empty());
        const std::vector<std::string> expected =
            c.problem.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{"errors : the error texts \"" + c.path + "\" " + c.problem + ".\n"};
        EXPECT_EQ(g_reports, expected);
    }
    ore::Platform::setReportHook(previous);
}

TEST(ErrorStringTable, ProjectDataFileMatchesTheGenerator)
{
    std::FILE* f = std::fopen((std::string(MS_SOURCE_DIR) + "/Data/ErrorString.csv").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    EXPECT_EQ(bytes, tools::makeErrorStringCsv());
}

} // namespace
