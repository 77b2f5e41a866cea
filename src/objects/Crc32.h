// CRC-32/BZIP2 of object-stream payloads: polynomial 0x04C11DB7, MSB first, complemented.
#pragma once

#include "objects/Core.h"

#include <cstddef>

namespace obsidian {

// The checksum of size bytes; 0 for none.
u32 crc32Bzip2(const void* data, std::size_t size);
// Continues a running value: start from 0xFFFFFFFF, complement at the end.
u32 crc32Bzip2Update(u32 crc, const void* data, std::size_t size);

} // namespace obsidian
