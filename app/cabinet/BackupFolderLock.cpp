// The save folder's lock: flock on the folder's own descriptor.
#include "cabinet/BackupFolderLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring> // strerror
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

BackupFolderLock::BackupFolderLock(const std::string& savePath) : folder_(savePath.empty() ? "." : savePath)
{
    std::replace(folder_.begin(), folder_.end(), '\\', '/');
    do
        fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        reason_ = std::strerror(errno);
        return;
    }
    // A folder that opens may still refuse files (read-only mount, permissions, a full
    // disk's inodes): make one and take it away again.
    const std::string probe = folder_ + (folder_.back() == '/' ? "" : "/") + ".medalslots-probe";
    int probeFd;
    do
        probeFd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    while (probeFd < 0 && errno == EINTR);
    if (probeFd < 0) {
        reason_ = std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        state_ = State::Unwritable;
        return;
    }
    ::close(probeFd);
    ::unlink(probe.c_str());
    int r;
    do
        r = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno == EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
        state_ = State::InUse;
        return;
    }
    // A file system without flock (EINVAL, ENOLCK) cannot tell; only a holder stops the start.
    state_ = State::Held;
}

BackupFolderLock::~BackupFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace app
