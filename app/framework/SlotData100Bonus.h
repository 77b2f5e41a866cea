// The slot data of the coin-exchange bonus reel, one weight table per operator setting.
#pragma once

#include <cstdint>

#include "framework/SlotDataRecord.h"

namespace app {

class SlotData100Bonus {
public:
    static constexpr uint32_t kSettings = 10;
    static constexpr uint32_t kFallbackSetting = 5;  // for an index outside 0..9

    virtual ~SlotData100Bonus();

    // Fills `record` for setting `index`; the tables are static and live for the program.
    SlotDataRecord& getRecord(SlotDataRecord& record, uint32_t index) const;
};

}  // namespace app
