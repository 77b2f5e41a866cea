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
    // The game-over banner closes with its game.
    void hideGameOver();
    bool gameOverShown() const;
    // The course message's bank while it is up, else -1.
    std::int32_t messageShown() const;
    void showCutIn(std::uint32_t seat, std::uint32_t kind, bool regal);
    void showWinAmount(std::uint32_t amount, bool joker);
    void showRegalCount(std::uint32_t count, std::uint32_t remaining, bool joker);
    void showRegalReached(std::uint32_t count, bool joker);
    void showRegalNextWin(std::uint32_t count, std::uint32_t amount, bool joker);
    void showStreakResult(bool top, std::uint32_t count, std::uint32_t amount);
    void showRankingSmall(bool top, std::uint32_t rank);
    void hideRankingSmall();
    bool winShown();
    void showBetInfo(std::uint32_t k) { if (k < 3) h_.play(7, k, true); }
    void showStartInfo() { h_.playThen(8, 0, 1); }
    void hideStartInfo() { h_.playThenHide(8, 2); }
    void flashJokerChanceTitle() { h_.playThenHide(14, 0); }
    // The value number i (0..6) shows.
    std::uint32_t shownNumber(std::size_t i) const { return numbers_.value(i); }
    void closeWin();
    void showJokerChanceTitle() { h_.playThen(14, 0, 1); }
    void showExchange(std::uint32_t kind, std::uint32_t given, std::uint32_t received);
    void hideExchange();
    // Chance message 0..1 over the player's hand slot 0..9.
    void showChanceMessage(std::uint32_t index, std::uint32_t slot);
    void closeChanceMessages();
    bool chanceShown(std::uint32_t index) const;
    bool jokerChanceTitleShown() const;

private:
    RegentHandles h_, cards_, chance_;
    RegentNumbers numbers_;
};

} // namespace app
