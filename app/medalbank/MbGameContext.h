// The game's services that the medal-bank callbacks and manager act on.
#pragma once

namespace app {

class BackupUserAppli;
class ErrorManager;
class FileAccess;
class PlumaManager;
class SystemContext;

struct MbGameContext {
    BackupUserAppli* backup = nullptr;  // blocks 0 (common), 1 (settings), 2 (system meters), title meters
    PlumaManager* cardReader = nullptr;
    ErrorManager* errors = nullptr;
    FileAccess* logFiles = nullptr;  // the save folder; null while the log storage is not mounted
    SystemContext* system = nullptr;  // the medal-bank server's resolved address
};

}  // namespace app
