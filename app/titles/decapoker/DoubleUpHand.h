// The Deca poker double-up hand: the dealer's card and the player's four, judged by face with the ace highest.
#pragma once

#include <cstdint>

namespace app {

class PokerBP;
class Random;

class DoubleUpHand {
public:
    enum Judge : uint32_t { kLose = 0, kPush = 1, kWin = 2 };

    explicit DoubleUpHand(Random& generator);
    ~DoubleUpHand();
    DoubleUpHand(const DoubleUpHand&) = delete;
    DoubleUpHand& operator=(const DoubleUpHand&) = delete;

    void reset();
    uint32_t dealFresh();
    bool getCards(uint8_t out[5]) const;
    bool dealFixed(const uint8_t codes[5]);
    bool setChosen(uint32_t position);
    uint32_t chosen() const { return chosen_; }
    uint32_t getDealerFace() const;
    uint32_t judge() const;

private:
    Random& generator_;
    PokerBP* hand_;
    uint32_t chosen_ = 1;
};

} // namespace app
