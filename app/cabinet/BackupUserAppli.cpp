// Block layout, copy choice at restore and the ordered two-copy write-back of the backup manager.
#include "cabinet/BackupUserAppli.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupFileStore_c.h"
#include "cabinet/BackupJournal_c.h"
#include "cabinet/BackupSramStore_c.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/FileAccess.h"
#include "cabinet/FileIo.h"
#include "cabinet/TitleBackupBlocks.h"
#include "platform/PfCommon.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime> // clock_gettime
#include <mutex>
#include <thread>

namespace app {

const std::uint32_t BackupUserAppli::kRestoreList[23] = {0,  1,  2,  4,  5,  6,  7,  9,  10, 11, 12, 14,
                                                         15, 16, 17, 19, 20, 21, 22, 24, 25, 26, 27};

namespace {

constexpr std::uint32_t kListSize = 23;
constexpr std::uint32_t kSystemAreaEnd = 0x10000;
constexpr std::uint32_t kTitleAreaSize = 0x6000;

std::uint32_t regionOf(std::uint32_t block, int copy) { return 2 * block + std::uint32_t(copy); }

std::uint64_t microsecondsOf(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::uint64_t(t.tv_sec) * 1000000u + std::uint64_t(t.tv_nsec) / 1000u;
}

// Adds a write-back's wall and CPU time to the running totals when it ends.
class WriteBackTimer {
public:
    explicit WriteBackTimer(BackupUserAppli::WriteBackTime& total)
        : total_(total), wall_(microsecondsOf(CLOCK_MONOTONIC)), cpu_(microsecondsOf(CLOCK_THREAD_CPUTIME_ID))
    {
    }
    ~WriteBackTimer()
    {
        total_.wallMicroseconds += std::uint32_t(microsecondsOf(CLOCK_MONOTONIC) - wall_);
        total_.cpuMicroseconds += std::uint32_t(microsecondsOf(CLOCK_THREAD_CPUTIME_ID) - cpu_);
    }

private:
    BackupUserAppli::WriteBackTime& total_;
    std::uint64_t wall_, cpu_;
};

} // namespace

// What the manager knows each copy holds on disk: per block the last image written or read
// there, and the write tag in that copy's block 0 (-1 unknown).
struct BackupUserAppli::CopyState {
    std::vector<std::vector<std::uint8_t>> image;
    std::vector<std::uint8_t> known;
    int tag = -1;
    // Per block the CRC-32 of image (block 0 without its write tag), and the sums the store
    // is known to keep for this copy (valid when sumsKept).
    std::vector<std::uint32_t> sums;
    std::vector<std::uint32_t> keptSums = std::vector<std::uint32_t>(kListSize, 0);
    bool sumsKept = false;
    // Found at the restore with a block that fails its kept CRC: not a copy a restore may
    // take until it is written again.
    bool damaged = false;
    // A barrier failed since this copy was last stored whole: what a read of it shows may
    // not be what the disk holds, so nothing it reports is trusted until it is rewritten.
    bool suspect = false;

    explicit CopyState(const std::vector<BackupMemory*>& blocks)
        : image(blocks.size()), known(blocks.size(), 0), sums(blocks.size(), 0)
    {
        for (std::size_t i = 0; i < blocks.size(); ++i)
            image[i].resize(blocks[i]->getSize());
    }
    bool matches(const std::uint8_t* data, std::uint32_t size, std::uint32_t index) const
    {
        return known[index] && std::memcmp(image[index].data(), data, size) == 0;
    }
};

// The thread that stores handed sets: the journal commit with its sync, then the block
// files. It holds the mutex only to take a set or to report one, never over the disk, so
// the frame thread that hands the next set never waits for a sync. A newer set handed while
// one is stored replaces the one still waiting: it holds all of that one's changes.
struct BackupUserAppli::Writer {
    std::mutex mutex;
    std::condition_variable work, idle;
    std::vector<std::uint8_t> pending, storing;
    std::uint64_t pendingAt = 0; // the write-back that handed pending
    std::uint64_t storedAt = 0;  // the write-back whose set was stored last
    bool hasPending = false, busy = false, failed = false, stop = false;
    std::thread thread;

    void run(BackupUserAppli& owner)
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return hasPending || stop; });
            if (!hasPending)
                return;
            const std::uint8_t tag = storing[0]; // the block files' write tag is this thread's
            storing.swap(pending);
            storing[0] = tag;
            const std::uint64_t at = pendingAt;
            hasPending = false;
            busy = true;
            lock.unlock();
            const bool ok = owner.storeSet(storing);
            lock.lock();
            busy = false;
            failed = !ok;
            if (ok)
                storedAt = at;
            idle.notify_all();
        }
    }
};

BackupUserAppli::BackupUserAppli(BackupConfig config) : config_(std::move(config)) { pfiCrcMakeTable(crcTable_); }

// The write tag is left out of block 0's sum: it alone chooses between two whole copies and
// changes on its own, so a frame that stores nothing new rewrites no sums.
std::uint32_t BackupUserAppli::blockSum(std::uint32_t block, const std::uint8_t* data) const
{
    const std::uint32_t skip = block == BackupBlockCommon ? 1 : 0;
    return pfiCrcCalc(crcTable_, int(blocks_[block]->getSize() - skip), data + skip, 0);
}

// The copy's sums go to the store before the write that lets a restore take the copy, so a
// copy a restore would take always has its sums stored.
bool BackupUserAppli::storeSums(int c)
{
    if (store_->checksummed())
        return true;
    CopyState& copy = *copies_[c];
    std::vector<std::uint32_t> sums(kListSize);
    for (std::uint32_t pos = 0; pos < kListSize; ++pos)
        sums[pos] = copy.sums[kRestoreList[pos]];
    if (copy.sumsKept && sums == copy.keptSums)
        return true;
    copy.sumsKept = false;
    if (!store_->writeSums(c, sums.data(), kListSize))
        return false;
    copy.keptSums = std::move(sums);
    copy.sumsKept = true;
    return true;
}

// A copy whose kept sums do not match what it holds is damaged (a store written before the
// sums were kept has none and is read as before).
bool BackupUserAppli::checkSums(int c)
{
    CopyState& copy = *copies_[c];
    for (const std::uint32_t b : kRestoreList)
        if (copy.known[b])
            copy.sums[b] = blockSum(b, copy.image[b].data());
    copy.sumsKept = false;
    if (store_->checksummed())
        return true;
    std::vector<std::uint32_t> kept(kListSize);
    const int found = store_->readSums(c, kept.data(), kListSize);
    if (found == 0)
        return true;
    bool good = found > 0;
    for (std::uint32_t pos = 0; good && pos < kListSize; ++pos)
        good = !copy.known[kRestoreList[pos]] || copy.sums[kRestoreList[pos]] == kept[pos];
    if (found > 0) {
        copy.keptSums = std::move(kept);
        copy.sumsKept = true;
    }
    return good;
}

BackupUserAppli::~BackupUserAppli() { finalize(); }

void BackupUserAppli::stopWriter()
{
    if (!writer_)
        return;
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->stop = true;
    }
    writer_->work.notify_all();
    writer_->thread.join(); // what was handed is stored first: a clean exit keeps the last frame
    durable_ = !writer_->failed;
    hung_ = stalled_ = false;
    if (durable_ && writer_->storedAt >= handedAt_)
        storedThrough_ = writeBacks_;
    writer_.reset();
    handed_.clear();
    pointSourceAt(nullptr);
}

void BackupUserAppli::log(int level, const char* text) const
{
    if (config_.log)
        config_.log(level, text);
}

bool BackupUserAppli::initialize()
{
    firstRead_ = 1;
    blocks_.push_back(new BackupCommon);
    blocks_.push_back(new BackupSettingVersion);
    blocks_.push_back(new BackupSysMeter);

    auto twiceSlots = [this](std::size_t from, std::uint32_t start) {
        for (std::size_t i = from; i < blocks_.size(); ++i)
            start += 2 * BackupRegionLayout::slot(blocks_[i]->getSize());
        return start;
    };
    auto* sysReserved = new BackupSysReserved;
    sysReserved->setLayoutSize((kSystemAreaEnd - twiceSlots(0, BackupRegionLayout::kSramStart)) / 2 -
                               BackupRegionLayout::kHeaderSize);
    blocks_.push_back(sysReserved);

    for (std::uint32_t t = 0; t < TitleCount; ++t) {
        const std::size_t first = blocks_.size();
        switch (t) {
        case TitleZPR:
            blocks_.insert(blocks_.end(), {new BackupZPR_Common, new BackupZPR_Meter, new BackupZPR_LastGame,
                                           new BackupZPR_Setting});
            break;
        case TitleNCT:
            blocks_.insert(blocks_.end(), {new BackupNCT_Common, new BackupNCT_Meter, new BackupNCT_LastGame,
                                           new BackupNCT_Setting});
            break;
        case TitleMSC:
            blocks_.insert(blocks_.end(), {new BackupMSC_Common, new BackupMSC_Meter, new BackupMSC_LastGame,
                                           new BackupMSC_Setting});
            break;
        case TitleRGN:
            blocks_.insert(blocks_.end(), {new BackupRGN_Common, new BackupRGN_Meter, new BackupRGN_LastGame,
                                           new BackupRGN_Setting});
            break;
        default:
            blocks_.insert(blocks_.end(), {new BackupDCP_Common, new BackupDCP_Meter, new BackupDCP_LastGame,
                                           new BackupDCP_Setting});
            break;
        }
        BackupSysReserved* reserved = t == TitleZPR   ? static_cast<BackupSysReserved*>(new BackupZPR_Reserved)
                                      : t == TitleNCT ? static_cast<BackupSysReserved*>(new BackupNCT_Reserved)
                                      : t == TitleMSC ? static_cast<BackupSysReserved*>(new BackupMSC_Reserved)
                                      : t == TitleRGN ? static_cast<BackupSysReserved*>(new BackupRGN_Reserved)
                                                      : static_cast<BackupSysReserved*>(new BackupDCP_Reserved);
        reserved->setLayoutSize((kTitleAreaSize - twiceSlots(first, 0)) / 2 - BackupRegionLayout::kHeaderSize);
        blocks_.push_back(reserved);
    }

    pointSourceAt(nullptr);
    std::uint32_t offset = BackupRegionLayout::kSramStart;
    for (BackupMemory* block : blocks_) {
        block->regionId = sramRegions_;
        sramRegions_ += 2;
        for (int copy = 0; copy < 2; ++copy) {
            offsets_.push_back(offset);
            offset += BackupRegionLayout::slot(block->getSize());
        }
    }
    setDefaultAll();

    for (std::size_t i = 0; i < 4 && i < config_.gameId.size(); ++i)
        recordId_ |= std::uint32_t(std::uint8_t(config_.gameId[i])) << (24 - 8 * i);

    // The journal makes a frame durable; the block files it is applied to need no syncs.
    journalled_ = !config_.usePf && config_.durableWrites;
    fileStore_ = std::make_unique<BackupFileStore>(config_.saveFilePath, config_.io, sramRegions_,
                                                   config_.durableWrites && !journalled_);
    if (config_.usePf) {
        platform_ = 1;
        std::vector<std::uint32_t> sizes;
        for (const BackupMemory* block : blocks_)
            sizes.push_back(block->getSize());
        sramStore_ = std::make_unique<BackupSramStore>();
        sramStore_->setup(sizes, config_.gameId.c_str()); // a refusal is logged by the arcade layer
        use(sramStore_.get());
    } else {
        use(fileStore_.get());
    }
    firstRead_ = readBlock1First() ? 1 : 0;
    if (BackupJournal* j = journalled_ ? journal(false) : nullptr) {
        // Written in an earlier boot: the block files may have lost what the cache held, so
        // the commit is the stored set, block 1 included.
        std::vector<BackupJournal::Commit> commits = j->load();
        if (!commits.empty()) {
            committed_ = commits[0].set;
            if (!commits[0].sameBoot) {
                bootCommit_ = std::move(commits[0].set);
                BackupMemory& block1 = *blocks_[BackupBlockSettingVersion];
                std::memcpy(block1.data(), bootCommit_.data() + blocks_[BackupBlockCommon]->getSize(),
                            block1.getSize());
                block1.syncShadow();
                firstRead_ = 1;
            }
        }
    }
    commonRecord_ = blocks_[BackupBlockCommon]->data();

    if (settingVersion()->getSelectedGame() >= TitleCount) {
        log(1, "[BackupUserAppli] selectGame first read warning!");
        firstRead_ = 0;
        settingVersion()->setSelectedGame(0);
    }
    fillActiveList();

    // Layout report with the unit the store rounds to (the board's SRAM alignment on the
    // platform). The running offset of each kind starts at its area (SRAM 0x4000).
    char line[128];
    const std::uint32_t unit = store_->unit();
    std::uint32_t sram = BackupRegionLayout::kSramStart, dataBytes = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const BackupMemory* b = blocks_[i];
        const std::uint32_t slot = (b->getSize() + BackupRegionLayout::kHeaderSize + unit - 1) / unit * unit;
        const std::uint32_t twice = 2 * slot;
        std::snprintf(line, sizeof line, "[BackupUserAppli] Type:%2d ID:%2u %05x:%05x(%05x)", b->eepromFlag,
                      b->regionId, sram, b->getSize() + BackupRegionLayout::kHeaderSize, twice);
        log(2, line);
        sram += twice;
        const bool reserved = i == 3 || (i >= 4 && (i - 4) % 5 == 4);
        if (reserved) {
            const double area = double(dataBytes + twice);
            std::snprintf(line, sizeof line, "[BackupUserAppli] This game block use %6.2f%%",
                          area > 0 ? 100.0 * dataBytes / area : 100.0);
            log(2, line);
            dataBytes = 0;
        } else {
            dataBytes += twice;
        }
    }
    std::snprintf(line, sizeof line, "[BackupUserAppli] Type:%2d Total Size:%06x", 0, sram);
    log(2, line);
    std::snprintf(line, sizeof line, "[BackupUserAppli] Type:%2d Total Size:%06x", 1, 0x1000u);
    log(2, line);
    return true;
}

void BackupUserAppli::finalize()
{
    stopWriter();
    store_ = nullptr;
    journal_.reset();
    fileStore_.reset();
    sramStore_.reset(); // shuts the arcade layer's backup manager down
    for (BackupMemory* block : blocks_)
        delete block;
    blocks_.clear();
    active_.clear();
    commonRecord_ = nullptr;
}

BackupMemory* BackupUserAppli::getBlock(std::uint32_t index) const { return blocks_[index]; }
BackupCommon* BackupUserAppli::common() const { return static_cast<BackupCommon*>(blocks_[BackupBlockCommon]); }
BackupSettingVersion* BackupUserAppli::settingVersion() const
{
    return static_cast<BackupSettingVersion*>(blocks_[BackupBlockSettingVersion]);
}
BackupSysMeter* BackupUserAppli::sysMeter() const { return static_cast<BackupSysMeter*>(blocks_[BackupBlockSysMeter]); }

std::uint32_t BackupUserAppli::regionOffset(std::uint32_t region) const { return offsets_.at(region); }

bool BackupUserAppli::setDefaultAll()
{
    if (blocks_.empty())
        return false;
    for (BackupMemory* block : blocks_)
        block->setDefault();
    return true;
}

bool BackupUserAppli::readBlock1First()
{
    // Copy 1 first, then copy 2. A copy naming no title cannot be what was stored whole, so the
    // other copy is tried before the selected title is given up.
    BackupSettingVersion* block = settingVersion();
    std::vector<std::uint8_t> buffer(block->getSize());
    bool found = false;
    for (int copy = 0; copy < 2; ++copy) {
        if (!store_->read(regionOf(BackupBlockSettingVersion, copy), buffer.data(), block->getSize()))
            continue;
        if (!found || buffer[98] < TitleCount) {
            std::memcpy(block->data(), buffer.data(), buffer.size());
            block->syncShadow();
            found = true;
        }
        if (block->getSelectedGame() < TitleCount)
            break;
    }
    return found;
}

void BackupUserAppli::fillActiveList()
{
    active_ = {0, 1, 2};
    std::uint32_t title = settingVersion()->getSelectedGame();
    if (title >= TitleCount)
        title = 0;
    for (std::uint32_t k = 0; k < 4; ++k)
        active_.push_back(titleBlockIndex(title, k));
}

void BackupUserAppli::use(BackupRegionStore* store)
{
    if (store == store_)
        return;
    store_ = store;
    for (auto& copy : copies_)
        copy = std::make_unique<CopyState>(blocks_); // nothing known yet of this store's copies
}

bool BackupUserAppli::restoreAll()
{
    if (blocks_.empty() || !platform_ || !sramStore_)
        return false;
    use(sramStore_.get());
    return restoreFromStore();
}

bool BackupUserAppli::restoreAllFromFiles()
{
    if (blocks_.empty() || !fileStore_)
        return false;
    stopWriter();
    use(fileStore_.get());
    return restoreFromStore();
}

bool BackupUserAppli::restoreFromStore()
{
    if (!firstRead_)
        return false;
    bool complete[2] = {true, true};
    int tags[2] = {-1, -1};
    for (int c = 0; c < 2; ++c) {
        CopyState& copy = *copies_[c];
        for (const std::uint32_t b : kRestoreList) {
            const std::uint32_t size = blocks_[b]->getSize();
            copy.known[b] = store_->read(regionOf(b, c), copy.image[b].data(), size) ? 1 : 0;
            complete[c] = complete[c] && copy.known[b];
        }
        copy.tag = copy.known[BackupBlockCommon] ? copy.image[BackupBlockCommon][0] : -1;
        tags[c] = copy.tag;
        copy.damaged = !checkSums(c) && complete[c];
        if (copy.damaged) {
            char line[96];
            std::snprintf(line, sizeof line, "[BackupUserAppli] copy %d fails its CRC check: not used", c + 1);
            log(1, line);
            complete[c] = false;
        }
    }
    int chosen;
    if (!bootCommit_.empty())
        chosen = -1; // the journal's set, whatever the block files show
    else if (complete[0] && complete[1])
        chosen = tags[0] != tags[1] ? 0 : 1;
    else if (complete[0] || complete[1])
        chosen = complete[0] ? 0 : 1;
    else
        return false;
    // The first read may have passed a copy naming no title over; the set restored
    // must name one as well, or it is not what was stored whole.
    const std::uint8_t title = chosen < 0 ? bootCommit_[blocks_[BackupBlockCommon]->getSize() + 98]
                                          : copies_[chosen]->image[BackupBlockSettingVersion][98];
    if (title >= TitleCount) {
        log(1, "[BackupUserAppli] restored set names no title");
        return false;
    }

    if (chosen < 0) {
        loadSet(bootCommit_);
        bootCommit_.clear();
        committed_.clear(); // committed again in this boot, so that its block files count again
    } else {
        for (const std::uint32_t b : kRestoreList) {
            std::memcpy(blocks_[b]->data(), copies_[chosen]->image[b].data(), blocks_[b]->getSize());
            blocks_[b]->syncShadow();
        }
        if (journalled_ && journal_ && !committed_.empty() && !workingSetIs(committed_)) {
            // In the boot that wrote it, the newest commit reads back even when its sync
            // failed (the page cache keeps it); block files that never reached it say it may
            // not be on the disk. The restored set goes into its slot, the other one is kept.
            journal_->rewriteNewest();
            committed_.clear();
        }
    }
    fillActiveList(); // the restored block 1 may name another title than the first read
    // Bring the other copy to the chosen set now: left stale, it could be taken at a later
    // restart and roll meters back.
    if (!(journalled_ ? commitAndSyncCopies() : syncCopies()))
        log(1, "[BackupUserAppli] could not store the restored set in both copies");
    return true;
}

std::uint32_t BackupUserAppli::setSize() const
{
    std::uint32_t n = 0;
    for (const std::uint32_t b : kRestoreList)
        n += blocks_[b]->getSize();
    return n;
}

// The set is the restore list's working copies end to end, in list order.
void BackupUserAppli::gatherSet(std::uint8_t* out) const
{
    for (const std::uint32_t b : kRestoreList) {
        std::memcpy(out, blocks_[b]->data(), blocks_[b]->getSize());
        out += blocks_[b]->getSize();
    }
}

// Block 0's first byte is the block files' write tag, which the journal does not order.
bool BackupUserAppli::workingSetIs(const std::vector<std::uint8_t>& set) const
{
    const std::uint8_t* p = set.data();
    for (const std::uint32_t b : kRestoreList) {
        const std::uint32_t skip = b == BackupBlockCommon ? 1 : 0;
        if (std::memcmp(p + skip, blocks_[b]->data() + skip, blocks_[b]->getSize() - skip) != 0)
            return false;
        p += blocks_[b]->getSize();
    }
    return true;
}

void BackupUserAppli::loadSet(const std::vector<std::uint8_t>& set)
{
    const std::uint8_t* p = set.data();
    for (const std::uint32_t b : kRestoreList) {
        std::memcpy(blocks_[b]->data(), p, blocks_[b]->getSize());
        blocks_[b]->syncShadow();
        p += blocks_[b]->getSize();
    }
}

BackupJournal* BackupUserAppli::journal(bool create)
{
    if (journal_)
        return journal_.get();
    FileAccess files(config_.saveFilePath, config_.io);
    if (create && !files.ensureFolder("save\\"))
        return nullptr;
    const std::string folder = files.folderOf("save\\");
    if (folder.empty() || (!create && files.io().directoryState(folder.c_str()) != 1))
        return nullptr;
    journal_ = std::make_unique<BackupJournal>(files.io(), folder, setSize(), files.io().bootId());
    return journal_.get();
}

// The frame is stored once its commit is synced; the block files then follow it.
bool BackupUserAppli::commitAndSyncCopies()
{
    if (committed_.empty() || !workingSetIs(committed_)) {
        BackupJournal* j = journal(true);
        setBuffer_.resize(setSize());
        gatherSet(setBuffer_.data());
        if (!j || !j->commit(setBuffer_.data()))
            return false;
        committed_.swap(setBuffer_);
    }
    return syncCopies();
}

bool BackupUserAppli::copyComplete(int c)
{
    if (copies_[c]->damaged)
        return false;
    for (const std::uint32_t b : kRestoreList)
        if (store_->length(regionOf(b, c)) != std::int64_t(blocks_[b]->getSize()))
            return false;
    CopyState& copy = *copies_[c];
    if (copy.tag < 0) {
        std::vector<std::uint8_t> head(blocks_[BackupBlockCommon]->getSize());
        if (!store_->read(regionOf(BackupBlockCommon, c), head.data(), std::uint32_t(head.size())))
            return false;
        copy.tag = head[0];
    }
    return true;
}

// The copy a restore would take now: 0 copy 1, 1 copy 2, -1 neither.
int BackupUserAppli::selectedCopy()
{
    const bool c1 = copyComplete(0), c2 = copyComplete(1);
    if (c1 && c2)
        return copies_[0]->tag != copies_[1]->tag ? 0 : 1;
    return c1 ? 0 : c2 ? 1 : -1;
}

// A failed barrier leaves every write since the last good one unknown on the disk (the
// kernel reports the error once and drops the pages), in either copy.
bool BackupUserAppli::barrier()
{
    if (store_->barrier())
        return true;
    for (auto& copy : copies_) {
        std::fill(copy->known.begin(), copy->known.end(), 0);
        copy->tag = -1;
        copy->suspect = true;
        copy->sumsKept = false;
    }
    return false;
}

// Writes the working set into copy u while a restore would keep taking the other copy, and
// makes a restore take copy u only with its last write. Block 0 is written last, its tag
// byte after its other bytes, each step behind a barrier.
bool BackupUserAppli::writeCopy(int u)
{
    const int o = 1 - u;
    CopyState& copy = *copies_[u];
    std::uint8_t* const head = source_[BackupBlockCommon];
    const std::uint32_t headRegion = regionOf(BackupBlockCommon, u);
    const std::uint32_t headSize = blocks_[BackupBlockCommon]->getSize();
    const bool otherComplete = copyComplete(o);
    const int otherTag = copies_[o]->tag;

    auto fail = [&copy](std::uint32_t block) {
        copy.known[block] = 0;
        if (block == BackupBlockCommon)
            copy.tag = -1;
        return false;
    };
    auto writeTag = [&](std::uint8_t tag) {
        if (!store_->write(headRegion, 0, &tag, 1) || !barrier())
            return fail(BackupBlockCommon);
        copy.tag = tag;
        copy.image[BackupBlockCommon][0] = tag;
        return true;
    };

    std::uint8_t finalTag;
    if (otherComplete) {
        // Copy 1 stays unselected while its tag equals copy 2's; copy 2 while they differ.
        const std::uint8_t interim = std::uint8_t(u == 0 ? otherTag : otherTag + 1);
        finalTag = std::uint8_t(u == 0 ? otherTag + 1 : otherTag);
        const bool interimOk =
            !copy.suspect && (u == 0 ? copy.tag == otherTag : copy.tag >= 0 && copy.tag != otherTag);
        if (!interimOk && !writeTag(interim))
            return false;
    } else {
        // The other copy is not usable, so this one is taken as soon as it is complete: keep
        // its block 0 short until everything else is in place.
        finalTag = std::uint8_t(head[0] + (u == 0 ? 1 : 0));
        if (copy.suspect || store_->length(headRegion) == std::int64_t(headSize)) {
            if (!store_->empty(headRegion) || !barrier())
                return fail(BackupBlockCommon);
            copy.known[BackupBlockCommon] = 0;
            copy.tag = -1;
        }
    }

    for (std::uint32_t pos = 1; pos < kListSize; ++pos) {
        const std::uint32_t b = kRestoreList[pos];
        const std::uint8_t* data = source_[b];
        const std::uint32_t size = blocks_[b]->getSize();
        if (copy.matches(data, size, b) && store_->length(regionOf(b, u)) == std::int64_t(size))
            continue;
        const std::uint32_t region = regionOf(b, u);
        copy.sums[b] = blockSum(b, data);
        if (!store_->write(region, 0, data, size) || !store_->trim(region, size))
            return fail(b);
        std::memcpy(copy.image[b].data(), data, size);
        copy.known[b] = 1;
    }
    copy.sums[BackupBlockCommon] = blockSum(BackupBlockCommon, head);

    head[0] = finalTag;
    if (otherComplete) {
        const bool bodySame = copy.known[BackupBlockCommon] &&
                              std::memcmp(copy.image[BackupBlockCommon].data() + 1, head + 1, headSize - 1) == 0 &&
                              store_->length(headRegion) == std::int64_t(headSize);
        if (!bodySame) {
            if (!store_->write(headRegion, 1, head + 1, headSize - 1) || !store_->trim(headRegion, headSize))
                return fail(BackupBlockCommon);
            std::memcpy(copy.image[BackupBlockCommon].data() + 1, head + 1, headSize - 1);
        }
        if (!storeSums(u) || !barrier())
            return fail(BackupBlockCommon);
        copy.known[BackupBlockCommon] = 1;
        copy.image[BackupBlockCommon][0] = std::uint8_t(copy.tag); // the interim tag, until stamped
        if (!writeTag(finalTag))
            return false;
        copy.suspect = copy.damaged = false;
        return true;
    }
    // The copy becomes complete with its block 0. A file becomes so with its last byte, so a
    // write torn or damaged before that leaves it short and unused; a checksummed record is
    // written whole.
    bool stored;
    if (store_->checksummed())
        stored = barrier() && store_->write(headRegion, 0, head, headSize) && barrier();
    else
        stored = storeSums(u) && barrier() && store_->write(headRegion, 0, head, headSize - 1) && barrier() &&
                 store_->write(headRegion, headSize - 1, head + headSize - 1, 1) &&
                 store_->trim(headRegion, headSize) && barrier();
    if (!stored)
        return fail(BackupBlockCommon);
    std::memcpy(copy.image[BackupBlockCommon].data(), head, headSize);
    copy.known[BackupBlockCommon] = 1;
    copy.tag = finalTag;
    copy.suspect = copy.damaged = false;
    return true;
}

// Brings both copies to the working set: the copy a restore would not take is written first,
// so a power failure at any write leaves one complete copy, the old set or the new one.
// When both complete copies already hold the working set with equal tags, nothing is
// written or synced: a restore takes copy 2, which is this frame's set. The write tag
// therefore counts write-backs that stored something, not frames.
bool BackupUserAppli::syncCopies()
{
    for (int pass = 0; pass < 4; ++pass) {
        const int selected = selectedCopy();
        bool same = selected == 1 && copyComplete(0);
        for (const std::uint32_t b : kRestoreList) {
            const std::uint32_t size = blocks_[b]->getSize();
            same = same && copies_[0]->matches(source_[b], size, b) && copies_[1]->matches(source_[b], size, b);
        }
        if (same)
            break;
        if (!writeCopy(selected == 0 ? 1 : 0))
            return false;
    }
    if (!writer_) // with the writer the shadows follow the hand-over (handToWriter())
        for (const std::uint32_t b : kRestoreList)
            blocks_[b]->syncShadow();
    return true;
}

void BackupUserAppli::pointSourceAt(std::uint8_t* set)
{
    source_.resize(blocks_.size());
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        source_[i] = blocks_[i]->data();
    if (set == nullptr)
        return;
    for (const std::uint32_t b : kRestoreList) {
        source_[b] = set;
        set += blocks_[b]->getSize();
    }
}

// The writer thread's store of one set: committed to the journal unless it is the commit
// already there (the write tag aside), then the block files brought to it.
bool BackupUserAppli::storeSet(std::vector<std::uint8_t>& set)
{
    if (committed_.empty() || std::memcmp(committed_.data() + 1, set.data() + 1, set.size() - 1) != 0) {
        BackupJournal* j = journal(true);
        if (!j || !j->commit(set.data()))
            return false;
        committed_ = set;
    }
    use(fileStore_.get());
    pointSourceAt(set.data());
    return syncCopies();
}

// The frame thread's part: hand the set over when it changed (or again after a failed store,
// so that a disk that recovers is used at once), and learn what the writer stored.
bool BackupUserAppli::handToWriter()
{
    const std::uint32_t n = setSize();
    setBuffer_.resize(n);
    gatherSet(setBuffer_.data());
    if (!writer_) {
        writer_ = std::make_unique<Writer>();
        writer_->storing = setBuffer_; // its write tag is the block files' now
        writer_->pending.resize(n);
        Writer* w = writer_.get();
        writer_->thread = std::thread([this, w] { w->run(*this); });
    }
    Writer& w = *writer_;
    std::lock_guard<std::mutex> lock(w.mutex);
    const bool changed = handed_.empty() || std::memcmp(handed_.data() + 1, setBuffer_.data() + 1, n - 1) != 0;
    const bool retry = w.failed && !w.busy && !w.hasPending;
    if (changed || retry) {
        std::memcpy(w.pending.data(), setBuffer_.data(), n);
        w.pendingAt = writeBacks_;
        w.hasPending = true;
        handed_.swap(setBuffer_);
        handedAt_ = writeBacks_;
        for (const std::uint32_t b : kRestoreList)
            blocks_[b]->syncShadow();
        w.work.notify_one();
    }
    learnStores(w);
    return !w.failed;
}

std::uint64_t BackupUserAppli::nowMs() const
{
    return config_.clockMs ? config_.clockMs() : microsecondsOf(CLOCK_MONOTONIC) / 1000u;
}

// What the writer stored, under its mutex. A writer behind the newest handed set that has
// finished no store for a while is stuck in a sync: nothing it holds becomes durable.
void BackupUserAppli::learnStores(const Writer& w)
{
    durable_ = !w.failed;
    storedThrough_ = w.storedAt >= handedAt_ ? writeBacks_ : w.storedAt;
    const std::uint64_t now = nowMs();
    const bool behind = w.storedAt < handedAt_;
    if (!behind || w.storedAt != progressStoredAt_ || progressAt_ == 0) {
        progressAt_ = now;
        progressStoredAt_ = w.storedAt;
    }
    const std::uint64_t stuck = behind && now > progressAt_ ? now - progressAt_ : 0;
    if (stuck > kHungStoreMs && !hung_)
        log(0, "[BackupUserAppli] a store has not finished for 2 s: money waits for the disk");
    hung_ = stuck > kHungStoreMs;
    stalled_ = stuck > kStalledStoreMs;
}

void BackupUserAppli::waitForWriter()
{
    if (!writer_)
        return;
    Writer& w = *writer_;
    std::unique_lock<std::mutex> lock(w.mutex);
    w.idle.wait(lock, [&w] { return !w.hasPending && !w.busy; });
    learnStores(w);
}

BackupUserAppli::WriteBackTime BackupUserAppli::takeWriteBackTime()
{
    const WriteBackTime t = writeBackTime_;
    writeBackTime_ = {};
    return t;
}

bool BackupUserAppli::writeBackAll()
{
    if (blocks_.empty() || !platform_ || !sramStore_)
        return false;
    WriteBackTimer timer(writeBackTime_);
    ++writeBacks_;
    use(sramStore_.get());
    const bool stored = syncCopies();
    durable_ = stored;
    if (stored)
        storedThrough_ = writeBacks_;
    return stored;
}

bool BackupUserAppli::writeBackAllToFiles()
{
    if (blocks_.empty() || !fileStore_)
        return false;
    WriteBackTimer timer(writeBackTime_);
    ++writeBacks_;
    if (journalled_ && config_.writerThread)
        return handToWriter();
    use(fileStore_.get());
    const bool stored = journalled_ ? commitAndSyncCopies() : syncCopies();
    durable_ = stored;
    if (stored)
        storedThrough_ = writeBacks_;
    return stored;
}

bool BackupUserAppli::dumpToFolder(const char* folder)
{
    if (blocks_.empty())
        return false;
    ++commonRecord_[0];
    FileAccess files(config_.saveFilePath, config_.io);
    bool ok = true;
    for (int c = 0; c < 2; ++c) {
        for (std::uint32_t n = 0; n < kListSize; ++n) {
            const std::uint32_t b = kRestoreList[(n + 1) % kListSize]; // positions 1 to 22, then 0
            ok = files.write(folder, BackupFileStore::fileName(regionOf(b, c)).c_str(), blocks_[b]->data(),
                             blocks_[b]->getSize()) && ok;
        }
    }
    return ok;
}

} // namespace app
