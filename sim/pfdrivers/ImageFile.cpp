// A memory image kept in a file: created filled, read and written with pread and pwrite.
#include "ImageFile_c.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace pfsim {

ImageFile::ImageFile(const std::string& path, std::uint64_t size, std::uint8_t fill) : _size(size)
{
    _fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        std::fprintf(stderr, "pfsim: cannot open image %s: errno %d\n", path.c_str(), errno);
        return;
    }
    struct stat st {};
    fstat(_fd, &st);
    if (std::uint64_t(st.st_size) < size) {
        // A new (or short) image: the missing part reads as an erased memory.
        std::vector<std::uint8_t> block(64 * 1024, fill);
        for (std::uint64_t at = std::uint64_t(st.st_size); at < size; at += block.size()) {
            const std::uint64_t n = std::min<std::uint64_t>(block.size(), size - at);
            if (pwrite(_fd, block.data(), n, off_t(at)) != ssize_t(n)) {
                std::fprintf(stderr, "pfsim: cannot fill image %s: errno %d\n", path.c_str(), errno);
                close(_fd);
                _fd = -1;
                return;
            }
        }
    }
}

ImageFile::~ImageFile()
{
    if (_fd >= 0)
        close(_fd);
}

bool ImageFile::read(std::uint64_t offset, void* out, std::uint64_t size) const
{
    if (_fd < 0 || offset + size > _size)
        return false;
    return pread(_fd, out, size, off_t(offset)) == ssize_t(size);
}

bool ImageFile::write(std::uint64_t offset, const void* in, std::uint64_t size)
{
    if (_fd < 0 || offset + size > _size)
        return false;
    return pwrite(_fd, in, size, off_t(offset)) == ssize_t(size);
}

} // namespace pfsim
