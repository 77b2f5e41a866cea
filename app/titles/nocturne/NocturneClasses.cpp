// Nocturne's class table: one type record per mode, scene, object and event of the title.
#include "nocturne/NocturneClasses.h"

#include "cabinet/FamilyTitleLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "nocturne/ObjectNCT_LastGameSymbol.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkNocturneClasses() {}

namespace {
// The family's modes stand in for the title's until its play is built (FamilyModeClosedWait:
// no bet taken, so no medal goes in that cannot come back out).
constexpr FamilyTitleRow kFamily = {TitleNCT, "NCT",
                                   {.betText = 25, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 17}};
} // namespace

// Modes (22).
APP_FAMILY_MODE(ModeNCT_AdvertiseWait, FamilyModeClosedWait, kFamily)
APP_FAMILY_MODE(ModeNCT_AttendantPay, FamilyModeAttendantPay, kFamily)
APP_STAND_IN(ModeNCT_BetStartRecept, GameMode)
APP_STAND_IN(ModeNCT_Bonus12Balette, GameMode)
APP_STAND_IN(ModeNCT_BonusIntro, GameMode)
APP_STAND_IN(ModeNCT_BonusMachinegun, GameMode)
APP_STAND_IN(ModeNCT_BonusResult, GameMode)
APP_STAND_IN(ModeNCT_BonusSelect, GameMode)
APP_STAND_IN(ModeNCT_BonusShotgun, GameMode)
APP_STAND_IN(ModeNCT_DemoBonus, GameMode)
APP_STAND_IN(ModeNCT_DemoSlotSpin, GameMode)
APP_STAND_IN(ModeNCT_DupPlayerSelect, GameMode)
APP_STAND_IN(ModeNCT_DupSelect, GameMode)
APP_STAND_IN(ModeNCT_DupStopSpin, GameMode)
APP_STAND_IN(ModeNCT_GameResult, GameMode)
APP_FAMILY_ROOT(ModeNCT_GameRoot)
APP_FAMILY_MODE(ModeNCT_Loading, FamilyModeLoading, kFamily)
APP_STAND_IN(ModeNCT_Logo, GameMode)
APP_FAMILY_MODE(ModeNCT_Payout, FamilyModePayout, kFamily)
APP_STAND_IN(ModeNCT_SlotSpin, GameMode)
APP_STAND_IN(ModeNCT_Test, GameMode)
APP_FAMILY_MODE(ModeNCT_Warning, FamilyModeWarning, kFamily)

// Scenes (4).
APP_STAND_IN(SceneNCT_Advertise, GameScene)
APP_STAND_IN(SceneNCT_Main, GameScene)
APP_STAND_IN(SceneNCT_UpAdvertise, GameScene)
APP_STAND_IN(SceneNCT_UpMain, GameScene)

// Objects (17).
APP_STAND_IN(ObjectNCT_Background, GameObject)
APP_STAND_IN(ObjectNCT_Bonus12Balette, GameObject)
APP_STAND_IN(ObjectNCT_BonusIntro, GameObject)
APP_STAND_IN(ObjectNCT_BonusMachinegun, GameObject)
APP_STAND_IN(ObjectNCT_BonusResult, GameObject)
APP_STAND_IN(ObjectNCT_BonusSelect, GameObject)
APP_STAND_IN(ObjectNCT_BonusShotgun, GameObject)
APP_STAND_IN(ObjectNCT_BonusShotgunIntro, GameObject)
APP_STAND_IN(ObjectNCT_ComboNum, GameObject)
APP_STAND_IN(ObjectNCT_Counter, GameObject)
APP_STAND_IN(ObjectNCT_DupBackground, GameObject)
APP_STAND_IN(ObjectNCT_DupPayTable, GameObject)
APP_STAND_IN(ObjectNCT_FrameParam, GameObject)
APP_GAME_TYPE(ObjectNCT_LastGameSymbol)
APP_STAND_IN(ObjectNCT_PayTable, GameObject)
APP_STAND_IN(ObjectNCT_SlotSymbol, GameObject)
APP_STAND_IN(ObjectNCT_UpAdvertise, GameObject)

// Events (1).
APP_STAND_IN(EventNCT_SlotSpin, GameEvent)

} // namespace app
