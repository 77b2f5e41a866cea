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
    // Every frame: the player's cards lifted exactly as the controller's selection (none without one).
    void showLifts(const ControlRGN_Playing* control);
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
};

} // namespace app
