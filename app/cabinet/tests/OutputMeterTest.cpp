// The meter log file's lines for a fixture of meters, daily logs and trouble log.
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileAccess.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/OutputMeter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using cabinet_test::ScratchDir;

std::vector<std::string> outputLines(const ScratchDir& dir, app::BackupUserAppli& backup)
{
    app::FileAccess files(dir.savePath());
    app::OutputMeter().output(true, backup, files);
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "log_meter")) {
        const auto bytes = cabinet_test::readFile(entry.path());
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    return lines;
}

std::unique_ptr<app::BackupUserAppli> manager(const ScratchDir& dir)
{
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    auto m = std::make_unique<app::BackupUserAppli>(std::move(config));
    m->initialize();
    return m;
}

TEST(OutputMeter, NothingWithoutTheKeyFile)
{
    ScratchDir dir("meterlog-none");
    auto m = manager(dir);
    app::FileAccess files(dir.savePath());
    app::OutputMeter().output(false, *m, files);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "log_meter"));
}

TEST(OutputMeter, LinesOfAFixture)
{
    ScratchDir dir("meterlog");
    auto m = manager(dir);
    m->settingVersion()->setSelectedGame(4); // DECA POKER, meters in block 25
    std::uint8_t* meter = m->getBlock(25)->data();
    app::le::put64(meter + 16, 1000);
    app::le::put64(meter + 24, 1125);
    app::le::put64(meter + 64, 42);
    app::le::put64(meter + 80, 3);
    app::le::put64(meter + 88, 2);
    app::le::put32(meter + 104, 7);
    std::uint8_t* today = meter + 148; // log 0, day 0
    app::le::put64(today, 1709251199);
    app::le::put32(today + 8, 250);
    app::le::put32(today + 12, 125);
    m->sysMeter()->addTroubleLogAt(1709251199, 22, 3);

    const auto lines = outputLines(dir, *m);
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0], std::string(80, '='));
    EXPECT_EQ(lines[2], "DECA POKER \"ZR\"");
    EXPECT_EQ(lines[4], "TOTAL BET MEDALS,             10.00");
    EXPECT_EQ(lines[5], "TOTAL WIN MEDALS,             11.25");
    EXPECT_EQ(lines[6], "HOUSE GAIN MEDALS,             -1.25");
    EXPECT_EQ(lines[7], "PAYOUT RATIO,            112.50%");
    EXPECT_EQ(lines[8], "PAYOUT RATIO SETTING,             98.00%");
    EXPECT_EQ(lines[13], "PLAYED GAMES,             42");
    EXPECT_EQ(lines[14], "PLAYED RATIO,             66.66%");
    EXPECT_EQ(lines[17], "COIN TO MEDAL,              7");
    EXPECT_EQ(lines[23], ",BET,WIN,P/O%,PLAY%");
    EXPECT_EQ(lines[24], "    /  /  (   ),        0.00,        0.00,        0.00,        0.00");
    EXPECT_EQ(lines[37], "2024/02/29(THU),        2.50,        1.25,       50.00,        0.00");
    EXPECT_EQ(lines[39], ",CODE,NAME,DATE,TIME");
    EXPECT_EQ(lines[40], "# 1,3114,Hopper Empty/Jam.,2024/02/29(THU),23:59:59");
    EXPECT_EQ(lines[59], "#20");
}

TEST(OutputMeter, SmallNegativeGainAndUnknownTitle)
{
    ScratchDir dir("meterlog-neg");
    auto m = manager(dir);
    m->settingVersion()->setSelectedGame(7); // treated as Zephyr, block 5
    app::le::put64(m->getBlock(5)->data() + 16, 1000);
    app::le::put64(m->getBlock(5)->data() + 24, 1037);
    const auto lines = outputLines(dir, *m);
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[2], "Zephyr PROGRESSIVE");
    EXPECT_EQ(lines[6], "HOUSE GAIN MEDALS,-0.37");
    EXPECT_EQ(lines[8], "PAYOUT RATIO SETTING,             90.00%");
}

} // namespace
