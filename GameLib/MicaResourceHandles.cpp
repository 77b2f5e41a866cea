// The three loads of a 2D animation set (scene, crop table, texture model), each telling its owner when it arrives.
#include "GameLib/MicaResourceHandles.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/Resource.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/resource/Texture.h"

namespace glb {

// The loader sets the loaded flag only after onLoaded returns, so the owner
// is told from the loaded flag's point of view: each handle counts as loaded
// once it holds its value.

MicaSceneHandle::MicaSceneHandle(MicaHandle* owner, const char* fileName) : _owner(owner) { requestName(fileName); }
MicaSceneHandle::~MicaSceneHandle() { releaseName(); }
bool MicaSceneHandle::isLoaded() const { return ResourceHandle::isLoaded() || _value != nullptr; }
void MicaSceneHandle::onLoaded(Resource* resource)
{
    _value = resource->getMicaScene();
    if (_value != nullptr && _owner != nullptr)
        _owner->createPlayer();
}

MicaTexCropHandle::MicaTexCropHandle(MicaHandle* owner, const char* fileName) : _owner(owner)
{
    requestName(fileName);
}
MicaTexCropHandle::~MicaTexCropHandle() { releaseName(); }
bool MicaTexCropHandle::isLoaded() const { return ResourceHandle::isLoaded() || _value != nullptr; }
void MicaTexCropHandle::onLoaded(Resource* resource)
{
    _value = resource->getMicaTexCrop();
    if (_value != nullptr && _owner != nullptr)
        _owner->createPlayer();
}

MicaModelHandle::MicaModelHandle(MicaHandle* owner, const char* fileName) : _owner(owner) { requestName(fileName); }
MicaModelHandle::~MicaModelHandle() { releaseName(); }
bool MicaModelHandle::isLoaded() const { return ResourceHandle::isLoaded() || _value != nullptr; }
void MicaModelHandle::onLoaded(Resource* resource)
{
    _value = resource->getModel();
    if (_value == nullptr)
        return;
    for (std::uint32_t i = 0; i < _value->getTextureNumber(); ++i) {
        jasper::resource::Texture* t = _value->getTexture(i);
        if (t == nullptr)
            continue;
        t->setAddressU(2);
        t->setAddressV(2);
        t->setMinFilter(1);
        t->setMagFilter(1);
        t->setMipFilter(1);
    }
    if (_owner != nullptr)
        _owner->createPlayer();
}

} // namespace glb
