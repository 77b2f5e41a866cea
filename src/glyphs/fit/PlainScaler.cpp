// Linear outline scaling from 1/64 font unit to 26.6 pixels.
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/GlyphScaler.h"

namespace garnet::fit {

std::int32_t scaleOutline(ContourList& source, ContourList* destination, std::int32_t sizeX, std::int32_t sizeY,
                          std::int32_t upem, std::uint64_t* reach)
{
    if (reach)
        *reach = ~std::uint64_t(0);
    ContourList* out = &source;
    if (destination) {
        if (const std::int32_t error = destination->copyFrom(source))
            return error;
        out = destination;
    }
    if (upem <= 0)
        upem = 1;
    // The contours lie one after another in the store: one pass over all.
    OutlineElement* const first = out->contourElements(0);
    const std::int32_t count = out->totalElements();
    // unscaled sees the fields past an element's end point that it leaves
    // unscaled, which a reach test still reads.
    const auto scaleAll = [first, count](auto sx, auto sy, auto unscaled) {
        for (OutlineElement *e = first, *end = first + count; e != end; ++e) {
            e->x = sx(e->x);
            e->y = sy(e->y);
            if (e->type == kMove || e->type == kLine)
                continue;
            if (e->type == kQuadratic) {
                e->c1x = sx(e->c1x);
                e->c1y = sy(e->c1y);
                unscaled(e->c2x);
                unscaled(e->c2y);
            } else if (e->type == kCubic) {
                e->c1x = sx(e->c1x);
                e->c1y = sy(e->c1y);
                e->c2x = sx(e->c2x);
                e->c2y = sy(e->c2y);
            } else {
                unscaled(e->c1x);
                unscaled(e->c1y);
                unscaled(e->c2x);
                unscaled(e->c2y);
            }
        }
    };
    constexpr std::int32_t kSmall = 1 << 15;
    if (upem > 1 && upem < kSmall && sizeX >= -kSmall && sizeX <= kSmall && sizeY >= -kSmall && sizeY <= kSmall) {
        // v × size / upem truncated toward zero, as a multiply: with
        // |v × size| ≤ 2^46 and 1 < upem < 2^15, the high half of
        // |a| × ceil(2^64 / upem) is floor(|a| / upem) exactly (the rounding
        // up adds less than 2^46 × 2^15 / 2^64 / upem, under the gap of
        // 1 / upem to the next whole quotient). A division per coordinate was
        // a fifth of a small glyph's decoding, and a quotient shifted out
        // across both halves of the product cost a slow double shift.
        const std::uint64_t magic = ~std::uint64_t(0) / std::uint64_t(upem) + 1;
        // The quotients' magnitudes ORed together bound the results' while
        // under 2^31 (above, a result wraps): a reach test over them costs an
        // OR a coordinate, where a pass of its own was a fortieth of a glyph.
        std::uint64_t bits = 0;
        const auto scale = [magic, &bits](std::int32_t v, std::int32_t size) {
            const std::int64_t a = std::int64_t(v) * size;
            const std::uint64_t negative = std::uint64_t(a >> 63);
            const std::uint64_t magnitude = (std::uint64_t(a) ^ negative) - negative;
            const std::uint64_t q = std::uint64_t((static_cast<unsigned __int128>(magnitude) * magic) >> 64);
            bits |= q;
            return std::int32_t(std::int64_t((q ^ negative) - negative));
        };
        // The unscaled fields are 0 in decoded outlines (a quadratic's second
        // control point): any other value gives the bound up.
        std::int32_t unscaledBits = 0;
        scaleAll([&](std::int32_t v) { return scale(v, sizeX); }, [&](std::int32_t v) { return scale(v, sizeY); },
                 [&unscaledBits](std::int32_t v) { unscaledBits |= v; });
        if (reach)
            *reach = bits < (std::uint64_t(1) << 31) && unscaledBits == 0 ? bits : ~std::uint64_t(0);
        return 0;
    }
    // Larger sizes: the quotient from a multiply by the reciprocal, off by at
    // most one, and the remainder puts it right.
    const double reciprocal = 1.0 / double(upem);
    auto scale = [upem, reciprocal](std::int32_t v, std::int32_t size) {
        const std::int64_t a = std::int64_t(v) * size;
        std::int64_t q = std::int64_t(double(a) * reciprocal);
        const std::int64_t r = a - q * upem;
        if (a >= 0)
            q += r >= upem ? 1 : r < 0 ? -1 : 0;
        else
            q += r <= -upem ? -1 : r > 0 ? 1 : 0;
        return std::int32_t(q);
    };
    scaleAll([&](std::int32_t v) { return scale(v, sizeX); }, [&](std::int32_t v) { return scale(v, sizeY); },
             [](std::int32_t) {});
    return 0;
}

std::int32_t PlainScaler::transform(ContourList& source, ContourList* destination, const HintData*)
{
    return scaleOutline(source, destination, sizeX_, sizeY_, upem_, &reachBound_);
}

} // namespace garnet::fit
