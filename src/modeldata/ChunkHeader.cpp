// The model-file chunk container: header check, the entry table and chunk bounds against the file.
#include "modeldata/ChunkHeader.h"

#include <cstdio>
#include <cstring>

#include "basalt/LoggerList.h"

namespace topaz {

namespace {

// Written by the default constructor and compared by ChunkHeaderInfo::createFromMemory.
constexpr std::uint8_t kMagic[4] = {0x41, 0x5A, 0x50, 0x54};

// Builds the word from single bytes, lowest first, so neither the host's byte order nor the
// alignment of p matters. The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
u32 wordAt(const std::uint8_t* p)
{
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

void logReport(const char* text) { oreUtil::logError(text); }

} // namespace

ChunkHeaderInfo::ChunkHeaderInfo() : _chunkNumber(0), _reserved{}
{
    std::memcpy(_magic, kMagic, 4);
}

// Reads 4 magic bytes, the chunk number and 30 reserved words, 4 + 4 + 120 = 128 bytes. No length
// is passed, so the caller must guarantee that many.
bool ChunkHeaderInfo::createFromMemory(const void* header)
{
    if (header == nullptr) {
        logReport("[oreModelFileFormat] ChunkHeaderInfo::createFromMemory() pBuffer == NULL.\n");
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(header);
    std::memcpy(_magic, p, 4);
    if (std::memcmp(_magic, kMagic, 4) != 0) {
        logReport("[oreModelFileFormat] ChunkHeaderInfo::createFromMemory() magic != TPZA.\n");
        return false;
    }
    _chunkNumber = wordAt(p + 4);
    for (u32 i = 0; i < 30; ++i)
        _reserved[i] = wordAt(p + 8 + 4 * i);
    return true;
}

bool ChunkHeaderInfo::isTableSizeValid(u32 chunkNumber)
{
    // Computed in 64 bits, because a large chunk number would wrap a 32-bit product and look
    // small.
    return std::uint64_t(kHeaderSize) + std::uint64_t(chunkNumber) * ChunkEntry::kEntrySize <= 0xFFFFFFFFull;
}

ChunkEntry::~ChunkEntry() { clear(); }

void ChunkEntry::clear()
{
    // The flag has to be tested before it is zeroed below. Only blocks marked as owned are freed;
    // a pointer into the file's buffer is just dropped.
    if ((_flags & kFlagOwnsData) != 0)
        ore::Platform::deallocate(_data);
    _data = nullptr;
    std::memset(_name, 0, sizeof _name);
    _word0 = _word1 = _size = _offset = _flags = 0;
}

void ChunkEntry::setName(const char* name)
{
    if (name == nullptr)
        name = "";
    // The bounded length stops at kNameSize, so a longer name is cut to kNameSize - 1 characters
    // and the field keeps room for its NUL.
    std::size_t n = strnlen(name, kNameSize);
    if (n >= kNameSize) {
        logReport("[oreModelFileFormat] \n");
        n = kNameSize - 1;
    }
    std::memcpy(_name, name, n);
    // Zeroes the whole rest of the field, which ends the name and removes what a longer earlier
    // name left behind.
    std::memset(_name + n, 0, kNameSize - n);
}

void ChunkEntry::fillFromEntry(const std::uint8_t* entry)
{
    // The name field may lack its NUL: copy it bounded, so no read leaves the entry.
    char name[kNameSize + 1];
    std::memcpy(name, entry, kNameSize);
    name[kNameSize] = 0;
    setName(name);
    // An entry is a 512-byte name followed by four words, so 528 bytes must be readable at entry.
    setWord0(wordAt(entry + 512));
    setWord1(wordAt(entry + 516));
    setSize(wordAt(entry + 520));
    setOffset(wordAt(entry + 524));
}

ChunkHeader::~ChunkHeader() { destroyList(); }

void ChunkHeader::destroyList()
{
    // Runs each entry's destructor, which frees the copies it owns. The chunk number is not
    // changed here, so a caller that keeps the header must set it to match.
    delete[] _chunkList;
    _chunkList = nullptr;
}

bool ChunkHeader::allocateChunkList(u32 n)
{
    destroyList();
    _info._chunkNumber = n;
    // No chunks is a success with a null list; a null list is valid only together with a zero
    // number.
    if (n == 0)
        return true;
    _chunkList = new ChunkEntry[n];
    return _chunkList != nullptr;
}

void ChunkHeader::setInfo(const ChunkHeaderInfo& info)
{
    std::memcpy(_info._magic, info._magic, 4);
    std::memcpy(_info._reserved, info._reserved, sizeof _info._reserved);
    // Drops the old entries and makes blank ones for the new number; createChankFromMemory can
    // then fill them from a table.
    allocateChunkList(info._chunkNumber);
}

bool ChunkHeader::createFromMemory(const void* file, u32 fileSize, bool copy)
{
    if (file == nullptr) {
        logReport("[oreModelFileFormat] ChunkHeader::createFromMemory() pBuffer == NULL.\n");
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(file);
    // Must come before the chunk number is read from the header bytes.
    if (fileSize < ChunkHeaderInfo::kHeaderSize) {
        logReport("[oreModelFileFormat] ChunkHeader::createFromMemory() file shorter than its header.\n");
        return false;
    }
    const u32 n = wordAt(p + 4);
    // The number comes from the file, so the whole table is checked against the file size before
    // anything is allocated or read for it.
    if (!ChunkHeaderInfo::isTableSizeValid(n) ||
        ChunkHeaderInfo::kHeaderSize + std::uint64_t(n) * ChunkEntry::kEntrySize > fileSize) {
        logReport("[oreModelFileFormat] ChunkHeader::createFromMemory() chunk table past the end of the file.\n");
        return false;
    }
    std::memcpy(_info._magic, p, 4);
    if (!allocateChunkList(n)) {
        logReport("[oreModelFileFormat] ChunkHeader::createFromMemory() _chunkList == NULL.\n");
        return false;
    }
    for (u32 i = 0; i < n; ++i)
        _chunkList[i].fillFromEntry(p + ChunkHeaderInfo::kHeaderSize + std::size_t(ChunkEntry::kEntrySize) * i);
    // Must come before the copying below, which trusts each offset and size. On failure the list
    // and the number are cleared together, so later loops do not index a null list.
    if (!checkChunksInFile(fileSize)) {
        destroyList();
        _info._chunkNumber = 0;
        return false;
    }
    if (copy) {
        for (u32 i = 0; i < n; ++i) {
            ChunkEntry& e = _chunkList[i];
            // An empty chunk gets no block of its own; resolveAddress below points it into file
            // instead.
            if (e._size == 0)
                continue;
            void* block = ore::Platform::allocate(e._size);
            if (block == nullptr) {
                logReport("[oreModelFileFormat] ChunkHeader::createFromMemory() out of memory for a chunk copy.\n");
                // Also frees the copies made for earlier chunks, since each was already marked as
                // owned.
                destroyList();
                _info._chunkNumber = 0;
                return false;
            }
            std::memcpy(block, p + e._offset, e._size);
            // Without this mark, clear would drop the pointer and never free the block.
            e._flags |= ChunkEntry::kFlagOwnsData;
            e.setData(block);
        }
    }
    // Fills in the entries that have no data yet. Without copy that is all of them, so file must
    // stay alive and in place as long as their data is used.
    return resolveAddress(file, fileSize);
}

bool ChunkHeader::checkChunksInFile(std::uint64_t fileSize) const
{
    for (u32 i = 0; i < getChunkNumber(); ++i) {
        const ChunkEntry& e = _chunkList[i];
        // The sum is taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32
        // bits and pass. A chunk that ends exactly at the file's end is accepted.
        if (std::uint64_t(e._offset) + e._size > fileSize) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "[oreModelFileFormat] ChunkHeader chunk %u (offset %u, size %u) runs past the end of the file.\n",
                          unsigned(i), unsigned(e._offset), unsigned(e._size));
            logReport(text);
            return false;
        }
    }
    return true;
}

// Refills an already allocated list from a bare entry table, so the number and the list must be
// set first, as setInfo does. Chunk bounds are not checked here, as the file size is unknown;
// resolveAddress does that later.
bool ChunkHeader::createChankFromMemory(const void* table, u32 tableSize, bool)
{
    if (table == nullptr)
        logReport("[oreModelFileFormat] ChunkHeader::createChankFromMemory() pBuffer == NULL.\n");
    // Logged, but not a failure: with a non-null table the method still returns true for zero
    // chunks.
    if (_info._chunkNumber == 0)
        logReport("[oreModelFileFormat] ChunkHeader::createChankFromMemory() _info.getChunkNumber() == 0.\n");
    if (_chunkList == nullptr && _info._chunkNumber != 0)
        logReport("[oreModelFileFormat] ChunkHeader::createChankFromMemory() _chunkList == NULL.\n");
    if (table == nullptr || (_chunkList == nullptr && _info._chunkNumber != 0))
        return false;
    if (_info._chunkNumber == 0)
        return true;
    if (std::uint64_t(tableSize) < std::uint64_t(_info._chunkNumber) * ChunkEntry::kEntrySize) {
        logReport("[oreModelFileFormat] ChunkHeader::createChankFromMemory() table shorter than the chunk number.\n");
        return false;
    }
    // The entry table holds no chunk bytes, so a copy request has nothing to
    // copy: the records stay without data either way.
    const auto* p = static_cast<const std::uint8_t*>(table);
    for (u32 i = 0; i < _info._chunkNumber; ++i)
        _chunkList[i].fillFromEntry(p + std::size_t(ChunkEntry::kEntrySize) * i);
    return true;
}

bool ChunkHeader::resolveAddress(const void* file, u32 fileSize)
{
    if (file == nullptr) {
        logReport("[oreModelFileFormat] ChunkHeaderInfo::resolveAddress() pBuffer == NULL.\n");
        return false;
    }
    bool inside = true;
    for (u32 i = 0; i < getChunkNumber(); ++i) {
        ChunkEntry& e = _chunkList[i];
        // Keeps an entry's own copy from being replaced by a pointer into the file. It also means
        // that a second call does not move entries that are already resolved.
        if (e._data != nullptr)
            continue;
        if (std::uint64_t(e._offset) + e._size > fileSize) {
            // Notes the failure and goes on: a bad chunk keeps null data while the remaining ones
            // are still resolved.
            inside = false;
            continue;
        }
        e.setData(const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(file)) + e._offset);
    }
    // Called only for its log text, which names the first chunk out of bounds.
    if (!inside)
        checkChunksInFile(fileSize);
    return inside;
}

ChunkEntry* ChunkHeader::findChunk(const char* name) const
{
    if (name == nullptr)
        name = "";
    // The match is exact and case-sensitive, and the first of several equal names wins. The
    // returned pointer goes into the list, so it is invalid once the list is reallocated or
    // destroyed.
    for (u32 i = 0; i < getChunkNumber(); ++i)
        if (std::strcmp(_chunkList[i]._name, name) == 0)
            return &_chunkList[i];
    return nullptr;
}

} // namespace topaz
