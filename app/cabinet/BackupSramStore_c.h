// Platform-mode backup regions: single checksummed SRAM records through the arcade layer.
#pragma once

#include "cabinet/BackupRegionStore_c.h"

#include <vector>

namespace app {

class BackupSramStore final : public BackupRegionStore {
public:
    // Initialises the arcade layer's backup manager for platform type 0 and sets up two single
    // records per block (data sizes in block order), checksum and id on. The set-up stops at
    // the first region the arcade layer refuses; those regions stay unusable.
    bool setup(const std::vector<std::uint32_t>& blockSizes, const char* gameId);
    ~BackupSramStore() override;

    bool read(std::uint32_t region, void* buffer, std::uint32_t size) override;
    bool write(std::uint32_t region, std::uint32_t offset, const void* data, std::uint32_t n) override;
    bool trim(std::uint32_t region, std::uint32_t size) override { return length(region) == std::int64_t(size); }
    bool empty(std::uint32_t region) override;
    std::int64_t length(std::uint32_t region) override;
    bool barrier() override { return true; } // SRAM writes land at once, in order
    bool checksummed() const override { return true; }
    std::uint32_t unit() const override;

private:
    enum : signed char { Unknown = 0, Incomplete = -1, Complete = 1 };
    bool probe(std::uint32_t region);

    std::vector<std::vector<std::uint8_t>> buffers_; // the record data the arcade layer transfers
    std::vector<signed char> state_;
    std::uint32_t usable_ = 0; // regions below this were set up
    bool initialised_ = false;
};

} // namespace app
