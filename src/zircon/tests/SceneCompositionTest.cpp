// The scene tree, framework scenes made by name, and the manipulators' scenes, draw order and depth fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "zircon/Manager.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/cjasper/PostEffectScene.h"
#include "zircon/cjasper/SceneModelModule.h"
#include "zircon/resource/FactoryInterface.h"
#include "zircon/resource/FactoryManager.h"
#include "zircon/resource/FrameBufferManager.h"
#include "zircon/resource/LightEnvManager.h"
#include "zircon/resource/SceneManager.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/UserShaderProvider.h"
#include "zircon/resource/format/FormatKind.h"
#include "zircon/scene/SceneSet.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/util/DebugManipulator.h"
#include "zircon/util/PostEffectManipulator.h"
#include "zircon/util/SceneUnitManipulator.h"
#include "zircon/util/RequestList.h"
#include "zircon/util/Visitor.h"

namespace {

using zircon::scene::SceneUnit;

// A unit manipulator that notes every update with its unit's name.
std::vector<std::string>* g_updates = nullptr;
std::vector<int>* g_modes = nullptr; // and the mode it updates in

// Manipulators are made by the factory from a record alone, so a test cannot hand its vectors to
// them; the two global pointers carry them instead. Each pointer may be null, and then that note
// is skipped. A test that sets one must set it back to null before its local vector goes away.
class NotingManipulator : public zircon::util::SceneUnitManipulator {
public:
    using SceneUnitManipulator::SceneUnitManipulator;
    // The notes are taken before the base update runs, so their order is the order in which
    // updates begin, and the mode noted is the one in force during the update rather than the one
    // the unit has afterwards.
    void update(SceneUnit& unit) override
    {
        if (g_updates != nullptr)
            g_updates->push_back(unit.getName());
        if (g_modes != nullptr)
            g_modes->push_back(getMode());
        SceneUnitManipulator::update(unit);
    }
};

class NotingFactory : public zircon::resource::FactoryInterface {
public:
    // The record arrives untyped, so the cast holds only when the caller passes a
    // SceneUnit::InitParam. The name argument is ignored because this factory makes one class.
    void* create(const char*, const void* record) override
    {
        auto* m = new NotingManipulator(*static_cast<const SceneUnit::InitParam*>(record));
        m->setKind(getName());
        // The pointer becomes a ManipulatorInterface pointer before it turns into void, because
        // destroy casts the void pointer back to exactly that type. Returning m directly would
        // break destroy if the interface did not lie at the start of the object.
        return static_cast<zircon::util::ManipulatorInterface*>(m);
    }
    // Tests write this same text into unitManipulatorClass; if the two differ, the units no longer
    // ask for this factory by its name.
    const char* getName() const override { return "NotingManipulator"; }
    void destroy(void* object) override { delete static_cast<zircon::util::ManipulatorInterface*>(object); }
};

// The manager is created before each test and destroyed after it, so names such as "u" and "cam"
// can be used again from one test to the next. State held outside the manager, such as the two
// global pointers, is not reset here and has to be put back by the test that changed it.
class SceneComposition : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 means that a driver already set in the environment is kept. The
        // variable has to be in place before the manager is created, since the manager is asked
        // for a window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        manager = zircon::Manager::getInstance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // manager without checking it again.
        ASSERT_NE(manager, nullptr);
        // unitParam names this camera, so it must exist before the first unit is made.
        manager->createCamera("cam");
    }
    void TearDown() override { zircon::Manager::destroy(); }

    // The common starting record; tests change single fields of the copy they get. The 32 by 16
    // target differs from the 64 by 48 window, so a size check against 32 or 16 cannot pass by
    // picking up the window's size.
    SceneUnit::InitParam unitParam(const char* name)
    {
        SceneUnit::InitParam p;
        p.name = name;
        p.cameraName = "cam";
        p.frameBufferWidth = 32;
        p.frameBufferHeight = 16;
        return p;
    }
    // Units made here are given back with destroySceneUnit when a test wants to see or control
    // their removal.
    SceneUnit* makeUnit(const SceneUnit::InitParam& p) { return manager->createSceneUnit(&p); }

    // The renderer's scene list as (priority, scene), after the pending changes are applied.
    std::vector<std::pair<std::int32_t, jasper::scene::Scene*>> sceneList()
    {
        // Reading the list costs a whole frame: scenes added or removed since the last one show up
        // only after it, and whatever is registered gets drawn on the way.
        manager->frame();
        std::vector<std::pair<std::int32_t, jasper::scene::Scene*>> out;
        for (const auto& e : jasper::scene::SceneManager::getInstance()->getSceneList())
            out.emplace_back(e.priority, e.scene);
        return out;
    }

    // Set in SetUp and not owned through this pointer; TearDown destroys the manager by its static
    // function.
    zircon::Manager* manager = nullptr;
};

} // namespace

// Two reversals cancel here. Records A, B, C become children C, B, A, and the walk from last child
// to first visits A, B, C again. The lines themselves are kept in the order they were built, so y,
// built after x, is updated before it.
TEST_F(SceneComposition, ChildrenStandInReverseRecordOrderAndLinesUpdateLastFirst)
{
    manager->getFactoryManager()->add(new NotingFactory);
    std::vector<std::string> updates;
    g_updates = &updates;
    // The records keep the addresses of these two sources, so they are declared outside the lambda
    // and stay alive until the lines are built.
    zircon::scene::SubSceneSource s0{7}, s1{8};
    auto lineRecord = [&](const char* prefix) {
        zircon::scene::SceneSetLineRecord line;
        line.name = prefix;
        for (const char* set : {"A", "B", "C"}) {
            zircon::scene::SceneSetRecord r;
            r.name = set;
            for (const char* unit : {"1", "2"}) {
                SceneUnit::InitParam p = unitParam((std::string(prefix) + set + unit).c_str());
                p.unitManipulatorClass = "NotingManipulator";
                // With an external frame buffer and no other switch a unit gets no post-effect
                // manipulator, so these units need no target of their own.
                p.externalFrameBuffer = true;
                p.subSceneSources = {&s0, &s1};
                r.units.push_back(p);
            }
            line.sets.push_back(r);
        }
        return line;
    };
    // The manager alone makes the bare line; the create visitor hangs the records' children on it.
    zircon::scene::SceneSetLine* bare = manager->addSceneSetLine(lineRecord("bare"));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getChildren().empty());
    ASSERT_EQ(manager->getSceneSetLineCount(), 1u);
    zircon::scene::SceneSetLine* first = manager->buildSceneSetLine(lineRecord("x"));
    manager->buildSceneSetLine(lineRecord("y"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->getSceneSetLineCount(), 3u); // each line kept once (the bare one updates nothing)
    // Index 0 is the bare line, which was added first.
    EXPECT_EQ(manager->getSceneSetLines()[1], first);
    ASSERT_EQ(first->getChildren().size(), 3u);
    EXPECT_EQ(first->getChildren()[0]->getName(), "C");
    EXPECT_EQ(first->getChildren()[2]->getName(), "A");
    // The first child of the first set is the last unit of the last set record: set C, unit 2,
    // with the line's prefix x in front.
    SceneUnit* unit = first->getChildren()[0]->getChildren()[0];
    EXPECT_EQ(unit->getName(), "xC2");
    // Sub-scenes count from 0 in creation order, which is the reverse of the sources.
    ASSERT_EQ(unit->getSubSceneCount(), 2u);
    EXPECT_EQ(unit->getSubScene(0)->id, 0);
    EXPECT_EQ(unit->getSubScene(0)->source, 8u);
    EXPECT_EQ(unit->getSubScene(1)->source, 7u);
    {
        // Valid ids are 0 and 1. Asking for 2 gives null and a logged message, not a failure that
        // stops the program.
        oreUtil::LogCapture log;
        EXPECT_EQ(unit->getSubScene(2), nullptr);
        EXPECT_TRUE(log.logger.saw("[SceneUnit] id is range over.\n      >   EXP  : id < _subSceneVec.size()\n"
                                   "      >   FILE : src/zircon/scene/SceneUnit : 1311"));
    }
    // Initialising comes before updating. It adds no notes itself: the expected list has twelve
    // entries, 2 lines by 3 sets by 2 units, one for each unit's single update.
    manager->initializeSceneTree();
    manager->updateSceneTree();
    // Every level is walked from its last child to its first: the reverse of the lists, the order of the records.
    const std::vector<std::string> expected = {"yA1", "yA2", "yB1", "yB2", "yC1", "yC2",
                                               "xA1", "xA2", "xB1", "xB2", "xC1", "xC2"};
    EXPECT_EQ(updates, expected);
    // The manipulators live until TearDown, longer than the local vector, so the pointer is
    // cleared before the vector goes out of scope.
    g_updates = nullptr;
}

TEST_F(SceneComposition, VisitorsWithNothingToBuildOrHandOn)
{
    // Without a line parameter the create visitor builds nothing.
    zircon::util::CreateVisitor* create = manager->createCreateVisitor();
    EXPECT_EQ(manager->accept(*create), zircon::util::Visitor::kNothing);
    EXPECT_EQ(create->getCreatedLine(), nullptr);
    EXPECT_EQ(manager->getSceneSetLineCount(), 0u);
    // A set parameter without units gives a set and no unit; a unit without sub-scene sources no sub-scene.
    zircon::scene::SceneSetLineRecord line;
    // One default set record, whose list of units is empty.
    line.sets.resize(1);
    // The visitor is given the address of the record, so the record has to stay alive until accept
    // has run.
    create->setLineParameter(&line);
    EXPECT_EQ(manager->accept(*create), zircon::util::Visitor::kDone);
    ASSERT_NE(create->getCreatedLine(), nullptr);
    EXPECT_EQ(create->getCreatedLine()->getChildren().size(), 1u);
    EXPECT_EQ(create->getCreatedUnit(), nullptr);
    // Visitors obtained from the manager go back through deleteObject; one built on the stack, as
    // in the test of the update switches, does not.
    manager->deleteObject(create);

    // The request slot on an empty list touches no scene and still empties the list.
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    SceneUnit* unit = makeUnit(p);
    ASSERT_NE(unit, nullptr);
    zircon::cjasper::SceneRecord record;
    zircon::cjasper::BasicScene* scene = unit->addScene(&record, nullptr, nullptr, nullptr);
    ASSERT_NE(scene, nullptr);
    zircon::util::RequestList requests(2);
    zircon::util::UpdateVisitor* update = manager->createUpdateVisitor();
    // An empty request list still counts as done, unlike a create visitor without a line
    // parameter, which answers kNothing.
    EXPECT_EQ(update->visitRequests(*unit, requests), zircon::util::Visitor::kDone);
    EXPECT_TRUE(scene->getModelModule().getUpdateBuffer().opaque.empty());
    EXPECT_EQ(update->getCounter(1), 0u);
    manager->deleteObject(update);
    manager->destroySceneUnit(unit);
}

// The first accept runs before the test has turned a switch on and notes mode 0; the second runs
// with switch 2 on and notes mode 1. The difference can be seen only from inside the update, which
// is why the manipulator notes it there.
TEST_F(SceneComposition, UnitsUpdateInModeZeroUnlessAnUpdateSwitchIsOn)
{
    manager->getFactoryManager()->add(new NotingFactory);
    std::vector<int> modes;
    g_modes = &modes;
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    p.unitManipulatorClass = "NotingManipulator";
    SceneUnit* unit = makeUnit(p);
    ASSERT_NE(unit, nullptr);
    zircon::util::UpdateVisitor visitor;
    unit->accept(visitor);
    manager->setUpdateSwitch(2, true);
    unit->accept(visitor);
    manager->setUpdateSwitch(2, false);
    EXPECT_EQ(modes, (std::vector<int>{0, 1}));
    EXPECT_EQ(unit->getMode(), 1); // set back after the update
    g_modes = nullptr;
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, WhichManipulatorsAUnitGets)
{
    // The first five fields are the inputs for one unit; the last two say which extra manipulators
    // it must then have.
    struct Row {
        bool external, postEffectTarget, shared, debug, debugAllowed;
        bool postEffect, debugManipulator;
    };
    // Read together, the rows give two rules. The post-effect manipulator is there when the frame
    // buffer is not external, or when postEffectTarget or shared is set. The debug manipulator
    // needs both the unit's debug field and the manager's permission: the last row has the first
    // without the second and gets none.
    const Row rows[] = {
        {false, false, false, false, true, true, false}, {true, false, false, false, true, false, false},
        {true, true, false, false, true, true, false},   {true, false, true, false, true, true, false},
        {true, false, false, true, true, false, true},   {true, false, false, true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.external << row.postEffectTarget << row.shared << row.debug
                                        << row.debugAllowed);
        // The permission is set before the unit is made, because the manipulators already stand
        // right after creation.
        manager->setDebugManipulatorsEnabled(row.debugAllowed);
        SceneUnit::InitParam p = unitParam("u");
        p.externalFrameBuffer = row.external;
        p.postEffectTarget = row.postEffectTarget;
        p.sharedFrameBuffer = row.shared;
        p.debug = row.debug;
        SceneUnit* unit = makeUnit(p);
        ASSERT_NE(unit, nullptr);
        EXPECT_NE(unit->getUnitManipulator(), nullptr);
        EXPECT_EQ(unit->getPostEffectManipulator() != nullptr, row.postEffect);
        EXPECT_EQ(unit->getDebugManipulator() != nullptr, row.debugManipulator);
        // The two bools add 0 or 1 to the unit manipulator that each row has; the fifth row gives
        // 1 + 0 + 1 = 2.
        EXPECT_EQ(unit->getManipulators().size(), 1u + row.postEffect + row.debugManipulator);
        // The record names no manipulator class, so the default kind is expected, and at index 0.
        EXPECT_EQ(unit->getManipulators()[0]->getKind(), "SceneUnitManipulator");
        manager->destroySceneUnit(unit);
    }
}

// The post-effect pass hears the post-effect and 2D formats set their parameters from its set-up
// until it goes, and no other format.
TEST_F(SceneComposition, ThePostEffectPassHearsItsThreeFormatsFromSetUpUntilItGoes)
{
    // Each override adds its letter and does not call the base, so heard shows both which formats
    // reached the pass and in what order.
    struct Listening : zircon::util::PostEffectManipulator {
        using PostEffectManipulator::PostEffectManipulator;
        void onEffectParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                                void*) override
        {
            heard += "E";
        }
        void onVS2DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                              void*) override
        {
            heard += "V";
        }
        void onPS2DParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                              void*) override
        {
            heard += "P";
        }
        std::string heard;
    };
    namespace format = zircon::resource::format;
    // Fires all five kinds, two of which the pass must not hear. The pointer arguments are null,
    // which works because the overrides in Listening read none of them. The order of the kinds
    // gives the order of the letters: effect, 2D vertex, 2D pixel, so "EVP".
    auto fireAll = [] {
        for (std::uint32_t kind : {format::kKindVS3D, format::kKindPS3D, format::kKindPSEffect, format::kKindVS2D,
                                   format::kKindPS2D})
            zircon::resource::ShaderManager::callFormatCallbacks(kind, nullptr, 0, nullptr, nullptr);
    };
    SceneUnit::InitParam p = unitParam("listening");
    // An external target leaves the unit without a post-effect manipulator of its own, so the
    // local pass is the one under test and no second pass of this unit answers the callbacks.
    p.externalFrameBuffer = true;
    SceneUnit* unit = makeUnit(p);
    ASSERT_NE(unit, nullptr);
    {
        // Constructing the pass does not make it listen; only setUp does. The block ends its life
        // before the last fireAll, which would call into a dead object if the callbacks were still
        // registered.
        Listening pass(p);
        fireAll();
        EXPECT_EQ(pass.heard, "");
        pass.setUp(*unit);
        fireAll();
        EXPECT_EQ(pass.heard, "EVP");
    }
    fireAll(); // gone: nothing calls into it
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, ScenesOfAUnitDrawInTheirOrder)
{
    // Holds the shadow map's side length, 0 for no shadows, and the draw priorities expected for
    // it.
    struct Row {
        std::uint32_t shadow;
        std::vector<std::int32_t> priorities;
    };
    // Without shadows the far scene still sits at base + 1.
    const Row rows[] = {{0, {11, 13}}, {64, {10, 11, 12, 13}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shadow);
        SceneUnit::InitParam p = unitParam("u");
        p.drawOrder = 10;
        p.externalFrameBuffer = true;
        p.frameBufferName = "u_target";
        p.shadowWidth = p.shadowHeight = row.shadow;
        SceneUnit* unit = makeUnit(p);
        auto* m = unit->getUnitManipulator();
        // The count stays 2 in both rows: the shadow scenes are not in the unit's list and are
        // reached through the unit manipulator.
        EXPECT_EQ(unit->getScenes().size(), 2u); // main and far
        EXPECT_EQ(m->getShadowScene() != nullptr, row.shadow != 0);
        unit->initialize();
        const auto list = sceneList();
        std::vector<std::int32_t> priorities;
        for (const auto& [priority, scene] : list)
            priorities.push_back(priority);
        EXPECT_EQ(priorities, row.priorities);
        if (row.shadow != 0) {
            EXPECT_EQ(list[0].second, m->getShadowFarScene());
            EXPECT_EQ(list[1].second, m->getFarScene());
            EXPECT_EQ(list[2].second, m->getShadowScene());
            EXPECT_EQ(list[3].second, m->getMainScene());
            EXPECT_NE(unit->getStateFlags() & 64u, 0u);
        }
        EXPECT_NE(unit->getStateFlags() & 8u, 0u);
        manager->destroySceneUnit(unit);
        // Destroying the unit takes its scenes out of the renderer's list, seen after the frame
        // that sceneList runs. The next row relies on this to start with an empty list.
        EXPECT_TRUE(sceneList().empty());
    }
}

TEST_F(SceneComposition, PostEffectAndDebugDrawAfterTheUnit)
{
    // The unit refers to this target by name, so it is created first.
    manager->getFrameBufferManager()->create("screen", 32, 16, 1, true, nullptr, false, false, 0, nullptr);
    SceneUnit::InitParam p = unitParam("u");
    p.drawOrder = 100;
    p.frameBufferName = "screen";
    // Nothing here calls setDebugManipulatorsEnabled, so the test also relies on debug
    // manipulators being allowed by default.
    p.debug = true;
    p.postEffectRect[2] = 20;
    p.postEffectRect[3] = 10;
    SceneUnit* unit = makeUnit(p);
    unit->initialize();
    const auto list = sceneList();
    // Four scenes: far and main, then the post-effect scene and the debug scene. Without a shadow
    // size there are no shadow scenes.
    ASSERT_EQ(list.size(), 4u);
    // The post-effect scene sits 254 above the draw order of 100 and the debug scene 255 above it,
    // well past the main scene at 100 + 3. Units whose draw orders lie closer together than this
    // have their scenes interleaved.
    EXPECT_EQ(list[2].first, 354);
    EXPECT_EQ(list[2].second, unit->getPostEffectManipulator()->getScene());
    EXPECT_EQ(unit->getPostEffectManipulator()->getScene()->getRegion().right, 20u);
    EXPECT_EQ(list[3].first, 355);
    EXPECT_EQ(list[3].second, unit->getDebugManipulator()->getScene());
    // The unit's own frame buffer is named after it.
    EXPECT_EQ(manager->findFrameBuffer("u"), unit->getFrameBuffer());
    // The comparison above would also hold if both sides were null, so this check gives it its
    // meaning.
    EXPECT_NE(unit->getFrameBuffer(), nullptr);
    unit->update();
    // A disabled unit still updates its debug manipulator, which counts the step separately: one
    // update while enabled and one while disabled give one step each.
    unit->setEnabled(false);
    unit->update();
    EXPECT_EQ(unit->getDebugManipulator()->getEnabledSteps(), 1u);
    EXPECT_EQ(unit->getDebugManipulator()->getDisabledSteps(), 1u);
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, AFrameWithoutMeshesGivesTheMainCameraOneToAThousand)
{
    for (bool split : {false, true}) {
        SceneUnit::InitParam p = unitParam("u");
        p.externalFrameBuffer = true;
        p.farSplit = split;
        SceneUnit* unit = makeUnit(p);
        unit->initialize();
        // Starting from 3 and 4 makes sure that the 1 and 1000 checked below were written by the
        // update and were not simply left from before.
        manager->findCamera("cam")->camera->setNearFar(3.0f, 4.0f);
        unit->update();
        EXPECT_EQ(manager->findCamera("cam")->camera->getNear(), 1.0f);
        EXPECT_EQ(manager->findCamera("cam")->camera->getFar(), 1000.0f);
        EXPECT_EQ(unit->getUnitManipulator()->getFarSplit(), split);
        manager->destroySceneUnit(unit);
    }
}

TEST_F(SceneComposition, VisibleMeshesFitTheRangeAndReachTheirScenes)
{
    jasper::scene::element::Camera* camera = manager->findCamera("cam")->camera;
    // The eye is at the origin looking along negative z, with a 45 degree field of view (0.785398
    // radians), so an object's distance along the view is its negated z.
    camera->setEye({0, 0, 0});
    camera->setTarget({0, 0, -1});
    camera->setPerspective(0.785398f, 1.0f, 1.0f, 100.0f);
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    p.farSplit = false;
    SceneUnit* unit = makeUnit(p);
    unit->initialize();
    zircon::scene::DrawListEntry ahead, behind, caster;
    ahead.center = {0, 0, -50};
    ahead.radius = 10;
    behind.center = {0, 0, 500};
    behind.radius = 10;
    // The caster is the same sphere in the same place as the visible one. Only its flag differs,
    // so the flag alone explains why the main pass leaves it unmarked.
    caster = ahead;
    caster.flags = zircon::scene::DrawListEntry::kShadowCaster;
    zircon::scene::DrawList& list = *unit->getDrawList();
    ASSERT_TRUE(list.add(ahead));
    ASSERT_TRUE(list.add(behind));
    ASSERT_TRUE(list.add(caster));
    // Called directly, without a whole unit update, so the flags written into the list can be read
    // straight afterwards.
    unit->getUnitManipulator()->updateMainScene(*unit);
    EXPECT_NE(list[0].flags & zircon::scene::DrawListEntry::kVisible, 0);
    EXPECT_EQ(list[1].flags & zircon::scene::DrawListEntry::kVisible, 0);
    EXPECT_EQ(list[2].flags & zircon::scene::DrawListEntry::kVisible, 0);
    EXPECT_EQ(list[0].cascade, zircon::scene::DrawListEntry::kNearCascade);
    // The visible sphere spans 40 to 60; the near plane is pulled in, the far plane covers it.
    EXPECT_LE(camera->getNear(), 40.0f);
    EXPECT_GE(camera->getNear(), 0.1f);
    EXPECT_GE(camera->getFar(), 60.0f);
    EXPECT_NE(unit->getStateFlags() & 512u, 0u); // perspective
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, TheDrawListIsNeverWrittenPastItsCapacity)
{
    // A full list refuses the entry and keeps its size, so a caller learns from the result of add
    // alone that a mesh was dropped. A unit's own list refuses entries in this way from the 3001st
    // on.
    zircon::scene::DrawList list(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list.add({}));
    EXPECT_FALSE(list.add({}));
    EXPECT_EQ(list.size(), 3u);
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    SceneUnit* unit = makeUnit(p);
    EXPECT_EQ(unit->getDrawList()->getCapacity(), 3000u);
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, OnlyTheFirstUnitSetsTheMainCameraAndScene)
{
    manager->createCamera("other");
    SceneUnit::InitParam p = unitParam("first");
    p.externalFrameBuffer = true;
    // The first unit is made while the manager has no main camera or scene yet, and its own are
    // taken. The second names another camera and must leave both as they are.
    SceneUnit* first = makeUnit(p);
    SceneUnit::InitParam q = unitParam("second");
    q.cameraName = "other";
    q.externalFrameBuffer = true;
    SceneUnit* second = makeUnit(q);
    EXPECT_EQ(manager->getMainCamera(), manager->findCamera("cam"));
    EXPECT_EQ(manager->getMainScene(), first->getUnitManipulator()->getMainScene());
    manager->destroySceneUnit(second);
    manager->destroySceneUnit(first);
    // The main scene belonged to the first unit, so the test clears the pointer once that unit is
    // gone.
    manager->setMainScene(nullptr);
}

TEST_F(SceneComposition, AnEmptyViewportRectangleChangesNothing)
{
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    SceneUnit* unit = makeUnit(p);
    auto* m = unit->getUnitManipulator();
    m->setViewport(0, 0, 40, 30);
    // Kept by value, so later calls cannot change it. It also serves for the far scene, because
    // setViewport gives both scenes the same rectangle.
    const jasper::Rect before = m->getMainScene()->getViewport();
    m->setViewport(5, 0, 5, 30); // left equals right
    // Here top equals bottom; an extent of zero in one direction is enough for the call to be
    // ignored.
    m->setViewport(0, 7, 40, 7);
    EXPECT_EQ(m->getMainScene()->getViewport(), before);
    EXPECT_EQ(m->getFarScene()->getViewport(), before);
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, OneArgumentMeshFormsAreLayerMinusOne)
{
    // Overriding the two-argument forms hides the base class's one-argument forms of the same
    // name, so the using declarations bring them back; without them the calls below would not
    // compile.
    struct Noting : zircon::cjasper::BasicScene {
        Noting() : BasicScene(zircon::cjasper::SceneRecord{}) {}
        std::vector<std::string> calls;
        // Forwards to the base after noting. The base must not pass a null mesh on to
        // addVisibleMesh, or an extra "visible" entry would appear among the calls.
        void addMesh(jasper::scene::element::Mesh* m, std::int32_t layer) override
        {
            calls.push_back("mesh" + std::to_string(layer));
            BasicScene::addMesh(m, layer);
        }
        void addVisibleMesh(jasper::scene::element::Mesh*, std::int32_t layer) override
        {
            calls.push_back("visible" + std::to_string(layer));
        }
        using BasicScene::addMesh;
        using BasicScene::addSpecialMesh;
        using BasicScene::addVisibleMesh;
    };
    auto* scene = new Noting;
    // The cast gives the null pointer the type Mesh, which selects the mesh overload.
    scene->addMesh(static_cast<jasper::scene::element::Mesh*>(nullptr));
    scene->addVisibleMesh(static_cast<jasper::scene::element::Mesh*>(nullptr));
    scene->addSpecialMesh(static_cast<jasper::scene::element::Mesh*>(nullptr));
    // The special form ends up in addVisibleMesh with layer 65535, which is what -1 becomes when
    // only its low sixteen bits are kept as an unsigned number. Code that tests a layer for -1
    // therefore does not match special meshes.
    const std::vector<std::string> expected = {"mesh-1", "visible-1", "visible65535"};
    EXPECT_EQ(scene->calls, expected);
    scene->deleteLater();
}

TEST_F(SceneComposition, ScenesByNameLeaveTheRegistryWhenDestroyed)
{
    zircon::cjasper::SceneRecord record;
    record.moduleWords[1] = 9;
    zircon::cjasper::BasicScene* a = manager->createScene("main", &record);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "main");
    EXPECT_EQ(a->getModuleWords()[1], 9u);
    // A new scene has draw list index -1 until setDrawListIndex is called.
    EXPECT_EQ(a->getDrawListIndex(), -1);
    EXPECT_EQ(manager->findScene("main"), a);
    manager->destroyScene(a);
    {
        oreUtil::LogCapture log;
        EXPECT_EQ(manager->findScene("main"), nullptr);
    }
    zircon::cjasper::BasicScene* b = manager->createScene("main", nullptr);
    EXPECT_EQ(manager->findScene("main"), b);
    // A displaced scene leaves without taking its successor's entry.
    zircon::cjasper::BasicScene* c;
    {
        oreUtil::LogCapture log;
        // A second scene under a name in use is still created, and the name now leads to it. The
        // displaced scene b stays alive and still has to be destroyed by whoever holds it.
        c = manager->createScene("main", nullptr);
        EXPECT_TRUE(log.logger.saw("already exist scene."));
    }
    // Removal has to go by the scene and not by its name: b is still called "main", and removing
    // that name would take away c's entry.
    manager->destroyScene(b);
    EXPECT_EQ(manager->findScene("main"), c);
    manager->destroyScene(c);
    // Made directly, a scene is in no registry.
    zircon::cjasper::BasicScene* direct = zircon::cjasper::BasicScene::create(10, 10, 10, 0, 0, 0);
    // An id of -1 means not registered, so this scene is released with deleteLater and not through
    // the manager's destroyScene.
    EXPECT_EQ(manager->getSceneManager()->getId(direct), -1);
    direct->deleteLater();
}

TEST_F(SceneComposition, AFrameworkSceneInPassModeDrawsItsListsAndClearsItsPassValuesEachFrame)
{
    // Notes its id in place of drawing, so the vector shows which shapes were drawn in a frame and
    // in what order.
    struct CountingShape : zircon::cjasper::GeometryShape {
        CountingShape(std::vector<int>* order, int id) : GeometryShape(true), order(order), id(id) {}
        void draw(std::uint8_t) override { order->push_back(id); }
        std::vector<int>* order;
        int id;
    };
    // Captures the log for the whole test, because the check near the end is that a message about
    // too many pass values never came. Values left over from earlier frames would pile up towards
    // that limit.
    oreUtil::LogCapture log;
    // The mode is a switch on a shared factory, and the scene takes it over when it is created. It
    // is on only around that one call, so scenes made later do not get pass mode too; turning it
    // off leaves this scene's module as it is.
    zircon::cjasper::ModuleFactory::getInstance().setPassMode(true);
    zircon::cjasper::BasicScene* scene = zircon::cjasper::BasicScene::create(2, 4, 4, 4, 0, 0);
    zircon::cjasper::ModuleFactory::getInstance().setPassMode(false);
    scene->setDrawListIndex(3);
    zircon::cjasper::SceneModelModule& module = scene->getFrameworkModule();
    ASSERT_TRUE(module.getPassMode());
    jasper::resource::State* state = jasper::resource::State::create();
    std::vector<int> order;
    zircon::cjasper::Mesh a, b;
    auto* s0 = new CountingShape(&order, 0);
    auto* s1 = new CountingShape(&order, 1);
    s0->getMaterial()->setState(state);
    s1->getMaterial()->setState(state);
    a.addShape(s0);
    b.addShape(s1);
    jasper::scene::SceneManager::getInstance()->addScene(0, scene);
    for (int frame = 0; frame < 3; ++frame) {
        order.clear();
        module.addMesh(&a, 5);
        module.addMesh(&b, 6);
        // Two values were added in this frame, so the count must be 2 each time round. If the
        // values were not cleared between frames, it would be 4 in the second round and 6 in the
        // third.
        ASSERT_EQ(module.getUpdatePassBuffer().count, 2u) << frame;
        EXPECT_EQ(module.getUpdatePassBuffer().values[1], 6u);
        // One frame draws what was just added, and afterwards the buffers on the draw side are
        // empty again.
        manager->frame();
        EXPECT_EQ(order, (std::vector<int>{0, 1})) << frame;
        EXPECT_EQ(module.getDrawPassBuffer().count, 0u);
        EXPECT_TRUE(module.getDrawBuffer().opaque.empty());
    }
    EXPECT_FALSE(log.logger.saw("num < _PassMaxNum"));
    jasper::scene::SceneManager::getInstance()->removeScene(scene);
    // Removing a scene takes effect only in the next frame, so this frame must run before the
    // scene is deleted; otherwise the renderer's list would still hold it.
    manager->frame();
    delete scene;
    state->release();
}

namespace {
// The providers fill in nothing. The test compares only their addresses, to tell which one was in
// use.
class NoShaders : public zircon::resource::UserShaderProvider {
public:
    void fillVertexShader(zircon::resource::UserShaderDescriptor*, jasper::resource::State*,
                          jasper::scene::element::Shape*, jasper::scene::element::Material*) override
    {
    }
    void fillPixelShader(zircon::resource::UserShaderDescriptor*, jasper::resource::State*,
                         jasper::scene::element::Shape*, jasper::scene::element::Material*) override
    {
    }
};

// Notes what it was drawn with: the scene, the values and the provider the shader manager selected with.
class NotingDrawer : public zircon::util::MainSceneDrawer {
public:
    void draw(zircon::cjasper::BasicScene* scene, std::uint32_t renderValue, std::uint32_t a, std::uint32_t b) override
    {
        drawn = scene;
        values = {renderValue, a, b};
        provider = zircon::resource::ShaderManager::getInstance()->getUserShaderProvider();
        ++calls;
    }
    zircon::cjasper::BasicScene* drawn = nullptr;
    std::vector<std::uint32_t> values;
    zircon::resource::UserShaderProvider* provider = nullptr;
    int calls = 0;
};
} // namespace

// Code outside the tree draws into the main scene with the pass's provider (the unit's own between passes),
// and the shader manager's provider is as it was afterwards.
TEST_F(SceneComposition, DrawingWithTheMainSceneSelectsWithTheUnitsCurrentProvider)
{
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    SceneUnit* unit = makeUnit(p);
    auto* m = unit->getUnitManipulator();
    zircon::resource::ShaderManager* shaders = zircon::resource::ShaderManager::getInstance();
    ASSERT_NE(shaders, nullptr);
    NoShaders outside, own, pass;
    // This provider stands for whatever was set before the call, and it must be back after each
    // draw.
    shaders->setUserShaderProvider(&outside);
    unit->setUserShaderProvider(&own);
    zircon::scene::SubScene subScene;
    subScene.provider = &pass;
    struct Row {
        const zircon::scene::SubScene* current;
        zircon::resource::UserShaderProvider* expected;
    };
    // Without a current sub-scene the unit's own provider is expected; with one, the provider of
    // that sub-scene takes its place.
    for (const Row& row : {Row{nullptr, &own}, Row{&subScene, &pass}}) {
        unit->setCurrentSubScene(row.current);
        NotingDrawer drawer;
        m->drawWithMainScene(*unit, drawer, 7, 9);
        EXPECT_EQ(drawer.calls, 1);
        EXPECT_EQ(drawer.drawn, m->getMainScene());
        // The unit's user value comes first, followed by the 7 and 9 passed to drawWithMainScene,
        // unchanged.
        EXPECT_EQ(drawer.values, (std::vector<std::uint32_t>{unit->getUserValue(), 7, 9}));
        EXPECT_EQ(drawer.provider, row.expected);
        EXPECT_EQ(shaders->getUserShaderProvider(), &outside);
    }
    // The providers are local to this test and the shader manager outlives them, so its pointer is
    // cleared before they go.
    shaders->setUserShaderProvider(nullptr);
    manager->destroySceneUnit(unit);
}

// The clear values go to the far scene, whose clear switches stay, and hold when the far split changes.
TEST_F(SceneComposition, ClearColourAndStencilAreTheFarScenesAndOutliveASplitChange)
{
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    p.farColorClear = true;
    p.farStencilClear = false;
    SceneUnit* unit = makeUnit(p);
    unit->initialize();
    auto* m = unit->getUnitManipulator();
    const jasper::ClearState mainBefore = m->getMainScene()->getClearState();
    const jasper::ClearState before = m->getFarScene()->getClearState();
    m->setClearColour(ore::Color32(10, 20, 30, 40), 0.5f);
    // The stencil call carries its own switch: clearing was off in the record and is on
    // afterwards. The colour call has none, so clearColor is compared with its earlier value.
    m->setClearStencil(77, true);
    // The first round checks the values as just set, then flips the far split and updates. The
    // second round checks that the same values are still there after the flip.
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE(change);
        const jasper::ClearState c = m->getFarScene()->getClearState();
        EXPECT_EQ(c.color, ore::Color32(10, 20, 30, 40));
        EXPECT_FLOAT_EQ(c.depth, 0.5f);
        EXPECT_EQ(c.stencil, 77u);
        EXPECT_TRUE(c.clearStencil);
        EXPECT_EQ(c.clearColor, before.clearColor);
        EXPECT_EQ(m->getMainScene()->getClearState().color, mainBefore.color);
        unit->setFarSplitRequested(!unit->isFarSplitRequested()); // the clear states are made again
        unit->update();
    }
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, TheShadowPassFitsItsCameraAndTakesOnlyTheCastersThatShadowTheView)
{
    jasper::scene::element::Camera* camera = manager->findCamera("cam")->camera;
    camera->setEye({0, 0, 0});
    camera->setTarget({0, 0, -1});
    camera->setPerspective(0.785398f, 1.0f, 1.0f, 100.0f);
    auto sun = std::make_unique<zircon::scene::element::LightEnv>();
    sun->setLightDirectionFromTo({0, 0, 0}, {0, 100, 0}); // the light straight above, shining down
    // Kept because the unique pointer is moved into the light manager on the next line; the
    // manager's object is still the one it points to.
    zircon::scene::element::LightEnv* env = sun.get();
    ASSERT_TRUE(manager->getLightEnvManager()->add("sun", std::move(sun)));
    SceneUnit::InitParam p = unitParam("u");
    p.externalFrameBuffer = true;
    p.farSplit = false;
    p.lightEnvName = "sun";
    p.shadowWidth = p.shadowHeight = 64;
    SceneUnit* unit = makeUnit(p);
    unit->initialize();
    auto* m = unit->getUnitManipulator();
    ASSERT_NE(m->getShadowScene(), nullptr);
    // The shadow camera is registered under the unit's name with "_Shadow" added.
    jasper::scene::element::Camera* shadowCamera = manager->findCamera("u_Shadow")->camera;
    // The matrix is copied out, since a pointer would show the fitted projection on both sides of
    // the later comparison.
    const agate::Matrix44 before = *shadowCamera->getProjection().get();

    using Entry = zircon::scene::DrawListEntry;
    // Builds an entry whose box is the cube around its sphere: centre (0, 200, -30) and radius 2
    // give a box from (-2, 198, -32) to (2, 202, -28).
    auto entry = [](agate::Vector3 c, float r, std::uint8_t flags) {
        Entry e;
        e.center = c;
        e.radius = r;
        e.boxMin = {c.x - r, c.y - r, c.z - r};
        e.boxMax = {c.x + r, c.y + r, c.z + r};
        e.flags = flags;
        return e;
    };
    zircon::scene::DrawList& list = *unit->getDrawList();
    // A receiver in view, a caster high above it (its shadow falls into view), a caster far off to the side
    // and one below everything in view (its shadow falls away from it).
    ASSERT_TRUE(list.add(entry({0, 0, -30}, 5, 0)));
    ASSERT_TRUE(list.add(entry({0, 200, -30}, 2, Entry::kShadowCaster | Entry::kNearCaster)));
    ASSERT_TRUE(list.add(entry({500, 0, -30}, 2, Entry::kShadowCaster)));
    ASSERT_TRUE(list.add(entry({0, -300, -30}, 2, Entry::kShadowCaster)));
    // The main pass goes first, marking what is in view and fitting the camera's range; the shadow
    // pass then picks the casters for that view.
    m->updateMainScene(*unit);
    m->updateShadowScene(*unit);
    // The main pass leaves casters unmarked, so a visible flag on one of these entries comes from
    // the shadow pass.
    EXPECT_NE(list[1].flags & Entry::kVisible, 0) << "the caster over the view";
    EXPECT_EQ(list[2].flags & Entry::kVisible, 0) << "the caster whose shadow falls nowhere in view";
    EXPECT_EQ(list[3].flags & Entry::kVisible, 0) << "the caster below the view";
    EXPECT_EQ(list[1].flags & Entry::kFarShadowVisible, 0); // no far split
    // The light's camera was fitted: its projection is no longer the one it was made with.
    const agate::Matrix44 after = *shadowCamera->getProjection().get();
    bool changed = false;
    for (int i = 0; i < 16; ++i)
        changed = changed || after.m[i] != before.m[i];
    EXPECT_TRUE(changed);
    EXPECT_EQ(env->viewCamera, manager->findCamera("cam"));

    // Without any caster box nothing is fitted and no caster is drawn.
    list.clear();
    // This entry has kShadowCaster but not kNearCaster, which the caster drawn above carried, and
    // the list holds no receiver.
    ASSERT_TRUE(list.add(entry({0, 20, -30}, 2, Entry::kShadowCaster)));
    m->updateMainScene(*unit);
    m->updateShadowScene(*unit);
    EXPECT_EQ(list[0].flags & Entry::kVisible, 0);
    manager->destroySceneUnit(unit);
}

TEST_F(SceneComposition, ThePostEffectSceneItRegistersIsInitialisedOverTheUnitsTarget)
{
    jasper::resource::FrameBuffer* screen =
        manager->getFrameBufferManager()->create("screen", 32, 16, 1, true, nullptr, false, false, 0, nullptr);
    SceneUnit::InitParam p = unitParam("u");
    p.frameBufferName = "screen";
    p.postEffectOn = true;
    SceneUnit* unit = makeUnit(p);
    zircon::cjasper::PostEffectScene* scene = unit->getPostEffectManipulator()->getScene();
    ASSERT_NE(scene, nullptr);
    // The helper is null until the unit is initialised, so code that uses it has to run after
    // initialize.
    EXPECT_EQ(scene->getHelper(), nullptr);
    unit->initialize();
    EXPECT_NE(scene->getHelper(), nullptr); // its passes have their quads and buffers
    EXPECT_EQ(scene->getOutput(), screen);
    EXPECT_NE(scene->getSourceTarget(), nullptr);
    EXPECT_EQ(scene->getRegion().right, 32u); // the whole output without a post-effect rectangle
    EXPECT_EQ(scene->getRegion().bottom, 16u);
    // Called only for the frame it runs, with the post-effect scene registered; the returned list
    // is not needed.
    sceneList();
    manager->destroySceneUnit(unit);
}
