// The texture and 2D animation test of the debug scene.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares a test object that owns one texture, one sprite and one animation, created in load and
// dropped in release.
class MicaHandle;
class SpriteHandle;
class TextureHandle;
} // namespace glb

namespace app {

class ObjectTest2D : public GameObject {
    APP_GAME_CLASS(ObjectTest2D)
public:
    ObjectTest2D();
    ~ObjectTest2D() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // Null before load and after release; the object keeps ownership, so don't hold the pointer
    // across release.
    glb::MicaHandle* animation() const { return _animation.get(); }

private:
    std::unique_ptr<glb::TextureHandle> _texture;
    std::unique_ptr<glb::SpriteHandle> _sprite;
    std::unique_ptr<glb::MicaHandle> _animation;
};

} // namespace app
