// Maps the system's data paths (backslashes, Windows letter case) to paths of the host file system.
#pragma once

#include <cstddef>

namespace pumice {

// Writes the host form of path into out: backslashes become slashes, and
// when the path does not exist as written, each component is looked up
// without regard to letter case, as the original file system did. False when
// out is too small.
bool hostPath(const char* path, char* out, std::size_t size);

} // namespace pumice
