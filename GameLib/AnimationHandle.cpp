// The game's 3D animation: one animation database from the resource loader and its node, camera and material tables.
#include "GameLib/AnimationHandle.h"

#include "GameLib/Resource.h"
#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/AnimationBridge.h"

namespace glb {

AnimeHandle::~AnimeHandle() { releaseName(); }

bool AnimeHandle::load(const char* fileName)
{
    if (isRequested() || fileName == nullptr || kindOfName(fileName) != 1)
        return false;
    requestName(fileName);
    return isRequested();
}

void AnimeHandle::onLoaded(Resource* resource)
{
    jade::AnimDatabase* database = resource != nullptr ? resource->getAnime() : nullptr;
    if (database == nullptr)
        return;
    _database = database;
    jade::ModelAnimationBridge* model = database->_materialBridge;
    _modelAnimation = model != nullptr && (model->getMaterialCount() != 0 || model->getUVCount() != 0) ? model : nullptr;
    _cameraAnimation = database->_cameraBridge;
    _nodeAnimation = database->_nodeBridge;
}

} // namespace glb
