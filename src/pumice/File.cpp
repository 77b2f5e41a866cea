// File requests: load, open, cancel and reset of one asynchronous load.
#include "pumice/File.h"

#include "pumice/Decoder_c.h"
#include "pumice/FileAccessor.h"
#include "pumice/FileManager.h"

#include "basalt/CheckReport.h"

#include <cerrno>
#include <cstring>

namespace pumice {

namespace {

// Carries a file request from opening to release, while the file manager does the reading and the
// decoder the unpacking. A load clears the previous request, opens the file to learn its layout,
// allocates the result buffer and joins the manager's queue. Stopping waits for the reader or the
// decoding job before any buffer they use is freed. Release returns the request to idle but keeps
// the loaded data, which lasts until the next load or destruction.
constexpr const char* kChannel = "\"oreFileLoader\"";
constexpr const char* kSource = "src/pumice/File";

void* alignUp(void* block)
{
    // Adding 15 and clearing the low four bits moves 0x1001 to 0x1010 and leaves 0x1010 alone. The
    // shift is at most 15 bytes, so blocks need that much spare room.
    auto address = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<void*>((address + 15) & ~std::uintptr_t(15));
}

} // namespace

File* File::create() { return new File; }

File::File() = default;

File::~File()
{
    // Reset never frees the data block, so that is done separately afterwards.
    reset();
    ore::Platform::deallocate(_dataBlock);
}

void File::closeAccessor()
{
    if (_accessor == nullptr)
        return;
    // An accessor that came through a volume goes back to it, so this must run before _volume is
    // cleared.
    if (_volume != nullptr)
        _volume->close(_accessor);
    else
        delete _accessor;
    _accessor = nullptr;
}

void File::freeLoadBuffer()
{
    // _load points inside this block, so the block itself is what gets freed. The decoding job
    // also calls this on its worker thread once it has finished with the source.
    ore::Platform::deallocate(_loadBlock);
    _loadBlock = nullptr;
    _load = nullptr;
}

bool File::open(const char* path, bool volumeOpen)
{
    FileManager* manager = FileManager::getInstance();
    if (manager == nullptr) {
        ore::logFailedCheck(kChannel, "", "FileManager::getInstance()", kSource, 82);
        return false;
    }
    std::int32_t status = getStatus();
    if (status == kSTATUS_READING || status == kSTATUS_DECODING || status == kSTATUS_POSTCALLBACK || path == nullptr)
        return false;
    // This frees the old _path before the new one is copied, so path must not be the pointer that
    // getPath returned.
    reset();
    if (volumeOpen)
        _flags |= kFlagVolumeOpen;
    std::size_t length = std::strlen(path);
    _path = static_cast<char*>(ore::Platform::allocate(length + 1));
    if (_path == nullptr)
        return false;
    std::memcpy(_path, path, length + 1);
    // Cleared so that an older error is not reported; if it is still 0 after the failure, the
    // fixed text is used.
    errno = 0;
    if (!manager->openFile(this, _path)) {
        // A data file that is not there would otherwise leave its screen blank without a word.
        const int error = errno;
        ore::Platform::report(ore::kSeverityError, "%s : cannot open \"%s\": %s\n", kChannel, _path,
                              error != 0 ? std::strerror(error) : "not a readable file");
        ore::Platform::deallocate(_path);
        _path = nullptr;
        return false;
    }
    if (_layout.needsDecoding()) {
        _decoder = new Decoder(this);
        if (_decoder == nullptr) {
            release();
            return false;
        }
    }
    // Opened through the volume, the accessor only tells the layout now; the
    // file manager opens it again when the request's turn comes.
    if (volumeOpen)
        closeAccessor();
    // load stores its callback after this call, so that order must stay.
    _callback = nullptr;
    _status.store(kSTATUS_QUEUED);
    return true;
}

bool File::load(const char* path, Callback callback, void* argument, std::uint32_t priority)
{
    std::int32_t status = getStatus();
    if ((_flags & kFlagVolumeOpen) != 0 &&
        (status == kSTATUS_READING || status == kSTATUS_DECODING || status == kSTATUS_POSTCALLBACK))
        return false;
    if (status != kSTATUS_IDLE)
        reset();
    // Pointers from an earlier getData end here, even if the new load then fails.
    ore::Platform::deallocate(_dataBlock);
    _dataBlock = nullptr;
    _data = nullptr;
    if (!open(path, true))
        return false;
    // Summed in 64 bits, because a layout size near 4 GiB would wrap. The 16 extra bytes cover
    // alignUp.
    std::uint64_t size = std::uint64_t(_layout.bufferSize) + 16;
    // Undecoded files get one more sector, room for a read made in whole sectors: 5000 bytes
    // without a volume need 5000 + 16 + 2048 = 7064.
    if (!_layout.needsDecoding())
        size += _volume != nullptr ? _volume->getSectorSize() : 2048;
    _dataBlock = size <= 0xFFFFFFFFu ? ore::Platform::allocate(std::size_t(size)) : nullptr;
    if (_dataBlock == nullptr) {
        release();
        return false;
    }
    _flags |= kFlagOwnsData;
    _data = alignUp(_dataBlock);
    _priority = priority;
    _callback = callback;
    _argument = argument;
    _attempts = 0;
    _status.store(kSTATUS_QUEUED);
    // Comes last, since the manager may act on the request once it is queued.
    FileManager::getInstance()->enqueue(this);
    return true;
}

// Leaves the data and its size in place, so a finished load can still be read after a reset.
void File::reset()
{
    std::int32_t status = getStatus();
    if (status == kSTATUS_IDLE)
        return;
    FileManager* manager = FileManager::getInstance();
    if (status == kSTATUS_READING) {
        // Waits for the reader to stop before release frees the buffers.
        if (_accessor != nullptr)
            _accessor->cancelAndWait();
        _status.store(kSTATUS_STOP);
    } else if (status == kSTATUS_DECODING) {
        if (_decoder != nullptr)
            _decoder->cancelAndWait();
    }
    if (manager == nullptr) {
        ore::logFailedCheck(kChannel, "", "FileManager::getInstance()", kSource, 165);
        _link = Link::None; // the lists went with the manager
    }
    release();
}

void File::release()
{
    if (FileManager* manager = FileManager::getInstance()) {
        // Taken off the list first, so that the callback is not run for a released request.
        if (_link == Link::Callbacks)
            manager->getCallbacks().remove(this);
        if (getStatus() == kSTATUS_DECODING)
            _status.store(kSTATUS_STOP); // closeFile refuses a decoding request
        manager->closeFile(this);
    } else {
        closeAccessor();
    }
    // The job reads the load buffer and frees it itself, so this wait must come before
    // freeLoadBuffer below.
    delete _decoder; // waits for its job to let go
    _decoder = nullptr;
    ore::Platform::deallocate(_path);
    _path = nullptr;
    freeLoadBuffer();
    _flags = kFlagVolumeOpen;
    _layout.prePassType = 0;
    _layout.decodingType = 0;
    _layout.volume = nullptr;
    _volume = nullptr;
    // Set last: a job that was still ending writes its own status, and that must not replace idle.
    _status.store(kSTATUS_IDLE);
}

// Unlike reset, this normally leaves the request at stop with its path and decoder kept. The
// exception is a load that is being read, which is released and ends idle.
void File::cancel()
{
    std::int32_t status = getStatus();
    if (status == kSTATUS_IDLE || (_flags & kFlagVolumeOpen) == 0)
        return;
    FileManager* manager = FileManager::getInstance();
    if (status == kSTATUS_READING) {
        if (_accessor != nullptr)
            _accessor->cancelAndWait();
        if (manager != nullptr && _link == Link::Queue)
            manager->getQueue().remove(this);
        if ((_flags & kFlagOwnsData) != 0) {
            _status.store(kSTATUS_STOP);
            release();
            return;
        }
        closeAccessor();
    } else if (status == kSTATUS_DECODING) {
        // The job may finish just before it sees the cancel, so a callback already listed is
        // removed afterwards.
        if (_decoder != nullptr)
            _decoder->cancelAndWait();
        if (manager != nullptr && _link == Link::Callbacks)
            manager->getCallbacks().remove(this);
    } else if (status == kSTATUS_POSTCALLBACK) {
        if (manager != nullptr && _link == Link::Callbacks)
            manager->getCallbacks().remove(this);
    } else if (manager != nullptr && _link == Link::Queue && manager->getQueue().head() != this) {
        // The head stays linked: the manager drops it in its next update.
        manager->getQueue().remove(this);
    }
    freeLoadBuffer();
    _status.store(kSTATUS_STOP);
}

} // namespace pumice
