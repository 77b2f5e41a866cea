// The 2D vertex format: the scene's half screen size.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"

namespace zircon::resource::format {

class VS2D : public jasper::resource::FormatTemplate<VS2D, 1> {
public:
    VS2D();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
};

} // namespace zircon::resource::format
