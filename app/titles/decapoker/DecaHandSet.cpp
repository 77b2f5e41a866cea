// Ten hands of one schedule sharing the dealt cards, the deal queues drawn five games ahead and their card actions.
#include "decapoker/DecaHandSet.h"

#include <cstring>

#include "decapoker/PokerBP.h"
#include "decapoker/PokerDW.h"
#include "framework/Random.h"

namespace app {

namespace {
// Card action weights out of 512 by outcome (rows) and deal strength (columns).
constexpr uint32_t kActionWeights[11][6] = {
    {512, 450, 20, 10, 5, 1}, {0, 62, 150, 1, 0, 0},  {0, 0, 120, 25, 0, 0},   {0, 0, 100, 120, 1, 0},
    {0, 0, 10, 160, 15, 0},   {0, 0, 0, 10, 150, 50}, {0, 0, 90, 20, 0, 0},    {0, 0, 20, 60, 0, 0},
    {0, 0, 2, 100, 90, 0},    {0, 0, 0, 5, 250, 0},   {0, 0, 0, 1, 1, 461}};

// Counts the deuces of a deal; rateDeal uses it to lift a deal whose class alone would rate lower.
uint32_t deucesIn(const uint8_t codes[5])
{
    uint32_t n = 0;
    for (int i = 0; i < 5; ++i)
        n += PokerDW::isDeuce(codes[i]) ? 1 : 0;
    return n;
}

// The first position of the card not of a suit held four times (a deuce counting for every suit
// where wild), or -1 when no suit is held exactly four times.
int32_t fourFlushOutsider(const uint8_t codes[5], bool deucesWild)
{
    // Both passes use this one test, so where deuces are wild a deuce matches every suit and is
    // never returned as the outsider.
    auto counts = [&](int i, uint32_t s) { return (deucesWild && PokerDW::isDeuce(codes[i])) || codes[i] / 13 == s; };
    uint32_t count[4] = {}, most = 0;
    int32_t suit = -1;
    // Example with deuces wild: three deuces at 0 to 2, then a suit 0 card and a suit 1 card. Suit
    // 0 reaches four at position 3 and suit 1 at position 4, so suit 0 is kept and the answer is
    // 4.
    for (int i = 0; i < 5; ++i)
        for (uint32_t s = 0; s < 4; ++s)
            if (counts(i, s) && ++count[s] == 4 && suit < 0)
                suit = int32_t(s); // with two suits at four, the one that got there first
    // The largest count has to be checked as well: a suit held five times passed four on its way
    // and set suit, yet such a hand has no outsider.
    for (uint32_t c : count)
        most = c > most ? c : most;
    if (most != 4)
        return -1;
    for (int i = 0; i < 5; ++i)
        if (!counts(i, uint32_t(suit)))
            return i;
    return -1;
}

// Returns a position, not a code: that of the lowest code for an even r, of the highest for an odd
// one. Codes 9, 10, 11, 12, 0 give position 4 for r = 4 and position 3 for r = 7. On equal codes
// the first position stays.
int32_t lowOrHighCode(const uint8_t codes[5], uint32_t r)
{
    int32_t at = 0;
    for (int i = 1; i < 5; ++i)
        if ((r % 2 == 0) ? codes[i] < codes[at] : codes[i] > codes[at])
            at = i;
    return at;
}
} // namespace

// The generator is kept by reference and handed to every hand, so it must outlive the set. The
// scratch hand has to exist before the first advanceQueues, which deals with it.
DecaHandSet::DecaHandSet(DecaSchedule schedule, Random& generator) : generator_(generator), schedule_(schedule)
{
    for (PokerBase*& h : hands_) {
        h = makeHand();
        h->setGenerator(&generator_);
    }
    scratch_ = makeHand();
    scratch_->setGenerator(&generator_);
    // A new deal enters at the far end, so five calls are needed before the front slot holds a
    // real one. Until then the front is all zeros, which dealFirstHand takes for an empty slot.
    for (int i = 0; i < 6; ++i)
        advanceQueues();
    dealFirstHand();
    // Hand 1 has just taken the front deal of its queue, and dealFirstHand does not move the
    // queues itself.
    advanceQueues();
}

// The set owns the ten hands and the scratch hand through raw pointers; copying is deleted so that
// no two sets free the same hands.
DecaHandSet::~DecaHandSet()
{
    for (PokerBase* h : hands_)
        delete h;
    delete scratch_;
}

PokerBase* DecaHandSet::makeHand() const
{
    if (schedule_ == kDeucesWild)
        return new PokerDW;
    return new PokerBP;
}

// The cast is valid because makeHand builds every hand as a PokerDW under this schedule, and the
// schedule does not change after construction.
void DecaHandSet::resetHand(PokerBase& h) const
{
    if (schedule_ == kDeucesWild)
        static_cast<PokerDW&>(h).resetWild();
    else
        h.reset();
}

// Clears the hands and the shared holds only; the queues, the hint and the forced cards keep their
// state.
void DecaHandSet::resetHands()
{
    for (PokerBase* h : hands_)
        resetHand(*h);
    std::memset(holds_, 0, sizeof holds_);
}

// Hand 1 takes the forced deal if flagged, else the front deal of the current queue, else random
// cards. A fixed deal that dealFixed refuses (non-zero return) also ends in a random deal and
// false.
bool DecaHandSet::dealFirstHand()
{
    PokerBase& first = *hands_[0];
    const uint8_t* codes = nullptr;
    if (forcedDealFlag_) {
        // Cleared before the deal is tried, so a forced deal is used up even when it is refused.
        forcedDealFlag_ = 0;
        codes = forcedDeal_;
    } else {
        codes = queues_[queue_][0];
        // Five zeros would be the same card five times, so they can mark a slot that was never
        // filled.
        bool empty = true;
        for (uint32_t i = 0; i < kCards; ++i)
            empty = empty && codes[i] == 0;
        if (empty) {
            first.dealFresh();
            return false;
        }
    }
    uint32_t idx[kCards];
    for (uint32_t i = 0; i < kCards; ++i)
        idx[i] = codes[i];
    if (first.dealFixed(idx) == 0)
        return true;
    first.dealFresh();
    return false;
}

// Needs hand 1 dealt first. It gives hands 2 to 10 the same five cards, so that the shared holds
// mean the same positions in each.
void DecaHandSet::copyFirstHand()
{
    uint32_t idx[kCards];
    for (uint32_t i = 0; i < kCards; ++i)
        idx[i] = hands_[0]->handIndex(i);
    for (uint32_t h = 1; h < kHands; ++h)
        hands_[h]->dealFixed(idx);
}

bool DecaHandSet::setHold(uint32_t i)
{
    if (i >= kCards)
        return false;
    holds_[i] = 1;
    return true;
}

bool DecaHandSet::clearHold(uint32_t i)
{
    if (i >= kCards)
        return false;
    holds_[i] = 0;
    return true;
}

// The holds are inverted into replace flags once for all ten hands: holds 1, 1, 0, 0, 1 become 0,
// 0, 1, 1, 0.
void DecaHandSet::drawHands()
{
    uint32_t replace[kCards];
    for (uint32_t i = 0; i < kCards; ++i)
        replace[i] = holds_[i] ? 0 : 1;
    for (uint32_t h = 0; h < kHands; ++h) {
        if (forcedFinalFlag_) {
            uint32_t idx[kCards];
            for (uint32_t i = 0; i < kCards; ++i)
                idx[i] = forcedFinals_[h][i];
            // A hand that takes its forced final is done; one that refuses it falls through to the
            // random draw.
            if (hands_[h]->drawFixed(replace, idx) == 0)
                continue;
        }
        hands_[h]->draw(replace);
    }
    // Cleared after the loop, because each of the ten hands reads it.
    forcedFinalFlag_ = 0;
}

// Sets the finals without a played deal: each hand is reset and all five positions are replaced,
// whatever is held. The flag is not consulted, only cleared, so that a later drawHands does not
// force the same cards again.
void DecaHandSet::applyForcedFinals()
{
    static constexpr uint32_t kAll[kCards] = {1, 1, 1, 1, 1};
    for (uint32_t h = 0; h < kHands; ++h) {
        resetHand(*hands_[h]);
        uint32_t idx[kCards];
        for (uint32_t i = 0; i < kCards; ++i)
            idx[i] = forcedFinals_[h][i];
        hands_[h]->drawFixed(kAll, idx);
    }
    forcedFinalFlag_ = 0;
}

uint32_t DecaHandSet::handClass(uint32_t i)
{
    if (i >= kHands)
        return 0;
    hands_[i]->evaluateHand();
    return hands_[i]->result();
}

uint32_t DecaHandSet::handResult(uint32_t i, uint32_t marks[kCards])
{
    // The evaluation has to come before the marks are read. An index out of range gives class 0
    // and zero marks.
    const uint32_t cls = handClass(i);
    for (uint32_t p = 0; p < kCards; ++p)
        marks[p] = i < kHands ? hands_[i]->getMarks()[p] : 0;
    return cls;
}

bool DecaHandSet::getHandCards(uint32_t i, uint8_t out[kCards]) const
{
    if (i >= kHands)
        return false;
    hands_[i]->getCardCodes(out);
    return true;
}

// Const only in form: it resets and deals the shared scratch hand, so nothing may rely on that
// hand's contents across a call. Cards that are refused or fail evaluation give class 0.
uint32_t DecaHandSet::classOf(const uint8_t codes[kCards]) const
{
    PokerBase& temp = *scratch_;
    resetHand(temp);
    uint32_t idx[kCards];
    for (uint32_t i = 0; i < kCards; ++i)
        idx[i] = codes[i];
    uint32_t cls = 0;
    if (temp.dealFixed(idx) == 0 && temp.evaluateHand() == 0)
        cls = temp.result();
    return cls;
}

uint32_t DecaHandSet::evaluateCards(const uint8_t codes[kCards]) const { return classOf(codes); }

// The ranges lean on the order of the class enumerators, so a class inserted among them can change
// tier. Class 0 gives tier 0.
uint32_t DecaHandSet::winTier(uint32_t cls) const
{
    if (schedule_ == kDeucesWild)
        return cls == kDwSRF ? 4 : cls >= kDw4W && cls <= kDwNRF ? 3 : cls >= kDwSF && cls <= kDwRFW ? 2 : cls >= 1 && cls <= 5 ? 1 : 0;
    return cls == kBpSRF ? 4 : cls >= kBp4KA && cls <= kBpRF ? 3 : cls >= kBp4K && cls <= kBp4K234 ? 2 : cls >= 1 && cls <= 6 ? 1 : 0;
}

void DecaHandSet::setRateClass(uint32_t rate)
{
    rateClass_ = rate == 10 ? 4 : rate == 20 ? 3 : rate == 25 ? 2 : rate == 50 ? 1 : 0;
    // Five queues per rate class, one per bet level: rate 25 at level 3 gives 2 * 5 + 3 = 13. The
    // highest result is 4 * 5 + 4 = 24, the last queue.
    queue_ = rateClass_ * 5 + betLevel_;
}

void DecaHandSet::setBetLevel(uint32_t level)
{
    betLevel_ = level < 5 ? level : 0;
    queue_ = rateClass_ * 5 + betLevel_;
}

void DecaHandSet::getQueueDeal(uint32_t q, uint32_t d, uint8_t out[kCards]) const
{
    if (q < kQueues && d < kDepth)
        std::memcpy(out, queues_[q][d], kCards);
}

void DecaHandSet::setQueueDeal(uint32_t q, uint32_t d, const uint8_t codes[kCards])
{
    if (q < kQueues && d < kDepth)
        std::memcpy(queues_[q][d], codes, kCards);
}

void DecaHandSet::setCardActionLevel(uint32_t level, uint32_t d)
{
    if (level < 3 && d < kDepth)
        levels_[queue_][d] = level;
}

// Moves all 25 queues, not just the current one. The card action levels are shifted separately in
// updateCardActions, which rates the deal appended here and so has to follow this call.
void DecaHandSet::advanceQueues()
{
    PokerBase& temp = *scratch_;
    for (uint32_t q = 0; q < kQueues; ++q) {
        // Source and target overlap, hence memmove: four deals of five bytes each move one slot
        // forward.
        std::memmove(queues_[q][0], queues_[q][1], (kDepth - 1) * kCards);
        resetHand(temp);
        temp.dealFresh();
        temp.getCardCodes(queues_[q][kDepth - 1]);
    }
}

// The result is the column of kActionWeights. The tests run from strongest to weakest and the
// first match wins, so three deuces lift a deal to 2 only when its class has not already rated
// higher.
uint32_t DecaHandSet::rateDeal(uint32_t q, uint32_t d) const
{
    if (q >= kQueues || d >= kDepth)
        return 0;
    const uint8_t* codes = queues_[q][d];
    const uint32_t cls = classOf(codes);
    if (schedule_ == kDeucesWild) {
        const uint32_t deuces = deucesIn(codes);
        if (cls == kDwNRF || cls == kDwSRF)
            return 5;
        if (cls >= kDw5K && cls <= kDw4WA)
            return 4;
        if (cls == kDwSF)
            return 3;
        if (cls == kDw4K || deuces == 3)
            return 2;
        if (cls == kDwFL || cls == kDwFH || deuces == 2)
            return 1;
        return 0;
    }
    if (cls == kBpRF || cls == kBpSRF)
        return 5;
    if (cls == kBp4KA || cls == kBpSF)
        return 4;
    if (cls == kBp4K234)
        return 3;
    if (cls == kBpFH || cls == kBp4K)
        return 2;
    if (cls >= kBp3K && cls <= kBpFL)
        return 1;
    return 0;
}

// Adds up the weights of the deal's column until the sum passes r. Strength 2 with r = 200 sums
// 20, 170, 290 and stops at row 2: kind 1, reach 2. Strength 3 with r = 400 stops at row 7: kind
// 2, reach 2. Each column must total 512, or some values of r would find no row.
void DecaHandSet::drawCardAction(uint32_t q, uint32_t& kind, uint32_t& reach)
{
    const uint32_t s = rateDeal(q, kDepth - 1);
    const uint32_t r = generator_.next() & 511;
    kind = reach = 0;
    uint32_t sum = 0;
    for (uint32_t o = 0; o < 11; ++o) {
        sum += kActionWeights[o][s];
        if (sum > r) {
            if (o >= 1 && o <= 5) {
                kind = 1;
                reach = o;
            } else if (o >= 6) {
                kind = 2;
                reach = o - 5;
            }
            return;
        }
    }
}

void DecaHandSet::updateCardActions()
{
    for (uint32_t q = 0; q < kQueues; ++q) {
        std::memmove(&levels_[q][0], &levels_[q][1], (kDepth - 1) * sizeof(uint32_t));
        levels_[q][kDepth - 1] = 0;
    }
    for (uint32_t q = 0; q < kQueues; ++q) {
        uint32_t kind = 0, reach = 0;
        drawCardAction(q, kind, reach);
        if (kind == 0)
            continue;
        // The action covers the newest deal and the ones before it: reach 2 marks slots 3 and 4,
        // reach 5 the whole queue. Levels are only raised, so kind 1 never overwrites a 2.
        for (uint32_t d = kDepth - reach; d < kDepth; ++d)
            if (levels_[q][d] < kind)
                levels_[q][d] = kind;
    }
}

void DecaHandSet::refreshHint()
{
    hintFlag_ = 0;
    hintPosition_ = -1;
    uint8_t codes[kCards];
    hands_[0]->getCardCodes(codes);
    const uint32_t cls = classOf(codes);
    if (schedule_ == kDeucesWild) {
        int32_t deuces[kCards];
        uint32_t n = 0;
        for (uint32_t i = 0; i < kCards; ++i)
            if (PokerDW::isDeuce(codes[i]))
                deuces[n++] = int32_t(i);
        // A wild flush points at one of its deuces at random, or at any card when it has none.
        if (cls == kDwFL) {
            const uint32_t r = generator_.next();
            hintFlag_ = 1;
            hintPosition_ = n ? deuces[r % n] : int32_t(r % 5);
        } else if (cls == kDwSF || cls == kDwRFW || cls == kDwNRF || cls == kDwSRF) {
            const uint32_t r = generator_.next();
            hintFlag_ = 1;
            // The same r picks the deuce or, without one, decides between the lowest and the
            // highest card.
            hintPosition_ = n ? deuces[r % n] : lowOrHighCode(codes, r);
        } else if (cls == kDw4W || cls == kDw4WA) {
            hintFlag_ = 1;
            for (uint32_t i = 0; i < kCards; ++i)
                if (!PokerDW::isDeuce(codes[i])) {
                    hintPosition_ = int32_t(i);
                    break;
                }
        } else if ((hintPosition_ = fourFlushOutsider(codes, true)) >= 0) {
            hintFlag_ = 1;
        }
        return;
    }
    if (cls == kBpFL) {
        hintFlag_ = 1;
        hintPosition_ = int32_t(generator_.next() % 5);
    } else if (cls == kBpSF || cls == kBpRF || cls == kBpSRF) {
        hintFlag_ = 1;
        hintPosition_ = lowOrHighCode(codes, generator_.next());
    } else if ((hintPosition_ = fourFlushOutsider(codes, false)) >= 0) {
        hintFlag_ = 1;
    }
}

// Stores the cards only; dealFirstHand ignores them until setForcedDealFlag(true).
void DecaHandSet::setForcedDeal(const uint8_t codes[kCards]) { std::memcpy(forcedDeal_, codes, kCards); }

void DecaHandSet::setForcedFinal(uint32_t i, const uint8_t codes[kCards])
{
    if (i < kHands)
        std::memcpy(forcedFinals_[i], codes, kCards);
}

} // namespace app
