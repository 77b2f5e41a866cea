// Zephyr's LAST GAME page: the slot titles' page over Zephyr's entry, replayed on a core of its own.
#include "zephyr/OPM_ZPR_LastGame.h"

#include "cabinet/BackupUserAppli.h"
#include "testmenu/OPM_Cabinet.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {

// Rebuilds a recorded Zephyr game from its stored entry so that the shared last-game page can show
// it. The row table tells the base page where each value sits in the entry, while the two replay
// methods build a temporary GameLogicZPR, restore the recorded stops into it and read back symbols
// and results. The payout choice is read from backup for each replay. Nothing is kept between
// calls.
constexpr std::uint32_t kLines = 20;

// Filled by position, so the values must stay in the member order of OPM_SlotLastGameRow.
constexpr OPM_SlotLastGameRow kZephyrRow = {
    zpr_entry::LineCount,
    zpr_entry::BetPerLine,
    zpr_entry::BonusAwards,
    5,
    zpr_entry::DoubleUp,
    zpr_entry::Win,
    zpr_entry::LastWin,
    zpr_entry::HandPayPending,
    zpr_entry::CreditAfter,
    zpr_entry::Time,
    zpr_entry::RateIndex,
    {{"LINE", 713},
     {"LINES BET", 714},
     {"FEATURE BONUS", 715},
     {" 1ST REEL", 716},
     {" 2ND REEL", 717},
     {" 3RD REEL", 718},
     {" 4TH REEL", 719},
     {" 5TH REEL", 720},
     {"WIN", 721},
     {"", 102}},
    5,
    10,
    "ObjectZPR_LastGameSymbol",
};

} // namespace

// kZephyrRow has static storage, so it outlives the page.
OPM_ZPR_LastGame::OPM_ZPR_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
    : OPM_SlotLastGame(cabinet, TitleZPR, gameIndex, kZephyrRow)
{
}

OpmMenu* OPM_ZPR_LastGame::create(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
{
    // The page is made with new and handed over as a bare pointer, so the caller takes charge of
    // its lifetime.
    return new OPM_ZPR_LastGame(cabinet, gameIndex);
}

// The bet per line plays no part: 20 lines pass and 21 fail at any bet.
bool OPM_ZPR_LastGame::isValidBet(std::uint32_t lineCount, std::uint32_t) const { return lineCount <= kLines; }

std::int32_t OPM_ZPR_LastGame::payoutChoice() const
{
    BackupUserAppli* backup = cabinet().backup();
    const BackupMemory* setting = backup ? backup->getBlock(titleBlockIndex(TitleZPR, TitleBlockSetting)) : nullptr;
    // Falls back to choice 3 when there is no backup or no setting block.
    return setting ? setting->data()[setting_offset::PayoutRatio] : 3;
}

// A core of the page's own, with the strips of the payout choice in force: the game in play
// keeps its reels whatever the page shows.
OPM_SlotLastGame::MainReplay OPM_ZPR_LastGame::replayMain(const std::uint8_t* entry)
{
    GameLogicZPR core(0, payoutChoice());
    // The stops must be restored before the wins, bonus state and cells are read from the core.
    zephyr_ops::restoreMainSpin(core, entry + zpr_entry::Stops);
    const SlotLogic& slot = core.mainSlot();
    MainReplay out;
    // The count becomes the index of the last line: 20 lines pass 19.
    out.win = slot.lineWinsUpTo(std::int32_t(entry[zpr_entry::LineCount]) - 1, entry[zpr_entry::BetPerLine]);
    out.bonusTriggered = core.isBonusTriggered();
    for (std::uint32_t c = 0; c < kMainCells; ++c)
        out.symbols[c] = slot.cellSymbol(std::int32_t(c));
    return out;
}

OPM_SlotLastGame::TryReplay OPM_ZPR_LastGame::replayTry(const std::uint8_t* stops, std::uint8_t pick)
{
    GameLogicZPR core(0, payoutChoice());
    zephyr_ops::restoreDoubleUpSpin(core, stops);
    const SlotLogic& dup = core.doubleUpSlot();
    TryReplay out;
    // The cards begin at cell 5, so card 0 is cell 5 and card 2 is cell 7.
    for (std::uint32_t i = 0; i < kCards; ++i)
        out.cards[i] = dup.cellSymbol(std::int32_t(5 + i));
    // Card 0 is the one compared against; pick indexes the same array and must be below kCards.
    out.result = SlotLogic::compareCards(out.cards[0], out.cards[pick]);
    return out;
}

} // namespace app
