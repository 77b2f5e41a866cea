// Deca poker's cards on the LAST GAME page: the card titles' last-game card display with Deca poker's card codes.
#pragma once

#include "framework/GameDTI.h"
#include "framework/screen/ObjectLastGameCards.h"

namespace app {

class ObjectDCP_LastGameCard final : public ObjectLastGameCards {
    APP_GAME_CLASS(ObjectDCP_LastGameCard)
public:
    // Deca poker's card: with wild set the deuces show their wild faces; a code of 54 or more
    // is ignored (checked before the faces are mapped).
    void setCard(std::int32_t i, std::int32_t code, bool dimmed, float x, float y, float scale, bool wild);
    void clearCards() { clearAll(); }
    void setText(std::int32_t i, const std::string& text, float x, float y) { ObjectLastGameCards::setText(i, x, y, text); }

protected:
    const char* cardLabel(std::int32_t face) const override;
};

} // namespace app
