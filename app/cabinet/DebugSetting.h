// The one configuration setting behind every title's debug overlay, drivers, keys and automatic players.
#pragma once

namespace app {

// The configuration script's key; 0 unless a developer's machine sets it.
inline constexpr const char* kDebugDriverSetting = "DebugDriverEnable";

// On only with the setting and in PC mode: a cabinet on the platform never adds medals, plays
// games or changes meters from a keyboard, whatever its configuration says.
constexpr bool debugDriversAllowed(bool setting, bool pcMode) { return setting && pcMode; }

// The program's: the setting from its settings object, PC mode from its system context (none:
// off).
bool debugDriversEnabled();

} // namespace app
