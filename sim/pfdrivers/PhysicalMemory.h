// Model of the physical-memory reader "\\.\plover": sparse memory holding an SMBIOS entry point and table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace pfsim {

// Control code 0x9C406104: in 16 bytes {u64 address, u32 width (1), u32 length},
// out the bytes. The device is opened for exclusive use: a second open fails
// with a sharing violation while the first is open. Unmapped memory reads 0.
class PhysicalMemory {
public:
    static constexpr std::uint32_t kEntryPointAddress = 0xF0000 + 0x9A30; // a 16-byte boundary in the BIOS area
    static constexpr std::uint32_t kTableAddress = 0xE0000;

    PhysicalMemory();
    ~PhysicalMemory();

    void attach();
    void detach();

    void map(std::uint64_t address, std::vector<std::uint8_t> bytes);
    void clear();
    // Places a dump from buildSmbiosDump: the entry point in the BIOS area and
    // the table at kTableAddress, with the table address and checksums fixed up.
    void loadSmbiosDump(const std::vector<std::uint8_t>& dump);
    unsigned opens() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace pfsim
