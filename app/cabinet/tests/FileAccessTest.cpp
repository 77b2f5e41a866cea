// Whole-file reads, replaces and appends below the save path.
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileAccess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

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

// A save path is one folder however its end is spelt: a backup made through any of them lands in
// its "save" folder, not in a sibling named after the path's last part.
TEST(FileAccess, ASavePathWithoutItsLastSeparatorIsTheSameFolder)
{
    ScratchDir dir("fa-separator");
    const std::string base = dir.path().string();
    for (const std::string& spelt : {base, base + "/", base + "\\"}) {
        SCOPED_TRACE(spelt);
        app::FileAccess files(spelt);
        EXPECT_EQ(files.folderOf("save\\"), base + "/save/");
        ASSERT_TRUE(files.write("save\\", "a.bin", "x", 1));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "save" / "a.bin"));
        std::filesystem::remove(dir.path() / "save" / "a.bin");
    }
    EXPECT_EQ(app::FileAccess::asFolder(""), "");
    EXPECT_EQ(app::FileAccess::asFolder("Data\\SaveData"), "Data/SaveData/");
    EXPECT_FALSE(std::filesystem::exists(base + "save"));
}

// A backup copy or the journal replaced by a FIFO or a folder is refused at once and named: the
// reader never waits in open for a writer that does not come, and the refusal says which file.
TEST(FileAccess, AFifoOrAFolderInABackupFilesPlaceIsRefusedAndNamed)
{
    ScratchDir dir("fa-hostile");
    app::FileAccess files(dir.savePath());
    ASSERT_TRUE(files.ensureFolder("save\\"));
    const auto fifo = dir.path() / "save" / "block.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "save" / "writeback.jnl");
    const struct {
        const char* name;
        const char* said;
    } cases[] = {{"block.bin", "is a FIFO"}, {"writeback.jnl", "is a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[4];
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files.read("save\\", c.name, buffer, sizeof buffer));
        EXPECT_FALSE(files.append("save\\", c.name, "x", 1));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find((dir.path() / "save" / c.name).string() + ": " + c.said), std::string::npos) << said;
    }
}

int modeOf(const std::filesystem::path& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The backup holds a stored card's access code and the logs hold account data: nothing the
// game makes below the save path is readable by other local users.
TEST(FileAccess, FilesAndFoldersAreMadeOwnerOnly)
{
    ScratchDir dir("fa-modes");
    const mode_t old = ::umask(0); // the modes must not depend on the caller's mask
    app::FileAccess files(dir.savePath());
    const bool replaced = files.write("log_sram\\20240101\\", "a.bin", "x", 1);
    const bool appended = files.append("log_medalbank\\", "b.txt", "y", 1);
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    app::BackupUserAppli backup(config);
    backup.initialize();
    const bool written = backup.writeBackAllToFiles();
    ::umask(old);
    ASSERT_TRUE(replaced && appended && written);
    const struct {
        const char* path;
        int mode;
    } cases[] = {
        {"log_sram", 0700},           {"log_sram/20240101", 0700},      {"log_sram/20240101/a.bin", 0600},
        {"log_medalbank", 0700},      {"log_medalbank/b.txt", 0600},    {"save", 0700},
        {"save/sram_000.bin", 0600},  {"save/sram_055.bin", 0600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modeOf(dir.path() / c.path), c.mode) << c.path;
}

// A replace and the folders it made must be found after a power cut once write returned true.
TEST(FileAccess, AReplacedFileSurvivesAPowerCut)
{
    ScratchDir dir("fa-durable", true);
    cabinet_test::VolatileIo io(cabinet_test::VolatileIo::Policy::LoseAll);
    app::FileAccess files(dir.savePath(), &io);
    ASSERT_TRUE(files.write("log_sram\\20240101\\", "a.bin", "old", 3));
    ASSERT_TRUE(files.write("log_sram\\20240101\\", "a.bin", "new", 3));
    io.cutPower();
    const auto bytes = readFile(dir.path() / "log_sram" / "20240101" / "a.bin");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
}

} // namespace
