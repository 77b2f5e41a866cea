// Zephyr's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

class ObjectZPR_Background;
class ObjectZPR_BackSmoke;
class ObjectZPR_SlotSymbol;
class ObjectZPR_ReelFrame;
class ObjectZPR_PayLine;
class ObjectZPR_BonusOdds;
class ObjectZPR_HitSmoke;
class ObjectZPR_DupBackground;
class ObjectZPR_DupPayTable;
class ObjectZPR_DupTitle;
class ObjectZPR_FrameParam;
class ObjectZPR_PayTable;
class ObjectZPR_BigBonusOdds;
class ObjectZPR_Logo;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
class ObjectAccessZPR : public ObjectAccessCabinet {
public:
    void findObjects();

    ObjectZPR_Background* background() const { return background_; }
    ObjectZPR_BackSmoke* backSmoke() const { return backSmoke_; }
    ObjectZPR_SlotSymbol* slotSymbol() const { return slotSymbol_; }
    ObjectZPR_ReelFrame* reelFrame() const { return reelFrame_; }
    ObjectZPR_PayLine* payLine() const { return payLine_; }
    ObjectZPR_BonusOdds* bonusOdds() const { return bonusOdds_; }
    ObjectZPR_HitSmoke* hitSmoke() const { return hitSmoke_; }
    ObjectZPR_DupBackground* dupBackground() const { return dupBackground_; }
    ObjectZPR_DupPayTable* dupPayTable() const { return dupPayTable_; }
    ObjectZPR_DupTitle* dupTitle() const { return dupTitle_; }
    ObjectZPR_FrameParam* frameParam() const { return frameParam_; }
    ObjectZPR_PayTable* payTable() const { return payTable_; }
    ObjectZPR_BigBonusOdds* bigBonusOdds() const { return bigBonusOdds_; }
    ObjectZPR_Logo* logo() const { return logo_; }

private:
    // ORDER DIRECTORY: the entries in the order findObjects fills them.
    ObjectZPR_Background* background_ = nullptr;
    ObjectZPR_BackSmoke* backSmoke_ = nullptr;
    ObjectZPR_SlotSymbol* slotSymbol_ = nullptr;
    ObjectZPR_ReelFrame* reelFrame_ = nullptr;
    ObjectZPR_PayLine* payLine_ = nullptr;
    ObjectZPR_BonusOdds* bonusOdds_ = nullptr;
    ObjectZPR_HitSmoke* hitSmoke_ = nullptr;
    ObjectZPR_DupBackground* dupBackground_ = nullptr;
    ObjectZPR_DupPayTable* dupPayTable_ = nullptr;
    ObjectZPR_DupTitle* dupTitle_ = nullptr;
    ObjectZPR_FrameParam* frameParam_ = nullptr;
    ObjectZPR_PayTable* payTable_ = nullptr;
    ObjectZPR_BigBonusOdds* bigBonusOdds_ = nullptr;
    ObjectZPR_Logo* logo_ = nullptr;
};

} // namespace app
