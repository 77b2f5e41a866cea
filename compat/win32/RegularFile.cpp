// The one rule every reader of the programs' files goes through: regular files only, bounded in size by kind.
#include "win32/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

struct KindRow {
    const char* ending;
    ReadLimit limit;
};
// The largest of each kind in Data/ when this was written, and the bound: about eight times it,
// at least 1 MiB.
constexpr KindRow kKinds[] = {
    {".lua", {1 * kMiB, "configuration script"}},   // 2.5 KB
    {".tpo", {64 * kMiB, "model"}},                 // 8.4 MB
    {".mcn", {8 * kMiB, "2D animation set"}},       // 0.53 MB
    {".mcr", {1 * kMiB, "2D animation set"}},       // 2 KB
    {".xwb", {64 * kMiB, "wave bank"}},             // 6.6 MB
    {".xsb", {1 * kMiB, "sound bank"}},             // 7 KB
    {".xgs", {1 * kMiB, "sound settings file"}},    // 16 B
    {".fit", {32 * kMiB, "font"}},                  // 2.7 MB
    {".gfz", {8 * kMiB, "font"}},                   // 0.85 MB
    {".dds", {64 * kMiB, "texture"}},               // 4.2 MB
    {".wmv", {64 * kMiB, "movie"}},                 // 0.45 MB
    {".sfd", {64 * kMiB, "movie"}},                 // 0.23 MB
    {".csv", {1 * kMiB, "table"}},                  // 4 KB
    {".ini", {1 * kMiB, "settings file"}},          // the card reader's, under 1 KB
    {".txt", {1 * kMiB, "list"}},                   // 0.5 KB
    {".cg", {1 * kMiB, "shader"}},                  // 0.6 KB
    {".key", {1 * kMiB, "key file"}},
};
// Any other file read whole: far above every data file, far below what a machine can hold.
constexpr ReadLimit kOther = {256 * kMiB, "data file"};

bool endsWith(const char* path, const char* ending)
{
    const std::size_t n = std::strlen(path), m = std::strlen(ending);
    return n >= m && strcasecmp(path + n - m, ending) == 0;
}

const char* typeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

int refuse(int fd, const std::string& text, int error, std::string* reason)
{
    ::close(fd);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (reason != nullptr)
        *reason = text;
    errno = error;
    return -1;
}

} // namespace

ReadLimit readLimitOf(const char* path)
{
    if (path != nullptr)
        for (const KindRow& row : kKinds)
            if (endsWith(path, row.ending))
                return row.limit;
    return kOther;
}

int openRegularFile(const char* path, int flags, unsigned mode, std::string* reason)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    int fd;
    do
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode_t(mode));
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse(fd, std::string(path) + ": cannot be examined: " + std::strerror(errno), EINVAL, reason);
    if (!S_ISREG(st.st_mode))
        return refuse(fd, std::string(path) + ": is " + typeName(st.st_mode) + ", not a regular file; not read",
                      S_ISDIR(st.st_mode) ? EISDIR : EINVAL, reason);
    const ReadLimit limit = readLimitOf(path);
    if ((flags & O_ACCMODE) == O_RDONLY && std::uint64_t(st.st_size) > limit.bytes)
        return refuse(fd,
                      std::string(path) + ": is " + std::to_string(st.st_size) + " bytes, more than the " +
                          std::to_string(limit.bytes / kMiB) + " MiB a " + limit.kind + " may have; not read",
                      EFBIG, reason);
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularStream(const char* path, std::string* reason)
{
    const int fd = openRegularFile(path, O_RDONLY, 0, reason);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

} // namespace win32
