// The model-file chunk container: the 128-byte header, the table of 1,024-byte chunk entries and the chunk records.
#pragma once

#include <cstdint>

#include "basalt/Platform.h"

namespace topaz {

using u32 = std::uint32_t;

// The header as read. Sizes and counts come from the file: readers compare
// them with what they really have before they trust them.
class ChunkHeaderInfo : public ore::Platform {
public:
    static constexpr u32 kHeaderSize = 128;
    ChunkHeaderInfo();
    virtual ~ChunkHeaderInfo() = default;

    // The file's first kHeaderSize bytes; false for a wrong magic (the
    // count and reserved words keep their values then).
    bool createFromMemory(const void* header);
    u32 getChunkNumber() const { return _chunkNumber; }
    static constexpr u32 getHeaderSize() { return kHeaderSize; }
    // False when the header and the table of n chunks do not fit in 32-bit
    // file offsets.
    static bool isTableSizeValid(u32 chunkNumber);

    std::uint8_t _magic[4];
    u32 _chunkNumber;
    u32 _reserved[30];
};

class ChunkEntry : public ore::Platform {
public:
    static constexpr u32 kEntrySize = 1024;
    static constexpr u32 kNameSize = 512;
    static constexpr u32 kFlagOwnsData = 1;

    ChunkEntry() = default;
    ~ChunkEntry();
    ChunkEntry(const ChunkEntry&) = delete;
    ChunkEntry& operator=(const ChunkEntry&) = delete;

    static constexpr u32 getEntrySize() { return kEntrySize; }
    // Stores at most kNameSize - 1 characters (a longer name is reported).
    void setName(const char* name);
    const char* getName() const { return _name; }
    void setWord0(u32 v) { _word0 = v; }
    void setWord1(u32 v) { _word1 = v; }
    void setSize(u32 v) { _size = v; }
    u32 getSize() const { return _size; }
    void setOffset(u32 v) { _offset = v; }
    u32 getOffset() const { return _offset; }
    void setData(void* data) { _data = static_cast<std::uint8_t*>(data); }
    std::uint8_t* getData() const { return _data; }
    // Fills the record from one 1,024-byte table entry; the name is taken
    // only up to the entry's 512 bytes, NUL or not.
    void fillFromEntry(const std::uint8_t* entry);
    // Frees a private copy and clears the record.
    void clear();

    char _name[kNameSize] = {};
    u32 _word0 = 0;
    u32 _word1 = 0;
    u32 _size = 0;
    u32 _offset = 0;
    u32 _flags = 0;
    std::uint8_t* _data = nullptr;
};

class ChunkHeader : public ore::Platform {
public:
    ChunkHeader() = default;
    ~ChunkHeader();
    ChunkHeader(const ChunkHeader&) = delete;
    ChunkHeader& operator=(const ChunkHeader&) = delete;

    // A whole file of fileSize bytes. The table and every chunk must lie in
    // the file; with copy each record gets a private copy of its bytes,
    // without it the records point into file, which must outlive them.
    bool createFromMemory(const void* file, u32 fileSize, bool copy);
    void setInfo(const ChunkHeaderInfo& info);
    // False (and no records) when the list cannot be allocated.
    bool allocateChunkList(u32 n);
    // The entry table read on its own: tableSize bytes, at least
    // getChunkTableSize(). Every caller passes copy false (records without data).
    bool createChankFromMemory(const void* table, u32 tableSize, bool copy);
    // Points every record without data into file (fileSize bytes); a chunk
    // outside the file is left without data and makes the result false.
    bool resolveAddress(const void* file, u32 fileSize);
    // False (with a report) when a chunk runs past fileSize bytes.
    bool checkChunksInFile(std::uint64_t fileSize) const;

    ChunkEntry* getChunk(u32 index) const { return index < getChunkNumber() ? &_chunkList[index] : nullptr; }
    ChunkEntry* findChunk(const char* name) const;
    u32 getChunkNumber() const { return _chunkList != nullptr ? _info._chunkNumber : 0; }
    // The table's bytes; the caller checked the count with isTableSizeValid.
    u32 getChunkTableSize() const { return _info._chunkNumber * ChunkEntry::kEntrySize; }
    const ChunkHeaderInfo& getInfo() const { return _info; }

private:
    void destroyList();

    ChunkHeaderInfo _info;
    ChunkEntry* _chunkList = nullptr;
};

} // namespace topaz
