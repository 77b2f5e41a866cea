// Decodes nibble-coded FWJ glyph programs (absolute and delta codes) into outlines and stem hints.
#include "glyphs/fit/NibbleDecoder.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/HintData.h"

namespace garnet::fit {

// Turns a program read nibble by nibble into contours and stems. Both decoders take the advance
// first, then a leading run of stem lists, then drawing codes until code 2 ends the program. They
// read operands through NibbleReader, whose failure flag stays set, and pass an operation on to
// OutlineBuilder once its operands have all been read. The builder keeps the pen in unscaled units
// and numbers contours and elements itself, so the counts advance even without an outline to store
// into. A failed decode leaves in place whatever was added before the failure.
void OutlineBuilder::add(std::uint32_t type, std::int32_t x, std::int32_t y, std::int32_t c1x, std::int32_t c1y,
                         std::int32_t c2x, std::int32_t c2y)
{
    if (outline_)
        outline_->addElement(contour_, elements_, {type, x * 64, y * 64, c1x * 64, c1y * 64, c2x * 64, c2y * 64});
    ++elements_;
}

void OutlineBuilder::closeContour()
{
    // The closing line is needed when the pen ended away from the contour's start. It goes through
    // add, which leaves x_ and y_ alone, so a relative move that follows counts from the last
    // drawn point and not from the start.
    if (open_ && drawn_ && (x_ != startX_ || y_ != startY_))
        add(kLine, startX_, startY_, 0, 0, 0, 0);
    // Calling this with no contour open changes no count, so the code 2 ending and a following
    // moveTo can both call it.
    if (open_)
        ++contour_;
    startX_ = startY_ = 0;
    open_ = drawn_ = false;
    elements_ = 0;
}

void OutlineBuilder::moveTo(std::int32_t x, std::int32_t y)
{
    // The previous contour must be closed before the start point is overwritten, since its closing
    // line still needs the old start.
    closeContour();
    x_ = startX_ = x;
    y_ = startY_ = y;
    open_ = true;
    elements_ = 0;
    if (outline_)
        outline_->addContour(); // a 73rd contour is refused and its elements dropped
    add(kMove, x, y, 0, 0, 0, 0);
}

void OutlineBuilder::lineTo(std::int32_t x, std::int32_t y)
{
    x_ = x;
    y_ = y;
    drawn_ = true;
    add(kLine, x, y, 0, 0, 0, 0);
}

void OutlineBuilder::curveTo(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                             std::int32_t y3)
{
    x_ = x3;
    y_ = y3;
    drawn_ = true;
    add(kCubic, x3, y3, x1, y1, x2, y2);
}

// Each delta counts from the point before it, not from the pen. From pen (10, 20), deltas (5, 0),
// (5, 5), (0, 5) give control points (15, 20) and (20, 25) and the end (20, 30).
void OutlineBuilder::curveBy(std::int32_t dx1, std::int32_t dy1, std::int32_t dx2, std::int32_t dy2, std::int32_t dx3,
                             std::int32_t dy3)
{
    const std::int32_t x1 = x_ + dx1, y1 = y_ + dy1, x2 = x1 + dx2, y2 = y1 + dy2;
    curveTo(x1, y1, x2, y2, x2 + dx3, y2 + dy3);
}

void OutlineBuilder::addStem(std::int32_t position, std::int32_t width, int dimension)
{
    if (!hints_)
        return;
    Stem stem{position * 64, width * 64};
    // Position 100 with width -21 is stored at 79 * 64 = 5056, and the width stays negative at
    // -1344.
    if (width == -21)
        stem.position = (position - 21) * 64; // a ghost stem
    hints_->addStem(stem, dimension);
}

void OutlineBuilder::replaceHints(const std::uint8_t mask[8])
{
    if (hints_)
        hints_->addHintMask(contour_, elements_, mask);
}

namespace {

class NibbleReader {
public:
    // The count is widened before doubling so that it can't wrap.
    NibbleReader(const std::uint8_t* bytes, std::uint32_t count) : bytes_(bytes), nibbles_(std::uint64_t(count) * 2) {}
    bool ok() const { return ok_; }
    std::uint32_t nibble()
    {
        // Reading past the end gives 0 and clears ok_ for good, so a caller may read several
        // operands and test ok() once afterwards.
        if (at_ >= nibbles_) {
            ok_ = false;
            return 0;
        }
        const std::uint8_t b = bytes_[at_ >> 1];
        // The high half of a byte comes first.
        const std::uint32_t v = (at_ & 1) ? (b & 0x0F) : (b >> 4);
        ++at_;
        return v;
    }
    std::uint32_t byte()
    {
        // The high nibble is read in its own statement because the operands of | have no fixed
        // order of evaluation.
        const std::uint32_t hi = nibble();
        return hi << 4 | nibble();
    }
    // The next n nibbles as one bit string.
    std::uint32_t bits(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 4 | nibble();
        return v;
    }
    // Delta numbers: 7 bits in two nibbles, or 11 bits in three.
    std::int32_t number()
    {
        const std::uint32_t first = nibble();
        if (!(first & 8)) {
            // The clear flag bit leaves a range of -64 to 63: nibbles 7, F make 127, which becomes
            // -1.
            const std::uint32_t v = first << 4 | nibble();
            return (v & 0x40) ? std::int32_t(v) - 128 : std::int32_t(v);
        }
        // The mask drops the flag bit and leaves -1024 to 1023: nibbles 8, 6, 4 give 100, and F,
        // 9, C give 1948 - 2048 = -100.
        const std::uint32_t v = (first << 8 | byte()) & 0x7FF;
        return (v & 0x400) ? std::int32_t(v) - 2048 : std::int32_t(v);
    }
    // M = (S - 1) / 4 + 1 nibbles of mask; nibbles past 16 are skipped.
    void mask(std::int32_t stems, std::uint8_t out[8])
    {
        for (int i = 0; i < 8; ++i)
            out[i] = 0;
        // Five stems take two nibbles. With no stems the division truncates to 0, so one nibble is
        // still read.
        const std::int32_t m = (stems - 1) / 4 + 1;
        for (std::int32_t i = 0; i < m; ++i) {
            const std::uint32_t v = nibble();
            // Later nibbles are read but not stored, which keeps the reader in step with the
            // program and the write inside out.
            if (i < 16)
                out[i / 2] |= std::uint8_t((i & 1) ? v : v << 4);
        }
    }

private:
    const std::uint8_t* bytes_;
    std::uint64_t nibbles_;
    std::uint64_t at_ = 0;
    bool ok_ = true;
};

std::int32_t widthOf(std::uint32_t w, const std::uint32_t widths[15], std::int32_t explicitWidth)
{
    // Index 15 means the width is spelled out in the program. Callers read it only then, as
    // reading it otherwise would swallow the next code.
    return w < 15 ? std::int32_t(widths[w]) : explicitWidth;
}

} // namespace

std::int32_t decodeAbsoluteOutline(const std::uint8_t* bytes, std::uint32_t count, OutlineBuilder& b, std::int32_t V,
                                   const std::uint32_t widths[15])
{
    if (count < 1)
        return -1;
    // The advance is set before the length test, so a one-byte program fails but still leaves its
    // advance in the builder.
    b.setAdvance(bytes[0]);
    if (count < 2)
        return -1;
    NibbleReader in(bytes + 1, count - 1);
    std::int32_t stems = 0;
    std::uint32_t code = in.nibble();
    while (in.ok() && code <= 1) {
        const std::uint32_t n = in.byte();
        for (std::uint32_t i = 0; i < n && in.ok(); ++i) {
            const std::int32_t p = std::int32_t(in.byte());
            const std::uint32_t w = in.nibble();
            const std::int32_t width = widthOf(w, widths, w == 15 ? std::int32_t(in.byte()) : 0);
            if (!in.ok())
                return -1;
            // V shifts horizontal stems by the same amount as the y operands below, keeping the
            // two aligned. Vertical stems lie along x and are not shifted.
            b.addStem(code == 0 ? p - V : p, width, code == 0 ? 0 : 1);
            // Stems of both dimensions count together, because the total sets how many nibbles a
            // code 15 mask takes.
            ++stems;
        }
        code = in.nibble();
    }
    for (; in.ok(); code = in.nibble()) {
        auto y = [&] { return std::int32_t(in.byte()) - V; };
        auto x = [&] { return std::int32_t(in.byte()); };
        switch (code) {
        case 2:
            b.closeContour();
            return 0;
        case 3: { const std::int32_t a = x(); if (in.ok()) b.moveTo(a, b.y()); break; }
        case 4: { const std::int32_t a = y(); if (in.ok()) b.moveTo(b.x(), a); break; }
        case 5: { const std::int32_t a = x(); if (in.ok()) b.lineTo(a, b.y()); break; }
        case 6: { const std::int32_t a = y(); if (in.ok()) b.lineTo(b.x(), a); break; }
        // Declarators in one declaration are evaluated left to right, so the operands are read in
        // program order. Reading them as call arguments would leave that order open.
        case 7: { const std::int32_t a = x(), c = y(); if (in.ok()) b.moveTo(a, c); break; }
        case 8: { const std::int32_t a = x(), c = y(); if (in.ok()) b.lineTo(a, c); break; }
        // The curve leaves the pen vertically and arrives horizontally: the first control point
        // keeps the pen's x, and the second shares its y with the end.
        case 9: {
            const std::int32_t a = y(), bb = x(), c = y(), d = x();
            if (in.ok())
                b.curveTo(b.x(), a, bb, c, d, c);
            break;
        }
        // The mirror case leaves horizontally and arrives vertically, with the second control
        // point and the end sharing x.
        case 10: {
            const std::int32_t a = x(), bb = x(), c = y(), d = y();
            if (in.ok())
                b.curveTo(a, b.y(), bb, c, bb, d);
            break;
        }
        case 11: {
            const std::int32_t a = x(), bb = y(), c = x(), d = y(), e = x(), f = y();
            if (in.ok())
                b.curveTo(a, bb, c, d, e, f);
            break;
        }
        case 12:
        case 13:
        case 14: {
            const std::int32_t x1 = x(), y1 = y();
            // The code picks the field size: 12, 13 and 14 give 7, 6 and 5 bits. Reading w nibbles
            // yields 4 * w bits, exactly four fields of w bits, at most 28 in all.
            const int w = 19 - int(code);
            const std::uint32_t packed = in.bits(w);
            // Fields are stored offset by half their range. With w = 5 the bias is 16, so 0 to 31
            // stands for -16 to 15.
            const std::int32_t bias = 1 << (w - 1);
            std::int32_t f[4];
            for (int k = 0; k < 4; ++k)
                f[k] = std::int32_t((packed >> (w * (3 - k))) & ((1u << w) - 1)) - bias;
            if (in.ok())
                b.curveTo(x1, y1, x1 + f[0], y1 + f[1], x1 + f[0] + f[2], y1 + f[1] + f[3]);
            break;
        }
        case 15: {
            std::uint8_t mask[8];
            in.mask(stems, mask);
            if (in.ok())
                b.replaceHints(mask);
            break;
        }
        default:
            break; // 0 and 1 draw nothing
        }
    }
    // Reached when the nibbles run out before code 2; the last contour is then not closed here.
    return -1;
}

std::int32_t decodeDeltaOutline(const std::uint8_t* bytes, std::uint32_t count, OutlineBuilder& b,
                                const std::uint32_t widths[15])
{
    if (count < 1)
        return -1;
    NibbleReader in(bytes + 1, count - 1);
    // Three nibbles are read and the low 11 bits kept as a signed number: 0x3E8 gives 1000 and
    // 0x7FF gives -1.
    const std::uint32_t raw = in.bits(3) & 0x7FF;
    if (!in.ok())
        return -1;
    b.setAdvance((raw & 0x400) ? std::int32_t(raw) - 2048 : std::int32_t(raw));
    std::int32_t stems = 0;
    std::uint32_t code = in.nibble();
    while (in.ok() && code <= 1) {
        const std::uint32_t n = in.byte();
        for (std::uint32_t i = 0; i < n && in.ok(); ++i) {
            // Positions are not summed from stem to stem, though they use the signed delta number
            // form. The list's count is still a plain byte.
            const std::int32_t p = in.number();
            const std::uint32_t w = in.nibble();
            const std::int32_t width = widthOf(w, widths, w == 15 ? in.number() : 0);
            if (!in.ok())
                return -1;
            b.addStem(p, width, code == 0 ? 0 : 1);
            ++stems;
        }
        code = in.nibble();
    }
    for (; in.ok(); code = in.nibble()) {
        switch (code) {
        case 2:
            b.closeContour();
            return 0;
        case 3: { const std::int32_t a = in.number(); if (in.ok()) b.moveBy(a, 0); break; }
        case 4: { const std::int32_t a = in.number(); if (in.ok()) b.moveBy(0, a); break; }
        case 5: { const std::int32_t a = in.number(); if (in.ok()) b.lineBy(a, 0); break; }
        case 6: { const std::int32_t a = in.number(); if (in.ok()) b.lineBy(0, a); break; }
        case 7: { const std::int32_t a = in.number(), c = in.number(); if (in.ok()) b.moveBy(a, c); break; }
        case 8: { const std::int32_t a = in.number(), c = in.number(); if (in.ok()) b.lineBy(a, c); break; }
        case 9: {
            const std::int32_t a = in.number(), bb = in.number(), c = in.number(), d = in.number();
            if (in.ok())
                b.curveBy(0, a, bb, c, d, 0);
            break;
        }
        case 10: {
            const std::int32_t a = in.number(), bb = in.number(), c = in.number(), d = in.number();
            if (in.ok())
                b.curveBy(a, 0, bb, c, 0, d);
            break;
        }
        case 11: {
            std::int32_t v[6];
            // All six deltas are read before the check, so a truncated curve draws nothing.
            for (std::int32_t& e : v)
                e = in.number();
            if (in.ok())
                b.curveBy(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        }
        case 12: {
            std::uint8_t mask[8];
            in.mask(stems, mask);
            if (in.ok())
                b.replaceHints(mask);
            break;
        }
        default:
            break;
        }
    }
    return -1;
}

} // namespace garnet::fit
