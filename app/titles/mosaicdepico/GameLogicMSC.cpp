// MosaicDePico's game core: main and free spins, linked cells, the pose draw and the presets.
#include "mosaicdepico/GameLogicMSC.h"

#include <algorithm>

#include "framework/GameLogicContext.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/MosaicDePicoDebugPages.h"
#include "mosaicdepico/MscForcedOutcome.h"
#include "mosaicdepico/SlotDataMosaicDePico.h"

namespace app {

namespace {

using mosaic::kMaracas;
using mosaic::kWild;

// One outcome of a weighted draw. Unlisted weights are zero, so the tables that give one number
// per row are meaningful only in column 0.
struct PoseRow {
    uint32_t value;
    uint16_t weights[4];
};
// Category 0 (maracas in the centre), columns by maracas count 1, 2, 3 or more.
constexpr PoseRow kCentrePoses[] = {{1, {0, 0, 1}},    {5, {0, 0, 1}},      {9, {0, 0, 150}},  {11, {50, 20, 1}},
                                    {12, {1, 80, 1}},  {13, {1, 12, 32}},   {10, {0, 0, 0}},   {14, {0, 0, 0}},
                                    {15, {5, 300, 65}}, {16, {0, 0, 260}}, {0, {455, 100, 1}}};
// The weights of each column in use add up to 512, the span of the masked draw in drawPose (here
// 46 + 416 + 50). An edited weight must be balanced within its column.
constexpr PoseRow kWildPoses[] = {{2, {46}}, {6, {416}}, {0, {50}}};
constexpr PoseRow kSevenPoses[] = {{3, {32}}, {7, {330}}, {0, {150}}};
constexpr PoseRow kSixPoses[] = {{4, {32}}, {8, {330}}, {0, {150}}};
constexpr PoseRow kOnePoses[] = {{6, {102}}, {7, {102}}, {8, {102}}, {5, {5}}, {0, {201}}};
// Category 5, columns by maracas count 0, 1, 2, 3 or more.
constexpr PoseRow kPlainPoses[] = {{1, {0, 0, 0, 1}},     {5, {0, 0, 0, 5}},      {9, {0, 130, 200, 100}},
                                   {11, {0, 50, 50, 5}},  {12, {0, 30, 120, 220}}, {13, {0, 1, 10, 120}},
                                   {0, {512, 301, 132, 61}}};

// Walks the rows adding up one column and returns the first whose running sum exceeds r, so row
// order matters. In kCentrePoses column 0 with r = 52, the sums run 50, 51, 52, then 57 at value
// 15, which is picked.
template <std::size_t N>
uint32_t pickPose(const PoseRow (&rows)[N], int32_t column, uint32_t r)
{
    uint32_t sum = 0;
    for (const PoseRow& row : rows) {
        sum += row.weights[column];
        if (sum > r)
            return row.value;
    }
    return 0;
}

// Symbols wanted in cells 0 to 8 for presets 0, 1 and 2.
constexpr uint32_t kPresetCells[3][9] = {
    {0, 6, 1, 6, 3, 0, 2, 6, 2}, {1, 1, 1, 0, 0, 0, 2, 2, 2}, {1, 1, 8, 0, 0, 0, 2, 2, 8}};

} // namespace

// context_ has to be set before build runs, because build asks payoutChoice() for the strips to
// load.
GameLogicMSC::GameLogicMSC(const GameLogicContext& context) : context_(&context) { build(timeSeed(context)); }

GameLogicMSC::GameLogicMSC(uint32_t seed, int32_t payoutChoice) : payoutChoice_(payoutChoice) { build(seed); }

void GameLogicMSC::build(uint32_t seed)
{
    main_ = new Random(seed);
    free_ = new Random(seed);
    simulation_ = new SimulationLogic(seed);
    data_ = new SlotDataMosaicDePico;
    dupData_ = new SlotDataMosaicDePicoDup;
    engine_ = new SlotLogic;
    dupEngine_ = new SlotLogic;
    SlotDataRecord record;
    data_->fill(record, payoutChoice());
    engine_->setSlotData(record);
    simulation_->attachSlotLogic(*engine_);
    dupData_->fill(record);
    dupEngine_->setSlotData(record);
}

GameLogicMSC::~GameLogicMSC()
{
    delete engine_;
    delete dupEngine_;
    delete main_;
    delete free_;
    delete simulation_;
    delete dupData_;
    delete data_;
}

int32_t GameLogicMSC::payoutChoice() const
{
    return context_ ? context_->payoutChoice(kGameMosaicDePico) : payoutChoice_;
}

// Call once the stops are final: freeSpin overwrites stops first, so that the wins match the cells
// as linked.
void GameLogicMSC::score()
{
    engine_->updateWindow();
    engine_->evaluateLines();
    engine_->evaluateScatters();
}

// The pose is drawn before the state is copied, so the free-spin generator carries on from the
// point after the pose draws. Linked cells start afresh from this result, and the free spins left
// stay 0 until setFreeSpinsLeft is called.
void GameLogicMSC::mainSpin()
{
    engine_->spin(*main_);
    score();
    drawPose();
    free_->setState(main_->getState());
    for (int32_t c = 0; c < kCells; ++c) {
        linked_[c] = engine_->cellSymbol(c) == kMaracas ? 1 : 0;
        mainStops_[c] = static_cast<uint32_t>(engine_->getStop(c));
    }
    freeWin_ = 0;
    freeLeft_ = 0;
    maracas_ = static_cast<uint32_t>(engine_->countSymbol(kMaracas));
}

// Reels come from the free-spin generator, but drawPose still advances the main one. The count of
// free spins left is not touched here, nor are the strips reloaded.
void GameLogicMSC::freeSpin()
{
    engine_->spin(*free_);
    bool first = true;
    // The first linked cell's drawn stop is copied to the other linked cells: with cells 0, 4 and
    // 7 linked and cell 0 at stop 12, cells 4 and 7 move to 12 too. With no linked cell,
    // linkedStop_ keeps its old value.
    for (int32_t c = 0; c < kCells; ++c) {
        if (linked_[c] != 1)
            continue;
        if (first)
            linkedStop_ = static_cast<uint32_t>(engine_->getStop(c));
        else
            engine_->setStop(c, static_cast<int32_t>(linkedStop_));
        first = false;
    }
    score();
    freeWin_ += bet_ * (engine_->totalLineWin(1) + engine_->totalScatterWin(1));
    drawPose();
    // Marked after scoring, so a new maracas joins the shared stop from the next free spin on.
    for (int32_t c = 0; c < kCells; ++c)
        if (engine_->cellSymbol(c) == kMaracas)
            linked_[c] = 1;
}

void GameLogicMSC::doubleUpSpin()
{
    dupEngine_->spin(*main_);
    dupEngine_->updateWindow();
    dupEngine_->evaluateLines();
    dupEngine_->evaluateScatters();
}

uint32_t GameLogicMSC::dealerCard() const { return dupEngine_->cellSymbol(4); }

uint32_t GameLogicMSC::playerCard(uint8_t pick) const
{
    return dupEngine_->cellSymbol(5 + (pick >= 1 && pick <= 3 ? pick : 1));
}

void GameLogicMSC::restoreDoubleUpStops(const uint8_t* stops)
{
    static constexpr int32_t kReels[4] = {4, 6, 7, 8};
    for (int32_t r = 0; r < dupEngine_->reelCount(); ++r)
        dupEngine_->setForcedStop(r, 0);
    // A null pointer leaves all reels at the stop 0 set above.
    for (int32_t i = 0; i < 4 && stops; ++i)
        dupEngine_->setForcedStop(kReels[i], stops[i] < dupEngine_->reelLength(kReels[i]) ? stops[i] : 0);
    dupEngine_->setStopForced(true);
    doubleUpSpin(); // forced: draws nothing
    dupEngine_->setStopForced(false);
}

void GameLogicMSC::reloadLinkedStrips(const uint8_t* flags)
{
    SlotDataRecord record;
    data_->fillLinked(record, flags);
    engine_->setSlotData(record);
}

// Also undoes reloadLinkedStrips. A choice changed through setPayoutChoice reaches the engine only
// when the data is filled again, as here.
void GameLogicMSC::reapplyPayoutSetting()
{
    SlotDataRecord record;
    data_->fill(record, payoutChoice());
    engine_->setSlotData(record);
}

// Moves the stops only; the window and wins are not rescored here.
void GameLogicMSC::restoreMainStops()
{
    for (int32_t c = 0; c < kCells; ++c)
        engine_->setStop(c, static_cast<int32_t>(mainStops_[c]));
}

void GameLogicMSC::getLinkedFlags(uint8_t* out) const { std::copy(linked_, linked_ + kCells, out); }

bool GameLogicMSC::isFeatureTriggered() const { return engine_->countSymbol(kMaracas) >= 3; }

int32_t GameLogicMSC::markMaracas(uint8_t* out) const
{
    int32_t n = 0;
    for (int32_t c = 0; c < kCells; ++c) {
        out[c] = engine_->cellSymbol(c) == kMaracas ? 1 : 0;
        n += out[c];
    }
    return n;
}

// With order 0, 1, 2, 5, 8, 7, 6, 3, 4 and maracas in cells 2 and 8, n = 2 gives 5. Entries
// outside the grid are skipped before the symbol lookup.
int32_t GameLogicMSC::maracasOrdinalPosition(const int32_t* order, int32_t length, int32_t n) const
{
    int32_t seen = 0;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t c = order[i];
        if (c >= 0 && c < kCells && engine_->cellSymbol(c) == kMaracas && ++seen == n)
            return i + 1;
    }
    return 0;
}

void GameLogicMSC::drawPose()
{
    int32_t maracas = 0, wilds = 0, sevens = 0, sixes = 0, ones = 0;
    for (int32_t c = 0; c < kCells; ++c) {
        const uint32_t s = engine_->cellSymbol(c);
        maracas += s == kMaracas;
        wilds += s == kWild;
        sevens += s == 7;
        sixes += s == 6;
        ones += s == 1;
    }
    const bool centre = engine_->cellSymbol(4) == kMaracas;
    // Drawn even when the value is forced, so forcing does not shift the generator.
    const uint32_t r = main_->next() & 0x1FF;
    uint32_t value;
    // The order of the tests sets the priority. A maracas in the centre makes the count at least
    // 1, keeping the column within 0 to 2; the last branch is reached only with 0 to 2 maracas.
    if (centre)
        value = pickPose(kCentrePoses, std::min(maracas, 3) - 1, r);
    else if (maracas >= 3)
        value = pickPose(kPlainPoses, 3, r);
    else if (wilds >= 2)
        value = pickPose(kWildPoses, 0, r);
    else if (sevens >= 3)
        value = pickPose(kSevenPoses, 0, r);
    else if (sixes >= 4)
        value = pickPose(kSixPoses, 0, r);
    else if (ones >= 4)
        value = pickPose(kOnePoses, 0, r);
    else
        value = pickPose(kPlainPoses, maracas, r);
    if (!poseForced_)
        pose_.value = value;

    int32_t chosen = 0;
    for (int32_t c = 0; c < kCells && chosen < 3; ++c)
        if (engine_->cellSymbol(c) == kMaracas)
            pose_.cells[chosen++] = static_cast<uint32_t>(c);
    // Fills up to three cells with a random one from each row not yet represented. A lone maracas
    // in cell 4 gives 4, one of 0 to 2, then one of 6 to 8.
    for (int32_t row = 0; row < 3 && chosen < 3; ++row) {
        bool held = false;
        for (int32_t i = 0; i < chosen; ++i)
            held = held || static_cast<int32_t>(pose_.cells[i]) / 3 == row;
        if (!held)
            pose_.cells[chosen++] = static_cast<uint32_t>(row * 3) + main_->nextBelow(3);
    }
    // For these values a chosen centre cell goes last: 1, 4, 7 becomes 1, 7, 4.
    if (pose_.value >= 14)
        for (int32_t i = 0; i < 2; ++i)
            if (pose_.cells[i] == 4)
                std::swap(pose_.cells[i], pose_.cells[2]);
    pose_.flag = pose_.value != 0 ? 1 : 0;
}

void GameLogicMSC::applyPresetOutcome(int32_t preset, uint32_t* storedState)
{
    if (preset >= 0 && preset <= 2) {
        for (int32_t c = 0; c < kCells; ++c)
            engine_->setForcedStop(c, engine_->findStopForSymbol(c, kPresetCells[preset][c], 0));
        engine_->setStopForced(true);
        mainSpin();
        engine_->setStopForced(false);
        // mainSpin has drawn a pose from the generator; a fixed layout drops it.
        pose_ = MscPose{};
    } else if (preset == 3) {
        uint32_t state[18];
        // The state is saved before each spin, so on exit it is the one that leads to the
        // triggering spin, whose result stays on the core.
        do {
            std::copy(main_->getState(), main_->getState() + 18, state);
            mainSpin();
        } while (!isFeatureTriggered());
        if (storedState)
            std::copy(state, state + 18, storedState);
    }
}

TitleLogicHooks mosaicDePicoLogicHooks()
{
    TitleLogicHooks hooks;
    hooks.createCore = [](const GameLogicContext& context) -> TitleGameCore* { return new GameLogicMSC(context); };
    hooks.updateSlotDebug = &updateMosaicDePicoDebug;
    return hooks;
}

} // namespace app
