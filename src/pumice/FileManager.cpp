// The file manager: devices and paths, the request queue, and the per-frame read and callback steps.
#include "pumice/FileManager.h"

#include "pumice/Decoder_c.h"
#include "pumice/File.h"
#include "pumice/FileAccessor.h"
#include "pumice/Volume.h"

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "flint/CriticalSection.h"
#include "flint/ThreadPool.h"

#include <cstring>

namespace pumice {

namespace {

constexpr const char* kChannel = "\"oreFileLoader\"";
constexpr const char* kSource = "src/pumice/FileManager";

// Set by create and cleared by destroy; while it is set, create hands out this manager again and
// ignores its arguments.
FileManager* gInstance = nullptr;

std::uint32_t sectorsFor(std::uint32_t bytes, std::uint32_t sectorSize)
{
    // Rounds up, with the sum in 64 bits so that sizes near 4 GiB do not wrap. 5000 bytes in
    // sectors of 2048 give 7047 / 2048 = 3.
    return std::uint32_t((std::uint64_t(bytes) + sectorSize - 1) / sectorSize);
}

// Rounds up to a multiple of 16, so 0x1009 becomes 0x1010. The block needs up to 15 spare bytes,
// and the unaligned pointer must be kept for freeing.
void* alignUp(void* block)
{
    auto address = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<void*>((address + 15) & ~std::uintptr_t(15));
}

// A head in one of these states is already being worked, so sort leaves it in front.
bool isBusy(std::int32_t status)
{
    return status == File::kSTATUS_READING || status == File::kSTATUS_DECODING ||
           status == File::kSTATUS_POSTCALLBACK;
}

} // namespace

// ---- request queue ----

RequestQueue::RequestQueue() : _sentinel(new File)
{
    // An empty list is a sentinel linked to itself. Nodes then have a neighbour on both sides, and
    // linking needs no null checks.
    _sentinel->_next = _sentinel->_prev = _sentinel;
}

RequestQueue::~RequestQueue()
{
    // Unlinks the files before their sentinel goes; the files themselves are not deleted here.
    clear();
    delete _sentinel;
}

// Appends without looking for the right place. The file must not be in a list yet, since its links
// are overwritten.
void RequestQueue::push(File* file)
{
    File* tail = _sentinel->_prev;
    // Order breaks just when the old tail has the larger priority value: pushing 2 behind 3 asks
    // for a sort, pushing 3 behind 3 does not.
    if (tail != _sentinel && tail->_priority > file->_priority)
        _resort = true;
    file->_prev = tail;
    file->_next = _sentinel;
    tail->_next = file;
    _sentinel->_prev = file;
    file->_link = File::Link::Queue;
    ++_count;
}

File* RequestQueue::head() const { return _sentinel->_next != _sentinel ? _sentinel->_next : nullptr; }

void RequestQueue::pop()
{
    if (File* first = head())
        remove(first);
}

void RequestQueue::remove(File* file)
{
    // The link mark makes a second removal harmless, and keeps a file of the callback list from
    // being taken out here with the wrong count.
    if (file == nullptr || file->_link != File::Link::Queue)
        return;
    file->_prev->_next = file->_next;
    file->_next->_prev = file->_prev;
    file->_next = file->_prev = nullptr;
    file->_link = File::Link::None;
    --_count;
}

void RequestQueue::sort()
{
    File* first = head();
    if (first == nullptr)
        return;
    // Insertion sort keeps equal priorities in queue order.
    File* start = isBusy(first->getStatus()) ? first : _sentinel;
    // Priorities 3, 1, 3, 2 with an idle head: 1 moves before the first 3, the second 3 stays, and
    // 2 goes in behind 1, giving 1, 2, 3, 3 with both 3s in their old order.
    File* sorted = start; // the last node of the sorted part
    while (sorted->_next != _sentinel) {
        File* node = sorted->_next;
        // The first node after start is accepted without a comparison: start is either the
        // sentinel, which has no place in the order, or the busy head, which keeps its place
        // whatever its priority.
        if (sorted == start || sorted->_priority <= node->_priority) {
            sorted = node;
            continue;
        }
        // Unlink node and insert it after the last of start..sorted whose priority is not above it.
        node->_prev->_next = node->_next;
        node->_next->_prev = node->_prev;
        // sorted remains the last sorted node, since node goes in somewhere before it; its _next
        // is already the node to look at next.
        File* at = sorted;
        while (at != start && at->_priority > node->_priority)
            at = at->_prev;
        node->_next = at->_next;
        node->_prev = at;
        at->_next->_prev = node;
        at->_next = node;
    }
}

void RequestQueue::clear()
{
    while (head() != nullptr)
        pop();
    _resort = false;
}

// ---- callback wait list ----

CallbackWaitList::CallbackWaitList() : _sentinel(new File)
{
    // This list uses the same _next, _prev and _link fields as the request queue, so a file can be
    // in one of the two at a time.
    _sentinel->_next = _sentinel->_prev = _sentinel;
}

CallbackWaitList::~CallbackWaitList()
{
    clear();
    delete _sentinel;
}

void CallbackWaitList::append(File* file)
{
    // The file must have left the request queue before this, or the queue's neighbours would keep
    // pointing at it.
    File* tail = _sentinel->_prev;
    file->_prev = tail;
    file->_next = _sentinel;
    tail->_next = file;
    _sentinel->_prev = file;
    file->_link = File::Link::Callbacks;
    ++_count;
}

void CallbackWaitList::remove(File* file)
{
    // Does nothing for a file that is not in this list, so pollRead can call it whether or not the
    // file had a callback.
    if (file == nullptr || file->_link != File::Link::Callbacks)
        return;
    file->_prev->_next = file->_next;
    file->_next->_prev = file->_prev;
    file->_next = file->_prev = nullptr;
    file->_link = File::Link::None;
    --_count;
}

File* CallbackWaitList::first() const { return _sentinel->_next != _sentinel ? _sentinel->_next : nullptr; }

// Must be asked before the file is removed, because remove clears its links.
File* CallbackWaitList::next(File* file) const { return file->_next != _sentinel ? file->_next : nullptr; }

void CallbackWaitList::clear()
{
    while (File* file = first())
        remove(file);
}

// ---- manager ----

FileManager* FileManager::create(flint::ThreadPool* pool, int workerCount)
{
    if (gInstance != nullptr)
        return gInstance;
    // Without a pool to borrow, a positive worker count is needed to build one.
    if (pool == nullptr && workerCount <= 0)
        return nullptr;
    auto* manager = new FileManager;
    if (manager == nullptr)
        return nullptr;
    if (pool != nullptr) {
        manager->_pool = pool;
    } else {
        manager->_pool = new flint::ThreadPool;
        // Set before the pool is created, so that deleting the manager on failure also deletes the
        // pool.
        manager->_ownsPool = true;
        if (manager->_pool == nullptr || !manager->_pool->create(workerCount)) {
            delete manager;
            return nullptr;
        }
    }
    manager->_decodeLock = new flint::CriticalSection;
    auto* iso = new VolumeISO;
    iso->setup("", 2048);
    gInstance = manager;
    // The table is still empty, so this volume lands in entry 0. The default device below and the
    // delete in destroy both count on that.
    manager->mount(iso, "ISO");
    manager->_defaultDevice = &manager->_devices[0];
    return manager;
}

FileManager* FileManager::getInstance() { return gInstance; }

FileManager::FileManager()
{
    // Device has no default values, and mount and findDevice read the used flag, so the table must
    // be cleared first.
    for (Device& device : _devices)
        device = Device{{}, nullptr, false};
}

FileManager::~FileManager()
{
    // A pool passed in by the caller stays alive.
    if (_ownsPool)
        delete _pool;
    delete _decodeLock;
}

// Shuts down in a fixed order: requests first, then running decode jobs, then the pool, and last
// the lists, devices and manager that those jobs could still reach. It blocks until the jobs have
// ended.
void FileManager::destroy()
{
    FileManager* self = gInstance;
    if (self == nullptr)
        return;
    while (File* head = self->_queue.head()) {
        head->cancel();
        // cancel may have taken the file out already. Popping it otherwise makes each round lose
        // its head, so the loop ends.
        if (self->_queue.head() == head)
            self->_queue.pop();
    }
    self->_queue.clear();
    {
        flint::ScopedLock lock(*self->_decodeLock);
        self->_cancelAll.store(true);
    }
    // jobEnded counts down on this object, so it must not be deleted before the count reaches
    // zero.
    while (self->_runningJobs.load() != 0)
        flint::sleep(1);
    if (self->_ownsPool && self->_pool != nullptr) {
        self->_pool->cancelAll();
        self->_pool->waitIdle();
        self->_pool->destroy();
    }
    self->_callbacks.clear();
    // Entry 0 is the volume made in create; volumes mounted by others are not deleted here.
    delete self->_devices[0].volume;
    for (Device& device : self->_devices)
        device = Device{{}, nullptr, false};
    self->_deviceCount = 0;
    gInstance = nullptr;
    delete self;
}

int FileManager::getRunningJobs() const { return _runningJobs.load(); }

bool FileManager::isCancelAll() const { return _cancelAll.load(); }

void FileManager::jobStarted() { _runningJobs.fetch_add(1); }

void FileManager::jobEnded()
{
    // fetch_sub returns the count before the decrement, so 1 means the last job has just ended.
    // Dropping the cancel request there lets later jobs run. Each jobStarted needs exactly one
    // jobEnded.
    if (_runningJobs.fetch_sub(1) == 1)
        _cancelAll.store(false);
}

// Takes the first free entry and fails when all are used. The name must be 1 to 15 characters long
// and not mounted yet. The caller must keep the volume alive while it is mounted.
bool FileManager::mount(Volume* volume, const char* name)
{
    if (volume == nullptr || name == nullptr || name[0] == '\0' || std::strlen(name) >= kDeviceNameSize ||
        findDevice(name) != nullptr)
        return false;
    for (Device& device : _devices) {
        if (device.used)
            continue;
        std::memcpy(device.name, name, std::strlen(name) + 1);
        device.volume = volume;
        device.used = true;
        ++_deviceCount;
        return true;
    }
    return false;
}

// Names must match exactly, including letter case.
FileManager::Device* FileManager::findDevice(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (Device& device : _devices)
        if (device.used && std::strcmp(device.name, name) == 0)
            return &device;
    return nullptr;
}

bool FileManager::splitPath(const char* fullPath, char* device, char* path)
{
    // Both outputs are terminated at once, so a null path still leaves two empty strings.
    device[0] = '\0';
    path[0] = '\0';
    if (fullPath == nullptr)
        return false;
    const char* colon = nullptr;
    // The colon is sought in the first 15 characters, which ensures that a name found fits the
    // 16-byte device buffer.
    for (int i = 0; i < int(kDeviceNameSize - 1) && fullPath[i] != '\0'; ++i)
        if (fullPath[i] == ':') {
            colon = fullPath + i;
            break;
        }
    std::size_t deviceLength = colon != nullptr ? std::size_t(colon - fullPath) : 0;
    // A single letter before the colon is a drive and stays in the path, as does the MFS prefix.
    // "ISO:data/a.bin" splits into "ISO" and "data/a.bin", while "C:/a.bin" names no device and is
    // kept whole.
    bool driveLetter = deviceLength == 1 && ((fullPath[0] >= 'A' && fullPath[0] <= 'Z') ||
                                             (fullPath[0] >= 'a' && fullPath[0] <= 'z'));
    bool mfs = deviceLength == 3 && std::strncmp(fullPath, "MFS", 3) == 0;
    const char* rest = fullPath;
    bool named = colon != nullptr && !driveLetter && !mfs;
    if (named) {
        std::memcpy(device, fullPath, deviceLength);
        device[deviceLength] = '\0';
        rest = colon + 1;
    }
    std::size_t length = std::strlen(rest);
    // A longer path is cut to 255 characters and its terminator.
    if (length > kPathSize - 1)
        length = kPathSize - 1;
    std::memcpy(path, rest, length);
    path[length] = '\0';
    return named;
}

bool FileManager::openFile(File* file, const char* fullPath)
{
    if (file == nullptr)
        return false;
    char device[kDeviceNameSize];
    char path[kPathSize];
    // A path that names an unknown device fails; it does not fall back to the default device.
    Device* target = splitPath(fullPath, device, path) ? findDevice(device) : _defaultDevice;
    if (target == nullptr || target->volume == nullptr)
        return false;
    file->closeAccessor(); // a second open replaces the first
    FileLayout layout;
    FileAccessor* accessor = (file->_flags & File::kFlagVolumeOpen) != 0 ? target->volume->open(path, &layout)
                                                                         : target->volume->openDirect(path, &layout);
    if (accessor == nullptr)
        return false;
    // The file's fields change only after a successful open. A failed one leaves it without an
    // accessor, as the old one is gone by then.
    file->_accessor = accessor;
    file->_volume = target->volume;
    file->_layout = layout;
    file->_layout.volume = target->volume;
    return true;
}

bool FileManager::closeFile(File* file)
{
    if (file == nullptr)
        return false;
    std::int32_t status = file->getStatus();
    // The reader or the decoder is still working on the file in these states, so the close is
    // refused and the caller has to come back later.
    if (status == File::kSTATUS_READING || status == File::kSTATUS_DECODING)
        return false;
    if (file->_link == File::Link::Queue)
        _queue.remove(file);
    file->closeAccessor();
    return true;
}

bool FileManager::enqueue(File* file)
{
    // Nothing is opened here. The status must be kSTATUS_QUEUED by the next update, which drops a
    // head whose status is neither queued nor reading.
    _queue.push(file);
    return true;
}

void FileManager::frame()
{
    // Callbacks come second, so a file whose decoding has ended by then is delivered in the same
    // frame.
    update();
    runCallbacks();
}

// Ends a request that cannot be loaded, so the requests behind it go on.
void FileManager::failHead(File* file, const char* message)
{
    char text[ore::Platform::kTextBufferSize];
    ore::Platform::formatText(text, sizeof text, "[%s] %s %s", kChannel, message, file->_path != nullptr ? file->_path : "");
    oreUtil::logError(text);
    _queue.remove(file);
    // The accessor goes before the load buffer it may be reading into. The status is stored after
    // both, so whoever sees kSTATUS_FAILED finds the cleanup done.
    file->closeAccessor();
    file->freeLoadBuffer();
    file->_status.store(File::kSTATUS_FAILED);
    // The error belonged to this request, so the next one need not wait for a recovery.
    _readError = false;
    _recovery = false;
}

// Data to be decoded go into a separate load buffer; plain data go straight into the file's data
// buffer. The file must have been opened just before, since its volume, layout and accessor are
// used unchecked.
void FileManager::startRead(File* file)
{
    std::uint32_t sector = file->_volume->getSectorSize();
    const FileLayout& layout = file->_layout;
    if (layout.needsDecoding()) {
        file->freeLoadBuffer();
        // 16 extra bytes allow for the alignment and one extra sector for reading whole sectors:
        // 5000 compressed bytes are read as 3 sectors of 2048, which is 6144 bytes.
        file->_loadBlock = ore::Platform::allocate(std::size_t(layout.compressedSize) + 16 + sector);
        if (file->_loadBlock == nullptr) {
            failHead(file, "out of memory.");
            return;
        }
        file->_load = alignUp(file->_loadBlock);
        std::uint32_t sectors = sectorsFor(layout.compressedSize, sector);
        file->_accessor->setRange(layout.firstSector, sectors);
        file->_status.store(File::kSTATUS_READING);
        file->_accessor->readAsync(file->_load, std::int32_t(sectors));
    } else {
        std::uint32_t sectors = sectorsFor(layout.bufferSize, sector);
        // The reader writes whole sectors, so the data buffer must hold bufferSize rounded up to a
        // full sector.
        file->_accessor->setRange(layout.firstSector, sectors);
        file->_status.store(File::kSTATUS_READING);
        file->_accessor->readAsync(file->_data, std::int32_t(sectors));
    }
}

void FileManager::pollRead(File* file)
{
    std::int32_t status = file->_accessor != nullptr ? file->_accessor->refreshStatus() : FileAccessor::kStatusError;
    if (status == FileAccessor::kStatusBusy)
        return;
    if (status == FileAccessor::kStatusError) {
        // The buffer may be freed or read into again soon, so no old read may still be writing to
        // it.
        if (file->_accessor != nullptr)
            file->_accessor->cancelAndWait();
        file->closeAccessor();
        _readError = true;
        // Back to queued, so update opens the file anew in a later frame. Failed opens and failed
        // reads share one counter, and the fifth failure ends the request.
        file->_status.store(File::kSTATUS_QUEUED);
        if (++file->_attempts >= kMaxAttempts)
            failHead(file, "couldn't read file.");
        return;
    }
    // Neither busy, failed nor complete: the request is treated as stopped. If the file does not
    // own its data it stays queued here, and the default case of update takes it out.
    if (status != FileAccessor::kStatusComplete) {
        file->freeLoadBuffer();
        if ((file->_flags & File::kFlagOwnsData) != 0) {
            _queue.remove(file);
            file->_status.store(File::kSTATUS_STOP);
            file->release();
        } else {
            file->_status.store(File::kSTATUS_STOP);
        }
        return;
    }
    // Every byte of compressed data must have come in: a read that ends early
    // leaves the rest of the load buffer as it was, and the decoder must not see it.
    auto readWhole = [](File* f) {
        FileAccessor* accessor = f->_accessor;
        if (accessor == nullptr)
            return false;
        const FileLayout& layout = f->_layout;
        const std::uint32_t sector = f->_volume->getSectorSize();
        const std::int32_t read = accessor->readSectors();
        // The negative case must be tested before the cast, which would turn -1 into a huge count
        // that passes.
        if (read < 0 || std::uint32_t(read) < sectorsFor(layout.compressedSize, sector))
            return false;
        // The last sector counts as read when any of it was: the file must hold it all.
        const std::int64_t end = std::int64_t(layout.firstSector) * sector + layout.compressedSize;
        // Take 5000 bytes from sector 2 of 2048, so end is 9096. A file of 9000 bytes yields 4904
        // bytes, which still round up to the 3 sectors expected; this comparison is what catches
        // it.
        return accessor->sizeInBytes() >= end;
    };
    if (file->_layout.needsDecoding() && !readWhole(file)) {
        failHead(file, "couldn't read the whole file.");
        return;
    }
    // Leaving the queue now frees the links for the callback list and lets the next request start
    // reading while this one decodes.
    _queue.remove(file);
    // Every byte is in memory now: the reader slot goes back at once.
    file->closeAccessor();
    if (file->_layout.needsDecoding()) {
        // Stored before the decoder starts, as a fast job could otherwise have its own later
        // status overwritten.
        file->_status.store(File::kSTATUS_DECODING);
        if (file->_callback != nullptr)
            _callbacks.append(file);
        // If decoding cannot start, the file leaves the wait list again, so its callback does not
        // come.
        if (file->_decoder == nullptr || !file->_decoder->start()) {
            _callbacks.remove(file);
            file->freeLoadBuffer();
            file->_status.store(File::kSTATUS_FAILED);
        }
        return;
    }
    // Plain data get their callback right here, with the status still kSTATUS_READING, so
    // closeFile refuses the file from inside the callback. The size passed is that of the data,
    // not of the sectors read.
    if (file->_callback != nullptr)
        file->_callback(file->_data, file->_layout.dataSize, file->_argument);
    if ((file->_flags & File::kFlagOwnsData) != 0)
        file->release(); // idle, keeping its data
    else
        file->_status.store(File::kSTATUS_COMPLETE);
}

// Works on the head of the queue alone, so one read is under way at a time. A request goes from
// queued to reading in one round and is polled from the next frame on.
void FileManager::update()
{
    if (_queue.needsSort() && _queue.getCount() > 1)
        _queue.sort();
    // A queue of one or none is in order as it is, so the flag is dropped even when no sort ran.
    _queue.clearSort();
    if (_readError) {
        // After a read error nothing is started until the volume in entry 1, if there is one,
        // reports ready.
        if (_deviceCount > 1 && _devices[1].used && _devices[1].volume != nullptr && !_devices[1].volume->isReady())
            return;
        _recovery = true;
    }
    for (;;) {
        File* head = _queue.head();
        if (head == nullptr)
            return;
        switch (head->getStatus()) {
        case File::kSTATUS_QUEUED:
            if (!openFile(head, head->_path)) {
                if (++head->_attempts >= kMaxAttempts)
                    failHead(head, "couldn't open file.");
                return; // tried again next frame
            }
            // The error state lasts until a file opens again. While opens fail it stays set, and
            // readiness is checked anew each frame.
            if (_recovery) {
                _readError = false;
                _recovery = false;
            }
            startRead(head);
            break;
        case File::kSTATUS_READING:
            pollRead(head);
            // The failed request is queued again and still at the head; returning leaves its retry
            // to a later frame.
            if (_readError)
                return;
            break;
        default:
            // Stopped and failed requests leave; so does anything that
            // should not be queued any more.
            _queue.remove(head);
            break;
        }
        File* next = _queue.head();
        // Goes on only to a new queued head. When A finishes and B waits behind it, B is opened
        // and its read started in the same frame; then B is still the head and the loop ends.
        if (next == nullptr || next->getStatus() != File::kSTATUS_QUEUED || next == head)
            return;
    }
}

void FileManager::runCallbacks()
{
    File* file = _callbacks.first();
    while (file != nullptr) {
        // Fetched first, because removing the file clears its links.
        File* next = _callbacks.next(file);
        std::int32_t status = file->getStatus();
        // This only logs; a file with an unexpected status is dropped from the list below.
        if (status != File::kSTATUS_DECODING && status != File::kSTATUS_POSTCALLBACK && status != File::kSTATUS_STOP &&
            status != File::kSTATUS_FAILED)
            ore::logFailedCheck(kChannel, "",
                                "pFile->_status == File::kSTATUS_DECODING || pFile->_status == "
                                "File::kSTATUS_POSTCALLBACK || pFile->_status == File::kSTATUS_STOP",
                                kSource, 1443);
        if (status == File::kSTATUS_POSTCALLBACK) {
            // Taken out before the callback runs, so the file's links are free if the callback
            // queues it again.
            _callbacks.remove(file);
            file->_callback(file->_data, file->_layout.dataSize, file->_argument);
            // The callback may have given the file a new status, for instance by a new request.
            // The load is finished here only if the status is untouched.
            if (file->getStatus() == File::kSTATUS_POSTCALLBACK) {
                if ((file->_flags & File::kFlagOwnsData) != 0)
                    file->release();
                else
                    file->_status.store(File::kSTATUS_COMPLETE);
            }
        } else if (status != File::kSTATUS_DECODING) {
            // Stopped or failed: no callback comes.
            _callbacks.remove(file);
        }
        file = next;
    }
}

} // namespace pumice
