// Deca poker's game core: the generator, the two schedules' hand sets, the double-up hand, pay tables and the recent payout.
#pragma once

#include <cstdint>

#include "framework/TitleLogic.h"

namespace app {

class DecaHandSet;
class DoubleUpHand;
class GameLogicContext;
class Random;

class GameLogicDCP final : public TitleGameCore {
public:
    static constexpr uint32_t kHistory = 100, kLevels = 12;
    // Built from the context's clock and payout choice, at rate class 0 and one credit per hand
    // until the modes pass the common block's rate and bet.
    explicit GameLogicDCP(const GameLogicContext& context);
    // rate: hundredths of a medal per credit; betPerHand 1..5 (others count as 1).
    GameLogicDCP(uint32_t seed, uint32_t payoutChoice, uint32_t rate, uint32_t betPerHand);
    ~GameLogicDCP() override;
    GameLogicDCP(const GameLogicDCP&) = delete;
    GameLogicDCP& operator=(const GameLogicDCP&) = delete;

    Random& random() override { return *random_; }
    DecaHandSet& handSet(uint32_t schedule) { return schedule == 1 ? *fourKind_ : *deucesWild_; }
    DecaHandSet& currentSet() { return handSet(schedule_); }
    DoubleUpHand& doubleUp() { return *doubleUp_; }

    uint32_t schedule() const { return schedule_; }
    uint32_t lastSchedule() const { return lastSchedule_; }
    void setSchedule(uint32_t s);
    void setLastSchedule(uint32_t s);
    void setSelectingSchedule(bool on) { selecting_ = on ? 1 : 0; }
    bool isSelectingSchedule() const { return selecting_ != 0; }
    uint32_t payoutLevel() const { return payoutLevel_; }
    // The payout percent of the setting choice (88 .. 115).
    static float payoutPercent(uint32_t choice);

    // Pay per credit bet on one hand; 0 for a class outside the schedule's table.
    uint32_t getPay(uint32_t schedule, uint32_t cls, bool atMaxBet) const;
    // The game's win in credits over the ten hands of the current schedule (evaluates them).
    uint32_t judgeWin(uint32_t betPerHand, uint32_t maxBetPerHand);

    void pushPayoutHistory(uint32_t bet, uint32_t win);
    float getRecentPayoutRatio() const;
    // 0 when well below the setting, 3 when well above, else 2.
    uint32_t payoutBand() const;

    void setHandAnchor(uint32_t i, float x, float y);
    void getHandAnchor(uint32_t i, float& x, float& y) const;

private:
    void build(uint32_t seed, uint32_t payoutChoice, uint32_t rate, uint32_t betPerHand);

    Random* random_ = nullptr;
    DecaHandSet* deucesWild_ = nullptr;
    DecaHandSet* fourKind_ = nullptr;
    DoubleUpHand* doubleUp_ = nullptr;
    uint32_t schedule_ = 0;
    uint32_t lastSchedule_ = 0;
    uint8_t selecting_ = 0;
    uint32_t payoutLevel_ = 0;
    uint32_t payoutChoice_ = 0;
    float bets_[kHistory] = {};
    float wins_[kHistory] = {};
    uint32_t anchors_[10][2] = {};
};

// The hooks through which the game-logic holder builds Deca poker's core.
TitleLogicHooks decaPokerLogicHooks();

} // namespace app
