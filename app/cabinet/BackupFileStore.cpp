// Open-handle, write-in-place storage of the PC-mode backup files.
#include "cabinet/BackupFileStore_c.h"

#include "cabinet/FileIo.h"
#include "cabinet/LittleEndian.h"
#include "platform/PfCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace app {

namespace {
// Keeps each backup region in its own file, with two check-sum files following the regions in the
// same index space. Files are opened on first use, and their handles and lengths are cached so
// that repeated calls skip the open and the size query. Writes go straight to the file and note
// its index as pending; barrier() then syncs the pending files when the store is durable. When a
// write, truncate or sync fails, the cached length is forgotten and the next query asks the system
// again.
constexpr const char* kSaveFolder = "save\\";
constexpr std::uint8_t kSumsMagic[4] = {'M', 'S', 'C', 'K'};
constexpr std::uint32_t kSumsVersion = 1, kSumsHead = 12;
} // namespace

// io_ is bound through files_, so files_ must stay declared before it. The two extra entries are
// for the sums files: with 100 regions, copy 1 has index 101.
BackupFileStore::BackupFileStore(const std::string& savePath, FileIo* io, std::uint32_t regionCount, bool durable)
    : files_(savePath, io), io_(files_.io()), durable_(durable), fds_(regionCount + 2, -1),
      lengths_(regionCount + 2, -2), regionCount_(regionCount)
{
    pfiCrcMakeTable(crcTable_);
}

BackupFileStore::~BackupFileStore() { closeAll(); }

std::string BackupFileStore::fileName(std::uint32_t region)
{
    char name[32];
    std::snprintf(name, sizeof name, "sram_%03u.bin", region);
    return name;
}

std::string BackupFileStore::sumsName(int copy)
{
    char name[32];
    std::snprintf(name, sizeof name, "sram_copy%d.crc", copy);
    return name;
}

std::string BackupFileStore::nameOf(std::uint32_t index) const
{
    return index < regionCount_ ? fileName(index) : sumsName(int(index - regionCount_));
}

void BackupFileStore::closeAll()
{
    for (int& fd : fds_) {
        if (fd >= 0)
            io_.close(fd);
        fd = -1;
    }
    std::fill(lengths_.begin(), lengths_.end(), -2);
    // Nothing is synced here, so a caller that needs its last writes durable must run barrier()
    // before closing.
    pending_.clear();
}

int BackupFileStore::openFor(std::uint32_t region, bool create)
{
    if (fds_[region] >= 0)
        return fds_[region];
    if (folder_.empty()) {
        if (create && !files_.ensureFolder(kSaveFolder))
            return -1;
        folder_ = files_.folderOf(kSaveFolder);
        if (folder_.empty())
            return -1;
    }
    const std::string path = folder_ + nameOf(region);
    int fd = io_.open(path.c_str(), FileIo::Open::ReadWrite);
    // Trying a plain open first tells a new file from an existing one; only a new one obliges
    // barrier() to sync the folder.
    if (fd < 0 && create) {
        fd = io_.open(path.c_str(), FileIo::Open::ReadWriteCreate);
        newEntries_ = newEntries_ || fd >= 0;
    }
    if (fd < 0) {
        if (!create)
            folder_.clear(); // the folder may appear later; look again on the next open
        return -1;
    }
    fds_[region] = fd;
    lengths_[region] = -2;
    return fd;
}

std::int64_t BackupFileStore::length(std::uint32_t region)
{
    if (lengths_[region] != -2)
        return lengths_[region];
    const int fd = openFor(region, false);
    std::int64_t n = -1;
    if (fd < 0 || io_.fileSize(fd, &n) != 0)
        return -1; // not cached: a missing file may still be created later
    lengths_[region] = n;
    return n;
}

bool BackupFileStore::read(std::uint32_t region, void* buffer, std::uint32_t size)
{
    // length() must run first because it also opens the file; a known length goes with an open
    // handle.
    return length(region) == std::int64_t(size) && readFully(io_, fds_[region], buffer, size, 0);
}

bool BackupFileStore::write(std::uint32_t region, std::uint32_t offset, const void* data, std::uint32_t n)
{
    const int fd = openFor(region, true);
    if (fd < 0)
        return false;
    // Listed once however many writes follow, so barrier() syncs the file a single time.
    if (std::find(pending_.begin(), pending_.end(), region) == pending_.end())
        pending_.push_back(region);
    if (!writeFully(io_, fd, data, n, offset)) {
        // What reached the file is unknown; drop the handle so the next write starts afresh.
        io_.close(fd);
        fds_[region] = -1;
        lengths_[region] = -2;
        return false;
    }
    // Writing 10 bytes at 95 in a file of 100 gives max(100, 105) = 105. An unknown length stays
    // unknown, since the end of this write does not tell where the file ends.
    if (lengths_[region] >= 0)
        lengths_[region] = std::max<std::int64_t>(lengths_[region], std::int64_t(offset) + n);
    return true;
}

bool BackupFileStore::trim(std::uint32_t region, std::uint32_t size)
{
    const std::int64_t n = length(region);
    // For size 100, a file of 100 bytes succeeds untouched, while one of 80 or a missing one (-1)
    // fails; only a longer one is cut.
    if (n <= std::int64_t(size))
        return n == std::int64_t(size);
    if (io_.truncate(fds_[region], size) != 0) {
        lengths_[region] = -2;
        return false;
    }
    lengths_[region] = size;
    return true;
}

bool BackupFileStore::empty(std::uint32_t region)
{
    const int fd = openFor(region, true);
    if (fd < 0 || io_.truncate(fd, 0) != 0) {
        lengths_[region] = -2;
        return false;
    }
    lengths_[region] = 0;
    // Cutting the file counts as a write, so the next barrier covers it too.
    if (std::find(pending_.begin(), pending_.end(), region) == pending_.end())
        pending_.push_back(region);
    return true;
}

bool BackupFileStore::barrier()
{
    bool ok = true;
    if (durable_) {
        for (const std::uint32_t region : pending_) {
            // A region whose last write failed has no handle and is skipped. One failed sync does
            // not stop the others from being tried.
            if (fds_[region] >= 0 && io_.sync(fds_[region]) != 0) {
                // The kernel reports a lost write-back once and drops the pages: what the
                // file holds on the disk is unknown now, whatever a read shows.
                lengths_[region] = -2;
                ok = false;
            }
        }
        // A file created since the last barrier is found after a power cut only once its
        // folder entry is stored.
        if (newEntries_ && !folder_.empty()) {
            if (io_.syncDirectory(folder_.c_str()) == 0)
                newEntries_ = false;
            else
                ok = false;
        }
    }
    // Cleared even after a failure, so a later barrier does not retry these files and the caller
    // must act on the false result. A failed folder sync is retried, as newEntries_ stays set.
    pending_.clear();
    return ok;
}

// Returns 0 when the file is missing or cannot be examined, -1 when it fails a check and 1 when it
// is valid; sums is filled only for 1.
int BackupFileStore::readSums(int copy, std::uint32_t* sums, std::uint32_t count)
{
    const std::uint32_t index = regionCount_ + std::uint32_t(copy);
    const std::int64_t n = length(index);
    if (n < 0)
        return 0;
    // Head, sums and closing CRC: 100 sums make 12 + 400 + 4 = 416 bytes, and another length is
    // refused before anything is parsed.
    std::vector<std::uint8_t> bytes(kSumsHead + 4 * std::size_t(count) + 4);
    if (n != std::int64_t(bytes.size()) || !readFully(io_, fds_[index], bytes.data(), bytes.size(), 0))
        return -1;
    const std::size_t body = bytes.size() - 4;
    if (std::memcmp(bytes.data(), kSumsMagic, 4) != 0 || le::get32(&bytes[4]) != kSumsVersion ||
        le::get32(&bytes[8]) != count || le::get32(&bytes[body]) != pfiCrcCalc(crcTable_, int(body), bytes.data(), 0))
        return -1;
    for (std::uint32_t i = 0; i < count; ++i)
        sums[i] = le::get32(&bytes[kSumsHead + 4 * i]);
    return 1;
}

bool BackupFileStore::writeSums(int copy, const std::uint32_t* sums, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes(kSumsHead + 4 * std::size_t(count) + 4);
    std::memcpy(bytes.data(), kSumsMagic, 4);
    le::put32(&bytes[4], kSumsVersion);
    le::put32(&bytes[8], count);
    for (std::uint32_t i = 0; i < count; ++i)
        le::put32(&bytes[kSumsHead + 4 * i], sums[i]);
    const std::size_t body = bytes.size() - 4;
    // Computed last because it covers the head and every sum before it.
    le::put32(&bytes[body], pfiCrcCalc(crcTable_, int(body), bytes.data(), 0));
    const std::uint32_t index = regionCount_ + std::uint32_t(copy);
    // The trim removes the tail of a longer earlier file, which readSums would otherwise refuse
    // for its length.
    return write(index, 0, bytes.data(), std::uint32_t(bytes.size())) && trim(index, std::uint32_t(bytes.size()));
}

} // namespace app
