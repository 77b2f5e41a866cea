// Regent's large messages: the game's course, game over, cut-ins, the win and REGAL displays, the exchange and JOKER CHANCE titles.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_PlayMessage : public GameObject {
    APP_GAME_CLASS(ObjectRGN_PlayMessage)
public:
    ObjectRGN_PlayMessage();
    ~ObjectRGN_PlayMessage() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void hideAll();
    void showMessage(std::uint32_t k) { if (k < 4) h_.playThenHide(0, k); }
    void showSeatMessage(std::uint32_t seat) { if (seat >= 1 && seat <= 3) h_.playThenHide(0, seat + 3); }
    void showGameOver();
    void showCutIn(std::uint32_t seat, std::uint32_t kind, bool regal);
    void showWinAmount(bool joker) { h_.play(4, joker ? 11 : 0); }
    void showRegalCount(bool joker) { h_.play(4, joker ? 13 : 2); }
    void closeWin();
    void showJokerChanceTitle() { h_.playThen(14, 0, 1); }
    void showExchange(std::uint32_t kind, std::uint32_t given, std::uint32_t received);

private:
    RegentHandles h_, cards_;
};

} // namespace app
