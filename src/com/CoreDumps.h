// Core dumps of a program that holds card keys, access codes or PINs.
#pragma once

namespace mb {

// The environment variable that lets a developer have core files of such a program.
inline constexpr const char* kCoreDumpVariable = "MB_CORE_DUMPS";

// Turns core files off for this process (limit 0, not dumpable) unless MB_CORE_DUMPS is "1".
// Returns whether dumps are now off.
bool keepSecretsOutOfCoreFiles();

}  // namespace mb
