// MosaicDePico's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

class ObjectMSC_Background;
class ObjectMSC_SlotSymbol;
class ObjectMSC_ReelFrame;
class ObjectMSC_Logo;
class ObjectMSC_FreeSpinFrame;
class ObjectMSC_PosePanel;
class ObjectMSC_Pico;
class ObjectMSC_Message;
class ObjectMSC_HitList;
class ObjectMSC_PayTable;
class ObjectMSC_DupTopFrame;
class ObjectMSC_DupPayTable;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
class ObjectAccessMSC : public ObjectAccessCabinet {
public:
    void findObjects();

    ObjectWarning* getWarning() const { return warning(); }
    ObjectButtomFrame* getButtomFrame() const { return buttomFrame(); }
    ObjectSettingFrame* getSettingFrame() const { return settingFrame(); }
    ObjectGameFrame* getGameFrame() const { return gameFrame(); }
    ObjectAdvertise* getAdvertise() const { return advertise(); }
    ObjectUpAdvertise* getUpAdvertise() const { return upAdvertise(); }
    ObjectBigWin* getBigWin() const { return bigWin(); }
    ObjectMSC_Background* getBackground() const { return background_; }
    ObjectMSC_SlotSymbol* getSlotSymbol() const { return slotSymbol_; }
    ObjectMSC_ReelFrame* getReelFrame() const { return reelFrame_; }
    ObjectMSC_Logo* getLogo() const { return logo_; }
    ObjectMSC_FreeSpinFrame* getFreeSpinFrame() const { return freeSpinFrame_; }
    ObjectMSC_PosePanel* getPosePanel() const { return posePanel_; }
    ObjectMSC_Pico* getPico() const { return pico_; }
    ObjectMSC_Message* getMessage() const { return message_; }
    ObjectMSC_HitList* getHitList() const { return hitList_; }
    ObjectMSC_PayTable* getPayTable() const { return payTable_; }
    ObjectMSC_DupTopFrame* getDupTopFrame() const { return dupTopFrame_; }
    ObjectMSC_DupPayTable* getDupPayTable() const { return dupPayTable_; }

private:
    // ORDER DIRECTORY: the title's entries, after the cabinet's, in the order findObjects fills them.
    ObjectMSC_Background* background_ = nullptr;
    ObjectMSC_SlotSymbol* slotSymbol_ = nullptr;
    ObjectMSC_ReelFrame* reelFrame_ = nullptr;
    ObjectMSC_Logo* logo_ = nullptr;
    ObjectMSC_FreeSpinFrame* freeSpinFrame_ = nullptr;
    ObjectMSC_PosePanel* posePanel_ = nullptr;
    ObjectMSC_Pico* pico_ = nullptr;
    ObjectMSC_Message* message_ = nullptr;
    ObjectMSC_HitList* hitList_ = nullptr;
    ObjectMSC_PayTable* payTable_ = nullptr;
    ObjectMSC_DupTopFrame* dupTopFrame_ = nullptr;
    ObjectMSC_DupPayTable* dupPayTable_ = nullptr;
};

} // namespace app
