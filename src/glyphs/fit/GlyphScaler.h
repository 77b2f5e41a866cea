// Maps one loaded outline from font units to pixels for one pixel size.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
class HintData;

class GlyphScaler : public ore::Platform {
public:
    virtual ~GlyphScaler() = default;
    virtual std::int32_t prepare() { return 0; }
    virtual std::int32_t configure(std::uint32_t, std::uint32_t, std::uint32_t) { return 0; }
    virtual std::int32_t setSize(std::uint16_t ppemX, std::uint16_t ppemY) = 0;
    // Into destination when given, else in place.
    virtual std::int32_t transform(ContourList& source, ContourList* destination, const HintData* hints) = 0;
    // No coordinate of the last transform's result has a magnitude above
    // this, where the scaler kept such a bound as it went; all ones otherwise.
    std::uint64_t reachBound() const { return reachBound_; }

protected:
    std::uint64_t reachBound_ = ~std::uint64_t(0);
};

// Linear scaling: value × size / units per em, truncated.
class PlainScaler final : public GlyphScaler {
public:
    explicit PlainScaler(std::int32_t unitsPerEm) : upem_(std::int16_t(unitsPerEm)) {}
    std::int32_t setSize(std::uint16_t ppemX, std::uint16_t ppemY) override
    {
        sizeX_ = std::int16_t(ppemX);
        sizeY_ = std::int16_t(ppemY);
        return 0;
    }
    std::int32_t transform(ContourList& source, ContourList* destination, const HintData* hints) override;

private:
    std::int16_t upem_;
    std::int16_t sizeX_ = 0;
    std::int16_t sizeY_ = 0;
};

// The scaling of the plain scaler, shared with the stem hinter's fallback;
// reach, when given, receives a reachBound for the result.
std::int32_t scaleOutline(ContourList& source, ContourList* destination, std::int32_t sizeX, std::int32_t sizeY,
                          std::int32_t upem, std::uint64_t* reach = nullptr);

} // namespace garnet::fit
