// The slot titles' LAST GAME page: the main game with its symbols, the double-up summary, the result and up to two sub-pages of tries.
#pragma once

#include <cstdint>

#include "testmenu/OPM_LastGamePage.h"

namespace app {

class ObjectLastGameSymbols;

// Where a slot title's game entry keeps what the page shows, and the title's main-block rows.
struct OPM_SlotLastGameRow {
    struct Row {
        const char* name;
        std::uint32_t label; // test-menu text id
    };
    // Entry offsets: bet count (u8: line count or bet level), bet per unit (u8), the bonus
    // awards (u32 each), the try records, the game's win, last win, hand pay, credit after, time,
    // credit-rate index.
    std::uint32_t betCount, betPerUnit, awards, awardCount, tries, win, lastWin, handPay, credit, time, rateIndex;
    Row mainRows[10];          // rows 2 to 11 of the main sub-page
    std::uint32_t firstAwardRow; // the first bonus award's row
    std::uint32_t mainWinRow;    // the main block's WIN row
    const char* displayName;     // the title's last-game symbol object
};

class OPM_SlotLastGame : public OPM_LastGamePage {
public:
    static constexpr std::uint32_t kMainCells = 15, kCards = 4, kShownTries = 8;

    OPM_SlotLastGame(OPM_Cabinet& cabinet, TitleId title, std::uint32_t gameIndex, const OPM_SlotLastGameRow& row);

    // The tries played (the newest try record's number) and those kept.
    std::uint32_t tryCount() const { return tries_; }
    std::uint32_t shownTries() const { return shown_; }

protected:
    // What a title's core shows of a stored game, computed on a scratch core.
    struct MainReplay {
        std::uint32_t win = 0;           // the main game's pay without the bonus awards, in credits
        bool bonusTriggered = false;
        std::uint32_t symbols[kMainCells] = {};
    };
    struct TryReplay {
        std::uint32_t cards[kCards] = {}; // the dealer's card, then the three player cards
        std::uint32_t result = 0;         // 2 win, 1 push, 0 lose
    };
    // Whether the entry's bet count and bet per unit are a bet the title takes.
    virtual bool isValidBet(std::uint32_t betCount, std::uint32_t betPerUnit) const = 0;
    // The bet count's row text value (Zephyr's line count, Nocturne's bet multiplier).
    virtual std::uint32_t shownBetCount(std::uint32_t betCount) const = 0;
    virtual MainReplay replayMain(const std::uint8_t* entry) = 0;
    // pick is 1 to 3.
    virtual TryReplay replayTry(const std::uint8_t* stops, std::uint8_t pick) = 0;

    std::uint32_t prepare() override;
    void fillSubPage(std::uint32_t page) override;
    void switchDisplayOff() override;

private:
    void fillMain();
    void fillTries(std::uint32_t page);
    ObjectLastGameSymbols* display() const;
    const std::uint8_t* tryRecord(std::uint32_t t) const; // record t, 0 the newest

    const OPM_SlotLastGameRow& row_;
    std::uint32_t tries_ = 0;
    std::uint32_t shown_ = 0;
};

} // namespace app
