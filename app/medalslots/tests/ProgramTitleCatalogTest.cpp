// The program's catalog builds every title's own core, playing the payout choice stored in the title's Setting block.
#include "BackupLogicContext.h"
#include "ProgramTitleCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "cabinet/BackupMemory.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/GameLogicHolder.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "regent/GameLogicRGN.h"
#include "zephyr/GameLogicZPR.h"

namespace {

namespace fs = std::filesystem;

// Checks that the core a holder builds belongs to the selected title and plays the payout choice
// in that title's Setting block. Each test gets a fresh backup in a temporary folder, and store()
// writes the selection and the choice into it. A GameLogicHolder then builds from a context over
// that backup and the program's catalog, and playedChoice() reads the result back out of the core.
// The selection and the choice must be stored before build(), because the tests expect a build to
// reflect what the backup holds at that moment.
class ProgramTitleCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("medalslots_catalog_" + std::to_string(::getpid()));
        // Process ids are reused, so a run that died before TearDown may have left a folder of
        // this name with old save data.
        fs::remove_all(dir);
        fs::create_directories(dir);
        app::BackupConfig config;
        config.saveFilePath = dir.string() + "/";
        config.gameId = "MSLT0001";
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
    }
    void TearDown() override
    {
        // The backup goes first, so that it is destroyed while its folder still exists.
        backup.reset();
        fs::remove_all(dir);
    }
    // Selects the title and stores its payout choice, as the test menu's setting page does.
    void store(app::GameTitle title, std::uint8_t choice)
    {
        backup->settingVersion()->setSelectedGame(title);
        backup->getBlock(app::titleBlockIndex(title, app::TitleBlockSetting))->data()[0] = choice;
    }
    // The payout the built core plays, or -1 when the core is not that title's own.
    static long playedChoice(app::GameTitle title, app::TitleGameCore* core)
    {
        // The cast tests the core's type: a null core or another title's core gives null, leaves
        // the switch and ends at -1, which no case expects.
        switch (title) {
        case app::kGameZephyr:
            if (auto* z = dynamic_cast<app::GameLogicZPR*>(core))
                return z->reelSet();
            break;
        case app::kGameNocturne:
            if (auto* n = dynamic_cast<app::GameLogicNCT*>(core))
                return n->reelSet();
            break;
        case app::kGameMosaicDePico:
            if (auto* m = dynamic_cast<app::GameLogicMSC*>(core))
                return m->payoutChoice();
            break;
        case app::kGameRegent:
            if (auto* r = dynamic_cast<app::GameLogicRGN*>(core))
                return long(r->payoutChoice());
            break;
        case app::kGameDecaPoker:
            if (auto* d = dynamic_cast<app::GameLogicDCP*>(core))
                return long(d->payoutLevel());
            break;
        default:
            break;
        }
        return -1;
    }

    fs::path dir;
    std::unique_ptr<app::BackupUserAppli> backup;
};

TEST_F(ProgramTitleCatalogTest, EachTitleBuildsItsOwnCoreWithTheStoredPayoutChoice)
{
    const app::TitleLogicCatalog catalog = app::programTitleCatalog();
    app::BackupLogicContext context(*backup);
    struct Case {
        app::GameTitle title;
        std::uint8_t stored;
        long played;
    };
    // Other titles' setting blocks hold other choices, so a read of the wrong block shows.
    const Case cases[] = {{app::kGameZephyr, 6, 6},       {app::kGameNocturne, 8, 8}, {app::kGameMosaicDePico, 1, 1},
                          {app::kGameRegent, 7, 7},       {app::kGameDecaPoker, 2, 2},
                          {app::kGameZephyr, 200, 3}, // outside the list: the core's default
                          {app::kGameRegent, 9, 3}};
    // The filler is 4, or 5 for title 2. No case stores or expects either value, so a choice read
    // from another title's block cannot pass by chance.
    for (std::uint32_t t = 0; t < app::kGameTitleCount; ++t)
        backup->getBlock(app::titleBlockIndex(t, app::TitleBlockSetting))->data()[0] = std::uint8_t(t == 2 ? 5 : 4);
    for (const Case& c : cases) {
        store(c.title, c.stored);
        // A new holder for each case keeps a core built for the previous case out of this one.
        app::GameLogicHolder holder(context, catalog);
        ASSERT_TRUE(holder.build());
        EXPECT_EQ(holder.title(), c.title);
        EXPECT_EQ(playedChoice(c.title, holder.getTitleCore()), c.played) << int(c.title) << " " << int(c.stored);
        // Puts the filler back, so that the Regent block holds 4 again, not 7, while Deca Poker is
        // tested.
        backup->getBlock(app::titleBlockIndex(c.title, app::TitleBlockSetting))->data()[0] = c.title == 2 ? 5 : 4;
    }
}

// One holder builds twice with a store between: a core or choice kept from the first build would
// still play 2 where 5 is expected.
TEST_F(ProgramTitleCatalogTest, RebuildingPlaysTheChoiceStoredSince)
{
    const app::TitleLogicCatalog catalog = app::programTitleCatalog();
    app::BackupLogicContext context(*backup);
    store(app::kGameNocturne, 2);
    app::GameLogicHolder holder(context, catalog);
    ASSERT_TRUE(holder.build());
    EXPECT_EQ(playedChoice(app::kGameNocturne, holder.getTitleCore()), 2);
    store(app::kGameNocturne, 5);
    ASSERT_TRUE(holder.build());
    EXPECT_EQ(playedChoice(app::kGameNocturne, holder.getTitleCore()), 5);
}

}  // namespace
