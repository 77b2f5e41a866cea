// The main screen's animated backdrop behind the reels, and the loader of Zephyr's 2D animation sets.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

// Zephyr's 2D animation sets: main screen, upper screen, double-up, attract.
enum class ZephyrSet : std::uint32_t { Main, Sub, Dup, Adv };

// Loads a handle from one of the title's sets; scene is the file name without its folder and ".mcn".
void loadZephyrMica(glb::MicaHandle& handle, ZephyrSet set, const char* scene);

class ObjectZPR_Background : public GameObject {
    APP_GAME_CLASS(ObjectZPR_Background)
public:
    ObjectZPR_Background();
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

    MultiFrameMicaHandle* backdrop() const { return _backdrop.get(); }

private:
    std::unique_ptr<MultiFrameMicaHandle> _backdrop;
};

} // namespace app
