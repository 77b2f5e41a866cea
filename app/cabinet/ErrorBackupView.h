// Connects the error manager to its bytes in backup blocks 0 and 2.
#pragma once

#include "framework/ErrorManager.h"

namespace app {

class BackupUserAppli;

// The persistent error set of block 0, the error counts of block 2 and its trouble log. The
// pointers stay valid from the manager's initialisation to its finalisation, restore included.
ErrorBackupView makeErrorBackupView(BackupUserAppli& backup);

} // namespace app
