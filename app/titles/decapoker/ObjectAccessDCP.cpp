// Deca poker's object directory, filled from the live objects of the current screen.
#include "decapoker/ObjectAccessDCP.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectWarning.h"
#include "decapoker/ObjectDCP_Background.h"
#include "decapoker/ObjectDCP_BetBox.h"
#include "decapoker/ObjectDCP_Card.h"
#include "decapoker/ObjectDCP_Logo.h"
#include "decapoker/ObjectDCP_SelectSubGame.h"
#include "decapoker/ObjectDCP_HitEffect.h"
#include "decapoker/ObjectDCP_HitList.h"
#include "decapoker/ObjectDCP_StdDupBackground.h"
#include "decapoker/ObjectDCP_UpBackground.h"

namespace app {

namespace {
template <class T> void lookUp(const GameObjectManager* objects, const char* name, T*& entry)
{
    entry = objects != nullptr ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}
} // namespace

void ObjectAccessDCP::findObjects()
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
    lookUp(o, "ObjectDCP_Background", background_);
    lookUp(o, "ObjectDCP_BetBox", betBox_);
    lookUp(o, "ObjectDCP_PlayerHandBetBox", playerHandBetBox_);
    lookUp(o, "ObjectDCP_Card", card_);
    lookUp(o, "ObjectDCP_SelectSubGame", selectSubGame_);
    lookUp(o, "ObjectDCP_Logo", logo_);
    lookUp(o, "ObjectDCP_HitEffect", hitEffect_);
    lookUp(o, "ObjectDCP_HitEffectBP", hitEffectBP_);
    lookUp(o, "ObjectDCP_HitList", hitList_);
    lookUp(o, "ObjectDCP_HitListBP", hitListBP_);
    lookUp(o, "ObjectDCP_UpBackground", upBackground_);
    lookUp(o, "ObjectDCP_UpBackgroundBP", upBackgroundBP_);
    lookUp(o, "ObjectDCP_StdDupBackground", stdDupBackground_);
}

BaseObj_HitEffect* ObjectAccessDCP::banners(std::uint32_t schedule) const
{
    if (schedule == 0)
        return hitEffect_ ? &hitEffect_->banners() : nullptr;
    return schedule == 1 && hitEffectBP_ ? &hitEffectBP_->banners() : nullptr;
}

BaseObj_HitList* ObjectAccessDCP::hits(std::uint32_t schedule) const
{
    if (schedule == 0)
        return hitList_ ? &hitList_->list() : nullptr;
    return schedule == 1 && hitListBP_ ? &hitListBP_->list() : nullptr;
}

DecaUpPayTable* ObjectAccessDCP::payTable(std::uint32_t schedule) const
{
    if (schedule == 0)
        return upBackground_;
    return schedule == 1 ? upBackgroundBP_ : nullptr;
}

} // namespace app
