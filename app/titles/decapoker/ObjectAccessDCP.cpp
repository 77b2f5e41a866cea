// Deca poker's object directory, filled from the live objects of the current screen.
#include "decapoker/ObjectAccessDCP.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "decapoker/ObjectDCP_Background.h"
#include "decapoker/ObjectDCP_BetBox.h"
#include "decapoker/ObjectDCP_Card.h"
#include "decapoker/ObjectDCP_Logo.h"
#include "decapoker/ObjectDCP_SelectSubGame.h"

namespace app {

void ObjectAccessDCP::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    findCabinetObjects();
    lookUp(o, "ObjectDCP_Background", background_);
    lookUp(o, "ObjectDCP_BetBox", betBox_);
    lookUp(o, "ObjectDCP_PlayerHandBetBox", playerHandBetBox_);
    lookUp(o, "ObjectDCP_Card", card_);
    lookUp(o, "ObjectDCP_SelectSubGame", selectSubGame_);
    lookUp(o, "ObjectDCP_Logo", logo_);
}

} // namespace app
