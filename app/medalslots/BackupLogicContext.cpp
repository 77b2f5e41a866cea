// The logic context over the backup blocks: selected title, coin bonus setting, payout choices.
#include "BackupLogicContext.h"

#include <cstdio>

#include "cabinet/BackupMemory.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/DebugSetting.h"
#include "cabinet/SystemClock.h"
#include "cabinet/TitleBackupBlocks.h"

namespace app {

namespace {
// Indexed by GameTitle value in payoutChoice's log line, so the order of the names must follow
// that enum.
constexpr const char* kTitleNames[kGameTitleCount] = {"Zephyr", "Nocturne", "MosaicDePico", "Regent", "Deca poker"};
}

bool BackupLogicContext::debugDriversEnabled() const { return app::debugDriversEnabled(); }

std::uint8_t BackupLogicContext::selectedGame() const
{
    return std::uint8_t(backup_.settingVersion()->getSelectedGame());
}

std::uint32_t BackupLogicContext::coinBonusSlotSetting() const
{
    return backup_.settingVersion()->getCoinBonusSlotSetting();
}

std::int64_t BackupLogicContext::currentTime() const { return getCurrentTime(); }

std::uint8_t BackupLogicContext::payoutChoice(GameTitle title) const
{
    // The converted title, not the raw argument, picks the block, the logged_ entry and the name.
    const GameTitle t = gameTitleOf(title);
    const BackupMemory* setting = backup_.getBlock(titleBlockIndex(t, TitleBlockSetting));
    // A title without a Setting block reads as choice 3.
    const std::uint8_t choice = setting != nullptr ? setting->data()[setting_offset::PayoutRatio] : 3;
    // logged_ starts at -1, which no byte can equal, so even a first choice of 0 is logged. Reads
    // of 0, 0, 2 log twice.
    if (logged_[t] != choice) {
        logged_[t] = choice;
        std::fprintf(stderr, "medalslots: %s core plays payout choice %u\n", kTitleNames[t], unsigned(choice));
    }
    return choice;
}

}  // namespace app
