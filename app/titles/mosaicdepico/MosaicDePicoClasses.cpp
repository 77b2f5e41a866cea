// MosaicDePico's class table: one type record per mode, scene, object and event of the title.
#include "mosaicdepico/MosaicDePicoClasses.h"

#include "cabinet/FamilyTitleLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "mosaicdepico/ObjectMSC_LastGameSymbol.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkMosaicDePicoClasses() {}

namespace {
// The family's modes stand in for the title's until its play is built (FamilyModeClosedWait:
// no bet taken, so no medal goes in that cannot come back out).
constexpr FamilyTitleRow kFamily = {TitleMSC, "MSC",
                                   {.betText = 8, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 16}};
} // namespace

// Modes (15).
APP_FAMILY_MODE(ModeMSC_AdvertiseWait, FamilyModeClosedWait, kFamily)
APP_FAMILY_MODE(ModeMSC_AttendantPay, FamilyModeAttendantPay, kFamily)
APP_STAND_IN(ModeMSC_BetStartRecept, GameMode)
APP_STAND_IN(ModeMSC_DemoSlotSpin, GameMode)
APP_STAND_IN(ModeMSC_DupPlayerSelect, GameMode)
APP_STAND_IN(ModeMSC_DupSelect, GameMode)
APP_STAND_IN(ModeMSC_DupStopSpin, GameMode)
APP_STAND_IN(ModeMSC_FreeSpinFeature, GameMode)
APP_STAND_IN(ModeMSC_GameResult, GameMode)
APP_FAMILY_ROOT(ModeMSC_GameRoot)
APP_FAMILY_MODE(ModeMSC_Loading, FamilyModeLoading, kFamily)
APP_STAND_IN(ModeMSC_Logo, GameMode)
APP_FAMILY_MODE(ModeMSC_Payout, FamilyModePayout, kFamily)
APP_STAND_IN(ModeMSC_SlotSpin, GameMode)
APP_FAMILY_MODE(ModeMSC_Warning, FamilyModeWarning, kFamily)

// Scenes (2).
APP_STAND_IN(SceneMSC_Main, GameScene)
APP_STAND_IN(SceneMSC_UpMain, GameScene)

// Objects (14).
APP_STAND_IN(ObjectMSC_Background, GameObject)
APP_STAND_IN(ObjectMSC_DupPayTable, GameObject)
APP_STAND_IN(ObjectMSC_DupTopFrame, GameObject)
APP_STAND_IN(ObjectMSC_FrameParam, GameObject)
APP_STAND_IN(ObjectMSC_FreeSpinFrame, GameObject)
APP_STAND_IN(ObjectMSC_HitList, GameObject)
APP_GAME_TYPE(ObjectMSC_LastGameSymbol)
APP_STAND_IN(ObjectMSC_Logo, GameObject)
APP_STAND_IN(ObjectMSC_Message, GameObject)
APP_STAND_IN(ObjectMSC_PayTable, GameObject)
APP_STAND_IN(ObjectMSC_Pico, GameObject)
APP_STAND_IN(ObjectMSC_PosePanel, GameObject)
APP_STAND_IN(ObjectMSC_ReelFrame, GameObject)
APP_STAND_IN(ObjectMSC_SlotSymbol, GameObject)

} // namespace app
