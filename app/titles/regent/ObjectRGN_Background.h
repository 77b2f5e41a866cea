// Regent's lower table background: the base picture, three turning rings, the revolution overlay, the commentary and the play button.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_Background : public GameObject {
    APP_GAME_CLASS(ObjectRGN_Background)
public:
    ObjectRGN_Background();
    ~ObjectRGN_Background() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // Display level 0..6 after 15 (level 0) or 30 frames; the flag turns the commentary to its REGAL mood.
    void setLevel(std::uint32_t level, bool regalMood);
    void enterRevolution();
    void leaveRevolution();
    void commentNormal();
    void commentRegal();
    void commentRevolution();
    void showButtonIdle() { h_.playThen(7, 0, 1); }
    void showButtonPlay() { h_.playThen(7, 2, 3); }
    void showButtonPass() { h_.playThen(7, 4, 1); }
    void pressButtonA() { h_.playThenHide(7, 5); }

private:
    void applyLevel(std::uint32_t level);
    RegentHandles h_;
    std::uint32_t rings_[3] = {};
    std::uint32_t levelDelay_ = 0, pendingLevel_ = 0;
};

} // namespace app
