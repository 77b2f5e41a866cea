// The game's services that the medal-bank callbacks and manager act on.
#pragma once

#include <cstdint>
#include <functional>

namespace app {

class BackupUserAppli;
class ErrorManager;
class FileAccess;
class PanelManager;
class PlumaManager;
class SystemContext;

struct MbGameContext {
    BackupUserAppli* backup = nullptr;  // blocks 0 (common), 1 (settings), 2 (system meters), title meters
    PlumaManager* cardReader = nullptr;
    ErrorManager* errors = nullptr;
    FileAccess* logFiles = nullptr;  // the save folder; null while the log storage is not mounted
    SystemContext* system = nullptr;  // the medal-bank server's resolved address
    PanelManager* panel = nullptr;  // the window's logical inputs and bindings
    // The network state the card-reader service reports; 1 and 2 are a usable network. None: always usable.
    std::function<std::uint32_t()> networkState;
    std::function<void(const char*)> playSound;  // a cabinet sound by name
    std::function<void(const char*)> trace;  // one line per change of the window's screen or availability
};

}  // namespace app
