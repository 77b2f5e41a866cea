// Nocturne's LAST GAME page: the slot titles' page over Nocturne's entry, replayed on a core of its own.
#pragma once

#include <cstdint>

#include "testmenu/OPM_SlotLastGame.h"

namespace app {

class OPM_NCT_LastGame final : public OPM_SlotLastGame {
public:
    OPM_NCT_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

    // The program's maker of the page (its test-page catalog).
    static OpmMenu* create(OPM_Cabinet& cabinet, std::uint32_t gameIndex);
    // Bet level L's multiplier of the bet per unit: L x L - 1 for an even level, L x L for an odd one.
    static std::uint32_t betMultiplier(std::uint32_t level);

protected:
    bool isValidBet(std::uint32_t level, std::uint32_t betPerUnit) const override;
    std::uint32_t shownBetCount(std::uint32_t level) const override { return betMultiplier(level); }
    MainReplay replayMain(const std::uint8_t* entry) override;
    TryReplay replayTry(const std::uint8_t* stops, std::uint8_t pick) override;

private:
    std::int32_t payoutChoice() const;
};

} // namespace app
