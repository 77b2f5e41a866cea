// String buffers from the string heap, shared until written.
#include "quill_VML/common/QlString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "quill_VML/common/QlStringIteratorSJIS.h"
#include "quill_VML/common/QlkServices.h"

namespace quill {

namespace {
// Implements a string as a pointer to a counted record, where a null record stands for the empty
// string. Copies share the record and raise its count; release lowers it and frees the record with
// the last owner. Text is added through append, which calls reserveUnique first, so bytes are
// written only into a record with a single owner. Formatting and replacing build their result
// aside and then hand it to append or assignment.
const char kSource[] = "..\\..\\src\\quill_VML\\common\\qlk_string";
}

// The result is always greater than wanted, which leaves a byte for the NUL: 31 gives 32, 32 gives
// 64, 64 gives 128.
int QlString::capacityFor(int wanted)
{
    if (wanted < 32)
        return 32;
    int c = 64;
    while (c <= wanted)
        c *= 2;
    return c;
}

QlString::Record* QlString::newRecord(int capacity)
{
    auto* r = static_cast<Record*>(allocateString(sizeof(Record), kSource, __LINE__));
    if (!r)
        return nullptr;
    r->chars = static_cast<char*>(allocateString(static_cast<std::size_t>(capacity), kSource, __LINE__));
    // A record without its buffer must not get out, so the first allocation is undone.
    if (!r->chars) {
        freeString(r, kSource, __LINE__);
        return nullptr;
    }
    r->capacity = capacity;
    r->length = 0;
    r->references = 1;
    r->chars[0] = 0;
    return r;
}

// Drops this string's share and leaves it empty; a second call does nothing.
void QlString::release()
{
    if (!_record)
        return;
    if (--_record->references < 1) {
        freeString(_record->chars, kSource, __LINE__);
        freeString(_record, kSource, __LINE__);
    }
    _record = nullptr;
}

QlString::QlString(const QlString& other) : QlkBase(), _record(other._record)
{
    if (_record)
        ++_record->references;
}

QlString::QlString(const char* text, int length) { assign(text, length); }

// Takes the bytes from start up to but not including end; an empty or reversed range gives an
// empty string.
QlString::QlString(const char* text, int start, int end)
{
    if (text && end > start)
        append(text + start, end - start);
}

QlString::QlString(const QlString& a, const QlString& b) : QlString(a) { append(b); }

QlString::QlString(const QlString& a, const char* b) : QlString(a) { append(b); }

QlString::~QlString() { release(); }

QlString& QlString::operator=(const QlString& other)
{
    // Counting up before release makes self-assignment work: a sole owner goes 1, 2, 1 instead of
    // freeing the record it is about to keep.
    if (other._record)
        ++other._record->references;
    release();
    _record = other._record;
    return *this;
}

void QlString::assign(const char* text, int length)
{
    release();
    append(text, length);
}

void QlString::clear() { release(); }

const char* QlString::c_str() const { return _record ? _record->chars : ""; }
int QlString::length() const { return _record ? _record->length : 0; }
int QlString::capacity() const { return _record ? _record->capacity : 0; }
int QlString::references() const { return _record ? _record->references : 0; }

// Counts bytes, not characters, so a cut can fall inside a double-byte character. When n covers
// the whole text, the record is shared instead of copied.
QlString QlString::left(int n) const
{
    if (n <= 0 || !_record)
        return QlString();
    if (n >= length())
        return *this;
    return QlString(c_str(), 0, n);
}

QlString QlString::right(int n) const
{
    if (n <= 0 || !_record)
        return QlString();
    if (n >= length())
        return *this;
    return QlString(c_str(), length() - n, length());
}

bool QlString::reserveUnique(int total)
{
    if (!_record) {
        _record = newRecord(capacityFor(total));
        return _record != nullptr;
    }
    // total leaves out the NUL, hence the + 1. With capacity 32, a total of 31 stays in place and
    // 32 moves to a record of 64.
    if (_record->references >= 2 || _record->capacity < total + 1) {
        Record* r = newRecord(capacityFor(total > _record->length ? total : _record->length));
        if (!r)
            return false;
        std::memcpy(r->chars, _record->chars, static_cast<std::size_t>(_record->length) + 1);
        r->length = _record->length;
        // Gives up only this string's share; other owners keep the old text. On a failed
        // allocation above, the old record is still attached.
        release();
        _record = r;
    }
    return true;
}

void QlString::append(const QlString& other)
{
    // With no text of its own, this string just shares other's record.
    if (!_record) {
        *this = other;
        return;
    }
    if (other.length() == 0)
        return;
    // A copy first: other may be this very string, whose record may move.
    QlString keep(other);
    append(keep.c_str(), keep.length());
}

// A text that is null or starts with a NUL adds nothing, even with a length given. A length below
// 1 means up to the NUL; otherwise exactly length bytes are copied.
void QlString::append(const char* text, int length)
{
    if (!text || !*text)
        return;
    if (length < 1)
        length = static_cast<int>(std::strlen(text));
    int old = this->length();
    if (!reserveUnique(old + length))
        return;
    std::memmove(_record->chars + old, text, static_cast<std::size_t>(length));
    _record->length = old + length;
    _record->chars[_record->length] = 0;
}

void QlString::formatInto(bool appendMode, const char* fmt, va_list args)
{
    char scratch[512];
    va_list again;
    // The first vsnprintf uses up args, so the second pass for long text needs its own copy; each
    // way out must end it.
    va_copy(again, args);
    int n = std::vsnprintf(scratch, sizeof scratch, fmt, args);
    if (n < 0) {
        va_end(again);
        return;
    }
    // n leaves out the NUL, so up to 511 bytes fit. The output is complete before assign releases
    // the old text, so an argument may point into this string.
    if (n < static_cast<int>(sizeof scratch)) {
        va_end(again);
        if (appendMode)
            append(scratch);
        else
            assign(scratch);
        return;
    }
    // Doubles until there is room for n bytes and the NUL: 1023 fits in 1024, 1024 takes 2048.
    std::size_t size = 1024;
    while (size <= static_cast<std::size_t>(n))
        size *= 2;
    char* big = static_cast<char*>(allocateString(size, kSource, __LINE__));
    if (!big) {
        va_end(again);
        if (!appendMode)
            clear();
        return;
    }
    std::vsnprintf(big, size, fmt, again);
    va_end(again);
    if (appendMode)
        append(big);
    else
        assign(big);
    freeString(big, kSource, __LINE__);
}

void QlString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    formatInto(false, fmt, args);
    va_end(args);
}

void QlString::appendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    formatInto(true, fmt, args);
    va_end(args);
}

int QlString::find(const char* needle, int start) const
{
    if (!needle || !_record)
        return -1;
    std::size_t n = std::strlen(needle);
    QlStringIteratorSJIS it(*this);
    if (!it.decode(0))
        return -1;
    // Walks from byte 0 even for a later start, since only that tells lead bytes from second
    // bytes. In 83 5C (hex) a search for 5C fails: the walk steps over both bytes as one
    // character.
    for (;;) {
        int pos = it.position();
        if (pos >= start && static_cast<std::size_t>(length() - pos) >= n &&
            std::memcmp(c_str() + pos, needle, n) == 0)
            return pos;
        // A lead byte as the last byte steps past the end, where decode returns false.
        int step = it.kind() == QlStringIteratorBase::kDouble ? 2 : 1;
        if (!it.decode(pos + step))
            return -1;
    }
}

void QlString::replaceAll(const char* search, const char* replacement)
{
    // An empty search text would match at once without advancing: nothing to replace.
    if (!search || !*search)
        return;
    int searchLength = static_cast<int>(std::strlen(search));
    // rest shares the original record and this string is assigned only at the end, so search and
    // replacement may point into it.
    QlString rest(*this);
    QlString result;
    int pos;
    // Moves the text before the match to result, then the replacement, and cuts both from rest.
    // Replacing X by XX in aXb gives aXXb: inserted text is not searched again. A null or empty
    // replacement deletes the matches.
    while ((pos = rest.find(search, 0)) >= 0) {
        if (pos >= 1) {
            result.append(rest.left(pos));
            rest = rest.length() <= pos ? QlString() : rest.right(rest.length() - pos);
        }
        if (replacement && *replacement)
            result.append(replacement);
        rest = rest.length() <= searchLength ? QlString() : rest.right(rest.length() - searchLength);
    }
    result.append(rest);
    *this = result;
}

} // namespace quill
