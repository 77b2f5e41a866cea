// The PC-mode write-back's commit record: the whole backup set in one of two slots of one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FileIo;

// A changed frame is stored by one write and one fdatasync of this file; the block files
// are then brought to it without syncs. Each slot holds a whole set with a sequence number,
// the boot it was written in and a CRC-32, so a torn or lost slot reads as invalid on its own
// and the other slot still holds the commit before it.
//
// Slot layout (little-endian): 0 magic "MSWB", 4 u32 version 1, 8 u64 sequence, 16 boot id
// (40 bytes of text, zero-padded), 56 u32 set length, 60 u32 CRC-32 (zlib) of bytes 0-59 and
// the set, 64 the set. Slot 1 starts at the slot size: 64 + set length rounded up to 4096.
class BackupJournal {
public:
    static constexpr const char* kFileName = "writeback.jnl";

    // folder ends in '/'; setSize is the byte count of every set.
    BackupJournal(FileIo& io, std::string folder, std::uint32_t setSize, std::string bootId);
    ~BackupJournal();
    BackupJournal(const BackupJournal&) = delete;
    BackupJournal& operator=(const BackupJournal&) = delete;

    struct Commit {
        std::uint64_t sequence = 0;
        bool sameBoot = false; // written since this boot: the block files' page cache is whole
        std::vector<std::uint8_t> set;
    };
    // The valid slots, newest first (none when the file is missing or both are invalid).
    std::vector<Commit> load();
    // Stores the set in the slot that does not hold the newest commit known durable; true
    // once it is synced. After a failure the same slot is used again: the other one still
    // holds the last good commit.
    bool commit(const std::uint8_t* set);
    // After load(): the newest valid slot may not be on the disk (see the .cpp); the next
    // commit rewrites it and keeps the other.
    void rewriteNewest();
    std::uint32_t slotSize() const { return slotSize_; }

private:
    bool openFile();

    FileIo& io_;
    std::string path_;
    std::uint32_t setSize_;
    std::uint32_t slotSize_;
    std::string bootId_;
    int fd_ = -1;
    int durableSlot_ = -1; // slot of the newest commit known durable
    int olderSlot_ = -1;   // after load(): the slot of the commit before the newest
    std::uint64_t sequence_ = 0;
    std::vector<std::uint8_t> buffer_; // one slot, built in place
    std::uint32_t crcTable_[256];
};

} // namespace app
