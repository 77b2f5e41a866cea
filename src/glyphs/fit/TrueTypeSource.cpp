// The TrueType glyph source: 'glyf' records (simple and composite) into outlines, with 'hmtx' metrics.
#include "glyphs/fit/TrueTypeSource.h"

#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/Runtime.h"
#include "glyphs/fit/WideMath.h"

#include <array>

namespace garnet::fit {
namespace {

std::uint16_t u16At(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::int16_t i16At(const std::uint8_t* p) { return std::int16_t(u16At(p)); }
// Malformed glyphs may drive coordinates anywhere; they wrap instead of overflowing.
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
std::int32_t wrapShl(std::int32_t a, int n) { return std::int32_t(std::uint32_t(a) << n); }

// The coordinate bytes of a point by its flag's low six bits, x's below bit
// 32 and y's above: a short coordinate takes a byte, a repeated one none,
// else a 16-bit word.
constexpr std::array<std::uint64_t, 64> kCoordinateBytes = [] {
    std::array<std::uint64_t, 64> bytes{};
    for (std::uint32_t f = 0; f < 64; ++f) {
        const std::uint64_t x = (f & 2) ? 1 : (f & 16) ? 0 : 2;
        const std::uint64_t y = (f & 4) ? 1 : (f & 32) ? 0 : 2;
        bytes[f] = x | y << 32;
    }
    return bytes;
}();

// Byte reader that refuses to pass its end.
struct Reader {
    const std::uint8_t* p;
    std::uint32_t left;
    bool take(std::uint32_t n, const std::uint8_t*& out)
    {
        if (n > left)
            return false;
        out = p;
        p += n;
        left -= n;
        return true;
    }
};

} // namespace

TrueTypeSource::TrueTypeSource() = default;

TrueTypeSource::~TrueTypeSource()
{
    engineFree(pointBuffer_);
    engineFree(endBuffer_);
    engineFree(componentBuffer_);
    engineFree(metrics_);
}

std::int32_t TrueTypeSource::reservePoints(std::int32_t points)
{
    if (points <= pointCapacity_)
        return 0;
    if (points > kMaxPoints)
        return kFitBadData;
    // 'maxp' sizes the buffer; fonts that understate it still load.
    std::int32_t capacity = pointCapacity_ ? pointCapacity_ : 64;
    while (capacity < points)
        capacity *= 2;
    void* block = engineRealloc(std::size_t(capacity) * sizeof(GlyphPoint), pointBuffer_);
    if (!block)
        return kFitNoMemory;
    pointBuffer_ = static_cast<GlyphPoint*>(block);
    pointCapacity_ = capacity;
    return 0;
}

std::int32_t TrueTypeSource::reserveContours(std::int32_t contours)
{
    if (contours <= endCapacity_)
        return 0;
    if (contours > kMaxContours)
        return kFitBadData;
    std::int32_t capacity = endCapacity_ ? endCapacity_ : 16;
    while (capacity < contours)
        capacity *= 2;
    void* block = engineRealloc(std::size_t(capacity) * sizeof(std::uint16_t), endBuffer_);
    if (!block)
        return kFitNoMemory;
    endBuffer_ = static_cast<std::uint16_t*>(block);
    endCapacity_ = capacity;
    return 0;
}

std::int32_t TrueTypeSource::allocatePointBuffers(std::int32_t contours, std::int32_t points)
{
    if (const std::int32_t e = reserveContours(contours < 1 ? 1 : contours > kMaxContours ? kMaxContours : contours))
        return e;
    return reservePoints(points < 1 ? 1 : points > kMaxPoints ? kMaxPoints : points);
}

std::int32_t TrueTypeSource::setHorizontalMetrics(HMetric* metrics, std::int32_t count)
{
    engineFree(metrics_);
    metrics_ = metrics;
    metricCount_ = count;
    return 0;
}

HMetric TrueTypeSource::lookupHMetrics(std::uint16_t glyph) const
{
    if (glyph >= metricCount_)
        return {0, 0};
    return metrics_[glyph];
}

std::int32_t TrueTypeSource::parseSimple(const std::uint8_t* p, std::uint32_t length, std::int32_t contours)
{
    Reader in{p + 10, length - 10};
    const std::uint8_t* bytes = nullptr;
    if (!in.take(std::uint32_t(contours) * 2, bytes))
        return kFitBadData;
    const std::int32_t base = points_;
    if (const std::int32_t e = reserveContours(contours_ + contours))
        return e;
    std::int32_t previous = base - 1;
    for (std::int32_t i = 0; i < contours; ++i) {
        const std::int32_t end = base + u16At(bytes + 2 * i);
        // Ends must rise and stay 16-bit: a later walk indexes points by them.
        if (end <= previous || end >= kMaxPoints)
            return kFitBadData;
        endBuffer_[contours_ + i] = std::uint16_t(end);
        previous = end;
    }
    const std::int32_t total = previous + 1;
    if (const std::int32_t e = reservePoints(total))
        return e;
    const std::uint8_t* instructions = nullptr;
    if (!in.take(2, bytes) || !in.take(u16At(bytes), instructions))
        return kFitBadData;
    // Locals and pointers: a flag stored through a byte pointer may alias
    // any member, and the compiler reloaded the buffer after each.
    GlyphPoint* const first = pointBuffer_ + base;
    GlyphPoint* const last = pointBuffer_ + total;
    const std::uint8_t* at = in.p;
    const std::uint8_t* const end = in.p + in.left;
    std::uint64_t lengths = 0; // x bytes, y bytes above bit 32
    for (GlyphPoint* point = first; point != last;) {
        if (at == end)
            return kFitBadData;
        const std::uint8_t flag = *at++;
        if (!(flag & 8)) {
            // Most flags stand for one point: no repeat loop for them.
            (point++)->flags = flag;
            lengths += kCoordinateBytes[flag & 63];
            continue;
        }
        if (at == end)
            return kFitBadData;
        const std::int32_t repeat = 1 + *at++;
        if (repeat > last - point)
            return kFitBadData; // repeats past the last point
        for (GlyphPoint* const runEnd = point + repeat; point != runEnd; ++point) {
            point->flags = flag;
            lengths += kCoordinateBytes[flag & 63];
        }
    }
    const std::uint32_t xBytes = std::uint32_t(lengths), yBytes = std::uint32_t(lengths >> 32);
    if (xBytes + yBytes > std::uint32_t(end - at))
        return kFitBadData;
    // The flags' coordinate bytes are all there: read on without a check
    // each, x and y in one pass over the points.
    const std::uint8_t* xs = at;
    const std::uint8_t* ys = at + xBytes;
    std::int32_t x = 0, y = 0;
    for (GlyphPoint* point = first; point != last; ++point) {
        const std::uint8_t f = point->flags;
        if (f & 2) {
            x = wrapAdd(x, (f & 16) ? xs[0] : -xs[0]);
            xs += 1;
        } else if (!(f & 16)) {
            x = wrapAdd(x, i16At(xs));
            xs += 2;
        }
        if (f & 4) {
            y = wrapAdd(y, (f & 32) ? ys[0] : -ys[0]);
            ys += 1;
        } else if (!(f & 32)) {
            y = wrapAdd(y, i16At(ys));
            ys += 2;
        }
        point->x = wrapShl(x, 6);
        point->y = wrapShl(y, 6);
    }
    contours_ += contours;
    points_ = total;
    return 0;
}

std::int32_t TrueTypeSource::parseComposite(const std::uint8_t* p, std::uint32_t length)
{
    if (depth_ >= kMaxDepth)
        return kFitBadData;
    ++depth_;
    std::uint8_t* buffer = nullptr;
    const bool own = depth_ > 1;
    if (!own) {
        if (!componentBuffer_)
            componentBuffer_ = static_cast<std::uint8_t*>(engineAlloc(std::size_t(largest_ > 0 ? largest_ : 1)));
        buffer = componentBuffer_;
    } else {
        buffer = static_cast<std::uint8_t*>(engineAlloc(std::size_t(largest_ > 0 ? largest_ : 1)));
    }
    std::int32_t result = buffer ? 0 : kFitNoMemory;
    Reader in{p + 10, length - 10};
    std::uint16_t flags = 0x20;
    while (result == 0 && (flags & 0x20)) {
        const std::uint8_t* b = nullptr;
        if (!in.take(4, b)) {
            result = kFitBadData;
            break;
        }
        flags = u16At(b);
        const std::uint16_t glyph = u16At(b + 2);
        // Nested composites of empty parts would otherwise multiply without adding a point.
        if (++components_ > kMaxComponents) {
            result = kFitBadData;
            break;
        }
        std::int32_t arg1, arg2;
        if (flags & 1) {
            if (!in.take(4, b)) {
                result = kFitBadData;
                break;
            }
            arg1 = (flags & 2) ? i16At(b) : u16At(b);
            arg2 = (flags & 2) ? i16At(b + 2) : u16At(b + 2);
        } else {
            if (!in.take(2, b)) {
                result = kFitBadData;
                break;
            }
            arg1 = (flags & 2) ? std::int8_t(b[0]) : b[0];
            arg2 = (flags & 2) ? std::int8_t(b[1]) : b[1];
        }
        std::int32_t a = 0x10000, bb = 0, c = 0, d = 0x10000;
        bool scaled = false;
        auto f2dot14 = [](const std::uint8_t* q) { return std::int32_t(i16At(q)) * 4; };
        if (flags & 8) {
            if (!in.take(2, b)) {
                result = kFitBadData;
                break;
            }
            a = d = f2dot14(b);
            scaled = true;
        } else if (flags & 0x40) {
            if (!in.take(4, b)) {
                result = kFitBadData;
                break;
            }
            a = f2dot14(b);
            d = f2dot14(b + 2);
            scaled = true;
        } else if (flags & 0x80) {
            if (!in.take(8, b)) {
                result = kFitBadData;
                break;
            }
            a = f2dot14(b);
            bb = f2dot14(b + 2);
            c = f2dot14(b + 4);
            d = f2dot14(b + 6);
            scaled = true;
        }
        const std::int32_t first = points_;
        const std::uint32_t componentLength = readGlyph(glyph, buffer);
        if (componentLength == 0)
            continue; // an empty component adds nothing
        std::int32_t box[4];
        result = parseGlyph(buffer, componentLength, box);
        if (result)
            break;
        std::int32_t dx, dy;
        if (flags & 2) {
            dx = arg1 * 64;
            dy = arg2 * 64;
        } else {
            // Point matching: both indexes must name existing points.
            if (arg1 >= first || first + arg2 >= points_) {
                result = kFitBadData;
                break;
            }
            dx = wrapAdd(pointBuffer_[arg1].x, -pointBuffer_[first + arg2].x);
            dy = wrapAdd(pointBuffer_[arg1].y, -pointBuffer_[first + arg2].y);
        }
        if (!scaled) {
            for (std::int32_t i = first; i < points_; ++i) {
                pointBuffer_[i].x = wrapAdd(pointBuffer_[i].x, dx);
                pointBuffer_[i].y = wrapAdd(pointBuffer_[i].y, dy);
            }
            continue;
        }
        auto absv = [](std::int32_t v) { return v < 0 ? -v : v; };
        std::int32_t m = absv(a) > absv(bb) ? absv(a) : absv(bb);
        if (absv(absv(a) - absv(bb)) <= 33)
            m *= 2;
        std::int32_t n = absv(c) > absv(d) ? absv(c) : absv(d);
        if (absv(absv(c) - absv(d)) <= 33)
            n *= 2;
        const std::int32_t DX = wrapShl(dx, 10), DY = wrapShl(dy, 10);
        for (std::int32_t i = first; i < points_; ++i) {
            const std::int32_t X = wrapShl(pointBuffer_[i].x, 10), Y = wrapShl(pointBuffer_[i].y, 10);
            // The second matrix entry (scale01) applies to x's contribution to y.
            const std::int32_t x = wrapAdd(wrapAdd(mulFix16(a, X), mulFix16(c, Y)), mulFix16(m, DX));
            const std::int32_t y = wrapAdd(wrapAdd(mulFix16(bb, X), mulFix16(d, Y)), mulFix16(n, DY));
            pointBuffer_[i].x = x >> 10;
            pointBuffer_[i].y = y >> 10;
        }
    }
    if (own)
        engineFree(buffer);
    --depth_;
    return result;
}

std::int32_t TrueTypeSource::parseGlyph(const std::uint8_t* record, std::uint32_t length, std::int32_t box[4])
{
    if (length < 10)
        return kFitBadData;
    const std::int32_t contours = i16At(record);
    box[0] = i16At(record + 2);
    box[1] = i16At(record + 8);
    box[2] = i16At(record + 6);
    box[3] = i16At(record + 4);
    if (contours >= 1)
        return parseSimple(record, length, contours);
    if (contours == -1)
        return parseComposite(record, length);
    return 0;
}

void TrueTypeSource::buildOutline(ContourList& outline, std::int32_t shift) const
{
    // A contour of n points makes at most n + 2 elements with its move and
    // closing line: room for all the outline can take is made at once and
    // the elements written in place, not gathered on the stack and copied.
    const std::int32_t spare = ContourList::kMaxContours - outline.contourCount();
    const std::int32_t contours = contours_ < spare ? contours_ : spare;
    if (contours <= 0)
        return;
    OutlineElement* out = outline.appendRoom(endBuffer_[contours - 1] + 1 + 2 * contours);
    if (!out)
        return;
    const GlyphPoint* const points = pointBuffer_;
    std::int32_t first = 0;
    for (std::int32_t c = 0; c < contours; ++c) {
        const std::int32_t last = endBuffer_[c];
        outline.addContour();
        OutlineElement* const contourStart = out;
        auto x = [&](std::int32_t i) { return wrapAdd(points[i].x, shift); };
        auto y = [&](std::int32_t i) { return points[i].y; };
        auto on = [&](std::int32_t i) { return (points[i].flags & 1) != 0; };
        auto mid = [](std::int32_t a, std::int32_t b) { return std::int32_t((std::int64_t(a) + b) >> 1); };
        std::int32_t startX, startY;
        std::int32_t from = first, to = last;
        if (on(first)) {
            startX = x(first);
            startY = y(first);
            from = first + 1;
        } else if (on(last)) {
            startX = x(last);
            startY = y(last);
            to = last - 1;
        } else {
            startX = mid(x(first), x(last));
            startY = mid(y(first), y(last));
        }
        *out++ = {kMove, startX, startY, 0, 0, 0, 0};
        bool closedByCurve = false;
        for (std::int32_t i = from; i <= to;) {
            const std::int32_t px = x(i), py = y(i);
            if (on(i)) {
                *out++ = {kLine, px, py, 0, 0, 0, 0};
                ++i;
            } else if (i == to) {
                *out++ = {kQuadratic, startX, startY, px, py, 0, 0};
                closedByCurve = true;
                ++i;
            } else {
                const std::int32_t qx = x(i + 1), qy = y(i + 1);
                if (on(i + 1)) {
                    *out++ = {kQuadratic, qx, qy, px, py, 0, 0};
                    i += 2;
                } else {
                    *out++ = {kQuadratic, mid(px, qx), mid(py, qy), px, py, 0, 0};
                    ++i;
                }
            }
        }
        if (!closedByCurve)
            *out++ = {kLine, startX, startY, 0, 0, 0, 0};
        outline.appendWritten(std::int32_t(out - contourStart));
        first = last + 1;
    }
}

std::int32_t TrueTypeSource::decodeGlyph(std::uint16_t glyph, const std::uint8_t* bytes, std::uint32_t length,
                                         HintData*, ContourList& outline)
{
    points_ = 0;
    contours_ = 0;
    depth_ = 0;
    components_ = 0;
    std::int32_t box[4] = {};
    const std::int32_t result = parseGlyph(bytes, length, box);
    const HMetric metric = lookupHMetrics(glyph);
    outline.advance = metric.advance * 64;
    outline.leftSideBearing = metric.leftSideBearing * 64;
    shift_ = (metric.leftSideBearing - box[0]) * 64;
    if (result == 0)
        buildOutline(outline, shift_);
    return result;
}

std::int32_t TrueTypeSource::loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline)
{
    if (glyph != kNoGlyph && glyph < glyphCount_ && readGlyph(glyph, nullptr) == 0) {
        const HMetric metric = lookupHMetrics(glyph);
        outline.advance = metric.advance * 64;
        outline.leftSideBearing = metric.leftSideBearing * 64;
        return 0;
    }
    return GlyphSource::loadGlyph(glyph, hints, outline);
}

} // namespace garnet::fit
