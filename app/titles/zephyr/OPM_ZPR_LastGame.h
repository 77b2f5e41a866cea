// Zephyr's LAST GAME page: the slot titles' page over Zephyr's entry, replayed on a core of its own.
#pragma once

#include <cstdint>

#include "testmenu/OPM_SlotLastGame.h"

namespace app {

class OPM_ZPR_LastGame final : public OPM_SlotLastGame {
public:
    OPM_ZPR_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

    // The program's maker of the page (its test-page catalog).
    static OpmMenu* create(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

protected:
    bool isValidBet(std::uint32_t lineCount, std::uint32_t betPerLine) const override;
    std::uint32_t shownBetCount(std::uint32_t lineCount) const override { return lineCount; }
    MainReplay replayMain(const std::uint8_t* entry) override;
    TryReplay replayTry(const std::uint8_t* stops, std::uint8_t pick) override;

private:
    std::int32_t payoutChoice() const;
};

} // namespace app
