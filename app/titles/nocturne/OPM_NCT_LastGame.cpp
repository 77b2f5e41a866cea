// Nocturne's LAST GAME page: the slot titles' page over Nocturne's entry, replayed on a core of its own.
#include "nocturne/OPM_NCT_LastGame.h"

#include "cabinet/BackupUserAppli.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "testmenu/OPM_Cabinet.h"

namespace app {

namespace {

// Feeds the shared LAST GAME page from a stored Nocturne entry. The row table says where each
// value lies in the entry and which texts label it, and the overrides supply what the entry does
// not hold: the bet multiplier, the symbols and the recomputed wins. Both replays put recorded
// stops into a temporary GameLogicNCT built with the payout choice from the backup, then read the
// result from it.
constexpr std::uint32_t kBetLevels = 5;

constexpr OPM_SlotLastGameRow kNocturneRow = {
    nct_entry::BetLevel,
    nct_entry::BetPerUnit,
    nct_entry::ShotgunAward,
    3,
    nct_entry::DoubleUp,
    nct_entry::Win,
    nct_entry::LastWin,
    nct_entry::HandPayAmount,
    nct_entry::CreditAfter,
    nct_entry::Time,
    nct_entry::RateIndex,
    {{"REELS BET", 743},
     {"BET PER COMBO", 744},
     {"FEATURE_BONUS", 715},
     {" SHOTGUN BONUS", 732},
     {" MACHINE GUN BONUS", 733},
     {" TWELVE BULLET BONUS", 734},
     {"WIN", 721},
     {"", 102},
     {"", 102},
     {"", 102}},
    5,
    8,
    "ObjectNCT_LastGameSymbol",
};

} // namespace

OPM_NCT_LastGame::OPM_NCT_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
    : OPM_SlotLastGame(cabinet, TitleNCT, gameIndex, kNocturneRow)
{
}

OpmMenu* OPM_NCT_LastGame::create(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
{
    return new OPM_NCT_LastGame(cabinet, gameIndex);
}

std::uint32_t OPM_NCT_LastGame::betMultiplier(std::uint32_t level)
{
    // Levels 1 to 5 give 1, 3, 9, 15 and 25. Level 0 counts as even and wraps round to 4294967295,
    // so the level must be at least 1.
    return level % 2 == 0 ? level * level - 1 : level * level;
}

// Only the level is judged, 1 to 5; the bet per unit is accepted whatever it is.
bool OPM_NCT_LastGame::isValidBet(std::uint32_t level, std::uint32_t) const { return level >= 1 && level <= kBetLevels; }

std::int32_t OPM_NCT_LastGame::payoutChoice() const
{
    BackupUserAppli* backup = cabinet().backup();
    const BackupMemory* setting = backup ? backup->getBlock(titleBlockIndex(TitleNCT, TitleBlockSetting)) : nullptr;
    // Without a backup or its setting block the choice falls back to 3.
    return setting ? setting->data()[setting_offset::PayoutRatio] : 3;
}

// A core of the page's own: the game in play keeps its reels. The scatter pays on the total
// bet, as the game paid it, not on the bet per unit.
OPM_SlotLastGame::MainReplay OPM_NCT_LastGame::replayMain(const std::uint8_t* entry)
{
    GameLogicNCT core(0, payoutChoice());
    // The stops must be in the core before any win, trigger or symbol is asked of it.
    core.restoreMainSpin(entry + nct_entry::MainStops);
    const auto level = std::int32_t(entry[nct_entry::BetLevel]);
    const std::uint32_t betPerUnit = entry[nct_entry::BetPerUnit];
    MainReplay out;
    // With level 3 and 2 per unit, the scatter is paid on 9 x 2 = 18, while the ways win takes the
    // 3 and the 2 separately.
    out.win = core.waysWin(level, betPerUnit) + core.scatterWin(betMultiplier(std::uint32_t(level)) * betPerUnit);
    out.bonusTriggered = core.isBonusTriggered(level);
    for (std::uint32_t c = 0; c < kMainCells; ++c)
        out.symbols[c] = core.mainSlot().cellSymbol(std::int32_t(c));
    return out;
}

OPM_SlotLastGame::TryReplay OPM_NCT_LastGame::replayTry(const std::uint8_t* stops, std::uint8_t pick)
{
    GameLogicNCT core(0, payoutChoice());
    core.restoreDoubleUpSpin(stops);
    TryReplay out;
    for (std::uint32_t i = 0; i < kCards; ++i)
        out.cards[i] = core.doubleUpSlot().cellSymbol(std::int32_t(5 + i));
    // Card 0 is the one the pick is measured against; pick indexes the cards just filled, so it
    // must be below kCards.
    out.result = SlotLogic::compareCards(out.cards[0], out.cards[pick]);
    return out;
}

} // namespace app
