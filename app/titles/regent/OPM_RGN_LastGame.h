// Regent's LAST GAME page: a stored game's rounds, bet, win, the player's starting hand, the card exchange and the booking.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_CardLastGame.h"

namespace app {

class OPM_RGN_LastGame final : public OPM_CardLastGame {
public:
    static constexpr std::uint32_t kSeats = 4, kHandMax = 16, kCodes = 53;

    OPM_RGN_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex);
    static OpmMenu* create(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

    // The seats' starting hands of the shown game, sorted (empty when none was loaded).
    const std::vector<std::uint8_t>& hand(std::uint32_t seat) const { return hands_[seat]; }

protected:
    std::uint32_t prepare() override;
    void fillSubPage(std::uint32_t page) override;

private:
    enum class Record { Empty, Game, Bad };
    Record record_ = Record::Empty;
    std::vector<std::uint8_t> hands_[kSeats];
};

} // namespace app
