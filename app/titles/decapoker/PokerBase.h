// One five-card poker hand with its own deck, the deal and draw operations and the category evaluator.
#pragma once

#include <cstdint>

namespace app {

class Random;

// One deck card: its code (entry i holds code i), the deal counter value when it was dealt
// into this hand (0 = undealt) and its wild flag.
struct DeckEntry {
    uint32_t code = 0;
    uint32_t dealt = 0;
    uint32_t wild = 0;
};

// Schedule-independent categories the evaluator flags.
enum PokerCategory : uint32_t {
    kCatNP, kCat1P, kCat1J, kCat2P, kCat3K, kCat2J, kCatST, kCatFL, kCatFH, kCat4K, kCat3J, kCatSF, kCatRJ,
    kCat5K, kCat4J, kCatRF, kCat5J, kCategoryCount
};

// Results are 0 on success and 1 on refusal, as the title's callers test them.
class PokerBase {
public:
    static constexpr uint32_t kCards = 5;

    PokerBase() = default;
    virtual ~PokerBase();
    PokerBase(const PokerBase&) = delete;
    PokerBase& operator=(const PokerBase&) = delete;

    virtual void initDeck();
    // Category flags to the win class of the schedule; here the highest flagged category.
    virtual uint32_t classify();
    virtual void notify(uint32_t) {}
    virtual uint32_t classCount() const { return kCategoryCount; }
    virtual uint32_t random();
    virtual const char* className(uint32_t i) const;

    void setGenerator(Random* generator) { random_ = generator; }
    void setDeckSize(uint32_t n);
    uint32_t deckSize() const { return deckSize_; }
    // Every card undealt, marks, hand, result and counters cleared; category flags stay.
    void reset();
    uint32_t setWild(uint32_t index);

    uint32_t draw(const uint32_t replace[kCards]);
    uint32_t dealFresh();
    uint32_t dealFixed(const uint32_t indexes[kCards]);
    uint32_t drawFixed(const uint32_t replace[kCards], const uint32_t indexes[kCards]);
    uint32_t evaluateHand();

    void getCardCodes(uint8_t out[kCards]) const;
    const uint32_t* getMarks() const { return marks_; }
    const uint32_t* categories() const { return category_; }
    uint32_t result() const { return result_; }
    uint32_t dealCounter() const { return dealCounter_; }
    uint32_t drawnCount() const { return drawn_; }
    const DeckEntry* deck() const { return deck_; }
    uint32_t handIndex(uint32_t position) const { return position < kCards ? hand_[position] : 0; }
    uint32_t wildCount() const;

protected:
    void evaluate();
    bool isWildAt(uint32_t position) const { return deck_[hand_[position]].wild != 0; }
    uint32_t faceAt(uint32_t position) const { return deck_[hand_[position]].code % 13; }
    // Ten-jack-queen-king-ace or ace-king-queen-jack-ten from position 1 to 5.
    bool isSequentialRoyal() const;
    uint32_t highestFlagged(const bool valid[kCategoryCount]) const;

    DeckEntry* deck_ = nullptr;
    uint32_t marks_[kCards] = {};
    uint32_t hand_[kCards] = {};
    uint32_t category_[kCategoryCount] = {};
    uint32_t deckSize_ = 0;
    uint32_t result_ = 0;
    uint32_t dealCounter_ = 0;
    uint32_t drawn_ = 0;
    Random* random_ = nullptr;
};

} // namespace app
