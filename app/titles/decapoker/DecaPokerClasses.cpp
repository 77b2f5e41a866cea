// Deca poker's class table: one type record per mode, scene, object and event of the title.
#include "decapoker/DecaPokerClasses.h"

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

void linkDecaPokerClasses() {}

namespace {

// The family's modes stand in for the title's until its play is built: it takes no bet, so no
// medal goes in that cannot come back out, and PAYOUT and the credit clear work from the first
// frame (FamilyModeClosedWait).
constexpr const char* kModeNames[] = {
    "ModeDCP_Loading" /* Loading */,
    "ModeDCP_Warning" /* Warning */,
    nullptr /* Logo */,
    "ModeDCP_AdvertiseWait" /* AdvertiseWait */,
    nullptr /* DemoSlotSpin */,
    nullptr /* BetStartRecept */,
    nullptr /* SlotSpin */,
    nullptr /* Feature */,
    nullptr /* DemoFeature */,
    nullptr /* GameResult */,
    "ModeDCP_Payout" /* Payout */,
    "ModeDCP_AttendantPay" /* AttendantPay */,
    nullptr /* DupSelect */,
    nullptr /* DupPlayerSelect */,
    nullptr /* DupStopSpin */,
};
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

constexpr FamilyTitleRow kDecaPokerFamily = {TitleDCP, kModeNames, kFamilyPlayScenes,
                                         {.betText = 10, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 13}};
template <class Base> using DecaPokerMode = TitleFlowMode<Base, FamilyTitleOf<kDecaPokerFamily>>;

} // namespace

// clang-format off
class ModeDCP_Loading final : public DecaPokerMode<FamilyModeLoading> { APP_GAME_CLASS(ModeDCP_Loading) };
class ModeDCP_Warning final : public DecaPokerMode<FamilyModeWarning> { APP_GAME_CLASS(ModeDCP_Warning) };
class ModeDCP_AdvertiseWait final : public DecaPokerMode<FamilyModeClosedWait> { APP_GAME_CLASS(ModeDCP_AdvertiseWait) };
class ModeDCP_Payout final : public DecaPokerMode<FamilyModePayout> { APP_GAME_CLASS(ModeDCP_Payout) };
class ModeDCP_AttendantPay final : public DecaPokerMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeDCP_AttendantPay) };
class ModeDCP_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeDCP_GameRoot)
public:
    ModeDCP_GameRoot() : FamilyModeRoot(kFamilySceneNames) {}
};
// clang-format on


// Modes (16).
APP_GAME_TYPE(ModeDCP_AdvertiseWait)
APP_GAME_TYPE(ModeDCP_AttendantPay)
APP_STAND_IN(ModeDCP_BetStartRecept, GameMode)
APP_STAND_IN(ModeDCP_Demo, GameMode)
APP_STAND_IN(ModeDCP_DupGamePlaying, GameMode)
APP_STAND_IN(ModeDCP_DupPlayerSelect, GameMode)
APP_STAND_IN(ModeDCP_DupSelect, GameMode)
APP_STAND_IN(ModeDCP_GameJudge, GameMode)
APP_STAND_IN(ModeDCP_GamePlaying, GameMode)
APP_STAND_IN(ModeDCP_GameResult, GameMode)
APP_GAME_TYPE(ModeDCP_GameRoot)
APP_GAME_TYPE(ModeDCP_Loading)
APP_STAND_IN(ModeDCP_Logo, GameMode)
APP_GAME_TYPE(ModeDCP_Payout)
APP_STAND_IN(ModeDCP_Test, GameMode)
APP_GAME_TYPE(ModeDCP_Warning)

// Scenes (5).
APP_STAND_IN(SceneDCP_Advertise, GameScene)
APP_STAND_IN(SceneDCP_HighLayerMain, GameScene)
APP_STAND_IN(SceneDCP_Main, GameScene)
APP_STAND_IN(SceneDCP_UpAdvertise, GameScene)
APP_STAND_IN(SceneDCP_UpMain, GameScene)

// Objects (19).
APP_STAND_IN(ObjectDCP_Background, GameObject)
APP_STAND_IN(ObjectDCP_BetBox, GameObject)
APP_STAND_IN(ObjectDCP_Card, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerCard, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitEffect, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitEffectBP, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitList, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitListBP, GameObject)
APP_STAND_IN(ObjectDCP_HitEffect, GameObject)
APP_STAND_IN(ObjectDCP_HitEffectBP, GameObject)
APP_STAND_IN(ObjectDCP_HitList, GameObject)
APP_STAND_IN(ObjectDCP_HitListBP, GameObject)
APP_STAND_IN(ObjectDCP_LastGameCard, GameObject)
APP_STAND_IN(ObjectDCP_Logo, GameObject)
APP_STAND_IN(ObjectDCP_PlayerHandBetBox, GameObject)
APP_STAND_IN(ObjectDCP_SelectSubGame, GameObject)
APP_STAND_IN(ObjectDCP_StdDupBackground, GameObject)
APP_STAND_IN(ObjectDCP_UpBackground, GameObject)
APP_STAND_IN(ObjectDCP_UpBackgroundBP, GameObject)

} // namespace app
