// Named shared memory held by a shared lock per holder, removed by the last one to close.
#include "win32/NamedMapping.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

// Where Linux keeps POSIX shared-memory objects: the name's inode is looked up there.
std::string objectPath(const std::string& name)
{
    return "/dev/shm/" + (name.empty() || name[0] != '/' ? name : name.substr(1));
}

// Whether the name still refers to the object behind fd (a last holder may have removed it
// between our open and our lock).
bool nameIsOurs(int fd, const std::string& name)
{
    struct stat mine{}, named{};
    return fstat(fd, &mine) == 0 && stat(objectPath(name).c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

int failWith(int fd, int error)
{
    ::close(fd);
    errno = error;
    return -1;
}

// Openers of one name take turns (a write lock on the object's first byte, apart from the
// holders' flock), so that one finding itself alone can clear the block before anyone writes.
bool takeTurn(int fd, short type)
{
    struct flock turn{};
    turn.l_type = type;
    turn.l_whence = SEEK_SET;
    turn.l_start = 0;
    turn.l_len = 1;
    int r;
    do
        r = fcntl(fd, F_OFD_SETLKW, &turn);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Opens (or creates) the object and takes a holder's lock on it. An opener that can take the
// lock alone finds no live holder: what the block holds is a dead run's (a holder killed
// without closing leaves the name), so it starts from zeros, as a mapping made anew does.
int openHeld(const std::string& name, std::size_t size)
{
    // A holder closing last removes the name between our open and our lock at most once per
    // race; a few tries settle it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (!takeTurn(fd, F_WRLCK))
            return failWith(fd, errno);
        int r;
        const bool alone = flock(fd, LOCK_EX | LOCK_NB) == 0;
        do
            r = flock(fd, LOCK_SH);
        while (r != 0 && errno == EINTR);
        if (r != 0)
            return failWith(fd, errno);
        if (!nameIsOurs(fd, name)) {
            ::close(fd);
            continue;
        }
        struct stat st{};
        if (fstat(fd, &st) != 0)
            return failWith(fd, errno);
        if (st.st_uid != geteuid())
            return failWith(fd, EPERM);
        if ((st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0)
            return failWith(fd, errno);
        if (alone && st.st_size != 0 && ftruncate(fd, 0) != 0)
            return failWith(fd, errno);
        if ((alone || st.st_size < off_t(size)) && ftruncate(fd, off_t(size)) != 0)
            return failWith(fd, errno);
        if (!takeTurn(fd, F_UNLCK))
            return failWith(fd, errno);
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

NamedMapping::Result NamedMapping::open(const std::string& name, std::size_t size)
{
    close();
    const int fd = openHeld(name, size);
    if (fd < 0)
        return Result::NoMapping;
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        failWith(fd, errno);
        return Result::NoView;
    }
    fd_ = fd;
    view_ = view;
    size_ = size;
    name_ = name;
    return Result::Mapped;
}

void NamedMapping::close()
{
    if (view_ != nullptr)
        munmap(view_, size_);
    if (fd_ >= 0) {
        // The lock is had alone only when no other holder is left.
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0 && nameIsOurs(fd_, name_))
            shm_unlink(name_.c_str());
        ::close(fd_);
    }
    fd_ = -1;
    view_ = nullptr;
    size_ = 0;
    name_.clear();
}

} // namespace win32
