// Regent's game core: the generator, the table, the computer players, the odds tables, the scenario log and the deal steering.
#pragma once

#include <cstdint>

#include "framework/TitleLogic.h"

namespace app {

class BackupRGN_Common;
class BackupRGN_LastGame;
class BackupRGN_Meter;
class GameLogicContext;
class Random;
class RegentCpu;
class RegentOddsData;
class RegentScenarioBackup;
class RegentTable;

// The title blocks the core reads and writes: level, classes and scenario (common), PLAYED
// GAMES and the ratios (meter), and the current game's bet (last game).
struct RegentBlocks {
    BackupRGN_Common* common = nullptr;
    BackupRGN_Meter* meter = nullptr;
    BackupRGN_LastGame* lastGame = nullptr;
};

class GameLogicRGN final : public TitleGameCore {
public:
    static constexpr uint32_t kGoodDealSwitches = 7;

    explicit GameLogicRGN(const GameLogicContext& context);
    GameLogicRGN(uint32_t seed, uint32_t payoutChoice);
    ~GameLogicRGN() override;
    GameLogicRGN(const GameLogicRGN&) = delete;
    GameLogicRGN& operator=(const GameLogicRGN&) = delete;

    // Until the title's blocks are attached the core works on blocks of its own, at their defaults.
    void attachBlocks(const RegentBlocks& blocks);
    const RegentBlocks& blocks() const { return blocks_; }

    Random& random() override { return *random_; }
    RegentTable& table() { return *table_; }
    RegentCpu& cpu() { return *cpu_; }
    const RegentOddsData& odds() const { return *odds_; }
    RegentScenarioBackup& scenario() { return *scenario_; }
    uint32_t payoutChoice() const { return payoutChoice_; }
    float payoutPercent() const;
    bool isJokerChance() const { return jokerChance_ != 0; }
    // A forced deal's JOKER CHANCE, kept in the common block as the draw's is.
    void setJokerChance(bool on);
    const uint32_t* goodDeal() const { return goodDeal_; }

    void dealRegentRound();
    // Credits per 5 credits of bet for the core's payout choice.
    uint32_t getLevelPay(uint32_t bet, uint32_t levelIndex) const;
    // A streak level's win for the bet: the pay per 5 credits times the bet's fives (integer division).
    uint32_t levelWin(uint32_t bet, uint32_t levelIndex) const { return getLevelPay(bet, levelIndex) * (bet / 5); }
    // What a finished game of a bet at REGAL level `level` leaves: the streak goes on after a won
    // game below level 29; otherwise it ends with its win, the level reached (0 for a lost first
    // game), or the level-30 win after a win at 29 (the full streak).
    struct GameEnd {
        bool goesOn = false, fullStreak = false;
        uint32_t win = 0;
    };
    GameEnd gameEnd(uint32_t bet, uint32_t level, bool playerWon) const;
    // Seven switches drawn for a combined class, one draw each in order (and rng(3) + 1 for 5 and 6).
    void rollGoodDeal(uint32_t combinedClass, uint32_t flags[kGoodDealSwitches]);
    bool jokerChanceAward(uint32_t situation);
    void dealDemonstration(uint32_t layout);

    // Starts the scenario record of the game just dealt; logs the table's last play, or a pass.
    // The record keeps plays only: the passes since the last play are counted in the common
    // block beside it, so a resumed game's turn is the one the cut found.
    void beginScenario();
    bool logMove();
    void logPass();
    // The resume: a new deal when no game is in progress (bet 0 in the current last-game
    // record), else the replay of the stored scenario.
    bool restoreScenario();

    // Debug overlay and preset menu fields.
    uint8_t debugSwitch = 0;
    uint32_t debugLevel = 0;
    uint32_t forcedDeal = 0;
    uint32_t jokerChanceOverride = 0;
    // Demonstrations shown since the program started: they alternate between the two fixed deals.
    uint32_t demoRounds = 0;

private:
    void build(uint32_t seed, uint32_t payoutChoice);

    Random* random_ = nullptr;
    RegentTable* table_ = nullptr;
    RegentCpu* cpu_ = nullptr;
    RegentOddsData* odds_ = nullptr;
    RegentScenarioBackup* scenario_ = nullptr;
    uint32_t payoutChoice_ = 3;
    uint8_t jokerChance_ = 0;
    uint32_t goodDeal_[kGoodDealSwitches] = {};
    RegentBlocks blocks_;
    BackupRGN_Common* ownCommon_ = nullptr;
    BackupRGN_Meter* ownMeter_ = nullptr;
    BackupRGN_LastGame* ownLastGame_ = nullptr;
};

TitleLogicHooks regentLogicHooks();

} // namespace app
