// The post-effect pixel format: filter and post-effect values and six samplers.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"

namespace zircon::resource::format {

class PSEffect : public jasper::resource::FormatTemplate<PSEffect, 0> {
public:
    PSEffect();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
};

} // namespace zircon::resource::format
