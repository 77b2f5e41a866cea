// Volumes: the shared stat operation and the plain-file ISO volume.
#include "pumice/Volume.h"

#include "pumice/FileAccessor.h"

#include <cstring>

namespace pumice {

// Fills the layout through the volume's own open, so a derived volume gets this without overriding
// it.
bool Volume::stat(const char* path, FileLayout* layout)
{
    FileAccessor* accessor = open(path, layout);
    if (accessor == nullptr)
        return false;
    close(accessor);
    return true;
}

VolumeISO::VolumeISO() { _root[0] = '\0'; }

bool VolumeISO::setup(const char* rootPath, std::uint32_t sectorSize)
{
    // Checked before anything changes, because open divides by the sector size.
    if (sectorSize == 0)
        return false;
    _root[0] = '\0';
    if (rootPath != nullptr && ore::Platform::formatText(_root, sizeof _root, "%s", rootPath) < 0)
        return false;
    _sectorSize = sectorSize;
    return true;
}

FileAccessor* VolumeISO::open(const char* path, FileLayout* layout)
{
    if (path == nullptr)
        return nullptr;
    char full[kRootSize + 256];
    // Root and path are joined with nothing between them, so a root must bring its own trailing
    // separator.
    if (ore::Platform::formatText(full, sizeof full, "%s%s", _root, path) < 0)
        return nullptr;
    auto* accessor = new FileAccessorZDX;
    if (accessor == nullptr)
        return nullptr;
    // The accessor owns its handle, so deleting the accessor also closes the file.
    if (!accessor->open(full, true)) {
        delete accessor;
        return nullptr;
    }
    if (layout != nullptr) {
        std::int64_t bytes = accessor->sizeInBytes();
        // Keeps the rounding below within 32 bits. For sectors of 2048 the largest size accepted
        // is 4294963199 bytes.
        if (bytes > std::int64_t(0xFFFFFFFFu - 2 * _sectorSize)) { // beyond the 32-bit layout
            delete accessor;
            return nullptr;
        }
        std::uint32_t size = std::uint32_t(bytes);
        // Rounds up to whole sectors: 5000 bytes become 6144, while dataSize stays 5000. The
        // decoding fields remain 0, so the data are read straight into their buffer.
        std::uint32_t whole = (size + _sectorSize - 1) / _sectorSize * _sectorSize;
        *layout = FileLayout{};
        layout->volume = this;
        layout->bufferSize = whole;
        layout->compressedSize = whole;
        layout->dataSize = size;
    }
    return accessor;
}

void VolumeISO::close(FileAccessor* accessor) { delete accessor; }

} // namespace pumice
