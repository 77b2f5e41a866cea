// The Regent card table: 41 cards with their state, the trick to beat, revolution and suit lock, and the undo history.
#pragma once

#include <cstdint>
#include <vector>

#include "regent/RegentHand.h"

namespace app {

class Random;

// rng(n) of the title: a value below n. Forced debug values come back from the generator
// unreduced, so they are reduced here before they index anything.
uint32_t regentRng(Random& random, uint32_t n);

enum RegentCardState : uint32_t { kCardFree = 0, kCardInHand = 1, kCardOnTable = 2, kCardPlayed = 3 };

// Results of checkPlay and the selection checks.
enum RegentCheck : int {
    kPlayOk = 0, kPlayInvalid = 1, kPlayKindDiffers = 2, kPlayNotStronger = 3, kPlayLockBreach = 4,
    kSelectDeadCards = 5, kFinishEights = 6, kFinishTwos = 7, kFinishJoker = 8
};

struct RegentCardRecord {
    uint8_t code = 0;
    uint32_t state = kCardFree;
    uint32_t owner = 0;
    uint32_t trick = 0;
    uint32_t play = 0;
};

struct RegentPlayRecord {
    uint32_t trickCount = 0;
    uint32_t moveIndex = 0;
    uint32_t currentSeat = 0;
    uint32_t lastPlayer = 0;
    uint32_t lastPlayIndex = 0;
    uint32_t kind = 0;
    uint32_t strength = 0;
    uint32_t passes = 0;
    uint8_t revolution = 0;
    uint32_t quadCount = 0;
    uint32_t lockCount = 0;
    uint8_t lockSuits[5] = {};
};

struct RegentPlayCheck {
    int result = kPlayInvalid;
    uint32_t kind = 0;
    uint32_t strength = 0;
    bool follows = false;
    uint8_t suits[5] = {};
};

// Kind 1..5 a group of that many, 6..16 a same-suit run of kind - 3 cards; false when invalid.
bool classifyRegentPlay(uint32_t n, const uint8_t* cards, uint32_t& kind, uint32_t& strength);
uint32_t regentKindCards(uint32_t kind);
// Positive when a beats b in the current order.
int compareRegentStrength(uint32_t a, uint32_t b, bool revolution);
// Ascending strength, then suit; the joker last.
void sortRegentCards(uint8_t* cards, uint32_t n);

class RegentTable {
public:
    static constexpr uint32_t kSeats = 4, kMaxCards = 64, kHandCards = 9;

    RegentTable();

    void reset();
    void clearCards();
    bool setDeck(uint32_t count, const uint8_t* codes);
    void shuffle(Random& random);
    void chooseStartPlayer(Random& random);
    void setCurrentPlayer(uint32_t seat);
    bool giveCard(uint32_t seat, uint8_t code);
    bool dealCards(uint32_t n, const uint32_t* withheld, uint32_t withheldCount, bool capThree);
    bool dealEvenly(uint32_t n) { return dealCards(n, nullptr, 0, false); }
    bool giveCardsOfStrengths(uint32_t n, uint32_t seat, uint32_t count, const uint32_t* strengths);
    // Preset deal modes 1..7 (the steering's good deals and the debug deals).
    bool presetDeal(uint32_t n, uint32_t mode, Random& random);
    bool swapCardOwners(uint8_t a, uint8_t b);
    void rebuildHands();

    bool getHand(uint32_t seat, uint32_t max, uint8_t* out, uint32_t& count) const;
    uint32_t handCount(uint32_t seat) const;
    int32_t getStrongestCard(uint32_t seat) const;
    uint32_t getPlayCards(uint32_t trick, uint32_t play, uint8_t* out) const;
    uint32_t playerWithMostCards() const;
    bool isAnyPlayerOut() const;
    uint32_t countTrickWinsInRow(uint32_t seat) const;
    bool hasCountOfStrength(uint32_t seat, uint32_t strength, uint32_t n, bool countUndealt) const;
    bool isCardStillOpen(uint32_t seat, uint32_t strength, uint32_t suit) const;
    bool revolution() const { return play_.revolution != 0; }
    void setRevolution(bool on) { play_.revolution = on ? 1 : 0; }
    bool isLockActive() const { return play_.lockCount != 0; }
    bool isLockFirst() const { return play_.lockCount == 1; }
    uint32_t strongestNormalStrength() const { return revolution() ? 5 : 14; }
    // A group of four or five cards of one rank (the five with the joker); a run of as many is not one.
    bool isQuadPlay() const { return play_.kind == 4 || play_.kind == 5; }
    // The play that wins the player the joker: the player's own group of four or five.
    bool playerWonJoker() const { return play_.lastPlayer == 0 && isQuadPlay(); }
    bool isEightCut() const { return play_.strength == 7 && play_.kind >= 1 && play_.kind <= 5; }
    bool anyOnTable() const;

    RegentPlayCheck checkPlay(uint32_t n, const uint8_t* cards) const;
    bool followsSuits(uint32_t n, const uint8_t* cards, uint8_t suits[5]) const;
    int tryPlay(uint32_t n, const uint8_t* cards) const { return checkPlay(n, cards).result; }
    bool playCards(uint32_t n, const uint8_t* cards);
    bool pass();
    void nextTrick();
    bool undo();
    bool isTrickOver() const;
    bool isUnbeatable() const;
    int forbiddenFinishKind(uint32_t n, const uint8_t* cards) const;

    const RegentPlayRecord& playState() const { return play_; }
    const RegentCardRecord& card(uint32_t i) const { return cards_[i < kMaxCards ? i : 0]; }
    uint32_t cardCount() const { return count_; }
    const RegentHand& hand(uint32_t seat) const { return hands_[seat < kSeats ? seat : 0]; }
    RegentHand& hand(uint32_t seat) { return hands_[seat < kSeats ? seat : 0]; }
    uint32_t historySize() const { return uint32_t(history_.size()); }

    uint8_t lockRule = 0; // 1 enables the suit lock (debug overlay only)

private:
    int32_t recordOf(uint8_t code, uint32_t state) const;
    void resetRecords();

    uint32_t seats_ = kSeats;
    RegentPlayRecord play_;
    uint32_t count_ = 0;
    uint8_t deck_[kMaxCards] = {};
    RegentCardRecord cards_[kMaxCards];
    RegentHand hands_[kSeats];
    std::vector<RegentPlayRecord> history_;
};

} // namespace app
