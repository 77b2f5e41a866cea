// Recomputing a MosaicDePico game from its stored generator state, on the live core or on one of its own.
#include <algorithm>

#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"

namespace app {

namespace {

// Replays a stored game by setting the generator and running the core's own spins again, so stops,
// links and wins come out as they did in play. computeWholeGame does the work: the main spin, then
// free spins that each mark maracas, refresh the links and relink the strips, with one record per
// spin. It leaves the core either inside the feature or back on the main result. The running total
// is passed by reference and grows from record to record. recomputeStoredGame runs this on a
// private core; resumeStoredGame runs it on the live one and puts the live generators back.
MscSpinRecord recordOf(const GameLogicMSC& core, uint32_t left, const uint8_t* linked, uint32_t& running)
{
    MscSpinRecord r;
    r.freeSpinsLeft = left;
    std::copy(linked, linked + GameLogicMSC::kCells, r.linked);
    const SlotLogic& e = core.mainEngine();
    for (int32_t c = 0; c < GameLogicMSC::kCells; ++c)
        r.symbols[c] = e.cellSymbol(c);
    r.lineWin = e.totalLineWin(1);
    r.anyWin = e.totalScatterWin(1);
    running += r.lineWin + r.anyWin;
    r.runningTotal = running;
    return r;
}

} // namespace

// Puts strip D on the linked cells and gives them all the core's one linked stop, so they show the
// same symbol. The other cells keep their stops, which have to be read before the strips are
// reloaded.
void relinkCells(GameLogicMSC& core)
{
    SlotLogic& e = *core.engine_;
    int32_t stops[GameLogicMSC::kCells];
    for (int32_t c = 0; c < GameLogicMSC::kCells; ++c)
        stops[c] = e.getStop(c);
    core.reloadLinkedStrips(core.linked_);
    for (int32_t c = 0; c < GameLogicMSC::kCells; ++c)
        e.setStop(c, core.linked_[c] == 1 ? static_cast<int32_t>(core.linkedStop_) : stops[c]);
    // Loading the strips put every reel on stop 0: the window follows the stops put back, so a
    // resumed feature shows the spin it stopped after, not the strips' first stops.
    e.updateWindow();
}

// The order matters: the main stops count on the normal strips, and loading strips resets the
// stops, so strips come first, stops second and scoring last.
void restoreMainResult(GameLogicMSC& core)
{
    core.reapplyPayoutSetting();
    core.restoreMainStops();
    core.score();
}

// A negative maxFreeSpins plays the feature to its end, 0 stops after the main spin with the first
// free spins still to play, and a positive number stops after that many.
void computeWholeGame(GameLogicMSC& core, int32_t maxFreeSpins, const uint32_t* storedState,
                      std::vector<MscSpinRecord>* records)
{
    if (records)
        records->clear();
    // Word 0 is the generator's index and says nothing about whether a state was stored; words 1
    // to 17 all being 0 means there is none, and the fixed seed is used.
    bool anyWord = false;
    for (int32_t i = 1; i <= 17; ++i)
        anyWord = anyWord || storedState[i] != 0;
    if (anyWord)
        core.random().setState(storedState); // an index of 17 or more restores as 0
    else
        core.random().seed(GameLogicMSC::kFreshStateSeed);

    // The main spin plays the normal strips even when the core was left inside a feature.
    core.reapplyPayoutSetting();
    uint8_t linked[GameLogicMSC::kCells] = {};
    core.mainSpin();
    const bool triggered = core.isFeatureTriggered();
    uint32_t running = 0;
    const MscSpinRecord main = recordOf(core, triggered ? GameLogicMSC::kFirstFreeSpins : 0, linked, running);
    if (records)
        records->push_back(main);
    if (!triggered)
        return;
    core.setFreeSpinsLeft(GameLogicMSC::kFirstFreeSpins);
    if (maxFreeSpins == 0)
        return;

    core.getLinkedFlags(linked);
    core.reloadLinkedStrips(linked);
    uint32_t left = GameLogicMSC::kFirstFreeSpins;
    int32_t played = 0;
    while (left > 0) {
        core.freeSpin();
        uint8_t shown[GameLogicMSC::kCells];
        // The spin just played costs one and each new maracas adds one: 5 left and 2 maracas give
        // 6.
        left = left - 1 + static_cast<uint32_t>(core.markMaracas(shown));
        // The record takes the links the spin was played with, so it must come before the flags
        // are refreshed for the next spin.
        const MscSpinRecord r = recordOf(core, left, linked, running);
        if (records)
            records->push_back(r);
        core.getLinkedFlags(linked);
        relinkCells(core);
        ++played;
        if (maxFreeSpins > 0 && played >= maxFreeSpins) {
            // With spins left the core stays on its linked strips, ready for the next one. If the
            // limit falls on the last spin, the feature is closed as usual below.
            if (left != 0) {
                core.setFreeSpinsLeft(left);
                return;
            }
            break;
        }
    }
    restoreMainResult(core);
    core.setFreeSpinsLeft(0);
}

std::vector<MscSpinRecord> recomputeStoredGame(int32_t payoutChoice, uint32_t bet, int32_t maxFreeSpins,
                                               const uint32_t* storedState)
{
    // The seed 0 has no effect on the result, since computeWholeGame sets the generator before the
    // first draw.
    GameLogicMSC scratch(0, payoutChoice);
    scratch.setBet(bet);
    std::vector<MscSpinRecord> records;
    computeWholeGame(scratch, maxFreeSpins, storedState, &records);
    return records;
}

void resumeStoredGame(GameLogicMSC& core, int32_t freeSpinsPlayed, const uint32_t* storedState,
                      std::vector<MscSpinRecord>* records)
{
    // Copies are needed because the replay overwrites both generators.
    uint32_t live[18], liveFree[18];
    std::copy(core.random().getState(), core.random().getState() + 18, live);
    std::copy(core.freeSpinRandom().getState(), core.freeSpinRandom().getState() + 18, liveFree);
    // A negative count becomes 0 here, as computeWholeGame would take it as the whole feature.
    computeWholeGame(core, freeSpinsPlayed < 0 ? 0 : freeSpinsPlayed, storedState, records);
    core.random().setState(live);
    // With free spins left, their generator must stay where the replay put it, so the next free
    // spin continues the stored game.
    if (core.freeSpinsLeft() == 0)
        core.freeSpinRandom().setState(liveFree);
}

} // namespace app
