// The caller's pixel sink that the scan converters' sweeps write through.
#pragma once

#include <cstdint>

namespace garnet::fit {

// The 8-bit rows under a writer: a sweep may scale coverage into them
// itself, byte for byte as putCoverageSpan would (a 0 leaving its pixel),
// and then hand the rows and columns it inked to addInk.
struct ByteRows {
    std::uint8_t* bytes = nullptr;
    std::int32_t width = 0, height = 0; // bytes a row, rows
    std::int16_t originX = 0, originY = 0;
    std::int32_t max = 255;
    bool bottomUp = false;
    // The row and column of engine pixel (x, y), as moveTo places it: the
    // sum wraps in 16 bits, and a row or column outside the bytes drops.
    std::int32_t row(std::int32_t y) const
    {
        const std::int16_t sy = std::int16_t(originY + y);
        return bottomUp ? sy : height - sy;
    }
    std::int32_t column(std::int32_t x) const { return std::int16_t(originX + x); }
};

class PixelWriter {
public:
    virtual ~PixelWriter() = default;
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    virtual void advance(std::int32_t n) = 0;
    virtual void putCoverage(std::int32_t value) = 0; // 0 to 4095
    virtual void setPixel() = 0;
    virtual bool isPixelSet() = 0;
    // False when isPixelSet answers true for every pixel, whatever was drawn:
    // then nothing a sweep asks it before setting a pixel can set one.
    virtual bool readsPixels() const { return true; }
    // count pixels of one value from the current pixel rightwards, ending after them.
    virtual void putCoverageRun(std::int32_t value, std::int32_t count)
    {
        for (std::int32_t i = 0; i < count; ++i) {
            putCoverage(value);
            advance(1);
        }
    }
    // Sets count pixels from the current pixel rightwards, ending after them.
    virtual void setPixelRun(std::int32_t count)
    {
        for (std::int32_t i = 0; i < count; ++i) {
            setPixel();
            advance(1);
        }
    }
    // count pixels from the current pixel rightwards, ending after them; a 0
    // leaves its pixel as it is.
    virtual void putCoverageSpan(const std::uint16_t* values, std::int32_t count)
    {
        for (std::int32_t i = 0; i < count; ++i) {
            if (values[i] != 0)
                putCoverage(values[i]);
            advance(1);
        }
    }
    // moveTo(x, y), then putCoverageSpan where values can be read up to the
    // next multiple of eight past count (what is there is not used): a writer
    // may then take them eight at a time without copying the last few. One
    // call a row for a sweep.
    virtual void putCoverageSpanPadded(std::int32_t x, std::int32_t y, const std::uint16_t* values,
                                       std::int32_t count)
    {
        moveTo(x, y);
        putCoverageSpan(values, count);
    }
    // False when the writer has no such rows.
    virtual bool byteRows(ByteRows&) const { return false; }
    // Rows and columns of the byte rows that a sweep gave non-zero bytes.
    virtual void addInk(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
};

} // namespace garnet::fit
