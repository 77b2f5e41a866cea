// Deca poker's class table: one type record per mode, scene, object and event of the title.
#include "decapoker/DecaPokerClasses.h"

#include "decapoker/DecaPokerModes.h"
#include "decapoker/DecaPokerScenes.h"
#include "decapoker/ObjectDCP_Background.h"
#include "decapoker/ObjectDCP_BetBox.h"
#include "decapoker/ObjectDCP_Card.h"
#include "decapoker/ObjectDCP_HighLayerCard.h"
#include "decapoker/ObjectDCP_HitEffect.h"
#include "decapoker/ObjectDCP_HitList.h"
#include "decapoker/ObjectDCP_Logo.h"
#include "decapoker/ObjectDCP_SelectSubGame.h"
#include "decapoker/ObjectDCP_StdDupBackground.h"
#include "decapoker/ObjectDCP_UpBackground.h"
#include "decapoker/DecaPokerTitle.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "decapoker/ObjectDCP_LastGameCard.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

// The body is empty because the reference does the work: a call from start-up code makes the
// linker keep this object file, and with it the type records defined by the rows below.
void linkDecaPokerClasses() {}

namespace {
// The list ends with nullptr, which must stay last when a scene is added. The five SceneDCP_ names
// match classes that have a row further down; the other four have none in this table.
constexpr const char* kRootScenes[] = {"SceneWarning",         "SceneDCP_Main",          "SceneDCP_UpMain",
                                       "SceneDCP_Advertise",   "SceneDCP_UpAdvertise",   "SceneButtomFrame",
                                       "SceneDCP_HighLayerMain", "SceneErrorMessage",    "SceneBigWin",
                                       nullptr};
// Fixes the title type once, so that each mode below names only the class that supplies its
// behaviour.
template <class Base> using DecaMode = TitleFlowMode<Base, DecaPokerTitle>;
} // namespace

// Modes (16). The ride modes of the path table (rows 85 and 86) have no classes: nothing
// requests them.
// clang-format off
class ModeDCP_AdvertiseWait final : public DecaMode<DecaModeAdvertiseWait> { APP_GAME_CLASS(ModeDCP_AdvertiseWait) };
// The wrappers add nothing but the class macro: behaviour comes from the base. AttendantPay,
// Loading, Logo, Payout and Warning sit on FamilyMode classes, the others on this title's own
// DecaMode classes, so a change of behaviour belongs in the base and not here.
class ModeDCP_AttendantPay final : public DecaMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeDCP_AttendantPay) };
class ModeDCP_BetStartRecept final : public DecaMode<DecaModeBetStartRecept> { APP_GAME_CLASS(ModeDCP_BetStartRecept) };
// The reveal of a double-up try. It returns to the offer after a win or a push and goes to the
// game result after a loss.
class ModeDCP_DupGamePlaying final : public DecaMode<DecaModeDupGamePlaying> { APP_GAME_CLASS(ModeDCP_DupGamePlaying) };
// The pick of one of the four cards, entered from the offer once a try has been started.
class ModeDCP_DupPlayerSelect final : public DecaMode<DecaModeDupPlayerSelect> { APP_GAME_CLASS(ModeDCP_DupPlayerSelect) };
// The offer, which either starts a try or collects and leaves for the game result.
class ModeDCP_DupSelect final : public DecaMode<DecaModeDupSelect> { APP_GAME_CLASS(ModeDCP_DupSelect) };
class ModeDCP_Demo final : public DecaMode<DecaModeDemo> { APP_GAME_CLASS(ModeDCP_Demo) };
class ModeDCP_GameJudge final : public DecaMode<DecaModeGameJudge> { APP_GAME_CLASS(ModeDCP_GameJudge) };
class ModeDCP_GamePlaying final : public DecaMode<DecaModeGamePlaying> { APP_GAME_CLASS(ModeDCP_GamePlaying) };
class ModeDCP_GameResult final : public DecaMode<DecaModeGameResult> { APP_GAME_CLASS(ModeDCP_GameResult) };
class ModeDCP_Loading final : public DecaMode<FamilyModeLoading> { APP_GAME_CLASS(ModeDCP_Loading) };
class ModeDCP_Logo final : public DecaMode<FamilyModeLogo> { APP_GAME_CLASS(ModeDCP_Logo) };
class ModeDCP_Payout final : public DecaMode<FamilyModePayout> { APP_GAME_CLASS(ModeDCP_Payout) };
class ModeDCP_Warning final : public DecaMode<FamilyModeWarning> { APP_GAME_CLASS(ModeDCP_Warning) };
class ModeDCP_Test final : public DecaMode<DecaModeTest> { APP_GAME_CLASS(ModeDCP_Test) };
// clang-format on
class ModeDCP_GameRoot final : public FamilyModeRoot {
    // The one mode that skips the DecaMode wrapper and derives from its family class directly,
    // because it has a constructor argument to pass on.
    APP_GAME_CLASS(ModeDCP_GameRoot)
public:
    // The scene list is a constexpr array with static storage, so it is ready before any
    // constructor runs and stays valid for the life of the program.
    ModeDCP_GameRoot() : FamilyModeRoot(kRootScenes) {}
};

// Sixteen rows, one for each of the fifteen wrappers and the root. A new mode takes both a class
// above and a row here; scenes and objects take their class from an included header, so they need
// only the include and the row.
APP_GAME_TYPE(ModeDCP_AdvertiseWait)
APP_GAME_TYPE(ModeDCP_AttendantPay)
APP_GAME_TYPE(ModeDCP_BetStartRecept)
APP_GAME_TYPE(ModeDCP_Demo)
APP_GAME_TYPE(ModeDCP_DupGamePlaying)
APP_GAME_TYPE(ModeDCP_DupPlayerSelect)
APP_GAME_TYPE(ModeDCP_DupSelect)
APP_GAME_TYPE(ModeDCP_GameJudge)
APP_GAME_TYPE(ModeDCP_GamePlaying)
APP_GAME_TYPE(ModeDCP_GameResult)
APP_GAME_TYPE(ModeDCP_GameRoot)
APP_GAME_TYPE(ModeDCP_Loading)
APP_GAME_TYPE(ModeDCP_Logo)
APP_GAME_TYPE(ModeDCP_Payout)
APP_GAME_TYPE(ModeDCP_Test)
APP_GAME_TYPE(ModeDCP_Warning)

// Scenes (5).
APP_GAME_TYPE(SceneDCP_Advertise)
APP_GAME_TYPE(SceneDCP_HighLayerMain)
APP_GAME_TYPE(SceneDCP_Main)
APP_GAME_TYPE(SceneDCP_UpAdvertise)
APP_GAME_TYPE(SceneDCP_UpMain)

// Objects (19).
APP_GAME_TYPE(ObjectDCP_Background)
APP_GAME_TYPE(ObjectDCP_BetBox)
APP_GAME_TYPE(ObjectDCP_Card)
APP_GAME_TYPE(ObjectDCP_HighLayerCard)
APP_GAME_TYPE(ObjectDCP_HighLayerHitEffect)
APP_GAME_TYPE(ObjectDCP_HighLayerHitEffectBP)
APP_GAME_TYPE(ObjectDCP_HighLayerHitList)
APP_GAME_TYPE(ObjectDCP_HighLayerHitListBP)
APP_GAME_TYPE(ObjectDCP_HitEffect)
APP_GAME_TYPE(ObjectDCP_HitEffectBP)
APP_GAME_TYPE(ObjectDCP_HitList)
APP_GAME_TYPE(ObjectDCP_HitListBP)
APP_GAME_TYPE(ObjectDCP_LastGameCard)
APP_GAME_TYPE(ObjectDCP_Logo)
APP_GAME_TYPE(ObjectDCP_PlayerHandBetBox)
APP_GAME_TYPE(ObjectDCP_SelectSubGame)
APP_GAME_TYPE(ObjectDCP_StdDupBackground)
APP_GAME_TYPE(ObjectDCP_UpBackground)
APP_GAME_TYPE(ObjectDCP_UpBackgroundBP)

} // namespace app
