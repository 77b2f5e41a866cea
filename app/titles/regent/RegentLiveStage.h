// The play controller's stage over the program: the title's cues and the table scene's objects.
#pragma once

#include <cstdint>

#include "regent/ControlRGN_Playing.h"
#include "regent/ObjectAccessRGN.h"

namespace app {

class RegentTitle;
class RegentTable;

class RegentLiveStage final : public RegentStage {
public:
    explicit RegentLiveStage(RegentTitle& title) : title_(title) {}
    // The objects of the live scenes; a mode fills them when it starts.
    void fill(RegentTable* table);
    void playCue(std::uint32_t id) override;
    void remark(std::uint32_t seat, std::uint32_t message) override;
    void showPlayerPose(std::uint32_t pose, bool regal) override;
    void refreshTable() override;
    void dealStarted() override;
    void cardsOpened() override;
    void setPlayEnabled(bool on) override;
    void showSelection(const bool* selected, std::uint32_t count) override;
    // Every frame: the player's cards lifted exactly as the controller's selection (none without
    // one), and the commentary back at its rest a second after a remark.
    void frame(const ControlRGN_Playing* control);
    void resetMarks() override;
    void showPass(std::uint32_t seat) override;
    void clearPasses() override;
    void showCardsLeft(std::uint32_t seat, std::uint32_t left) override;
    void markCard(std::uint32_t slot) override;
    void setCardStill(std::uint32_t slot) override;
    void flashCard(std::uint32_t slot) override;
    void showChanceMessage(std::uint32_t index, std::uint32_t slot) override;
    void closeChanceMessages() override;
    void showJokerChance() override;
    void showJokerAward() override;
    void showStartPlayer(std::uint32_t seat, std::uint32_t frame) override;
    void showExchange(std::uint32_t partner, std::uint8_t given, std::uint8_t received) override;
    void playerPlayed(bool selection) override;
    void playerPassed() override;
    void showWarning(bool on) override;
    void showGameOver(std::uint32_t seat) override;
    void showForbiddenFinish(std::uint32_t which) override;
    void cardsPlayed(std::uint32_t seat) override;
    void showSpecialPlay(std::uint32_t seat, std::uint32_t kind) override;
    void dealCard(std::uint32_t index) override;
    void showPlayable(const bool* playable, std::uint32_t count) override;
    void showLeader(std::uint32_t seat) override;
    void lowerMusic() override;
    void resumed() override;
    void playerTurn() override;
    void hideButton() override;
    void playOutCards(const bool* slots, std::uint32_t count) override;
    void handSettled() override;
    // The REGAL level of the game on the backgrounds, the joker's streak in the commentary's mood.
    void showLevel(std::uint32_t level, std::uint32_t jokers);

private:
    void showTableSigns();

    RegentTitle& title_;
    RegentTable* table_ = nullptr;
    ObjectAccessRGN objects_;
    // What the backgrounds last showed of the table: the revolution and each suit's lock.
    bool revolution_ = false;
    bool locked_[4] = {};
    bool jokerChance_ = false;
    std::uint32_t level_ = 0;       // the REGAL level of the game shown
    std::uint32_t band_ = 0, jokers_ = 0; // its display level and the streak's joker count
    std::uint32_t doneSeat_ = 0;    // the computer seat whose frame shows it went out (0: none)
    bool shownPlayable_[10] = {};   // what the player's cards show of the playable marks
    std::int32_t held_[10] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2}; // the player's cards last laid out
    std::uint32_t remarkTicks_ = 0; // 60ths until the commentary leaves its remark
};

} // namespace app
