// Zephyr's object directory: typed access for the title's modes to the objects its scenes created.
#include "zephyr/ObjectAccessZPR.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_Background.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_DupPayTable.h"
#include "zephyr/ObjectZPR_DupTitle.h"
#include "zephyr/ObjectZPR_FrameParam.h"
#include "zephyr/ObjectZPR_HitSmoke.h"
#include "zephyr/ObjectZPR_Logo.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"

namespace app {

// Refreshes the directory in one pass: the inherited cabinet entries first, then Zephyr's own
// pointers, each looked up by name in the current object manager. The accessors in the class
// return these stored pointers without searching again, so they show the state at the last call
// and a mode has to call this before relying on them after a scene change.
void ObjectAccessZPR::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    findCabinetObjects();
    // The name and the member's class must both fit the object; a mistyped string still compiles.
    lookUp(o, "ObjectZPR_Background", background_);
    lookUp(o, "ObjectZPR_BackSmoke", backSmoke_);
    lookUp(o, "ObjectZPR_SlotSymbol", slotSymbol_);
    lookUp(o, "ObjectZPR_ReelFrame", reelFrame_);
    lookUp(o, "ObjectZPR_PayLine", payLine_);
    lookUp(o, "ObjectZPR_BonusOdds", bonusOdds_);
    lookUp(o, "ObjectZPR_HitSmoke", hitSmoke_);
    lookUp(o, "ObjectZPR_DupBackground", dupBackground_);
    lookUp(o, "ObjectZPR_DupPayTable", dupPayTable_);
    lookUp(o, "ObjectZPR_DupTitle", dupTitle_);
    lookUp(o, "ObjectZPR_FrameParam", frameParam_);
    lookUp(o, "ObjectZPR_PayTable", payTable_);
    lookUp(o, "ObjectZPR_BigBonusOdds", bigBonusOdds_);
    lookUp(o, "ObjectZPR_Logo", logo_);
}

} // namespace app
