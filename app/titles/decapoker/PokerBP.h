// The 4 OF A KIND SPECIAL hand: no wild cards, jacks or better, four-of-a-kind classes by rank.
#pragma once

#include "decapoker/PokerBase.h"

namespace app {

enum FourKindSpecialClass : uint32_t {
    kBpNP, kBpJB, kBp2P, kBp3K, kBpST, kBpFL, kBpFH, kBp4K, kBp4K234, kBp4KA, kBpSF, kBpRF, kBpSRF, kBpClassCount
};

class PokerBP final : public PokerBase {
public:
    PokerBP() { setDeckSize(52); }
    uint32_t classify() override;
    uint32_t classCount() const override { return kBpClassCount; }
    const char* className(uint32_t i) const override;
};

} // namespace app
