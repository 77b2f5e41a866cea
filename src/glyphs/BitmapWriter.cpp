// The rasterizer's pixel writers over its 8-bit glyph bitmap, rows top-down or bottom-up.
#include "glyphs/BitmapWriter.h"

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
    const std::int16_t sy = std::int16_t(originY_ + y), sx = std::int16_t(originX_ + x);
    row_ = bottomUp_ ? sy : height_ - sy;
    column_ = sx;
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

void BitmapWriter::putCoverageSpan(const std::uint16_t* values, std::int32_t count)
{
    const std::int32_t start = column_;
    column_ = std::int32_t(std::int64_t(start) + count);
    if (row_ < 0 || row_ >= height_)
        return;
    // The part of the span inside the bitmap.
    const std::int32_t first = start < 0 ? 0 : start;
    const std::int64_t end = std::int64_t(start) + count;
    const std::int32_t last = std::int32_t(end > width_ ? width_ : end) - 1;
    std::uint8_t* row = bitmap_ + std::int64_t(row_) * width_;
    std::int32_t inkFirst = 0x7FFFFFFF, inkLast = -1;
    for (std::int32_t x = first; x <= last; ++x) {
        const std::int32_t value = values[x - start];
        if (value == 0)
            continue;
        const std::uint8_t byte = std::uint8_t((value * max_ + 2047) / 4095);
        row[x] = byte;
        if (byte) {
            inkFirst = x < inkFirst ? x : inkFirst;
            inkLast = x;
        }
    }
    if (inkLast >= 0)
        mark(row_, inkFirst, inkLast);
}

} // namespace garnet::fit
