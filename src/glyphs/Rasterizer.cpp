// Renders single glyphs of a bound font at one pixel size into an 8-bit bitmap, with advance and ink box.
#include "glyphs/Rasterizer.h"

#include "glyphs/BitmapWriter.h"
#include "glyphs/Font.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/RenderOutline.h"
#include "glyphs/fit/Runtime.h"
#include "glyphs/fit/StyleObjects.h"

#include "basalt/Platform.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace garnet::fit {

namespace {

bool withinReach(const ContourList& outline, std::int32_t limit)
{
    auto near = [limit](std::int32_t v) { return v > -limit && v < limit; };
    // The contours lie one after another in the store.
    const OutlineElement* e = outline.contourElements(0);
    for (const OutlineElement* end = e + outline.totalElements(); e != end; ++e) {
        if (!near(e->x) || !near(e->y))
            return false;
        if (e->type != kMove && e->type != kLine && (!near(e->c1x) || !near(e->c1y) || !near(e->c2x) || !near(e->c2y)))
            return false;
    }
    return true;
}

} // namespace

std::int32_t mulDivRoundFloat(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return std::int32_t(float(a) * float(b) / float(c) + 0.5f);
}

Rasterizer::Rasterizer()
    : hints_(new (std::nothrow) HintData), outline_(new (std::nothrow) ContourList),
      elements_(new (std::nothrow) FitArray), records_(new (std::nothrow) FitArray)
{
}

Rasterizer::~Rasterizer()
{
    release();
    delete hints_;
    delete outline_;
    delete elements_;
    delete records_;
}

void Rasterizer::release()
{
    if (font_) {
        records_->freeStorage();
        hints_->reset();
        outline_->release();
        elements_->freeStorage();
        Font::releaseScaler(scaler_);
        scaler_ = nullptr;
        ore::Platform::deallocate(bitmap_);
        bitmap_ = nullptr;
    }
    font_ = nullptr;
    flags_ = 0;
}

bool Rasterizer::setup(const Font* font, std::int32_t sizeX, std::int32_t sizeY, std::uint32_t flags, std::int32_t embolden)
{
    release();
    if (!font || sizeX == 0 || !hints_ || !outline_ || !elements_ || !records_)
        return false;
    sizeX_ = sizeX;
    sizeY_ = sizeY != 0 ? sizeY : sizeX;
    flags_ = flags;
    emboldenAmount = embolden;
    const bool antiAlias = (flags & kRasterAntiAlias) != 0;
    scaler_ = antiAlias ? font->createScaler(64, 32, 16) : font->createScaler(16, 16, 0);
    if (!scaler_)
        return false;
    font_ = font;
    if (elements_->init(sizeof(OutlineElement), 256, 16, true) != 0 || records_->init(8, 4096, 4096, true) != 0) {
        release();
        return false;
    }
    outline_->initContourList(elements_);
    hints_->initHintData();
    ppemX_ = std::int16_t(float(sizeX_) * 96.0f / 72.0f + 0.5f);
    ppemY_ = std::int16_t(float(sizeY_) * 96.0f / 72.0f + 0.5f);
    // A bitmap of 2 em each way, indexed in 16 bits.
    if (ppemX_ <= 0 || ppemY_ <= 0 || ppemX_ > 4096 || ppemY_ > 4096) {
        release();
        return false;
    }
    scaler_->setSize(std::uint16_t(ppemX_), std::uint16_t(ppemY_));
    unitsPerEm_ = font->unitsPerEm();
    ascent_ = std::int16_t(font->ascent());
    ascentPixels_ = std::int16_t(mulDivRoundFloat(ppemY_, ascent_, unitsPerEm_ > 0 ? unitsPerEm_ : 1));
    fontEncoding_ = font->encoding();
    width_ = 2 * ppemX_;
    height_ = 2 * ppemY_;
    bitmap_ = static_cast<std::uint8_t*>(ore::Platform::allocateAligned(16, std::size_t(width_) * height_));
    if (!bitmap_) {
        release();
        return false;
    }
    std::memset(bitmap_, 0, std::size_t(width_) * height_);
    dirtyTop_ = 0;
    dirtyBottom_ = -1;
    originX_ = std::int16_t(ppemX_ >> 1);
    originY_ = std::int16_t(2 * ppemY_ - (ppemY_ >> 1) - ascentPixels_);
    lineHeight_ = ppemY_;
    renderFlags_ = antiAlias ? 9 : 1;
    return true;
}

bool Rasterizer::renderGlyph(std::uint16_t glyph, bool embolden, std::int32_t slant)
{
    if (!font_)
        return false;
    outline_->reset();
    hints_->reset();
    if (!font_->loadGlyph(glyph, hints_, *outline_)) {
        outline_->reset();
        hints_->reset();
        return false;
    }
    scaler_->transform(*outline_, nullptr, (flags_ & kRasterHint) ? hints_ : nullptr);
    // Outlines reaching far beyond the 2 em bitmap come only from broken fonts;
    // sweeping them would cost time in proportion to their size for no pixel.
    const std::int32_t reach = 8 * std::max(width_, height_) * 64;
    if (scaler_->reachBound() >= std::uint64_t(reach) && !withinReach(*outline_, reach)) {
        outline_->reset();
        hints_->reset();
        return false;
    }
    records_->clear();
    clearBitmap();
    SlantShift slantShift;
    if (slant != -1)
        initSlant(slantShift, slant);
    EmboldenRecord bold;
    if (embolden) {
        initEmbolden(bold, sizeX_);
        bold.offset = emboldenAmount * 64;
    }
    BitmapWriter writer(bitmap_, width_, height_, originX_, originY_, (flags_ & kRasterFourBit) ? 15 : 255,
                        (flags_ & kRasterBottomUp) != 0);
    renderOutline(*outline_, *records_, writer, renderFlags_, slant != -1 ? &slantShift : nullptr,
                  embolden ? &bold : nullptr);
    advance_ = std::int32_t(float(outline_->advance >> 6) * float(ppemX_) / float(unitsPerEm_ > 0 ? unitsPerEm_ : 1) + 0.5f);
    dirtyTop_ = writer.inkTop();
    dirtyBottom_ = writer.inkBottom();
    dirtyLeft_ = writer.inkLeft();
    dirtyRight_ = writer.inkRight();
    measureInk(dirtyTop_, dirtyBottom_, dirtyLeft_, dirtyRight_);
    inkLeftRel_ = inkLeft_ - originX_;
    inkRowRel_ = inkRow_ - originY_;
    outline_->reset();
    hints_->reset();
    return true;
}

bool Rasterizer::renderChar(std::uint16_t code, bool embolden, std::int32_t slant)
{
    if (!font_)
        return false;
    std::uint16_t glyph;
    if (inputEncoding == 2)
        glyph = font_->glyphForShiftJis(code);
    else if (inputEncoding == 3)
        glyph = font_->glyphForUnicode(code);
    else
        return false;
    if (glyph == kNoGlyph)
        return false;
    return renderGlyph(glyph, embolden, slant);
}

void Rasterizer::clearBitmap()
{
    if (dirtyTop_ > dirtyBottom_) {
        dirtyTop_ = 0;
        dirtyBottom_ = -1;
        return;
    }
    // Outside the box every byte is already 0: a small box's rows go in one
    // fill from its first byte to its last, not a call a row.
    const std::int64_t first = std::int64_t(dirtyTop_) * width_ + dirtyLeft_;
    const std::int64_t end = std::int64_t(dirtyBottom_) * width_ + dirtyRight_ + 1;
    constexpr std::int64_t kOneFill = 8192;
    if (end - first <= kOneFill)
        std::memset(bitmap_ + first, 0, std::size_t(end - first));
    else
        for (std::int32_t r = dirtyTop_; r <= dirtyBottom_; ++r)
            std::memset(bitmap_ + std::int64_t(r) * width_ + dirtyLeft_, 0,
                        std::size_t(dirtyRight_ - dirtyLeft_ + 1));
    dirtyTop_ = 0;
    dirtyBottom_ = -1;
}

// The writer reports the rows and columns that received ink, which is the
// box of the bitmap's non-zero bytes.
void Rasterizer::measureInk(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
{
    inkLeft_ = inkRow_ = inkWidth_ = inkHeight_ = 0;
    if (top > bottom)
        return;
    // Ink in row 0 counts like any other row.
    inkLeft_ = left;
    inkWidth_ = right - left + 1;
    inkHeight_ = bottom - top + 1;
    inkRow_ = (flags_ & kRasterBottomUp) ? bottom : top;
}

} // namespace garnet::fit
