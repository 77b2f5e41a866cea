// Regent's bit-packed scenario record: the deal, the card exchange and every play, and the replay that rebuilds a table from it.
#pragma once

#include <cstdint>

#include "cabinet/BitDataCompression.h"

namespace app {

class RegentTable;

class RegentScenarioBackup {
public:
    static constexpr uint32_t kMoveBits = 512, kMaxLoggedMoves = 35;

    RegentScenarioBackup() = default;
    virtual ~RegentScenarioBackup() = default;

    // record: the 90-byte scenario record.
    void beginScenario(const RegentTable& table, uint8_t level, uint8_t* record);
    void recordExchange(const RegentTable& table, uint8_t given, uint8_t received, uint8_t* record);
    // Appends the table's last play; false when it does not fit the 512 bits of the move area.
    bool logMove(const RegentTable& table, uint8_t* record);
    // Rebuilds the table from the record: the deal, the first seat and every logged play.
    bool replay(RegentTable& table, const uint8_t* record);

private:
    void writeDeal(const RegentTable& table, uint8_t* record);

    BitDataCompression deal_;
    BitDataCompression moves_;
    uint32_t lastTrick_ = 0; // trick count at the previously logged move
};

} // namespace app
