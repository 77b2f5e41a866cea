// Regent's upper pay-table background: its level animation, the drifting sprites, the joker zone and the title logo.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/Random.h"
#include "framework/screen/MoveCalc.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_UpBackground : public GameObject {
    APP_GAME_CLASS(ObjectRGN_UpBackground)
public:
    ObjectRGN_UpBackground();
    ~ObjectRGN_UpBackground() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showLevel(std::uint32_t level);
    void leaveLevel();
    void showJokerZone() { h_.playThen(kJokerZone, 1, 2); }
    void flashJokerZone() { h_.play(kJokerZone, 4); }
    void hideJokerZone();
    // The REGAL level's count on its sprite (0..29).
    void showRegalCount(std::uint32_t count) { if (count < 30) h_.play(5, count); }
    // Drifting sprite 0..6 shown or hidden.
    void setSpriteVisible(std::uint32_t sprite, bool on);
    // Where drifting sprite 0..6 is drawn.
    float spriteX(std::uint32_t sprite) const { return sprite < 7 ? x_[sprite] : 0.0f; }

private:
    static constexpr std::size_t kJokerZone = 9;
    void tick();
    RegentHandles h_;
    Random random_;
    MoveCalc moves_[7];
    float x_[7] = {}, y_[7] = {};
};

} // namespace app
