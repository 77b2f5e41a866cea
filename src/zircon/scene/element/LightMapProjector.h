// The light-map projector an environment hands to a framework scene: a camera looking at the origin from
// (0, 0, 20), a texture to project and its parameters (1, 1, 0, 0).
#pragma once

#include "jasper/sync/SyncValue.h"
#include "math/Vector4.h"

namespace jasper::resource {
class Texture;
}
namespace jasper::scene {
class CameraEntry;
}

namespace zircon::scene::element {

class LightMapProjector {
public:
    static constexpr float kNear = 0.1f, kFar = 40.0f;

    LightMapProjector();
    ~LightMapProjector();
    LightMapProjector(const LightMapProjector&) = delete;
    LightMapProjector& operator=(const LightMapProjector&) = delete;

    jasper::scene::CameraEntry* camera;
    jasper::sync::SyncValueTemplate<jasper::resource::Texture*> texture;
    jasper::sync::SyncValueTemplate<agate::Vector4> parameters;
};

} // namespace zircon::scene::element
