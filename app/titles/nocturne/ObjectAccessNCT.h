// Nocturne's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

class ObjectNCT_Background;
class ObjectNCT_SlotSymbol;
class ObjectNCT_UpAdvertise;
class ObjectNCT_PayTable;
class ObjectNCT_Counter;
class ObjectNCT_ComboNum;
class ObjectNCT_BonusIntro;
class ObjectNCT_BonusSelect;
class ObjectNCT_BonusShotgunIntro;
class ObjectNCT_BonusShotgun;
class ObjectNCT_BonusMachinegun;
class ObjectNCT_Bonus12Balette;
class ObjectNCT_BonusResult;
class ObjectNCT_DupBackground;
class ObjectNCT_DupPayTable;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
class ObjectAccessNCT : public ObjectAccessCabinet {
public:
    void findObjects();

    ObjectNCT_Background* background() const { return background_; }
    ObjectNCT_SlotSymbol* slotSymbol() const { return slotSymbol_; }
    ObjectNCT_UpAdvertise* titleAdvert() const { return titleAdvert_; }
    ObjectNCT_PayTable* payTable() const { return payTable_; }
    ObjectNCT_Counter* counter() const { return counter_; }
    ObjectNCT_ComboNum* comboNum() const { return comboNum_; }
    ObjectNCT_BonusIntro* bonusIntro() const { return bonusIntro_; }
    ObjectNCT_BonusSelect* bonusSelect() const { return bonusSelect_; }
    ObjectNCT_BonusShotgunIntro* shotgunIntro() const { return shotgunIntro_; }
    ObjectNCT_BonusShotgun* shotgun() const { return shotgun_; }
    ObjectNCT_BonusMachinegun* machinegun() const { return machinegun_; }
    ObjectNCT_Bonus12Balette* balette() const { return balette_; }
    ObjectNCT_BonusResult* bonusResult() const { return bonusResult_; }
    ObjectNCT_DupBackground* dupBackground() const { return dupBackground_; }
    ObjectNCT_DupPayTable* dupPayTable() const { return dupPayTable_; }

private:
    // ORDER DIRECTORY: the entries in the order findObjects fills them.
    ObjectNCT_Background* background_ = nullptr;
    ObjectNCT_SlotSymbol* slotSymbol_ = nullptr;
    ObjectNCT_UpAdvertise* titleAdvert_ = nullptr;
    ObjectNCT_PayTable* payTable_ = nullptr;
    ObjectNCT_Counter* counter_ = nullptr;
    ObjectNCT_ComboNum* comboNum_ = nullptr;
    ObjectNCT_BonusIntro* bonusIntro_ = nullptr;
    ObjectNCT_BonusSelect* bonusSelect_ = nullptr;
    ObjectNCT_BonusShotgunIntro* shotgunIntro_ = nullptr;
    ObjectNCT_BonusShotgun* shotgun_ = nullptr;
    ObjectNCT_BonusMachinegun* machinegun_ = nullptr;
    ObjectNCT_Bonus12Balette* balette_ = nullptr;
    ObjectNCT_BonusResult* bonusResult_ = nullptr;
    ObjectNCT_DupBackground* dupBackground_ = nullptr;
    ObjectNCT_DupPayTable* dupPayTable_ = nullptr;
};

} // namespace app
