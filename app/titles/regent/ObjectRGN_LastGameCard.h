// Regent's cards on the LAST GAME page: the card titles' last-game card display with Regent's card codes.
#pragma once

#include "framework/GameDTI.h"
#include "framework/screen/ObjectLastGameCards.h"

namespace app {

// Regent's codes are the shared LAST GAME set's faces, the joker at 52.
class ObjectRGN_LastGameCard final : public ObjectLastGameCards {
    APP_GAME_CLASS(ObjectRGN_LastGameCard)

protected:
    const char* cardLabel(std::int32_t code) const override;
};

} // namespace app
