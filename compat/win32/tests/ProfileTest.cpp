// Ini reads: sections and keys without regard to case, trimming, defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "win32/Profile.h"

TEST(Win32Profile, ReadsValuesSectionsAndDefaults)
{
    std::string path = std::string(MS_BINARY_DIR) + "/win32_profile_test.ini";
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
