// Deca poker's LAST GAME page: the first deal and the ten final hands, the win judged again, up to eight tries and the booking.
#pragma once

#include <cstdint>

#include "testmenu/OPM_CardLastGame.h"

namespace app {

class OPM_DCP_LastGame final : public OPM_CardLastGame {
public:
    static constexpr std::uint32_t kShownTries = 8;

    OPM_DCP_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex);
    static OpmMenu* create(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

    std::uint32_t tryCount() const { return tries_; }

protected:
    std::uint32_t prepare() override;
    void fillSubPage(std::uint32_t page) override;

private:
    void fillMain();
    void fillTries(std::uint32_t page);
    const std::uint8_t* tryRecord(std::uint32_t t) const; // 0 the newest
    std::int32_t payoutChoice() const;

    std::uint32_t tries_ = 0, shown_ = 0;
};

} // namespace app
