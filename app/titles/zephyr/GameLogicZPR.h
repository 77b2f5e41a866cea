// Zephyr's game core: the generator and the seven reel engines (main game, five mini-slots, double-up).
#pragma once

#include <cstdint>

#include "framework/TitleLogic.h"

namespace app {

class GameLogicContext;
class Random;
class SimulationLogic;
class SlotDataZephyr;
class SlotDataZephyrMini;
class SlotDataZephyrDup;
class SlotLogic;

class GameLogicZPR final : public TitleGameCore {
public:
    // The generator is seeded from the context's clock; the payout choice picks the reel set.
    explicit GameLogicZPR(const GameLogicContext& context);
    GameLogicZPR(uint32_t seed, int32_t payoutIndex);
    ~GameLogicZPR() override;
    GameLogicZPR(const GameLogicZPR&) = delete;
    GameLogicZPR& operator=(const GameLogicZPR&) = delete;

    Random& random() override { return *random_; }
    SlotLogic& mainSlot() { return *main_; }
    const SlotLogic& mainSlot() const { return *main_; }
    SlotLogic* miniSlot(int32_t m); // null for m outside 0..4
    SlotLogic& doubleUpSlot() { return *dup_; }
    SimulationLogic& simulation() { return *simulation_; }
    int32_t reelSet() const { return reelSet_; }

    // The whole outcome of a game: main reels 0 to 4, then mini-slots 0 to 4 (20 draws).
    void mainSpin();
    // One double-up try: five draws.
    void doubleUpSpin();
    // Puts stored stops back (main reels, then mini-slot m reel r at 3m + r) and scores them
    // without drawing; a stop outside its strip counts as stop 0.
    void restoreStops(const uint8_t* mainStops, const uint8_t* miniStops);
    void restoreDoubleUpStops(const uint8_t* stops); // reels 0 to 3; reel 4 at stop 0

    // Three or more bonus symbols (8 to 12) in the main window.
    bool isBonusTriggered() const;
    int32_t bonusSymbolsOnReel(int32_t reel) const;
    bool isBonusSymbolCell(int32_t cell) const;
    // Whether mini-slot m's bonus display announces a top win at stage 0..2.
    bool isMiniAnticipation(int32_t m, int32_t stage);
    bool isMiniJackpot(int32_t m);
    // Whether reel b's mini-slot plays in this game's bonus feature.
    bool isMiniPlayed(int32_t m) const;

    // Line win of the main game in credits over the first lineCount lines.
    uint32_t mainLineWin(uint32_t betPerLine, int32_t lineCount) const;
    // Mini-slot m's award in credits. At the maximum total bet its jackpot combination pays
    // progressive pool m (thousandths of a credit, in and out: the pool becomes its seed plus
    // the part below one credit); otherwise the total bet times its line and scatter pays.
    uint32_t miniAward(int32_t m, uint32_t totalBet, uint32_t maxTotalBet, uint32_t& pool);

    // The double-up cards: the dealer's (cell 5) and the one of the picked reel 1..3 (a pick
    // outside 1..3 counts as 1), and the try's pay in credits: the comparison's result plus
    // the double-up line, at most 100000 credits.
    uint32_t dealerCard() const;
    uint32_t playerCard(uint8_t pick) const;
    uint32_t doubleUpPay(uint8_t pick, uint32_t stake) const;
    uint32_t doubleUpLineBonus(uint32_t stake) const;

    // Debug simulation: the next main-game stop combination, forced.
    void stepSimulation();

private:
    void build(uint32_t seed, int32_t payoutIndex);

    Random* random_ = nullptr;
    SimulationLogic* simulation_ = nullptr;
    SlotDataZephyr* mainData_ = nullptr;
    SlotDataZephyrMini* miniData_[5] = {};
    SlotDataZephyrDup* dupData_ = nullptr;
    SlotLogic* main_ = nullptr;
    SlotLogic* mini_[5] = {};
    SlotLogic* dup_ = nullptr;
    int32_t reelSet_ = 3;
};

// The hooks through which the game-logic holder builds Zephyr's core.
TitleLogicHooks zephyrLogicHooks();

} // namespace app
