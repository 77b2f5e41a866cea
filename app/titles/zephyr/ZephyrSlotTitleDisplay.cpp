// Zephyr's screen under the common slot flow: messages, the restored result and the win-line cycle.
#include "zephyr/ZephyrSlotTitle.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/slot/BottomMessage.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_HitSmoke.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {

// Turns the core's last result and the stored awards into what the main screen shows.
// restoreMainDisplay() rebuilds the whole picture from that state, clearWinDisplays() removes the
// win marks, and cycleWinLines() advances the line-by-line show by one step per call. The cycle
// keeps its place in cycleFrames_ and cycleLine_, so it must be called once per frame and with
// reset when a new result is to be shown. Rows, wins and mini-slot results are read from the core
// each time, which therefore has to hold the right stops first.
constexpr std::int32_t kReels = 5;
constexpr std::uint32_t kCyclePeriod = 32, kCycleHalf = 16;
constexpr std::uint32_t kSoundBurning = 34, kSoundBell = 35;
constexpr std::uint32_t kMessageIds = 19;

// A message line on the stack (at most 63 characters): shown every game, it allocates nothing.
struct Line {
    char text[64] = {};
    // Longer text is cut at 63 characters and still terminated. Results of format2() use the
    // implicit copy assignment, which this overload leaves in place.
    Line& operator=(const char* s)
    {
        std::snprintf(text, sizeof text, "%s", s);
        return *this;
    }
};

// The format may hold at most two %u; spare arguments are ignored, which lets message 17 pass 0
// for the second. The longest case, "PLAY %u TO %u CREDITS" with two ten-digit numbers, takes 37
// characters and fits.
Line format2(const char* f, std::uint32_t a, std::uint32_t b)
{
    Line line;
    std::snprintf(line.text, sizeof line.text, f, a, b);
    return line;
}

} // namespace

void ZephyrSlotTitle::showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b)
{
    // An unknown id leaves the present message standing, while 0 and 5 fall through to one empty
    // line that replaces it.
    if (id >= kMessageIds)
        return;
    Line lines[3];
    std::uint32_t count = 1;
    switch (id) {
    case 1:
        lines[0] = "GAME OVER";
        lines[1] = format2("PLAY %u TO %u CREDITS", a, b);
        lines[2] = "INSERT MEDALS";
        count = 3;
        break;
    case 2: lines[0] = "PLEASE CALL ATTENDANT"; break;
    case 3:
        lines[0] = "GAME OVER";
        lines[1] = format2("PLAY %u TO %u CREDITS", a, b);
        count = 2;
        break;
    case 4: lines[0] = "BONUS COMPLETE"; break;
    case 6: lines[0] = format2("LINE %u PAYS %u", a, b); break;
    case 7:
    case 11: lines[0] = "GOOD LUCK!"; break;
    case 8: lines[0] = "CONGRATULATIONS!"; break;
    case 9: lines[0] = "SELECT PLAYERS REEL"; break;
    case 10: lines[0] = "DOUBLE UP, HALF DOUBLE OR COLLECT"; break;
    case 12: lines[0] = "WINNER!"; break;
    case 13: lines[0] = "PUSH"; break;
    case 14: lines[0] = "BONUS WIN!"; break;
    case 15: lines[0] = "GAME OVER"; break;
    case 16: lines[0] = "THANK YOU FOR PLAYING"; break;
    case 17: lines[0] = format2("BONUS PAYS %u", a, 0); break;
    case 18: lines[0] = "DEMONSTRATION"; break;
    default: break; // 0 and 5 clear the message
    }
    // These pointers lead into this call's stack and are valid only until it returns.
    const char* texts[3] = {lines[0].text, lines[1].text, lines[2].text};
    showBottomLines(objects_.buttomFrame(), familyRow(), texts, count);
}

void ZephyrSlotTitle::showProgressiveAmounts()
{
    ObjectZPR_ReelFrame* frame = objects_.reelFrame();
    auto b = blocks();
    if (frame == nullptr || !b)
        return;
    // Each credit rate has its own row of pools, so the amounts must be shown again after a rate
    // change as well as after a bet has fed them.
    const std::uint32_t rate = b->common.getRateIndex();
    for (std::int32_t i = 0; i < ObjectZPR_ReelFrame::kPools; ++i)
        frame->setProgressiveValueImmediate(
            i, std::uint32_t(BackupZPR_Common::scalePoolValue(b->title.getPool(std::uint32_t(i), rate), 2)));
}

void ZephyrSlotTitle::hideBonusDisplays()
{
    // Per reel, the mini-slot and its odds give way to the ordinary bonus symbol; the restore
    // below switches them back the other way.
    if (ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol())
        for (std::int32_t r = 0; r < kReels; ++r) {
            symbols->setBonusReelVisible(r, false);
            symbols->setBonusOddsVisible(r, false);
            symbols->setBonusSymbolsShown(r, true); // the bonus symbol's cell, left by its box
        }
}

void ZephyrSlotTitle::showBetLinesDisplay()
{
    if (ObjectZPR_PayLine* lines = objects_.payLine())
        lines->showBetLines(std::int32_t(cabinet_.lines()), std::int32_t(cabinet_.betPerLine()));
}

void ZephyrSlotTitle::highlightHitRows()
{
    ObjectZPR_PayTable* table = objects_.payTable();
    GameLogicZPR* c = core();
    if (table == nullptr || c == nullptr)
        return;
    const SlotLogic& slot = c->mainSlot();
    // Bounded by both the bet's lines and the slot's own count, so a bet with more lines than the
    // slot has cannot index past its results. A negative row means the line hits no pay row.
    for (std::int32_t l = 0; l < std::int32_t(cabinet_.lines()) && l < slot.lineCount(); ++l)
        if (slot.lineWinRow(l) >= 0)
            table->highlightPayCell(slot.lineWinRow(l));
}

void ZephyrSlotTitle::restoreMainDisplay()
{
    // The frame closes even without blocks; only the choice of the rate depends on them.
    if (ObjectSettingFrame* setting = objects_.settingFrame()) {
        setting->closeImmediately();
        if (auto b = blocks())
            setting->selectRate(b->common.getRateIndex());
    }
    showBetLinesDisplay();
    GameLogicZPR* c = core();
    ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol();
    if (c != nullptr && symbols != nullptr) {
        const SlotLogic& slot = c->mainSlot();
        for (std::int32_t r = 0; r < kReels; ++r) {
            symbols->setReelResult(slot, r);
            symbols->setBonusSymbolsShown(r, true);
        }
    }
    if (ObjectZPR_PayTable* table = objects_.payTable()) {
        table->setPayTableShown(true);
        table->setPayTableValues(cabinet_.betPerLine());
    }
    if (cabinet_.lastWin() != 0) // the rows of a game that won, not of reels that only line up
        highlightHitRows();
    if (ObjectZPR_BonusOdds* odds = objects_.bonusOdds())
        odds->hideAllOdds(false);
    if (ObjectZPR_BigBonusOdds* odds = objects_.bigBonusOdds())
        odds->hideAllBigOdds(false);
    // Must come before the bonus block below, which switches on just the reels that have something
    // to show; run later, it would hide them again.
    hideBonusDisplays();
    if (c != nullptr && symbols != nullptr && c->isBonusTriggered()) {
        // Each played mini-slot stands on the first cell of its reel that shows the reel's
        // bonus symbol, with the award the feature stored for it on the reel's win meter.
        auto b = blocks();
        for (std::int32_t r = 0; r < kReels; ++r)
            for (std::int32_t row = 0; row < 3; ++row) {
                // Cells are numbered row by row across five reels: reel 2 owns cells 2, 7 and 12,
                // and its middle row gives 1 * 5 + 2 = 7.
                const std::int32_t cell = row * kReels + r;
                if (!c->isBonusSymbolCell(cell))
                    continue;
                symbols->setBonusCell(r, cell);
                // The awards lie one after the other, four bytes per reel, so reel 3 is read 12
                // bytes after BonusAwards. Without blocks the award counts as 0.
                const std::uint32_t award =
                    b ? le::get32(b->title.data() + zpr_common::BonusAwards + 4 * std::uint32_t(r)) : 0;
                // With no award the odds stay hidden, as hideBonusDisplays() left them.
                if (award != 0) {
                    symbols->setBonusWinValue(r, award);
                    symbols->setBonusOddsVisible(r, true);
                }
                // The plain symbols are hidden only when there is a mini-slot to take their place;
                // otherwise the cell would be left empty.
                if (SlotLogic* mini = c->miniSlot(r)) {
                    symbols->setBonusReelResult(*mini, r);
                    symbols->setBonusReelVisible(r, true);
                    symbols->setBonusSymbolsShown(r, false);
                }
                // A reel has one mini-slot, so the search ends at its lowest-numbered row with the
                // bonus symbol, even if further rows show it too.
                break;
            }
    }
    if (ObjectZPR_BackSmoke* smoke = objects_.backSmoke())
        smoke->stopAllSmoke();
    if (ObjectZPR_HitSmoke* smoke = objects_.hitSmoke())
        smoke->stopAllSmoke();
    if (ObjectAdvertise* advertise = objects_.advertise())
        advertise->stop();
    if (ObjectUpAdvertise* advertise = objects_.upAdvertise())
        advertise->stopAnimation();
    showProgressiveState();
}

void ZephyrSlotTitle::showProgressiveState()
{
    if (ObjectZPR_ReelFrame* frame = objects_.reelFrame()) {
        // The products are compared, not lines and bet separately: the total bet alone decides.
        // Below the maximum, every call also starts the prompt.
        const bool atMaximum = cabinet_.lines() * cabinet_.betPerLine() == fieldA() * fieldB();
        frame->setProgressiveQualified(atMaximum);
        if (!atMaximum)
            frame->playProgressivePrompt();
    }
}

void ZephyrSlotTitle::playWinSymbolSounds()
{
    GameLogicZPR* c = core();
    if (c == nullptr)
        return;
    // Pay rows by column of the printed table: the 7 and 6-or-7 rows burn, the 5 rows ring.
    const auto isRow = [](std::int32_t row, std::initializer_list<std::int32_t> rows) {
        // A line without a pay row gives a negative number, which is in neither list, so it needs
        // no test of its own.
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    const SlotLogic& slot = c->mainSlot();
    bool burning = false, bell = false;
    for (std::int32_t l = 0; l < std::int32_t(cabinet_.lines()) && l < slot.lineCount(); ++l) {
        const std::int32_t row = slot.lineWinRow(l);
        // The row lists repeat in steps of nine, one step per column: 2, 11 and 20 are the same
        // entry in three columns, as are 3, 12 and 21 below.
        burning = burning || isRow(row, {0, 2, 9, 11, 18, 20});
        bell = bell || isRow(row, {3, 12, 21});
    }
    // Sounded after the loop, so several matching lines start each sound once; both may play for
    // the same result.
    if (burning)
        playSound(kSoundBurning);
    if (bell)
        playSound(kSoundBell);
}

void ZephyrSlotTitle::clearWinDisplays()
{
    if (ObjectZPR_PayLine* lines = objects_.payLine()) {
        lines->setWinShown(false);
        lines->clearCellFrames();
        lines->setLinesShown(false);
    }
    if (ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol()) {
        symbols->resetSymbolAnimations();
        symbols->clearHitEffects();
    }
    if (ObjectZPR_PayTable* table = objects_.payTable())
        table->clearPayHighlights();
    // The two symbol sounds belong to the win display and would otherwise play on after its marks
    // are gone.
    stopSound(kSoundBurning);
    stopSound(kSoundBell);
}

void ZephyrSlotTitle::cycleWinLines(bool reset, bool withMessage)
{
    GameLogicZPR* c = core();
    if (c == nullptr)
        return;
    const SlotLogic& slot = c->mainSlot();
    const auto lines = std::int32_t(cabinet_.lines());
    if (reset) {
        cycleFrames_ = kCyclePeriod;
        cycleLine_ = -1;
        highlightHitRows();
    }
    ObjectZPR_PayLine* payLine = objects_.payLine();
    ObjectZPR_SlotSymbol* symbols = objects_.slotSymbol();
    // A line is shown for 16 calls and hidden for 16. The call that shows it leaves the count at
    // 1, the call that finds 16 hides it, and the one that finds 32 moves on.
    if (cycleFrames_ == kCycleHalf && payLine != nullptr) {
        payLine->setLinesShown(false);
        payLine->setWinShown(false);
    }
    if (cycleFrames_ >= kCyclePeriod) {
        cycleFrames_ = 0;
        std::int32_t next = -1;
        for (std::int32_t k = 1; k <= lines && lines <= slot.lineCount(); ++k) {
            const std::int32_t l = (cycleLine_ + k + lines) % lines;
            // A bet of 1 is enough to tell whether the line pays; the amount shown is worked out
            // below at the real bet.
            if (slot.lineWin(l, 1) != 0) {
                next = l;
                break;
            }
        }
        cycleLine_ = next;
        if (next >= 0) {
            const std::uint32_t win = slot.lineWin(next, cabinet_.betPerLine());
            if (payLine != nullptr)
                payLine->showLineWin(next, win);
            if (withMessage && !c->isBonusTriggered())
                showMessage(6, std::uint32_t(next + 1), win);
            if (symbols != nullptr) {
                // The previous line's effect is cleared first so that two lines are not marked at
                // once.
                symbols->clearHitEffects();
                symbols->showLineHitEffect(slot, next);
            }
        }
    }
    ++cycleFrames_;
}

} // namespace app
