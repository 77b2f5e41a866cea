// The LZW coder of compressed streams: dictionary upkeep, code packing and string rebuilding.
#include "objects/Lzw.h"

#include <cstdlib>
#include <cstring>

namespace obsidian {

namespace {

// The decoder's history. A string is at most a dictionary long, and strings
// are copied 16 bytes at a time, so the buffer has that much slack past its
// end. When the room left is less than a string, the delivered bytes before
// the last 64 KB are dropped; entries remember where their string last stood,
// so most copies still find it.
constexpr std::size_t kHistorySize = std::size_t(256) << 10;
constexpr std::size_t kHistoryKept = std::size_t(64) << 10;
constexpr std::size_t kCopyStep = 16;
constexpr std::size_t kLongestString = kLzwDictionarySize + 1;
constexpr std::size_t kHistorySlack = 2 * kCopyStep;

// Copies count bytes from an earlier place of the same buffer, 16 at a time:
// it may write up to 15 bytes past the end, which later output overwrites,
// and reads past the string only bytes whose copies land past the end too.
inline void copyForward(std::uint8_t* dest, const std::uint8_t* from, std::size_t count)
{
    std::uint8_t* const end = dest + count;
    do {
        std::uint8_t chunk[kCopyStep];
        std::memcpy(chunk, from, kCopyStep);
        std::memcpy(dest, chunk, kCopyStep);
        dest += kCopyStep;
        from += kCopyStep;
    } while (dest < end);
}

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
        _history = static_cast<std::uint8_t*>(std::malloc(kHistorySize + kHistorySlack));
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

// Takes whole bytes into the bit buffer until it holds 57 bits or the source
// has no more; false when not even one code's bits are there.
bool LzwDecoder::refill(LzwSource& source)
{
    while (_bitCount <= 56) {
        if (_inputPosition == _inputEnd) {
            if (_bitCount >= _width)
                return true;
            _inputEnd = std::uint32_t(source.read(_input, sizeof _input));
            _inputPosition = 0;
            if (_inputEnd == 0)
                return false;
        }
        _bits = (_bits << 8) | _input[_inputPosition++];
        _bitCount += 8;
    }
    return true;
}

bool LzwDecoder::readCode(LzwSource& source, std::uint32_t& code)
{
    if (_bitCount < _width && !refill(source))
        return false;
    _bitCount -= _width;
    code = std::uint32_t(_bits >> _bitCount) & ((1u << _width) - 1u);
    return true;
}

// Drops the delivered bytes before the last 64 KB (never a pending one).
void LzwDecoder::compact()
{
    const std::size_t at = std::size_t(_written - _historyStart);
    const std::size_t pending = std::size_t(_written - _delivered);
    const std::size_t kept = pending > kHistoryKept ? pending : kHistoryKept;
    if (at <= kept)
        return;
    const std::size_t drop = at - kept;
    std::memmove(_history, _history + drop, kept);
    _historyStart += drop;
}

// The stream's first code, always a single byte: the start of the output.
void LzwDecoder::produceFirst(std::uint32_t code)
{
    _history[std::size_t(_written - _historyStart)] = std::uint8_t(code);
    _firstByte = std::uint8_t(code);
    _previousPosition = _written;
    _written += 1;
}

// Decodes until the bytes pending reach wanted or the history has no room for
// another two strings; false once the codes have ended (or broke). The state
// lives in locals here: every byte stored through the history pointer could
// otherwise alias the members, and the compiler would reload them all.
bool LzwDecoder::decode(LzwSource& source, std::size_t wanted)
{
    Entry* const entries = _entries;
    std::uint8_t* const history = _history;
    const std::uint64_t historyStart = _historyStart;
    const std::uint64_t until = _delivered + wanted;
    const std::uint64_t roomEnd = historyStart + kHistorySize - 2 * kLongestString;
    std::uint64_t written = _written;
    std::uint64_t previousPosition = _previousPosition;
    std::uint64_t bits = _bits;
    unsigned bitCount = _bitCount;
    unsigned width = _width;
    std::uint32_t nextCode = _nextCode;
    std::uint32_t previous = _previous;
    std::uint8_t firstByte = _firstByte;
    std::uint32_t inputPosition = _inputPosition;
    std::uint32_t inputEnd = _inputEnd;
    bool going = true;

    // One code's bits, eight input bytes at a time where there are eight.
    auto take = [&](std::uint32_t& code) {
        if (bitCount < width) {
            if (inputEnd - inputPosition >= 8) {
                std::uint64_t word;
                std::memcpy(&word, _input + inputPosition, 8);
                word = __builtin_bswap64(word);
                const unsigned bytes = (63 - bitCount) >> 3; // 6 or 7: bitCount is below 12
                bits = (bits << (8 * bytes)) | (word >> (64 - 8 * bytes));
                bitCount += 8 * bytes;
                inputPosition += bytes;
            } else {
                _bits = bits;
                _bitCount = bitCount;
                _width = width;
                _inputPosition = inputPosition;
                const bool got = refill(source);
                bits = _bits;
                bitCount = _bitCount;
                inputPosition = _inputPosition;
                inputEnd = _inputEnd;
                if (!got)
                    return false;
            }
        }
        bitCount -= width;
        code = std::uint32_t(bits >> bitCount) & ((1u << width) - 1u);
        return true;
    };
    // Appends the string of a code; a code equal to nextCode is the previous
    // string and its own first byte.
    auto produceCode = [&](std::uint32_t code) {
        const bool repeat = code == nextCode;
        const std::uint32_t from = repeat ? previous : code;
        Entry& entry = entries[from];
        const std::size_t copied = entry.length;
        std::uint8_t* dest = history + std::size_t(written - historyStart);
        if (copied == 1) {
            dest[0] = entry.value;
        } else if (entry.position >= historyStart) {
            copyForward(dest, history + std::size_t(entry.position - historyStart), copied);
            entry.position = written; // its newest copy, the likeliest to stay in the history
        } else {
            std::int32_t e = std::int32_t(from);
            for (std::size_t i = copied; e >= 0 && i > 0; e = entries[e].prefix)
                dest[--i] = entries[e].value;
            entry.position = written;
        }
        firstByte = dest[0];
        if (repeat)
            dest[copied] = firstByte;
        previousPosition = written;
        written += copied + (repeat ? 1 : 0);
    };

    while (written < until && written <= roomEnd) {
        std::uint32_t code = 0;
        if (!take(code)) {
            going = false;
            break;
        }
        if (code > nextCode) {
            _broken = true;
            going = false;
            break;
        }
        const std::uint64_t previousStart = previousPosition;
        produceCode(code);
        if (nextCode == kLzwDictionarySize - 2) {
            // Codes above the single bytes are made again before they are
            // used, so only the counters go back; the next code is a byte.
            nextCode = kLzwSingleCodes;
            width = kLzwInitialWidth;
            if (!take(code)) {
                going = false;
                break;
            }
            if (code >= kLzwSingleCodes) {
                _broken = true;
                going = false;
                break;
            }
            produceCode(code);
        } else {
            Entry& added = entries[nextCode];
            added.value = firstByte;
            added.prefix = std::int32_t(previous);
            added.length = std::uint16_t(entries[previous].length + 1);
            added.position = previousStart;
            ++nextCode;
            if (nextCode + 1 == (1u << width))
                ++width;
        }
        previous = code;
    }
    _written = written;
    _previousPosition = previousPosition;
    _bits = bits;
    _bitCount = bitCount;
    _width = width;
    _nextCode = nextCode;
    _previous = previous;
    _firstByte = firstByte;
    _inputPosition = inputPosition;
    _inputEnd = inputEnd;
    return going;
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
        produceFirst(code);
        _previous = code;
        _first = false;
    }
    bool going = true;
    while (delivered < count) {
        // Decode until what the caller still wants is pending or the history
        // has no room for more, then hand it over in one copy.
        const std::size_t wanted = count - delivered;
        if (std::size_t(_written - _delivered) < wanted && going) {
            if (std::size_t(_written - _historyStart) + 2 * kLongestString > kHistorySize)
                compact();
            going = decode(source, wanted);
        }
        std::size_t n = std::size_t(_written - _delivered);
        if (n == 0)
            break;
        if (n > wanted)
            n = wanted;
        std::memcpy(out + delivered, _history + std::size_t(_delivered - _historyStart), n);
        delivered += n;
        _delivered += n;
    }
    return delivered;
}

} // namespace obsidian
