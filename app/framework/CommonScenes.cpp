// The cabinet's shared scenes: what each creates, where it draws, and its clears, cameras and lights.
#include "framework/CommonScenes.h"

#include <iterator>

#include "GameLib/CameraHandle.h"
#include "GameLib/LightHandle.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/Screen.h"

namespace app {

namespace {

// The colour of a handle that clears nothing; only the clearing handles use black.
const ore::Color32 kNoClearColour(0, 128, 128, 255);

// A handle with zero for all four limits and every clear flag off. It is neither bound to a screen
// nor registered here, so a caller that wants it to draw has to do both.
std::unique_ptr<glb::SceneHandle> emptyHandle()
{
    auto handle = std::make_unique<glb::SceneHandle>(0, 0, 0, 0);
    handle->configureClear(false, false, false, kNoClearColour, 1.0f, 0);
    return handle;
}

ListedSceneSetup setupOf(SceneCapacities capacities, std::int32_t target, std::int32_t priority,
                         std::vector<std::string> objects = {})
{
    return ListedSceneSetup{capacities, target, priority, std::move(objects)};
}

} // namespace

// The base reads the parameter's capacities before the move empties it. The handle is built from
// _setup instead, so _setup must stay declared ahead of _handle in the class.
ListedScene::ListedScene(ListedSceneSetup setup)
    : GameScene(setup.capacities), _setup(std::move(setup)),
      _handle(std::make_unique<glb::SceneHandle>(_setup.capacities.limit1, _setup.capacities.limit2,
                                                 _setup.capacities.limit3, _setup.capacities.limit4)),
      _camera(std::make_unique<glb::CameraHandle>()), _light(std::make_unique<glb::LightHandle>())
{
}

ListedScene::~ListedScene() = default;

glb::SceneHandle* ListedScene::sceneHandle() { return _handle.get(); }
glb::CameraHandle* ListedScene::camera() { return _camera.get(); }
glb::LightHandle* ListedScene::light() { return _light.get(); }
void ListedScene::update() { updateObjects(); }
void ListedScene::draw() { drawObjects(); }

// Binds and registers the scene's own handle first, then lets the subclass hook run, and only then
// walks the object names. A hook can therefore rely on a registered handle and can still add names
// that this same load creates. With no object manager the objects are skipped and the load still
// reports success.
bool ListedScene::load()
{
    bindSceneToScreen(_handle.get(), _setup.target);
    _handle->registerScene(_setup.priority);
    prepareHandles();
    if (GameObjectManager* table = objectManager())
        for (const std::string& name : _setup.objects)
            addObject(table->getOrCreate(name));
    return true;
}

// Reverse of creation by default: for the bottom frame scene, ObjectTouchEffect goes first and
// ObjectMedalBank last.
std::vector<std::string> ListedScene::releaseOrder() const
{
    return {_setup.objects.rbegin(), _setup.objects.rend()};
}

// Gives the listed objects back to the manager by name, in the order the virtual releaseOrder()
// chooses. The handle, camera and light are not reset here; the scene keeps owning them.
bool ListedScene::release()
{
    if (GameObjectManager* table = objectManager())
        for (const std::string& name : releaseOrder())
            table->release(name);
    return true;
}

// The camera stands at z = 50 looking at the origin through a 45 degree angle (pi / 4 in radians).
// Near 0.5 and far 1000 cover z from 49.5 down to -950, so menu content placed around z = 0 is
// well inside.
void ListedScene::useMenuCamera()
{
    const glb::Settings* settings = glb::getSettingsObject();
    const float aspect = settings != nullptr ? settings->getFloat("Aspect") : 0.0f;
    _camera->setPerspective(0.7853982f, aspect, 0.5f, 1000.0f);
    _camera->setPosition(0.0f, 0.0f, 50.0f);
    _camera->setTarget(0.0f, 0.0f, 0.0f);
    _camera->setUp(0.0f, 1.0f, 0.0f);
    _camera->update();
    _handle->setCamera(_camera.get());
}

ClearSceneBase::ClearSceneBase(std::int32_t target) : ListedScene(setupOf({}, target, 0)) {}
ClearSceneBase::~ClearSceneBase() = default;

// Called from load() once the empty handle is registered, which is what puts the clearing handle
// second in priority 0. Loading in another order would change which of the two draws first.
void ClearSceneBase::prepareHandles()
{
    _clear = std::make_unique<glb::SceneHandle>(0, 0, 0, 0);
    _clear->configureClear(true, true, true, ore::Color32(0, 0, 0, 255), 1.0f, 0);
    bindSceneToScreen(_clear.get(), setup().target);
    // Registered after the scene's own empty handle, so it is the first of
    // priority 0 to draw and clears the target before anything lands on it.
    _clear->registerScene(0);
    // Only held by the scene: it gets no screen and no priority.
    _spare = emptyHandle();
}

SceneClear::SceneClear() : ClearSceneBase(0) {}
SceneUpClear::SceneUpClear() : ClearSceneBase(1) {}

SceneDebugDisplay::SceneDebugDisplay() : ListedScene(setupOf({5, 5, 0, 0}, 0, 130)) {}
SceneDebugDisplay::~SceneDebugDisplay() = default;

// Gives the scene two layers on target 0: its own handle, already registered at 130, and a smaller
// one at 120. Neither clears, so what other scenes drew there stays visible underneath.
void SceneDebugDisplay::prepareHandles()
{
    sceneHandle()->configureClear(false, false, false, kNoClearColour, 1.0f, 0);
    _lower = std::make_unique<glb::SceneHandle>(2, 2, 0, 0);
    _lower->configureClear(false, false, false, kNoClearColour, 1.0f, 0);
    bindSceneToScreen(_lower.get(), 0);
    _lower->registerScene(120);
}

SceneBigWin::SceneBigWin() : ListedScene(setupOf({100, 100, 0, 0}, 0, 90, {"ObjectBigWin"})) {}

// ORDER BOTTOMFRAME: the medal bank's window first, the touch effect on top.
SceneButtomFrame::SceneButtomFrame()
    : ListedScene(setupOf({100, 100, 0, 0}, 0, 90,
                          {"ObjectMedalBank", "ObjectButtomFrame", "ObjectGameFrame", "ObjectCoinExchangeFrame",
                           "ObjectAttendantPayMessage", "ObjectDemoModeMenu", "ObjectServiceMenu",
                           "ObjectTouchEffect"}))
{
}

SceneErrorMessage::SceneErrorMessage() : ListedScene(setupOf({10, 10, 0, 0}, 0, 100, {"ObjectErrorMessage"})) {}
SceneNowLoading::SceneNowLoading() : ListedScene(setupOf({10, 10, 0, 0}, 0, 100, {"ObjectInitMessage"})) {}
SceneWarning::SceneWarning() : ListedScene(setupOf({100, 100, 0, 0}, 0, 90, {"ObjectWarning"})) {}
SceneMicaViewer::SceneMicaViewer() : ListedScene(setupOf({1000, 1000, 0, 0}, 0, 60, {"ObjectMicaViewer"})) {}

// The array position is the title number, so entries must not be reordered. The bound follows the
// array's size: 4 gives ObjectDCP_LastGameCard, while 5 falls back to entry 0.
const char* lastGameObjectName(std::uint32_t selectedTitle)
{
    // By block 1's title number (0 Zephyr ... 4 Deca poker); any other is read as Zephyr's.
    constexpr const char* kObjects[] = {"ObjectZPR_LastGameSymbol", "ObjectNCT_LastGameSymbol",
                                        "ObjectMSC_LastGameSymbol", "ObjectRGN_LastGameCard",
                                        "ObjectDCP_LastGameCard"};
    return kObjects[selectedTitle < std::size(kObjects) ? selectedTitle : 0];
}

SceneSystemMenu::SceneSystemMenu() : ListedScene(setupOf({100, 100, 0, 0}, 0, 110, {"ObjectSystemMenu"})) {}

// The last game object depends on the selected title, so its name is added here, before load()
// creates the listed objects. Without a mode manager or a backup link, title 0 is used.
void SceneSystemMenu::prepareHandles()
{
    useMenuCamera();
    const GameModeManager* modes = modeManager();
    const ModeBackupLink* backup = modes != nullptr ? modes->backup() : nullptr;
    addObjectName(lastGameObjectName(backup != nullptr ? backup->selectedTitle() : 0));
}

SceneUpSystemMenu::SceneUpSystemMenu() : ListedScene(setupOf({10, 10, 0, 0}, 1, 110, {"ObjectUpSystemMenu"})) {}
void SceneUpSystemMenu::prepareHandles() { useMenuCamera(); }

SceneTest::SceneTest() : ListedScene(setupOf({100, 300, 100, 100}, 0, 10, {"ObjectTest"})) {}

// Each listed scene owns a light, but it has no effect on the handle until setLight attaches it,
// as done here after the values are set.
void SceneTest::prepareHandles()
{
    useMenuCamera();
    glb::LightHandle& lights = *light();
    lights.setDirection(-5.0f, 16.0f, 5.0f, 0.0f, 0.0f, 0.0f);
    lights.setColor(1.0f, 1.0f, 1.0f);
    lights.setPointLightPosition(0, 0.0f, 0.0f, 0.0f);
    lights.setPointLightColor(0, 1.0f, 0.0f, 0.0f);
    lights.setPointLightIntensity(0, 4.0f);
    lights.setDirectionVector(0.0f, 1.0f, 0.0f);
    lights.setColorPair(0.6f, 0.7f, 1.0f, 0.5f, 0.35f, 0.2f);
    sceneHandle()->setLight(&lights);
}

SceneTest2D::SceneTest2D() : ListedScene(setupOf({50, 50, 0, 0}, 0, 60, {"ObjectTest2D", "ObjectMovie"})) {}

// Overrides the reversed default: ObjectTest2D is released before ObjectMovie, the same order they
// are created in.
std::vector<std::string> SceneTest2D::releaseOrder() const { return setup().objects; }

} // namespace app
