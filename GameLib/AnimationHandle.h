// The game's 3D animation: one animation database from the resource loader and its node, camera and material tables.
#pragma once

#include "GameLib/ResourceHandle.h"

namespace jade {
class AnimDatabase;
class AnimationBridge;
class CameraAnimationBridge;
class ModelAnimationBridge;
} // namespace jade

namespace glb {

// The tables belong to the loaded database and stay valid while the
// resource lives, that is while some handle of its name holds it.
class AnimeHandle : public ResourceHandle {
public:
    AnimeHandle() = default;
    ~AnimeHandle() override;

    // Requests the file; false on a handle already requested or for a name
    // that is not a ".jdc" file.
    bool load(const char* fileName);
    void onLoaded(Resource* resource) override;
    // Loaded and holding a database: a file that made none stays unloaded.
    bool isLoaded() const override { return ResourceHandle::isLoaded() && _database != nullptr; }

    jade::AnimDatabase* getDatabase() const { return _database; }
    jade::AnimationBridge* getNodeAnimation() const { return _nodeAnimation; }
    jade::CameraAnimationBridge* getCameraAnimation() const { return _cameraAnimation; }
    // Null unless some material or UV channel is animated.
    jade::ModelAnimationBridge* getModelAnimation() const { return _modelAnimation; }

private:
    jade::AnimDatabase* _database = nullptr;
    jade::AnimationBridge* _nodeAnimation = nullptr;
    jade::CameraAnimationBridge* _cameraAnimation = nullptr;
    jade::ModelAnimationBridge* _modelAnimation = nullptr;
};

} // namespace glb
