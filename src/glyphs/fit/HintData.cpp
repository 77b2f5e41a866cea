// The stem hints of one glyph: stems per dimension and hint-replacement masks.
#include "glyphs/fit/HintData.h"

namespace garnet::fit {

// Stores the stems and hint masks of one glyph. Both dimensions share one array, dimension 0 in
// front and dimension 1 behind it, with counts_ marking the border, so an insertion has to keep
// that order. Masks are appended in sequence, and a failed append also stays in error, where it
// can be read after decoding.
std::int32_t HintData::initHintData()
{
    tag = kStemTag;
    error = 0;
    counts_[0] = counts_[1] = 0;
    return masks_.init(sizeof(HintMaskRecord), 8, 8, false);
}

void HintData::reset()
{
    counts_[0] = counts_[1] = 0;
    masks_.clear();
}

// Carries over the tag, the dictionary and the masks. Stems are not taken, so both counts end at
// 0.
std::int32_t HintData::copyFrom(const HintData& source)
{
    tag = source.tag;
    dictionary = source.dictionary;
    reset();
    for (std::int32_t i = 0; i < source.maskCount(); ++i) {
        const HintMaskRecord& r = source.maskRecord(i);
        const std::int32_t e = r.contour == -1 ? addHintMaskAll(r.mask) : addHintMask(r.contour, r.element, r.mask);
        if (e)
            return e;
    }
    return 0;
}

std::int32_t HintData::addStem(Stem stem, int dimension)
{
    if (counts_[0] + counts_[1] >= kMaxStems || dimension < 0 || dimension > 1)
        return -1;
    std::int32_t at;
    if (dimension == 0) {
        at = counts_[0];
        // Moves dimension 1 up by one place: with counts 2 and 3, stems 2 to 4 go to 3 to 5 and
        // the new one takes 2.
        for (std::int32_t i = counts_[0] + counts_[1]; i > at; --i)
            stems_[i] = stems_[i - 1];
    } else {
        at = counts_[0] + counts_[1];
    }
    stems_[at] = stem;
    ++counts_[dimension];
    return dimension == 0 ? at : at - counts_[0];
}

// A stem also matches its reverse: position 100 with width 20 equals position 120 with width -20.
std::int32_t HintData::findStem(Stem s, int dimension) const
{
    for (std::int32_t i = 0; i < counts_[dimension]; ++i) {
        const Stem& t = stem(dimension, i);
        if ((t.position == s.position && t.width == s.width) || (t.position + t.width == s.position && -t.width == s.width))
            return i;
    }
    return -1;
}

std::int32_t HintData::addHintMask(std::int32_t contour, std::int32_t element, const std::uint8_t mask[8])
{
    HintMaskRecord r;
    r.contour = contour;
    r.element = element;
    for (int i = 0; i < 8; ++i)
        r.mask[i] = mask[i];
    if (!masks_.append(&r))
        return error = masks_.error() ? masks_.error() : kFitNoMemory;
    return 0;
}

std::int32_t HintData::addHintMaskAll(const std::uint8_t mask[8]) { return addHintMask(-1, -1, mask); }

} // namespace garnet::fit
