// The asynchronous reader: file slots, the request ring and the reader thread that serves it.
#include "pumice/Zdx.h"

#include "pumice/HostPath.h"

#include "flint/CriticalSection.h"
#include "flint/Event.h"
#include "flint/Thread.h"
#include "win32/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::int64_t kNoPosition = -1; // all ones: continue at the reader position
constexpr std::int64_t kSector = pumice::kZdxSectorSize;

// One open file; its handle is the index plus one. A nonzero type marks the slot as used. The
// atomic fields are shared with the reader thread, while seek belongs to the calling side and
// reaches the reader as a copy in the ring entry.
struct Slot {
    std::atomic<std::int32_t> type{0};
    std::atomic<std::int32_t> state{kZdxStateFree};
    std::atomic<bool> cancel{false};
    std::int64_t base = 0;
    // Reads queued or being served; the descriptor must stay open until this is zero.
    std::atomic<std::int32_t> pending{0};
    std::int64_t seek = kNoPosition;     // next queued read starts here
    std::int64_t logical = 0;
    int fd = -1;
    std::int64_t size = 0;
    std::atomic<std::int32_t> bytesRead{0};
    std::atomic<std::int64_t> readerPosition{0};
    std::atomic<std::int64_t> filePosition{0}; // where the last read left the file
};

// One queued read, complete in itself, so that a later seek on the slot does not change it.
struct Entry {
    int slot = 0;
    std::int32_t spare = 0;
    std::int64_t start = kNoPosition;
    std::uint32_t bytes = 0;
    void* buffer = nullptr;
};

// The one reader of the process, from zdxInit to zdxExit.
struct Reader {
    // ringLock orders the threads that queue reads, slotsLock covers claiming and freeing slots,
    // and stateLock keeps pending, state and cancel in step. zdxRead takes stateLock inside
    // ringLock; taking them the other way round elsewhere could deadlock.
    flint::CriticalSection ringLock;
    flint::CriticalSection slotsLock;
    flint::CriticalSection stateLock;
    Entry ring[pumice::kZdxRingSize];
    // Equal indices mean an empty ring. One place is left unused so that a full ring looks
    // different.
    std::atomic<int> writeIndex{0};
    std::atomic<int> readIndex{0};
    std::atomic<bool> running{false};
    Slot* slots = nullptr;
    int slotCount = 0;
    flint::Event queued{true}; // auto-reset: a read was queued
    flint::Thread thread;
};

Reader* gReader = nullptr;

// Valid handles start at 1, which leaves 0 to mean no file. A handle whose slot has been closed
// yields null as well.
Slot* slotOf(int handle)
{
    if (gReader == nullptr || handle <= 0 || handle > gReader->slotCount)
        return nullptr;
    Slot* slot = &gReader->slots[handle - 1];
    return slot->type.load() != 0 ? slot : nullptr;
}

void serve(Reader& reader, const Entry& entry)
{
    Slot& slot = reader.slots[entry.slot];
    // Cancelled entries skip the read but are still counted down below, so waiting callers get
    // released.
    if (!slot.cancel.load()) {
        if (entry.start != kNoPosition)
            slot.readerPosition.store(entry.start);
        std::int64_t at = slot.base + slot.readerPosition.load();
        if (entry.buffer != nullptr) {
            slot.state.store(kZdxStateReading);
            auto* to = static_cast<char*>(entry.buffer);
            std::size_t done = 0;
            // pread may return fewer bytes than asked, so the loop goes on until all are in. An
            // interrupted call is repeated; end of file or another error stops it with what has
            // arrived.
            while (done < entry.bytes) {
                ssize_t n = ::pread(slot.fd, to + done, entry.bytes - done, at + std::int64_t(done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += std::size_t(n);
            }
            // A short read is no error: the count asked for moves the position.
            slot.readerPosition.fetch_add(entry.bytes);
            // With sectors of 2048, reading 2 of them from a file of 3000 bytes stores 3000 here
            // and in filePosition, while readerPosition moves to 4096.
            slot.bytesRead.store(std::int32_t(done));
            slot.filePosition.store(at + std::int64_t(done));
        } else {
            slot.filePosition.store(at);
        }
    }
    // The countdown and the state change must be one step. Otherwise a read queued between them
    // could have its reading state overwritten with done.
    flint::ScopedLock lock(reader.stateLock);
    // Done only once no further read of the slot waits behind this one.
    if (slot.pending.fetch_sub(1) == 1)
        slot.state.store(kZdxStateDone);
    // Cleared only with the last pending entry, so every read queued before the cancel is skipped;
    // zdxCancelWait waits for this.
    if (slot.cancel.load() && slot.pending.load() == 0)
        slot.cancel.store(false);
}

void readerBody(flint::Thread&)
{
    Reader& reader = *gReader;
    while (reader.running.load()) {
        if (reader.readIndex.load() == reader.writeIndex.load()) {
            // At most 1 ms between looks at the running flag; a queued read
            // wakes the reader at once.
            reader.queued.wait(1);
            continue;
        }
        int index = reader.readIndex.load();
        // Copied before readIndex moves on, since zdxRead may then reuse the place. Entries are
        // served one after another in queue order, whichever slot they belong to.
        Entry entry = reader.ring[index];
        reader.readIndex.store((index + 1) % pumice::kZdxRingSize);
        serve(reader, entry);
    }
}

} // namespace

void zdxInit(int slotCount)
{
    if (gReader != nullptr || slotCount <= 0)
        return;
    gReader = new Reader;
    gReader->slots = new Slot[slotCount];
    gReader->slotCount = slotCount;
    // Must be set before the thread starts, or its loop could end at once.
    gReader->running.store(true);
    gReader->thread.start(readerBody);
}

void zdxExit()
{
    if (gReader == nullptr)
        return;
    gReader->running.store(false);
    // The thread finishes the entry it is serving and then sees the flag. Files and slots may go
    // only after that, as the thread uses both.
    while (!gReader->thread.isFinished())
        flint::sleep(1);
    gReader->thread.join();
    for (int i = 0; i < gReader->slotCount; ++i)
        if (gReader->slots[i].fd >= 0)
            ::close(gReader->slots[i].fd);
    delete[] gReader->slots;
    delete gReader;
    gReader = nullptr;
}

int zdxOpen(const char* path)
{
    if (gReader == nullptr || path == nullptr)
        return 0;
    char host[1024];
    if (!pumice::hostPath(path, host, sizeof host))
        return 0;
    // Held from the search to the end, so that two threads cannot claim the same free slot.
    flint::ScopedLock lock(gReader->slotsLock);
    for (int i = 0; i < gReader->slotCount; ++i) {
        Slot& slot = gReader->slots[i];
        if (slot.type.load() != 0)
            continue;
        int fd = win32::openRegularFile(host, O_RDONLY);
        struct stat info;
        // Directories and other special files are refused, and a descriptor already open is closed
        // again.
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            return 0;
        }
        slot.fd = fd;
        slot.size = info.st_size;
        slot.base = 0;
        slot.pending.store(0);
        slot.seek = kNoPosition;
        slot.logical = 0;
        slot.bytesRead.store(0);
        slot.readerPosition.store(0);
        slot.filePosition.store(0);
        slot.cancel.store(false);
        slot.state.store(kZdxStateOpen);
        // Stored last: slotOf treats the slot as closed until its other fields are ready.
        slot.type.store(1);
        return i + 1;
    }
    return 0;
}

void zdxClose(int handle)
{
    Slot* slot = slotOf(handle);
    if (slot == nullptr)
        return;
    // Closing the descriptor under a pending read would make pread fail or hit another file that
    // got the same number.
    while (slot->pending.load() != 0)
        flint::sleep(1);
    flint::ScopedLock lock(gReader->slotsLock);
    ::close(slot->fd);
    slot->fd = -1;
    slot->state.store(kZdxStateFree);
    slot->type.store(0);
}

std::int64_t zdxSeek(int handle, std::int64_t sectors, int origin)
{
    Slot* slot = slotOf(handle);
    if (slot == nullptr)
        return -1;
    // Origin 1 counts from the reader position, 2 from the end of the file, and other values from
    // its start.
    std::int64_t from = origin == 1 ? slot->readerPosition.load() : origin == 2 ? slot->size : 0;
    std::int64_t position = from + sectors * kSector;
    if (position < 0)
        position = 0;
    // The position is in bytes and may end up inside a sector: in a file of 5000 bytes, sector 3
    // of 2048 would be 6144 and becomes 5000.
    if (position > slot->size)
        position = slot->size;
    // Only noted here; the next zdxRead takes it, and reads already queued keep their own start.
    slot->seek = position;
    slot->logical = position;
    return position;
}

std::int64_t zdxTell(int handle)
{
    Slot* slot = slotOf(handle);
    // Rounds down to whole sectors and follows finished reads, not a seek still waiting to be
    // used.
    return slot != nullptr ? slot->filePosition.load() / kSector : -1;
}

int zdxRead(int handle, std::int32_t sectors, void* buffer)
{
    Slot* slot = slotOf(handle);
    if (slot == nullptr || buffer == nullptr || sectors < 0)
        return -1;
    Reader& reader = *gReader;
    std::uint32_t bytes = std::uint32_t(sectors) * pumice::kZdxSectorSize;
    {
        flint::ScopedLock ring(reader.ringLock);
        int write = reader.writeIndex.load();
        if ((write + 1) % pumice::kZdxRingSize == reader.readIndex.load()) {
            // The state carries the full ring to callers that poll zdxGetState rather than look at
            // the result.
            slot->state.store(kZdxStateError);
            return -1;
        }
        Entry& entry = reader.ring[write];
        entry.slot = handle - 1;
        entry.buffer = buffer;
        entry.bytes = bytes;
        entry.start = slot->seek;
        {
            // Counted and marked as reading before the entry is published, or the reader could
            // finish it and count down first.
            flint::ScopedLock state(reader.stateLock);
            slot->pending.fetch_add(1);
            slot->state.store(kZdxStateReading);
            slot->bytesRead.store(0);
            slot->cancel.store(false);
        }
        // Moving the index hands the entry to the reader, so all its fields must be filled by now.
        reader.writeIndex.store((write + 1) % pumice::kZdxRingSize);
    }
    reader.queued.set();
    // A seek applies to one read; those after it continue at the reader position.
    slot->seek = kNoPosition;
    return 0;
}

std::int32_t zdxGetState(int handle)
{
    Slot* slot = slotOf(handle);
    return slot != nullptr ? slot->state.load() : kZdxStateError;
}

std::int32_t zdxGetReadSectors(int handle)
{
    Slot* slot = slotOf(handle);
    // Rounds up, so a partly read last sector counts as a whole one. The value is 0 from queueing
    // until the data are in.
    return slot != nullptr ? std::int32_t((std::int64_t(slot->bytesRead.load()) + kSector - 1) / kSector) : -1;
}

std::int64_t zdxGetSectors(int handle)
{
    Slot* slot = slotOf(handle);
    return slot != nullptr ? (slot->size + kSector - 1) / kSector : -1;
}

std::int64_t zdxGetSize(int handle)
{
    Slot* slot = slotOf(handle);
    return slot != nullptr ? slot->size : -1;
}

std::int32_t zdxCancel(int handle)
{
    Slot* slot = slotOf(handle);
    if (slot == nullptr)
        return -1;
    flint::ScopedLock lock(gReader->stateLock);
    // With nothing pending no entry would come along to clear the flag, and zdxCancelWait would
    // wait forever.
    if (slot->pending.load() == 0)
        return -1;
    // A read already in progress is not interrupted; entries not yet begun are skipped.
    slot->cancel.store(true);
    return slot->bytesRead.load();
}

std::int32_t zdxCancelWait(int handle)
{
    std::int32_t result = zdxCancel(handle);
    Slot* slot = slotOf(handle);
    // Waits only if a cancel was really set. The flag drops once the slot's last pending entry has
    // passed.
    if (result >= 0 && slot != nullptr)
        while (slot->cancel.load())
            flint::sleep(1);
    return result;
}
