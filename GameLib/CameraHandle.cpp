// The game's camera: a named camera entry with the game's default view, and the track table of camera animations.
#include "GameLib/CameraHandle.h"

#include "GameLib/AnimeTrackTable.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"

namespace glb {

// The entry already holds the default view with its matrices computed.
CameraHandle::CameraHandle() : _entry(new jasper::scene::CameraEntry) {}

CameraHandle::~CameraHandle()
{
    delete _entry;
    delete _tracks;
}

void CameraHandle::setPosition(float x, float y, float z) { _entry->camera->setEye(agate::Vector3(x, y, z)); }
void CameraHandle::setTarget(float x, float y, float z) { _entry->camera->setTarget(agate::Vector3(x, y, z)); }
void CameraHandle::setUp(float x, float y, float z) { _entry->camera->setUp(agate::Vector3(x, y, z)); }
void CameraHandle::update() { _entry->camera->updateView(); }

void CameraHandle::setPerspective(float fov, float aspect, float nearZ, float farZ)
{
    _entry->camera->setPerspective(fov, aspect, nearZ, farZ);
}

jasper::scene::element::Camera* CameraHandle::getCamera() const { return _entry->camera; }

} // namespace glb
