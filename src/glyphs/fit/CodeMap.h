// A sorted list of code ranges taking character codes to glyph indexes.
#pragma once

#include "glyphs/fit/FitArray.h"

#include <cstdint>

namespace garnet::fit {

// Maps first code .. first code + extent to first glyph .. first glyph + extent.
struct CodeRange {
    std::uint16_t firstCode = 0;
    std::uint16_t firstGlyph = 0;
    std::uint16_t extent = 0;
    std::uint16_t zero = 0;
};
static_assert(sizeof(CodeRange) == 8);

class CodeMap {
public:
    CodeMap() { initCodeMap(); }
    CodeMap(const CodeMap&) = delete;
    CodeMap& operator=(const CodeMap&) = delete;

    std::int32_t initCodeMap() { return ranges_.init(sizeof(CodeRange), 8, 128, false); }
    // The first mapping of a code wins; ascending inserts with consecutive
    // glyphs extend the last range.
    std::int32_t insertCodeRange(std::uint16_t code, std::uint16_t glyph);
    std::uint16_t rangeLookup(std::uint32_t code) const;
    // Number of codes of the glyph; written to codes when given.
    std::int32_t reverseRangeLookup(std::uint16_t glyph, std::uint16_t* codes) const;

    std::int32_t rangeCount() const { return ranges_.count(); }
    const CodeRange& range(std::int32_t i) const { return *static_cast<const CodeRange*>(ranges_.at(i)); }
    bool empty() const { return ranges_.count() == 0; }

private:
    CodeRange& at(std::int32_t i) { return *static_cast<CodeRange*>(ranges_.at(i)); }
    std::int32_t insertAt(std::int32_t index, std::uint16_t code, std::uint16_t glyph);

    FitArray ranges_;
};

} // namespace garnet::fit
