// Whole-file reads, replaces and appends below the save path.
#include "cabinet/FileAccess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using cabinet_test::ScratchDir;
using cabinet_test::readFile;

TEST(FileAccess, ReadNeedsTheExactLength)
{
    ScratchDir dir("fa-read");
    app::FileAccess files(dir.savePath());
    const char data[4] = {1, 2, 3, 4};
    ASSERT_TRUE(files.write("save\\", "a.bin", data, 4));
    char back[4] = {};
    EXPECT_TRUE(files.read("save\\", "a.bin", back, 4));
    EXPECT_EQ(back[3], 4);
    char shorter[3];
    EXPECT_FALSE(files.read("save\\", "a.bin", shorter, 3));
    EXPECT_FALSE(files.read("save\\", "missing.bin", back, 4));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save" / "a.bin.new"));
}

TEST(FileAccess, AppendCreatesFoldersAndAddsAtTheEnd)
{
    ScratchDir dir("fa-append");
    app::FileAccess files(dir.savePath());
    ASSERT_TRUE(files.append("log_sram\\2024\\", "x.txt", "ab", 2));
    ASSERT_TRUE(files.append("log_sram\\2024\\", "x.txt", "cd", 2));
    const auto bytes = readFile(dir.path() / "log_sram" / "2024" / "x.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcd");
    ASSERT_TRUE(app::appendToDatedFile(files, "log_medalbank\\", nullptr, "z", 1));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "log_medalbank"), {}), 1);
}

TEST(FileAccess, SavePathThatIsNotADirectoryFailsWithoutCreatingAnything)
{
    ScratchDir dir("fa-notdir");
    const auto file = dir.path() / "plain";
    std::ofstream(file) << "x";
    app::FileAccess files(file.string() + "/");
    EXPECT_FALSE(files.write("save\\", "a.bin", "x", 1));
    EXPECT_FALSE(files.append("save\\", "a.bin", "x", 1));
    app::FileAccess missing((dir.path() / "absent").string() + "/");
    EXPECT_FALSE(missing.append("save\\", "a.bin", "x", 1));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
}

} // namespace
