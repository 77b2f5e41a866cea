// The slot titles' automatic drivers behind the debug overlay: the driver menu, its keys and the drivers.
#pragma once

#include <cstdint>

#include "framework/DebugDesk.h"
#include "framework/TitleLogic.h"
#include "framework/slot/SlotDebugRow.h"
#include "framework/slot/TitleFamily.h"

namespace app {

class SlotLogic;
class SlotTitle;

// What the overlay's status pages show, read once a frame they are drawn.
struct SlotDebugStatus {
    std::uint32_t inPlayMode = 0; // block 0's in-play mode id
    double readMs = 0, readMaxMs = 0, writeMs = 0, writeMaxMs = 0;
    std::int32_t buttonCount = 0;
    std::int32_t buttons[64][4] = {}; // left, top, width, height
    bool touching = false;
    std::int32_t rawX = 0, rawY = 0, touchX = 0, touchY = 0;
    bool boardInfo = false;
    std::uint32_t dipId = 0, boardNumber = 0, boardSuffix = 0, firmware = 0;
    bool inputs[6] = {};  // I/O board inputs 5 to 10
    bool outputs[4] = {}; // outputs 0 to 3
    struct Error {
        std::uint32_t code = 0, count = 0;
        bool active = false;
        const char* text = "";
    };
    std::int32_t errorCount = 0;
    Error errors[38];
    std::int32_t ioMode = 0, paidForLimit = 0, payoutRemaining = 0;
    // The title meter record: medals in and out, bet and win (credits, hundredths), played and
    // won games, hand pays; then the GAME METER and DUP METER columns by label.
    std::uint64_t medalIn = 0, medalOut = 0, bet = 0, win = 0, betH = 0, winH = 0, played = 0, won = 0,
                  attendantTimes = 0, attendantOut = 0;
    std::uint64_t game[6 + 1 + 3 * 5] = {}; // bet, win, bet h, win h, (P/O), played; then the feature's
    std::uint64_t dup[9] = {};
};

// The desk, with what the overlay's status pages show.
class SlotDebugDesk : public DebugDesk {
public:
    virtual void status(SlotDebugStatus& out) const = 0;
};

// What the drivers need of a slot title beyond its flow hooks.
class SlotDebugTitle {
public:
    virtual ~SlotDebugTitle() = default;
    virtual const SlotDebugRow& row() const = 0;
    // The title's flow hooks (game start, wins, double-up, bookings); null without a core.
    virtual SlotTitle* flow() = 0;
    // The title's leaf mode names (ModeZPR_BetStartRecept ...).
    virtual const char* modeName(SlotMode mode) const = 0;
    // Logic i in the order of the row's item ranges (main first); null beyond them.
    virtual SlotLogic* logic(int i) = 0;
    // The core's stop sequence one step on: the main logic forced to the next combination.
    virtual void advanceStopSequence() = 0;
    // A triggered feature played at once with fixed choices, its wins stored as its modes
    // store them; the feature's win in credits.
    virtual std::uint32_t playFeatureAtOnce() = 0;
    virtual std::uint64_t playedGames() const = 0;         // the title meter's PLAYED GAMES
    virtual std::uint64_t doubleUpPlayedGames() const = 0; // its double-up PLAY GAMES
    // The title core's pose forcing (a title without poses ignores it).
    virtual void setPoseForcing(bool /*on*/, std::int32_t /*kind*/) {}
    // The input "Auto Play Normal" injects in a mode of the title's own (c the driver's frame
    // counter over 0..12), -1 when the mode is not one.
    virtual std::int32_t ownModeInput(const char* /*mode*/, std::uint32_t /*c*/) const { return -1; }
};

// The drivers over one title's page state (SlotTitleDebugPage: active, menu, item and the
// drivers' flags), once a frame.
class SlotDebugPages {
public:
    static constexpr std::uint32_t kGamesPerFrame = 100;
    static constexpr std::uint64_t kMainLimit = 5000000, kDoubleUpLimit = 1000000;

    SlotDebugPages(SlotTitleDebugPage& state, SlotDebugTitle& title, SlotDebugDesk& desk)
        : s_(state), title_(title), desk_(desk)
    {
    }

    void update();

    bool active() const { return s_.active != 0; }
    SlotDriver driver() const;
    std::int32_t item() const { return s_.item; }

    // The item ranges: the logic an item falls in (-1 for none) and whether it is its switch.
    static int logicOfItem(const SlotDebugRow& row, std::int32_t item, int* reel);

private:
    // One game of the simulations: bet taken, outcome drawn, win computed as the modes would,
    // with withDoubleUp one double-up try on its win, the game booked (which credits the win).
    void playSimulatedGame(bool withDoubleUp);
    void menuKeys();
    void autoPlayNormal();
    void selectStopReel();
    void autoPlaySequence();
    void selectYokoku();
    void simulate(bool bonusOnly);
    void simulateDoubleUps();
    bool topUp(std::uint32_t medals); // true when the credit was short and got them
    bool modeIs(SlotMode mode) const;
    std::uint32_t gameWin();
    void forceCurrentStops(bool on);

    SlotTitleDebugPage& s_;
    SlotDebugTitle& title_;
    SlotDebugDesk& desk_;
};

} // namespace app
