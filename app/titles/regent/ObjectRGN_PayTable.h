// Regent's upper pay table: the thirty streak amounts at the current bet, the bar and the arrow.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_PayTable : public GameObject {
    APP_GAME_CLASS(ObjectRGN_PayTable)
public:
    ObjectRGN_PayTable();
    ~ObjectRGN_PayTable() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    static constexpr std::uint32_t kLevels = 30;
    // The thirty amounts for a bet: (bet / 5) x the level pay of the core, shown at once.
    void setAmounts(std::uint32_t bet);
    std::uint32_t amount(std::uint32_t i) const { return i < kLevels ? amounts_[i] : 0; }
    // The amount number i shows.
    std::uint32_t shownAmount(std::uint32_t i) const { return std::uint32_t(numbers_.value(i)); }
    void resetHighlight();
    void highlightLevel(std::uint32_t level);
    void advanceToLevel(std::uint32_t level);
    void resetToStart();
    void showHighBet() { h_.play(0, 90); h_.play(1, 6); }

private:
    RegentHandles h_;
    RegentNumbers numbers_;
    std::uint32_t amounts_[kLevels] = {};
};

} // namespace app
