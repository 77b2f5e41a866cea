// TrueType fonts and collections: table directory, metrics, 'cmap', 'name' and glyph locations.
#pragma once

#include "glyphs/fit/FitFace.h"

#include <cstdint>

namespace garnet::fit {

class TrueTypeSource;

class TrueTypeFace final : public FitFace {
public:
    ~TrueTypeFace() override;

    std::int32_t construct(const FitStream& stream);
    std::int32_t open();
    std::int32_t openInCollection(std::int32_t index);

    std::int32_t unitsPerEm() const { return unitsPerEm_; }
    std::int32_t glyphCount() const { return numGlyphs_; }

private:
    struct TableEntry {
        std::uint32_t tag, checksum, offset, length;
    };
    std::int32_t openAt();
    std::int32_t readCmap(const std::uint8_t* table, std::uint32_t length);
    std::int32_t readSubtable(int map, const std::uint8_t* p, std::uint32_t left);
    std::int32_t readNameTable(std::uint32_t length);
    std::int32_t readHorizontalMetrics(TrueTypeSource& source, std::int32_t metrics, std::int32_t glyphs);
    void nameFromTable();

    std::uint8_t* nameTable_ = nullptr;
    std::uint32_t nameSize_ = 0;
    std::uint16_t unitsPerEm_ = 0;
    std::int16_t locFormat_ = 0;
    std::uint32_t maxpVersion_ = 0;
    std::uint16_t numGlyphs_ = 0;
    std::uint16_t maxPoints_ = 0, maxContours_ = 0, maxCompositePoints_ = 0, maxCompositeContours_ = 0;
    std::uint16_t numHMetrics_ = 0;
};

} // namespace garnet::fit
