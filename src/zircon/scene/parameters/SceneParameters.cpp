// The framework's scene parameters: scatter constants, scene textures and the shadow values the frame's shaders read.
#include "zircon/scene/parameters/SceneParameters.h"

#include <algorithm>

#include "jasper/resource/Texture.h"
#include "zircon/scene/element/LightEnv.h"

namespace zircon::scene::parameters {

namespace {
// Moves scene settings into the synchronised values that the class's getters hand out for binding.
// The constructor fixes the lengths of the two arrays, and the setters that fill them clamp their
// counts to those lengths. The texture setters resolve their argument through textureOf, so a null
// argument stores a null texture, whereas a null shadow record leaves slot 3 and the vector value
// as they were.
jasper::resource::Texture* textureOf(const jasper::sync::SyncTextureTemplate* value)
{
    return value != nullptr ? value->getResource() : nullptr;
}
} // namespace

SceneParameters::SceneParameters()
{
    _scatter.resize(4);
    _gaussWeights.resize(8);
}

void SceneParameters::setEnvironment(const EnvironmentSettings& settings)
{
    // A null pointer keeps the earlier scatter constants, while the fog values below are written
    // either way. Given 6 constants for the array of 4, the count passed on is min(6, 4) = 4.
    if (settings.scatter != nullptr)
        _scatter.set(settings.scatter, std::min(settings.scatterCount, _scatter.getArraySize()), 0);
    _fogParam.set(settings.fogParam);
    _heightFogParam.set(settings.heightFogParam);
    _fogColor.set(settings.fogColor);
    _heightFogColor.set(settings.heightFogColor);
}

void SceneParameters::setPostEffect(const PostEffectSettings& settings)
{
    _bufferSize.set(settings.bufferSize);
    if (settings.gaussWeights != nullptr)
        _gaussWeights.set(settings.gaussWeights, std::min(settings.gaussCount, _gaussWeights.getArraySize()), 0);
    _brightState.set(settings.brightState);
    _glareStrength.set(settings.glareStrength);
    _dofState.set(settings.dofState);
}

void SceneParameters::setShadowParameters(const element::LightEnvShadow* shadow)
{
    if (shadow == nullptr)
        return;
    // get() yields a pointer to the stored value, so the dereference passes on the Texture pointer
    // itself.
    _textures[3].set(*shadow->texture.get());
    _vector.set(*shadow->parameters.get());
}

void SceneParameters::setTextureParameter2(const jasper::sync::SyncTextureTemplate* texture)
{
    _textures[2].set(textureOf(texture));
}

void SceneParameters::setTextureParameter4(const jasper::sync::SyncTextureTemplate* texture)
{
    _texture4.set(textureOf(texture));
}

void SceneParameters::setTextureParameters01(const jasper::sync::SyncTextureTemplate* first,
                                             const jasper::sync::SyncTextureTemplate* second)
{
    _textures[0].set(textureOf(first));
    _textures[1].set(textureOf(second));
}

} // namespace zircon::scene::parameters
