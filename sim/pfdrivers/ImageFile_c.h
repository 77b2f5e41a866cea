// Private Part: a fixed-size memory image kept in a file, so it survives restarts and is shared by processes.
#pragma once

#include <cstdint>
#include <string>

namespace pfsim {

class ImageFile {
public:
    ImageFile(const std::string& path, std::uint64_t size, std::uint8_t fill);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    bool ok() const { return _fd >= 0; }
    std::uint64_t size() const { return _size; }
    bool read(std::uint64_t offset, void* out, std::uint64_t size) const;
    bool write(std::uint64_t offset, const void* in, std::uint64_t size);

private:
    int _fd = -1;
    std::uint64_t _size;
};

} // namespace pfsim
