// The framework's scene parameters: scatter constants, scene textures and the shadow values the frame's shaders read.
#pragma once

#include "jasper/scene/parameters/SceneParameters.h"
#include "jasper/sync/SyncValue.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

namespace jasper::resource {
// Adds the fog, scatter, texture, shadow and post-effect values to the framework's scene
// parameters. Callers write through the setters, usually with a settings struct that only carries
// arguments, while code that binds values to shaders takes references through the getters. Those
// references point at members of this object, so a later setter call writes to the same value that
// was bound, and the object must outlive each binding.
class Texture;
}

namespace zircon::scene::element {
class LightEnvShadow;
}

namespace zircon::scene::parameters {

class SceneParameters : public jasper::scene::parameters::SceneParameters {
public:
    using TextureValue = jasper::sync::SyncValueTemplateDTOnlyUnsafe<jasper::resource::Texture*>;

    SceneParameters();

    // A framework scene's environment before it draws; scatter values past the array are dropped.
    struct EnvironmentSettings {
        // Null means that the stored constants stay as they are, and the count is then not read.
        const agate::Vector4* scatter = nullptr;
        std::uint32_t scatterCount = 0;
        // These four fields have no such opt-out: setEnvironment writes them on each call, so a
        // field left at its default puts zeros into the stored value.
        agate::Vector2 fogParam{0, 0};
        agate::Vector4 heightFogParam{0, 0, 0, 0};
        agate::Vector3 fogColor{0, 0, 0};
        agate::Vector3 heightFogColor{0, 0, 0};
    };
    void setEnvironment(const EnvironmentSettings& settings);

    // The post-effect scene's values while it draws; the Gauss weights past the array are dropped.
    struct PostEffectSettings {
        // The reference members bind to the caller's variables instead of holding values, so those
        // variables must live until setPostEffect returns. They also have to be supplied whenever
        // the struct is initialised.
        const agate::Vector2& bufferSize;
        // Null keeps the stored weights; the count is otherwise capped at the array's 8 entries.
        const float* gaussWeights;
        std::uint32_t gaussCount;
        const agate::Vector2& brightState;
        const float& glareStrength;
        const agate::Vector2& dofState;
    };
    void setPostEffect(const PostEffectSettings& settings);

    // Texture value 3 and the vector value from a shadow record.
    void setShadowParameters(const element::LightEnvShadow* shadow);
    // Writes slot 2 of getTextureValue; null clears it.
    void setTextureParameter2(const jasper::sync::SyncTextureTemplate* texture);
    // Writes the value that getTextureValue(4) returns, which lives outside the array of four.
    void setTextureParameter4(const jasper::sync::SyncTextureTemplate* texture);
    // Writes slots 0 and 1 together, so passing null for one of them clears that slot and does not
    // keep its earlier texture.
    void setTextureParameters01(const jasper::sync::SyncTextureTemplate* first,
                                const jasper::sync::SyncTextureTemplate* second);

    jasper::sync::SyncValueArrayTemplateDTOnlyUnsafe<agate::Vector4>& getScatterValues() { return _scatter; }
    // Texture values 0 to 4.
    TextureValue& getTextureValue(unsigned i) { return i < 4 ? _textures[i] : _texture4; }
    // Holds the parameters of the last non-null shadow record given to setShadowParameters.
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector4>& getVectorValue() { return _vector; }

    // The fog, light-map and post-effect values the shader environment binds once.
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector4>& getLightMapState() { return _lightMapState; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>& getFogParam() { return _fogParam; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector4>& getHeightFogParam() { return _heightFogParam; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>& getFogColor() { return _fogColor; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>& getHeightFogColor() { return _heightFogColor; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>& getBufferSize() { return _bufferSize; }
    jasper::sync::SyncValueArrayTemplateDTOnlyUnsafe<float>& getGaussWeights() { return _gaussWeights; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>& getBrightState() { return _brightState; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<float>& getGlareStrength() { return _glareStrength; }
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2>& getDOFState() { return _dofState; }

private:
    jasper::sync::SyncValueArrayTemplateDTOnlyUnsafe<agate::Vector4> _scatter;
    // Slots 0 to 3. Slot 3 is the shadow texture and changes together with _vector.
    TextureValue _textures[4];
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector4> _vector;
    // getTextureValue returns this one for index 4 and also for larger indices.
    TextureValue _texture4;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector4> _lightMapState;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2> _fogParam;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector4> _heightFogParam;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3> _fogColor;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3> _heightFogColor;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2> _bufferSize;
    jasper::sync::SyncValueArrayTemplateDTOnlyUnsafe<float> _gaussWeights;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2> _brightState;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<float> _glareStrength;
    jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector2> _dofState;
};

} // namespace zircon::scene::parameters
