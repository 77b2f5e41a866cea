// Zephyr's object directory: typed access for the title's modes to the objects its scenes created.
#include "zephyr/ObjectAccessZPR.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectWarning.h"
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

namespace {
// A live object under the name, when it is of the entry's class.
template <class T> void lookUp(const GameObjectManager* objects, const char* name, T*& entry)
{
    entry = objects != nullptr ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}
} // namespace

void ObjectAccessZPR::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    lookUp(o, "ObjectWarning", warning_);
    lookUp(o, "ObjectButtomFrame", buttomFrame_);
    lookUp(o, "ObjectSettingFrame", settingFrame_);
    lookUp(o, "ObjectGameFrame", gameFrame_);
    lookUp(o, "ObjectAdvertise", advertise_);
    lookUp(o, "ObjectUpAdvertise", upAdvertise_);
    lookUp(o, "ObjectBigWin", bigWin_);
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
