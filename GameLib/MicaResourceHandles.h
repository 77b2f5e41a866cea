// The three loads of a 2D animation set (scene, crop table, texture model), each telling its owner when it arrives.
#pragma once

#include "GameLib/ResourceHandle.h"

namespace jasper::resource {
class ModelLoader;
}
namespace mica {
class Scene;
class TexCrops;
} // namespace mica

namespace glb {

class MicaHandle;

class MicaSceneHandle : public ResourceHandle {
public:
    MicaSceneHandle(MicaHandle* owner, const char* fileName);
    ~MicaSceneHandle() override;
    void onLoaded(Resource* resource) override;
    bool isLoaded() const override;
    mica::Scene* getValue() const { return _value; }

private:
    mica::Scene* _value = nullptr;
    MicaHandle* _owner;
};

class MicaTexCropHandle : public ResourceHandle {
public:
    MicaTexCropHandle(MicaHandle* owner, const char* fileName);
    ~MicaTexCropHandle() override;
    void onLoaded(Resource* resource) override;
    bool isLoaded() const override;
    mica::TexCrops* getValue() const { return _value; }

private:
    mica::TexCrops* _value = nullptr;
    MicaHandle* _owner;
};

class MicaModelHandle : public ResourceHandle {
public:
    MicaModelHandle(MicaHandle* owner, const char* fileName);
    ~MicaModelHandle() override;
    // The sheets are set to wrap and filter before the owner hears of them.
    void onLoaded(Resource* resource) override;
    bool isLoaded() const override;
    jasper::resource::ModelLoader* getValue() const { return _value; }

private:
    jasper::resource::ModelLoader* _value = nullptr;
    MicaHandle* _owner;
};

} // namespace glb
