// The projector's camera: a quarter-pi field of view at 16:9, from (0, 0, 20) towards the origin.
#include "zircon/scene/element/LightMapProjector.h"

#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"

namespace zircon::scene::element {

LightMapProjector::LightMapProjector() : camera(new jasper::scene::CameraEntry)
{
    camera->camera->setFovAspect(0.7853982f, 1.7777778f);
    // A projection without a depth range divides by zero in its depth row, and that NaN would reach
    // "mtxLightMapPVW". The range covers everything within the eye's distance round the target,
    // from the scene cameras' nearest plane.
    camera->camera->setNearFar(kNear, kFar);
    camera->camera->setEye({0, 0, 20});
    camera->camera->setTarget({0, 0, 0});
    camera->camera->setUp({0, 1, 0});
    camera->camera->updateView();
    texture.set(nullptr);
    parameters.set(agate::Vector4(1, 1, 0, 0));
}

LightMapProjector::~LightMapProjector() { delete camera; }

} // namespace zircon::scene::element
