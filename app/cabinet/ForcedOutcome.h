// The one seam through which every title's forced outcomes come: a folder of small files, read only on a debug machine.
#pragma once

#include <string>

namespace app {

// The folder forced outcomes are read from: the environment's "MS_FORCE_OUTCOME", else
// "MS_ZPR_FORCE" (the name Zephyr's tests first used). Empty, so that nothing is read, unless the
// configuration script sets "DebugForcedOutcome" to 1 and the program runs in PC mode: a
// cabinet on the platform never plays a game it did not draw, whatever its environment says.
std::string forcedOutcomeFolder(bool debugSetting, bool pcMode);

// Reads and removes the file `name` of `folder` (each file forces the one game that takes it);
// empty when the folder is empty or the file is missing.
std::string takeForcedOutcomeFile(const std::string& folder, const char* name);

// The program's: the folder by its settings object and system context (no context: none), then
// the title's file there. Each title names its own files (Zephyr: "main" and "dup").
std::string takeForcedOutcome(const char* name);

} // namespace app
