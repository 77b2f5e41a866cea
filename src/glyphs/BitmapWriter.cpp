// The rasterizer's pixel writers over its 8-bit glyph bitmap, rows top-down or bottom-up.
#include "glyphs/BitmapWriter.h"

#include <cstring>

namespace garnet::fit {
namespace {

// (value × max + 2047) / 4095 per pixel, by shifts (exact below 2^24); a 0
// leaves its pixel. Without branches the loop compiles to vector code, which
// this sweep's share of a glyph's time asks for.
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic"))) void
scaleSpan(std::uint8_t* __restrict out, const std::uint16_t* __restrict in, std::int32_t n, std::uint32_t max)
{
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint32_t x = std::uint32_t(in[i]) * max + 2047;
        const std::uint8_t byte = std::uint8_t((x + (x >> 12) + 1) >> 12);
        out[i] = in[i] != 0 ? byte : out[i];
    }
}

} // namespace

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
    if (first > last)
        return;
    if (max_ < 1 || max_ > 255) {
        column_ = start;
        PixelWriter::putCoverageSpan(values, count);
        return;
    }
    const std::uint16_t* in = values + (first - start);
    const std::int32_t n = last - first + 1;
    scaleSpan(bitmap_ + std::int64_t(row_) * width_ + first, in, n, std::uint32_t(max_));
    // The smallest value that scales to a byte other than 0 marks the ink.
    const std::uint32_t inkMin = std::uint32_t((2048 + max_ - 1) / max_);
    std::int32_t inkFirst = 0, inkLast = n - 1;
    while (inkFirst < n && in[inkFirst] < inkMin)
        ++inkFirst;
    if (inkFirst == n)
        return;
    while (in[inkLast] < inkMin)
        --inkLast;
    mark(row_, first + inkFirst, first + inkLast);
}

} // namespace garnet::fit
