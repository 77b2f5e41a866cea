// The card table: hand 1 as five large cards, hands 2 to 10 as rows of small cards, each hand in its frame.
#pragma once

#include <cstdint>
#include <memory>

#include "decapoker/CardDealSequencer.h"
#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

// Reads the cards and holds from the title core every time it shows a card and decides nothing: the
// modes drive the deal of hand 1, the holds, the draw of each hand card by card, the win frames, the card
// action and the double-up's marks step by step. Hands 0..9 (0 = hand 1), positions 0..4. All 77
// animations live as long as the object.
class ObjectDCP_Card : public GameObject {
    APP_GAME_CLASS(ObjectDCP_Card)
public:
    static constexpr std::uint32_t kHands = 10, kCards = 5;
    enum DealState : std::uint32_t { kDealIdle = 0, kDealing = 1, kDealingLastCard = 2 };

    ObjectDCP_Card();
    ~ObjectDCP_Card() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setDrawEnabled(bool on) { drawEnabled_ = on ? 1 : 0; }
    void setDealSpeed(std::uint32_t speed) { dealSpeed_ = speed < 3 ? speed : 1; }
    // 3, 1 or 0 by the deal speed: the draw of a hand is spread over five times this.
    std::uint32_t getDealWait() const;
    void resetTable();
    void resetSmallHands();
    void startDeal();
    // As startDeal, position p turned last, 40 frames after its slot.
    void startDealWithLastCard(std::uint32_t p);
    bool isHandDealt(std::uint32_t hand) const;
    void stopDeal();
    void holdCard(std::uint32_t p);
    void releaseCard(std::uint32_t p);
    void turnUnheldDown();
    void setHoldMark(std::uint32_t p, bool on);
    void showHoldMarks();
    void setRaiseHeld(bool on) { raiseHeld_ = on ? 1 : 0; }
    void showDealEffects(const std::uint32_t flags[kCards]);
    void hideDealEffects();
    void startHandDraw(std::uint32_t hand);
    void revealHandNow(std::uint32_t hand);
    // Hand 1 face up; hands 2..10 face up at their held positions, or all with revealAll.
    void showAllHands(bool revealAll);
    void showHandResult(std::uint32_t hand, std::uint32_t tier);
    void restoreHandResult(std::uint32_t hand, std::uint32_t tier);
    void clearHandResult(std::uint32_t hand, std::uint32_t tier);
    void playCardActionEffect(std::uint32_t variant);
    void dealCard(std::uint32_t hand, std::uint32_t p);

    // The double-up in hand 1's places.
    void enterDoubleUpView();
    void setDoubleUpView(bool on) { doubleUpView_ = on ? 1 : 0; }
    bool isDoubleUpView() const { return doubleUpView_ != 0; }
    void showDealerCard();
    void showDoubleUpChoices();
    void showDoubleUpDeal(bool all);
    void revealChosenCard(std::uint32_t c);
    void revealOtherCards(std::uint32_t c);
    void leaveDoubleUpView();

    // For the tests: what the table holds.
    std::uint32_t dealState() const { return dealState_; }
    const CardDealSequencer& sequencer(std::uint32_t hand) const { return draws_[hand]; }
    bool isFaceUp(std::uint32_t p) const { return faceUp_[p] != 0; }
    bool isHeldShown(std::uint32_t p) const { return heldShown_[p] != 0; }
    glb::MicaHandle& card(std::uint32_t hand, std::uint32_t p);
    MultiFrameMicaHandle& holdMark(std::uint32_t p) { return *holdMarks_[p]; }
    MultiFrameMicaHandle& doubleUpMark(std::uint32_t p) { return *dupMarks_[p]; }
    glb::MicaHandle& dealEffect(std::uint32_t p) { return *dealEffects_[p]; }
    glb::MicaHandle& handFrame(std::uint32_t hand) { return *frames_[hand]; }
    glb::MicaHandle& cardActionEffect() { return *actionEffect_; }

private:
    void updateDeal();
    void playFrame(std::uint32_t hand, std::int32_t bank);
    void drawPlaced(glb::MicaHandle& h, const glb::MicaHandle& places, std::int32_t cast, float raise,
                    glb::SceneHandle* scene);

    std::unique_ptr<glb::MicaHandle> small_[(kHands - 1) * kCards];
    std::unique_ptr<glb::MicaHandle> large_[kCards];
    std::unique_ptr<glb::MicaHandle> dealEffects_[kCards];
    std::unique_ptr<MultiFrameMicaHandle> holdMarks_[kCards];
    std::unique_ptr<MultiFrameMicaHandle> dupMarks_[kCards];
    std::unique_ptr<glb::MicaHandle> frames_[kHands];
    std::unique_ptr<glb::MicaHandle> dupPlaces_;
    std::unique_ptr<glb::MicaHandle> actionEffect_;
    std::uint8_t drawEnabled_ = 1;
    std::uint32_t dealState_ = kDealIdle;
    std::uint32_t dealFrame_ = 0, dealCursor_ = 0, dealtCount_ = 0;
    float framesPerCard_ = 4.0f;
    std::uint32_t dealOrder_[kCards] = {0, 1, 2, 3, 4};
    CardDealSequencer draws_[kHands] = {};
    std::uint32_t dealSpeed_ = 1;
    std::uint8_t faceUp_[kCards] = {};
    std::uint8_t heldShown_[kCards] = {};
    std::uint8_t raiseHeld_ = 0;
    std::uint8_t doubleUpView_ = 0;
};

} // namespace app
