// The lit 3D pixel format: material values, local lights, the thirteen samplers and their UV scrolls.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"
#include "jasper/sync/SyncValue.h"

namespace zircon::resource::format {

class PS3D : public jasper::resource::FormatTemplate<PS3D, 0> {
public:
    PS3D();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
    // The sampler id of a material texture, or -1; the layer counter runs over one draw's textures.
    std::int32_t getTextureParameterId(const jasper::sync::SyncTextureTemplate* holder);
    void resetLayerCounter() { _layerCounter = 0; }

private:
    std::uint32_t _layerCounter = 0;
};

} // namespace zircon::resource::format
