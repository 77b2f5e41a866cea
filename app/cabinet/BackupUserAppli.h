// The backup manager: the 29 blocks, their two-copy layout, the start-up restore and the per-frame write-back.
#pragma once

#include "cabinet/WriteBackGate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class BackupMemory;
class BackupCommon;
class BackupSettingVersion;
class BackupSysMeter;
class BackupFileStore;
class BackupJournal;
class BackupRegionStore;
class BackupSramStore;
class FileIo;

// Index of a block in the manager's list; title t's family starts at 4 + 5t.
enum BackupBlockIndex : std::uint32_t {
    BackupBlockCommon = 0,
    BackupBlockSettingVersion = 1,
    BackupBlockSysMeter = 2,
    BackupBlockSysReserved = 3,
    BackupBlockCount = 29,
};
enum BackupTitleBlock : std::uint32_t { TitleBlockCommon = 0, TitleBlockMeter, TitleBlockLastGame, TitleBlockSetting, TitleBlockReserved };
constexpr std::uint32_t titleBlockIndex(std::uint32_t title, std::uint32_t kind) { return 4 + 5 * title + kind; }

// Slot sizes and SRAM offsets of the two-copy layout (region 2i is copy 1 of block i).
struct BackupRegionLayout {
    static constexpr std::uint32_t kSramStart = 0x4000;
    static constexpr std::uint32_t kHeaderSize = 8; // CRC-32 and record id in front of the data
    static constexpr std::uint32_t kUnit = 512;
    static constexpr std::uint32_t slot(std::uint32_t dataBytes)
    {
        return (dataBytes + kHeaderSize + kUnit - 1) / kUnit * kUnit;
    }
};

struct BackupConfig {
    bool usePf = false;       // the setting "UsePf" is 1
    std::string saveFilePath; // the setting "SaveFilePath"
    std::string gameId;       // the setting "GameID"
    FileIo* io = nullptr;     // file calls; null for the real file system
    bool durableWrites = true; // PC mode: commit each changed frame with an fdatasync first
    // PC mode with durable writes: the frame thread hands each changed set to a writer thread
    // and never waits on the disk; what must follow a durable frame asks the gate.
    bool writerThread = false;
    std::function<void(int level, const char* text)> log; // 0 error, 1 warning, 2 information
    std::function<std::uint64_t()> clockMs; // a monotonic millisecond clock; null: the system's
};

class BackupUserAppli final : public WriteBackGate {
public:
    // The blocks of the start-up restore, the write-back and the dump: 0 to 28 without the
    // reserved ones, block 0 first.
    static const std::uint32_t kRestoreList[23];

    explicit BackupUserAppli(BackupConfig config);
    ~BackupUserAppli() override;
    BackupUserAppli(const BackupUserAppli&) = delete;
    BackupUserAppli& operator=(const BackupUserAppli&) = delete;

    bool initialize();
    void finalize();

    BackupMemory* getBlock(std::uint32_t index) const;
    BackupCommon* common() const;
    BackupSettingVersion* settingVersion() const;
    BackupSysMeter* sysMeter() const;

    // The start-up restore from the SRAM (platform flag and first read needed) or the PC files.
    bool restoreAll();
    bool restoreAllFromFiles();
    bool readEepromBlocks() { return true; }
    bool readEepromBlocksFromFiles() { return true; }
    // Platform form: false without the platform flag or when a region write failed.
    bool writeBackAll();
    // False when any file write failed; the pass stops there and nothing later is stamped.
    // With durable writes the changed set is first committed whole to the journal file
    // "save\writeback.jnl" (one write, one fdatasync); the block files then follow without
    // syncs, and a restart after a boot that may have lost them takes the journal's set.
    // With the writer thread the call only hands a changed set over and answers for the
    // newest store that finished; isStoredThrough() tells when this frame is durable.
    bool writeBackAllToFiles();
    // Waits until the writer thread has stored everything handed to it (at once without one).
    void waitForWriter();
    bool writeEepromBlocks() { return true; }
    bool writeEepromBlocksToFiles() { return true; }
    // The newest write-back through which every frame is durable (see WriteBackGate): a
    // change made before write-back n is stored once this reaches n.
    std::uint32_t storedWriteBacks() const { return std::uint32_t(storedThrough_); }
    std::uint64_t nextWriteBack() const override { return writeBacks_ + 1; }
    bool isStoredThrough(std::uint64_t n) const override { return storedThrough_ >= n; }
    // With the writer thread a store that has not finished within kHungStoreMs counts as
    // failed for money (a sync that hangs stores nothing), and after kStalledStoreMs as a
    // failed store for the error row as well (storesFrames()).
    bool isDurable() const override { return durable_ && !hung_; }
    bool storesFrames() const { return durable_ && !stalled_; }
    static constexpr std::uint64_t kHungStoreMs = 2000;
    static constexpr std::uint64_t kStalledStoreMs = 10000;
    bool setDefaultAll();
    bool dumpToFolder(const char* folder);

    // The calling thread's time in the write-backs since the last take, in microseconds: wall
    // (with what it waited for the disk) and CPU.
    struct WriteBackTime {
        std::uint32_t wallMicroseconds = 0;
        std::uint32_t cpuMicroseconds = 0;
    };
    WriteBackTime takeWriteBackTime();

    const std::vector<std::uint32_t>& activeList() const { return active_; }
    bool firstReadOk() const { return firstRead_ != 0; }
    bool platformMode() const { return platform_ != 0; }
    std::uint32_t recordId() const { return recordId_; }
    // SRAM byte offset of a region in the layout.
    std::uint32_t regionOffset(std::uint32_t region) const;
    std::uint32_t sramRegionCount() const { return sramRegions_; }

private:
    struct CopyState;
    void use(BackupRegionStore* store);
    bool restoreFromStore();
    bool readBlock1First();
    void fillActiveList();
    bool syncCopies();
    BackupJournal* journal(bool create);
    std::uint32_t setSize() const;
    void gatherSet(std::uint8_t* out) const;
    bool workingSetIs(const std::vector<std::uint8_t>& set) const;
    void loadSet(const std::vector<std::uint8_t>& set);
    bool commitAndSyncCopies();
    bool storeSet(std::vector<std::uint8_t>& set);
    void pointSourceAt(std::uint8_t* set);
    bool handToWriter();
    void stopWriter();
    struct Writer;
    void learnStores(const Writer& w);
    std::uint64_t nowMs() const;
    bool writeCopy(int copy);
    bool barrier();
    int selectedCopy();
    bool copyComplete(int copy);
    std::uint32_t blockSum(std::uint32_t block, const std::uint8_t* data) const;
    bool storeSums(int copy);
    bool checkSums(int copy);
    void log(int level, const char* text) const;

    BackupConfig config_;
    std::uint8_t platform_ = 0;
    std::vector<BackupMemory*> blocks_;
    std::vector<std::uint32_t> active_;
    std::uint32_t sramRegions_ = 0;
    std::uint32_t eepromRegions_ = 0;
    std::uint8_t* commonRecord_ = nullptr;
    std::uint8_t firstRead_ = 0;
    std::uint32_t recordId_ = 0;
    std::vector<std::uint32_t> offsets_; // per region
    std::unique_ptr<BackupFileStore> fileStore_;
    std::unique_ptr<BackupSramStore> sramStore_;
    BackupRegionStore* store_ = nullptr; // the store the copy states describe
    std::unique_ptr<CopyState> copies_[2];
    // Where each block's bytes to store come from: its working copy, or with the writer
    // thread the set it is storing (only that thread then touches the files).
    std::vector<std::uint8_t*> source_;
    std::uint64_t writeBacks_ = 0;    // write-backs asked for, one a frame
    std::uint64_t storedThrough_ = 0; // see storedWriteBacks()
    bool durable_ = true;
    bool hung_ = false, stalled_ = false; // see isDurable()
    std::uint64_t progressAt_ = 0;        // when the writer was last seen caught up or finishing a store
    std::uint64_t progressStoredAt_ = 0;  // the writer's newest stored write-back then
    std::unique_ptr<Writer> writer_;
    std::vector<std::uint8_t> handed_;  // the newest set handed to the writer
    std::uint64_t handedAt_ = 0;        // the write-back that handed it
    std::unique_ptr<BackupJournal> journal_;
    bool journalled_ = false;                    // PC mode with durable writes
    std::vector<std::uint8_t> committed_;        // the newest commit's set (empty: none known)
    std::vector<std::uint8_t> bootCommit_;       // a commit of an earlier boot, until the restore
    std::vector<std::uint8_t> setBuffer_;
    WriteBackTime writeBackTime_;
    std::uint32_t crcTable_[256];
};

} // namespace app
