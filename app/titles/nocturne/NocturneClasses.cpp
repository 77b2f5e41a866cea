// Nocturne's class table: one type record per mode, scene, object and event of the title.
#include "nocturne/NocturneClasses.h"

#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "nocturne/NocturneModes.h"
#include "nocturne/EventNCT_SlotSpin.h"
#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_ComboNum.h"
#include "nocturne/ObjectNCT_LastGameSymbol.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"
#include "nocturne/ObjectNCT_FrameParam.h"
#include "nocturne/SceneNCT_Advertise.h"
#include "nocturne/SceneNCT_Main.h"
#include "nocturne/SceneNCT_UpAdvertise.h"
#include "nocturne/SceneNCT_UpMain.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkNocturneClasses() {}

// Modes (22).
APP_GAME_TYPE(ModeNCT_AdvertiseWait)
APP_GAME_TYPE(ModeNCT_AttendantPay)
APP_GAME_TYPE(ModeNCT_BetStartRecept)
APP_GAME_TYPE(ModeNCT_Bonus12Balette)
APP_GAME_TYPE(ModeNCT_BonusIntro)
APP_GAME_TYPE(ModeNCT_BonusMachinegun)
APP_GAME_TYPE(ModeNCT_BonusResult)
APP_GAME_TYPE(ModeNCT_BonusSelect)
APP_GAME_TYPE(ModeNCT_BonusShotgun)
APP_GAME_TYPE(ModeNCT_DemoBonus)
APP_GAME_TYPE(ModeNCT_DemoSlotSpin)
APP_GAME_TYPE(ModeNCT_DupPlayerSelect)
APP_GAME_TYPE(ModeNCT_DupSelect)
APP_GAME_TYPE(ModeNCT_DupStopSpin)
APP_GAME_TYPE(ModeNCT_GameResult)
APP_GAME_TYPE(ModeNCT_GameRoot)
APP_GAME_TYPE(ModeNCT_Loading)
APP_GAME_TYPE(ModeNCT_Logo)
APP_GAME_TYPE(ModeNCT_Payout)
APP_GAME_TYPE(ModeNCT_SlotSpin)
APP_GAME_TYPE(ModeNCT_Test)
APP_GAME_TYPE(ModeNCT_Warning)

// Scenes (4).
APP_GAME_TYPE(SceneNCT_Advertise)
APP_GAME_TYPE(SceneNCT_Main)
APP_GAME_TYPE(SceneNCT_UpAdvertise)
APP_GAME_TYPE(SceneNCT_UpMain)

// Objects (17).
APP_GAME_TYPE(ObjectNCT_Background)
APP_STAND_IN(ObjectNCT_Bonus12Balette, GameObject)
APP_STAND_IN(ObjectNCT_BonusIntro, GameObject)
APP_STAND_IN(ObjectNCT_BonusMachinegun, GameObject)
APP_STAND_IN(ObjectNCT_BonusResult, GameObject)
APP_STAND_IN(ObjectNCT_BonusSelect, GameObject)
APP_STAND_IN(ObjectNCT_BonusShotgun, GameObject)
APP_STAND_IN(ObjectNCT_BonusShotgunIntro, GameObject)
APP_GAME_TYPE(ObjectNCT_ComboNum)
APP_STAND_IN(ObjectNCT_Counter, GameObject)
APP_STAND_IN(ObjectNCT_DupBackground, GameObject)
APP_STAND_IN(ObjectNCT_DupPayTable, GameObject)
APP_GAME_TYPE(ObjectNCT_FrameParam)
APP_GAME_TYPE(ObjectNCT_LastGameSymbol)
APP_STAND_IN(ObjectNCT_PayTable, GameObject)
APP_GAME_TYPE(ObjectNCT_SlotSymbol)
APP_GAME_TYPE(ObjectNCT_UpAdvertise)

// Events (1).
APP_GAME_TYPE(EventNCT_SlotSpin)

} // namespace app
