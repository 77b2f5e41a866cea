// Deca poker's object directory, filled from the live objects of the current screen.
#include "decapoker/ObjectAccessDCP.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "decapoker/ObjectDCP_Background.h"
#include "decapoker/ObjectDCP_BetBox.h"
#include "decapoker/ObjectDCP_Card.h"
#include "decapoker/ObjectDCP_HighLayerCard.h"
#include "decapoker/ObjectDCP_Logo.h"
#include "decapoker/ObjectDCP_SelectSubGame.h"
#include "decapoker/ObjectDCP_HitEffect.h"
#include "decapoker/ObjectDCP_HitList.h"
#include "decapoker/ObjectDCP_StdDupBackground.h"
#include "decapoker/ObjectDCP_UpBackground.h"

namespace app {

// Fills the directory by looking up each object by name, then answers which of a pair belongs to a
// schedule. findObjects() runs the cabinet's look-up first and stores plain pointers, so the
// selectors answer as of its last call. They return null for an absent object or a schedule other
// than 0 and 1, and callers have to test for that.
void ObjectAccessDCP::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    findCabinetObjects();
    // In the pairs below, the name without BP serves schedule 0 and the one with BP serves
    // schedule 1.
    lookUp(o, "ObjectDCP_Background", background_);
    lookUp(o, "ObjectDCP_BetBox", betBox_);
    lookUp(o, "ObjectDCP_PlayerHandBetBox", playerHandBetBox_);
    lookUp(o, "ObjectDCP_Card", card_);
    lookUp(o, "ObjectDCP_HighLayerCard", highLayerCard_);
    lookUp(o, "ObjectDCP_SelectSubGame", selectSubGame_);
    lookUp(o, "ObjectDCP_Logo", logo_);
    lookUp(o, "ObjectDCP_HitEffect", hitEffect_);
    lookUp(o, "ObjectDCP_HitEffectBP", hitEffectBP_);
    lookUp(o, "ObjectDCP_HighLayerHitEffect", highHitEffect_);
    lookUp(o, "ObjectDCP_HighLayerHitEffectBP", highHitEffectBP_);
    lookUp(o, "ObjectDCP_HitList", hitList_);
    lookUp(o, "ObjectDCP_HitListBP", hitListBP_);
    lookUp(o, "ObjectDCP_HighLayerHitList", highHitList_);
    lookUp(o, "ObjectDCP_HighLayerHitListBP", highHitListBP_);
    lookUp(o, "ObjectDCP_UpBackground", upBackground_);
    lookUp(o, "ObjectDCP_UpBackgroundBP", upBackgroundBP_);
    lookUp(o, "ObjectDCP_StdDupBackground", stdDupBackground_);
}

BaseObj_HitEffect* ObjectAccessDCP::banners(std::uint32_t schedule) const
{
    if (schedule == 0)
        return hitEffect_ ? &hitEffect_->banners() : nullptr;
    // && binds tighter than ?:, so both the schedule and the pointer are tested before banners()
    // is called; schedule 2 gives null even when both objects exist.
    return schedule == 1 && hitEffectBP_ ? &hitEffectBP_->banners() : nullptr;
}

BaseObj_HitList* ObjectAccessDCP::hits(std::uint32_t schedule) const
{
    // Schedule 0 returns here in either case: a missing list gives null and never falls through to
    // the BP one.
    if (schedule == 0)
        return hitList_ ? &hitList_->list() : nullptr;
    return schedule == 1 && hitListBP_ ? &hitListBP_->list() : nullptr;
}

// The background objects are themselves pay tables, so the pointer converts to the base type
// directly and a null one stays null without a test.
DecaUpPayTable* ObjectAccessDCP::payTable(std::uint32_t schedule) const
{
    if (schedule == 0)
        return upBackground_;
    return schedule == 1 ? upBackgroundBP_ : nullptr;
}

// There is no fallback to the lower layer: without the high-layer object the result is null, even
// if banners() would find one.
BaseObj_HitEffect* ObjectAccessDCP::highBanners(std::uint32_t schedule) const
{
    if (schedule == 0)
        return highHitEffect_ ? &highHitEffect_->banners() : nullptr;
    return schedule == 1 && highHitEffectBP_ ? &highHitEffectBP_->banners() : nullptr;
}

BaseObj_HitList* ObjectAccessDCP::highHits(std::uint32_t schedule) const
{
    // Follows hits() with the high-layer pair.
    if (schedule == 0)
        return highHitList_ ? &highHitList_->list() : nullptr;
    return schedule == 1 && highHitListBP_ ? &highHitListBP_->list() : nullptr;
}

} // namespace app
