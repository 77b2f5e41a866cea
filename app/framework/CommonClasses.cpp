// The common layer's class table: one type record per mode, scene, object and event that no title owns.
#include "framework/CommonClasses.h"

#include "framework/CommonScenes.h"
#include "framework/GameDTI.h"
#include "framework/GameEvent.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "framework/ModeBoot.h"
#include "framework/ModeError.h"
#include "framework/ModeInitialize.h"
#include "framework/ModeMicaViewer.h"
#include "framework/ModeOnlyTest.h"
#include "framework/ModeSystemMenu.h"
#include "framework/ModeTest.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectAttendantPayMessage.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectCoinExchangeFrame.h"
#include "framework/screen/ObjectDemoModeMenu.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectHelpFrame.h"
#include "framework/screen/ObjectInitMessage.h"
#include "framework/screen/ObjectMedalBank.h"
#include "framework/screen/ObjectMicaViewer.h"
#include "framework/screen/ObjectMovie.h"
#include "framework/screen/ObjectServiceMenu.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectTest.h"
#include "framework/screen/ObjectTest2D.h"
#include "framework/screen/ObjectTouchEffect.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectWarning.h"
#include "framework/screen/SystemMenuSurface.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkCommonClasses() {}

// Modes (7).
APP_GAME_TYPE(ModeBoot)
APP_GAME_TYPE(ModeInitialize)
APP_GAME_TYPE(ModeError)
APP_GAME_TYPE(ModeMicaViewer)
APP_GAME_TYPE(ModeOnlyTest)
APP_GAME_TYPE(ModeSystemMenu)
APP_GAME_TYPE(ModeTest)

// Scenes (13).
APP_GAME_TYPE(SceneBigWin)
APP_GAME_TYPE(SceneButtomFrame)
APP_GAME_TYPE(SceneClear)
APP_GAME_TYPE(SceneDebugDisplay)
APP_GAME_TYPE(SceneErrorMessage)
APP_GAME_TYPE(SceneMicaViewer)
APP_GAME_TYPE(SceneNowLoading)
APP_GAME_TYPE(SceneSystemMenu)
APP_GAME_TYPE(SceneTest)
APP_GAME_TYPE(SceneTest2D)
APP_GAME_TYPE(SceneUpClear)
APP_GAME_TYPE(SceneUpSystemMenu)
APP_GAME_TYPE(SceneWarning)

// Objects (22).
APP_GAME_TYPE(ObjectAdvertise)
APP_GAME_TYPE(ObjectAttendantPayMessage)
APP_GAME_TYPE(ObjectBigWin)
APP_GAME_TYPE(ObjectButtomFrame)
APP_GAME_TYPE(ObjectCoinExchangeFrame)
APP_GAME_TYPE(ObjectDemoModeMenu)
APP_GAME_TYPE(ObjectErrorMessage)
APP_GAME_TYPE(ObjectGameFrame)
APP_GAME_TYPE(ObjectHelpFrame)
APP_GAME_TYPE(ObjectInitMessage)
APP_GAME_TYPE(ObjectMedalBank)
APP_GAME_TYPE(ObjectMicaViewer)
APP_GAME_TYPE(ObjectMovie)
APP_GAME_TYPE(ObjectServiceMenu)
APP_GAME_TYPE(ObjectSettingFrame)
APP_GAME_TYPE(ObjectSystemMenu)
APP_GAME_TYPE(ObjectTest)
APP_GAME_TYPE(ObjectTest2D)
APP_GAME_TYPE(ObjectTouchEffect)
APP_GAME_TYPE(ObjectUpAdvertise)
APP_GAME_TYPE(ObjectUpSystemMenu)
APP_GAME_TYPE(ObjectWarning)

// Events (1). The test event has only the base behaviour: nothing creates it.
APP_STAND_IN(EventTest, GameEvent)

} // namespace app
