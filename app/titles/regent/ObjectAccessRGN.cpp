// Regent's object directory, filled from the current screen's object manager.
#include "regent/ObjectAccessRGN.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectWarning.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectBigWin.h"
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

namespace {
template <class T> void lookUp(const GameObjectManager* objects, const char* name, T*& entry)
{
    entry = objects != nullptr ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}
} // namespace

void ObjectAccessRGN::fill()
{
    const GameObjectManager* o = objectManager();
    lookUp(o, "ObjectWarning", warning_);
    lookUp(o, "ObjectButtomFrame", buttomFrame_);
    lookUp(o, "ObjectSettingFrame", settingFrame_);
    lookUp(o, "ObjectGameFrame", gameFrame_);
    lookUp(o, "ObjectAdvertise", advertise_);
    lookUp(o, "ObjectUpAdvertise", upAdvertise_);
    lookUp(o, "ObjectBigWin", bigWin_);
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
