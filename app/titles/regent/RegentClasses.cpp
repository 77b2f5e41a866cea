// Regent's class table: one type record per mode, scene, object and event of the title.
#include "regent/RegentClasses.h"

#include "framework/slot/FamilyModes.h"
#include "regent/RegentModes.h"
#include "regent/ObjectRGN_Background.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/ObjectRGN_CharaFrame.h"
#include "regent/ObjectRGN_CpuCard.h"
#include "regent/ObjectRGN_LastGameCard.h"
#include "regent/ObjectRGN_Logo.h"
#include "regent/ObjectRGN_PayTable.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/ObjectRGN_Ranking.h"
#include "regent/ObjectRGN_UpBackground.h"
#include "regent/SceneRGN_Main.h"
#include "regent/SceneRGN_UpLogo.h"
#include "regent/SceneRGN_UpMain.h"
#include "regent/RegentTitle.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "regent/ObjectRGN_LastGameCard.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkRegentClasses() {}

namespace {
constexpr const char* kRootScenes[] = {"SceneWarning",      "SceneRGN_Main",   "SceneButtomFrame", "SceneRGN_UpMain",
                                       "SceneRGN_UpLogo",   "SceneErrorMessage", "SceneBigWin",    nullptr};
} // namespace

// The family's modes over Regent's answers.
#define RGN_FAMILY_MODE(Class, Base)                                                               \
    class Class final : public TitleFlowMode<Base, RegentTitle> {                                  \
        APP_GAME_CLASS(Class)                                                                      \
    };                                                                                             \
    APP_GAME_TYPE(Class)

class ModeRGN_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeRGN_GameRoot)
public:
    ModeRGN_GameRoot() : FamilyModeRoot(kRootScenes) {}
};
APP_GAME_TYPE(ModeRGN_GameRoot)

// Modes (13): AdvertiseWait, DemoGamePlaying, Ranking, BetStartRecept, GamePlaying, GameResult and
// Test are the title's own (RegentModes.h).
APP_GAME_TYPE(ModeRGN_AdvertiseWait)
APP_GAME_TYPE(ModeRGN_DemoGamePlaying)
APP_GAME_TYPE(ModeRGN_Ranking)
APP_GAME_TYPE(ModeRGN_Test)
APP_GAME_TYPE(ModeRGN_BetStartRecept)
APP_GAME_TYPE(ModeRGN_GamePlaying)
APP_GAME_TYPE(ModeRGN_GameResult)
RGN_FAMILY_MODE(ModeRGN_AttendantPay, FamilyModeAttendantPay)
RGN_FAMILY_MODE(ModeRGN_Loading, FamilyModeLoading)
RGN_FAMILY_MODE(ModeRGN_Logo, FamilyModeLogo)
RGN_FAMILY_MODE(ModeRGN_Payout, FamilyModePayout)
RGN_FAMILY_MODE(ModeRGN_Warning, FamilyModeWarning)

// Scenes (3).
APP_GAME_TYPE(SceneRGN_Main)
APP_GAME_TYPE(SceneRGN_UpLogo)
APP_GAME_TYPE(SceneRGN_UpMain)

// Objects (11); the last-game card is the LAST GAME page's.
APP_GAME_TYPE(ObjectRGN_Background)
APP_GAME_TYPE(ObjectRGN_Card)
APP_GAME_TYPE(ObjectRGN_CharaFrame)
APP_GAME_TYPE(ObjectRGN_CpuCard)
APP_GAME_TYPE(ObjectRGN_LastGameCard)
APP_GAME_TYPE(ObjectRGN_Logo)
APP_GAME_TYPE(ObjectRGN_PayTable)
APP_GAME_TYPE(ObjectRGN_PlayInfo)
APP_GAME_TYPE(ObjectRGN_PlayMessage)
APP_GAME_TYPE(ObjectRGN_Ranking)
APP_GAME_TYPE(ObjectRGN_UpBackground)

} // namespace app
