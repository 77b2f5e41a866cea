// DEUCES WILD win classes from the evaluator's categories.
#include "decapoker/PokerDW.h"

namespace app {

namespace {
constexpr const char* kNames[kDwClassCount] = {"DW NP",  "DW 3K",    "DW ST",   "DW FL",  "DW FH",
                                               "DW 4K",  "DW SF",    "DW 5K",   "DW 5K345", "DW 5KA",
                                               "DW RFW", "DW 4W",    "DW 4WA",  "DW NRF", "DW SRF"};
// Indexed by PokerCategory. Pairs, two pairs and the categories set to false can be flagged, yet
// never decide the class, so a hand with just a pair ends as kDwNP.
constexpr bool kValid[kCategoryCount] = {true,  false, false, false, true, false, true,  true, true,
                                         true,  false, true,  true,  true, true,  true,  false};
// Strength by face for the extra mark of three- and four-of-a-kind made of deuces.
constexpr uint32_t kMarkStrength[13] = {12, 0, 11, 10, 9, 1, 2, 3, 4, 5, 6, 7, 8};
// Codes of face 1 in each suit (13 x suit + 1). They serve as deck indexes too, since entry i
// holds code i.
constexpr uint32_t kDeuces[4] = {1, 14, 27, 40};
} // namespace

PokerDW::PokerDW()
{
    // The deck pointer starts null, so the deck must be sized before a wild flag can be set.
    setDeckSize(52);
    for (uint32_t d : kDeuces)
        setWild(d);
}

void PokerDW::resetWild()
{
    reset();
    for (uint32_t d : kDeuces)
        setWild(d);
}

const char* PokerDW::className(uint32_t i) const { return i < kDwClassCount ? kNames[i] : ""; }

uint32_t PokerDW::classify()
{
    const uint32_t cat = highestFlagged(kValid);
    const uint32_t wilds = wildCount();
    switch (cat) {
    case kCatNP: return kDwNP;
    case kCatRF: return isSequentialRoyal() ? kDwSRF : kDwNRF;
    // With four deuces the fifth card decides: an ace gives kDw4WA and is marked as part of the
    // win, anything else leaves kDw4W.
    case kCat4J:
        for (uint32_t p = 0; p < kCards; ++p)
            if (!isWildAt(p) && faceAt(p) == 0) {
                marks_[p] = 1;
                return kDw4WA;
            }
        return kDw4W;
    case kCat5K:
        // All natural cards of a five of a kind share one face, so the first one found settles the
        // class. Codes 1, 14, 3, 16, 29 give face 3, hence kDw5K345.
        for (uint32_t p = kCards; p-- > 0;)
            if (!isWildAt(p)) {
                const uint32_t f = faceAt(p);
                return f == 0 ? kDw5KA : (f >= 2 && f <= 4) ? kDw5K345 : kDw5K;
            }
        return kDw5K;
    case kCat4K:
    case kCat3K:
        // Only one natural card belongs to the win here. Three deuces with a king (8) and a four
        // (10) mark the four; deuces weigh 0, so either natural card beats them.
        if ((cat == kCat4K && wilds == 3) || (cat == kCat3K && wilds == 2)) {
            uint32_t best = 0;
            for (uint32_t p = 1; p < kCards; ++p)
                if (!marks_[p] && kMarkStrength[faceAt(p)] > kMarkStrength[faceAt(best)])
                    best = p;
            marks_[best] = 1;
        }
        return cat == kCat4K ? kDw4K : kDw3K;
    case kCatST: return kDwST;
    case kCatFL: return kDwFL;
    case kCatFH: return kDwFH;
    case kCatSF: return kDwSF;
    case kCatRJ: return kDwRFW;
    default: return kDwNP;
    }
}

} // namespace app
