// The outcomes of Nocturne's three shooting bonus games, drawn at every main spin.
#pragma once

#include <cstdint>

namespace app {

class Random;

namespace nocturne {
enum BonusKind : uint32_t { kShotgun = 0, kMachinegun = 1, kBalette = 2, kBonusKinds = 3 };
}

struct ShotgunDraw {
    static constexpr uint32_t kTableValues[3][5] = {
        {300, 400, 500, 600, 700}, {150, 160, 170, 180, 200}, {50, 60, 75, 80, 100}};
    static constexpr uint32_t kTableWeights[3][5] = {{3, 4, 2, 2, 2}, {2, 3, 4, 3, 2}, {1, 1, 4, 5, 4}};
    uint32_t value[3] = {};
    uint32_t table[3] = {};
    uint32_t entry[3] = {};
    uint8_t extraCard[3] = {};
    void draw(Random& random, uint32_t gameIndex);
    static uint32_t tableValue(uint32_t table, uint32_t entry); // 0 out of range
};

// One entry of a Machinegun monitor's stage table.
struct MachinegunEntry {
    uint32_t digit, weight;
    uint8_t extra, unlock;
};

struct MachinegunDraw {
    // The stage table of a monitor (0 hundreds, 1 tens, 2 ones) for a game index.
    static const MachinegunEntry* stageTable(uint32_t monitor, uint32_t gameIndex, uint32_t& count);
    // Monitor 0 hundreds, 1 tens, 2 ones.
    uint32_t digit[3] = {};
    uint8_t unlock[3] = {};
    uint8_t extraCard[3] = {};
    void draw(Random& random, uint32_t gameIndex);
    // What the game pays when the player shoots every monitor that opens.
    uint32_t total() const { return (unlock[2] ? 100 * digit[0] : 0) + 10 * digit[1] + digit[2]; }
    bool awardsExtraCard() const { return extraCard[2] || extraCard[1] || (unlock[2] && extraCard[0]); }
};

struct BaletteDraw {
    static constexpr uint32_t kEntries = 10, kEndEntry = 9, kTargets = 12;
    static constexpr uint32_t kValues[kEntries] = {15, 20, 30, 40, 50, 60, 75, 100, 200, 50};
    static constexpr uint32_t kWeights[kEntries] = {3, 3, 3, 3, 2, 1, 1, 1, 2, 0};
    uint32_t value[kTargets] = {};
    uint32_t entry[kTargets] = {};
    uint8_t extraCard[kTargets] = {};
    void draw(Random& random, uint32_t gameIndex);
    static uint32_t entryValue(uint32_t entry);  // 0 for entries of 10 or more
    static uint32_t entryIsEnd(uint32_t entry);  // 1 for the END entry
};

} // namespace app
