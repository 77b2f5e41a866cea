// The program's screen services read the backed-up values at their byte offsets and answer nothing for what is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ProgramScreenServices.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/TitleBackupBlocks.h"

namespace {

namespace fs = std::filesystem;

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

TEST(ProgramScreenServicesTest, BackedUpValuesComeFromTheirFields)
{
    const fs::path dir = fs::temp_directory_path() / ("medalslots_screen_services_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        app::BackupConfig config;
        config.saveFilePath = dir.string() + "/";
        config.gameId = "MSLT0001";
        app::BackupUserAppli backup(std::move(config));
        ASSERT_TRUE(backup.initialize());
        backup.setDefaultAll();
        // Written the way the stored record lays them out, not through the accessors.
        std::uint8_t* block0 = backup.common()->data();
        put32(block0 + 21, 12345);     // credit in hundredths
        block0[61] = 4;                // attendant-pay cause
        put32(block0 + 62, 700);       // attendant-pay value
        put32(block0 + 13, 88);        // game win
        block0[70] = 3;                // waiting exchange coins
        std::uint8_t* block1 = backup.settingVersion()->data();
        block1[98] = 4;                // selected game: Deca poker
        block1[100] = 1;               // MAX MEDALS choice 1
        backup.getBlock(app::titleBlockIndex(4, app::TitleBlockCommon))->data()[0] = 1;  // schedule
        backup.getBlock(app::titleBlockIndex(2, app::TitleBlockSetting))->data()[4] = 2; // try limit

        app::ProgramScreenParts parts;
        parts.backup = &backup;
        app::ProgramScreenServices services(parts);
        struct Case {
            const char* name;
            std::uint32_t got, want;
        };
        const Case cases[] = {
            {"credit", services.creditHundredths(), 12345},
            {"cause", services.attendantPayCause(), 4},
            {"attendant pay", services.attendantPayHundredths(), 700},
            {"game win", services.gameWinCredits(), 88},
            {"coins", services.exchangeCoins(), 3},
            {"title", services.selectedGame(), 4},
            {"max medals", services.maxMedals(), 19999},
            {"schedule", services.decaSchedule(), 1},
            {"try limit", services.doubleUpLimitChoice(2), 2},
            {"try limit, no title", services.doubleUpLimitChoice(5), 0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.got, c.want) << c.name;
    }
    fs::remove_all(dir);

    // Nothing installed: zeros, empty texts, no pointer, no font text (the objects print silently).
    app::ProgramScreenServices none(app::ProgramScreenParts{});
    float x = -1, y = -1;
    EXPECT_EQ(none.credits(), 0u);
    EXPECT_EQ(none.attendantPayCause(), 0u);
    EXPECT_EQ(none.guideText(0, 0), "");
    EXPECT_EQ(none.mainBoardId(), "");
    EXPECT_FALSE(none.isInputOn(153));
    EXPECT_FALSE(none.touchStarted(x, y));
    EXPECT_FALSE(none.mouseClicked(x, y));
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(none.bonusReelEngine(), nullptr);
    EXPECT_EQ(none.makeText(app::kFontBold, 32), nullptr);
}

} // namespace
