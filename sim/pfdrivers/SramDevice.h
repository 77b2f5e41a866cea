// Model of the battery-backed SRAM driver "\\.\vzsram": a sector device over a file-backed image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pfdrivers/Faults.h"

namespace pfsim {

namespace detail {
class SramFile; // the driver's file object: reads the behaviour below
}

class ImageFile;

// Control codes: 0x9C406000 protocol version (out u32), IOCTL_DISK_GET_DRIVE_GEOMETRY
// (24 bytes), 0x9C406004 sector size (out u32). Data moves with a seek from
// the beginning and ReadFile/WriteFile of whole sectors.
class SramDevice {
public:
    struct Geometry {
        std::uint64_t cylinders = 64;
        std::uint32_t tracksPerCylinder = 1;
        std::uint32_t sectorsPerTrack = 64;
        std::uint32_t bytesPerSector = 512; // 64 × 64 × 512 = 2 MB
    };

    explicit SramDevice(const std::string& imagePath);
    SramDevice(const std::string& imagePath, Geometry geometry);
    ~SramDevice();

    void attach();
    void detach();

    std::uint64_t size() const;
    void setProtocolVersion(std::uint32_t version) { _version = version; }
    // The sector-size query answers this value; 0 makes the query fail.
    void setSectorSizeAnswer(std::uint32_t bytes) { _sectorAnswer = bytes; }
    FaultPlan& faults() { return _faults; }

    // Direct access to the image, bypassing the driver (fixtures and checks).
    bool peek(std::uint64_t offset, void* out, std::uint64_t size) const;
    bool poke(std::uint64_t offset, const void* in, std::uint64_t size);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;

    std::uint32_t _version = 1;
    std::uint32_t _sectorAnswer;
    FaultPlan _faults;
    friend struct Impl;
    friend class detail::SramFile;
};

} // namespace pfsim
