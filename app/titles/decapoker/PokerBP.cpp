// 4 OF A KIND SPECIAL win classes from the evaluator's categories.
#include "decapoker/PokerBP.h"

namespace app {

namespace {
constexpr const char* kNames[kBpClassCount] = {"BP NP", "BP JB",    "BP 2P",  "BP 3K", "BP ST", "BP FL", "BP FH",
                                               "BP 4K", "BP 4K234", "BP 4KA", "BP SF", "BP RF", "BP SRF"};
// Indexed by category, in the order of kCategoryNames in PokerBase.cpp. The categories that need a
// wild card are off.
constexpr bool kValid[kCategoryCount] = {true, true,  false, true,  true, false, true, true, true,
                                         true, false, true,  false, false, false, true, false};
} // namespace

const char* PokerBP::className(uint32_t i) const { return i < kBpClassCount ? kNames[i] : ""; }

uint32_t PokerBP::classify()
{
    switch (highestFlagged(kValid)) {
    case kCat1P: {
        // The pair's face, the ace counting above the king.
        uint32_t counts[14] = {};
        for (uint32_t p = 0; p < kCards; ++p) {
            // Face 9 is the ten and 10 the jack, so a pair of tens gives kBpNP and a pair of jacks
            // or aces kBpJB.
            const uint32_t f = faceAt(p) == 0 ? 13 : faceAt(p);
            if (++counts[f] == 2)
                return f >= 10 ? kBpJB : kBpNP;
        }
        return kBpNP;
    }
    // evaluate() has marked the four equal cards and not the fifth, so the first marked card gives
    // the rank. Faces 1 to 3 are two to four: four threes (face 2) give kBp4K234.
    case kCat4K:
        for (uint32_t p = 0; p < kCards; ++p)
            if (marks_[p]) {
                const uint32_t f = faceAt(p);
                return f == 0 ? kBp4KA : f <= 3 ? kBp4K234 : kBp4K;
            }
        return kBp4K;
    case kCatRF: return isSequentialRoyal() ? kBpSRF : kBpRF;
    case kCat2P: return kBp2P;
    case kCat3K: return kBp3K;
    case kCatST: return kBpST;
    case kCatFL: return kBpFL;
    case kCatFH: return kBpFH;
    case kCatSF: return kBpSF;
    default: return kBpNP;
    }
}

} // namespace app
