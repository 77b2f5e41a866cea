// Regent hand lists: adding, removing and scoring the analysed groups.
#include "regent/RegentHand.h"

namespace app {

void RegentHand::clear()
{
    for (RegentHandEntry& e : entries_)
        e = RegentHandEntry{};
    count_ = 0;
}

void RegentHand::add(uint8_t code, uint32_t suit, uint32_t strength)
{
    // An eleventh card is dropped without a sign to the caller.
    if (count_ >= kCapacity)
        return;
    RegentHandEntry& e = entries_[count_++];
    e = RegentHandEntry{};
    e.code = code;
    e.suit = suit;
    e.strength = strength;
}

void RegentHand::removeCode(uint8_t code)
{
    for (uint32_t i = 0; i < count_; ++i)
        if (entries_[i].code == code) {
            // Closing the gap from the left keeps the hand's order; the freed last place goes back
            // to defaults. A code not in the hand changes nothing.
            for (uint32_t j = i + 1; j < count_; ++j)
                entries_[j - 1] = entries_[j];
            entries_[--count_] = RegentHandEntry{};
            return;
        }
}

uint32_t RegentHand::groupCount() const
{
    uint32_t most = 0;
    for (uint32_t i = 0; i < count_; ++i)
        most = entries_[i].group > most ? entries_[i].group : most;
    // Gaps in the ids count too: groups 0 and 3 give 4.
    return count_ ? most + 1 : 1;
}

void RegentHand::resetAnalysis()
{
    // Leaves every card in group 0 with value 0, so groupCount gives 1 and handScore 0. The marks
    // stay; clearMarks handles those.
    for (uint32_t i = 0; i < count_; ++i) {
        entries_[i].kind = 1;
        entries_[i].value = entries_[i].group = entries_[i].cls = 0;
    }
}

void RegentHand::clearMarks()
{
    for (uint32_t i = 0; i < count_; ++i)
        entries_[i].mark = 0;
}

uint32_t RegentHand::handScore() const
{
    uint32_t score = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        // Only a group's first card counts: groups 0, 0, 1 with values 5, 5, 3 score 8.
        bool first = true;
        for (uint32_t j = 0; j < i && first; ++j)
            first = entries_[j].group != entries_[i].group;
        if (first && entries_[i].value != 0)
            score += entries_[i].value;
    }
    return score;
}

} // namespace app
