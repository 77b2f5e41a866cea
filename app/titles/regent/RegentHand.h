// A Regent seat's sorted hand with the computer players' analysis of each card, and the card code helpers.
#pragma once

#include <cstdint>

namespace app {

constexpr uint8_t kRegentJoker = 52;

// Suit 0..3, 4 for the joker.
constexpr uint32_t regentSuit(uint8_t code) { return code < 52 ? code / 13u : 4u; }
// A 13, 2 14, 3..K their face value (6 is 5, K is 12), the joker 15.
constexpr uint32_t regentStrength(uint8_t code)
{
    return code >= 52 ? 15u : code % 13 == 0 ? 13u : code % 13 == 1 ? 14u : uint32_t(code % 13);
}
// The code of a plain card of a suit and strength 2..14.
constexpr uint8_t regentCode(uint32_t suit, uint32_t strength)
{
    return uint8_t(suit * 13 + (strength == 13 ? 0 : strength == 14 ? 1 : strength));
}

struct RegentHandEntry {
    uint8_t code = 0;
    uint32_t suit = 0;
    uint32_t strength = 0;
    uint8_t mark = 0;
    uint32_t kind = 1;  // kind of the play the card is planned for
    uint32_t value = 0;
    uint32_t group = 0;
    uint32_t cls = 0;   // 0 normal, 1 strong, 2 eight
};

class RegentHand {
public:
    static constexpr uint32_t kCapacity = 10;

    void clear();
    void add(uint8_t code, uint32_t suit, uint32_t strength);
    void removeCode(uint8_t code);
    const RegentHandEntry* entry(uint32_t i) const { return i < count_ ? &entries_[i] : nullptr; }
    RegentHandEntry* entry(uint32_t i) { return i < count_ ? &entries_[i] : nullptr; }
    uint32_t count() const { return count_; }
    // Largest group id + 1; 1 when empty.
    uint32_t groupCount() const;
    void resetAnalysis();
    void clearMarks();
    // Sum of the values of the distinct groups whose value is not 0.
    uint32_t handScore() const;

private:
    RegentHandEntry entries_[kCapacity];
    uint32_t count_ = 0;
};

} // namespace app
