// The DEUCES WILD hand: the four deuces are wild and the categories map to its fifteen win classes.
#pragma once

#include "decapoker/PokerBase.h"

namespace app {

enum DeucesWildClass : uint32_t {
    kDwNP, kDw3K, kDwST, kDwFL, kDwFH, kDw4K, kDwSF, kDw5K, kDw5K345, kDw5KA, kDwRFW, kDw4W, kDw4WA, kDwNRF, kDwSRF,
    kDwClassCount
};

class PokerDW final : public PokerBase {
public:
    PokerDW();
    uint32_t classify() override;
    uint32_t classCount() const override { return kDwClassCount; }
    const char* className(uint32_t i) const override;
    // reset, then the deuces (codes 1, 14, 27, 40) wild again.
    void resetWild();
    static bool isDeuce(uint32_t code) { return code < 52 && code % 13 == 1; }
};

} // namespace app
