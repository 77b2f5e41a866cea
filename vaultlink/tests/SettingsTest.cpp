// The relay's command line.
#include "Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mb::com::ParseResult;

namespace {

ParseResult parse(std::vector<const char*> args, mb::com::Settings& out)
{
    args.insert(args.begin(), "vaultlink");
    return mb::com::parseCommandLine(static_cast<int>(args.size()), args.data(), out);
}

}  // namespace

TEST(SettingsTest, OptionsAndDefaults)
{
    mb::com::Settings s;
    EXPECT_EQ(parse({}, s), ParseResult::Run);
    EXPECT_FALSE(s.log);
    EXPECT_STREQ(s.folder, "/tmp");
    EXPECT_EQ(s.maxSize, 1048576u);
    EXPECT_EQ(s.maxNum, 4u);

    mb::com::Settings t;
    EXPECT_EQ(parse({"stray", "-log", "/var/log", "-logsize", "2048", "-lognum", "8"}, t), ParseResult::Run);
    EXPECT_TRUE(t.log);
    EXPECT_STREQ(t.folder, "/var/log/");
    EXPECT_EQ(t.maxSize, 2048u);
    EXPECT_EQ(t.maxNum, 8u);

    mb::com::Settings u;
    EXPECT_EQ(parse({"-log", "/var/log/"}, u), ParseResult::Run);
    EXPECT_STREQ(u.folder, "/var/log/");
}

TEST(SettingsTest, BadCommandLines)
{
    const std::string longest(126, 'p');
    const std::string tooLong(127, 'p');
    struct Case {
        std::vector<const char*> args;
        ParseResult expected;
    };
    const Case cases[] = {
        {{"-h"}, ParseResult::Usage},
        {{"-v"}, ParseResult::Usage},
        {{"-log"}, ParseResult::Usage},
        {{"-logsize"}, ParseResult::Usage},
        {{"-log", "/tmp", "-lognum", "four"}, ParseResult::Usage},
        {{"-log", "-lognum", "8"}, ParseResult::Usage},
        {{"-log", "-h"}, ParseResult::Usage},
        {{"-log", "/tmp", "-lognum", "-logsize", "4"}, ParseResult::Usage},
        {{"-log", "/tmp", "-logsize", "-5"}, ParseResult::Usage},
        {{"-log", "/tmp", "-logsize", "99999999999"}, ParseResult::Usage},
        {{"-log", tooLong.c_str()}, ParseResult::Usage},
        {{"-log", longest.c_str()}, ParseResult::Run},
        {{"-lognum", "8"}, ParseResult::NeedLogPath},
        {{"-logsize", "4096", "-lognum", "2"}, ParseResult::NeedLogPath},
    };
    for (const Case& c : cases) {
        mb::com::Settings s;
        EXPECT_EQ(parse(c.args, s), c.expected) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}
