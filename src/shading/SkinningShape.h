// The shading layer's skinning shape: the scene graph's with the lighting-term word.
#pragma once

#include "jasper/scene/element/Shape.h"
#include "shading/AdditionalMethod.h"

namespace onyx::cjasper {

class SkinningShape : public jasper::scene::element::SkinningShape, public AdditionalMethod {
public:
    static constexpr std::uint32_t kShadingTag = 0x4F536B6E; // "OSkn"
    explicit SkinningShape(bool flag = false) : jasper::scene::element::SkinningShape(flag) {}
    std::uint32_t getShadingTag() const override { return kShadingTag; }
};

} // namespace onyx::cjasper
