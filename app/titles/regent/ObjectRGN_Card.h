// Regent's cards on the table: the player's hand, the trick in play, the deal backs, the joker and the exchange effects.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"
#include <memory>

namespace app {
class RegentTable;

class ObjectRGN_Card : public GameObject {
    APP_GAME_CLASS(ObjectRGN_Card)
public:
    ObjectRGN_Card();
    ~ObjectRGN_Card() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    static constexpr std::uint32_t kSlots = 40, kHand = 10, kSeats = 4;
    void showCardBacks();
    void revealHand();
    void hideCardBacks();
    void resetHand();
    void raiseCard(std::uint32_t slot);
    void lowerCard(std::uint32_t slot);
    void disableCard(std::uint32_t slot) { playSlot(slot, 5); }
    void enableCard(std::uint32_t slot) { playSlot(slot, 7); }
    void markCard(std::uint32_t slot);
    void playOutCard(std::uint32_t slot) { playSlot(slot, slot < kHand && marked_[slot] ? 15 : 8); }
    // The player's played cards leave the hand where they lay; the hand keeps its places (the
    // table's relayouts leave it) until settleHand, when the rest closes up.
    void playOutCards(const bool* slots, std::uint32_t count);
    void settleHand() { handHeld_ = 0; }
    bool handHeld() const { return handHeld_ != 0; }
    // The card received in the exchange.
    void flashCard(std::uint32_t slot);
    // A card that cannot be chosen rests on its still bank.
    void setCardStill(std::uint32_t slot, bool still);
    bool marked(std::uint32_t slot) const { return slot < kHand && marked_[slot] != 0; }
    // Whether table slot k (a card of the current trick) is drawn.
    bool tableSlotShown(std::uint32_t k) const;
    // The player's selection, given every frame: a selected card of the hand is drawn lifted
    // (its raise animation played as the selection takes it), every other card sits down.
    void showLifts(const bool* selected, std::uint32_t count);
    // The lift the hand card of the slot is drawn with, in pixels up (kLift for a selected card).
    float lift(std::uint32_t slot) const;
    static constexpr float kLift = 30.0f;
    void playJokerEffect() { fx_.playThenHide(1, 0); }
    void playHoldPosition(std::uint32_t seat) { if (seat < kSeats) fx_.play(6, seat); }
    void setCardsShown(bool on) { shown_ = on ? 1 : 0; }
    // Where the latest play is drawn against its place on the table (its flight), in pixels.
    float holdOffsetX() const { return hold_[3] - 640.0f; }
    float holdOffsetY() const { return hold_[7] - 440.0f; }
    void setDebugView(bool on);
    bool debugView() const { return debug_ != 0; }
    // Lays the hands and the current trick out again from the table.
    bool refreshFromTable(const RegentTable& table);

private:
    void playSlot(std::uint32_t slot, std::uint32_t bank);
    RegentHandles fx_, table_, hands_[kSeats], joker_;
    float slotX_[kSlots] = {}, slotY_[kSlots] = {}, slotAngle_[kSlots] = {};
    std::uint8_t grey_[kSlots] = {}; // an earlier play of the trick, drawn darker
    std::uint8_t latest_[kSlots] = {};
    std::uint8_t raised_[kHand] = {}, marked_[kHand] = {};
    std::int32_t face_[kHand] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // the player's faces laid out last
    std::uint8_t visible_[kSeats] = {1, 0, 0, 0};
    float hold_[12] = {};
    std::uint8_t holdAlpha_ = 255; // the latest play's fade, from the hold-position cast
    std::uint8_t shown_ = 1, debug_ = 0, handHeld_ = 0;
    std::uint32_t held_ = kHand; // the player's cards the table holds: the slots past them stay hidden
};

} // namespace app
