// MosaicDePico's class table: one type record per mode, scene, object and event of the title.
#include "mosaicdepico/MosaicDePicoClasses.h"

#include <iterator>

#include "cabinet/FamilyTitleLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "framework/slot/FamilyModes.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkMosaicDePicoClasses() {}

namespace {

// The family's modes stand in for the title's until its play is built: it takes no bet, so no
// medal goes in that cannot come back out, and PAYOUT and the credit clear work from the first
// frame (FamilyModeClosedWait).
constexpr const char* kModeNames[] = {
    "ModeMSC_Loading" /* Loading */,
    "ModeMSC_Warning" /* Warning */,
    nullptr /* Logo */,
    "ModeMSC_AdvertiseWait" /* AdvertiseWait */,
    nullptr /* DemoSlotSpin */,
    nullptr /* BetStartRecept */,
    nullptr /* SlotSpin */,
    nullptr /* Feature */,
    nullptr /* DemoFeature */,
    nullptr /* GameResult */,
    "ModeMSC_Payout" /* Payout */,
    "ModeMSC_AttendantPay" /* AttendantPay */,
    nullptr /* DupSelect */,
    nullptr /* DupPlayerSelect */,
    nullptr /* DupStopSpin */,
};
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

constexpr FamilyTitleRow kMosaicDePicoFamily = {TitleMSC, kModeNames, kFamilyPlayScenes,
                                         {.betText = 8, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 16}};
template <class Base> using MosaicDePicoMode = TitleFlowMode<Base, FamilyTitleOf<kMosaicDePicoFamily>>;

} // namespace

// clang-format off
class ModeMSC_Loading final : public MosaicDePicoMode<FamilyModeLoading> { APP_GAME_CLASS(ModeMSC_Loading) };
class ModeMSC_Warning final : public MosaicDePicoMode<FamilyModeWarning> { APP_GAME_CLASS(ModeMSC_Warning) };
class ModeMSC_AdvertiseWait final : public MosaicDePicoMode<FamilyModeClosedWait> { APP_GAME_CLASS(ModeMSC_AdvertiseWait) };
class ModeMSC_Payout final : public MosaicDePicoMode<FamilyModePayout> { APP_GAME_CLASS(ModeMSC_Payout) };
class ModeMSC_AttendantPay final : public MosaicDePicoMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeMSC_AttendantPay) };
class ModeMSC_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeMSC_GameRoot)
public:
    ModeMSC_GameRoot() : FamilyModeRoot(kFamilySceneNames) {}
};
// clang-format on


// Modes (15).
APP_GAME_TYPE(ModeMSC_AdvertiseWait)
APP_GAME_TYPE(ModeMSC_AttendantPay)
APP_STAND_IN(ModeMSC_BetStartRecept, GameMode)
APP_STAND_IN(ModeMSC_DemoSlotSpin, GameMode)
APP_STAND_IN(ModeMSC_DupPlayerSelect, GameMode)
APP_STAND_IN(ModeMSC_DupSelect, GameMode)
APP_STAND_IN(ModeMSC_DupStopSpin, GameMode)
APP_STAND_IN(ModeMSC_FreeSpinFeature, GameMode)
APP_STAND_IN(ModeMSC_GameResult, GameMode)
APP_GAME_TYPE(ModeMSC_GameRoot)
APP_GAME_TYPE(ModeMSC_Loading)
APP_STAND_IN(ModeMSC_Logo, GameMode)
APP_GAME_TYPE(ModeMSC_Payout)
APP_STAND_IN(ModeMSC_SlotSpin, GameMode)
APP_GAME_TYPE(ModeMSC_Warning)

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
APP_STAND_IN(ObjectMSC_LastGameSymbol, GameObject)
APP_STAND_IN(ObjectMSC_Logo, GameObject)
APP_STAND_IN(ObjectMSC_Message, GameObject)
APP_STAND_IN(ObjectMSC_PayTable, GameObject)
APP_STAND_IN(ObjectMSC_Pico, GameObject)
APP_STAND_IN(ObjectMSC_PosePanel, GameObject)
APP_STAND_IN(ObjectMSC_ReelFrame, GameObject)
APP_STAND_IN(ObjectMSC_SlotSymbol, GameObject)

} // namespace app
