// Linear outline scaling from 1/64 font unit to 26.6 pixels.
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/GlyphScaler.h"

namespace garnet::fit {

std::int32_t scaleOutline(ContourList& source, ContourList* destination, std::int32_t sizeX, std::int32_t sizeY,
                          std::int32_t upem)
{
    ContourList* out = &source;
    if (destination) {
        if (const std::int32_t error = destination->copyFrom(source))
            return error;
        out = destination;
    }
    if (upem <= 0)
        upem = 1;
    // v × size / upem truncated, in 64 bits: 26.6 font units of large fonts
    // times the size overflow 32 bits. The quotient comes from a multiply by
    // the reciprocal, off by at most one, and the remainder puts it right:
    // a division per coordinate was a fifth of a small glyph's decoding.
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
    auto sx = [&](std::int32_t v) { return scale(v, sizeX); };
    auto sy = [&](std::int32_t v) { return scale(v, sizeY); };
    for (std::int32_t c = 0; c < out->contourCount(); ++c) {
        OutlineElement* e = out->contourElements(c);
        for (std::int32_t i = 0; i < out->contourLength(c); ++i, ++e) {
            e->x = sx(e->x);
            e->y = sy(e->y);
            if (e->type == kQuadratic || e->type == kCubic) {
                e->c1x = sx(e->c1x);
                e->c1y = sy(e->c1y);
            }
            if (e->type == kCubic) {
                e->c2x = sx(e->c2x);
                e->c2y = sy(e->c2y);
            }
        }
    }
    return 0;
}

std::int32_t PlainScaler::transform(ContourList& source, ContourList* destination, const HintData*)
{
    return scaleOutline(source, destination, sizeX_, sizeY_, upem_);
}

} // namespace garnet::fit
