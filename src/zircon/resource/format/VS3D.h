// The lit 3D vertex format: transforms, local lights and the scene's fog and point-light colours.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"

namespace zircon::resource::format {

class VS3D : public jasper::resource::FormatTemplate<VS3D, 1> {
public:
    VS3D();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
};

} // namespace zircon::resource::format
