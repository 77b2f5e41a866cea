// One glyph outline: up to 72 contours of outline elements in one store.
#pragma once

#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/FitTypes.h"

#include <cstdint>

namespace garnet::fit {

class ContourList {
public:
    static constexpr std::int32_t kMaxContours = 72;

    ContourList() { initContourList(nullptr); }
    ContourList(const ContourList&) = delete;
    ContourList& operator=(const ContourList&) = delete;

    // The embedded store (256 elements, step 16, nothing allocated), or an
    // external one that replaces it.
    void initContourList(FitArray* external);
    // Index of the new empty contour, or -1 when 72 exist.
    std::int32_t addContour();
    std::int32_t addElement(std::int32_t contour, std::int32_t position, const OutlineElement& element);
    // Room for n elements after the last contour's, for a decoder to write in
    // place and count with appendWritten; null when the store cannot make it
    // or holds elements past the last contour's.
    OutlineElement* appendRoom(std::int32_t n);
    // The first n elements of the room join the last contour.
    void appendWritten(std::int32_t n)
    {
        store_->extend(n);
        lengths_[contours_ - 1] += n;
        total_ += n;
    }
    std::int32_t removeElement(std::int32_t contour, std::int32_t position);
    std::int32_t removeContour(std::int32_t contour);
    std::int32_t copyFrom(const ContourList& source);
    void reset();   // elements cleared, storage kept
    void release(); // storage freed

    std::int32_t contourCount() const { return contours_; }
    std::int32_t contourLength(std::int32_t contour) const
    {
        return contour >= 0 && contour < contours_ ? lengths_[contour] : 0;
    }
    std::int32_t totalElements() const { return total_; }
    // The contour's elements lie contiguously in the store.
    OutlineElement* contourElements(std::int32_t contour);
    const OutlineElement* contourElements(std::int32_t contour) const
    {
        return const_cast<ContourList*>(this)->contourElements(contour);
    }
    FitArray& store() { return *store_; }

    std::int32_t advance = 0;         // font units × 64
    std::int32_t leftSideBearing = 0; // font units × 64 (TrueType only)

private:
    std::int32_t firstIndex(std::int32_t contour) const;

    std::int32_t contours_ = 0;
    std::int32_t lengths_[kMaxContours] = {};
    std::int32_t total_ = 0;
    FitArray embedded_;
    FitArray* store_ = &embedded_;
};

} // namespace garnet::fit
