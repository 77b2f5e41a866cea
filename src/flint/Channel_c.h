// The report channel of the thread library (private).
#pragma once

namespace flint {
// Stored with the quotes: reports read ["oreThread"].
inline constexpr const char* kThreadChannel = "\"oreThread\"";
} // namespace flint
