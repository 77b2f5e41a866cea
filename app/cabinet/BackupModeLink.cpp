// Resume mode id and selected title read from and written to blocks 0 and 1.
#include "cabinet/BackupModeLink.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"

namespace app {

std::uint32_t BackupModeLink::selectedTitle() const { return backup_.settingVersion()->getSelectedGame(); }
std::uint32_t BackupModeLink::resumeModeId() const { return backup_.common()->getResumeModeId(); }
void BackupModeLink::setResumeModeId(std::uint32_t id) { backup_.common()->setResumeModeId(id); }

} // namespace app
