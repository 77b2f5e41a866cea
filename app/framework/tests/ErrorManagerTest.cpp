// Raising, counting, logging and clearing cabinet errors over backed-up bytes.
#include "framework/ErrorManager.h"
#include "framework/ErrorStringTable.h"
#include "framework/ErrorTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives an ErrorManager over plain byte arrays, so the tests can check both its answers and the
// bytes it writes. Raising an error sets its bit, adds to its counter and calls the trouble
// callback, which records the row. The callback captures this, so a Fixture must stay where it was
// built.
struct Fixture {
    // Five bytes give 40 bits, enough for rows 0 to 37.
    std::uint8_t activeSet[5] = {};
    // Four bytes per error, the lowest first: error 22 starts at byte 88.
    std::uint8_t counts[128 * 4] = {};
    std::vector<std::uint32_t> trouble;
    app::ErrorManager errors;

    Fixture() { errors.init({activeSet, counts, [this](std::uint32_t row) { trouble.push_back(row); }}, nullptr); }
};

TEST(ErrorManager, RaiseCountsAndLogsOnlyNewErrors)
{
    Fixture f;
    f.errors.raise(22);
    f.errors.raise(22);
    EXPECT_EQ(f.activeSet[2], 0x40); // bit 22: byte 2, bit 6
    EXPECT_EQ(f.counts[4 * 22], 1);
    EXPECT_EQ(f.trouble, std::vector<std::uint32_t>{22});
    // Clearing drops the active state but keeps the count, so the next raise brings it to 2.
    f.errors.clear(22);
    f.errors.raise(22);
    EXPECT_EQ(f.errors.countOf(22), 2u);
    EXPECT_EQ(f.trouble.size(), 2u);
    // Marks the error active without counting it: 37 is byte 4, bit 5, hence 0x20.
    f.errors.setActive(37);
    EXPECT_EQ(f.activeSet[4], 0x20);
    EXPECT_EQ(f.errors.countOf(37), 0u);
    f.errors.raise(38); // past the table
    EXPECT_EQ(f.errors.countActive(), 2u);
}

TEST(ErrorManager, LevelsDecideTheOverlay)
{
    Fixture f;
    f.errors.raise(app::ErrorBackupDataBad);
    EXPECT_FALSE(f.errors.hasActiveLevel(0));
    EXPECT_FALSE(f.errors.hasActiveLevel(1));
    EXPECT_TRUE(f.errors.hasActiveLevel(2));
    f.errors.raise(app::ErrorTooHighCpuTemperature);
    f.errors.raise(app::ErrorMedalBankPayout);
    // The two errors that survive this are of other levels.
    f.errors.clearLevel(2);
    EXPECT_TRUE(f.errors.isActive(app::ErrorTooHighCpuTemperature));
    EXPECT_TRUE(f.errors.isActive(app::ErrorMedalBankPayout));
    EXPECT_FALSE(f.errors.isActive(app::ErrorBackupDataBad));
    f.errors.clearAll();
    EXPECT_FALSE(f.errors.anyActive());
}

TEST(ErrorManager, TestModeKeepsItsOwnSet)
{
    Fixture f;
    f.errors.setTestMode(true);
    // In test mode a raise reaches neither the normal set nor the callback.
    f.errors.raise(9);
    EXPECT_TRUE(f.errors.isTestActive(9));
    EXPECT_FALSE(f.errors.isActive(9));
    EXPECT_TRUE(f.trouble.empty());
    f.errors.clearAllTest();
    EXPECT_FALSE(f.errors.isTestActive(9));
}

TEST(ErrorManager, TableAndTexts)
{
    EXPECT_EQ(app::ErrorManager::codeOf(0), 90);
    EXPECT_EQ(app::ErrorManager::codeOf(23), 3116);
    EXPECT_EQ(app::ErrorManager::codeOf(38), 0);
    EXPECT_STREQ(app::ErrorManager::defaultTextOf(36), "MEDAL BANK DEPOSIT ERROR.");
    EXPECT_STREQ(app::ErrorManager::defaultTextOf(40), "");
    Fixture f;
    f.errors.setText(1, 5, "x");
    EXPECT_EQ(*f.errors.text(1, 5), "x");
    // An unknown first index or a row past the table gives null, not an empty text.
    EXPECT_EQ(f.errors.text(3, 5), nullptr);
    EXPECT_EQ(f.errors.text(0, 38), nullptr);
}

} // namespace
