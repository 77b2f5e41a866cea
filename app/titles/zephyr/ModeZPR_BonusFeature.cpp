// Zephyr's bonus feature: the mini-slot of each reel showing its bonus symbol, its award and the pools.
#include <algorithm>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameEventManager.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/slot/SlotDisplayWait.h"
#include "media/GameSound.h"
#include "zephyr/EventZPR_BonusFeature.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_HitSmoke.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/SlotDataZephyr.h"
#include "zephyr/ZephyrModes.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {

// Frames of the feature's presentations at 30 a second, for the waits on a display that is
// missing or not ready (SlotDisplayWait.h): the odds opening and closing, the mini reels'
// highlight, and the three mini reels stopping 45 frames apart.
constexpr std::uint32_t kPanelOpen = 30, kHighlight = 15, kMiniReels = 3 * 45 + 10, kPanelClose = 30,
                        kDemoEnd = 150;
constexpr const char* kEvent = "EventZPR_BonusFeature";
// kMessageEmpty and the two constants after this enum are numbers for showMessage(), not for
// playSound().
enum Sound : std::uint32_t {
    kBgm = 6, kBgmEnd = 7, kMessageEmpty = 0, kDrumRoll = 20, kRollEnd = 21, kJackpot = 24, kWinLong = 32,
    kWinShort = 33
};
constexpr std::uint32_t kBonusPays = 17, kDemonstration = 18;

// Null when the manager or the object is missing, has another type or is not started; the callers
// here test for it. The lookup is repeated at each use, so no pointer is kept after its scene has
// gone.
template <class T> T* object(const char* name)
{
    GameObjectManager* objects = objectManager();
    auto* o = dynamic_cast<T*>(objects != nullptr ? objects->find(name) : nullptr);
    // Only a started object shows anything; until then the waits run on their frame counts.
    return o != nullptr && o->state() == GameObject::kStarted ? o : nullptr;
}

ObjectZPR_BonusOdds* odds() { return object<ObjectZPR_BonusOdds>("ObjectZPR_BonusOdds"); }
ObjectZPR_BigBonusOdds* bigOdds() { return object<ObjectZPR_BigBonusOdds>("ObjectZPR_BigBonusOdds"); }
ObjectZPR_BackSmoke* backSmoke() { return object<ObjectZPR_BackSmoke>("ObjectZPR_BackSmoke"); }
ObjectZPR_HitSmoke* hitSmoke() { return object<ObjectZPR_HitSmoke>("ObjectZPR_HitSmoke"); }
ObjectBigWin* bigWin() { return object<ObjectBigWin>("ObjectBigWin"); }
ObjectButtomFrame* bottomFrame() { return object<ObjectButtomFrame>("ObjectButtomFrame"); }
constexpr std::uint32_t kWinDisplay = 3, kBigMultiple = 10;
// The game frame's buttons that stay off while the feature plays.
constexpr std::uint32_t kLockedButtons[] = {4, 6, 7};
constexpr std::int32_t kReels = 5;

EventZPR_BonusFeature* bonusEvent()
{
    GameEventManager* events = eventManager();
    return dynamic_cast<EventZPR_BonusFeature*>(events != nullptr ? events->find(kEvent) : nullptr);
}

// Both odds displays as one wait: ended when both have, absent when either is. Displays that
// were not both started when the step began missed the animation the step started on them
// (one that never played never ends), so the step keeps their frame count even once they are.
DisplayState bothDisplays(bool startedWithStep, bool (ObjectZPR_BonusOdds::*main)() const,
                          bool (ObjectZPR_BigBonusOdds::*upper)() const)
{
    ObjectZPR_BonusOdds* o = odds();
    ObjectZPR_BigBonusOdds* b = bigOdds();
    if (o == nullptr || b == nullptr)
        return DisplayState::Absent;
    if (!startedWithStep)
        return DisplayState::NotReady;
    return (o->*main)() && (b->*upper)() ? DisplayState::Ended : DisplayState::Running;
}

} // namespace

std::uint32_t bonusOddsRows(const SlotLogic& mini, std::uint32_t m, std::uint32_t bet, std::uint32_t out[10])
{
    std::uint32_t n = 0;
    const auto row = [&](std::int32_t r) { return mini.payRowValue(r); };
    // The top row is the combination that isMiniJackpot() tests.
    out[n++] = (m == 1 ? mini.scatterPay(0, 4) : row(0)) * bet;
    if (m == 1) {
        // Line and scatter pays alternate at the top of this list. hitBonusOddsRow() relies on the
        // same order, so a change here needs the same one there. With the top row this fills the
        // ten places of out.
        const std::uint32_t pays[9] = {row(0), mini.scatterPay(1, 4), row(1), mini.scatterPay(2, 4), row(2), row(3),
                                       row(4), row(5), row(6)};
        for (std::uint32_t p : pays)
            out[n++] = p * bet;
        return n;
    }
    const std::uint32_t last = m == 4 ? 8 : 9;
    for (std::uint32_t k = 1; k <= last; ++k) {
        // Mini-slot 4 shows one row for pay rows 6 to 11, which hitBonusOddsRow() maps to 6: k = 7
        // and 8 take pay rows 12 and 13.
        const std::int32_t r = m == 4 && k >= 7 ? std::int32_t(k) + 5 : std::int32_t(k);
        // Ends at the first missing or zero pay, so rows 0 to n - 1 are filled without a gap.
        if (r >= mini.payRowCount() || row(r) == 0)
            break;
        out[n++] = row(r) * bet;
    }
    return n;
}

std::int32_t hitBonusOddsRow(const SlotLogic& mini, std::uint32_t m)
{
    // A line that pays nothing counts as no hit, whatever row it names.
    const std::int32_t r = mini.lineWin(0, 1) != 0 ? mini.lineWinRow(0) : -1;
    if (m == 1) {
        // Follows the order of bonusOddsRows(): pay row 0 stands at 1, row 1 at 3, and from row 2
        // on at r + 3, so row 6 is the last at 9. A line hit is taken before a scatter hit.
        if (r >= 0)
            return r == 0 ? 1 : r == 1 ? 3 : r + 3;
        // A full scatter group g stands at 2g: groups 0, 1 and 2 at odds rows 0, 2 and 4.
        for (std::int32_t g = 0; g < 3 && g < mini.scatterGroupCount(); ++g)
            if (mini.scatterCount(g) == 4)
                return 2 * g;
        return -1;
    }
    // Pay row 9 gives odds row 6, and pay row 13 gives 13 - 5 = 8.
    if (m == 4 && r >= 6)
        return r <= 11 ? 6 : r - 5;
    return r;
}

ModeZPR_BonusFeature::ModeZPR_BonusFeature() : ModeZPR_BonusFeature(false) {}

ModeZPR_BonusFeature::ModeZPR_BonusFeature(bool demo)
    : SlotFlowMode(heldTitle(), 1, 11), demo_(demo)
{
    showsAdverts_ = demo; // the demonstration's advert scenes go on under its feature
}

ObjectAccessZPR& ModeZPR_BonusFeature::objects()
{
    return static_cast<ZephyrSlotTitle&>(title()).objects();
}

bool ModeZPR_BonusFeature::load()
{
    objects().findObjects();
    lampsOff();
    cab().setLamp(slot_input::LampStart, 1);
    cab().setBetButtonTexts(20);
    if (GameEventManager* events = eventManager()) {
        GameEvent* event = events->getOrCreate(kEvent);
        addEvent(event != nullptr ? event : events->find(kEvent));
    }
    count_ = 0;
    for (std::uint32_t i = 0; i < 5; ++i) {
        award_[i] = 0;
        cells_[i] = 0;
        jackpot_[i] = false;
    }
    GameLogicZPR* core = ZephyrSlotTitle::core();
    auto b = ZephyrSlotTitle::blocks();
    maxTotalBet_ = zephyr_ops::jackpotTotalBet();
    if (demo_) {
        // The demonstration plays at the jackpot bet and with the pools at their seeds; it takes
        // no stored bet, win or pool.
        totalBet_ = maxTotalBet_;
        startWin_ = core != nullptr ? core->mainLineWin(5, 20) : 0;
        for (std::uint32_t i = 0; i < 5; ++i)
            pool_[i] = BackupZPR_Common::getPoolSeed(i);
    } else if (b) {
        totalBet_ = b->common.getTotalBet();
        startWin_ = b->common.getValue13();
        rateIndex_ = b->common.getRateIndex();
        // Read, not yet written: a feature cut off before its end pays the same pools again.
        for (std::uint32_t i = 0; i < 5; ++i)
            pool_[i] = b->title.getPool(i, rateIndex_);
    }
    // The count-up goes on from the main game's win: shown_ runs after target_ as awards are
    // added.
    shown_ = target_ = startWin_;
    return true;
}

bool ModeZPR_BonusFeature::unload()
{
    if (GameEventManager* events = eventManager())
        events->release(kEvent);
    return SlotFlowMode::unload();
}

// Lists the bonus symbol cells reel by reel, row 0 first; list_ and cells_ run in parallel, and
// index_ walks both. A symbol on reel 2 in row 1 gives cell 1 * 5 + 2 = 7. Without a core the list
// is empty and the feature goes straight to its end.
void ModeZPR_BonusFeature::buildBonusList()
{
    count_ = 0;
    GameLogicZPR* core = ZephyrSlotTitle::core();
    if (!core)
        return;
    const SlotLogic& main = core->mainSlot();
    for (std::int32_t reel = 0; reel < 5; ++reel)
        for (std::int32_t row = 0; row < 3 && count_ < 5; ++row)
            if (main.cellSymbol(row * 5 + reel) == zephyr::kFirstBonusSymbol + std::uint32_t(reel)) {
                list_[count_] = reel;
                cells_[count_++] = row * 5 + reel;
            }
}

void ModeZPR_BonusFeature::onStart()
{
    ObjectAccessZPR& o = objects();
    o.findObjects();
    title().showMessage(demo_ ? kDemonstration : kMessageEmpty);
    if (ObjectButtomFrame* f = bottomFrame()) {
        f->clearDisplayFlags();
        if (!demo_)
            f->setDisplayVisible(kWinDisplay, true);
    }
    index_ = 0;
    buildBonusList();
    if (ObjectGameFrame* g = o.gameFrame()) {
        g->setButtonsShown(0);
        for (std::uint32_t b : kLockedButtons)
            g->setButtonEnabled(b, false);
    }
    if (ObjectButtomFrame* f = o.buttomFrame())
        f->setButtonVisible(0, false);
    GameLogicZPR* core = ZephyrSlotTitle::core();
    // The boxes of step 8 are placed by cell, so the symbols have to stand on the window that
    // buildBonusList() read.
    if (ObjectZPR_SlotSymbol* symbols = o.slotSymbol(); symbols != nullptr && core != nullptr)
        for (std::int32_t r = 0; r < kReels; ++r)
            symbols->setReelResult(core->mainSlot(), r);
}

// Both displays get the same rows: the top row is the progressive when the bet qualifies.
void ModeZPR_BonusFeature::fillBonusOdds(std::int32_t m)
{
    ObjectZPR_BonusOdds* o = odds();
    ObjectZPR_BigBonusOdds* b = bigOdds();
    GameLogicZPR* core = ZephyrSlotTitle::core();
    SlotLogic* mini = core != nullptr ? core->miniSlot(m) : nullptr;
    if (mini == nullptr)
        return;
    const bool qualified = totalBet_ == maxTotalBet_;
    const auto progressive = std::uint32_t(BackupZPR_Common::scalePoolValue(pool_[m], 2));
    std::uint32_t rows[10] = {};
    const std::uint32_t n = bonusOddsRows(*mini, std::uint32_t(m), totalBet_, rows);
    if (o != nullptr) {
        o->setBonusCell(std::uint32_t(cells_[index_]));
        // Cleared first, so a setting left from an earlier feature does not stay when the bet does
        // not qualify.
        o->setProgressiveQualified(false);
    }
    if (b != nullptr) {
        b->selectBonus(std::uint32_t(m));
        b->setProgressiveQualified(false);
    }
    for (std::uint32_t r = 0; r < n; ++r) {
        if (o != nullptr)
            o->setOddsValue(r, rows[r]);
        if (b != nullptr)
            b->setOddsValue(r, rows[r]);
    }
    if (qualified) {
        if (o != nullptr) {
            o->setProgressiveValue(progressive);
            o->setProgressiveQualified(true);
        }
        if (b != nullptr)
            b->setProgressiveQualified(true);
    }
    // Unlike the main display, the upper one gets the pool's value even when the bet does not
    // qualify.
    if (b != nullptr)
        b->setProgressiveValue(progressive);
}

void ModeZPR_BonusFeature::highlightBonusOddsRow(std::int32_t m)
{
    GameLogicZPR* core = ZephyrSlotTitle::core();
    SlotLogic* mini = core != nullptr ? core->miniSlot(m) : nullptr;
    // The row number is in the order of bonusOddsRows(), in which both displays were filled; -1
    // leaves both without a highlight.
    const std::int32_t row = mini != nullptr ? hitBonusOddsRow(*mini, std::uint32_t(m)) : -1;
    if (row < 0)
        return;
    if (ObjectZPR_BonusOdds* o = odds())
        o->highlightOddsRow(std::uint32_t(row));
    if (ObjectZPR_BigBonusOdds* b = bigOdds())
        b->highlightOddsRow(std::uint32_t(row));
}

// The core again holds the last real game and the demo's sounds end; credit and waiting coins
// are announced again.
void ModeZPR_BonusFeature::endDemoPlay()
{
    title().restoreLastGame();
    stopAllSounds();
    if (cab().hasPlayableCredit())
        cab().playCueByName("COININ");
    if (cab().exchangeCoins() > 0)
        cab().playCueByName("SE_100YEN_IN");
}

// The demo ends at a touch or with credit.
bool ModeZPR_BonusFeature::leaveDemo()
{
    const bool leave = hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey);
    const bool credit = cab().hasPlayableCredit() || cab().exchangeCoins() > 0;
    if (!leave && !credit)
        return false;
    endDemoPlay();
    // A touch or the reset key wins over credit: with both, the mode goes to AdvertiseWait and not
    // to BetStartRecept.
    request(leave ? SlotMode::AdvertiseWait : SlotMode::BetStartRecept);
    return true;
}

void ModeZPR_BonusFeature::update()
{
    if (demo_ && leaveDemo()) {
        step_.advance();
        return;
    }
    updateLockouts();
    // Put out in each frame and lit again below, so the START lamp is on just while a press can
    // land the mini reels.
    lampsOff();
    if (skipArmed_)
        cab().setLamp(slot_input::LampStart, 1);
    steps();
    if (ObjectButtomFrame* f = bottomFrame(); f != nullptr && !demo_)
        f->setDisplayValue(kWinDisplay, shown_);
    finishFrame(); // the events, then the scenes
}

// Steps 2 to 8 run once for each listed mini-slot: panels open, highlight, reels, award, count-up,
// pause, panels close. Step 9 follows for the demonstration or a big win, and step 10 stores the
// result and leaves. Steps 2, 3, 4 and 8 start their displays at frames() == 0 and then wait.
void ModeZPR_BonusFeature::steps()
{
    GameLogicZPR* core = ZephyrSlotTitle::core();
    // This is -1 with an empty list; step 1 then goes straight to step 8, which leaves out its
    // display work and its wait.
    const std::int32_t m = index_ < count_ ? list_[index_] : -1;
    // Also disarms the skip, so START acts on the mini reels in step 4 alone.
    const auto change = [this](std::int32_t next) {
        setStep(next);
        skipArmed_ = false;
    };
    // Taken before the step starts its animations and kept for its whole length, as bothDisplays()
    // needs it.
    if (frames() == 0)
        displaysWithStep_ = odds() != nullptr && bigOdds() != nullptr;
    switch (step()) {
    case 1:
        title().playSound(kBgm);
        change(count_ == 0 ? 8 : 2);
        break;
    case 2:
        if (frames() == 0) {
            fillBonusOdds(m);
            if (ObjectZPR_BonusOdds* o = odds())
                o->showOdds(true);
            if (ObjectZPR_SlotSymbol* symbols = objects().slotSymbol())
                symbols->setBonusSymbolsShown(m, false);
            if (ObjectZPR_BigBonusOdds* b = bigOdds())
                b->showBigOdds(true);
            // The pay table moves once for the whole feature: slid with false here for the first
            // mini-slot, and with true in step 8 as the last one closes.
            if (ObjectZPR_PayTable* table = objects().payTable(); table != nullptr && index_ == 0)
                table->slidePayTable(false);
            if (ObjectZPR_BackSmoke* s = backSmoke())
                s->playReelSmoke(true, std::uint32_t(m));
            title().playSound(kDrumRoll);
        }
        if (isDisplayWaitOver(bothDisplays(displaysWithStep_, &ObjectZPR_BonusOdds::isPanelEnded,
                                           &ObjectZPR_BigBonusOdds::isMoveEnded),
                              frames(), kPanelOpen)) {
            title().stopSound(kDrumRoll);
            title().playSound(kRollEnd);
            change(3);
        }
        break;
    case 3:
        if (frames() == 0) {
            if (ObjectZPR_BonusOdds* o = odds())
                o->playMiniHighlight();
            if (ObjectZPR_BigBonusOdds* b = bigOdds())
                b->playMiniHighlight();
        }
        if (isDisplayWaitOver(bothDisplays(displaysWithStep_, &ObjectZPR_BonusOdds::isMiniHighlightEnded,
                                           &ObjectZPR_BigBonusOdds::isMiniHighlightEnded),
                              frames(), kHighlight))
            change(4);
        break;
    case 4: {
        EventZPR_BonusFeature* event = bonusEvent();
        if (frames() == 0) {
            if (event != nullptr) {
                event->setBonusReel(std::uint32_t(m));
                // The reel is set before state 5 starts the event; state 3, tested below, is its
                // end.
                event->setState(5);
            }
            skipArmed_ = true;
            if (ObjectZPR_BonusOdds* o = odds())
                o->setMiniHighlight(true);
            if (ObjectZPR_BigBonusOdds* b = bigOdds())
                b->setMiniHighlight(true);
        }
        // START lands the mini reels at once on the result drawn at the game's start.
        if (skipArmed_ && hit(slot_input::Start) && (event == nullptr || event->skipMiniReels()))
            skipArmed_ = false;
        // The event is updated in finishFrame(), after this step, so its end is looked for from
        // frame 1 on. Without an event the step lasts 3 * 45 + 10 = 145 frames, or ends at once on
        // START, since a disarmed skip passes the full count.
        const bool done = event != nullptr ? event->state() == 3 && frames() > 0
                                           : isDisplayWaitOver(DisplayState::Absent, skipArmed_ ? frames() : kMiniReels,
                                                               kMiniReels);
        if (done)
            change(5);
        break;
    }
    case 5:
        if (frames() >= 10 && core && m >= 0) {
            // The meter starts exactly at the sum so far, so the count below ends at the new
            // target_.
            countBase_ = shown_ = target_;
            std::uint32_t divisor = 30;
            // A pool standing at its seed (the demo's always does) resets to the same value: the
            // hit is the mini-slot's, not a change of the pool.
            jackpot_[m] = totalBet_ == maxTotalBet_ && core->isMiniJackpot(m);
            // A won pool changes in this mode's own copy; the stored pools follow in step 10
            // together with the awards.
            const std::uint32_t award = zephyr_ops::miniAward(*core, m, totalBet_, pool_[m]);
            if (jackpot_[m]) {
                // The won pool starts again from its reset value on the frame at once.
                if (ObjectZPR_ReelFrame* frame = objects().reelFrame())
                    for (std::int32_t i = 0; i < ObjectZPR_ReelFrame::kPools; ++i)
                        frame->setProgressiveValueImmediate(
                            i, std::uint32_t(BackupZPR_Common::scalePoolValue(pool_[i], 2)));
                if (ObjectZPR_HitSmoke* s = hitSmoke())
                    s->playReelSmoke(true, std::uint32_t(m));
                if (!demo_)
                    divisor = 150;
                title().playSound(kJackpot);
            }
            award_[m] = award;
            target_ += award;
            countUp_ = 0;
            // The count takes about divisor frames: 600 / 30 adds 20 a frame for 30 frames, 100 /
            // 30 adds 3 for 34. An award below the divisor would give 0 and the count would not
            // end, so at least 1 is added.
            countStep_ = std::max<std::uint32_t>(award / divisor, 1);
            if (!demo_)
                title().showMessage(kMessageEmpty);
            ObjectZPR_BonusOdds* o = odds();
            if (o != nullptr)
                o->setBonusWinMeterVisible(std::uint32_t(m), award != 0);
            if (award != 0) {
                if (o != nullptr)
                    o->setBonusWinValue(std::uint32_t(m), 0);
                highlightBonusOddsRow(m);
                // Whole multiples count: at a bet of 50, an award of 499 gives 9 and starts
                // nothing, 500 gives 10. Step 6 repeats this test to stop the animation, so the
                // two must agree.
                if (!demo_ && totalBet_ != 0 && award / totalBet_ >= kBigMultiple)
                    if (ObjectButtomFrame* f = bottomFrame())
                        f->startPlayAnimation();
                title().playSound(kWinLong);
                change(6);
            } else {
                // An award of 0 passes over step 6: no win sound was started and there is nothing
                // to count.
                change(7);
            }
        }
        break;
    case 6:
        // Cut to the award, since the last addition may overshoot: with 99 of 100 counted and a
        // step of 3 it ends at 100. shown_ is the base plus this part, so a base of 200 ends at
        // 300.
        countUp_ = std::min(award_[m], countUp_ + countStep_);
        shown_ = countBase_ + countUp_;
        if (ObjectZPR_BonusOdds* o = odds())
            o->setBonusWinValue(std::uint32_t(m), countUp_);
        if (countUp_ >= award_[m]) {
            if (!demo_ && totalBet_ != 0 && award_[m] / totalBet_ >= kBigMultiple)
                if (ObjectButtomFrame* f = bottomFrame())
                    f->stopPlayAnimation();
            title().stopSound(kWinLong);
            title().playSound(kWinShort);
            change(7);
        }
        break;
    case 7:
        if (frames() >= 30) {
            if (!demo_)
                title().showMessage(kBonusPays, award_[m]);
            title().stopSound(kJackpot);
            change(8);
        }
        break;
    case 8:
        // With m = -1 there is no mini-slot to close, and the arrays below must not be indexed
        // with it.
        if (frames() == 0 && m >= 0) {
            if (ObjectZPR_BonusOdds* o = odds()) {
                o->showOdds(false);
                o->setBonusWinValue(std::uint32_t(m), award_[m]);
            }
            if (ObjectZPR_BigBonusOdds* b = bigOdds())
                b->showBigOdds(false);
            // index_ still points to the mini-slot being closed, so index_ + 1 tells whether it is
            // the last.
            if (ObjectZPR_PayTable* table = objects().payTable(); table != nullptr && index_ + 1 >= count_)
                table->slidePayTable(true);
            if (jackpot_[m])
                if (ObjectZPR_HitSmoke* s = hitSmoke())
                    s->playReelSmoke(false, std::uint32_t(m));
            if (ObjectZPR_BackSmoke* s = backSmoke())
                s->playReelSmoke(false, std::uint32_t(m));
            // The mini-slot's result stands on its bonus symbol's cell until the next START.
            SlotLogic* mini = core != nullptr ? core->miniSlot(m) : nullptr;
            if (ObjectZPR_SlotSymbol* symbols = objects().slotSymbol(); symbols != nullptr && mini != nullptr) {
                symbols->setBonusCell(m, cells_[index_]);
                symbols->setBonusReelResult(*mini, m);
                symbols->setBonusReelVisible(m, true);
                symbols->setBonusOddsVisible(m, award_[m] != 0);
                if (award_[m] != 0)
                    symbols->setBonusWinValue(m, award_[m]);
            }
        }
        if (m < 0 || isDisplayWaitOver(bothDisplays(displaysWithStep_, &ObjectZPR_BonusOdds::isPanelEnded,
                                                    &ObjectZPR_BigBonusOdds::isMoveEnded),
                                       frames(), kPanelClose)) {
            ++index_;
            if (index_ < count_) {
                change(2);
            } else if (demo_ || shown_ <= cab().doubleUpTryLimit()) {
                title().stopSound(kBgm);
                title().playSound(kBgmEnd);
                // A total up to the double-up limit goes straight to step 10; above it the big-win
                // display comes first, in step 9. The demonstration takes step 9 as its closing
                // pause, whatever the total.
                change(demo_ ? 9 : 10);
            } else {
                title().stopSound(kBgm);
                // Remembers whether the display was started here; step 9 waits for it only then,
                // and otherwise counts frames.
                bigWin_ = false;
                if (ObjectBigWin* w = bigWin()) {
                    w->start(shown_);
                    bigWin_ = true;
                }
                change(9);
            }
        }
        break;
    case 9:
        if (demo_) {
            if (frames() >= kDemoEnd)
                change(10);
            break;
        }
        {
            const bool press = hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2);
            if (ObjectBigWin* w = bigWin_ ? bigWin() : nullptr) {
                // A press asks the display to end; the step goes on once the display reports that
                // it has finished.
                if (press)
                    w->requestEnd();
                if (w->isFinished())
                    change(10);
            } else if (press || isDisplayWaitOver(DisplayState::Absent, frames(), slot_timing::BigWinShow)) {
                change(10);
            }
        }
        break;
    case 10:
        // Runs once: on the step's first frame and with no mode change requested yet, so the
        // awards are not stored twice.
        if (frames() != 0 || step_.requested() >= 0)
            break;
        // The mini-slot boxes and their awards stay on the reels until the next START.
        if (demo_) {
            // Nothing of the demonstration is stored; endDemoPlay() puts the last real game back.
            endDemoPlay();
            request(SlotMode::Logo);
        } else if (auto b = ZephyrSlotTitle::blocks()) {
            // Pools, awards, the game's win and the next mode's row: one frame, one write-back.
            zephyr_ops::storeMiniAwards(*b, rateIndex_, pool_, award_);
            // This mode writes the win back here and nowhere earlier, so a feature cut off before
            // this starts again from the main game's win.
            b->common.setValue13(shown_);
            title().playWinSymbolSounds(); // the main game's lines that also won
            request(title().chooseAfterWinMode());
        }
        // Step 0 has no case, so nothing more runs here until the mode changes.
        setStep(0);
        break;
    default:
        break;
    }
}

} // namespace app
