// Files only this user may read: the service logs carry medal-bank user ids, amounts and card traces.
#pragma once

#include <cstdio>

namespace mb {

// std::fopen for the modes "w", "wb", "a" and "ab": a file it creates gets mode 0600, and a file
// of this user that an older version left readable by others is narrowed to 0600. Null on failure,
// with errno set.
std::FILE* openPrivateFile(const char* path, const char* mode);

}  // namespace mb
