// The framework model module and framework elements: pass values beside mesh entries, bounded lists, projector
// matrices, scene-unit flag checks, shape expansions and local-material replacement.
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "basalt/LogCapture.h"
#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Material.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncList.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/cjasper/LocalMaterial.h"
#include "zircon/cjasper/ModelLoader.h"
#include "zircon/cjasper/SceneModelModule.h"
#include "zircon/scene/SceneUnit.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/scene/element/LightMapProjector.h"
#include "jasper/scene/SceneModules.h"
#include "zircon/util/RequestList.h"

using zircon::cjasper::SceneModelModule;

namespace {

// Brings up the shared singletons a test needs and takes them down again. Tests declare it first,
// so it is destroyed last, after the modules and local meshes that use those singletons. Meshes
// made through mesh() must go through release() before that, because the destructor does not touch
// the vector.
struct Lists {
    jasper::resource::State* state;
    Lists()
    {
        jasper::Renderer::create(nullptr);
        jasper::resource::ResourceManager::create(true);
        jasper::sync::SyncList::create();
        jasper::sync::DelayDeleteList::create();
        state = jasper::resource::State::create();
    }
    // The state goes first, while the resource manager still exists. Both lists are flushed before
    // anything is destroyed, so work still queued in them runs with the renderer and managers in
    // place.
    ~Lists()
    {
        state->release();
        jasper::sync::SyncList::getInstance()->flush();
        jasper::sync::DelayDeleteList::getInstance()->flush();
        jasper::sync::SyncList::destroy();
        jasper::resource::ResourceManager::destroy();
        jasper::sync::DelayDeleteList::destroy();
        jasper::Renderer::destroy();
    }
    // Puts shapes of the chosen class into a framework mesh, so plain onyx shapes and framework
    // shapes can be compared in the same kind of mesh. All the shapes share the one state.
    template <class ShapeT>
    zircon::cjasper::Mesh* mesh(int shapes = 1)
    {
        auto* m = zircon::cjasper::Mesh::create();
        for (int i = 0; i < shapes; ++i) {
            auto* s = new ShapeT(true);
            s->getMaterial()->setState(state);
            m->addShape(s);
        }
        meshes.push_back(m);
        return m;
    }
    std::vector<zircon::cjasper::Mesh*> meshes;
    void release()
    {
        for (auto* m : meshes)
            m->deleteLater();
        meshes.clear();
    }
};

} // namespace

// The pass values form an array parallel to the mesh list: values[i] belongs to meshes[i]. With
// room for two meshes, the plain one takes slot 0, the framework one slot 1, and the third is
// refused in both arrays.
TEST(FrameworkSceneModelModule, PassValuesFollowMeshEntriesAndFullListsStayBounded)
{
    Lists lists;
    oreUtil::LogCapture log;
    SceneModelModule module(2, 8, 8, 8, 0, 0, true);
    EXPECT_EQ(module.getPassCapacity(), 2u);
    // The mesh class is the same for all three; the class of the shape inside decides whether a
    // pass value is kept. The 7 passed for this one is therefore not stored.
    auto* plain = lists.mesh<onyx::cjasper::GeometryShape>();
    auto* framework = lists.mesh<zircon::cjasper::GeometryShape>();
    auto* extra = lists.mesh<zircon::cjasper::GeometryShape>();
    module.addMesh(plain, 7);
    module.addMesh(framework, 8);
    module.addMesh(extra, 9); // the mesh list is full: reported, nothing written past it
    EXPECT_TRUE(log.logger.saw("num < _MeshMaxNum"));
    const auto& passes = module.getUpdatePassBuffer();
    ASSERT_EQ(passes.count, 2u);
    EXPECT_EQ(passes.values[0], SceneModelModule::kNoPassValue); // not a framework shape
    EXPECT_EQ(passes.values[1], 8u);
    const auto& b = module.getUpdateBuffer();
    ASSERT_EQ(b.meshes.size(), 2u);
    ASSERT_EQ(b.opaque.size(), 2u);
    EXPECT_EQ(b.opaque[1].meshIndex, 1u);
    module.clearDrawLists();
    EXPECT_EQ(module.getDrawPassBuffer().count, 0u);
    EXPECT_EQ(module.getDrawBuffer().meshes.size(), 0u);
    lists.release();
}

// Shapes of one mesh added one at a time must share a single mesh entry and a single pass value,
// and their shape entries must point back at it with index 0. With pass mode off the shape lists
// fill as usual, but the pass capacity is 0 and the value is dropped.
TEST(FrameworkSceneModelModule, SingleShapesAddTheirMeshOnceAndPassModeOffStoresNothing)
{
    Lists lists;
    SceneModelModule on(4, 8, 8, 8, 0, 0, true);
    auto* m = lists.mesh<zircon::cjasper::GeometryShape>(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        on.addSingleShape(m->getShape(i), 5);
    EXPECT_EQ(on.getUpdateBuffer().meshes.size(), 1u);
    EXPECT_EQ(on.getUpdatePassBuffer().count, 1u);
    EXPECT_EQ(on.getUpdatePassBuffer().values[0], 5u);
    for (const auto& e : on.getUpdateBuffer().opaque)
        EXPECT_EQ(e.meshIndex, 0u);
    on.clearDrawLists();

    SceneModelModule off(4, 8, 8, 8, 0, 0, false);
    off.addMesh(m, 5);
    EXPECT_EQ(off.getPassCapacity(), 0u);
    EXPECT_EQ(off.getUpdatePassBuffer().count, 0u);
    EXPECT_EQ(off.getUpdateBuffer().opaque.size(), 3u);
    off.clearDrawLists();
    lists.release();
}

// Checks the matrix that takes clip space to texture space, then the two matrices prepare() writes
// into a listed mesh once cameras are set. The shadow matrix is bias x projection x view x world;
// the light map matrix leaves the bias out.
TEST(FrameworkSceneModelModule, TextureBiasAndProjectorMatrices)
{
    Lists lists;
    SceneModelModule module(4, 8, 8, 8, 512, 256, false);
    const float* bias = module.getTextureBias();
    // Row-major, with the offsets at indexes 3 and 7. x from -1 to 1 maps to 0 to 1 and y is
    // flipped, each moved by half a texel: 0.5 + 0.5 / 512 = 0.5009765625 across and 0.5 + 0.5 /
    // 256 = 0.501953125 down.
    const float expected[16] = {0.5f, 0, 0, 0.5f + 0.5f / 512, 0, -0.5f, 0, 0.5f + 0.5f / 256, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(bias[i], expected[i]) << i;
    SceneModelModule zero(4, 8, 8, 8, 0, 0, false); // no shadow map: no half-texel offset, no division by zero
    EXPECT_FLOAT_EQ(zero.getTextureBias()[3], 0.5f);

    auto* m = lists.mesh<zircon::cjasper::GeometryShape>();
    agate::Matrix34 world;
    world.m[3] = 2; // x translation
    m->setWorldMatrix(world);
    const agate::Matrix44 before = m->getShadowMatrix();
    module.addMesh(m, 0);
    module.prepare(); // no cameras: matrices unchanged
    EXPECT_EQ(m->getShadowMatrix().m[3], before.m[3]);

    jasper::scene::element::Camera camera;
    agate::Matrix44 identity;
    camera.setProjectionMatrix(identity);
    camera.setViewMatrix(identity);
    module.setShadowCamera(&camera);
    module.setLightMapCamera(&camera);
    module.prepare();
    // bias x identity x world: row 0 translation becomes 0.5 * 2 + offset.
    EXPECT_FLOAT_EQ(m->getShadowMatrix().m[3], 0.5f * 2 + expected[3]);
    // Without the bias the translation of 2 comes through unchanged, against 1 + 0.5009765625 =
    // 1.5009765625 in the shadow matrix. Element 15 shows that the 3x4 world matrix was completed
    // with a last row ending in 1.
    EXPECT_FLOAT_EQ(m->getLightMapMatrix().m[3], 2.0f);
    EXPECT_FLOAT_EQ(m->getLightMapMatrix().m[15], 1.0f);
    module.clearDrawLists();
    lists.release();
}

TEST(FrameworkElements, UnitFlagsTypeCodesAndExpansions)
{
    Lists lists;
    auto* m = lists.mesh<zircon::cjasper::GeometryShape>();
    // A new mesh holds no flags and level 0, so the first row finds nothing to update. A 3D mesh
    // reacts to flag 4 or to level 1 alone. A 2D mesh looks at bit 0, so it ignores 4 and reacts
    // to 1. A mesh that does not accept unit flags asks for no update even with 7 and 3.
    struct Case {
        bool twoD, accepts;
        std::uint32_t flags, level;
        bool expected;
    } cases[] = {
        {false, true, 0, 0, false}, {false, true, 4, 0, true}, {false, true, 0, 1, true},
        {true, true, 4, 0, false},  {true, true, 1, 0, true},  {false, false, 7, 3, false},
    };
    for (const Case& c : cases) {
        zircon::cjasper::Mesh mesh;
        if (c.twoD)
            mesh.setAlternateShaderSet(1);
        mesh.setAcceptsUnitFlags(c.accepts ? 1 : 0);
        EXPECT_EQ(mesh.needsFlagUpdate(c.flags, c.level), c.expected) << c.flags << " " << c.level;
    }
    EXPECT_TRUE(zircon::cjasper::isFrameworkMesh(m));
    onyx::cjasper::Mesh shading;
    EXPECT_FALSE(zircon::cjasper::isFrameworkMesh(&shading));
    EXPECT_TRUE(zircon::cjasper::isFrameworkGeometryShape(m->getShape(0)));
    EXPECT_NE(zircon::cjasper::getShapeExpansion(m->getShape(0)), nullptr);
    onyx::cjasper::GeometryShape other;
    EXPECT_EQ(zircon::cjasper::getShapeExpansion(&other), nullptr);
    zircon::cjasper::SkinningShape skin;
    zircon::cjasper::BillBoardShape board;
    EXPECT_TRUE(zircon::cjasper::isFrameworkSkinningShape(&skin));
    EXPECT_TRUE(zircon::cjasper::isFrameworkBillBoardShape(&board));
    EXPECT_NE(zircon::cjasper::getTypeCode(&skin), zircon::cjasper::getTypeCode(&other));
    lists.release();
}

// The table key joins the number given to updateLocalMaterial with the sub-scene's source, here 1
// and 3. Both sub-scenes give the same key, so an entry found under it still has to be checked for
// the sub-scene it was made for.
TEST(FrameworkElements, LocalMaterialKeptForItsSubSceneAndReplacedForAnother)
{
    Lists lists;
    oreUtil::LogCapture log;
    auto* m = lists.mesh<zircon::cjasper::GeometryShape>();
    auto* shape = static_cast<zircon::cjasper::GeometryShape*>(m->getShape(0));
    zircon::scene::SubScene first, second;
    first.source = second.source = 3; // the pass value
    shape->updateLocalMaterial(shape, 1, first);
    const auto key = zircon::cjasper::ShapeExpansion::makeKey(1, 3);
    ASSERT_EQ(shape->getUpdateTable().count(key), 1u);
    // Held to compare addresses: the repeat call with the same sub-scene must leave this very
    // object in place, and the call with the other one must put a new object there.
    zircon::cjasper::LocalMaterial* kept = shape->getUpdateTable().at(key);
    EXPECT_EQ(kept->getParentShape(), shape);
    shape->updateLocalMaterial(shape, 1, first);
    EXPECT_EQ(shape->getUpdateTable().at(key), kept);
    shape->updateLocalMaterial(shape, 1, second);
    EXPECT_NE(shape->getUpdateTable().at(key), kept);
    EXPECT_EQ(shape->getDrawTable().at(key), shape->getUpdateTable().at(key));
    // Without shaders the local material is never bound.
    EXPECT_FALSE(shape->applyLocalMaterial(1, 3));

    zircon::cjasper::GeometryShape bare; // no material: table unchanged
    bare.updateLocalMaterial(&bare, 1, first);
    EXPECT_TRUE(bare.getUpdateTable().empty());
    lists.release();
}

TEST(FrameworkSceneModelModule, FrameworkSceneBuildsTheFrameworkModule)
{
    Lists lists;
    zircon::cjasper::BasicScene* scene = zircon::cjasper::BasicScene::create(4, 4, 4, 4, 1024, 1024);
    EXPECT_FLOAT_EQ(scene->getFrameworkModule().getTextureBias()[3], 0.5f + 0.5f / 1024);
    delete scene;
}

TEST(FrameworkModelLoader, LocalOverrideFlagsAndFactoryClasses)
{
    Lists lists;
    // Each parameter has its own flag, and a neutral value sets none. For specular, all ones is
    // neutral and a w of 0.5 gives 2; for incandescence, black with a w of 1 is neutral and {0,
    // 0.5, 0, 0} gives 4. White diffuse is neutral too, but force sets its flag all the same.
    struct Case {
        const char* name;
        agate::Vector4 value;
        bool force;
        std::uint32_t expected;
    } cases[] = {
        {"diffuse", {1, 1, 1, 1}, true, 1u},    {"diffuse", {1, 1, 1, 1}, false, 0u},
        {"specular", {1, 1, 1, 0.5f}, false, 2u}, {"specular", {1, 1, 1, 1}, false, 0u},
        {"incandescence", {0, 0, 0, 1}, false, 0u}, {"incandescence", {0, 0.5f, 0, 0}, false, 4u},
        {"tsHemisphereLightingGround", {0, 0, 1, 0}, false, 128u},
    };
    for (const Case& c : cases) {
        jasper::resource::State* state = jasper::resource::State::create();
        state->reserveUserParameters(1);
        state->addUserParameterVector4(c.name, c.value);
        zircon::cjasper::GeometryShape shape(true);
        shape.getMaterial()->setState(state);
        EXPECT_EQ(zircon::cjasper::ModelLoader::localOverrideFlags(&shape, c.force), c.expected) << c.name;
        state->release();
    }
    zircon::cjasper::ModelFactory* factory = zircon::cjasper::ModelFactory::getInstance();
    jasper::scene::element::Mesh* mesh = factory->createMesh();
    jasper::scene::element::Shape* shape = factory->createGeometryShape();
    EXPECT_TRUE(zircon::cjasper::isFrameworkMesh(mesh));
    EXPECT_TRUE(zircon::cjasper::isFrameworkGeometryShape(shape));
    mesh->addShape(shape);
    mesh->deleteLater();
    zircon::cjasper::ModelLoader loader;
    EXPECT_EQ(loader.getFactory(), factory);
    loader.release();
    loader.release(); // a second release does nothing
    EXPECT_TRUE(loader.isReleasedOnce());
}

// The request list has room for two, so the third shape is dropped and the first two keep their
// order. Each request records the mesh's alternate setting and the pass argument next to the
// shape.
TEST(DrawRequests, FullListDropsFurtherShapesAndDispatchEmptiesIt)
{
    Lists lists;
    auto* m = lists.mesh<zircon::cjasper::GeometryShape>(3);
    m->setAlternateShaderSet(1);
    zircon::util::RequestList requests(2);
    zircon::scene::SubScene pass;
    requests.addMesh(m, &pass, 9);
    ASSERT_EQ(requests.getCount(), 2u);
    EXPECT_EQ(requests[0].shape, m->getShape(0));
    EXPECT_EQ(requests[1].shape, m->getShape(1));
    EXPECT_TRUE(requests[1].framework);
    EXPECT_TRUE(requests[1].alternate);
    EXPECT_EQ(requests[1].passArgument, 9u);
    std::vector<jasper::scene::element::Shape*> drawn;
    requests.dispatch([&](const zircon::util::DrawRequest& r) { drawn.push_back(r.shape); });
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(requests.getCount(), 0u);
    requests.dispatch([&](const zircon::util::DrawRequest&) { FAIL(); }); // empty: nothing handed on
    lists.release();
}

namespace {
// Replaces drawing with a note of the shape's id, so a test can see which shapes were drawn and
// how often. The vector is borrowed and must outlive the shape.
struct CountingShape : zircon::cjasper::GeometryShape {
    explicit CountingShape(std::vector<int>* order, int id) : GeometryShape(true), order(order), id(id) {}
    void draw(std::uint8_t) override { order->push_back(id); }
    std::vector<int>* order;
    int id;
};
} // namespace

// The state of each material, not the mesh, decides the list a shape lands in: shapes 0 and 2 are
// opaque, shape 1 is blended. Mask bit 0 skips the opaque list and bit 2 the blended one, so mask
// 0 draws all three, mask 1 draws only 1, and mask 4 draws 0 and 2.
TEST(FrameworkSceneModelModule, DrawListsDrawsEachEntryOnceAndHonoursTheSkipMask)
{
    Lists lists;
    jasper::resource::State* blended = jasper::resource::State::create();
    blended->setAlphaBlendEnable(true);
    for (std::uint32_t mask : {0u, 1u, 4u}) {
        SceneModelModule module(4, 4, 4, 4, 0, 0, true);
        std::vector<int> order;
        // The meshes sit on the stack and are declared after the module and the vector, so they
        // are destroyed before both. The module's lists must therefore be cleared at the end of
        // the loop body, before their entries outlive the meshes.
        zircon::cjasper::Mesh a, b;
        auto* s0 = new CountingShape(&order, 0);
        auto* s1 = new CountingShape(&order, 1);
        auto* s2 = new CountingShape(&order, 2);
        s0->getMaterial()->setState(lists.state);
        s1->getMaterial()->setState(blended);
        s2->getMaterial()->setState(lists.state);
        a.addShape(s0);
        a.addShape(s1);
        b.addShape(s2);
        module.addMesh(&a, 1);
        module.addMesh(&b, 2);
        module.setSkipMask(mask);
        module.prepare();
        module.drawLists(3); // no local materials for pass 3: every shape draws with its own material
        std::vector<int> expected;
        if ((mask & 1) == 0)
            expected = {0, 2};
        if ((mask & 4) == 0)
            expected.push_back(1);
        // Sorting leaves the draw order out of the check, while a shape drawn twice or missed
        // still shows.
        std::sort(order.begin(), order.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(order, expected) << mask;
        module.clearDrawLists();
    }
    blended->release();
}

TEST(FrameworkElements, SubScenesGiveTheirShaderModeFlagsToTheMeshesTheyRequest)
{
    Lists lists;
    oreUtil::LogCapture log; // the counting selector selects nothing
    struct CountingSelector : jasper::resource::ShaderSelector {
        jasper::resource::Shader* selectVertexShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                     jasper::scene::element::Material*) override
        {
            ++selections;
            return nullptr;
        }
        int selections = 0;
    } selector;
    jasper::resource::ResourceManager::getInstance()->setShaderSelector(&selector);
    // Each mesh starts with flags 0x6 and level 0. In the third row the 2D mesh keeps 0x6 and
    // takes only bit 0 of 0x49, giving 0x6 | 0x1 = 0x7. In the last row the level of 3 is ignored
    // along with the flags.
    struct Case {
        bool twoD, accepts;
        std::uint32_t flags, level; // the sub-scene's
        std::uint32_t expectedFlags, expectedLevel;
        bool reselects;
    } cases[] = {
        {false, true, 0x48, 2, 0x48, 2, true},
        {false, true, 0x6, 0, 0x6, 0, false},  // the mesh's own flags already match
        {true, true, 0x49, 0, 0x7, 0, true},   // a 2D mesh takes bit 0 only and keeps its other bits
        {true, true, 0x48, 0, 0x6, 0, false},  // bit 0 already matches
        {false, false, 0x48, 3, 0x6, 0, false}, // takes no unit flags
    };
    for (const Case& c : cases) {
        auto* m = lists.mesh<zircon::cjasper::GeometryShape>(2);
        if (c.twoD)
            m->setAlternateShaderSet(1);
        m->setAcceptsUnitFlags(c.accepts ? 1 : 0);
        m->setRenderFlags(0x6, 0);
        zircon::scene::SubScene pass;
        pass.words[0] = c.flags;
        pass.words[1] = c.level;
        // Reset after the mesh has been set up, so only selections caused by addMesh are counted.
        selector.selections = 0;
        zircon::util::RequestList requests(4);
        requests.addMesh(m, &pass, 0);
        EXPECT_EQ(m->getRenderFlags(), c.expectedFlags) << c.flags;
        EXPECT_EQ(m->getShadowLevel(), c.expectedLevel) << c.flags;
        EXPECT_EQ(selector.selections, c.reselects ? 2 : 0) << c.flags; // once per shape
        EXPECT_EQ(requests.getCount(), 2u);
    }
    // The selector is a local of this test, so the manager must let go of it before the function
    // returns.
    jasper::resource::ResourceManager::getInstance()->setShaderSelector(nullptr);
    lists.release();
}

TEST(FrameworkSceneModelModule, AFrameworkSceneKeepsEachMeshsLayerAndProjectsWithItsEnvironmentsCameras)
{
    Lists lists;
    // The scene's module takes its pass mode from the factory when it is built. Switching the
    // factory off again straight after shows that the module keeps the mode it was made with, and
    // leaves the factory off for later tests.
    zircon::cjasper::ModuleFactory::getInstance().setPassMode(true);
    {
        zircon::cjasper::BasicScene scene(8, 16, 8, 8);
        zircon::cjasper::ModuleFactory::getInstance().setPassMode(false);
        SceneModelModule& module = scene.getFrameworkModule();
        ASSERT_TRUE(module.getPassMode());
        zircon::scene::element::LightEnv env;
        scene.setLightEnv(&env);
        zircon::cjasper::Mesh* meshes[5];
        for (auto*& m : meshes)
            m = lists.mesh<zircon::cjasper::GeometryShape>();
        agate::Matrix34 world;
        world.m[3] = 2; // x translation
        meshes[0]->setWorldMatrix(world);
        scene.addMesh(meshes[0], 7);
        scene.addSpecialMesh(meshes[1], 3);
        scene.addVisibleMesh(meshes[2], 5);
        scene.addMesh(meshes[3]);         // no layer
        scene.addSpecialMesh(meshes[4]); // the special layer whatever the caller says
        const auto& passes = module.getUpdatePassBuffer();
        ASSERT_EQ(passes.count, 5u);
        // In the order added: 7 and 5 are kept as given, the special call turns both its explicit
        // 3 and its default into 65535, and the missing layer becomes 0xFFFFFFFF.
        const std::uint32_t expected[5] = {7, 65535, 5, 0xFFFFFFFFu, 65535};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(passes.values[i], expected[i]) << i;

        module.prepare();
        // The light map: the projector's camera (projection x view) over the mesh's world matrix.
        jasper::scene::element::Camera* projector = env.lightMap->camera->camera;
        agate::Matrix44 viewProjection, w, lightMap;
        viewProjection.setMul(*projector->getProjection().get(), *projector->getView().get());
        // The 3x4 world matrix fills the first twelve elements; the last row has to be 0 0 0 1 for
        // the product to carry the translation.
        std::copy(world.m, world.m + 12, w.m);
        w.m[12] = w.m[13] = w.m[14] = 0;
        w.m[15] = 1;
        lightMap.setMul(viewProjection, w);
        // Every element, the depth row too, is a finite number a shader can take.
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(meshes[0]->getLightMapMatrix().m[i])) << i;
            EXPECT_FLOAT_EQ(meshes[0]->getLightMapMatrix().m[i], lightMap.m[i]) << i;
        }
        EXPECT_NE(meshes[0]->getLightMapMatrix().m[3], 0.0f); // the mesh's translation reached it
        // The shadow: the texture bias over the environment's shadow camera (a fitted one: any projection).
        jasper::scene::element::Camera* shadow = env.shadow->camera->camera;
        agate::Matrix44 fitted;
        // With an identity view, this projection takes the mesh's x translation of 2 to 0.5 * 2 =
        // 1 and adds 3 to y, so a skipped or swapped factor shows in the result.
        fitted.m[0] = 0.5f;
        fitted.m[7] = 3.0f;
        shadow->setProjectionMatrix(fitted);
        shadow->setViewMatrix(agate::Matrix44());
        // The camera's new matrices reach the mesh only through another prepare().
        module.prepare();
        agate::Matrix44 bias, shadowMatrix, biased;
        std::copy(module.getTextureBias(), module.getTextureBias() + 16, bias.m);
        viewProjection.setMul(*shadow->getProjection().get(), *shadow->getView().get());
        biased.setMul(bias, viewProjection);
        shadowMatrix.setMul(biased, w);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(meshes[0]->getShadowMatrix().m[i], shadowMatrix.m[i]) << i;
        module.clearDrawLists();
    }
    lists.release();
}
