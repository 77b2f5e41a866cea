// The main screen's animated backdrop behind the reels.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares the backdrop object whose load, start, update, draw and release steps all work on a
// single owned animation handle.
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

class ObjectZPR_Background : public GameObject {
    APP_GAME_CLASS(ObjectZPR_Background)
public:
    ObjectZPR_Background();
    // Defined in the .cpp, where the handle's type is complete.
    ~ObjectZPR_Background() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void playBackgroundChange1();
    void selectBackgroundChange2();
    void playBackgroundChange2();
    void stopBackgroundChange2();
    void resetBackground();

    // Lends the handle without giving up ownership; null before load() and after release().
    MultiFrameMicaHandle* backdrop() const { return _backdrop.get(); }

private:
    std::unique_ptr<MultiFrameMicaHandle> _backdrop;
};

} // namespace app
