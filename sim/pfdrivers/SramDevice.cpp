// The SRAM driver model: version, geometry and sector queries, seeks and sector transfers with injected faults.
#include "pfdrivers/SramDevice.h"

#include <algorithm>
#include <cstring>

#include "ImageFile_c.h"
#include "win32/DeviceIo.h"

namespace pfsim {

namespace {
constexpr DWORD kIoctlVersion = 0x9C406000u;
constexpr DWORD kIoctlSectorSize = 0x9C406004u;
} // namespace

struct SramDevice::Impl final : win32::Device {
    Impl(SramDevice& owner, const std::string& path, Geometry g)
        : owner(owner), geometry(g),
          image(path, g.cylinders * g.tracksPerCylinder * g.sectorsPerTrack * g.bytesPerSector, 0x00)
    {
    }
    win32::FileObject* open(const win32::OpenRequest& request) override;

    SramDevice& owner;
    Geometry geometry;
    ImageFile image;
};

namespace detail {

class SramFile final : public win32::FileObject {
public:
    explicit SramFile(SramDevice::Impl& dev) : _dev(dev) {}

    BOOL control(DWORD code, const void*, DWORD, void* out, DWORD outSize, DWORD* returned, OVERLAPPED*) override
    {
        SramDevice& owner = _dev.owner;
        if (code == kIoctlVersion || code == kIoctlSectorSize) {
            if (out == nullptr || outSize < 4) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            const std::uint32_t v = code == kIoctlVersion ? owner._version : owner._sectorAnswer;
            if (code == kIoctlSectorSize && v == 0) {
                SetLastError(ERROR_INVALID_FUNCTION);
                return FALSE;
            }
            std::memcpy(out, &v, 4);
            *returned = 4;
            return TRUE;
        }
        if (code == IOCTL_DISK_GET_DRIVE_GEOMETRY) {
            if (out == nullptr || outSize < sizeof(DISK_GEOMETRY)) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            DISK_GEOMETRY g{};
            g.Cylinders.QuadPart = LONGLONG(_dev.geometry.cylinders);
            g.MediaType = FixedMedia;
            g.TracksPerCylinder = _dev.geometry.tracksPerCylinder;
            g.SectorsPerTrack = _dev.geometry.sectorsPerTrack;
            g.BytesPerSector = _dev.geometry.bytesPerSector;
            std::memcpy(out, &g, sizeof(g));
            *returned = sizeof(g);
            return TRUE;
        }
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }

    BOOL seek(LONGLONG distance, DWORD method, ULONGLONG* position) override
    {
        LONGLONG base = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? LONGLONG(_position) : LONGLONG(_dev.image.size());
        if (method > FILE_END || base + distance < 0) {
            SetLastError(method > FILE_END ? ERROR_INVALID_PARAMETER : ERROR_NEGATIVE_SEEK);
            return FALSE;
        }
        _position = ULONGLONG(base + distance);
        *position = _position;
        return TRUE;
    }

    BOOL read(void* buffer, DWORD size, DWORD* done, OVERLAPPED*) override
    {
        if (!checkTransfer(size))
            return FALSE;
        const Fault f = _dev.owner._faults.nextRead();
        if (f.kind == Fault::Kind::Fail) {
            SetLastError(ERROR_READ_FAULT);
            return FALSE;
        }
        DWORD n = DWORD(std::min<ULONGLONG>(size, _dev.image.size() - std::min(_position, _dev.image.size())));
        if (f.kind == Fault::Kind::Short)
            n = std::min(n, f.bytes);
        if (!_dev.image.read(_position, buffer, n)) {
            SetLastError(ERROR_READ_FAULT);
            return FALSE;
        }
        _position += n;
        if (done != nullptr)
            *done = n;
        return TRUE;
    }

    BOOL write(const void* buffer, DWORD size, DWORD* done, OVERLAPPED*) override
    {
        if (!checkTransfer(size))
            return FALSE;
        const Fault f = _dev.owner._faults.nextWrite();
        if (f.kind == Fault::Kind::Fail) {
            SetLastError(ERROR_WRITE_FAULT);
            return FALSE;
        }
        DWORD n = DWORD(std::min<ULONGLONG>(size, _dev.image.size() - std::min(_position, _dev.image.size())));
        if (f.kind == Fault::Kind::Short || f.kind == Fault::Kind::Torn)
            n = std::min(n, f.bytes);
        if (!_dev.image.write(_position, buffer, n)) {
            SetLastError(ERROR_WRITE_FAULT);
            return FALSE;
        }
        _position += n;
        if (done != nullptr)
            *done = n;
        if (f.kind == Fault::Kind::Torn) { // power went while the sector was written
            SetLastError(ERROR_NOT_READY);
            return FALSE;
        }
        return TRUE;
    }

private:
    bool checkTransfer(DWORD size)
    {
        if (_dev.owner._faults.powerLost()) {
            SetLastError(ERROR_NOT_READY);
            return false;
        }
        const std::uint32_t sector = _dev.geometry.bytesPerSector;
        if (_position % sector != 0 || size % sector != 0) { // the driver moves whole sectors only
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        return true;
    }

    SramDevice::Impl& _dev;
    ULONGLONG _position = 0;
};

} // namespace detail

win32::FileObject* SramDevice::Impl::open(const win32::OpenRequest&) { return new detail::SramFile(*this); }

SramDevice::SramDevice(const std::string& imagePath) : SramDevice(imagePath, Geometry{}) {}

SramDevice::SramDevice(const std::string& imagePath, Geometry geometry)
    : _impl(std::make_unique<Impl>(*this, imagePath, geometry)), _sectorAnswer(geometry.bytesPerSector)
{
}

SramDevice::~SramDevice() { detach(); }

void SramDevice::attach() { win32::attachDevice("vzsram", _impl.get()); }
void SramDevice::detach() { win32::detachDevice("vzsram"); }
std::uint64_t SramDevice::size() const { return _impl->image.size(); }

bool SramDevice::peek(std::uint64_t offset, void* out, std::uint64_t size) const
{
    return _impl->image.read(offset, out, size);
}

bool SramDevice::poke(std::uint64_t offset, const void* in, std::uint64_t size)
{
    return _impl->image.write(offset, in, size);
}

} // namespace pfsim
