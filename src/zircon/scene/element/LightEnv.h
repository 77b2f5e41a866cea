// A scene's light environment: its lights with the framework's defaults, scatter, shadow record and light-space basis.
#pragma once

#include <cstdint>
#include <string>

#include "jasper/sync/SyncValue.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

namespace jasper::resource {
class Texture;
}
namespace jasper::scene {
class CameraEntry;
}
namespace jasper::scene::element {
class Lights;
class LightScatter;
} // namespace jasper::scene::element

namespace zircon::cjasper {
struct ShadowPointList;
}

namespace zircon::scene::element {

class LightMapProjector;

class LightEnvShadow {
public:
    LightEnvShadow();
    ~LightEnvShadow();
    LightEnvShadow(const LightEnvShadow&) = delete;
    LightEnvShadow& operator=(const LightEnvShadow&) = delete;

    jasper::scene::CameraEntry* camera;
    jasper::sync::SyncValueTemplate<jasper::resource::Texture*> texture;
    jasper::sync::SyncValueTemplate<agate::Vector4> parameters; // (1, 1, 0, 0)
};

class LightEnv {
public:
    LightEnv();
    ~LightEnv();
    LightEnv(const LightEnv&) = delete;
    LightEnv& operator=(const LightEnv&) = delete;

    // The light-space basis from the directional light and the view camera;
    // the result is the new warp flag.
    bool updateShadowBasis();
    // The light's view and an orthographic projection around the points, given to the entry's camera.
    void fitShadowCamera(jasper::scene::CameraEntry* entry, cjasper::ShadowPointList* points);

    // Direction 0, the directional light.
    const agate::Vector3* getLightDirection() const;
    void setLightDirectionFromTo(const agate::Vector3& from, const agate::Vector3& to);
    // Colour 0 = (colour, 1); colours 1 and 2 = (sky, 1), (ground, 1).
    void setLightColor(const agate::Vector3& color);
    void setHemisphereColors(const agate::Vector3& sky, const agate::Vector3& ground);
    // The scatter's adjustable value (its height offset); the scatter recomputes its outputs.
    void setScatterValue(float value);

    // Point lights 0 to 3: positions 0 to 3, colours 3 to 6 (red, green, blue; the fourth is the intensity).
    void setPointLightPosition(std::uint32_t index, const agate::Vector3& position);
    void setPointLightColor(std::uint32_t index, const agate::Vector3& color);
    void setPointLightIntensity(std::uint32_t index, float intensity);

    jasper::scene::element::Lights* lights;
    jasper::scene::element::LightScatter* scatter;
    LightEnvShadow* shadow;
    // The projector whose camera throws the light map onto the meshes of the scenes using this environment.
    LightMapProjector* lightMap;
    jasper::scene::CameraEntry* viewCamera = nullptr;
    float warpFactor = 0.5f;
    agate::Vector3 viewUp{0, 1, 0};
    agate::Vector3 viewEye{0, 0, 0};
    float nearMin = 5.0f;
    agate::Vector3 sideAxis{1, 0, 0};
    agate::Vector3 upAxis{0, 1, 0};
    bool warp = false;
    std::string name;
};

} // namespace zircon::scene::element
