// Srpa table accessors; every offset read from the block is checked against its size.
#include "quill_VML/common/QlkSrpaTable.h"

#include <cstring>

#include "quill_VML/common/QlkServices.h"

namespace quill {

// Reads and changes typed parameters in a loaded byte block that is not parsed up front: the
// constructor only stores the offsets. Parameter getters and setters go through wordAt, which
// finds the row with rowOffset and checks index, size and type; its -1 becomes the fallback, null
// or 0. Numbers are written back into the block, while a new string goes into an override list
// that getParamStr searches before the pool. That list lives on the current heap, which must still
// be installed when the table is destroyed.
QlkSrpaTable::QlkSrpaTable(std::vector<std::uint8_t> block, std::uint32_t strings, std::uint32_t rows, std::int64_t types)
    : _block(std::move(block)), _strings(strings), _rows(rows), _types(types)
{
}

QlkSrpaTable::~QlkSrpaTable()
{
    while (_overrides) {
        Override* next = _overrides->next;
        freeCurrent(_overrides->text);
        freeCurrent(_overrides);
        _overrides = next;
    }
}

std::uint32_t QlkSrpaTable::read(std::int64_t offset) const
{
    // A word that does not fit whole reads as 0, so a count outside the block means no rows or no
    // parameters.
    if (offset < 0 || static_cast<std::uint64_t>(offset) + 4 > _block.size())
        return 0;
    std::uint32_t w;
    std::memcpy(&w, _block.data() + offset, 4);
    return w;
}

// Unchecked, unlike read: the offset must come from wordAt, which has made sure that all four
// bytes lie in the block.
void QlkSrpaTable::write(std::int64_t offset, std::uint32_t value) { std::memcpy(_block.data() + offset, &value, 4); }

std::uint32_t QlkSrpaTable::getRowNum() const { return (flags & 2) ? 0 : read(_rows); }

std::int64_t QlkSrpaTable::rowOffset(std::uint32_t row) const
{
    if ((flags & 2) || row >= read(_rows))
        return -1;
    // With _rows at 16, the offset of row 2 is stored at 16 + 4 + 8 = 28. The sums are 64-bit so
    // that a large row or offset cannot wrap.
    std::int64_t at = read(std::int64_t(_rows) + 4 + 4 * std::int64_t(row));
    return at + 4 <= static_cast<std::int64_t>(_block.size()) ? at : -1;
}

std::uint32_t QlkSrpaTable::getParamNum(std::uint32_t row) const
{
    std::int64_t at = rowOffset(row);
    return at < 0 ? 0 : read(at);
}

std::int64_t QlkSrpaTable::wordAt(std::uint32_t row, std::int32_t p, int code) const
{
    std::int64_t at = rowOffset(row);
    if (at < 0 || p < 0 || p >= static_cast<std::int32_t>(read(at)))
        return -1;
    std::int64_t word = at + 4 + 4 * std::int64_t(p);
    if (word + 4 > static_cast<std::int64_t>(_block.size()))
        return -1;
    if (_types >= 0 && code) {
        std::int64_t first = read(std::int64_t(_rows) + 4);
        // A row's count word has a type byte too, hence the + 1. With the first row at 40, this
        // row at 52 and p = 1, the index is 12 / 4 + 1 + 1 = 5, matching the word at 60, five
        // words past 40.
        std::int64_t typeAt = _types + (at - first) / 4 + 1 + p;
        if (typeAt < 0 || typeAt >= static_cast<std::int64_t>(_block.size()) || _block[typeAt] != code)
            return -1;
    }
    return word;
}

std::uint32_t QlkSrpaTable::getParamType(std::uint32_t row, std::int32_t p) const
{
    if (_types < 0)
        return kNoType;
    // The type is found by trying each code in turn; code 1 is returned as 0, codes 2 and 3 as
    // themselves.
    for (int code = 1; code <= 3; ++code)
        if (wordAt(row, p, code) >= 0)
            return code == 1 ? 0 : static_cast<std::uint32_t>(code);
    return kNoType;
}

std::int32_t QlkSrpaTable::getParamS32(std::uint32_t row, std::int32_t p, std::int32_t fallback) const
{
    std::int64_t at = wordAt(row, p, 1);
    return at < 0 ? fallback : static_cast<std::int32_t>(read(at));
}

float QlkSrpaTable::getParamF32(std::uint32_t row, std::int32_t p, float fallback) const
{
    std::int64_t at = wordAt(row, p, 2);
    if (at < 0)
        return fallback;
    std::uint32_t w = read(at);
    float v;
    std::memcpy(&v, &w, 4);
    return v;
}

const char* QlkSrpaTable::getParamStr(std::uint32_t row, std::int32_t p) const
{
    std::int64_t at = wordAt(row, p, 3);
    if (at < 0)
        return nullptr;
    // An override hides the pool text. Its pointer lasts only until the next successful
    // setParamStr on this parameter or the end of the table.
    for (Override* o = _overrides; o; o = o->next)
        if (o->row == row && o->parameter == p)
            return o->text;
    std::uint64_t text = std::uint64_t(_strings) + read(at);
    // A text must end inside the block.
    if (text >= _block.size() || !std::memchr(_block.data() + text, 0, _block.size() - text))
        return nullptr;
    return reinterpret_cast<const char*>(_block.data() + text);
}

int QlkSrpaTable::setParamS32(std::uint32_t row, std::int32_t p, std::int32_t value)
{
    std::int64_t at = wordAt(row, p, 1);
    if (at < 0)
        return 0;
    write(at, static_cast<std::uint32_t>(value));
    return 1;
}

int QlkSrpaTable::setParamF32(std::uint32_t row, std::int32_t p, float value)
{
    std::int64_t at = wordAt(row, p, 2);
    if (at < 0)
        return 0;
    std::uint32_t w;
    std::memcpy(&w, &value, 4);
    write(at, w);
    return 1;
}

int QlkSrpaTable::setParamStr(std::uint32_t row, std::int32_t p, const char* text)
{
    if (wordAt(row, p, 3) < 0)
        return 0;
    if (!text)
        text = "";
    std::size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(allocateCurrent(n));
    if (!copy)
        return 0;
    std::memcpy(copy, text, n);
    // The copy is complete before the old text is freed, so text may be the very pointer
    // getParamStr returned for this parameter. Replacing in place keeps one node per parameter.
    for (Override* o = _overrides; o; o = o->next) {
        if (o->row == row && o->parameter == p) {
            freeCurrent(o->text);
            o->text = copy;
            return 1;
        }
    }
    auto* node = static_cast<Override*>(allocateCurrent(sizeof(Override)));
    if (!node) {
        freeCurrent(copy);
        return 0;
    }
    *node = Override{row, p, copy, _overrides};
    _overrides = node;
    return 1;
}

} // namespace quill
