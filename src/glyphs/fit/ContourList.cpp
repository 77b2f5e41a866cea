// One glyph outline: up to 72 contours of outline elements in one store.
#include "glyphs/fit/ContourList.h"

namespace garnet::fit {

void ContourList::initContourList(FitArray* external)
{
    embedded_.init(sizeof(OutlineElement), 256, 16, false);
    store_ = external ? external : &embedded_;
    contours_ = 0;
    total_ = 0;
    advance = 0;
    leftSideBearing = 0;
}

std::int32_t ContourList::addContour()
{
    if (contours_ >= kMaxContours)
        return -1;
    lengths_[contours_] = 0;
    return contours_++;
}

std::int32_t ContourList::firstIndex(std::int32_t contour) const
{
    std::int32_t first = 0;
    for (std::int32_t i = 0; i < contour; ++i)
        first += lengths_[i];
    return first;
}

std::int32_t ContourList::addElement(std::int32_t contour, std::int32_t position, const OutlineElement& element)
{
    if (contour < 0 || contour >= contours_)
        return kFitBadData;
    if (position < 0 || position > lengths_[contour])
        position = lengths_[contour];
    // Decoders append to the last contour: its elements end the store.
    const std::int32_t at = (contour == contours_ - 1 && position == lengths_[contour])
        ? total_
        : firstIndex(contour) + position;
    if (!(at == store_->count() ? store_->appendRecord(element) : store_->insert(at, &element)))
        return store_->error() ? store_->error() : kFitNoMemory;
    ++lengths_[contour];
    ++total_;
    return 0;
}

OutlineElement* ContourList::appendRoom(std::int32_t n)
{
    if (total_ != store_->count() || store_->elementSize() != sizeof(OutlineElement))
        return nullptr;
    return static_cast<OutlineElement*>(store_->room(n));
}

std::int32_t ContourList::removeElement(std::int32_t contour, std::int32_t position)
{
    if (contour < 0 || contour >= contours_ || position < 0 || position >= lengths_[contour])
        return kFitBadData;
    store_->removeAt(firstIndex(contour) + position);
    --lengths_[contour];
    --total_;
    return 0;
}

std::int32_t ContourList::removeContour(std::int32_t contour)
{
    if (contour < 0 || contour >= contours_)
        return kFitBadData;
    const std::int32_t first = firstIndex(contour);
    for (std::int32_t i = 0; i < lengths_[contour]; ++i)
        store_->removeAt(first);
    total_ -= lengths_[contour];
    for (std::int32_t i = contour; i + 1 < contours_; ++i)
        lengths_[i] = lengths_[i + 1];
    --contours_;
    return 0;
}

std::int32_t ContourList::copyFrom(const ContourList& source)
{
    if (source.contours_ > kMaxContours)
        return kFitBadData;
    reset();
    for (std::int32_t c = 0; c < source.contours_; ++c) {
        const std::int32_t index = addContour();
        const OutlineElement* elements = source.contourElements(c);
        for (std::int32_t i = 0; i < source.lengths_[c]; ++i)
            if (const std::int32_t error = addElement(index, i, elements[i]))
                return error;
    }
    advance = source.advance;
    leftSideBearing = source.leftSideBearing;
    return 0;
}

void ContourList::reset()
{
    store_->clear();
    contours_ = 0;
    total_ = 0;
}

void ContourList::release()
{
    store_->freeStorage();
    store_->init(sizeof(OutlineElement), 256, 16, false);
    contours_ = 0;
    total_ = 0;
}

OutlineElement* ContourList::contourElements(std::int32_t contour)
{
    if (contour < 0 || contour >= contours_ || !store_->storage())
        return nullptr;
    return static_cast<OutlineElement*>(store_->at(firstIndex(contour)));
}

} // namespace garnet::fit
