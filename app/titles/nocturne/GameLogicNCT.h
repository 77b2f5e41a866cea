// Nocturne's game core: the generator, the main (243 ways) and double-up engines, and the bonus draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/TitleLogic.h"
#include "nocturne/NocturneBonusDraws.h"

namespace app {

class GameLogicContext;
class Random;
class SimulationLogic;
class SlotDataNocturneDup;
class SlotLogic;

class GameLogicNCT final : public TitleGameCore {
public:
    explicit GameLogicNCT(const GameLogicContext& context);
    GameLogicNCT(uint32_t seed, int32_t payoutIndex);
    ~GameLogicNCT() override;
    GameLogicNCT(const GameLogicNCT&) = delete;
    GameLogicNCT& operator=(const GameLogicNCT&) = delete;

    Random& random() override { return *random_; }
    SlotLogic& mainSlot() { return *main_; }
    const SlotLogic& mainSlot() const { return *main_; }
    SlotLogic& doubleUpSlot() { return *dup_; }
    int32_t reelSet() const { return reelSet_; }

    // Reel stops, then the bonus order (one draw below 6 unless a forced order is armed),
    // then each bonus game's outcome in play order.
    void mainSpin();
    void doubleUpSpin();
    // The stop sequence one step on: the main reels forced to its next combination.
    void stepSimulation();
    // The double-up cards: the dealer's (cell 5) and the middle of the stored player reel 1..3
    // (reels 2 to 4; a pick outside 1..3 counts as 1).
    uint32_t dealerCard() const;
    uint32_t playerCard(uint8_t pick) const;
    // Arms an order for the next main spin; refused unless every kind is below 3.
    bool forceBonusOrder(const uint32_t* kinds);
    uint32_t bonusKind(int32_t index) const { return index >= 0 && index < 3 ? bonusKinds_[index] : 0; }

    static uint32_t waysForLevel(int32_t level);
    // Ways win in credits at bet level 1..5 (other levels count as 1), scatter win in credits.
    uint32_t waysWin(int32_t level, uint32_t betPerUnit) const;
    uint32_t scatterWin(uint32_t totalBet) const;
    bool isBonusTriggered(int32_t level) const;
    uint32_t bonusWays(int32_t level) const;
    // bonusWays x bet per unit x the three games' totals.
    uint32_t bonusAward(int32_t level, uint32_t betPerUnit, uint32_t totals) const;
    // Pay per bet unit for a symbol and count (scatter pays for symbol 11).
    uint32_t payFor(uint32_t symbol, uint32_t count) const;

    const ShotgunDraw& shotgun() const { return shotgun_; }
    const MachinegunDraw& machinegun() const { return machinegun_; }
    const BaletteDraw& balette() const { return balette_; }

    // Stored stops back (out-of-strip stops count as 0), spun forced; the bonus draws are fresh.
    void restoreMainSpin(const uint8_t* stops);
    void restoreDoubleUpSpin(const uint8_t* stops); // reels 1 to 4; reel 5 at stop 0
    // The main reels on stops with their window and wins, drawing nothing: the bonus draws keep
    // the last spin's (a search for a forced outcome tries stops this way).
    void placeMainStops(const uint8_t* stops);
    void placeDoubleUpStops(const uint8_t* stops); // reels 1 to 4; reel 5 at stop 0
    // The double-up line (cells 6 to 8) times the stake, at most 100000.
    uint32_t doubleUpLineBonus(uint32_t stake) const;
    // FREE PLAY MODE spins from the preset menu's selected entry; returns the selection that
    // the menu goes back to (0).
    int32_t presetMainSpin(int32_t selected);
    void presetDoubleUpSpin() { doubleUpSpin(); }
    static std::vector<std::string> demoPresetEntries();

private:
    void build(uint32_t seed, int32_t payoutIndex);
    void forcedSpin(SlotLogic& s, const int32_t* stops);
    void placeStops(SlotLogic& s, const int32_t* stops);
    int32_t countedCells(int32_t reel, int32_t level, uint32_t symbol) const;

    Random* random_ = nullptr;
    SimulationLogic* simulation_ = nullptr;
    SlotDataNocturneDup* dupData_ = nullptr;
    SlotLogic* main_ = nullptr;
    SlotLogic* dup_ = nullptr;
    ShotgunDraw shotgun_;
    MachinegunDraw machinegun_;
    BaletteDraw balette_;
    uint32_t bonusKinds_[3] = {0, 1, 2};
    uint8_t forcedArmed_ = 0;
    uint32_t forcedKinds_[3] = {0, 1, 2};
    int32_t reelSet_ = 3;
};

TitleLogicHooks nocturneLogicHooks();

} // namespace app
