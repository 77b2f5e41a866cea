// MosaicDePico's game core: two generators, the nine-cell and double-up engines, linked cells and the pose draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/TitleLogic.h"

namespace app {

class GameLogicContext;
class Random;
class SimulationLogic;
class SlotDataMosaicDePico;
class SlotDataMosaicDePicoDup;
class SlotLogic;

// One spin of a recomputed game; wins in multiples of the bet.
struct MscSpinRecord {
    uint32_t freeSpinsLeft = 0;  // after this spin
    uint8_t linked[9] = {};      // in force during this spin
    uint32_t symbols[9] = {};
    uint32_t lineWin = 0;
    uint32_t anyWin = 0;
    uint32_t runningTotal = 0;   // from the main spin up to this one
};

// Three pose cells, the pose flag (value not 0) and the pose value 0..16.
struct MscPose {
    uint32_t cells[3] = {0, 0, 0};
    uint32_t flag = 0;
    uint32_t value = 0;
};

struct MscForcedSearch;

class GameLogicMSC final : public TitleGameCore {
public:
    static constexpr int32_t kCells = 9;
    static constexpr int32_t kFirstFreeSpins = 5;
    static constexpr uint32_t kFreshStateSeed = 0x8F2DE14Du;

    // Both generators seeded from the context's clock; the payout choice is read from the
    // context whenever the slot data is filled.
    explicit GameLogicMSC(const GameLogicContext& context);
    // Without a context: the payout choice is the given one (setPayoutChoice changes it).
    GameLogicMSC(uint32_t seed, int32_t payoutChoice);
    ~GameLogicMSC() override;
    GameLogicMSC(const GameLogicMSC&) = delete;
    GameLogicMSC& operator=(const GameLogicMSC&) = delete;

    Random& random() override { return *main_; }
    Random& freeSpinRandom() { return *free_; }
    SlotLogic& mainEngine() { return *engine_; }
    const SlotLogic& mainEngine() const { return *engine_; }
    SlotLogic& doubleUpEngine() { return *dupEngine_; }
    const SlotLogic& doubleUpEngine() const { return *dupEngine_; }
    int32_t payoutChoice() const;
    void setPayoutChoice(int32_t choice) { payoutChoice_ = choice; }
    // The bet of the common block that free-spin wins are multiplied by (1 until set).
    void setBet(uint32_t bet) { bet_ = bet; }
    uint32_t bet() const { return bet_; }
    // The forced-outcome search's own state, built on its first use and kept with the core.
    std::unique_ptr<MscForcedSearch>& forcedSearch() { return forcedSearch_; }

    void mainSpin();
    void freeSpin();
    void doubleUpSpin();
    // The double-up cards: the dealer's (cell 4) and the one of the stored pick 1..3 (cells
    // 6, 7, 8; a pick outside 1..3 counts as 1).
    uint32_t dealerCard() const;
    uint32_t playerCard(uint8_t pick) const;
    // Puts stored double-up stops of reels 4, 6, 7, 8 back (others at stop 0, a stop outside
    // its strip at 0) and scores them without drawing.
    void restoreDoubleUpStops(const uint8_t* stops);
    void reloadLinkedStrips(const uint8_t* flags);
    void reapplyPayoutSetting();
    void restoreMainStops();
    void getLinkedFlags(uint8_t* out) const;
    bool isFeatureTriggered() const;
    int32_t markMaracas(uint8_t* out) const;
    // 1-based position in `order` at which the n-th maracas is met, 0 when fewer.
    int32_t maracasOrdinalPosition(const int32_t* order, int32_t length, int32_t n) const;
    void setPose(const MscPose& pose) { pose_ = pose; }
    const MscPose& getPose() const { return pose_; }
    void setPoseForced(uint8_t on) { poseForced_ = on; }

    uint32_t freeSpinsLeft() const { return freeLeft_; }
    void setFreeSpinsLeft(uint32_t n) { freeLeft_ = n; }
    uint32_t freeSpinWin() const { return freeWin_; }
    uint32_t linkedStop() const { return linkedStop_; }
    uint32_t maracasCount() const { return maracas_; }
    uint32_t mainStop(int32_t cell) const { return mainStops_[cell]; }

    // Cells forced to a fixed layout (presets 0 to 2), or (preset 3) main spins until one
    // starts the free spins, whose starting generator state is then written to storedState
    // (18 words) when given. Other presets do nothing.
    void applyPresetOutcome(int32_t preset, uint32_t* storedState = nullptr);

private:
    friend void relinkCells(GameLogicMSC& core);
    friend void restoreMainResult(GameLogicMSC& core);

    void build(uint32_t seed);
    void score();
    void drawPose();

    const GameLogicContext* context_ = nullptr;
    int32_t payoutChoice_ = 3;
    uint32_t bet_ = 1;

    Random* main_ = nullptr;
    Random* free_ = nullptr;
    SimulationLogic* simulation_ = nullptr;
    SlotDataMosaicDePico* data_ = nullptr;
    SlotDataMosaicDePicoDup* dupData_ = nullptr;
    SlotLogic* engine_ = nullptr;
    SlotLogic* dupEngine_ = nullptr;
    uint32_t mainStops_[kCells] = {};
    uint8_t linked_[kCells] = {};
    uint32_t linkedStop_ = 0;
    uint32_t freeWin_ = 0;
    uint32_t freeLeft_ = 0;
    uint32_t maracas_ = 0;
    MscPose pose_;
    uint8_t poseForced_ = 0;
    std::unique_ptr<MscForcedSearch> forcedSearch_;
};

// Replays the game that starts from a stored main-generator state (18 words: index, then 17
// words; all words zero replays the seed 0x8F2DE14D) on this core: at most maxFreeSpins
// free spins (0 the main spin only, negative the whole game). Records go to `records` when
// given. This moves the core's generators: see the two helpers below for the safe uses.
void computeWholeGame(GameLogicMSC& core, int32_t maxFreeSpins, const uint32_t* storedState,
                      std::vector<MscSpinRecord>* records);
// After a free spin: strip D on every linked cell, the linked stop on all of them.
void relinkCells(GameLogicMSC& core);
// The main engine back on the main spin's result with the normal strips.
void restoreMainResult(GameLogicMSC& core);

// Shows or replays a stored game (demo, last-game page) on a core of its own, so the live
// core's generators never move backwards.
std::vector<MscSpinRecord> recomputeStoredGame(int32_t payoutChoice, uint32_t bet, int32_t maxFreeSpins,
                                               const uint32_t* storedState);
// Resumes a stored game on the live core after a power failure: the engine and linked cells
// end as live play left them; the main generator keeps its live position, and the free-spin
// generator keeps the recomputed one only when the feature is resumed (free spins left).
void resumeStoredGame(GameLogicMSC& core, int32_t freeSpinsPlayed, const uint32_t* storedState,
                      std::vector<MscSpinRecord>* records);

TitleLogicHooks mosaicDePicoLogicHooks();

} // namespace app
