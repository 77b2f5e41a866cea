// Deca poker's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

#include <cstdint>

namespace app {

// Holds one pointer per object of the title and hands them out in two ways: plain getters give the
// concrete object, and selectors taking a schedule give the shared base type. findObjects() fills
// the pointers, and until it has run each of them is null. The classes are only declared here,
// which is enough for pointers; code that calls into an object includes that object's own header.
class GameObject;
class ObjectDCP_Background;
class ObjectDCP_BetBox;
class ObjectDCP_Card;
class ObjectDCP_HighLayerCard;
class ObjectDCP_HighLayerHitEffect;
class ObjectDCP_HighLayerHitEffectBP;
class ObjectDCP_HighLayerHitList;
class ObjectDCP_HighLayerHitListBP;
class ObjectDCP_Logo;
class ObjectDCP_PlayerHandBetBox;
class ObjectDCP_SelectSubGame;
class ObjectDCP_HitEffect;
class ObjectDCP_HitEffectBP;
class ObjectDCP_HitList;
class ObjectDCP_HitListBP;
class ObjectDCP_UpBackground;
class ObjectDCP_UpBackgroundBP;
class BaseObj_HitEffect;
class BaseObj_HitList;
class DecaUpPayTable;
class ObjectDCP_StdDupBackground;

// ORDER DIRECTORY: the entries in their look-up order.
class ObjectAccessDCP : public ObjectAccessCabinet {
public:
    // Also refreshes the entries inherited from ObjectAccessCabinet, so one call covers both.
    void findObjects();

    // The getters do no look-up of their own and may return null, so a caller tests the pointer or
    // knows its scene created the object.
    ObjectDCP_Background* background() const { return background_; }
    ObjectDCP_BetBox* betBox() const { return betBox_; }
    ObjectDCP_PlayerHandBetBox* playerHandBetBox() const { return playerHandBetBox_; }
    ObjectDCP_Card* card() const { return card_; }
    ObjectDCP_HighLayerCard* highLayerCard() const { return highLayerCard_; }
    ObjectDCP_SelectSubGame* selectSubGame() const { return selectSubGame_; }
    ObjectDCP_Logo* logo() const { return logo_; }
    // These four name one schedule's object outright; code that works for either schedule uses
    // banners() and hits() below.
    ObjectDCP_HitEffect* hitEffect() const { return hitEffect_; }
    ObjectDCP_HitEffectBP* hitEffectBP() const { return hitEffectBP_; }
    ObjectDCP_HitList* hitList() const { return hitList_; }
    ObjectDCP_HitListBP* hitListBP() const { return hitListBP_; }
    ObjectDCP_UpBackground* upBackground() const { return upBackground_; }
    ObjectDCP_UpBackgroundBP* upBackgroundBP() const { return upBackgroundBP_; }
    ObjectDCP_StdDupBackground* stdDupBackground() const { return stdDupBackground_; }
    // The banners, list and pay table of a schedule (0 DEUCES WILD, 1 4 OF A KIND SPECIAL); null when absent.
    BaseObj_HitEffect* banners(std::uint32_t schedule) const;
    BaseObj_HitList* hits(std::uint32_t schedule) const;
    // Taken from upBackground_ or upBackgroundBP_, seen through their common base.
    DecaUpPayTable* payTable(std::uint32_t schedule) const;
    // The same on the high layer, over a lifted hand.
    BaseObj_HitEffect* highBanners(std::uint32_t schedule) const;
    // Null for a schedule other than 0 or 1, as with the selectors above.
    BaseObj_HitList* highHits(std::uint32_t schedule) const;

private:
    // The directory does not own these objects: it deletes none of them, and a pointer is good
    // only as long as its object lives.
    ObjectDCP_Background* background_ = nullptr;
    ObjectDCP_BetBox* betBox_ = nullptr;
    ObjectDCP_PlayerHandBetBox* playerHandBetBox_ = nullptr;
    ObjectDCP_Card* card_ = nullptr;
    ObjectDCP_HighLayerCard* highLayerCard_ = nullptr;
    // The four high-layer hit entries have no getter of their own and are reached through
    // highBanners() and highHits().
    ObjectDCP_HighLayerHitEffect* highHitEffect_ = nullptr;
    ObjectDCP_HighLayerHitEffectBP* highHitEffectBP_ = nullptr;
    ObjectDCP_HighLayerHitList* highHitList_ = nullptr;
    ObjectDCP_HighLayerHitListBP* highHitListBP_ = nullptr;
    ObjectDCP_SelectSubGame* selectSubGame_ = nullptr;
    ObjectDCP_Logo* logo_ = nullptr;
    ObjectDCP_HitEffect* hitEffect_ = nullptr;
    ObjectDCP_HitEffectBP* hitEffectBP_ = nullptr;
    ObjectDCP_HitList* hitList_ = nullptr;
    ObjectDCP_HitListBP* hitListBP_ = nullptr;
    ObjectDCP_UpBackground* upBackground_ = nullptr;
    ObjectDCP_UpBackgroundBP* upBackgroundBP_ = nullptr;
    ObjectDCP_StdDupBackground* stdDupBackground_ = nullptr;
};

} // namespace app
