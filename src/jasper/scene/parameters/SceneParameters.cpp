// Scene parameters: the camera and light blocks filled from a scene's camera and lights, and the screen size.
#include "jasper/scene/parameters/SceneParameters.h"

#include <algorithm>

#include "jasper/scene/element/Camera.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Lights.h"

namespace jasper::scene::parameters {

// Copies the current values of a scene's camera, lights and screen size into shader values that
// the parameter objects own. Each source is read once per call, so later changes to a camera or
// light show up only after another copyFrom. The view-projection is computed here from the same
// two matrices that are stored, which keeps the three in step.
void CameraParameters::copyFrom(element::Camera* camera)
{
    if (camera == nullptr)
        return;
    const agate::Matrix44& projection = *camera->getProjection().get();
    const agate::Matrix44& view = *camera->getView().get();
    _projection.set(projection);
    _view.set(view);
    agate::Matrix44 viewProjection;
    viewProjection.setMul(projection, view);
    _viewProjection.set(viewProjection);
    _position.set(*camera->getPosition().get());
    _axis.set(*camera->getAxis().get());
}

LightsParameters::LightsParameters(std::uint32_t positions, std::uint32_t directions, std::uint32_t colors)
    : _positions(new ShaderValue<agate::Vector3>[positions]), _PositionNum(positions),
      _directions(new ShaderValue<agate::Vector3>[directions]), _DirectionNum(directions),
      _colors(new ShaderValue<agate::Vector4>[colors]), _ColorNum(colors)
{
}

void LightsParameters::copyFrom(const element::Lights* lights)
{
    if (lights == nullptr)
        return;
    // With 8 slots and 3 lights, entries 0 to 2 are written and 3 to 7 keep their earlier values.
    for (std::uint32_t i = 0; i < std::min(_PositionNum, lights->getPositionNum()); ++i)
        _positions[i].set(*lights->getPosition(i)->get());
    for (std::uint32_t i = 0; i < std::min(_DirectionNum, lights->getDirectionNum()); ++i)
        _directions[i].set(*lights->getDirection(i)->get());
    for (std::uint32_t i = 0; i < std::min(_ColorNum, lights->getColorNum()); ++i)
        _colors[i].set(*lights->getColor(i)->get());
}

SceneParameters::SceneParameters()
    : _textures(new sync::SyncTextureTemplateUnsafe[kTextureCount]), _halfScreenSize(new ShaderValue<agate::Vector2>)
{
}

SceneParameters::~SceneParameters()
{
    delete[] _textures;
    delete _halfScreenSize;
}

void SceneParameters::setScreenSize(std::uint32_t width, std::uint32_t height)
{
    // The conversion to float comes before the halving, so odd sizes keep their half: 1365 gives
    // 682.5.
    _halfScreenSize->set(agate::Vector2{float(width) * 0.5f, float(height) * 0.5f});
}

} // namespace jasper::scene::parameters
