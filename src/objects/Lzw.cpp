// The LZW coder of compressed streams: dictionary upkeep, code packing and string rebuilding.
#include "objects/Lzw.h"

#include <cstdlib>
#include <cstring>

namespace obsidian {

namespace {

// The decoder's history: a string is at most a dictionary long, and the
// bytes not yet delivered are at most two strings (a reset produces a second
// one before the first is delivered), so keeping the last 64 KB when the
// buffer fills keeps every pending byte and most strings' last copies.
constexpr std::size_t kHistorySize = std::size_t(128) << 10;
constexpr std::size_t kHistoryKept = std::size_t(64) << 10;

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
    std::free(_history);
}

bool LzwDecoder::start()
{
    if (_entries == nullptr) {
        _entries = static_cast<Entry*>(std::malloc(sizeof(Entry) * kLzwDictionarySize));
        _history = static_cast<std::uint8_t*>(std::malloc(kHistorySize));
        if (_entries == nullptr || _history == nullptr) {
            std::free(_entries);
            std::free(_history);
            _entries = nullptr;
            _history = nullptr;
            return false;
        }
    }
    for (unsigned i = 0; i < kLzwDictionarySize; ++i) {
        _entries[i].position = 0;
        _entries[i].prefix = -1;
        _entries[i].length = 1;
        _entries[i].value = i < kLzwSingleCodes ? std::uint8_t(i) : 0;
    }
    _nextCode = kLzwSingleCodes;
    _width = kLzwInitialWidth;
    _bits = 0;
    _bitCount = 0;
    _inputPosition = 0;
    _inputEnd = 0;
    _historyStart = 0;
    _written = 0;
    _delivered = 0;
    _previousPosition = 0;
    _previous = 0;
    _firstByte = 0;
    _first = true;
    _broken = false;
    return true;
}

// Codes above the single bytes are made again before they are used, so only
// the counters go back.
void LzwDecoder::resetDictionary()
{
    _nextCode = kLzwSingleCodes;
    _width = kLzwInitialWidth;
}

bool LzwDecoder::readCode(LzwSource& source, std::uint32_t& code)
{
    while (_bitCount < _width) {
        if (_inputPosition == _inputEnd) {
            _inputEnd = std::uint32_t(source.read(_input, sizeof _input));
            _inputPosition = 0;
            if (_inputEnd == 0)
                return false;
        }
        _bits = (_bits << 8) | _input[_inputPosition++];
        _bitCount += 8;
    }
    _bitCount -= _width;
    code = _bits >> _bitCount;
    _bits &= (1u << _bitCount) - 1u;
    return true;
}

// Appends the string of code to the output. A code equal to the next free
// code is the previous string followed by its own first byte.
void LzwDecoder::produce(std::uint32_t code)
{
    const bool repeat = code == _nextCode && !_first;
    const std::uint32_t source = repeat ? _previous : code;
    const Entry& entry = _entries[source];
    const std::size_t copied = entry.length;
    const std::size_t length = copied + (repeat ? 1 : 0);
    std::size_t at = std::size_t(_written - _historyStart);
    if (at + length > kHistorySize) {
        const std::size_t drop = at - kHistoryKept;
        std::memmove(_history, _history + drop, kHistoryKept);
        _historyStart += drop;
        at = kHistoryKept;
    }
    std::uint8_t* dest = _history + at;
    if (copied == 1) {
        dest[0] = entry.value;
    } else if (entry.position >= _historyStart) {
        // The string's last copy is still in the history: one block copy.
        std::memcpy(dest, _history + std::size_t(entry.position - _historyStart), copied);
    } else {
        std::int32_t e = std::int32_t(source);
        for (std::size_t i = copied; e >= 0 && i > 0; e = _entries[e].prefix)
            dest[--i] = _entries[e].value;
    }
    _firstByte = dest[0];
    if (repeat)
        dest[copied] = _firstByte;
    _previousPosition = _written;
    _written += length;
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
    // Output offset of the string made before the current one: the start of
    // the next dictionary entry, which is that string and one more byte.
    std::uint64_t entryPosition = _previousPosition;
    while (delivered < count) {
        if (_written != _delivered) {
            std::size_t n = std::size_t(_written - _delivered);
            if (n > count - delivered)
                n = count - delivered;
            std::memcpy(out + delivered, _history + std::size_t(_delivered - _historyStart), n);
            delivered += n;
            _delivered += n;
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
            Entry& added = _entries[_nextCode];
            added.value = _firstByte;
            added.prefix = std::int32_t(_previous);
            added.length = std::uint16_t(_entries[_previous].length + 1);
            added.position = entryPosition;
            ++_nextCode;
            if (_nextCode + 1 == (1u << _width))
                ++_width;
        }
        _previous = code;
        entryPosition = _previousPosition;
    }
    return delivered;
}

} // namespace obsidian
