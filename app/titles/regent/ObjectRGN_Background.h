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

    // Display level 0..6 after 15 (level 0) or 30 60ths; the flag turns the commentary to its REGAL mood.
    void setLevel(std::uint32_t level, bool regalMood);
    void enterRevolution();
    void leaveRevolution();
    void commentNormal();
    void commentRegal();
    void commentRevolution();
    // The commentary's remarks in its current mood, and back to the mood's rest.
    void commentRemark1();
    void commentRemark2();
    void commentRemark3();
    void commentRemarkEnd();
    // The revolution's banner fades in and holds; at rest it shows nothing.
    void showRevolutionMark() { h_.playThen(4, 1, 0); }
    void hideRevolutionMark() { h_.showStopped(4, 1); }
    // The banner's bank and whether it is drawn at all (its colour's alpha).
    bool revolutionMarkShown() const;
    void showPlayerZone() { h_.playThen(6, 3, 2); }
    void showButtonIdle() { h_.playThen(7, 0, 1); }
    void showButtonPlay() { h_.playThen(7, 2, 3); }
    void showButtonPass() { h_.playThen(7, 4, 1); }
    void pressButtonA() { h_.playThenHide(7, 5); }
    void pressButtonB() { h_.playThenHide(7, 6); }
    void pressButtonC() { h_.playThenHide(7, 7); }
    // Between the player's turns the button is not offered.
    void hideButton() { h_.hide(7); }
    bool buttonShown() const;
    // The base picture's bank: the state of the game it shows.
    std::uint32_t baseBank() const { return h_.bank(0); }

private:
    void applyLevel(std::uint32_t level);
    RegentHandles h_;
    void comment(std::uint32_t normal, std::uint32_t revolution, std::uint32_t regal, std::uint32_t regalRevolution);
    std::uint32_t rings_[3] = {}; // 60ths into each ring's turn
    std::uint32_t levelDelay_ = 0, pendingLevel_ = 0;
};

} // namespace app
