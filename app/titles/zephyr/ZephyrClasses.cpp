// Zephyr's class table: one type record per mode, scene, object and event of the title.
#include "zephyr/ZephyrClasses.h"

#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "zephyr/ZephyrModes.h"
#include "zephyr/EventZPR_BonusFeature.h"
#include "zephyr/EventZPR_SlotSpin.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_Background.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_DupBackground.h"
#include "zephyr/ObjectZPR_DupPayTable.h"
#include "zephyr/ObjectZPR_DupTitle.h"
#include "zephyr/ObjectZPR_HitSmoke.h"
#include "zephyr/ObjectZPR_LastGameSymbol.h"
#include "zephyr/ObjectZPR_FrameParam.h"
#include "zephyr/ObjectZPR_Logo.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ObjectZPR_SlotSymbol.h"
#include "zephyr/SceneZPR_Advertise.h"
#include "zephyr/SceneZPR_Main.h"
#include "zephyr/SceneZPR_UpAdvertise.h"
#include "zephyr/SceneZPR_UpMain.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkZephyrClasses() {}

// Modes (16).
APP_GAME_TYPE(ModeZPR_AdvertiseWait)
APP_GAME_TYPE(ModeZPR_AttendantPay)
APP_GAME_TYPE(ModeZPR_BetStartRecept)
APP_GAME_TYPE(ModeZPR_BonusFeature)
APP_GAME_TYPE(ModeZPR_DemoBonusFeature)
APP_GAME_TYPE(ModeZPR_DemoSlotSpin)
APP_GAME_TYPE(ModeZPR_DupPlayerSelect)
APP_GAME_TYPE(ModeZPR_DupSelect)
APP_GAME_TYPE(ModeZPR_DupStopSpin)
APP_GAME_TYPE(ModeZPR_GameResult)
APP_GAME_TYPE(ModeZPR_GameRoot)
APP_GAME_TYPE(ModeZPR_Loading)
APP_GAME_TYPE(ModeZPR_Logo)
APP_GAME_TYPE(ModeZPR_Payout)
APP_GAME_TYPE(ModeZPR_SlotSpin)
APP_GAME_TYPE(ModeZPR_Warning)

// Scenes (4).
APP_GAME_TYPE(SceneZPR_Advertise)
APP_GAME_TYPE(SceneZPR_Main)
APP_GAME_TYPE(SceneZPR_UpAdvertise)
APP_GAME_TYPE(SceneZPR_UpMain)

// Objects (15).
APP_GAME_TYPE(ObjectZPR_BackSmoke)
APP_GAME_TYPE(ObjectZPR_Background)
APP_GAME_TYPE(ObjectZPR_BigBonusOdds)
APP_GAME_TYPE(ObjectZPR_BonusOdds)
APP_GAME_TYPE(ObjectZPR_DupBackground)
APP_GAME_TYPE(ObjectZPR_DupPayTable)
APP_GAME_TYPE(ObjectZPR_DupTitle)
APP_GAME_TYPE(ObjectZPR_FrameParam)
APP_GAME_TYPE(ObjectZPR_HitSmoke)
APP_GAME_TYPE(ObjectZPR_LastGameSymbol)
APP_GAME_TYPE(ObjectZPR_Logo)
APP_GAME_TYPE(ObjectZPR_PayLine)
APP_GAME_TYPE(ObjectZPR_PayTable)
APP_GAME_TYPE(ObjectZPR_ReelFrame)
APP_GAME_TYPE(ObjectZPR_SlotSymbol)

// Events (2).
APP_GAME_TYPE(EventZPR_BonusFeature)
APP_GAME_TYPE(EventZPR_SlotSpin)

} // namespace app
