// Deck, deal, draw and the category evaluator shared by both pay schedules.
#include "decapoker/PokerBase.h"

#include <cstring>
#include <utility>

#include "framework/Random.h"

namespace app {

namespace {
// The order is also the ranking: both searches run from the end, so a later category beats an
// earlier one.
constexpr const char* kCategoryNames[kCategoryCount] = {"NP", "1P", "1J", "2P", "3K", "2J", "ST", "FL", "FH",
                                                        "4K", "3J", "SF", "RJ", "5K", "4J", "RF", "5J"};
// A copy of one card that can be sorted; position leads back to its place in the hand for marks_.
struct Work {
    uint32_t face, suit, wild, position;
};
} // namespace

PokerBase::~PokerBase() { delete[] deck_; }

void PokerBase::initDeck()
{
    // A card's index is also its code: 0 to 51 are the suited cards, and entries from 52 on are
    // wild.
    for (uint32_t i = 0; i < deckSize_; ++i)
        deck_[i] = DeckEntry{i, 0, i >= 52 ? 1u : 0u};
}

uint32_t PokerBase::classify()
{
    for (uint32_t c = kCategoryCount - 1; c > 0; --c)
        if (category_[c])
            return c;
    return 0;
}

uint32_t PokerBase::random() { return random_ ? random_->next() : 0; }

const char* PokerBase::className(uint32_t i) const { return i < kCategoryCount ? kCategoryNames[i] : ""; }

void PokerBase::setDeckSize(uint32_t n)
{
    delete[] deck_;
    // Cleared before the new allocation, so that if it throws the destructor does not delete the
    // old deck twice.
    deck_ = nullptr;
    std::memset(marks_, 0, sizeof marks_);
    std::memset(hand_, 0, sizeof hand_);
    deckSize_ = n;
    result_ = dealCounter_ = drawn_ = 0;
    deck_ = new DeckEntry[n];
    initDeck();
}

// Rebuilding the deck also drops the marks made by setWild(), which must be made again after each
// reset.
void PokerBase::reset()
{
    std::memset(marks_, 0, sizeof marks_);
    std::memset(hand_, 0, sizeof hand_);
    result_ = dealCounter_ = drawn_ = 0;
    if (deck_)
        initDeck();
}

// Returns 0 on success and 1 on refusal, as do the deal, draw and evaluate calls.
uint32_t PokerBase::setWild(uint32_t index)
{
    if (!deck_ || index >= deckSize_)
        return 1;
    deck_[index].wild = 1;
    return 0;
}

uint32_t PokerBase::draw(const uint32_t replace[kCards])
{
    if (!deck_ || deckSize_ == 0)
        return 1;
    // A card's dealt field is 0 while it is in the deck and otherwise the number of its deal.
    // Counting up first keeps the stamp above 0: 1 for the first deal, 2 for the next draw.
    ++dealCounter_;
    for (uint32_t p = 0; p < kCards; ++p) {
        if (drawn_ >= deckSize_)
            return 1;
        if (!replace[p])
            continue;
        // Fixed deals stamp cards without counting them as drawn; without this check a
        // deck used up that way would make the rejection loop below spin forever.
        bool anyFree = false;
        for (uint32_t i = 0; i < deckSize_ && !anyFree; ++i)
            anyFree = deck_[i].dealt == 0;
        if (!anyFree)
            return 1;
        uint32_t index = 0;
        // A card already dealt is rejected and another number taken, so the count of random
        // numbers used varies. Discards keep their stamp and cannot come back before a reset.
        do
            index = random() % deckSize_;
        while (deck_[index].dealt != 0);
        hand_[p] = index;
        deck_[index].dealt = dealCounter_;
        ++drawn_;
    }
    return 0;
}

// The deck is not refilled here: without a reset() the hand comes from the cards still left.
uint32_t PokerBase::dealFresh()
{
    static constexpr uint32_t kAll[kCards] = {1, 1, 1, 1, 1};
    return draw(kAll);
}

uint32_t PokerBase::dealFixed(const uint32_t indexes[kCards])
{
    if (!deck_)
        return 1;
    // All five are checked before anything changes, so a refusal leaves the hand and the deck as
    // they were.
    for (uint32_t p = 0; p < kCards; ++p)
        if (indexes[p] >= deckSize_ || deck_[indexes[p]].dealt != 0)
            return 1;
    ++dealCounter_;
    for (uint32_t p = 0; p < kCards; ++p) {
        hand_[p] = indexes[p];
        deck_[indexes[p]].dealt = dealCounter_;
    }
    return 0;
}

uint32_t PokerBase::drawFixed(const uint32_t replace[kCards], const uint32_t indexes[kCards])
{
    if (!deck_)
        return 1;
    // Every index is checked, even for a held position, so those entries must also name cards not
    // yet dealt.
    for (uint32_t p = 0; p < kCards; ++p)
        if (indexes[p] >= deckSize_ || deck_[indexes[p]].dealt != 0)
            return 1;
    ++dealCounter_;
    for (uint32_t p = 0; p < kCards; ++p)
        if (replace[p]) {
            hand_[p] = indexes[p];
            deck_[indexes[p]].dealt = dealCounter_;
        }
    return 0;
}

uint32_t PokerBase::evaluateHand()
{
    if (!deck_)
        return 1;
    evaluate();
    return 0;
}

void PokerBase::getCardCodes(uint8_t out[kCards]) const
{
    for (uint32_t p = 0; p < kCards; ++p)
        out[p] = deck_ ? static_cast<uint8_t>(deck_[hand_[p]].code) : 0;
}

uint32_t PokerBase::wildCount() const
{
    uint32_t n = 0;
    for (uint32_t p = 0; p < kCards; ++p)
        n += deck_ && isWildAt(p) ? 1 : 0;
    return n;
}

// Looks at the positions as dealt, ten up to ace or ace down to ten. Suits are not compared;
// PokerBP asks only after a royal flush has been found.
bool PokerBase::isSequentialRoyal() const
{
    static constexpr uint32_t kUp[kCards] = {9, 10, 11, 12, 0}, kDown[kCards] = {0, 12, 11, 10, 9};
    bool up = true, down = true;
    for (uint32_t p = 0; p < kCards; ++p) {
        up = up && faceAt(p) == kUp[p];
        down = down && faceAt(p) == kDown[p];
    }
    return up || down;
}

// A category the schedule does not accept is passed over and the next lower one is taken; 0 means
// none is left.
uint32_t PokerBase::highestFlagged(const bool valid[kCategoryCount]) const
{
    for (uint32_t c = kCategoryCount - 1; c > 0; --c)
        if (category_[c] && valid[c])
            return c;
    return 0;
}

void PokerBase::evaluate()
{
    Work w[kCards];
    uint32_t wilds = 0;
    for (uint32_t p = 0; p < kCards; ++p) {
        const DeckEntry& e = deck_[hand_[p]];
        // Code 51 splits into face 12 and suit 3; face 0 is the ace.
        w[p] = Work{e.code % 13, e.code / 13, e.wild, p};
        marks_[p] = e.wild ? 1 : 0;
        wilds += e.wild ? 1 : 0;
    }
    std::memset(category_, 0, sizeof category_);
    // Wild cards move to the front, so the natural cards start at index wilds; the next step sorts
    // those by face.
    for (uint32_t i = 0; i < kCards; ++i)
        for (uint32_t j = i + 1; j < kCards; ++j)
            if (!w[i].wild && w[j].wild)
                std::swap(w[i], w[j]);
    if (wilds < 4)
        for (uint32_t i = wilds; i < kCards; ++i)
            for (uint32_t j = i + 1; j < kCards; ++j)
                if (w[i].face > w[j].face)
                    std::swap(w[i], w[j]);

    // Counts equal pairs among the natural cards, which alone tells the groups apart: one pair 1,
    // two pairs 2, three of a kind 3, full house 3 + 1 = 4, four of a kind 6.
    uint32_t pairs = 0;
    for (uint32_t i = wilds; i < kCards; ++i)
        for (uint32_t j = i + 1; j < kCards; ++j)
            if (w[i].face == w[j].face) {
                ++pairs;
                marks_[w[i].position] = marks_[w[j].position] = 1;
            }
    // Natural cards are compared with the first of them, so with four or five wild cards flush
    // stays true.
    bool flush = true;
    for (uint32_t i = wilds + 1; wilds < kCards && i < kCards; ++i)
        flush = flush && w[i].suit == w[wilds].suit;

    bool royal = false, run = false;
    if (pairs == 0 && wilds == 0) {
        // With no pairs, an ace followed by a ten leaves only jack, queen and king for the rest.
        // Ace to five has faces 0 to 4 and counts as a run.
        royal = w[0].face == 0 && w[1].face == 9;
        run = !royal && w[4].face - w[0].face == 4;
    } else if (pairs == 0 && wilds <= 3) {
        // An ace is skipped to find the lowest other card. Wild cards fill gaps, so a span of up
        // to 4 is enough: faces 3, 4, 6, 7 and one wild make a run.
        const uint32_t low = w[wilds].face == 0 ? w[wilds + 1].face : w[wilds].face;
        royal = low >= 9;
        run = !royal && w[4].face - w[wilds].face <= 4;
    }

    uint32_t* c = category_;
    bool skipMarking = false;
    switch (wilds) {
    case 0:
        c[kCat1P] = pairs == 1;
        c[kCat2P] = pairs == 2;
        c[kCat3K] = pairs == 3;
        c[kCatFH] = pairs == 4;
        c[kCat4K] = pairs == 6;
        if (flush)
            c[royal ? kCatRF : run ? kCatSF : kCatFL] = 1;
        else if (royal || run)
            c[kCatST] = 1;
        break;
    // The wild card joins the largest group: one pair becomes three of a kind, two pairs (2) a
    // full house, three equal cards (3) four of a kind, four (6) five. The wild count is flagged
    // too.
    case 1:
        c[kCat1J] = 1;
        c[kCat3K] = pairs == 1;
        c[kCatFH] = pairs == 2;
        c[kCat4K] = pairs == 3;
        c[kCat5K] = pairs == 6;
        if (flush)
            c[royal ? kCatRJ : run ? kCatSF : kCatFL] = 1;
        else if (royal || run)
            c[kCatST] = 1;
        break;
    // Two wild cards make at least three of a kind, flagged only when nothing better fits.
    case 2:
        c[kCat2J] = 1;
        c[kCat4K] = pairs == 1;
        c[kCat5K] = pairs == 3;
        if (flush)
            c[royal ? kCatRJ : run ? kCatSF : kCatFL] = 1;
        else if (royal || run)
            c[kCatST] = 1;
        else if (pairs == 0)
            c[kCat3K] = 1;
        break;
    case 3:
        c[kCat3J] = 1;
        if (pairs == 1)
            c[kCat5K] = 1;
        else if (flush && royal)
            c[kCatRJ] = 1;
        else if (flush && run)
            c[kCatSF] = 1;
        else {
            c[kCat4K] = 1;
            // Two natural cards of one suit set flush even here, and the marking below would then
            // take in the card outside the four. Skipping it leaves just the wild cards marked.
            skipMarking = true;
        }
        break;
    case 4:
        c[kCat5K] = c[kCat4J] = 1;
        // The one natural card is last after the sort; a ten or higher, or an ace, can complete a
        // royal.
        c[kCatRJ] = w[4].face == 0 || w[4].face >= 9;
        skipMarking = true;
        break;
    default:
        c[kCat5J] = 1;
        break;
    }
    // A flush, royal or run uses all five cards, so all are marked, not only the wild and paired
    // ones.
    if (!skipMarking && (flush || royal || run))
        for (uint32_t& m : marks_)
            m = 1;
    // The virtual call comes last because a schedule's classify() reads the finished categories
    // and marks. A result of 0, such as a low pair in PokerBP, clears the marks.
    result_ = classify();
    if (result_ == 0)
        std::memset(marks_, 0, sizeof marks_);
}

} // namespace app
