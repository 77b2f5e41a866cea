// Regent's computer players: hand decomposition, value and strategy tables, and the choice of each computer move.
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

class Random;
class RegentHand;
class RegentTable;

// One planned play of an analysed hand.
struct RegentPlan {
    uint8_t cards[10] = {};
    uint32_t n = 0;
    uint32_t kind = 0;
    uint32_t strength = 0; // the top card's
    uint32_t cls = 0;      // 0 normal, 1 strong, 2 eight
    uint32_t value = 0;
    uint32_t group = 0;
    bool run = false;
};

// The plays an analysed hand falls into: at most one a card of its ten, so they are held in
// place and a computer move is chosen without allocating.
class RegentPlans {
public:
    static constexpr uint32_t kCapacity = 10;

    void push_back(const RegentPlan& p)
    {
        if (n_ < kCapacity)
            items_[n_++] = p;
    }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const RegentPlan& front() const { return items_[0]; }
    const RegentPlan& operator[](std::size_t i) const { return items_[i]; }
    const RegentPlan* begin() const { return items_; }
    const RegentPlan* end() const { return items_ + n_; }

private:
    RegentPlan items_[kCapacity];
    uint32_t n_ = 0;
};

class RegentCpu {
public:
    static constexpr uint32_t kKinds = 17, kStrengths = 14, kSwitches = 6, kCounters = 36;

    RegentCpu();

    const uint8_t* switches() const { return switches_; }
    void setSwitches(const uint8_t s[kSwitches]);
    uint8_t& switchAt(uint32_t i) { return switches_[i < kSwitches ? i : 0]; }
    uint32_t counter(uint32_t i) const { return i < kCounters ? counters_[i] : 0; }
    uint32_t matrixClass(uint32_t kind, uint32_t strength) const;
    static uint32_t planValue(uint32_t kind, uint32_t strength, bool revolution);

    // Writes the best decomposition of the seat's hand into it; returns the hand score.
    uint32_t analyseHand(const RegentTable& table, RegentHand& hand, uint32_t seat);
    const RegentPlans& plans() const { return plans_; }
    bool isHandWinnable(const RegentTable& table, RegentHand& hand, uint32_t seat);

    // Plays or passes for the current seat; returns the cards played (0 = passed).
    uint32_t cpuTurn(RegentTable& table, Random& random, uint32_t max, uint8_t* selection);
    bool markPlayableCards(const RegentTable& table, RegentHand& hand, uint32_t max, uint8_t* mask);
    bool leavesOnlyDeadCards(const RegentTable& table, const RegentHand& hand, uint32_t n, const uint8_t* selection) const;
    bool pickAutoSingle(const RegentTable& table, RegentHand& hand, uint32_t seat, uint8_t* mask);
    bool hasSequence(const RegentTable& table, RegentHand& hand, uint32_t seat);
    bool markSequences(const RegentTable& table, RegentHand& hand, uint32_t seat);
    bool hasQuad(const RegentTable& table, RegentHand& hand, uint32_t seat);
    bool markQuads(const RegentTable& table, RegentHand& hand, uint32_t seat);
    bool passChance(const RegentTable& table, Random& random);

private:
    void buildMatrix(const RegentTable& table, uint32_t seat);
    RegentPlans decompose(const RegentTable& table, const uint8_t* codes, uint32_t n, bool runsFirst) const;
    RegentPlans best(const RegentTable& table, const uint8_t* codes, uint32_t n) const;
    bool winnable(const RegentPlans& plans) const;
    bool restWinnable(const RegentTable& table, uint32_t seat, const RegentPlan& play);
    bool choose(RegentTable& table, Random& random, uint32_t seat, RegentPlan& out);

    uint8_t matrix_[kKinds][kStrengths] = {};
    uint8_t countUndealt_ = 1;
    uint8_t switches_[kSwitches] = {1, 1, 1, 1, 1, 1};
    uint32_t counters_[kCounters] = {};
    RegentPlans plans_;
};

} // namespace app
