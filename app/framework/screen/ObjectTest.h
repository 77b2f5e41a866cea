// The 3D model test of the debug scene: a model playing its animation at the origin, with a flame effect.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class AnimeHandle;
class BrambleHandle;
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
    glb::BrambleHandle* effect() const { return _effect[0].get(); }

private:
    std::unique_ptr<glb::ModelHandle> _model[1];
    std::unique_ptr<glb::AnimeHandle> _anime[1];
    std::unique_ptr<glb::BrambleHandle> _effect[1];
};

} // namespace app
