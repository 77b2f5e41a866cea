// The text console grid and the file logger's settings, path and rotation.
#include "com/ConsoleBase.h"
#include "com/FileLogger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Grid {
    Grid(uint32_t w, uint32_t h) : vram(w * h, 'Z'), console(new mb::ConsoleBase(w, h, vram.data(), nullptr)) {}
    std::string row(uint32_t r) const
    {
        const char* p = vram.data() + r * console->width();
        return std::string(p, strnlen(p, console->width()));
    }
    std::vector<char> vram;
    mb::RefPtr<mb::ConsoleBase> console;
};

}  // namespace

TEST(ConsoleBaseTest, ClearsTheBufferAndWrapsLongLines)
{
    Grid g(64, 48);
    EXPECT_EQ(g.row(0), "");
    EXPECT_EQ(g.vram[64 * 48 - 1], 0);
    const std::string line(70, 'q');
    g.console->write(line.c_str());
    EXPECT_EQ(g.row(0), std::string(64, 'q'));
    EXPECT_EQ(g.row(1), std::string(6, 'q'));
    EXPECT_EQ(g.console->cursorRow(), 1u);
    EXPECT_EQ(g.console->cursorColumn(), 6u);
}

TEST(ConsoleBaseTest, ScrollsWhenFull)
{
    Grid g(64, 48);
    for (int i = 0; i < 49; ++i)
        g.console->write(("line" + std::to_string(i) + "\n").c_str());
    EXPECT_EQ(g.row(0), "line2");  // line0 and line1 scrolled out: the 49th feed scrolled again
    EXPECT_EQ(g.row(46), "line48");
    EXPECT_EQ(g.row(47), "");
    EXPECT_EQ(g.console->cursorRow(), 47u);
}

TEST(ConsoleBaseTest, CarriageReturnWritesAZero)
{
    Grid g(64, 4);
    g.console->write("ab\rc");
    EXPECT_EQ(g.vram[0], 'c');
    EXPECT_EQ(g.vram[1], 'b');
    EXPECT_EQ(g.vram[2], 0);
}

TEST(ConsoleBaseTest, DoubleByteCharacterIsNeverSplit)
{
    Grid g(64, 4);
    g.console->write(std::string(62, '-').c_str());
    g.console->write("\x93\xFA");
    EXPECT_EQ(g.row(0), std::string(62, '-'));
    EXPECT_EQ(g.row(1), "\x93\xFA");
    // A second byte above 127 is not taken for a first byte.
    Grid h(8, 2);
    h.console->write("\x93\x93\x93\x93");
    EXPECT_EQ(h.row(0), "\x93\x93\x93\x93");
}

namespace {

mb::FileLogger::Settings loggerSettings(const char* folder, uint32_t maxNum, uint32_t maxSize)
{
    mb::FileLogger::Settings s{};
    std::snprintf(s.folder, sizeof s.folder, "%s", folder);
    std::snprintf(s.fileName, sizeof s.fileName, "%s", "vaultlink.log");
    s.maxNum = maxNum;
    s.maxSize = maxSize;
    return s;
}

}  // namespace

TEST(FileLoggerTest, DefaultsAndPath)
{
    mb::RefPtr<mb::FileLogger> a(new mb::FileLogger(loggerSettings("/var/log", 0, 0)));
    EXPECT_EQ(a->getPath(), "/var/log/vaultlink.log");
    EXPECT_EQ(a->getMaxSize(), 4096u);
    EXPECT_EQ(a->getMaxNum(), 4u);
    mb::RefPtr<mb::FileLogger> b(new mb::FileLogger(loggerSettings("/var/log/", 2, 100)));
    EXPECT_EQ(b->getPath(), "/var/log/vaultlink.log");
    EXPECT_EQ(b->getMaxNum(), 2u);
}

TEST(FileLoggerTest, RotatesFullFilesAndKeepsTheCount)
{
    char folder[] = "/tmp/mblogXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    {
        mb::RefPtr<mb::FileLogger> log(new mb::FileLogger(loggerSettings(folder, 3, 12)));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(log->write(("line" + std::to_string(i) + "\n").c_str()));
    }
    auto read = [&](const std::string& name) {
        FILE* in = std::fopen((std::string(folder) + "/" + name).c_str(), "r");
        if (!in)
            return std::string("<none>");
        char b[64] = {};
        const size_t n = std::fread(b, 1, sizeof b, in);
        std::fclose(in);
        return std::string(b, n);
    };
    EXPECT_EQ(read("vaultlink.log"), "line4\n");
    EXPECT_EQ(read("vaultlink.log.1"), "line2\nline3\n");
    EXPECT_EQ(read("vaultlink.log.2"), "line0\nline1\n");
    EXPECT_EQ(read("vaultlink.log.3"), "<none>");
    for (const char* n : {"vaultlink.log", "vaultlink.log.1", "vaultlink.log.2"})
        std::remove((std::string(folder) + "/" + n).c_str());
    rmdir(folder);
}

// The relay's log carries medal-bank user ids and amounts: this user's only, under the usual
// umask, after every rotation and when an older version left the file readable by others.
TEST(FileLoggerTest, LogFilesAreThisUsersOnly)
{
    char folder[] = "/tmp/mblogXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = std::string(folder) + "/vaultlink.log";
    const mode_t mask = ::umask(022);
    std::fclose(std::fopen(base.c_str(), "w"));
    ::chmod(base.c_str(), 0644);
    {
        mb::RefPtr<mb::FileLogger> log(new mb::FileLogger(loggerSettings(folder, 3, 12)));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(log->write(("line" + std::to_string(i) + "\n").c_str()));
    }
    ::umask(mask);
    for (const std::string& name : {base, base + ".1", base + ".2"}) {
        struct stat st{};
        ASSERT_EQ(::stat(name.c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        std::remove(name.c_str());
    }
    rmdir(folder);
}
