// Private part of the OEM-string module: the search of one physical-memory window for the SMBIOS anchor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pfplatform {

// The "_DMI_" anchor is followed by its checksum, the u16 table length and the
// u32 table address: 12 bytes from the anchor on.
constexpr std::size_t kDmiEntryBytes = 12;

// Looks for an anchor whose whole entry lies inside the window. One that starts
// too near the end is left to the next window, which overlaps this one.
inline bool findDmiEntry(const std::uint8_t* window, std::size_t size, std::uint32_t* table, std::uint16_t* length)
{
    for (std::size_t i = 0; i + kDmiEntryBytes <= size; ++i) {
        if (std::memcmp(window + i, "_DMI_", 5) == 0) {
            std::memcpy(length, window + i + 6, 2);
            std::memcpy(table, window + i + 8, 4);
            return true;
        }
    }
    return false;
}

} // namespace pfplatform
