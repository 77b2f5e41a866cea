// The process-wide objects made before the window exists and ended after it is gone: settings, run flags, Winsock, system context.
#pragma once

#include <string>

namespace glb {
class Settings;
}

namespace app {

struct SystemConfig;

// The settings the system context is built from.
SystemConfig systemConfigFromSettings(const glb::Settings& settings);

// Start-up in its order: the settings object with the configuration script,
// the save folder's lock, the run flags, Winsock 2.0, the system context.
// Only a configuration script that cannot be read or a save folder that
// another game program holds stops the start (false, with the reason as a
// sentence); every later step goes on whatever it reports.
bool startProcessServices(const char* configScript, std::string* reason);
// Exit in its order: display mode 0, the system context, the run flags,
// Winsock, the settings object.
void endProcessServices();

} // namespace app
