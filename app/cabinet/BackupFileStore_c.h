// PC-mode backup regions as files "sram_%03d.bin" kept open and written in place.
#pragma once

#include "cabinet/BackupRegionStore_c.h"
#include "cabinet/FileAccess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FileIo;

class BackupFileStore final : public BackupRegionStore {
public:
    BackupFileStore(const std::string& savePath, FileIo* io, std::uint32_t regionCount, bool durable);
    ~BackupFileStore() override;

    static std::string fileName(std::uint32_t region);
    // The file of one copy's check sums: "sram_copy0.crc" or "sram_copy1.crc".
    static std::string sumsName(int copy);

    // Reads the whole region; fails unless the file exists with exactly size bytes.
    bool read(std::uint32_t region, void* buffer, std::uint32_t size) override;
    // Writes n bytes at offset, creating the folder and the file when missing.
    bool write(std::uint32_t region, std::uint32_t offset, const void* data, std::uint32_t n) override;
    // Cuts a longer file back to size (files of an older, larger layout).
    bool trim(std::uint32_t region, std::uint32_t size) override;
    // Cuts the file to 0 bytes, so the region reads as incomplete until it is written whole.
    bool empty(std::uint32_t region) override;
    // The file's length: -1 when it is missing or cannot be examined.
    std::int64_t length(std::uint32_t region) override;
    // Makes every write since the last barrier durable before any later one (no-op unless
    // durable), with the folder entries of files created since. False when any of it failed:
    // what those writes left on the disk is then unknown.
    bool barrier() override;
    // A sums file (little-endian): 0 "MSCK", 4 u32 version 1, 8 u32 count, 12 count CRC-32s
    // (zlib), then the CRC-32 of everything before it. Written in place, durable at the next
    // barrier like a region.
    int readSums(int copy, std::uint32_t* sums, std::uint32_t count) override;
    bool writeSums(int copy, const std::uint32_t* sums, std::uint32_t count) override;
    void closeAll();

private:
    int openFor(std::uint32_t region, bool create);
    std::string nameOf(std::uint32_t index) const;

    FileAccess files_;
    FileIo& io_;
    bool durable_;
    std::string folder_;
    std::vector<int> fds_;
    std::vector<std::int64_t> lengths_; // -2 unknown, -1 missing
    std::vector<std::uint32_t> pending_; // regions written since the last barrier
    bool newEntries_ = false;            // files created in the folder since its last sync
    std::uint32_t regionCount_;          // the sums files follow the regions in fds_ and lengths_
    std::uint32_t crcTable_[256];
};

} // namespace app
