// Where the backup manager's regions live: PC files or the platform's SRAM records.
#pragma once

#include <cstdint>

namespace app {

// One region per block copy. A region is complete when it holds a whole record of the block's
// size (a file of exactly that length, or an SRAM record whose checksum and id match).
class BackupRegionStore {
public:
    virtual ~BackupRegionStore() = default;
    // Reads the whole region; false unless it is complete with exactly size bytes.
    virtual bool read(std::uint32_t region, void* buffer, std::uint32_t size) = 0;
    // Writes n bytes at offset (an SRAM record is rewritten whole with the bytes it holds).
    virtual bool write(std::uint32_t region, std::uint32_t offset, const void* data, std::uint32_t n) = 0;
    // Cuts a longer region back to size; true when it then has size bytes.
    virtual bool trim(std::uint32_t region, std::uint32_t size) = 0;
    // Makes the region incomplete until it is written again.
    virtual bool empty(std::uint32_t region) = 0;
    // The region's length when complete, or -1.
    virtual std::int64_t length(std::uint32_t region) = 0;
    // Every write before it is stored before any write after it.
    virtual bool barrier() = 0;
    // The allocation unit a region's slot is rounded to (for the layout report).
    virtual std::uint32_t unit() const { return 512; }
    // True when every write stores a whole checksummed record, so a torn one reads as incomplete.
    virtual bool checksummed() const { return false; }
    // The CRC-32 of each region of one copy (0 or 1), kept beside the regions by a store whose
    // regions carry no checksum of their own. readSums: 1 read, 0 none kept (a store written
    // before they were kept), -1 kept but unreadable.
    virtual int readSums(int /*copy*/, std::uint32_t* /*sums*/, std::uint32_t /*count*/) { return 0; }
    virtual bool writeSums(int /*copy*/, const std::uint32_t* /*sums*/, std::uint32_t /*count*/) { return true; }
};

} // namespace app
