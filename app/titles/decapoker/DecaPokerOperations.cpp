// Deca poker's game operations: the bet rules, the deal and draw with their stored state, the judge and the booking guard.
#include "decapoker/DecaPokerOperations.h"

#include <cstdlib>
#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/GameLogicDCP.h"

namespace app::deca_ops {

namespace {
// The deal menu's fixed first deals (entries 3..6).
constexpr std::uint8_t kMenuDeals[4][5] = {{0, 9, 10, 11, 12}, {0, 12, 11, 10, 9}, {0, 1, 14, 27, 40}, {0, 13, 26, 39, 1}};
// Runs from the first double-up field to the end of the title's record. startGame() zeroes this
// whole range, so a field added behind DupChosen is lost at each new game.
constexpr std::uint32_t kDoubleUpBytes = dcp_common::kSize - dcp_common::DupChosen;
} // namespace

// Puts the bet mode, limits and hand count in place and sets deal speed 1. A null title record is
// allowed and leaves the speed alone.
void prepareBetValues(BackupCommon& common, std::uint8_t* titleCommon)
{
    common.setBetMode(0);
    common.setMaxBet(kMaxBetPerHand);
    common.setMaxLines(kHands);
    common.setLines(kHands);
    if (titleCommon != nullptr)
        titleCommon[dcp_common::DealSpeed] = 1;
}

void setupDemoPresets(DemoSikomiManager& menu)
{
    menu.clearEntries();
    // The position in this list is the number applyDealMenu() tests, so the order must not change
    // without it.
    for (const char* e : {"", "1:CARD ACTION 1", "2:CARD ACTION 2", "3:DEALT ROYAL FLUSH", "4:DEALT SEQUENTIAL ROYAL",
                          "5: 4 DEUCES PLUS A", "6: 4 ACES PLUS 2"})
        menu.addEntry(e);
}

// Entries 1 and 2 set a card action level, 3 to 6 force a first deal; entry 4, for example, takes
// row 1 of the table. Entry 0 changes nothing.
void applyDealMenu(DecaHandSet& set, DemoSikomiManager& menu)
{
    const std::uint32_t entry = menu.selection();
    if (entry == 1 || entry == 2) {
        set.setCardActionLevel(entry, 0);
    } else if (entry >= 3 && entry <= 6) {
        set.setForcedDeal(kMenuDeals[entry - 3]);
        set.setForcedDealFlag(true);
    }
    // A selection serves one game only.
    menu.resetSelection();
}

// Refuses without changing anything when the credit does not cover all hands: 3 a hand on 10 hands
// needs 30. No credit is taken here; that happens at the start.
bool placeBet(BackupCommon& common, std::uint32_t betPerHand, std::uint32_t hands)
{
    if (common.getCredits() < betPerHand * hands)
        return false;
    common.setBet(betPerHand);
    common.setLines(hands);
    common.setValue13(0);
    common.setValue17(0);
    return true;
}

// Returns the new bet, or 0 when the credit is too small for any change. A step that passes the
// maximum or the credit wraps to 1: with 10 hands and 35 credits, 3 goes to 1 because 4 would need
// 40.
std::uint32_t betUp(std::uint32_t bet, std::uint32_t credit, std::uint32_t maxBet)
{
    if (credit < kMinBetCredit)
        return 0;
    const std::uint32_t next = bet + 1;
    return next > maxBet || credit < next * kHands ? 1 : next;
}

std::uint32_t betDown(std::uint32_t bet, std::uint32_t credit, std::uint32_t maxBet)
{
    if (credit < kMinBetCredit)
        return 0;
    // Going down from 1 wraps to the maximum.
    std::uint32_t next = bet <= 1 ? maxBet : bet - 1;
    // If the credit cannot carry that bet, or the old bet was so high that one less is still over
    // the maximum, the highest affordable bet is taken, kept within 1 and the maximum. With 10
    // hands and 45 credits, 1 goes to 4.
    if (credit < next * kHands || bet > maxBet + 1) {
        next = credit / kHands;
        next = next > maxBet ? maxBet : next < 1 ? 1 : next;
    }
    return next;
}

// Takes the bet, clears what the last game left, deals and stores the deal. The caller must have
// checked the credit.
void startGame(GameLogicDCP& core, const DecaPokerBlocks& blocks, DemoSikomiManager* menu, bool freePlay,
               const std::uint8_t* forcedDeal)
{
    BackupCommon& common = blocks.common;
    std::uint8_t* title = blocks.title.data();
    common.subtractCredits(common.getTotalBet());
    le::put32(common.data() + common_offset::HandPayAmount, 0);
    common.setValue17(0);
    common.setValue13(0);
    std::memset(title + dcp_common::DupChosen, 0, kDoubleUpBytes);
    title[dcp_common::Schedule] = std::uint8_t(core.schedule());
    le::put32(title + dcp_common::Win, 0);
    DecaHandSet& set = core.currentSet();
    set.resetHands();
    // The menu works in free play only, and a deal passed in by the caller is set after it and so
    // replaces the menu's.
    if (freePlay && menu != nullptr)
        applyDealMenu(set, *menu);
    if (forcedDeal != nullptr) {
        set.setForcedDeal(forcedDeal);
        set.setForcedDealFlag(true);
    }
    set.dealFirstHand();
    // Cleared right after the deal, so that a forced deal cannot carry over into the next game.
    set.setForcedDealFlag(false);
    set.advanceQueues();
    set.updateCardActions();
    storeHands(set, blocks.title, kDealtStored);
    // Zeroes the game number that isGameBooked() reads, which opens the new game for booking.
    std::memset(blocks.lastGame.entry(0), 0, dcp_entry::kSize);
}

// Draws from the holds as they stand, with the final cards forced when a table is given, and
// stores the result as drawn. From then on isDrawn() is true and a restart goes on to the judge.
void commitDraw(GameLogicDCP& core, const DecaPokerBlocks& blocks, const std::uint8_t (*forcedFinals)[5])
{
    DecaHandSet& set = core.currentSet();
    set.copyFirstHand();
    if (forcedFinals != nullptr) {
        for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
            set.setForcedFinal(h, forcedFinals[h]);
        set.setForcedFinalFlag(true);
    }
    set.drawHands();
    set.setForcedFinalFlag(false);
    storeHands(set, blocks.title, kDrawnStored);
}

// Flips one hold and returns its new state. It is stored at once, so a power cut keeps it.
bool toggleHold(GameLogicDCP& core, const DecaPokerBlocks& blocks, std::uint32_t position)
{
    DecaHandSet& set = core.currentSet();
    const bool held = !set.isHeld(position);
    held ? set.setHold(position) : set.clearHold(position);
    storeHolds(set, blocks.title);
    return held;
}

bool isDrawn(const GameLogicDCP& core, const DecaPokerBlocks& blocks)
{
    return blocks.title.data()[dcp_common::state(core.schedule())] == kDrawnStored;
}

// Overwrites the stored win instead of adding to it, so judging the same game again after a
// restart does not count it twice.
std::uint32_t judgeGame(GameLogicDCP& core, const DecaPokerBlocks& blocks)
{
    const std::uint32_t win = core.judgeWin(blocks.common.getBet(), kMaxBetPerHand);
    le::put32(blocks.title.data() + dcp_common::Win, win);
    return win;
}

bool isGameBooked(const DecaPokerBlocks& blocks)
{
    return le::get64(blocks.lastGame.entry(0) + dcp_entry::GameNumber) != 0;
}

// Reads whitespace-separated decimal codes from 0 to 53 and ignores text after the last one. On
// failure the codes before the bad one are already in out: "12 60" writes 12 and returns false.
bool parseCodes(const char* text, std::uint8_t* out, std::uint32_t count)
{
    const char* p = text;
    for (std::uint32_t i = 0; i < count; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // strtol leaves end at the start when it finds no number, which catches both short lists
        // and stray characters such as commas.
        if (end == p || v < 0 || v > 53)
            return false;
        out[i] = std::uint8_t(v);
        p = end;
    }
    return true;
}

} // namespace app::deca_ops
