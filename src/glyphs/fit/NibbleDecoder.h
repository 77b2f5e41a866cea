// Decodes nibble-coded FWJ glyph programs (absolute and delta codes) into outlines and stem hints.
#pragma once

#include <cstdint>

namespace garnet::fit {

// Declares the builder that collects a glyph's elements, stems and advance, and the two decoders
// that drive it. Absolute calls set the pen directly, while relative ones add to it and then take
// the same absolute path, so both share one pen and one set of counts. A contour starts with a
// move and ends at the next move or at closeContour, which has to follow the last contour for its
// closing line to be added.
class ContourList;
class HintData;

// Advance in font units; elements and stems in font units × 64.
class OutlineBuilder {
public:
    // Either pointer may be null: elements or stems are then dropped while pen and counts go on as
    // usual. Neither object is owned, so both must outlive the builder's use.
    OutlineBuilder(ContourList* outline, HintData* hints) : outline_(outline), hints_(hints) {}

    void moveTo(std::int32_t x, std::int32_t y);
    void lineTo(std::int32_t x, std::int32_t y);
    void curveTo(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3, std::int32_t y3);
    // After a closed contour this still counts from the last point drawn.
    void moveBy(std::int32_t dx, std::int32_t dy) { moveTo(x_ + dx, y_ + dy); }
    void lineBy(std::int32_t dx, std::int32_t dy) { lineTo(x_ + dx, y_ + dy); }
    void curveBy(std::int32_t dx1, std::int32_t dy1, std::int32_t dx2, std::int32_t dy2, std::int32_t dx3, std::int32_t dy3);
    void closeContour();
    void addStem(std::int32_t position, std::int32_t width, int dimension);
    void replaceHints(const std::uint8_t mask[8]);
    void setAdvance(std::int32_t width) { advance_ = width; }

    // The operations by the code that calls them: absolute and relative
    // elements, stems of each dimension (0 horizontal, 1 vertical).
    void moveToAbs(std::int32_t x, std::int32_t y) { moveTo(x, y); }
    void lineToAbs(std::int32_t x, std::int32_t y) { lineTo(x, y); }
    void curveToAbs(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3, std::int32_t y3)
    {
        curveTo(x1, y1, x2, y2, x3, y3);
    }
    void closeContourAbs() { closeContour(); }
    void moveToRel(std::int32_t dx, std::int32_t dy) { moveBy(dx, dy); }
    void lineToRel(std::int32_t dx, std::int32_t dy) { lineBy(dx, dy); }
    void curveToRel(std::int32_t dx1, std::int32_t dy1, std::int32_t dx2, std::int32_t dy2, std::int32_t dx3,
                    std::int32_t dy3)
    {
        curveBy(dx1, dy1, dx2, dy2, dx3, dy3);
    }
    void closeContourRel() { closeContour(); }
    void addHorizontalStem(std::int32_t position, std::int32_t width) { addStem(position, width, 0); }
    void addVerticalStem(std::int32_t position, std::int32_t width) { addStem(position, width, 1); }

    // The absolute decoder reads the pen back for codes that give one coordinate and keep the
    // other.
    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }
    std::int32_t advance() const { return advance_; }

private:
    void add(std::uint32_t type, std::int32_t x, std::int32_t y, std::int32_t c1x, std::int32_t c1y, std::int32_t c2x,
             std::int32_t c2y);

    // The pen, in font units before the scaling by 64.
    std::int32_t x_ = 0, y_ = 0;
    std::int32_t startX_ = 0, startY_ = 0;
    // True from a move until the contour is closed; a close counts a contour only when this is
    // set.
    bool open_ = false;
    bool drawn_ = false;
    // Index of the current contour, or of the next one when none is open.
    std::int32_t contour_ = 0;
    // Index the next element will take within its contour; it restarts at 0 with each move.
    std::int32_t elements_ = 0;
    ContourList* outline_;
    HintData* hints_;
    // Stands until a decoder has read the program's own advance.
    std::int32_t advance_ = 1000;
};

// 0, or -1 for truncated or malformed programs.
std::int32_t decodeAbsoluteOutline(const std::uint8_t* bytes, std::uint32_t count, OutlineBuilder& builder,
                                   std::int32_t verticalOffset, const std::uint32_t widths[15]);
// Stem width indices 0 to 14 look up widths, so all 15 entries must be readable.
std::int32_t decodeDeltaOutline(const std::uint8_t* bytes, std::uint32_t count, OutlineBuilder& builder,
                                const std::uint32_t widths[15]);

} // namespace garnet::fit
