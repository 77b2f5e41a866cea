// The mode manager's view of the backup blocks: selected title and resume mode id.
#pragma once

#include "framework/ModeBackupLink.h"

namespace app {

class BackupUserAppli;

class BackupModeLink final : public ModeBackupLink {
public:
    explicit BackupModeLink(BackupUserAppli& backup) : backup_(backup) {}
    std::uint32_t selectedTitle() const override;
    std::uint32_t resumeModeId() const override;
    void setResumeModeId(std::uint32_t id) override;

private:
    BackupUserAppli& backup_;
};

} // namespace app
