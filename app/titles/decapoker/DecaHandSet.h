// The playing state of one Deca poker pay schedule: ten hands, shared holds and 25 queues of pre-drawn deals with card actions.
#pragma once

#include <cstdint>

namespace app {

class PokerBase;
class Random;

enum DecaSchedule : uint32_t { kDeucesWild = 0, kFourKindSpecial = 1, kScheduleCount = 2 };

class DecaHandSet {
public:
    static constexpr uint32_t kHands = 10, kQueues = 25, kDepth = 5, kCards = 5;

    DecaHandSet(DecaSchedule schedule, Random& generator);
    ~DecaHandSet();
    DecaHandSet(const DecaHandSet&) = delete;
    DecaHandSet& operator=(const DecaHandSet&) = delete;

    DecaSchedule schedule() const { return schedule_; }
    PokerBase& hand(uint32_t i) { return *hands_[i < kHands ? i : 0]; }

    void resetHands();
    // True when hand 1 got a fixed deal (forced or queued), false when it was dealt at random.
    bool dealFirstHand();
    void copyFirstHand();
    bool setHold(uint32_t i);
    bool clearHold(uint32_t i);
    bool isHeld(uint32_t i) const { return i < kCards && holds_[i] != 0; }
    void drawHands();
    uint32_t handClass(uint32_t i);
    uint32_t handResult(uint32_t i, uint32_t marks[kCards]);
    bool getHandCards(uint32_t i, uint8_t out[kCards]) const;
    uint32_t evaluateCards(const uint8_t codes[kCards]) const;
    uint32_t winTier(uint32_t cls) const;

    // Credit rate in hundredths of a medal per credit; bet level 0..4 (bet per hand - 1).
    void setRateClass(uint32_t rate);
    void setBetLevel(uint32_t level);
    uint32_t getRateClass() const { return rateClass_; }
    uint32_t getBetLevel() const { return betLevel_; }
    uint32_t currentQueue() const { return queue_; }

    void getQueueDeal(uint32_t q, uint32_t d, uint8_t out[kCards]) const;
    void setQueueDeal(uint32_t q, uint32_t d, const uint8_t codes[kCards]);
    uint32_t getCardActionLevel() const { return levels_[queue_][0]; }
    uint32_t cardActionLevel(uint32_t q, uint32_t d) const { return q < kQueues && d < kDepth ? levels_[q][d] : 0; }
    void setCardActionLevel(uint32_t level, uint32_t d);

    void advanceQueues();
    void updateCardActions();
    // Deal strength 0..5 of deal d of queue q.
    uint32_t rateDeal(uint32_t q, uint32_t d) const;
    // (kind, reach) of a card action drawn for the newest deal of queue q.
    void drawCardAction(uint32_t q, uint32_t& kind, uint32_t& reach);
    void refreshHint();
    bool hintFlag() const { return hintFlag_ != 0; }
    int32_t hintPosition() const { return hintPosition_; }

    void setForcedDeal(const uint8_t codes[kCards]);
    void setForcedDealFlag(bool on) { forcedDealFlag_ = on ? 1 : 0; }
    void setForcedFinal(uint32_t i, const uint8_t codes[kCards]);
    void setForcedFinalFlag(bool on) { forcedFinalFlag_ = on ? 1 : 0; }
    void applyForcedFinals();

private:
    PokerBase* makeHand() const;
    void resetHand(PokerBase& h) const;
    uint32_t classOf(const uint8_t codes[kCards]) const;

    Random& generator_;
    DecaSchedule schedule_;
    PokerBase* hands_[kHands] = {};
    // The hand that rates deals and fills the queues, reset before each use: a hand built for
    // each rating would allocate its deck on every frame that rates one.
    PokerBase* scratch_ = nullptr;
    uint8_t holds_[kCards] = {};
    uint8_t hintFlag_ = 0;
    int32_t hintPosition_ = -1;
    uint8_t queues_[kQueues][kDepth][kCards] = {};
    uint32_t levels_[kQueues][kDepth] = {};
    uint32_t rateClass_ = 1;
    uint32_t betLevel_ = 1;
    uint32_t queue_ = 0;
    uint8_t forcedDeal_[kCards] = {};
    uint8_t forcedFinals_[kHands][kCards] = {};
    uint8_t forcedDealFlag_ = 0;
    uint8_t forcedFinalFlag_ = 0;
};

} // namespace app
