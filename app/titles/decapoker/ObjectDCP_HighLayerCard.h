// The card table's twin on the high layer: a winning hand lifted over the win effects while its win is announced.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

// The table's hands, frames, hold marks, deal effects and card action effect drawn again on the scene
// over the table; nothing is shown until a mode lifts a hand, and a hand's frame is drawn only while
// the hand is lifted. No deal, draw or double-up of its own.
class ObjectDCP_HighLayerCard : public GameObject {
    APP_GAME_CLASS(ObjectDCP_HighLayerCard)
public:
    static constexpr std::uint32_t kHands = 10, kCards = 5;

    ObjectDCP_HighLayerCard();
    ~ObjectDCP_HighLayerCard() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The hand face up with hand 1's holds marked; tier 2 or more plays its win frame.
    void showWinningHand(std::uint32_t hand, std::uint32_t tier);
    void hideHand(std::uint32_t hand, std::uint32_t tier);
    // Hand 1 with the card action's frame (variant 0) and effect (variants 1, 2).
    void showCardActionHand(std::uint32_t variant);
    void hideMainHand();

    // For the tests: whether a hand is lifted (its frame shown) and its handles.
    bool isHandLifted(std::uint32_t hand) const;
    glb::MicaHandle& card(std::uint32_t hand, std::uint32_t p);
    glb::MicaHandle& handFrame(std::uint32_t hand) { return *frames_[hand]; }
    MultiFrameMicaHandle& holdMark(std::uint32_t p) { return *holdMarks_[p]; }
    glb::MicaHandle& cardActionEffect() { return *actionEffect_; }

private:
    void showMainHand();

    std::unique_ptr<glb::MicaHandle> small_[(kHands - 1) * kCards];
    std::unique_ptr<glb::MicaHandle> large_[kCards];
    std::unique_ptr<glb::MicaHandle> dealEffects_[kCards];
    std::unique_ptr<MultiFrameMicaHandle> holdMarks_[kCards];
    std::unique_ptr<glb::MicaHandle> frames_[kHands];
    std::unique_ptr<glb::MicaHandle> actionEffect_;
};

} // namespace app
