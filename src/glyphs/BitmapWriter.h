// The rasterizer's pixel writers over its 8-bit glyph bitmap, rows top-down or bottom-up.
#pragma once

#include "glyphs/fit/PixelWriter.h"

#include <cstdint>

namespace garnet::fit {

class BitmapWriter final : public PixelWriter {
public:
    // max 15 or 255; originX/Y place engine pixel (0, 0) in the bitmap.
    BitmapWriter(std::uint8_t* bitmap, std::int32_t width, std::int32_t height, std::int16_t originX,
                 std::int16_t originY, std::int32_t max, bool bottomUp);
    // From a packed origin (y low half, x high half) and bits per value.
    static BitmapWriter topDown(std::uint8_t* bitmap, std::int32_t height, std::int32_t width, std::uint32_t origin,
                                std::int32_t bitsPerValue);

    void moveTo(std::int32_t x, std::int32_t y) override;
    void advance(std::int32_t n) override { column_ += n; }
    void putCoverage(std::int32_t value) override;
    void setPixel() override;
    bool isPixelSet() override { return true; }
    bool readsPixels() const override { return false; }
    void putCoverageRun(std::int32_t value, std::int32_t count) override;
    void setPixelRun(std::int32_t count) override;
    void putCoverageSpan(const std::uint16_t* values, std::int32_t count) override;
    void putCoverageSpanPadded(std::int32_t x, std::int32_t y, const std::uint16_t* values,
                               std::int32_t count) override;
    bool byteRows(ByteRows& rows) const override;
    void addInk(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right) override;

    std::int32_t max() const { return max_; }
    // Rows and columns that received a non-zero value (empty when top > bottom).
    std::int32_t inkTop() const { return inkTop_; }
    std::int32_t inkBottom() const { return inkBottom_; }
    std::int32_t inkLeft() const { return inkLeft_; }
    std::int32_t inkRight() const { return inkRight_; }

private:
    std::uint8_t* at();

    std::uint8_t* bitmap_;
    std::int32_t width_, height_;
    std::int16_t originX_, originY_;
    std::int32_t max_;
    bool bottomUp_;
    void mark(std::int32_t row, std::int32_t first, std::int32_t last);
    void fillRun(std::uint8_t byte, std::int32_t count);
    // Inline in putCoverageSpan: its ink bounds then stay in registers.
    // padded: values readable to the next multiple of eight.
    template <bool padded>
    [[gnu::always_inline]] inline void scaleSpan(const std::uint16_t* values, std::uint8_t* out, std::int32_t count,
                                                 std::int32_t& lo, std::int32_t& hi) const;
    template <bool padded> void putSpan(const std::uint16_t* values, std::int32_t count);

    std::int32_t row_ = 0, column_ = 0;
    std::int32_t inkTop_ = 0x7FFFFFFF, inkBottom_ = -1, inkLeft_ = 0x7FFFFFFF, inkRight_ = -1;
};

} // namespace garnet::fit
