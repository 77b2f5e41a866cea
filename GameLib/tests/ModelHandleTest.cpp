// Model and animation handles: loads in either arrival order, tracks and name maps, queued animations, the local matrix.
#include "GameLib/AnimationHandle.h"
#include "GameLib/ModelHandle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AnimFixture.h"
#include "FakeFileSource.h"
#include "GameLib/AnimeTrackTable.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/UserShaderTable.h"
#include "HandleTestSupport.h"
#include "ModelFixture.h"
#include "SpriteTestShaders.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "modeldata/Enums.h"
#include "modeldata/Resource.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "ReportCollector.h"
#include "jade_jasper/JadeSystem.h"
#include "jade_jasper/Libjade.h"
#include "jade_jasper/SimpleAnim.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "shading/Mesh.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace {

// Test bodies return before TearDown runs, so their local handles are already destroyed when the
// loader is shut down and unregistered.
class ModelHandleTest : public glb_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        jade::ensureClasses();
        jade::jadeSystem::create(8, 10);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(loader.init({5, 64}));
        glb::setResourceLoader(&loader);
    }
    void TearDown() override
    {
        frame(); // the handles' trees go before their models
        loader.update();
        loader.shutdown();
        glb::setResourceLoader(nullptr);
        jade::jadeSystem::destroy();
        RendererTest::TearDown();
    }
    // Reads finish, resources are made and handed out over a few frames.
    void arrive(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        // This assertion returns from arrive alone and the calling test goes on, which is why the
        // tests check isLoaded themselves.
        ASSERT_TRUE(files.complete(name, bytes)) << name;
        // The number of rounds is fixed because a broken resource never reports itself loaded.
        for (int i = 0; i < 4; ++i) {
            loader.update();
            frame();
        }
    }
    glb_test::ReportCollector reports;
    glb_test::FakeFileSource files;
    // The loader holds the address of files, so it is declared after it: members are destroyed in
    // reverse order and the source outlives the loader.
    glb::ResourceLoader loader{&files};
};

TEST_F(ModelHandleTest, LoadsInEitherOrderAndDrivesNamedNodes)
{
    glb::ModelHandle model;
    glb::AnimeHandle walk, other, broken;
    // A name with the wrong extension is refused and leaves the handle free for the proper load
    // that follows.
    EXPECT_FALSE(model.load("quad.dds", 4));
    ASSERT_TRUE(model.load("quad.tpo", 4));
    // A handle that already has a load under way refuses another one.
    EXPECT_FALSE(model.load("again.tpo", 4));
    EXPECT_FALSE(walk.load("walk.tpo"));
    ASSERT_TRUE(walk.load("walk.jdc"));
    ASSERT_TRUE(other.load("two.jdc"));
    ASSERT_TRUE(broken.load("broken.jdc"));
    loader.update();
    // The animations arrive before the model.
    arrive("walk.jdc", animfixture::quadMove().file());
    arrive("two.jdc", animfixture::twoNodes().file());
    // Three bytes cannot form a resource. The read itself completes, so the failure shows as a
    // report and a handle that stays unloaded.
    arrive("broken.jdc", {1, 2, 3});
    EXPECT_TRUE(walk.isLoaded());
    EXPECT_FALSE(broken.isLoaded());
    EXPECT_TRUE(reports.saw("\"broken.jdc\" does not hold a valid resource"));
    EXPECT_FALSE(model.isLoaded());
    arrive("quad.tpo", modelfixture::texturedQuad());
    ASSERT_TRUE(model.isLoaded());
    ASSERT_NE(model.getSceneTree(), nullptr);
    ASSERT_NE(model.getPlayer(), nullptr);
    EXPECT_EQ(model.getNodeNumber(), 1u);
    // quadmove fades a material; twonodes animates nodes only.
    ASSERT_NE(walk.getNodeAnimation(), nullptr);
    EXPECT_NE(walk.getModelAnimation(), nullptr);
    EXPECT_EQ(other.getModelAnimation(), nullptr);
    EXPECT_EQ(walk.getCameraAnimation(), nullptr);

    // The same animation twice keeps its first track.
    model.addAnimation(&walk, true);
    // The differing flag makes the repeat visible: had it replaced the first track, _mapped would
    // be false below.
    model.addAnimation(&walk, false);
    model.addAnimation(&other, true);
    model.addAnimation(&broken, true); // a track without channels
    const glb::AnimeTrack* track = model.getTrackTable()->findTrack(walk.getIndex());
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->_mapped);
    EXPECT_EQ(track->_endFrame, 20.0f);
    ASSERT_NE(track->_nameMap, nullptr);
    EXPECT_EQ(track->_nameMap[0], 0); // "quad/root"
    const glb::AnimeTrack* twoTrack = model.getTrackTable()->findTrack(other.getIndex());
    ASSERT_NE(twoTrack, nullptr);
    EXPECT_EQ(twoTrack->_nameMap[0], -1); // only "a" and "b"

    // A mapped track leaves a node whose name no channel carries.
    jasper::scene::element::SceneNode* node = model.getNode(0);
    agate::Matrix34 marked = agate::Matrix34::identity();
    // Element 3 is the x translation. The 7 is a marker that the walk does not produce at frame
    // 10, so an untouched node can be told from an animated one.
    marked.m[3] = 7.0f;
    node->setMatrix(marked);
    // The node has no channel in this animation (its map entry is -1), so applying it must leave
    // the 7 in place.
    model.current = &other;
    model.playAnimation(-1);
    model.applyAnimation();
    EXPECT_EQ(node->getMatrix().m[3], 7.0f);
    model.current = &walk;
    model.playAnimation(-1);
    // Frame 10 is half of the 20 frames, where the walk has moved the node 0.5 along x; this time
    // the marker is overwritten.
    model.getTrackTable()->setFrame(walk.getIndex(), 10.0f);
    model.applyAnimation();
    EXPECT_NEAR(node->getMatrix().m[3], 0.5f, 1e-6f);
    // Nothing while disabled.
    model.enabled = false;
    // The walk is still current at frame 10, so an apply that ignored enabled would turn the 7
    // into 0.5 again.
    node->setMatrix(marked);
    model.applyAnimation();
    EXPECT_EQ(node->getMatrix().m[3], 7.0f);
}

TEST_F(ModelHandleTest, AQueuedAnimationTakesOverWhenTheCurrentOneFinishes)
{
    glb::ModelHandle model;
    glb::AnimeHandle walk, other;
    ASSERT_TRUE(model.load("quad.tpo", 2));
    ASSERT_TRUE(walk.load("walk.jdc"));
    ASSERT_TRUE(other.load("two.jdc"));
    loader.update();
    arrive("quad.tpo", modelfixture::texturedQuad());
    arrive("walk.jdc", animfixture::quadMove().file());
    arrive("two.jdc", animfixture::twoNodes().file());
    ASSERT_TRUE(model.isLoaded());
    model.addAnimation(&walk, true);
    model.addAnimation(&other, true);
    glb::AnimeTrackTable* tracks = model.getTrackTable();
    model.current = &walk;
    // Played once, the track comes to an end, which is what lets the queued animation take over.
    tracks->playOnce(walk.getIndex());
    model.queued = &other;
    int updates = 0;
    // The cap of 100 ends the loop if the takeover never happens, and the assertion after it then
    // fails.
    while (model.current == &walk && updates < 100) {
        model.update(false);
        ++updates;
        if (model.current == &walk) {
            // Being queued must not start a track while the walk is still current.
            EXPECT_NE(tracks->getState(other.getIndex()), glb::AnimeTrack::kPlaying);
        }
    }
    ASSERT_EQ(model.current, &other);
    // The walk ends at frame 20 and a track advances one frame per update here, so a takeover
    // within 15 updates would have cut it short.
    EXPECT_GT(updates, 15);
    EXPECT_EQ(model.queued, nullptr);
    EXPECT_EQ(tracks->getState(other.getIndex()), glb::AnimeTrack::kPlaying);
    // The update that makes the switch starts the new track without advancing it; the next update
    // brings it to frame 1.
    EXPECT_EQ(tracks->getFrame(other.getIndex()), 0.0f);
    model.update(false);
    EXPECT_EQ(tracks->getFrame(other.getIndex()), 1.0f);
}

TEST_F(ModelHandleTest, WithoutTracksAnimationsDoNothing)
{
    glb::ModelHandle model;
    glb::AnimeHandle walk;
    ASSERT_TRUE(model.load("quad.tpo", 0));
    ASSERT_TRUE(walk.load("walk.jdc"));
    loader.update();
    arrive("quad.tpo", modelfixture::texturedQuad());
    arrive("walk.jdc", animfixture::quadMove().file());
    ASSERT_TRUE(model.isLoaded());
    EXPECT_EQ(model.getTrackTable(), nullptr);
    // From here to the last update the calls run with a null track table and must leave the node's
    // matrix alone.
    model.addAnimation(&walk, true);
    model.current = &walk;
    model.playAnimation(-1);
    jasper::scene::element::SceneNode* node = model.getNode(0);
    const float before = node->getMatrix().m[3];
    model.applyAnimation();
    model.update(true);
    EXPECT_EQ(node->getMatrix().m[3], before);

    // An animation handle without an index of its own gets no track: its
    // id would be another handle's.
    glb::ModelHandle tracked;
    ASSERT_TRUE(tracked.load("quad.tpo", 2)); // loaded at once: the model is there
    ASSERT_TRUE(tracked.isLoaded());
    std::vector<std::unique_ptr<glb::ResourceHandle>> fill;
    // Handles are made until one comes out without an index, with 80 as the limit. The vector
    // keeps them all alive, so the indices stay taken and noIndex, made next, gets none either.
    // The empty check guards back() on the first round.
    while (fill.size() < 80 && (fill.empty() || fill.back()->hasIndex()))
        fill.push_back(std::make_unique<glb::ResourceHandle>());
    glb::AnimeHandle noIndex;
    ASSERT_FALSE(noIndex.hasIndex());
    tracked.addAnimation(&noIndex, false);
    EXPECT_EQ(tracked.getTrackTable()->findTrack(noIndex.getIndex()), nullptr);
}

TEST_F(ModelHandleTest, TheLocalMatrixTranslatesRotatesAndScales)
{
    const float pi = 3.14159265f;
    // The twelve elements are three rows of four, with the translation in elements 3, 7 and 11.
    struct Case {
        const char* what;
        agate::Vector3 position, rotation, scale;
        float m[12];
    } cases[] = {
        {"translation only", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3}},
        {"quarter turn about z", {0, 0, 0}, {0, 0, pi / 2}, {1, 1, 1}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {"quarter turn about x", {0, 0, 0}, {pi / 2, 0, 0}, {1, 1, 1}, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0}},
        {"about y, then scaled", {0, 0, 5}, {0, pi / 2, 0}, {2, 3, 4}, {0, 0, 4, 0, 0, 3, 0, 0, -2, 0, 0, 5}},
        {"x then z: the columns follow", {0, 0, 0}, {pi / 2, 0, pi / 2}, {1, 1, 1}, {0, -1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0}},
    };
    // Scale acts first, along the model's own axes. In the fourth case (1, 0, 0) is scaled to (2,
    // 0, 0), turned about y to (0, 0, -2) and moved to (0, 0, 3). In the last case a point turns
    // about z before x: (1, 0, 0) goes to (0, 1, 0) and then to (0, 0, 1).
    for (const Case& c : cases) {
        glb::ModelHandle model;
        model.position = c.position;
        model.rotation = c.rotation;
        model.scale = c.scale;
        // The matrix comes from the three public fields alone; these handles never load a model.
        const agate::Matrix34 m = model.localMatrix();
        // The tolerance absorbs the rounding of pi, which leaves cosines of a quarter turn
        // slightly off zero.
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(m.m[i], c.m[i], 1e-5f) << c.what << " element " << i;
    }

    // update writes it into the tree unless told to keep the tree's matrix.
    glb::ModelHandle model;
    ASSERT_TRUE(model.load("quad.tpo", 0));
    loader.update();
    arrive("quad.tpo", modelfixture::texturedQuad());
    ASSERT_TRUE(model.isLoaded());
    model.position = {4, 0, 0};
    // With true the new position stays out of the tree, whose x translation is still 0; the
    // following call with false writes the 4.
    model.update(true);
    EXPECT_EQ(model.getSceneTree()->getMatrix().m[3], 0.0f);
    model.update(false);
    EXPECT_EQ(model.getSceneTree()->getMatrix().m[3], 4.0f);
    // The tree's matrix carries the mesh, over the node's world matrix.
    EXPECT_EQ(model.getSceneTree()->getMesh(0)->getWorldMatrix().get()->m[3], 4.0f);
}

TEST_F(ModelHandleTest, DrawTakesTheScenesKeyIntoItsMeshesOnce)
{
    glb::ModelHandle model;
    ASSERT_TRUE(model.load("quad.tpo", 0));
    loader.update();
    arrive("quad.tpo", modelfixture::texturedQuad());
    ASSERT_TRUE(model.isLoaded());
    // The key fields read below belong to this derived mesh, not to the base type getMesh returns.
    auto* mesh = dynamic_cast<onyx::cjasper::Mesh*>(model.getSceneTree()->getMesh(0));
    ASSERT_NE(mesh, nullptr); // the resource loads through the shading layer
    glb::SceneHandle scene(4, 8, 4, 4);
    scene.setBaseMask(0x24);
    // A disabled model's draw must not reach the mesh, so the key keeps its initial 0.
    model.enabled = false;
    model.draw(&scene);
    EXPECT_EQ(mesh->_environmentKey, 0u);
    model.enabled = true;
    model.draw(&scene);
    EXPECT_EQ(mesh->_environmentKey, 0x24u);
    EXPECT_EQ(mesh->_environmentKey2, 0u);
    // Under a 2D mesh's mask only bit 0 counts: another key leaves it.
    mesh->setUse2DSelector(true);
    // The mesh holds 0x24 with bit 0 clear. 0x25 differs in that bit and is taken whole; 0x27
    // agrees with 0x25 in it, so the later draw leaves 0x25.
    scene.setBaseMask(0x25);
    model.draw(&scene);
    EXPECT_EQ(mesh->_environmentKey, 0x25u);
    scene.setBaseMask(0x27);
    model.draw(&scene);
    EXPECT_EQ(mesh->_environmentKey, 0x25u);
    frame();
}

// A quad whose material carries the integer user parameter "tsUserShaderId" = id.
modelfixture::Bytes markedQuad(std::int32_t id)
{
    modelfixture::ModelBuilder b("marked");
    topaz::State* state = b.addState("marked/state", "modelfixture", {});
    // The single user parameter made here is the one at index 0 that gets its name and value
    // below.
    state->createUserParameters(1);
    topaz::Parameter* p = state->getUserParameter(0);
    auto* v = static_cast<topaz::Variant*>(topaz::Variant::ensureClass()->create());
    p->_name = "tsUserShaderId";
    // The type has to fit the field that is filled, here the signed integer _valueS32.
    v->_variantType = 1;
    v->_valueS32 = id;
    p->_value = v;
    // Neither object came from one of the builder's add calls, so each is handed to it explicitly.
    b.keep(p);
    b.keep(v);
    topaz::VertexDeclaration* layout = b.addDeclaration("marked/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}});
    // Four corners of three floats, in the order upper left, upper right, lower left, lower right;
    // at 12 bytes each they match the position-only layout and the stride passed below.
    const float vertices[12] = {-0.5f, 0.5f, 0, 0.5f, 0.5f, 0, -0.5f, -0.5f, 0, 0.5f, -0.5f, 0};
    topaz::VertexBuffer* vb = b.addVertexBuffer("marked/vertices", layout, vertices, sizeof vertices, 12);
    // Two triangles share the edge between corners 1 and 2 and both wind clockwise with y up;
    // their six indices are the 6 given to the batch.
    topaz::IndexBuffer* ib = b.addIndexBuffer("marked/indices", {0, 1, 2, 2, 1, 3});
    topaz::Mesh* mesh = b.addMesh("marked/mesh");
    b.addShape(mesh, "marked/shape", state, b.addBatch("marked/batch", vb, ib, 0, 6, 0, 3));
    b.addNode(b.addTree("marked/tree"), "marked/root", nullptr, mesh);
    return b.file();
}

TEST_F(ModelHandleTest, AMeshWhoseMaterialNamesAUserShaderDrawsWithIt)
{
    glb::UserShaderTable table;
    // This has to be the parameter name markedQuad writes, or the table would not find the id in
    // the material.
    table.setMarkerName("tsUserShaderId");
    auto* pair = glb_test::colouredUserShader("userModel");
    // The first entry gets id 0, so of the two cases below id 0 has an entry and id 3 has none.
    ASSERT_EQ(table.add(pair), 0u);
    // The table is registered before the models load, because the first pass checks the shaders
    // before anything is drawn.
    glb::setUserShaderTable(&table);
    struct Case {
        std::int32_t id;
        bool user;
    } cases[] = {{0, true}, {3, false}}; // an id without an entry keeps the selection
    for (const Case& c : cases) {
        glb::ModelHandle model;
        // Each case has its own file name. A second load under the same name could be served from
        // the model already there, with the wrong id.
        const std::string name = "marked" + std::to_string(c.id) + ".tpo";
        ASSERT_TRUE(model.load(name.c_str(), 0));
        loader.update();
        arrive(name.c_str(), markedQuad(c.id));
        ASSERT_TRUE(model.isLoaded()) << c.id;
        jasper::scene::element::Mesh* mesh = model.getSceneTree()->getMesh(0);
        ASSERT_NE(mesh, nullptr);
        jasper::scene::element::Material* material = mesh->getShape(0)->getMaterial();
        // Pass 0 sees the shaders chosen by loading, pass 1 those left after the first pass has
        // drawn under key 0x24.
        for (int pass = 0; pass < 2; ++pass) {
            // Comparing with c.user tests both directions: id 0 must have the pair's shader and id
            // 3 must not.
            EXPECT_EQ(material->getVertexShader() == pair->vertex->getShader(), c.user) << c.id << " pass " << pass;
            EXPECT_EQ(material->getPixelShader() == pair->pixel->getShader(), c.user) << c.id << " pass " << pass;
            // A draw under a new key chooses the shaders again: the user shader still.
            glb::SceneHandle scene(4, 8, 4, 4);
            scene.setBaseMask(0x24);
            model.draw(&scene);
            // The frame runs while the scene and the model it draws are still in scope.
            frame();
        }
    }
    // The table is a local, so the global pointer is cleared before it goes out of scope.
    glb::setUserShaderTable(nullptr);
    frame();
}

} // namespace
