// Regent's cards on the LAST GAME page: the card titles' last-game card display with Regent's card codes and pictures.
#include "regent/ObjectRGN_LastGameCard.h"

#include "regent/RegentArt.h"
#include "regent/RegentHand.h"

namespace app {

const char* ObjectRGN_LastGameCard::cardLabel(std::int32_t code) const
{
    return regentCardName(code);
}

std::int32_t ObjectRGN_LastGameCard::cardFace(std::int32_t code) const
{
    return code >= 0 && code <= kRegentJoker ? code : -1;
}

} // namespace app
