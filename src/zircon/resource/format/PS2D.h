// The 2D pixel format: one colour texture.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"

namespace zircon::resource::format {

class PS2D : public jasper::resource::FormatTemplate<PS2D, 0> {
public:
    PS2D();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
};

} // namespace zircon::resource::format
