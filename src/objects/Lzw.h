// The LZW coder of compressed streams: 9- to 12-bit codes, MSB first, over a 4096-entry dictionary.
#pragma once

#include <cstddef>
#include <cstdint>

namespace obsidian {

// A compressed stream opens with these four bytes; readers check the first three.
constexpr std::uint8_t kLzwHeader[4] = {0x4F, 0x53, 2, 0};
constexpr std::size_t kLzwHeaderSize = 4;

inline bool isLzwHeader(const std::uint8_t* bytes)
{
    return bytes[0] == kLzwHeader[0] && bytes[1] == kLzwHeader[1] && bytes[2] == kLzwHeader[2];
}

// Where the compressor's output goes: the count of bytes taken.
class LzwSink {
public:
    virtual std::size_t write(const void* data, std::size_t count) = 0;

protected:
    ~LzwSink() = default;
};

// Where the decompressor's input comes from: the count of bytes delivered,
// and whether nothing more will come.
class LzwSource {
public:
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual bool isEOF() = 0;

protected:
    ~LzwSource() = default;
};

// A source over bytes in memory.
class LzwMemorySource final : public LzwSource {
public:
    LzwMemorySource(const void* data, std::size_t size) : _data(static_cast<const std::uint8_t*>(data)), _size(size) {}
    std::size_t read(void* buffer, std::size_t count) override;
    bool isEOF() override { return _position >= _size; }
    std::size_t getPosition() const { return _position; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _position = 0;
};

constexpr unsigned kLzwDictionarySize = 4096;
constexpr unsigned kLzwSingleCodes = 256;
constexpr unsigned kLzwInitialWidth = 9;

// Compresses the code stream (no header). start() before the first write;
// finish() once after the last; all state is kept between writes.
class LzwEncoder {
public:
    LzwEncoder();
    ~LzwEncoder();
    LzwEncoder(const LzwEncoder&) = delete;
    LzwEncoder& operator=(const LzwEncoder&) = delete;

    // False when the dictionary cannot be allocated.
    bool start();
    // The number of compressed bytes given to the sink during this call.
    std::size_t write(const void* data, std::size_t count, LzwSink& sink);
    // Writes the pending string's code and the last partial byte.
    std::size_t finish(LzwSink& sink);

private:
    struct Entry {
        std::uint32_t code;
        std::int32_t firstChild; // -1: none
        std::int32_t nextSibling;
        std::uint8_t value;
        std::int32_t lastChild; // where the next child is linked
    };

    std::size_t emit(std::uint32_t code, LzwSink& sink);
    void resetDictionary();

    Entry* _entries = nullptr;
    std::int32_t _current = -1; // the string matched so far
    std::uint32_t _nextCode = kLzwSingleCodes;
    unsigned _width = kLzwInitialWidth;
    std::uint32_t _bits = 0;
    unsigned _bitCount = 0;
    bool _first = true;
};

// Decompresses the code stream (no header). A code beyond the dictionary or
// a short input ends a read early: the caller compares the count it got.
class LzwDecoder {
public:
    LzwDecoder();
    ~LzwDecoder();
    LzwDecoder(const LzwDecoder&) = delete;
    LzwDecoder& operator=(const LzwDecoder&) = delete;

    bool start();
    // The number of decoded bytes written to buffer (at most count).
    std::size_t read(void* buffer, std::size_t count, LzwSource& source);
    // Decoded bytes produced but not yet delivered.
    std::size_t getPending() const { return std::size_t(_written - _delivered); }

private:
    bool readCode(LzwSource& source, std::uint32_t& code);
    bool refill(LzwSource& source);
    bool decode(LzwSource& source, std::size_t wanted);
    void produceFirst(std::uint32_t code);
    void compact();
    bool atEnd(LzwSource& source)
    {
        return _inputPosition == _inputEnd && _bitCount < _width && source.isEOF();
    }

    struct Entry {
        std::uint64_t position; // where the string last ended up in the decoded output
        std::int32_t prefix;    // -1: a single byte
        std::uint16_t length;
        std::uint8_t value;
    };

    Entry* _entries = nullptr;
    // The latest decoded output: the bytes not yet delivered, and before them
    // the history that strings are copied from instead of walking their chains.
    std::uint8_t* _history = nullptr;
    std::uint64_t _historyStart = 0; // output offset of _history[0]
    std::uint64_t _written = 0;      // output offsets: decoded so far,
    std::uint64_t _delivered = 0;    // and handed to the caller
    std::uint64_t _previousPosition = 0;
    std::uint32_t _previous = 0;
    std::uint32_t _nextCode = kLzwSingleCodes;
    unsigned _width = kLzwInitialWidth;
    // Up to 64 bits read ahead of the codes taken; only the low _bitCount count.
    std::uint64_t _bits = 0;
    unsigned _bitCount = 0;
    std::uint8_t _firstByte = 0; // of the last string produced
    bool _first = true;
    bool _broken = false; // a corrupt code was met; nothing more is decoded
    // Codes run to the end of the source, so reading ahead takes nothing from
    // anyone else and saves a source call per code.
    std::uint32_t _inputPosition = 0;
    std::uint32_t _inputEnd = 0;
    std::uint8_t _input[4096];
};

} // namespace obsidian
