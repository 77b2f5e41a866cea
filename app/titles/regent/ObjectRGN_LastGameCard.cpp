// Regent's cards on the LAST GAME page: the card titles' last-game card display with Regent's card codes.
#include "regent/ObjectRGN_LastGameCard.h"

#include "regent/RegentHand.h"

namespace app {

namespace {
// Regent's card set is not in the data set yet: each card shows its rank and suit (spade,
// heart, clover, diamond by code / 13; code 52 the joker) until it is.
constexpr const char* kLabels[kRegentJoker + 1] = {
    "KS", "AS", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "10S", "JS", "QS",
    "KH", "AH", "2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "10H", "JH", "QH",
    "KC", "AC", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "JC", "QC",
    "KD", "AD", "2D", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "10D", "JD", "QD",
    "JK",
};
} // namespace

const char* ObjectRGN_LastGameCard::cardLabel(std::int32_t code) const
{
    return code >= 0 && code <= kRegentJoker ? kLabels[code] : nullptr;
}

} // namespace app
