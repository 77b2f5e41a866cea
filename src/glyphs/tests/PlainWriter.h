// The bridge's bitmap writer seen through the plain pixel calls only, for tests of the sweeps' general paths.
#pragma once

#include "glyphs/BitmapWriter.h"
#include "glyphs/fit/PixelWriter.h"

namespace testwriters {

// A sweep learns neither that it never reads the pixels back (the mono
// render then keeps its crossing records and sweeps them in full) nor the
// bytes under it (the coverage sweep hands every row over as values).
class PlainWriter final : public garnet::fit::PixelWriter {
public:
    explicit PlainWriter(garnet::fit::BitmapWriter& to) : to_(to) {}
    void moveTo(std::int32_t x, std::int32_t y) override { to_.moveTo(x, y); }
    void advance(std::int32_t n) override { to_.advance(n); }
    void putCoverage(std::int32_t v) override { to_.putCoverage(v); }
    void setPixel() override { to_.setPixel(); }
    bool isPixelSet() override { return to_.isPixelSet(); }

private:
    garnet::fit::BitmapWriter& to_;
};

} // namespace testwriters
