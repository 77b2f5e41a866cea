// What the game-logic holders read from the backup and the clock.
#pragma once

#include <cstdint>

#include "framework/GameLogicContext.h"

namespace app {

class BackupUserAppli;

class BackupLogicContext final : public GameLogicContext {
public:
    explicit BackupLogicContext(BackupUserAppli& backup) : backup_(backup) {}
    std::uint8_t selectedGame() const override;
    std::uint32_t coinBonusSlotSetting() const override;
    std::int64_t currentTime() const override;
    // Byte 0 of the title's Setting block as stored; each core maps a choice outside its
    // list to its default. The first read of each title, and each change after, is logged
    // ("medalslots: <title> core plays payout choice N"), so a run shows which real cores
    // were built with which setting.
    std::uint8_t payoutChoice(GameTitle title) const override;
    // "DebugDriverEnable" of the configuration script, in PC mode only.
    bool debugDriversEnabled() const override;

private:
    BackupUserAppli& backup_;
    mutable int logged_[kGameTitleCount] = {-1, -1, -1, -1, -1};
};

}  // namespace app
