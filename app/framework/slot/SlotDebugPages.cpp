// The slot titles' automatic drivers: menu keys, auto play, forced stops, poses and the simulations.
#include "framework/slot/SlotDebugPages.h"

#include <cstring>

#include "framework/SlotLogic.h"
#include "framework/slot/SlotTitle.h"

namespace app {

namespace {

// Runs the AUTO SETTING drivers, which press inputs, force reel stops or play whole games at once.
// update does nothing until the page state is active; then it reads the menu keys and runs the one
// driver on the current menu line. Menu, item, counters and flags are kept in that state between
// frames, and the overlay draws from it. The playing drivers recognise the mode by its name and
// act through desk_.inject, while the simulations call the title's flow directly and do so only in
// bet reception.
constexpr std::uint32_t kTopUp = 1000, kSimulationTopUp = 100000;
constexpr std::int32_t kPoseKindLast = kPoseKindCount - 1;
constexpr std::int32_t kDupSelectPick = 1, kDupSequencePick = slot_input::Soft35, kDupPlayerPick = 182;

// The auto players' frame counters run over 0..12.
void advanceCounter(std::uint32_t& c) { c = c >= 12 ? 0 : c + 1; }

} // namespace

SlotDriver SlotDebugPages::driver() const
{
    const SlotDebugRow& row = title_.row();
    return s_.menu >= 0 && s_.menu < row.menuCount ? row.menu[s_.menu] : SlotDriver::None;
}

int SlotDebugPages::logicOfItem(const SlotDebugRow& row, std::int32_t item, int* reel)
{
    for (int l = 0; l < row.logicCount; ++l) {
        const SlotDebugLogicItems& items = row.logics[l];
        // Each logic owns one item for its switch and then one per reel. With first 1 and five
        // reels it owns items 1 to 6: item 1 gives -1 and item 4 gives reel 2. Without a match
        // *reel is left as it was.
        if (item >= items.first && item <= items.first + items.reels) {
            if (reel != nullptr)
                *reel = item - items.first - 1; // -1: the switch
            return l;
        }
    }
    return -1;
}

bool SlotDebugPages::modeIs(SlotMode mode) const
{
    const char* name = title_.modeName(mode);
    // Modes are compared by name; a mode for which the title has no name never matches.
    return name != nullptr && std::strcmp(desk_.modeName(), name) == 0;
}

bool SlotDebugPages::topUp(std::uint32_t medals)
{
    // Returns true only when medals were added. Most drivers then end their frame and press
    // nothing until the next one.
    if (desk_.credits() >= desk_.totalBet())
        return false;
    desk_.addMedals(medals);
    return true;
}

void SlotDebugPages::update()
{
    // Set by the overlay when it draws the AUTO SETTING page; until then no key is read here.
    if (s_.active == 0)
        return;
    menuKeys();
    switch (driver()) {
    case SlotDriver::AutoPlayNormal: autoPlayNormal(); break;
    case SlotDriver::SelectStopReel: selectStopReel(); break;
    case SlotDriver::AutoPlaySequence: autoPlaySequence(); break;
    case SlotDriver::SelectYokoku: selectYokoku(); break;
    case SlotDriver::SimulationMainSlot: simulate(false); break;
    case SlotDriver::SimulationBonusOnly: simulate(true); break;
    case SlotDriver::SimulationDupOnly: simulateDoubleUps(); break;
    case SlotDriver::None: break;
    }
}

void SlotDebugPages::menuKeys()
{
    const SlotDebugRow& row = title_.row();
    // The menu moves only while the driver is off, because Up and Down belong to the driver once
    // an item is on.
    if (s_.item == 0) {
        if (desk_.keyTriggered(debug_key::Up))
            s_.menu = s_.menu <= 0 ? row.menuCount - 1 : s_.menu - 1;
        else if (desk_.keyTriggered(debug_key::Down))
            s_.menu = s_.menu + 1 >= row.menuCount ? 0 : s_.menu + 1;
    }
    const bool left = desk_.keyTriggered(debug_key::Left), right = desk_.keyTriggered(debug_key::Right);
    // Asked after the menu has moved, so Left and Right act on the new line.
    switch (driver()) {
    case SlotDriver::SelectStopReel:
        if (left)
            s_.item = s_.item <= 0 ? row.lastItem : s_.item - 1;
        else if (right)
            s_.item = s_.item >= row.lastItem ? 0 : s_.item + 1;
        break;
    case SlotDriver::SelectYokoku:
        // With only two states, either key flips the switch.
        if (left || right)
            s_.item = s_.item != 0 ? 0 : 1;
        break;
    default:
        if (left)
            s_.item = 0;
        else if (right)
            s_.item = 1;
        break;
    }
}

void SlotDebugPages::autoPlayNormal()
{
    advanceCounter(s_.counters[0]);
    // The order matters: medals are added only when the driver is on and the system menu is
    // closed, and a frame that adds them presses nothing.
    if (s_.item == 0 || desk_.systemMenuOpen() || topUp(kTopUp))
        return;
    if (modeIs(SlotMode::BetStartRecept)) {
        desk_.inject(slot_input::Start);
        // A new bet allows one double-up again.
        s_.dupTaken = 0;
    } else if (modeIs(SlotMode::SlotSpin) || modeIs(SlotMode::Feature)) {
        desk_.inject(slot_input::Start);
    } else if (modeIs(SlotMode::DupSelect)) {
        // The double-up once after each bet, then collect.
        const bool take = title_.row().autoPlayDoublesUp && s_.dupTaken == 0;
        desk_.inject(take ? kDupSelectPick : slot_input::Start);
        s_.dupTaken = 1;
    } else if (modeIs(SlotMode::DupPlayerSelect)) {
        desk_.inject(kDupPlayerPick);
    } else if (modeIs(SlotMode::AttendantPay)) {
        desk_.inject(slot_input::ResetKey);
    } else if (const std::int32_t own = title_.ownModeInput(desk_.modeName(), s_.counters[0]); own >= 0) {
        // A negative answer from the title means that nothing is to be pressed in this mode now.
        desk_.inject(own);
    }
}

void SlotDebugPages::forceCurrentStops(bool on)
{
    for (int l = 0; l < title_.row().logicCount; ++l)
        if (SlotLogic* logic = title_.logic(l)) {
            // The stops are copied before forcing goes on, so the reels are held where they stand.
            // Switching off leaves the stored stops as they are, ready for the next time.
            if (on)
                for (std::int32_t r = 0; r < logic->reelCount(); ++r)
                    logic->setForcedStop(r, logic->getStop(r));
            logic->setStopForced(on);
        }
}

void SlotDebugPages::selectStopReel()
{
    if (s_.item < 1)
        return;
    const SlotDebugRow& row = title_.row();
    if (desk_.keyTriggered(debug_key::C))
        forceCurrentStops(true);
    if (row.setBonusKey && desk_.keyTriggered(debug_key::One))
        if (SlotLogic* main = title_.logic(0)) {
            // The main logic's other reels keep whatever stop was forced on them before.
            for (std::int32_t r : {0, 1, 3})
                main->setForcedStop(r, 8);
            main->setStopForced(true);
        }
    // Comes after C and 1, so O wins when they are pressed in the same frame.
    if (desk_.keyTriggered(debug_key::O))
        forceCurrentStops(false);

    const bool up = desk_.keyTriggered(debug_key::Up), down = desk_.keyTriggered(debug_key::Down);
    if (!up && !down)
        return;
    int reel = -1;
    const int l = logicOfItem(row, s_.item, &reel);
    SlotLogic* logic = l >= 0 ? title_.logic(l) : nullptr;
    if (logic == nullptr)
        return;
    if (reel < 0) {
        // On the switch item Up and Down do the same: they flip the forcing.
        logic->setStopForced(!logic->isStopForced());
        return;
    }
    if (reel >= logic->reelCount())
        return;
    const std::int32_t length = logic->reelLength(reel);
    if (length <= 0)
        return;
    // Up goes one stop back and Down one forward, with a wrap at both ends: on a strip of 20, Up
    // from 0 gives 19 and Down from 19 gives 0.
    std::int32_t stop = logic->forcedStop(reel) + (up ? -1 : 1);
    if (stop < 0)
        stop = length - 1;
    else if (stop >= length)
        stop = 0;
    logic->setForcedStop(reel, stop);
}

void SlotDebugPages::autoPlaySequence()
{
    if (s_.item == 0)
        return;
    if (title_.row().sequenceTopsUpInAttract && modeIs(SlotMode::AdvertiseWait)) {
        // In the attract wait medals are added without looking at the credit, and the frame ends
        // there.
        desk_.addMedals(kTopUp);
        return;
    }
    if (topUp(kTopUp))
        return;
    if (modeIs(SlotMode::BetStartRecept)) {
        desk_.inject(slot_input::Start);
        // One combination per game: the core's counter walks every stop combination once,
        // each reel's place value the product of the strip lengths to its right.
        if (s_.sequenceStepped == 0) {
            // Bet reception can last several frames; the flag keeps this to one step until a spin
            // or a mode of the title's own clears it.
            title_.advanceStopSequence();
            s_.sequenceStepped = 1;
        }
    } else if (modeIs(SlotMode::SlotSpin) || modeIs(SlotMode::Feature)) {
        desk_.inject(slot_input::Start);
        s_.sequenceStepped = 0;
    } else if (modeIs(SlotMode::DupSelect)) {
        desk_.inject(kDupSequencePick);
    } else if (modeIs(SlotMode::AttendantPay)) {
        desk_.inject(slot_input::ResetKey);
    } else if (const std::int32_t own = title_.ownModeInput(desk_.modeName(), s_.counters[1]); own >= 0) {
        desk_.inject(own);
        s_.sequenceStepped = 0;
    }
    // Not reached on frames that are off or add medals, so this counter stands still there, unlike
    // the one in autoPlayNormal.
    advanceCounter(s_.counters[1]);
}

void SlotDebugPages::selectYokoku()
{
    if (s_.item == 0) {
        title_.setPoseForcing(false, s_.poseKind);
        return;
    }
    if (desk_.keyTriggered(debug_key::Up))
        s_.poseKind = s_.poseKind <= 0 ? kPoseKindLast : s_.poseKind - 1;
    else if (desk_.keyTriggered(debug_key::Down) && s_.poseKind < kPoseKindLast)
        ++s_.poseKind;
    // Sent on each frame while the item is on, so a change of pose takes effect at once.
    title_.setPoseForcing(true, s_.poseKind);
}

std::uint32_t SlotDebugPages::gameWin()
{
    // Relies on playSimulatedGame having found the flow not null.
    SlotTitle& flow = *title_.flow();
    std::uint32_t win = flow.spinWin();
    if (flow.isFeatureTriggered())
        win += title_.playFeatureAtOnce();
    return win;
}

void SlotDebugPages::playSimulatedGame(bool withDoubleUp)
{
    SlotTitle* flow = title_.flow();
    if (flow == nullptr)
        return;
    // Clears the previous game's win before the new game starts.
    flow->cabinet().setGameWin(0);
    flow->startGame();
    // The main spin's win and meters before a feature played at once changes the core's state,
    // as in play.
    flow->cabinet().setGameWin(flow->spinWin());
    flow->recordMainSpin();
    // Replaces the main spin's win with the total including a feature, which is what the double-up
    // below looks at.
    flow->cabinet().setGameWin(gameWin());
    // A double-up only ever stakes the win of a game that was bet, and only when the game
    // offers it for that win (DOUBLE UP GAME on, the win within DOUBLE UP TRY LIMIT): one try
    // with LEFT.
    if (withDoubleUp && flow->cabinet().gameWin() != 0 && flow->chooseAfterWinMode() == SlotMode::DupSelect) {
        flow->setDupPick(kDupSelectPick);
        flow->startDoubleUpRound(false);
        flow->settleDoubleUpRound();
    }
    // These come after the double-up is settled, so the meters see the finished game.
    flow->recordFeatureMeters();
    flow->recordDoubleUpMeters();
    flow->recordGameMeters(false);
}

void SlotDebugPages::simulate(bool bonusOnly)
{
    if (s_.item == 0 || title_.flow() == nullptr)
        return;
    if (modeIs(SlotMode::AdvertiseWait)) {
        topUp(kTopUp);
        return;
    }
    if (modeIs(SlotMode::AttendantPay)) {
        desk_.inject(slot_input::ResetKey);
        return;
    }
    // Whole games replace the stored game: never while one is in play.
    if (!modeIs(SlotMode::BetStartRecept))
        return;
    // Here the frame that adds medals plays no games; the main simulation tops up inside the loop
    // and plays on.
    if (bonusOnly && topUp(kTopUp))
        return;
    SlotLogic* main = title_.logic(0);
    for (std::uint32_t g = 0; g < kGamesPerFrame; ++g) {
        // At the limit the driver switches itself off through the item, even in the middle of a
        // frame's batch.
        if (!bonusOnly && title_.playedGames() >= kMainLimit) {
            s_.item = 0;
            return;
        }
        if (bonusOnly && main != nullptr) {
            // Each reel's top cell (cell = reel) on its own bonus symbol 8 + reel.
            for (std::int32_t r = 0; r < main->reelCount(); ++r)
                main->setForcedStop(r, main->findStopForSymbol(r, std::uint32_t(8 + r), 0));
            main->setStopForced(true);
        } else {
            topUp(kSimulationTopUp);
        }
        // One top-up adds a fixed amount; if that still doesn't cover the bet, the batch ends
        // instead of playing a game without the credit for it.
        if (desk_.credits() < desk_.totalBet())
            return;
        playSimulatedGame(false);
    }
}

void SlotDebugPages::simulateDoubleUps()
{
    if (s_.item == 0 || title_.flow() == nullptr)
        return;
    if (modeIs(SlotMode::AdvertiseWait)) {
        topUp(kTopUp);
        return;
    }
    if (modeIs(SlotMode::AttendantPay)) {
        desk_.inject(slot_input::ResetKey);
        return;
    }
    // Whole games replace the stored game: never while one is in play.
    if (!modeIs(SlotMode::BetStartRecept))
        return;
    for (std::uint32_t g = 0; g < kGamesPerFrame; ++g) {
        // The limit counts double-ups and not games, so games that win nothing or offer no
        // double-up don't bring the end closer.
        if (title_.doubleUpPlayedGames() >= kDoubleUpLimit) {
            s_.item = 0;
            return;
        }
        topUp(kTopUp);
        if (desk_.credits() < desk_.totalBet())
            return;
        playSimulatedGame(true);
    }
}

} // namespace app
