// Regent's game core: dealing, the steering toward the payout setting, JOKER CHANCE and the level pay.
#include "regent/GameLogicRGN.h"

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicContext.h"
#include "framework/Random.h"
#include "regent/RegentCpu.h"
#include "regent/RegentOddsData.h"
#include "regent/RegentScenarioBackup.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// The common block's byte after the joker-won flag: passes since the last logged play (0..3).
constexpr uint32_t kPassesSincePlay = rgn_common::Reserved14;
// payoutChoice_ indexes this table. build() admits only 0 to 8, so payoutPercent() needs no check
// of its own.
constexpr float kPercents[9] = {80, 85, 88, 90, 92, 96, 100, 105, 110};
// The indexes are layout, seat and card. A layout names every card of all four seats, so a
// demonstration draws nothing from the generator.
constexpr uint8_t kDemo[2][4][9] = {
    {{7, 9, 22, 35, 48, 23, 24, 37, 39}, {18, 10, 49, 13, 19, 21, 8, 14, 34},
     {47, 31, 44, 6, 26, 40, 50, 12, 25}, {38, 51, 0, 11, 33, 46, 36, 1, 27}},
    {{5, 44, 32, 20, 33, 8, 10, 11, 37}, {18, 31, 21, 34, 23, 24, 12, 38, 13},
     {19, 48, 9, 49, 51, 39, 1, 40, 27}, {6, 45, 46, 22, 35, 7, 50, 0, 25}}};
} // namespace

GameLogicRGN::GameLogicRGN(const GameLogicContext& context)
{
    build(timeSeed(context), context.payoutChoice(kGameRegent));
}

GameLogicRGN::GameLogicRGN(uint32_t seed, uint32_t payoutChoice) { build(seed, payoutChoice); }

// Both constructors end here. The core owns everything created below, including a private set of
// blocks that keeps blocks_ usable before attachBlocks() is called.
void GameLogicRGN::build(uint32_t seed, uint32_t payoutChoice)
{
    random_ = new Random(seed);
    table_ = new RegentTable;
    cpu_ = new RegentCpu;
    odds_ = new RegentOddsData;
    scenario_ = new RegentScenarioBackup;
    // A choice outside the table falls back to index 3, which is 90 percent.
    payoutChoice_ = payoutChoice < 9 ? payoutChoice : 3;
    ownCommon_ = new BackupRGN_Common;
    ownMeter_ = new BackupRGN_Meter;
    ownLastGame_ = new BackupRGN_LastGame;
    ownCommon_->setDefault();
    blocks_ = RegentBlocks{ownCommon_, ownMeter_, ownLastGame_};
    jokerChance_ = blocks_.common->data()[rgn_common::JokerChance];
}

// Only the core's own blocks are deleted. Attached ones stay with whoever passed them in, so they
// must outlive their use through blocks_.
GameLogicRGN::~GameLogicRGN()
{
    delete scenario_;
    delete odds_;
    delete table_;
    delete cpu_;
    delete random_;
    delete ownCommon_;
    delete ownMeter_;
    delete ownLastGame_;
}

// Each null pointer falls back separately to the core's own block, so a partial set is allowed.
// Nothing is copied from the blocks used before, and the cached JOKER CHANCE flag is read again
// because it belongs to the newly attached common block.
void GameLogicRGN::attachBlocks(const RegentBlocks& blocks)
{
    blocks_.common = blocks.common ? blocks.common : ownCommon_;
    blocks_.meter = blocks.meter ? blocks.meter : ownMeter_;
    blocks_.lastGame = blocks.lastGame ? blocks.lastGame : ownLastGame_;
    jokerChance_ = blocks_.common->data()[rgn_common::JokerChance];
}

void GameLogicRGN::setJokerChance(bool on)
{
    jokerChance_ = on ? 1 : 0;
    blocks_.common->data()[rgn_common::JokerChance] = jokerChance_;
}

float GameLogicRGN::payoutPercent() const { return kPercents[payoutChoice_]; }

uint32_t GameLogicRGN::getLevelPay(uint32_t bet, uint32_t levelIndex) const
{
    return odds_->levelPay(payoutChoice_, bet, levelIndex);
}

// Levels are indexes from 0, and a loss pays for the last level completed. A loss at level 3 pays
// index 2, a loss at level 0 pays nothing, a win at 28 goes on with win 0, and a win at 29 pays
// index 29. With a bet of 25, levelWin() multiplies the pay by 5.
GameLogicRGN::GameEnd GameLogicRGN::gameEnd(uint32_t bet, uint32_t level, bool playerWon) const
{
    GameEnd e;
    if (!playerWon)
        e.win = level > 0 ? levelWin(bet, level - 1) : 0;
    else if (level >= 29)
        e = GameEnd{false, true, levelWin(bet, 29)};
    else
        e.goesOn = true;
    return e;
}

// Clears the caller's array first, so a switch that misses reads 0 and not the last round's value.
// Switches 5 and 6 make a second draw only when they hit, so a call uses seven to nine draws and
// the generator's later sequence depends on the outcome.
void GameLogicRGN::rollGoodDeal(uint32_t combinedClass, uint32_t flags[kGoodDealSwitches])
{
    for (uint32_t i = 0; i < kGoodDealSwitches; ++i)
        flags[i] = 0;
    for (uint32_t i = 0; i < kGoodDealSwitches; ++i) {
        const uint32_t draw = regentRng(*random_, 100);
        if (draw < odds_->goodDealPercent(combinedClass, i))
            flags[i] = i < 5 ? 1 : regentRng(*random_, 3) + 1;
    }
}

// An unknown situation, or a round without JOKER CHANCE, returns before drawing and leaves the
// generator where it was.
bool GameLogicRGN::jokerChanceAward(uint32_t situation)
{
    if (situation >= 7 || !jokerChance_)
        return false;
    return regentRng(*random_, 100) < odds_->jokerAwardPercent(situation);
}

// Deals an ordinary round, grades it, then lets the switches change it. Level, JokerCount and
// StartSeat are read from the common block, so the caller must have set them before this call.
void GameLogicRGN::dealRegentRound()
{
    uint8_t* common = blocks_.common->data();
    const uint32_t level = common[rgn_common::Level], jokers = common[rgn_common::JokerCount];
    cpu_->switchAt(0) = 1;

    RegentTable& t = *table_;
    t.reset();
    t.clearCards();
    t.shuffle(*random_);
    t.dealEvenly(RegentTable::kHandCards);
    t.chooseStartPlayer(*random_);

    jokerChance_ = 0;
    // The range is 30 for the first game of a streak and 60 later, and only a draw of 0 starts a
    // JOKER CHANCE round. An override draws again over its own range after this draw is already
    // spent.
    uint32_t x = regentRng(*random_, level ? 60 : 30);
    if (jokerChanceOverride)
        x = regentRng(*random_, jokerChanceOverride);
    if (x == 0) {
        jokerChance_ = 1;
        common[rgn_common::JokerChance] = 1;
    }

    // The hands must be rebuilt from the dealt cards before the player's hand is scored. The score
    // and classes stored below describe this first deal; a preset dealt later is not graded again.
    t.rebuildHands();
    const uint32_t score = cpu_->analyseHand(t, t.hand(0), 0);
    const double ratio = blocks_.meter->getTotalPayoutRatio();
    uint32_t handClass = 5;
    const uint32_t oddsClass = odds_->oddsClass(score, blocks_.meter->getNormalWinRatio(), handClass);
    // The gap is positive when the machine has paid above its setting: a ratio of 93 against 90
    // gives 3.
    const uint32_t gapClass = odds_->payoutGapClass(ratio - double(payoutPercent()));
    // The payout gap weighs twice as much as the hand's odds, and the division rounds down: odds
    // class 5 with gap class 1 gives 7 / 3 = 2.
    const uint32_t combined = (oddsClass + 2 * gapClass) / 3;
    rollGoodDeal(combined, goodDeal_);
    le::put32(common + rgn_common::HandScore, score);
    common[rgn_common::HandClass] = uint8_t(handClass);
    common[rgn_common::OddsClass] = uint8_t(oddsClass);
    common[rgn_common::GapClass] = uint8_t(gapClass);
    common[rgn_common::CombinedClass] = uint8_t(combined);

    // The first deal is already out, so the cards are cleared and shuffled again before a preset
    // is tried.
    auto preset = [&](uint32_t mode) {
        t.clearCards();
        t.shuffle(*random_);
        if (!t.presetDeal(RegentTable::kHandCards, mode, *random_)) {
            // A preset that cannot be completed leaves short hands: deal an ordinary game instead.
            t.clearCards();
            t.shuffle(*random_);
            t.dealEvenly(RegentTable::kHandCards);
        }
    };
    // A forced deal replaces the whole steering and ignores the count of played games. Otherwise
    // the switches take effect only from 51 played games on; below that they are rolled but not
    // applied.
    if (forcedDeal) {
        preset(forcedDeal);
    } else if (blocks_.meter->get64(meter_offset::PlayedGames) > 50) {
        // Maps switches 0 to 3 to the computer players' switch bytes; switch 3 goes to byte 5, not
        // 4.
        static constexpr uint32_t kCpuByte[4] = {1, 2, 3, 5};
        for (uint32_t i = 0; i < 4; ++i)
            if (goodDeal_[i])
                cpu_->switchAt(kCpuByte[i]) = 1;
        if (goodDeal_[4]) {
            // The player leads in one case of three, and the rest is split evenly, which gives
            // each computer seat two in nine.
            const uint32_t seat = regentRng(*random_, 3) == 0 ? 0 : regentRng(*random_, 3) + 1;
            t.setCurrentPlayer(seat);
        }
        // Switch 5 selects preset modes 1 to 3 and switch 6 modes 4 to 6. When both are on, switch
        // 5 wins, since only one preset can be dealt.
        if (goodDeal_[5])
            preset(goodDeal_[5]);
        else if (goodDeal_[6])
            preset(goodDeal_[6] + 3);
    }
    // This comes after any preset, whose clearCards() would take the joker away again. The stored
    // start seat also overrides the leader chosen by the draw or by switch 4.
    if (level != 0) {
        if (jokers != 0)
            t.giveCard(0, kRegentJoker);
        t.setCurrentPlayer(common[rgn_common::StartSeat]);
    }
    // Presets and the joker have changed the cards since the hands were last rebuilt.
    t.rebuildHands();
}

// Any layout other than 0 means the second deal. Seat 2 leads the first layout and seat 1 the
// second.
void GameLogicRGN::dealDemonstration(uint32_t layout)
{
    const uint32_t l = layout ? 1 : 0;
    cpu_->switchAt(0) = 0;
    table_->reset();
    table_->clearCards();
    for (uint32_t seat = 0; seat < 4; ++seat)
        for (uint8_t code : kDemo[l][seat])
            table_->giveCard(seat, code);
    table_->setCurrentPlayer(l ? 1 : 2);
    table_->rebuildHands();
}

// Call it after the deal, because the record starts from the table as it stands.
void GameLogicRGN::beginScenario()
{
    blocks_.common->data()[kPassesSincePlay] = 0;
    scenario_->beginScenario(*table_, blocks_.common->data()[rgn_common::Level], blocks_.common->scenario());
}

bool GameLogicRGN::logMove()
{
    blocks_.common->data()[kPassesSincePlay] = 0;
    return scenario_->logMove(*table_, blocks_.common->scenario());
}

// The count stops at one less than the number of seats, the most passes that can follow one play.
void GameLogicRGN::logPass()
{
    uint8_t& passes = blocks_.common->data()[kPassesSincePlay];
    if (passes < RegentTable::kSeats - 1)
        ++passes;
}

// False means the stored plays could not be replayed; the passes are then not applied.
bool GameLogicRGN::restoreScenario()
{
    if (le::get16(blocks_.lastGame->entry(0) + rgn_entry::Bet) == 0) {
        dealRegentRound();
        return true;
    }
    if (!scenario_->replay(*table_, blocks_.common->scenario()))
        return false;
    // The turn the cut found: the seats that passed since the last play (or the leader who passed
    // an empty table) pass again. A trick they closed is closed by the game as it goes on.
    const uint8_t passes = blocks_.common->data()[kPassesSincePlay];
    // The second bound limits the loop even if the stored byte is too large, and a refused pass
    // ends it early.
    for (uint32_t i = 0; i < passes && i + 1 < RegentTable::kSeats; ++i)
        if (!table_->pass())
            break;
    table_->rebuildHands();
    return true;
}

TitleLogicHooks regentLogicHooks()
{
    TitleLogicHooks hooks;
    hooks.createCore = [](const GameLogicContext& context) -> TitleGameCore* { return new GameLogicRGN(context); };
    return hooks;
}

} // namespace app
