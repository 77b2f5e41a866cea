// Opening the programs' files: only regular files, never waiting on what is not one, within a bound per kind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace win32 {

// The most bytes a file of the kind its name ends in may hold when it is read (the largest file
// of that kind in the data set times a margin), and the kind's name for the reports.
struct ReadLimit {
    std::uint64_t bytes;
    const char* kind;
};
ReadLimit readLimitOf(const char* path);

// Opens path with the open(2) flags given (O_CLOEXEC always), never waiting: a FIFO, a device
// or a folder in a file's place is refused, as is a file opened read-only that is larger than
// its kind may be. A refused file is named on stderr with the reason, and in *reason when
// given; errno is EISDIR, EINVAL (not a regular file) or EFBIG. A file that is not there says
// nothing (errno from open). The descriptor returned blocks as a plain one does.
int openRegularFile(const char* path, int flags, unsigned mode = 0600, std::string* reason = nullptr);
// The same read-only, as a stream ("rb").
std::FILE* openRegularStream(const char* path, std::string* reason = nullptr);

} // namespace win32
