// MosaicDePico's LAST GAME page: the whole stored game recomputed on a core of its own, its free spins and its double-up rounds.
#pragma once

#include <cstdint>
#include <vector>

#include "mosaicdepico/GameLogicMSC.h"
#include "testmenu/OPM_LastGamePage.h"

namespace app {

class ObjectLastGameSymbols;

class OPM_MSC_LastGame final : public OPM_LastGamePage {
public:
    static constexpr std::uint32_t kShownRounds = 8;

    OPM_MSC_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

    // The program's maker of the page (its test-page catalog).
    static OpmMenu* create(OPM_Cabinet& cabinet, std::uint32_t gameIndex);

    const std::vector<MscSpinRecord>& records() const { return records_; }
    std::uint32_t freeSpinPages() const { return freePages_; }
    std::uint32_t doubleUpPages() const { return dupPages_; }
    std::uint32_t rounds() const { return rounds_; }

protected:
    std::uint32_t prepare() override;
    void fillSubPage(std::uint32_t page) override;
    void switchDisplayOff() override;
    bool guideFollowsPage() const override { return true; }

private:
    // One double-up round as replayed: the nine double-up symbols and the picked card's result.
    struct Round {
        bool valid = false;
        std::uint32_t symbols[9] = {};
        std::uint32_t result = 0;
    };

    void fillGame();
    void fillFreeSpins(std::uint32_t page);
    void fillRounds(std::uint32_t page);
    ObjectLastGameSymbols* display() const;
    const std::uint8_t* roundRecord(std::uint32_t t) const; // 0 the newest
    std::uint32_t bet() const;

    std::vector<MscSpinRecord> records_;
    Round replayed_[kShownRounds];
    std::uint32_t rounds_ = 0, shown_ = 0, freePages_ = 0, dupPages_ = 0;
};

} // namespace app
