// The error manager's view of backup blocks 0 and 2.
#include "cabinet/ErrorBackupView.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"

namespace app {

ErrorBackupView makeErrorBackupView(BackupUserAppli& backup)
{
    BackupSysMeter* meters = backup.sysMeter();
    return {backup.common()->errorSet(), meters->errorCounts(), [meters](std::uint32_t row) { meters->logTrouble(row); }};
}

} // namespace app
