// POSIX implementation of the file-call seam.
#include "cabinet/FileIo.h"

#include "win32/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

// Maps the seam's file calls onto POSIX and adds the loops that complete a partial transfer. Reads
// and writes carry their own offset, so no call depends on a current file position. The sync calls
// retry an interruption themselves, while pread and pwrite pass interruptions and short counts on
// to readFully and writeFully. The class holds no state, so one shared instance serves as the real
// file system.
int FileIo::open(const char* path, Open mode)
{
    int flags = O_RDWR;
    switch (mode) {
    case Open::ReadOnly:
        flags = O_RDONLY;
        break;
    case Open::ReadWrite:
        break;
    case Open::ReadWriteCreate:
        flags |= O_CREAT;
        break;
    case Open::WriteTruncateCreate:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    // A FIFO or a folder in a backup file's place is refused and named, never waited on.
    return win32::openRegularFile(path, flags, 0600);
}

int FileIo::close(int fd) { return ::close(fd); }

long FileIo::pread(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    return long(::pread(fd, buffer, size, off_t(offset)));
}

long FileIo::pwrite(int fd, const void* data, std::size_t size, std::int64_t offset)
{
    return long(::pwrite(fd, data, size, off_t(offset)));
}

// On failure *size keeps its previous value.
int FileIo::fileSize(int fd, std::int64_t* size)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return -1;
    *size = st.st_size;
    return 0;
}

int FileIo::truncate(int fd, std::int64_t size) { return ::ftruncate(fd, off_t(size)); }

// fdatasync covers the data and the metadata needed to read it back, such as a new length. The
// file's name in its folder needs syncDirectory as well.
int FileIo::sync(int fd)
{
    int r;
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

int FileIo::syncDirectory(const char* path)
{
    int fd;
    // The folder is opened directly because open() above refuses anything but a regular file.
    do
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    // close can overwrite errno, and the caller must see the one from fsync.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return r;
}

int FileIo::makeDirectory(const char* path) { return ::mkdir(path, 0700); }

// An existing target is replaced in one step, which FileAccess::write relies on.
int FileIo::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileIo::remove(const char* path) { return ::unlink(path); }

int FileIo::directoryState(const char* path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder and a dangling one as
    // nothing.
    struct stat st{};
    if (::stat(path, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    return S_ISDIR(st.st_mode) ? 1 : -1;
}

// The id is empty when it cannot be read, so callers must not take two empty ids as proof of the
// same boot.
std::string FileIo::bootId()
{
    char text[64] = {};
    std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "r");
    if (!f)
        return {};
    const bool ok = std::fgets(text, sizeof text, f) != nullptr;
    std::fclose(f);
    std::string id = ok ? text : "";
    // The line end is stripped so that the id is the bare text.
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    return id;
}

FileIo& FileIo::posix()
{
    static FileIo io;
    return io;
}

bool writeFully(FileIo& io, int fd, const void* data, std::size_t size, std::int64_t offset)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // If 60 of 100 bytes are written, the next pass writes the remaining 40 at offset + 60.
        const long n = io.pwrite(fd, p, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero progress counts as failure, since retrying it could loop forever.
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

bool readFully(FileIo& io, int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        const long n = io.pread(fd, p, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file came before size bytes were read. The buffer then holds
        // only the part that was read.
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

} // namespace app
