// A pointer animation played where the screen was touched or clicked.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjectTouchEffect : public GameObject {
    APP_GAME_CLASS(ObjectTouchEffect)
public:
    ObjectTouchEffect();
    ~ObjectTouchEffect() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    glb::MicaHandle* pointer() const { return _pointer.get(); }

private:
    std::unique_ptr<glb::MicaHandle> _pointer;
};

} // namespace app
