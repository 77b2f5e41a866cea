// Opening log files with mode 0600.
#include "com/PrivateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mb {

// Creates the file through open, which takes the permission bits, then wraps the descriptor in a
// stream.
std::FILE* openPrivateFile(const char* path, const char* mode)
{
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (mode[0] == 'w')
        flags |= O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_APPEND;
    else {
        errno = EINVAL;
        return nullptr;
    }
    int fd;
    do
        fd = ::open(path, flags, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    // The 0600 above applies only to a new file; an existing one of this user loses its group and
    // other bits, so 0644 becomes 0600.
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    std::FILE* f = ::fdopen(fd, mode);
    if (f == nullptr) {
        // close may overwrite errno, and the caller needs the one from fdopen.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

}  // namespace mb
