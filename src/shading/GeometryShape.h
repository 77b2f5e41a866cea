// The shading layer's geometry shape: the scene graph's with the lighting-term word.
#pragma once

#include "jasper/scene/element/Shape.h"
#include "shading/AdditionalMethod.h"

namespace onyx::cjasper {

class GeometryShape : public jasper::scene::element::GeometryShape, public AdditionalMethod {
public:
    static constexpr std::uint32_t kShadingTag = 0x4F47656F; // "OGeo"
    explicit GeometryShape(bool flag = false) : jasper::scene::element::GeometryShape(flag) {}
    std::uint32_t getShadingTag() const override { return kShadingTag; }
};

} // namespace onyx::cjasper
