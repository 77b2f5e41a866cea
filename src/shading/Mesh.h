// The shading layer's mesh: environment keys for re-selecting shaders and two per-mesh projections.
#pragma once

#include <cstdint>

#include "jasper/scene/element/Mesh.h"
#include "jasper/sync/SyncValue.h"
#include "math/Matrix44.h"

namespace onyx::cjasper {

class Mesh : public jasper::scene::element::Mesh {
public:
    static constexpr std::uint32_t kShadingTag = 0x4F4D7368; // "OMsh"
    Mesh() = default;
    virtual std::uint32_t getShadingTag() const { return kShadingTag; }
    // Selects with the 2D or the 3D mesh selector of the resource manager
    // (when one is set), and leaves the current selector as it was.
    void selectShaders(jasper::scene::parameters::SceneParameters* parameters, bool updateFormats) override;
    // The 2D selector's meshes follow only the environment's first bit.
    void setUse2DSelector(bool on)
    {
        _use2DSelector = on;
        if (on)
            _environmentMask = 1;
    }

    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Matrix44> _projectionA;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Matrix44> _projectionB;
    bool _use2DSelector = false;
    bool _followEnvironment = true;
    std::uint32_t _environmentKey = 0;
    std::uint32_t _environmentMask = 0xFFFFFFFFu;
    std::uint32_t _reserved564 = 0;
    std::uint32_t _environmentKey2 = 0;
};

} // namespace onyx::cjasper
