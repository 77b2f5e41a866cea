// The animation container in memory: the header words and one record per chunk-table entry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jade::util {

struct chunkRecord {
    std::uint32_t type = 0;
    std::uint32_t tag = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::uint8_t reserved[240] = {};
    std::uint8_t owned = 0;
    const std::uint8_t* data = nullptr;

    // Frees an owned copy; size and offset become 0 either way.
    void releaseData();
};

class chunkHeaderInfo {
public:
    static constexpr std::uint32_t kMagic = 0x004A4443u; // "CDJ\0"
    static constexpr std::uint32_t kHeaderSize = 128;
    static constexpr std::uint32_t kEntrySize = 256;

    chunkHeaderInfo() = default;
    virtual ~chunkHeaderInfo();
    chunkHeaderInfo(const chunkHeaderInfo&) = delete;
    chunkHeaderInfo& operator=(const chunkHeaderInfo&) = delete;

    // Reads the header and chunk table of a container of size bytes. False
    // for a wrong magic, or when the table or a chunk body (offset + size)
    // reaches past the buffer, or when copies of the chunk bodies would add
    // up to more than the buffer (overlapping entries); the records are then
    // left as they were for a wrong magic and emptied otherwise. Without copy
    // the records point into buffer, which must outlive them.
    bool createFromMemory(const void* buffer, std::size_t size, bool copy);

    std::uint32_t getMagic() const { return _magic; }
    std::uint32_t getChunkNumber() const { return _chunkNumber; }
    // Never filled from the file.
    const std::uint8_t* getReserved() const { return _reserved; }
    // No range check: callers stay below getChunkNumber().
    chunkRecord& getRecord(std::uint32_t index) { return _records[index]; }
    const chunkRecord& getRecord(std::uint32_t index) const { return _records[index]; }

private:
    void freeRecords();

    std::uint32_t _magic = 0;
    std::uint32_t _chunkNumber = 0;
    std::uint8_t _reserved[120] = {};
    chunkRecord* _records = nullptr;
};

} // namespace jade::util
