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
    // A computer seat's cards left (1..9): its count mark plays once and goes.
    void showRemainder(std::uint32_t seat, std::uint32_t count);
    void showLastCard(std::uint32_t seat);
    void hideLastCards();
    void showLock(std::uint32_t suit) { if (suit < 4) h_.play(2 + suit, 0); }
    void showStartPlayer(std::uint32_t seat) { showStartPlayerAt(seat, 0); }
    // The announcement joined at a frame of its banks (the roulette cut short).
    void showStartPlayerAt(std::uint32_t seat, std::uint32_t frame);
    void pointArrow(std::uint32_t seat) { if (seat < 4) h_.play(kArrow, seat + 4, true); }
    void hideArrow();
    void showButtonIdle() { caption(0, 1); }
    void showButtonPlay() { caption(2, 3); }
    void showButtonPass() { caption(4, 1); }
    void pressButtonA() { press(5); }
    void pressButtonB() { press(6); }
    void pressButtonC() { press(7); }
    // The table's PLAY mark presses and stays: it marks the table whether cards lie on it or not.
    void pressSecondButtonA() { h_.playThen(kSecondButton, 5, 0); }
    void pressSecondButtonB() { h_.playThen(kSecondButton, 6, 0); }
    bool playMarkShown() const;
    void hideButtonCaption();
    bool buttonCaptionShown() const;
    // The seat the arrow points at (its looping bank seat + 4), -1 while it points nowhere.
    std::int32_t arrowSeat() const;
    // The bubble of computer opponent 0..2 says line 0..13 for a second.
    void showSpeech(std::uint32_t opponent, std::uint32_t line);
    void showWarning(std::uint32_t kind);
    void hideWarning();
    void showJokerGet() { h_.playThenHide(kJokerGet, 0); }

    // What the marks show, for the table's readers: the bubble's line (0 at rest), whether a seat's
    // PASS and last-card marks are up, the bank of a seat's count mark while it shows (else -1).
    std::uint32_t speechLine(std::uint32_t opponent) const { return opponent < 3 ? h_.bank(kSpeech + opponent) : 0; }
    bool passShown(std::uint32_t seat) const;
    bool lastCardShown(std::uint32_t seat) const;
    std::int32_t remainderShown(std::uint32_t seat) const;
    // The caption operation last called: 0 idle, 1 play, 2 pass (the press that follows depends on it).
    std::uint32_t lastCaption() const { return caption_; }

private:
    static constexpr std::size_t kSecondButton = 7, kSpeech = 8, kArrow = 12, kJokerGet = 14;
    void caption(std::uint32_t bank, std::uint32_t then);
    void press(std::uint32_t bank) { h_.playThenHide(6, bank); }
    RegentHandles h_, seats_;
    std::uint32_t speech_[3] = {}; // 60ths left on each bubble
    std::uint8_t warning_ = 0;
    std::uint32_t caption_ = 0;
};

} // namespace app
