// The shading layer's billboard shape: the scene graph's with the lighting-term word.
#pragma once

#include "jasper/scene/element/BillBoardShape.h"
#include "shading/AdditionalMethod.h"

namespace onyx::cjasper {

class BillBoardShape : public jasper::scene::element::BillBoardShape, public AdditionalMethod {
public:
    static constexpr std::uint32_t kShadingTag = 0x4F42696C; // "OBil"
    BillBoardShape() = default;
    std::uint32_t getShadingTag() const override { return kShadingTag; }
};

} // namespace onyx::cjasper
