// The card table: hand 1 as five large cards, hands 2 to 10 as rows of small cards, each hand in its frame.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

// The table at rest, read from the title core's hands every time it is shown: hand 1 face up
// (held cards raised), the other hands face up once revealed, else face down; in the double-up the
// double-up hand in hand 1's places, the other hands not drawn. The deal and draw animations of the
// table are not drawn by this object yet.
class ObjectDCP_Card : public GameObject {
    APP_GAME_CLASS(ObjectDCP_Card)
public:
    static constexpr std::uint32_t kHands = 10, kCards = 5;

    ObjectDCP_Card();
    ~ObjectDCP_Card() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // Hand 1 face up; hands 2 to 10 face up when revealed, else face down.
    void showHands(bool revealed);
    void revealHand(std::uint32_t hand);
    // Hand 1's card at position p lifted (held) or put back.
    void setHeld(std::uint32_t position, bool held);
    // The double-up hand in hand 1's places: the dealer's card (position 0) face up, the player's four
    // face down until revealed, the chosen one raised. Left by showHands.
    void showDoubleUp(bool revealed);
    bool isDoubleUpView() const { return doubleUpView_; }

private:
    glb::MicaHandle& card(std::uint32_t hand, std::uint32_t position);
    void showCard(std::uint32_t hand, std::uint32_t position, bool faceUp);

    std::unique_ptr<glb::MicaHandle> large_[kCards];
    std::unique_ptr<glb::MicaHandle> small_[(kHands - 1) * kCards];
    std::unique_ptr<glb::MicaHandle> frames_[kHands];
    bool doubleUpView_ = false;
};

} // namespace app
