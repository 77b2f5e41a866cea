// Deca poker's cards on the LAST GAME page: the card titles' last-game card display with Deca poker's card codes.
#include "decapoker/ObjectDCP_LastGameCard.h"

namespace app {

namespace {
constexpr std::int32_t kFaceCodes = 54;
// The names a card shows while its picture loads: rank (code % 13 + 1) and suit (code / 13; codes 52
// and 53 the jokers), as the shared card set's faces print them.
constexpr const char* kLabels[kFaceCodes] = {
    "AS", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "10S", "JS", "QS", "KS",
    "AH", "2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "10H", "JH", "QH", "KH",
    "AC", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "JC", "QC", "KC",
    "AD", "2D", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "10D", "JD", "QD", "KD",
    "JK", "JK",
};
// With the wild faces, the four deuces show the DEUCES WILD patterns 54 to 57.
constexpr std::int32_t kDeuces[4] = {1, 14, 27, 40};
} // namespace

void ObjectDCP_LastGameCard::setCard(std::int32_t i, std::int32_t code, bool dimmed, float x, float y, float scale,
                                     bool wild)
{
    if (code < 0 || code >= kFaceCodes)
        return;
    std::int32_t face = code;
    for (std::int32_t d = 0; d < 4 && wild; ++d)
        if (code == kDeuces[d])
            face = 54 + d;
    ObjectLastGameCards::setCard(i, face, dimmed, x, y, scale);
}

const char* ObjectDCP_LastGameCard::cardLabel(std::int32_t face) const
{
    if (face >= 54 && face < 58)
        return "2W"; // a deuce drawn as the wild card
    return face >= 0 && face < kFaceCodes ? kLabels[face] : nullptr;
}

} // namespace app
