// Regent's seat marks, lock marks, start-player arrow, button caption, speech bubbles, warning and joker-get effect.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_PlayInfo : public GameObject {
    APP_GAME_CLASS(ObjectRGN_PlayInfo)
public:
    ObjectRGN_PlayInfo();
    ~ObjectRGN_PlayInfo() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void reset();
    void showPass(std::uint32_t seat);
    void clearPasses();
    void showLastCard(std::uint32_t seat);
    void showLock(std::uint32_t suit) { if (suit < 4) h_.play(2 + suit, 0); }
    void showStartPlayer(std::uint32_t seat);
    void showButtonPlay() { h_.playThen(6, 2, 3); }
    void showButtonPass() { h_.playThen(6, 4, 1); }
    void showSpeech(std::uint32_t opponent, std::uint32_t line);
    void showWarning(std::uint32_t kind);
    void hideWarning();
    void showJokerGet() { h_.playThenHide(14, 0); }

private:
    RegentHandles h_, seats_;
    std::uint32_t speech_[3] = {};
    std::uint8_t warning_ = 0;
};

} // namespace app
