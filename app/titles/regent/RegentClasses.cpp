// Regent's class table: one type record per mode, scene, object and event of the title.
#include "regent/RegentClasses.h"

#include "framework/slot/FamilyModes.h"
#include "regent/RegentModes.h"
#include "regent/RegentTitle.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"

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

// Modes (13): AdvertiseWait, BetStartRecept, GamePlaying and GameResult are the title's own
// (RegentModes.h).
RGN_FAMILY_MODE(ModeRGN_AttendantPay, FamilyModeAttendantPay)
RGN_FAMILY_MODE(ModeRGN_Loading, FamilyModeLoading)
RGN_FAMILY_MODE(ModeRGN_Logo, FamilyModeLogo)
RGN_FAMILY_MODE(ModeRGN_Payout, FamilyModePayout)
RGN_FAMILY_MODE(ModeRGN_Warning, FamilyModeWarning)
APP_STAND_IN(ModeRGN_DemoGamePlaying, GameMode)
APP_STAND_IN(ModeRGN_Ranking, GameMode)
APP_STAND_IN(ModeRGN_Test, GameMode)

// Scenes (3) and objects (11) are their own files; the last-game card is the LAST GAME page's.
APP_STAND_IN(ObjectRGN_LastGameCard, GameObject)

} // namespace app
