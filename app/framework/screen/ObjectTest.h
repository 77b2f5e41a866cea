// The 3D model test of the debug scene: a model playing its animation at the origin.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class AnimeHandle;
class ModelHandle;
} // namespace glb

namespace app {

class ObjectTest : public GameObject {
    APP_GAME_CLASS(ObjectTest)
public:
    ObjectTest();
    ~ObjectTest() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    glb::ModelHandle* model() const { return _model[0].get(); }
    glb::AnimeHandle* anime() const { return _anime[0].get(); }

private:
    // The flame effect's handle is not part of the handle layer yet: the
    // test shows the model and its animation only.
    std::unique_ptr<glb::ModelHandle> _model[1];
    std::unique_ptr<glb::AnimeHandle> _anime[1];
};

} // namespace app
