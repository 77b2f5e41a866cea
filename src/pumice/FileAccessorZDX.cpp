// The accessor over a handle of the asynchronous reader: ranges, seeks and read status.
#include "pumice/FileAccessor.h"

#include "pumice/Zdx.h"

#include "flint/Thread.h"

#include <iterator>

namespace pumice {

namespace {

// Reader slot state -> accessor status.
constexpr std::int32_t kStatusOfState[] = {
    FileAccessor::kStatusError,    // free
    FileAccessor::kStatusIdle,     // open
    FileAccessor::kStatusBusy,     // reading
    FileAccessor::kStatusComplete, // done
    FileAccessor::kStatusError,    // ring full or invalid handle
};
// The table is indexed by slot state, so a state added without a row here fails to compile instead
// of reading past the end.
static_assert(std::size(kStatusOfState) == kZdxStateError + 1);

} // namespace

FileAccessorZDX::~FileAccessorZDX() { close(); }

bool FileAccessorZDX::open(const char* path, bool owns)
{
    // Closing first gives back an owned handle when the accessor is opened again, and leaves
    // _handle at 0 if the new open fails.
    close();
    _handle = zdxOpen(path);
    if (_handle == 0)
        return false;
    _owns = owns;
    _status = kStatusIdle;
    // The range starts as the whole file; setRange also queues a seek to its first sector.
    setRange(0, zdxGetSectors(_handle));
    return true;
}

void FileAccessorZDX::close()
{
    // zdxClose waits until the pending reads of the handle are over, so this can block. A handle
    // that is not owned is just forgotten.
    if (_handle != 0 && _owns)
        zdxClose(_handle);
    _handle = 0;
}

std::int64_t FileAccessorZDX::sizeInSectors() { return zdxGetSectors(_handle); }

std::int64_t FileAccessorZDX::sizeInBytes() { return zdxGetSize(_handle); }

// The target is clamped to the range, whose end is itself allowed. With start 10 and length 5, -2
// from the range end gives 13, and 9 from the range start gives 19, cut to 15.
void FileAccessorZDX::seek(std::int64_t sectors, int origin)
{
    std::int64_t target = origin == kOriginCurrent ? zdxTell(_handle) + sectors
                          : origin == kOriginRangeEnd ? _rangeStart + _rangeLength + sectors
                                                      : _rangeStart + sectors;
    if (target < _rangeStart)
        target = _rangeStart;
    if (target > _rangeStart + _rangeLength)
        target = _rangeStart + _rangeLength;
    zdxSeek(_handle, target, 0);
}

void FileAccessorZDX::readAsync(void* buffer, std::int32_t sectors)
{
    // The buffer must stay valid until the read has ended. A full ring shows up as an error in the
    // status refreshed below.
    zdxRead(_handle, sectors, buffer);
    refreshStatus();
}

std::int32_t FileAccessorZDX::readSectors() { return zdxGetReadSectors(_handle); }

std::int32_t FileAccessorZDX::readSync(void* buffer, std::int32_t sectors)
{
    readAsync(buffer, sectors);
    while (_status != kStatusComplete && _status != kStatusError)
        wait();
    return _status == kStatusComplete ? readSectors() : -1;
}

void FileAccessorZDX::cancel()
{
    zdxCancel(_handle);
    refreshStatus();
}

void FileAccessorZDX::cancelAndWait()
{
    // Blocks until the reader has passed the pending entries of the handle; after that the buffer
    // is no longer written.
    zdxCancelWait(_handle);
    refreshStatus();
}

bool FileAccessorZDX::wait()
{
    flint::sleep(1);
    refreshStatus();
    return true;
}

std::int32_t FileAccessorZDX::refreshStatus()
{
    std::int32_t state = zdxGetState(_handle);
    _status = state >= 0 && state <= kZdxStateError ? kStatusOfState[state] : kStatusError;
    return _status;
}

void FileAccessorZDX::setRange(std::int64_t startSector, std::int64_t sectorCount)
{
    _rangeStart = startSector;
    _rangeLength = sectorCount;
    seek(0, kOriginRangeStart);
}

std::int64_t FileAccessorZDX::tell() { return zdxTell(_handle) - _rangeStart; }

} // namespace pumice
