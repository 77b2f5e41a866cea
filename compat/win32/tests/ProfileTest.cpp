// Ini reads: sections and keys without regard to case, trimming, defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "testing/Scratch.h"
#include "win32/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Win32Profile, ReadsValuesSectionsAndDefaults)
{
    std::string path = ms_test::scratchPath("win32_profile_test.ini").string();
    {
        std::ofstream out(path);
        out << "; comment\n[System]\nboard-type = KESTREL_NEC ; first\n\n[Hardware]\r\n"
               "Mem-Size=\t2048  \r\nquoted = \"a b\"\nempty=\n";
    }
    char buf[64];
    EXPECT_EQ(GetPrivateProfileStringA("system", "BOARD-TYPE", "ERROR", buf, sizeof buf, path.c_str()), 19u);
    EXPECT_STREQ(buf, "KESTREL_NEC ; first");
    GetPrivateProfileStringA("Hardware", "mem-size", "ERROR", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "2048");
    GetPrivateProfileStringA("Hardware", "quoted", "ERROR", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "a b");
    EXPECT_EQ(GetPrivateProfileStringA("Hardware", "empty", "ERROR", buf, sizeof buf, path.c_str()), 0u);
    GetPrivateProfileStringA("System", "mem-size", "ERROR", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "ERROR");
    GetPrivateProfileStringA("System", "x", "ERROR", buf, sizeof buf, "/nonexistent.ini");
    EXPECT_STREQ(buf, "ERROR");
    EXPECT_EQ(GetPrivateProfileStringA("Hardware", "mem-size", "", buf, 3, path.c_str()), 2u);
    EXPECT_STREQ(buf, "20");
    EXPECT_EQ(GetPrivateProfileIntA("Hardware", "mem-size", 5, path.c_str()), 2048u);
    EXPECT_EQ(GetPrivateProfileIntA("Hardware", "none", 5, path.c_str()), 5u);
    std::remove(path.c_str());
}

// Only a regular file is read: a FIFO (which would hold the caller until a writer came) or a
// folder in its place reads as absent, even when a writer has put a matching line in the FIFO.
TEST(Win32Profile, OnlyARegularFileIsRead)
{
    const std::string fifo = ms_test::scratchPath("win32_profile_test_fifo.ini").string();
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const char text[] = "[System]\nx=1\n";
    ASSERT_EQ(::write(writer, text, sizeof text - 1), ssize_t(sizeof text - 1));
    char buf[16];
    for (const std::string& path : {fifo, ms_test::scratchFolder().string()}) {
        GetPrivateProfileStringA("System", "x", "ERROR", buf, sizeof buf, path.c_str());
        EXPECT_STREQ(buf, "ERROR") << path;
        EXPECT_EQ(GetPrivateProfileIntA("System", "x", 7, path.c_str()), 7u) << path;
    }
    ::close(writer);
    std::remove(fifo.c_str());
}
