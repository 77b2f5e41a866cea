// Drawing the three bonus games' outcomes.
#include "nocturne/NocturneBonusDraws.h"

#include <iterator>

#include "framework/Random.h"

namespace app {

namespace {

using Entry = MachinegunEntry;
// Stage tables of the Machinegun monitors: games 0 and 1, then game 2.
constexpr Entry kHundreds01[] = {{1, 2, 1, 0}, {2, 2, 1, 0}, {3, 2, 1, 0}, {4, 2, 1, 0},
                                 {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 2, 0, 0}};
// Columns are digit, weight, extra and unlock. With equal weights each digit comes up once in six,
// and the tens give neither a card nor the unlock.
constexpr Entry kTens[] = {{4, 1, 0, 0}, {5, 1, 0, 0}, {6, 1, 0, 0}, {7, 1, 0, 0}, {8, 1, 0, 0}, {9, 1, 0, 0}};
// Each entry carries exactly one of the two flags. The weights add up to 8 with the extra card and
// 15 with the unlock, so the hundreds open in 15 of 23 draws.
constexpr Entry kOnes01[] = {{4, 1, 1, 0}, {5, 1, 1, 0}, {6, 1, 1, 0}, {7, 1, 1, 0}, {8, 2, 1, 0}, {9, 2, 1, 0},
                             {4, 3, 0, 1}, {5, 2, 0, 1}, {6, 3, 0, 1}, {7, 3, 0, 1}, {8, 2, 0, 1}, {9, 2, 0, 1}};
constexpr Entry kHundreds2[] = {{1, 1, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 2, 0, 0}};
// Without cards here, the unlocking half weighs 12 of 21.
constexpr Entry kOnes2[] = {{4, 1, 0, 0}, {5, 2, 0, 0}, {6, 1, 0, 0}, {7, 2, 0, 0}, {8, 1, 0, 0}, {9, 2, 0, 0},
                            {4, 2, 0, 1}, {5, 2, 0, 1}, {6, 2, 0, 1}, {7, 2, 0, 1}, {8, 2, 0, 1}, {9, 2, 0, 1}};

// Walks the running sum until it passes r. For kHundreds2, with total 6, r = 0 gives digit 1, r =
// 1 gives 2, r = 2 or 3 gives 3, and the rest give 4. The reference points into the table itself.
template <std::size_t N>
const Entry& drawEntry(Random& random, const Entry (&table)[N])
{
    uint32_t total = 0;
    for (const Entry& e : table)
        total += e.weight;
    const uint32_t r = random.nextBelow(total);
    uint32_t sum = 0;
    for (const Entry& e : table)
        if ((sum += e.weight) > r)
            return e;
    return table[N - 1];
}

// The caller draws r below the sum of the weights. With {3, 4, 2, 2, 2} and r = 7 the sums run 3,
// 7, 9, so index 2 is picked. An entry of weight 0 cannot be picked while r stays in range.
template <std::size_t N>
uint32_t pickByWeight(uint32_t r, const uint32_t (&weights)[N])
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < N; ++i)
        if ((sum += weights[i]) > r)
            return i;
    return N - 1;
}

// All six orders of the three value tables, so one even draw gives each target a different table.
constexpr uint32_t kAssignments[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

} // namespace

void ShotgunDraw::draw(Random& random, uint32_t gameIndex)
{
    *this = ShotgunDraw{};
    const uint32_t* tables = kAssignments[random.nextBelow(6)];
    for (uint32_t t = 0; t < 3; ++t) {
        const uint32_t k = tables[t];
        // The bound has to equal the weight sum of table k: a smaller one cuts off the last
        // entries, a larger one falls through to the last entry too often.
        const uint32_t e = pickByWeight(random.nextBelow(13 + k), kTableWeights[k]); // totals 13, 14, 15
        table[t] = k;
        entry[t] = e;
        value[t] = kTableValues[k][e];
    }
    // Game 0 gives one card in 3 of 10 draws and otherwise two, game 1 splits evenly, and later
    // games give none although the number is still drawn.
    const uint32_t r = random.nextBelow(10);
    uint32_t count = 0;
    if (gameIndex == 0)
        count = r < 3 ? 1 : 2;
    else if (gameIndex == 1)
        count = r < 5 ? 1 : 2;
    for (uint32_t c = 0; c < count; ++c) {
        // Counts free targets only, so two cards cannot share one. With the first card on target
        // 1, pick = 1 passes target 0, skips target 1 and lands on target 2.
        uint32_t pick = random.nextBelow(3 - c);
        for (uint32_t t = 0; t < 3; ++t) {
            if (extraCard[t])
                continue;
            if (pick-- == 0) {
                extraCard[t] = 1;
                break;
            }
        }
    }
}

uint32_t ShotgunDraw::tableValue(uint32_t table, uint32_t entry)
{
    return table < 3 && entry < 5 ? kTableValues[table][entry] : 0;
}

const MachinegunEntry* MachinegunDraw::stageTable(uint32_t monitor, uint32_t gameIndex, uint32_t& count)
{
    const bool late = gameIndex >= 2;
    switch (monitor) {
    case 0:
        count = late ? std::size(kHundreds2) : std::size(kHundreds01);
        return late ? kHundreds2 : kHundreds01;
    case 1:
        count = std::size(kTens);
        return kTens;
    default:
        count = late ? std::size(kOnes2) : std::size(kOnes01);
        return late ? kOnes2 : kOnes01;
    }
}

void MachinegunDraw::draw(Random& random, uint32_t gameIndex)
{
    *this = MachinegunDraw{};
    const bool late = gameIndex >= 2;
    // The hundreds are drawn even if the ones do not unlock them; total() and awardsExtraCard()
    // leave them out in that case.
    const Entry* picked[3] = {late ? &drawEntry(random, kHundreds2) : &drawEntry(random, kHundreds01),
                              nullptr, nullptr};
    picked[1] = &drawEntry(random, kTens);
    picked[2] = late ? &drawEntry(random, kOnes2) : &drawEntry(random, kOnes01);
    for (int m = 0; m < 3; ++m) {
        digit[m] = picked[m]->digit;
        unlock[m] = picked[m]->unlock;
        extraCard[m] = picked[m]->extra;
    }
}

void BaletteDraw::draw(Random& random, uint32_t gameIndex)
{
    *this = BaletteDraw{};
    // END is placed first and has weight 0 in kWeights, so exactly one of the twelve targets holds
    // it.
    const uint32_t end = random.nextBelow(kTargets);
    value[end] = kValues[kEndEntry];
    entry[end] = kEndEntry;
    for (uint32_t t = 0; t < kTargets; ++t) {
        if (t == end)
            continue;
        // 19 is the sum of kWeights; r = 18 reaches entry 8, worth 200.
        const uint32_t e = pickByWeight(random.nextBelow(19), kWeights);
        entry[t] = e;
        value[t] = kValues[e];
    }
    if (gameIndex < 2) {
        // One card among the eleven targets that are not END.
        uint32_t pick = random.nextBelow(kTargets - 1);
        for (uint32_t t = 0; t < kTargets; ++t) {
            if (t == end)
                continue;
            if (pick-- == 0) {
                extraCard[t] = 1;
                break;
            }
        }
    }
}

uint32_t BaletteDraw::entryValue(uint32_t e) { return e < kEntries ? kValues[e] : 0; }
// The entry number decides, not the value: entry 4 is worth 50 just as END is.
uint32_t BaletteDraw::entryIsEnd(uint32_t e) { return e == kEndEntry ? 1 : 0; }

} // namespace app
