// The animation container in memory: the header words and one record per chunk-table entry.
#include "jade_jasper/ChunkHeaderInfo.h"

#include <cstring>
#include <new>

#include "basalt/Platform.h"

namespace jade::util {

namespace {
// Parses a container held in memory into an array of chunk records, checking the table and each
// body range against the buffer size before using them. A record either borrows its bytes from the
// caller's buffer or owns a copy, and its owned flag decides what gets freed. The stored chunk
// count drives both parsing and release, so it has to match the array whenever records are freed.
std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
} // namespace

void chunkRecord::releaseData()
{
    // A borrowed pointer belongs to the caller's buffer, so only an owned block goes back to the
    // platform allocator.
    if (owned != 0 && data != nullptr) {
        ore::Platform::deallocate(const_cast<std::uint8_t*>(data));
        data = nullptr;
    }
    owned = 0;
    size = 0;
    offset = 0;
}

chunkHeaderInfo::~chunkHeaderInfo() { freeRecords(); }

void chunkHeaderInfo::freeRecords()
{
    if (_records == nullptr)
        return;
    for (std::uint32_t i = 0; i < _chunkNumber; ++i)
        _records[i].releaseData();
    delete[] _records;
    _records = nullptr;
}

bool chunkHeaderInfo::createFromMemory(const void* buffer, std::size_t size, bool copy)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (bytes == nullptr || size < 8)
        return false;
    const std::uint32_t magic = readU32(bytes);
    if (magic != kMagic)
        return false;
    const std::uint32_t count = readU32(bytes + 4);
    // The old records go while _chunkNumber still holds their count; zeroing it first would skip
    // their release and leak owned copies.
    freeRecords();
    _magic = magic;
    _chunkNumber = 0;
    // The sum is 64-bit so that a huge count cannot wrap past the check. Two entries need 128 + 2
    // * 256 = 640 bytes.
    if (std::uint64_t(kHeaderSize) + std::uint64_t(count) * kEntrySize > size)
        return false;
    if (count != 0) {
        _records = new (std::nothrow) chunkRecord[count];
        if (_records == nullptr)
            return false;
    }
    // Copies are bounded by the file: entries that overlap could otherwise have every
    // entry copy the whole body, thousands of times the file's size.
    if (copy) {
        std::uint64_t total = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            total += readU32(bytes + kHeaderSize + std::size_t(kEntrySize) * i + 8);
        if (total > size) {
            delete[] _records;
            _records = nullptr;
            return false;
        }
    }
    // Set before the loop so that freeRecords() on a failure walks the whole array; entries not
    // yet filled have owned at 0.
    _chunkNumber = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + kHeaderSize + std::size_t(kEntrySize) * i;
        chunkRecord& r = _records[i];
        r.type = readU32(entry);
        r.tag = readU32(entry + 4);
        r.size = readU32(entry + 8);
        r.offset = readU32(entry + 12);
        if (std::uint64_t(r.offset) + r.size > size) {
            freeRecords();
            _chunkNumber = 0;
            return false;
        }
        if (copy) {
            // An empty body still gets a one-byte block, so null means only that allocation
            // failed.
            auto* block = static_cast<std::uint8_t*>(ore::Platform::allocate(r.size != 0 ? r.size : 1));
            if (block == nullptr) {
                freeRecords();
                _chunkNumber = 0;
                return false;
            }
            if (r.size != 0)
                std::memcpy(block, bytes + r.offset, r.size);
            r.data = block;
            r.owned = 1;
        }
    }
    if (!copy)
        for (std::uint32_t i = 0; i < count; ++i)
            if (_records[i].data == nullptr)
                _records[i].data = bytes + _records[i].offset;
    return true;
}

} // namespace jade::util
