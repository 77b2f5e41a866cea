// The per-screen scene, object and event tables, and the load, readiness and start rules of the bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/GameEvent.h"
#include "framework/GameEventManager.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/slot/SlotListedScene.h"

namespace {

using fwtest::Framework;
using fwtest::modeLog;
using Lines = std::vector<std::string>;

// Readiness answers by name, for the test classes below.
std::map<std::string, bool>& readyAnswers()
{
    // One map serves every test in the process, so a false left behind by one test would hold up
    // the next; the Tables fixture empties it in SetUp.
    static std::map<std::string, bool> answers;
    return answers;
}

// A name without an entry counts as ready, so a test records only the names it wants to hold back.
// Looking up with find rather than operator[] keeps a question from adding an entry, which would
// start as false.
bool answerFor(const std::string& name)
{
    auto it = readyAnswers().find(name);
    return it == readyAnswers().end() || it->second;
}

// The calls that matter go to the shared mode log as "name.call", so a test can compare the order
// of calls across objects, scenes and modes.
template <const char* Name>
class TestObject final : public app::GameObject {
public:
    const char* getName() const override { return Name; }
    bool isName(std::string_view name) const override { return name == Name; }
    // Logged on each call, so the log shows how far a poll got and whether a started object was
    // asked again.
    bool isReady() override
    {
        modeLog().add(std::string(Name) + ".isReady");
        return answerFor(Name);
    }
    void onStart() override { modeLog().add(std::string(Name) + ".start"); }
    bool load() override
    {
        modeLog().add(std::string(Name) + ".load");
        return true;
    }
    bool release() override
    {
        modeLog().add(std::string(Name) + ".release");
        return true;
    }
};

// A scene that lists the given objects at load, fetched through the object table.
template <const char* Name, const char*... Objects>
class TestScene final : public app::GameScene {
public:
    const char* getName() const override { return Name; }
    bool isName(std::string_view name) const override { return name == Name; }
    // Unlike the object's answer this one is not logged, so the log of a poll holds object lines
    // only.
    bool isReady() override { return answerFor(Name); }
    void onStart() override { modeLog().add(std::string(Name) + ".start"); }
    // The scene logs its own load before it fetches its objects, which is why "TestScene1.load"
    // comes ahead of "TestObjectA.load". The objects are fetched in the order of the template
    // arguments, and a fetch that yields null, as for a name already live, goes to addObject too
    // and adds nothing to the list.
    bool load() override
    {
        modeLog().add(std::string(Name) + ".load");
        (addObject(app::objectManager()->getOrCreate(Objects)), ...);
        return true;
    }
    bool release() override
    {
        modeLog().add(std::string(Name) + ".release");
        return true;
    }
};

// These names are arrays at namespace scope because a string literal cannot be a template argument
// for a const char* parameter.
constexpr char kObjA[] = "TestObjectA";
constexpr char kObjB[] = "TestObjectB";
constexpr char kScene1[] = "TestScene1";
constexpr char kScene2[] = "TestScene2";
constexpr char kScene3[] = "TestScene3";

using ObjectA = TestObject<kObjA>;
using ObjectB = TestObject<kObjB>;
using Scene1 = TestScene<kScene1, kObjA>;
using Scene2 = TestScene<kScene2, kObjB>;
using Scene3 = TestScene<kScene3, kObjA, kObjB>; // both already live when Scene1 and Scene2 exist

// Registers the test classes under their names next to the real ones. The constructors are fixture
// members because the factory maps receive their addresses.
class Tables : public Framework {
protected:
    void SetUp() override
    {
        Framework::SetUp();
        readyAnswers().clear();
        // Taking the log also empties it, so each test compares only lines of its own making.
        modeLog().take();
        app::ObjectFactoryMap::getInstance()->add(kObjA, &_objA);
        app::ObjectFactoryMap::getInstance()->add(kObjB, &_objB);
        app::SceneFactoryMap::getInstance()->add(kScene1, &_scene1);
        app::SceneFactoryMap::getInstance()->add(kScene2, &_scene2);
        app::SceneFactoryMap::getInstance()->add(kScene3, &_scene3);
    }

    app::ObjectFactoryMap::Constructor<ObjectA> _objA;
    app::ObjectFactoryMap::Constructor<ObjectB> _objB;
    app::SceneFactoryMap::Constructor<Scene1> _scene1;
    app::SceneFactoryMap::Constructor<Scene2> _scene2;
    app::SceneFactoryMap::Constructor<Scene3> _scene3;
};

// For objects and events, getOrCreate answers null for a live name; a live object is reached
// through find. The scene table differs and hands back the live scene. Release succeeds once, and
// a second release of the same name reports false.
TEST_F(Framework, ObjectAndEventTablesCreateANameOnlyWhileItIsNotLive)
{
    app::GameObjectManager& objects = *app::objectManager();
    app::GameObject* frame = objects.getOrCreate("ObjectGameFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->getName(), "ObjectGameFrame");
    EXPECT_EQ(objects.getOrCreate("ObjectGameFrame"), nullptr);
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.find("ObjectGameFrame"), frame);
    EXPECT_EQ(objects.getOrCreate("ObjectNoSuchThing"), nullptr);
    EXPECT_TRUE(objects.release("ObjectGameFrame"));
    EXPECT_FALSE(objects.release("ObjectGameFrame"));
    EXPECT_EQ(objects.find("ObjectGameFrame"), nullptr);

    app::GameEventManager& events = *app::eventManager();
    ASSERT_NE(events.getOrCreate("EventZPR_SlotSpin"), nullptr);
    EXPECT_EQ(events.getOrCreate("EventZPR_SlotSpin"), nullptr);
    // A name that yields no event leaves no entry either, so the size stays at 1.
    EXPECT_EQ(events.getOrCreate("EventBase"), nullptr);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(events.release("EventZPR_SlotSpin"));
    EXPECT_FALSE(events.release("EventZPR_SlotSpin"));
}

TEST_F(Framework, TablesCreateNothingWithoutTheirFactory)
{
    app::destroyGameFactories();
    EXPECT_EQ(app::sceneManager()->getOrCreate("SceneClear"), nullptr);
    EXPECT_EQ(app::objectManager()->getOrCreate("ObjectGameFrame"), nullptr);
    EXPECT_EQ(app::eventManager()->getOrCreate("EventTest"), nullptr);
    // A failed creation must not leave an empty entry under the name.
    EXPECT_EQ(app::sceneManager()->size(), 0u);
}

TEST_F(Framework, EventStateAccessByName)
{
    app::GameEventManager& events = *app::eventManager();
    // An absent event answers -1, which keeps it apart from a fresh event in state 0.
    EXPECT_EQ(events.getState("EventTest"), -1);
    events.setState("EventTest", 4); // absent: nothing
    EXPECT_EQ(events.size(), 0u);

    app::GameEvent* event = events.getOrCreate("EventTest");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(events.getState("EventTest"), 0);
    event->stepState();
    event->stepState();
    // The two steps before this have counted two frames. Writing 7 directly changes the state and
    // leaves that count at 2, where a state requested through setNextState restarts it.
    events.setState("EventTest", 7); // direct: no request, frames go on
    EXPECT_EQ(events.getState("EventTest"), 7);
    EXPECT_EQ(event->framesInState(), 2u);
}

// A request waits for the next stepState. After ten steps in state 1 the request for 3 still reads
// as state 1; the following step switches to 3 and sets the frame count to 0, so the switching
// step itself is not counted. The step after that finds no request and counts 1.
TEST(GameEvent, RequestedStateTakesEffectAtTheNextStep)
{
    app::GameEvent event;
    event.setState(1);
    for (int i = 0; i < 10; ++i)
        event.stepState();
    ASSERT_EQ(event.framesInState(), 10u);
    event.setNextState(3);
    EXPECT_EQ(event.state(), 1u);
    event.stepState();
    EXPECT_EQ(event.state(), 3u);
    EXPECT_EQ(event.framesInState(), 0u);
    event.stepState();
    EXPECT_EQ(event.state(), 3u);
    EXPECT_EQ(event.framesInState(), 1u);
}

TEST_F(Tables, SceneTableReturnsTheLiveSceneWithoutASecondLoad)
{
    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameScene* scene = scenes.getOrCreate(kScene1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(modeLog().take(), (Lines{"TestScene1.load", "TestObjectA.load"}));
    // The same pointer comes back and the log stays empty: neither the scene nor its object is
    // loaded again.
    EXPECT_EQ(scenes.getOrCreate(kScene1), scene);
    EXPECT_TRUE(modeLog().take().empty());
    EXPECT_EQ(scenes.size(), 1u);
    EXPECT_TRUE(scenes.release(kScene1));
    // Releasing a scene leaves its objects live in the object table, so no "TestObjectA.release"
    // appears here.
    EXPECT_EQ(modeLog().take(), (Lines{"TestScene1.release"}));
    EXPECT_FALSE(scenes.release(kScene1));
}

TEST_F(Tables, AnObjectLiveForAnotherSceneIsNotListedAgain)
{
    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameScene* first = scenes.getOrCreate(kScene1);
    // Scene3 asks for A and then B. Scene1 must have been created first: only then does A yield
    // null, leaving B at index 0.
    app::GameScene* second = scenes.getOrCreate(kScene3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->objects().size(), 1u);
    ASSERT_EQ(second->objects().size(), 1u); // ObjectA was live, so only ObjectB is listed
    EXPECT_STREQ(second->objects()[0]->getName(), kObjB);
}

TEST_F(Tables, ReadinessFollowsListOrderAndStartsOnce)
{
    app::GameSceneManager& scenes = *app::sceneManager();
    app::GameMode mode;
    ASSERT_TRUE(mode.addScene(scenes.getOrCreate(kScene1)));
    ASSERT_TRUE(mode.addScene(scenes.getOrCreate(kScene2)));
    // A null scene is refused and not listed, so the result of a failed getOrCreate can be passed
    // straight in.
    EXPECT_FALSE(mode.addScene(nullptr));
    EXPECT_EQ(mode.scenes().size(), 2u);
    // Drops the load lines so that the next comparison sees the poll alone.
    modeLog().take();

    // The first object that is not ready ends the poll.
    readyAnswers()[kObjA] = false;
    EXPECT_FALSE(mode.isReadyPoll());
    // ObjectB is never asked, although its scene is in the mode too.
    EXPECT_EQ(modeLog().take(), (Lines{"TestObjectA.isReady"}));

    readyAnswers()[kObjA] = true;
    EXPECT_TRUE(mode.isReadyPoll());
    EXPECT_EQ(modeLog().take(), (Lines{"TestObjectA.isReady", "TestObjectB.isReady"}));

    mode.start();
    // Each scene starts just before its own objects, and the next scene follows only after them.
    EXPECT_EQ(modeLog().take(), (Lines{"TestScene1.start", "TestObjectA.start", "TestScene2.start", "TestObjectB.start"}));
    // Started objects are ready without asking again; a second start starts nothing.
    EXPECT_TRUE(mode.isReadyPoll());
    mode.start();
    EXPECT_TRUE(modeLog().take().empty());
    EXPECT_EQ(mode.startState(), app::GameMode::kStarted);
}

// An object whose start puts it at rest (what the table objects do) and that a mode sets up.
struct RestingObject final : app::GameObject {
    const char* getName() const override { return "TestObjectA"; }
    bool isReady() override { return answerFor("TestObjectA"); }
    void onStart() override
    {
        modeLog().add("TestObjectA.start");
        // Overwrites whatever was shown. An object start that came after the mode's would turn the
        // 7 back into 0.
        shown = 0;
    }
    // Tells the three stages apart: -1 before any start, 0 at rest after the object's start, 7
    // once SettingUpMode has set it up.
    int shown = -1;
};

// Null when nothing is live under the name, or when the live object is of another class, such as
// the fixture's ObjectA.
RestingObject* restingObject() { return dynamic_cast<RestingObject*>(app::objectManager()->find(kObjA)); }

// A mode whose start shows what it resumes on the object, as a resumed game mode does.
struct SettingUpMode final : app::GameMode {
    void onStart() override
    {
        modeLog().add("mode.start");
        // The object may be absent from the table at this point, so the mode sets it up only when
        // it is found.
        if (RestingObject* object = restingObject())
            object->shown = 7;
    }
};

// The layout receives a bare pointer without a length, and the null entry closes the list. The
// same list fills both list fields.
constexpr const char* kRestingList[] = {kObjA, nullptr};
constexpr app::SlotSceneLayout kRestingLayout{{4, 4, 0, 0}, 0, 10, kRestingList, kRestingList};
struct RestingScene final : app::SlotListedScene {
    RestingScene() : app::SlotListedScene(kRestingLayout) {}
};

TEST_F(Tables, AModesSetUpSurvivesTheStartOfItsObjects)
{
    app::ObjectFactoryMap::Constructor<RestingObject> resting;
    // Takes the place of the fixture's constructor for this name. It has to happen before the
    // scene loads, since the scene's load is what creates the object.
    app::ObjectFactoryMap::getInstance()->add(kObjA, &resting);
    SettingUpMode mode;
    ASSERT_TRUE(mode.addScene(app::sceneManager()->getOrCreate(kScene1)));
    modeLog().take();
    mode.start();
    // The object's start writes 0 and the mode's start then writes 7. With the last two lines
    // swapped the object would end at 0.
    EXPECT_EQ(modeLog().take(), (Lines{"TestScene1.start", "TestObjectA.start", "mode.start"}));
    EXPECT_EQ(restingObject()->shown, 7);
}

// The root lists the scenes; the objects load while the warning page shows and the game mode resumed
// over the root is the first to show them.
TEST_F(Tables, AnObjectReadyWhenAModeStartsOverItsSceneIsStartedBeforeTheMode)
{
    app::ObjectFactoryMap::Constructor<RestingObject> resting;
    app::ObjectFactoryMap::getInstance()->add(kObjA, &resting);
    app::SceneFactoryMap::Constructor<RestingScene> restingScene;
    app::SceneFactoryMap::getInstance()->add("TestRestingScene", &restingScene);
    app::GameMode root;
    ASSERT_TRUE(root.addScene(app::sceneManager()->getOrCreate("TestRestingScene")));
    // Must be set before the first start, or the object would already be started and listed there.
    readyAnswers()[kObjA] = false;
    root.start();
    EXPECT_TRUE(root.scenes()[0]->objects().empty()); // not ready: it holds up nothing
    readyAnswers()[kObjA] = true;
    modeLog().take();

    // The manager starts the stack from the bottom up.
    SettingUpMode resumed;
    // The root has been started before; starting it again must let an object that has become ready
    // since then start ahead of the resumed mode.
    root.start();
    resumed.start();
    // Were the object's start left to this update, it would follow the mode's and put shown back
    // from 7 to 0. The log must also show no second start.
    root.scenes()[0]->update();
    EXPECT_EQ(modeLog().take(), (Lines{"TestObjectA.start", "mode.start"}));
    EXPECT_EQ(restingObject()->shown, 7);
    EXPECT_EQ(root.scenes()[0]->objects().size(), 1u);
}

class NeverReadyMode final : public app::GameMode {
public:
    // Holds up the poll only until the mode has started; from then on the answer of the scenes
    // alone decides.
    bool isReady() override { return false; }
};

TEST_F(Tables, AStartedModeIsReadyAsSoonAsItsScenesAre)
{
    NeverReadyMode mode;
    EXPECT_FALSE(mode.isReadyPoll());
    // Start does not wait for readiness: it goes through although the poll has just answered
    // false.
    mode.start();
    EXPECT_TRUE(mode.isReadyPoll());

    // A scene added later is started by the next start, and the mode waits for it.
    mode.addScene(app::sceneManager()->getOrCreate(kScene2));
    readyAnswers()[kScene2] = false;
    EXPECT_FALSE(mode.isReadyPoll());
    readyAnswers()[kScene2] = true;
    EXPECT_TRUE(mode.isReadyPoll());
    modeLog().take();
    // The mode is already started, yet this call still starts the scene that joined later,
    // together with its object.
    mode.start();
    EXPECT_EQ(modeLog().take(), (Lines{"TestScene2.start", "TestObjectB.start"}));
}

// Going inactive makes a scene startable again, so its onStart runs twice. Its object never left
// the started state and is not started a second time.
TEST_F(Tables, AnInactiveSceneStartsAgain)
{
    app::GameScene* scene = app::sceneManager()->getOrCreate(kScene1);
    ASSERT_NE(scene, nullptr);
    scene->start();
    EXPECT_FALSE(scene->isInactive());
    scene->setInactive();
    EXPECT_TRUE(scene->isInactive());
    scene->start();
    EXPECT_EQ(scene->state(), app::GameScene::kStarted);
    // The log still holds the load lines, so the starts are counted rather than the whole log
    // compared.
    Lines log = modeLog().take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "TestScene1.start"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "TestObjectA.start"), 1); // the object stays started
}

// Scene2 and its ObjectB are created first, yet Scene1 and ObjectA are released first: the order
// follows the names, not the creation. The scene table releases no objects, so the object table
// needs a call of its own.
TEST_F(Tables, ReleaseOfAllGoesInNameOrder)
{
    app::sceneManager()->getOrCreate(kScene2);
    app::sceneManager()->getOrCreate(kScene1);
    modeLog().take();
    app::sceneManager()->releaseAll();
    app::objectManager()->releaseAll();
    EXPECT_EQ(modeLog().take(),
              (Lines{"TestScene1.release", "TestScene2.release", "TestObjectA.release", "TestObjectB.release"}));
    EXPECT_EQ(app::sceneManager()->size(), 0u);
    EXPECT_EQ(app::objectManager()->size(), 0u);
}

} // namespace
