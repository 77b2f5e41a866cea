// Backup regions as checksummed SRAM records of the arcade layer's backup manager.
#include "cabinet/BackupSramStore_c.h"

#include "platform/BackupManager.h"
#include "platform/PfBackup.h"

#include <cstring>

namespace app {

using oreArcade2::BackupManager;

// Region r belongs to block r / 2, and its low bit picks the copy: region 5 is the second copy of
// block 2. The manager's own region numbering must stay the same as this.
bool BackupSramStore::setup(const std::vector<std::uint32_t>& blockSizes, const char* gameId)
{
    const std::uint32_t regions = std::uint32_t(2 * blockSizes.size());
    BackupManager::initialize(0, regions, 0);
    initialised_ = BackupManager::isInitialized();
    BackupManager::setGameId(gameId);
    buffers_.assign(regions, {});
    state_.assign(regions, Unknown);
    if (!initialised_)
        return false;
    for (std::uint32_t r = 0; r < regions; ++r) {
        // The arcade layer is given this buffer's address here, and later transfers name only the
        // region, so the vector must not be resized after set-up.
        buffers_[r].assign(blockSizes[r / 2], 0);
        oreArcade2::RegionSetupInfo info;
        info.size = blockSizes[r / 2];
        info.buffer = buffers_[r].data();
        info.duplicate = 0; // the two copies are two regions of their own
        if (BackupManager::setupRegionBuSram(std::int32_t(r), info) != oreArcade2::kRegionOk)
            return false;
        // Counts up only after a success: a refusal at region 3 leaves regions 0 to 2 usable.
        usable_ = r + 1;
    }
    return true;
}

BackupSramStore::~BackupSramStore()
{
    if (initialised_)
        BackupManager::finalize();
}

// The fallback keeps the result above zero, because the layout report divides by it.
std::uint32_t BackupSramStore::unit() const
{
    const std::uint32_t alignment = BackupManager::getSramAlignment();
    return alignment ? alignment : 512;
}

// Reads the record into the region's buffer and notes whether it was complete, so it replaces
// whatever the buffer held.
bool BackupSramStore::probe(std::uint32_t region)
{
    if (region >= usable_)
        return false;
    const bool ok = BackupManager::readRegionBuSram(std::int32_t(region)) == oreArcade2::kRegionOk;
    state_[region] = ok ? Complete : Incomplete;
    return ok;
}

bool BackupSramStore::read(std::uint32_t region, void* buffer, std::uint32_t size)
{
    // The size is checked before the SRAM is touched. The probe runs even when the state is
    // already known, so the data comes from the record and not from an earlier transfer.
    if (region >= usable_ || buffers_[region].size() != size || !probe(region))
        return false;
    std::memcpy(buffer, buffers_[region].data(), size);
    return true;
}

// Patches the buffer, then stores the full record. Bytes outside the range come from the last
// transfer, so even a one-byte tag write rewrites the whole record.
bool BackupSramStore::write(std::uint32_t region, std::uint32_t offset, const void* data, std::uint32_t n)
{
    // Summed in 64 bits, since a large offset plus n could wrap in 32 bits and pass the check.
    if (region >= usable_ || std::uint64_t(offset) + n > buffers_[region].size())
        return false;
    std::memcpy(buffers_[region].data() + offset, data, n);
    if (BackupManager::writeRegionBuSram(std::int32_t(region)) != oreArcade2::kRegionOk) {
        // What the record now holds is uncertain; Unknown makes the next length() read it again.
        state_[region] = Unknown;
        return false;
    }
    state_[region] = Complete;
    return true;
}

bool BackupSramStore::empty(std::uint32_t region)
{
    // Spoil the record's check word, so that it reads as incomplete until written whole again.
    BackupManager::Placement where{};
    const PfBackupDevice* device = pfBackupGetDevice(PF_BACKUP_APP_SRAM);
    std::uint8_t check[4];
    if (region >= usable_ || !device || !BackupManager::getSramPlacement(std::int32_t(region), &where) ||
        pfBackupRead(device, where.addressA, check, 4) != PF_OK) {
        state_[region < state_.size() ? region : 0] = Unknown;
        return false;
    }
    // Flipping every bit changes the word whatever it held, for example 0x12 becomes 0xED. The
    // region's buffer is left alone.
    for (std::uint8_t& b : check)
        b = std::uint8_t(~b);
    if (pfBackupWrite(device, check, where.addressA, 4) != PF_OK) {
        state_[region] = Unknown;
        return false;
    }
    state_[region] = Incomplete;
    return true;
}

std::int64_t BackupSramStore::length(std::uint32_t region)
{
    if (region >= usable_)
        return -1;
    // Only an unknown state costs a read; after that the remembered state answers, which keeps the
    // repeated checks during a write-back cheap.
    if (state_[region] == Unknown)
        probe(region);
    return state_[region] == Complete ? std::int64_t(buffers_[region].size()) : -1;
}

} // namespace app
