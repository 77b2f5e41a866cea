// Two-slot commit file of the PC-mode backup: build, write and sync a slot; read both back.
#include "cabinet/BackupJournal_c.h"

#include "cabinet/FileIo.h"
#include "cabinet/LittleEndian.h"
#include "platform/PfCommon.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {

constexpr std::uint32_t kHeader = 64, kVersion = 1, kBootField = 40;
constexpr std::uint8_t kMagic[4] = {'M', 'S', 'W', 'B'};

std::uint32_t crcOf(const std::uint32_t table[256], const std::uint8_t* slot, std::uint32_t setSize)
{
    return pfiCrcCalc(table, int(setSize), slot + kHeader, pfiCrcCalc(table, 60, slot, 0));
}

} // namespace

BackupJournal::BackupJournal(FileIo& io, std::string folder, std::uint32_t setSize, std::string bootId)
    : io_(io), path_(std::move(folder) + kFileName), setSize_(setSize),
      slotSize_((kHeader + setSize + 4095) / 4096 * 4096), bootId_(std::move(bootId)), buffer_(slotSize_, 0)
{
    bootId_.resize(std::min<std::size_t>(bootId_.size(), kBootField));
    pfiCrcMakeTable(crcTable_);
}

BackupJournal::~BackupJournal()
{
    if (fd_ >= 0)
        io_.close(fd_);
}

bool BackupJournal::openFile()
{
    if (fd_ >= 0)
        return true;
    fd_ = io_.open(path_.c_str(), FileIo::Open::ReadWrite);
    if (fd_ >= 0)
        return true;
    // Made whole once, with its folder entry, so that every later commit rewrites allocated
    // blocks in place and its fdatasync has no metadata to store.
    fd_ = io_.open(path_.c_str(), FileIo::Open::ReadWriteCreate);
    if (fd_ < 0)
        return false;
    const std::vector<std::uint8_t> zeros(2 * std::size_t(slotSize_), 0);
    const std::string folder = path_.substr(0, path_.size() - std::strlen(kFileName));
    if (!writeFully(io_, fd_, zeros.data(), zeros.size(), 0) || io_.sync(fd_) != 0 ||
        io_.syncDirectory(folder.c_str()) != 0) {
        io_.close(fd_);
        fd_ = -1;
        io_.remove(path_.c_str()); // made again, whole, at the next commit
        return false;
    }
    return true;
}

std::vector<BackupJournal::Commit> BackupJournal::load()
{
    std::vector<Commit> found;
    int slots[2] = {-1, -1};
    if (fd_ < 0) {
        fd_ = io_.open(path_.c_str(), FileIo::Open::ReadWrite);
        if (fd_ < 0)
            return found;
    }
    for (int s = 0; s < 2; ++s) {
        // Only the bytes a commit writes: the rest of a slot is padding the file may lack.
        std::vector<std::uint8_t> slot(kHeader + setSize_);
        if (!readFully(io_, fd_, slot.data(), slot.size(), std::int64_t(s) * slotSize_))
            continue;
        if (std::memcmp(slot.data(), kMagic, 4) != 0 || le::get32(&slot[4]) != kVersion ||
            le::get32(&slot[56]) != setSize_ || le::get32(&slot[60]) != crcOf(crcTable_, slot.data(), setSize_))
            continue;
        Commit c;
        c.sequence = le::get64(&slot[8]);
        const char* boot = reinterpret_cast<const char*>(&slot[16]);
        c.sameBoot = !bootId_.empty() && std::string(boot, strnlen(boot, kBootField)) == bootId_;
        c.set.assign(slot.begin() + kHeader, slot.begin() + kHeader + setSize_);
        slots[found.size()] = s;
        found.push_back(std::move(c));
    }
    if (found.size() == 2 && found[1].sequence > found[0].sequence) {
        std::swap(found[0], found[1]);
        std::swap(slots[0], slots[1]);
    }
    durableSlot_ = slots[0];
    olderSlot_ = slots[1];
    sequence_ = found.empty() ? 0 : found[0].sequence;
    return found;
}

// A commit whose fdatasync failed still reads back from the page cache, so the newest
// valid slot may not be on the disk: the next commit goes into it, keeping the other one,
// the newest known stored. With one valid slot, the next commit goes into the other anyway.
void BackupJournal::rewriteNewest()
{
    if (olderSlot_ >= 0)
        durableSlot_ = olderSlot_;
    olderSlot_ = -1;
}

bool BackupJournal::commit(const std::uint8_t* set)
{
    if (!openFile())
        return false;
    const int slot = durableSlot_ == 0 ? 1 : 0;
    std::uint8_t* p = buffer_.data();
    std::memcpy(p, kMagic, 4);
    le::put32(p + 4, kVersion);
    le::put64(p + 8, sequence_ + 1);
    std::memset(p + 16, 0, kBootField);
    std::memcpy(p + 16, bootId_.data(), bootId_.size());
    le::put32(p + 56, setSize_);
    std::memcpy(p + kHeader, set, setSize_);
    le::put32(p + 60, crcOf(crcTable_, p, setSize_));
    if (!writeFully(io_, fd_, p, kHeader + setSize_, std::int64_t(slot) * slotSize_) || io_.sync(fd_) != 0)
        return false; // the slot is unknown now; the next commit rewrites it
    durableSlot_ = slot;
    olderSlot_ = -1;
    ++sequence_;
    return true;
}

} // namespace app
