// Regent's object directory, filled from the current screen's object manager.
#include "regent/ObjectAccessRGN.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "regent/ObjectRGN_Background.h"
#include "regent/ObjectRGN_CharaFrame.h"
#include "regent/ObjectRGN_CpuCard.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/ObjectRGN_UpBackground.h"
#include "regent/ObjectRGN_PayTable.h"
#include "regent/ObjectRGN_Ranking.h"
#include "regent/ObjectRGN_Logo.h"

namespace app {

// Collects Regent's screen objects by name, each into its own member, after the lookup of the
// cabinet's objects. The modes reach them through this directory and test the pointers for null
// before use, so a screen need not hold the whole set.
void ObjectAccessRGN::fill()
{
    const GameObjectManager* o = objectManager();
    findCabinetObjects();
    // The string is the lookup key, so it has to match the name the object is registered under.
    lookUp(o, "ObjectRGN_Background", background_);
    lookUp(o, "ObjectRGN_CharaFrame", charaFrame_);
    lookUp(o, "ObjectRGN_CpuCard", cpuCard_);
    lookUp(o, "ObjectRGN_Card", card_);
    lookUp(o, "ObjectRGN_PlayInfo", playInfo_);
    lookUp(o, "ObjectRGN_PlayMessage", playMessage_);
    lookUp(o, "ObjectRGN_UpBackground", upBackground_);
    lookUp(o, "ObjectRGN_PayTable", payTable_);
    lookUp(o, "ObjectRGN_Ranking", ranking_);
    lookUp(o, "ObjectRGN_Logo", logo_);
}

} // namespace app
