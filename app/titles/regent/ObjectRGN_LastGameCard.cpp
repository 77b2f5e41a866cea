// Regent's cards on the LAST GAME page: the card titles' last-game card display with Regent's card codes.
#include "regent/ObjectRGN_LastGameCard.h"

#include "regent/RegentArt.h"

namespace app {

const char* ObjectRGN_LastGameCard::cardLabel(std::int32_t code) const
{
    return regentCardName(code);
}

} // namespace app
