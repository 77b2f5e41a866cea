// The LZW coder of compressed streams: dictionary upkeep, code packing and string rebuilding.
#include "objects/Lzw.h"

#include <cstdlib>
#include <cstring>

namespace obsidian {

namespace {

// Room for two strings: a reset can produce a second one before the first is
// delivered. A string is never longer than the dictionary.
constexpr std::size_t kPendingSize = 2 * kLzwDictionarySize;
constexpr std::size_t kWorkSize = kLzwDictionarySize;

} // namespace

std::size_t LzwMemorySource::read(void* buffer, std::size_t count)
{
    std::size_t left = _size - _position;
    if (count > left)
        count = left;
    std::memcpy(buffer, _data + _position, count);
    _position += count;
    return count;
}

// ---- compressor ----

LzwEncoder::LzwEncoder() = default;

LzwEncoder::~LzwEncoder() { std::free(_entries); }

bool LzwEncoder::start()
{
    if (_entries == nullptr) {
        _entries = static_cast<Entry*>(std::malloc(sizeof(Entry) * kLzwDictionarySize));
        if (_entries == nullptr)
            return false;
    }
    for (unsigned i = 0; i < kLzwDictionarySize; ++i) {
        Entry& e = _entries[i];
        e.code = i < kLzwSingleCodes ? i : 0;
        e.value = i < kLzwSingleCodes ? std::uint8_t(i) : 0;
        e.firstChild = e.nextSibling = e.lastChild = -1;
    }
    _nextCode = kLzwSingleCodes;
    _width = kLzwInitialWidth;
    _bits = 0;
    _bitCount = 0;
    _current = -1;
    _first = true;
    return true;
}

void LzwEncoder::resetDictionary()
{
    for (unsigned i = 0; i < kLzwDictionarySize; ++i)
        _entries[i].firstChild = _entries[i].nextSibling = _entries[i].lastChild = -1;
    _nextCode = kLzwSingleCodes;
    _width = kLzwInitialWidth;
}

std::size_t LzwEncoder::emit(std::uint32_t code, LzwSink& sink)
{
    _bits = (_bits << _width) | code;
    _bitCount += _width;
    std::uint8_t out[2];
    std::size_t n = 0;
    while (_bitCount >= 8) {
        _bitCount -= 8;
        out[n++] = std::uint8_t(_bits >> _bitCount);
    }
    _bits &= (1u << _bitCount) - 1u;
    return n != 0 ? sink.write(out, n) : 0;
}

std::size_t LzwEncoder::write(const void* data, std::size_t count, LzwSink& sink)
{
    if (_entries == nullptr || count == 0)
        return 0;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* end = in + count;
    std::size_t written = 0;
    if (_first) {
        _current = *in++;
        _first = false;
    }
    for (; in != end; ++in) {
        std::uint8_t c = *in;
        std::int32_t child = _entries[_current].firstChild;
        while (child >= 0 && _entries[child].value != c)
            child = _entries[child].nextSibling;
        if (child >= 0) {
            _current = child;
            continue;
        }
        written += emit(_entries[_current].code, sink);
        // Entries are stored at their own code, so a reset needs no search.
        std::int32_t added = std::int32_t(_nextCode);
        Entry& e = _entries[added];
        e.value = c;
        e.code = _nextCode;
        e.firstChild = e.nextSibling = e.lastChild = -1;
        Entry& parent = _entries[_current];
        if (parent.lastChild >= 0)
            _entries[parent.lastChild].nextSibling = added;
        else
            parent.firstChild = added;
        parent.lastChild = added;
        ++_nextCode;
        if (_nextCode == (1u << _width))
            ++_width;
        if (_nextCode == kLzwDictionarySize)
            resetDictionary();
        _current = c;
    }
    return written;
}

std::size_t LzwEncoder::finish(LzwSink& sink)
{
    if (_entries == nullptr)
        return 0;
    std::size_t written = 0;
    if (_current >= 0) {
        written += emit(_entries[_current].code, sink);
        _current = -1;
    }
    if (_bitCount > 0) {
        std::uint8_t last = std::uint8_t(_bits << (8 - _bitCount));
        written += sink.write(&last, 1);
    }
    _bits = 0;
    _bitCount = 0;
    return written;
}

// ---- decompressor ----

LzwDecoder::LzwDecoder() = default;

LzwDecoder::~LzwDecoder()
{
    std::free(_entries);
    std::free(_buffer);
}

bool LzwDecoder::start()
{
    if (_entries == nullptr) {
        _entries = static_cast<Entry*>(std::malloc(sizeof(Entry) * kLzwDictionarySize));
        _buffer = static_cast<std::uint8_t*>(std::malloc(kPendingSize + kWorkSize));
        if (_entries == nullptr || _buffer == nullptr) {
            std::free(_entries);
            std::free(_buffer);
            _entries = nullptr;
            _buffer = nullptr;
            return false;
        }
    }
    for (unsigned i = 0; i < kLzwDictionarySize; ++i) {
        _entries[i].prefix = -1;
        _entries[i].value = i < kLzwSingleCodes ? std::uint8_t(i) : 0;
    }
    _nextCode = kLzwSingleCodes;
    _width = kLzwInitialWidth;
    _bits = 0;
    _bitCount = 0;
    _pendingCount = 0;
    _pendingPosition = 0;
    _previous = 0;
    _firstByte = 0;
    _first = true;
    _broken = false;
    return true;
}

void LzwDecoder::resetDictionary()
{
    for (unsigned i = kLzwSingleCodes; i < kLzwDictionarySize; ++i)
        _entries[i].prefix = -1;
    _nextCode = kLzwSingleCodes;
    _width = kLzwInitialWidth;
}

bool LzwDecoder::readCode(LzwSource& source, std::uint32_t& code)
{
    if (_bitCount < _width) {
        std::size_t want = (_width - _bitCount + 7) / 8;
        std::uint8_t* work = _buffer + kPendingSize;
        if (source.read(work, want) != want)
            return false;
        for (std::size_t i = 0; i < want; ++i) {
            _bits = (_bits << 8) | work[i];
            _bitCount += 8;
        }
    }
    _bitCount -= _width;
    code = _bits >> _bitCount;
    _bits &= (1u << _bitCount) - 1u;
    return true;
}

// Appends the string of code to the pending bytes. A code equal to the next
// free code is the previous string followed by its own first byte.
void LzwDecoder::produce(std::uint32_t code)
{
    std::uint8_t* work = _buffer + kPendingSize;
    std::size_t at = kWorkSize;
    bool repeat = code == _nextCode && !_first;
    std::int32_t entry = std::int32_t(repeat ? _previous : code);
    if (repeat)
        --at; // the last byte is filled in below, once the first is known
    while (entry >= 0 && at > 0) {
        work[--at] = _entries[entry].value;
        entry = _entries[entry].prefix;
    }
    _firstByte = work[at];
    if (repeat)
        work[kWorkSize - 1] = _firstByte;
    std::size_t length = kWorkSize - at;
    // Compact what is already delivered so the new string fits behind it.
    if (_pendingPosition != 0) {
        std::memmove(_buffer, _buffer + _pendingPosition, _pendingCount);
        _pendingPosition = 0;
    }
    std::memcpy(_buffer + _pendingCount, work + at, length);
    _pendingCount += length;
}

std::size_t LzwDecoder::read(void* buffer, std::size_t count, LzwSource& source)
{
    if (_entries == nullptr || _broken)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t delivered = 0;
    if (_first) {
        std::uint32_t code = 0;
        if (count == 0 || atEnd(source) || !readCode(source, code))
            return 0;
        if (code >= kLzwSingleCodes) {
            _broken = true; // a first code is always a single byte
            return 0;
        }
        produce(code);
        _previous = code;
        _first = false;
    }
    while (delivered < count) {
        if (_pendingCount != 0) {
            std::size_t n = count - delivered < _pendingCount ? count - delivered : _pendingCount;
            std::memcpy(out + delivered, _buffer + _pendingPosition, n);
            delivered += n;
            _pendingPosition += n;
            _pendingCount -= n;
            if (_pendingCount == 0)
                _pendingPosition = 0;
            continue;
        }
        if (atEnd(source))
            break;
        std::uint32_t code = 0;
        if (!readCode(source, code))
            break;
        if (code > _nextCode) {
            _broken = true;
            break;
        }
        produce(code);
        if (_nextCode == kLzwDictionarySize - 2) {
            resetDictionary();
            if (!atEnd(source)) {
                if (!readCode(source, code))
                    break;
                if (code >= kLzwSingleCodes) {
                    _broken = true;
                    break;
                }
                produce(code);
            }
        } else {
            _entries[_nextCode].value = _firstByte;
            _entries[_nextCode].prefix = std::int32_t(_previous);
            ++_nextCode;
            if (_nextCode + 1 == (1u << _width))
                ++_width;
        }
        _previous = code;
    }
    return delivered;
}

} // namespace obsidian
