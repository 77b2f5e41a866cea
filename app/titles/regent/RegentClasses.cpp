// Regent's class table: one type record per mode, scene, object and event of the title.
#include "regent/RegentClasses.h"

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

void linkRegentClasses() {}

namespace {

// The family's modes stand in for the title's until its play is built: it takes no bet, so no
// medal goes in that cannot come back out, and PAYOUT and the credit clear work from the first
// frame (FamilyModeClosedWait).
constexpr const char* kModeNames[] = {
    "ModeRGN_Loading" /* Loading */,
    "ModeRGN_Warning" /* Warning */,
    nullptr /* Logo */,
    "ModeRGN_AdvertiseWait" /* AdvertiseWait */,
    nullptr /* DemoSlotSpin */,
    nullptr /* BetStartRecept */,
    nullptr /* SlotSpin */,
    nullptr /* Feature */,
    nullptr /* DemoFeature */,
    nullptr /* GameResult */,
    "ModeRGN_Payout" /* Payout */,
    "ModeRGN_AttendantPay" /* AttendantPay */,
    nullptr /* DupSelect */,
    nullptr /* DupPlayerSelect */,
    nullptr /* DupStopSpin */,
};
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

constexpr FamilyTitleRow kRegentFamily = {TitleRGN, kModeNames, kFamilyPlayScenes,
                                         {.betText = 5, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 4}};
template <class Base> using RegentMode = TitleFlowMode<Base, FamilyTitleOf<kRegentFamily>>;

} // namespace

// clang-format off
class ModeRGN_Loading final : public RegentMode<FamilyModeLoading> { APP_GAME_CLASS(ModeRGN_Loading) };
class ModeRGN_Warning final : public RegentMode<FamilyModeWarning> { APP_GAME_CLASS(ModeRGN_Warning) };
class ModeRGN_AdvertiseWait final : public RegentMode<FamilyModeClosedWait> { APP_GAME_CLASS(ModeRGN_AdvertiseWait) };
class ModeRGN_Payout final : public RegentMode<FamilyModePayout> { APP_GAME_CLASS(ModeRGN_Payout) };
class ModeRGN_AttendantPay final : public RegentMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeRGN_AttendantPay) };
class ModeRGN_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeRGN_GameRoot)
public:
    ModeRGN_GameRoot() : FamilyModeRoot(kFamilySceneNames) {}
};
// clang-format on


// Modes (13).
APP_GAME_TYPE(ModeRGN_AdvertiseWait)
APP_GAME_TYPE(ModeRGN_AttendantPay)
APP_STAND_IN(ModeRGN_BetStartRecept, GameMode)
APP_STAND_IN(ModeRGN_DemoGamePlaying, GameMode)
APP_STAND_IN(ModeRGN_GamePlaying, GameMode)
APP_STAND_IN(ModeRGN_GameResult, GameMode)
APP_GAME_TYPE(ModeRGN_GameRoot)
APP_GAME_TYPE(ModeRGN_Loading)
APP_STAND_IN(ModeRGN_Logo, GameMode)
APP_GAME_TYPE(ModeRGN_Payout)
APP_STAND_IN(ModeRGN_Ranking, GameMode)
APP_STAND_IN(ModeRGN_Test, GameMode)
APP_GAME_TYPE(ModeRGN_Warning)

// Scenes (3).
APP_STAND_IN(SceneRGN_Main, GameScene)
APP_STAND_IN(SceneRGN_UpLogo, GameScene)
APP_STAND_IN(SceneRGN_UpMain, GameScene)

// Objects (11).
APP_STAND_IN(ObjectRGN_Background, GameObject)
APP_STAND_IN(ObjectRGN_Card, GameObject)
APP_STAND_IN(ObjectRGN_CharaFrame, GameObject)
APP_STAND_IN(ObjectRGN_CpuCard, GameObject)
APP_STAND_IN(ObjectRGN_LastGameCard, GameObject)
APP_STAND_IN(ObjectRGN_Logo, GameObject)
APP_STAND_IN(ObjectRGN_PayTable, GameObject)
APP_STAND_IN(ObjectRGN_PlayInfo, GameObject)
APP_STAND_IN(ObjectRGN_PlayMessage, GameObject)
APP_STAND_IN(ObjectRGN_Ranking, GameObject)
APP_STAND_IN(ObjectRGN_UpBackground, GameObject)

} // namespace app
