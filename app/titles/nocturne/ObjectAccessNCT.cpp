// Nocturne's object directory: typed access for the title's modes to the objects its scenes created.
#include "nocturne/ObjectAccessNCT.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"
#include "nocturne/ObjectNCT_PayTable.h"
#include "nocturne/ObjectNCT_Counter.h"
#include "nocturne/ObjectNCT_DupBackground.h"
#include "nocturne/ObjectNCT_DupPayTable.h"
#include "nocturne/ObjectNCT_ComboNum.h"
#include "nocturne/ObjectNCT_BonusIntro.h"
#include "nocturne/ObjectNCT_BonusSelect.h"
#include "nocturne/ObjectNCT_BonusShotgunIntro.h"
#include "nocturne/ObjectNCT_BonusShotgun.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_Bonus12Balette.h"
#include "nocturne/ObjectNCT_BonusResult.h"

namespace app {

void ObjectAccessNCT::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    findCabinetObjects();
    lookUp(o, "ObjectNCT_Background", background_);
    lookUp(o, "ObjectNCT_SlotSymbol", slotSymbol_);
    lookUp(o, "ObjectNCT_UpAdvertise", titleAdvert_);
    lookUp(o, "ObjectNCT_PayTable", payTable_);
    lookUp(o, "ObjectNCT_Counter", counter_);
    lookUp(o, "ObjectNCT_ComboNum", comboNum_);
    lookUp(o, "ObjectNCT_BonusIntro", bonusIntro_);
    lookUp(o, "ObjectNCT_BonusSelect", bonusSelect_);
    lookUp(o, "ObjectNCT_BonusShotgunIntro", shotgunIntro_);
    lookUp(o, "ObjectNCT_BonusShotgun", shotgun_);
    lookUp(o, "ObjectNCT_BonusMachinegun", machinegun_);
    lookUp(o, "ObjectNCT_Bonus12Balette", balette_);
    lookUp(o, "ObjectNCT_BonusResult", bonusResult_);
    lookUp(o, "ObjectNCT_DupBackground", dupBackground_);
    lookUp(o, "ObjectNCT_DupPayTable", dupPayTable_);
}

} // namespace app
