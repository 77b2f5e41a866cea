// The rasterizer's pixel writers over its 8-bit glyph bitmap, rows top-down or bottom-up.
#include "glyphs/BitmapWriter.h"

#include "glyphs/fit/CoverageScale_c.h"

#include <algorithm>
#include <cstring>

namespace garnet::fit {

BitmapWriter::BitmapWriter(std::uint8_t* bitmap, std::int32_t width, std::int32_t height, std::int16_t originX,
                           std::int16_t originY, std::int32_t max, bool bottomUp)
    : bitmap_(bitmap), width_(width), height_(height), originX_(originX), originY_(originY), max_(max),
      bottomUp_(bottomUp)
{
}

BitmapWriter BitmapWriter::topDown(std::uint8_t* bitmap, std::int32_t height, std::int32_t width, std::uint32_t origin,
                                   std::int32_t bitsPerValue)
{
    const std::int32_t bits = ((bitsPerValue - 1) % 8 + 8) % 8 + 1;
    return BitmapWriter(bitmap, width, height, std::int16_t(origin >> 16), std::int16_t(origin & 0xFFFF),
                        (1 << bits) - 1, false);
}

void BitmapWriter::moveTo(std::int32_t x, std::int32_t y)
{
    ByteRows rows;
    byteRows(rows);
    row_ = rows.row(y);
    column_ = rows.column(x);
}

bool BitmapWriter::byteRows(ByteRows& rows) const
{
    rows.bytes = bitmap_;
    rows.width = width_;
    rows.height = height_;
    rows.originX = originX_;
    rows.originY = originY_;
    rows.max = max_;
    rows.bottomUp = bottomUp_;
    return true;
}

void BitmapWriter::addInk(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
{
    inkTop_ = top < inkTop_ ? top : inkTop_;
    inkBottom_ = bottom > inkBottom_ ? bottom : inkBottom_;
    inkLeft_ = left < inkLeft_ ? left : inkLeft_;
    inkRight_ = right > inkRight_ ? right : inkRight_;
}

std::uint8_t* BitmapWriter::at()
{
    // Writes outside the bitmap are dropped.
    if (row_ < 0 || row_ >= height_ || column_ < 0 || column_ >= width_)
        return nullptr;
    return bitmap_ + std::int64_t(row_) * width_ + column_;
}

void BitmapWriter::mark(std::int32_t row, std::int32_t first, std::int32_t last)
{
    inkTop_ = row < inkTop_ ? row : inkTop_;
    inkBottom_ = row > inkBottom_ ? row : inkBottom_;
    inkLeft_ = first < inkLeft_ ? first : inkLeft_;
    inkRight_ = last > inkRight_ ? last : inkRight_;
}

void BitmapWriter::putCoverage(std::int32_t value)
{
    if (std::uint8_t* p = at()) {
        *p = std::uint8_t((value * max_ + 2047) / 4095);
        if (*p)
            mark(row_, column_, column_);
    }
}

void BitmapWriter::setPixel()
{
    if (std::uint8_t* p = at()) {
        *p = std::uint8_t(max_);
        if (*p)
            mark(row_, column_, column_);
    }
}

void BitmapWriter::putCoverageRun(std::int32_t value, std::int32_t count)
{
    fillRun(std::uint8_t((value * max_ + 2047) / 4095), count);
}

void BitmapWriter::setPixelRun(std::int32_t count) { fillRun(std::uint8_t(max_), count); }

void BitmapWriter::fillRun(std::uint8_t byte, std::int32_t count)
{
    std::int32_t first = column_ < 0 ? 0 : column_;
    const std::int64_t end = std::int64_t(column_) + count;
    const std::int32_t last = std::int32_t(end > width_ ? width_ : end) - 1;
    column_ = std::int32_t(end);
    if (row_ < 0 || row_ >= height_ || first > last)
        return;
    std::memset(bitmap_ + std::int64_t(row_) * width_ + first, byte, std::size_t(last - first + 1));
    if (byte)
        mark(row_, first, last);
}

void BitmapWriter::putCoverageSpan(const std::uint16_t* values, std::int32_t count) { putSpan<false>(values, count); }

void BitmapWriter::putCoverageSpanPadded(std::int32_t x, std::int32_t y, const std::uint16_t* values,
                                         std::int32_t count)
{
    BitmapWriter::moveTo(x, y);
    putSpan<true>(values, count);
}

template <bool padded> void BitmapWriter::putSpan(const std::uint16_t* values, std::int32_t count)
{
    const std::int32_t start = column_;
    column_ = std::int32_t(std::int64_t(start) + count);
    if (row_ < 0 || row_ >= height_)
        return;
    // The part of the span inside the bitmap.
    const std::int32_t first = start < 0 ? 0 : start;
    const std::int64_t end = std::int64_t(start) + count;
    const std::int32_t last = std::int32_t(end > width_ ? width_ : end) - 1;
    if (first > last)
        return;
    std::int32_t lo = 0x7FFFFFFF, hi = -1;
    // Clipped on the left, the values no longer start at a multiple of eight.
    if (padded && first != start)
        scaleSpan<false>(values + (first - start), bitmap_ + std::int64_t(row_) * width_ + first, last - first + 1, lo,
                         hi);
    else
        scaleSpan<padded>(values + (first - start), bitmap_ + std::int64_t(row_) * width_ + first, last - first + 1, lo, hi);
    if (lo <= hi)
        mark(row_, first + lo, first + hi);
}

// (value × max + 2047) / 4095 per pixel (scaleCoverageEight); a 0 leaves its
// pixel. Eight pixels at a time without a branch: a glyph's rows are mostly
// inside or outside its strokes, and a branch per pixel mispredicts at every
// stroke edge.
// lo and hi take the first and last pixel whose byte is not 0, the ink.
template <bool padded>
void BitmapWriter::scaleSpan(const std::uint16_t* values, std::uint8_t* out, std::int32_t count, std::int32_t& lo,
                             std::int32_t& hi) const
{
    std::int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // from: eight values; at: where their pixels start in the span; values
    // from lane `used` on leave their pixels.
    const auto eight = [&](const std::uint16_t* from, std::int32_t at, std::int32_t used = 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if constexpr (padded)
            v = _mm_and_si128(v, _mm_cmpgt_epi16(_mm_set1_epi16(std::int16_t(used)),
                                                 _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7)));
        const __m128i bytes = scaleCoverageEight(v, max_);
        const __m128i keep = _mm_packs_epi16(_mm_cmpeq_epi16(v, zero), zero);
        const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + at));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at),
                         _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, bytes)));
        if (const unsigned ink = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) & 0xFFu) {
            lo = std::min(lo, at + __builtin_ctz(ink));
            hi = std::max(hi, at + 31 - __builtin_clz(ink));
        }
    };
    const std::uint8_t* const end = bitmap_ + std::int64_t(width_) * height_;
    if constexpr (padded) {
        // The last few as eight with the lanes past count masked: a copy of
        // them would be read back whole before its stores had landed.
        for (; i + 8 <= count; i += 8)
            eight(values + i, i);
        if (i == count)
            return;
        if (out + i + 8 <= end) {
            eight(values + i, i, count - i);
            return;
        }
        if (count >= 8) {
            eight(values + count - 8, count - 8);
            return;
        }
    } else if (count < 8) {
        // A short span, the most common at text sizes, as eight values with
        // zeros past its end, which leave their pixels as they are: when the
        // bitmap has the eight bytes.
        if (out + 8 <= end) {
            std::uint16_t eightValues[8] = {};
            std::memcpy(eightValues, values, std::size_t(count) * sizeof eightValues[0]);
            eight(eightValues, 0);
            return;
        }
    } else {
        for (; i + 8 <= count; i += 8)
            eight(values + i, i);
        // The rest as the last eight, overlapping: a byte written twice gets the same value.
        if (i < count)
            eight(values + count - 8, count - 8);
        return;
    }
#endif
    for (; i < count; ++i)
        if (values[i] != 0) {
            out[i] = std::uint8_t((values[i] * max_ + 2047) / 4095);
            if (out[i] != 0) {
                lo = std::min(lo, i);
                hi = std::max(hi, i);
            }
        }
}

} // namespace garnet::fit
