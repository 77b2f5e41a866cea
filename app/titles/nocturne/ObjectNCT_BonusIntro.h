// Nocturne's way into the bonus: the transition movie over the reels, the cracks on the symbols, the get-ready title.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/slot/SlotDisplayWait.h"

namespace glb {
class MicaHandle;
class MovieHandle;
} // namespace glb

namespace app {

class ObjectNCT_BonusIntro : public GameObject {
    APP_GAME_CLASS(ObjectNCT_BonusIntro)
public:
    ObjectNCT_BonusIntro();
    ~ObjectNCT_BonusIntro() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void startTransition();
    void showGetReady();
    bool isTransitionFinished() const;
    // What a mode waiting on the transition knows of it: NotReady while its movie is not open.
    DisplayState transitionState() const;
    void hide();

    std::int32_t titleState() const { return titleState_; }
    glb::MicaHandle* title() const { return title_.get(); }
    glb::MovieHandle* movie() const { return movie_.get(); }

private:
    std::unique_ptr<glb::MicaHandle> title_, cracks_;
    std::unique_ptr<glb::MovieHandle> movie_;
    bool active_ = false;
    std::int32_t titleState_ = 1;
};

} // namespace app
