// The simple player: stepping and frame setting as tables, id checks, and node matrices written into a loaded model.
#include <gtest/gtest.h>

#include "JadeTestSupport.h"
#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "basalt/LogCapture.h"
#include "jade_jasper/SimpleAnim.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/scene/element/SceneTree.h"

namespace {

// A database of length frames with one node element, bound to slot 0 of a
// player on no model: update steps the slot and writes nothing.
struct Player {
    // Two slots, of which the second stays unbound for the tests that need an empty one.
    explicit Player(std::int32_t length) : anim(nullptr, 2, false)
    {
        animfixture::AnimBuilder b;
        b.frameNumber = length;
        b.names = {"n"};
        b.nodes.resize(1);
        db = jade_test::load(b.file());
        // Binding comes before the release below, or the database would lose its last reference
        // first. Afterwards db stays usable as long as slot 0 is bound.
        anim.bind(0, db);
        db->release(); // the player holds its own reference
    }
    jade::AnimDatabase* db;
    jade::SimpleAnim anim;
};

} // namespace

// An update adds the speed to the frame. On reaching the length a looping slot subtracts it and a
// plain one goes back to 0 with state 0. Speed 3 for 7 updates gives 21, and 21 - 20 = 1.
TEST(SimpleAnim, SteppingWrapsOrStops)
{
    jade_test::JadeRun jade;
    struct Case {
        const char* what;
        std::int32_t length;
        float speed;
        // cut shortens the loop by its last frame: with length 20 it wraps at 19. Without loop it
        // has no effect.
        bool loop, cut;
        int updates;
        float frame;
        std::uint32_t state;
    } cases[] = {
        {"plays up to the last frame", 20, 1, false, false, 19, 19, 1},
        {"stops on reaching the length", 20, 1, false, false, 20, 0, 0},
        {"loops back to 0", 20, 1, true, false, 20, 0, 1},
        {"loops on", 20, 1, true, false, 25, 5, 1},
        {"last frame cut: wraps one earlier", 20, 1, true, true, 19, 0, 1},
        {"cut without loop changes nothing", 20, 1, false, true, 19, 19, 1},
        {"speed 3 keeps the remainder", 20, 3, true, false, 7, 1, 1},
        {"half speed", 20, 0.5f, false, false, 5, 2.5f, 1},
        {"length 0 never wraps", 0, 1, false, false, 30, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop and after jade, so each player gives up its database before the
        // next case and before the system shuts down.
        Player p(c.length);
        p.anim.setSpeed(0, c.speed);
        p.anim.setLastFrameCut(0, c.cut);
        p.anim.play(0, c.loop);
        for (int i = 0; i < c.updates; ++i)
            p.anim.update();
        EXPECT_FLOAT_EQ(p.anim.getFrame(0), c.frame);
        // State 1 is playing and 0 is stopped, which isPlaying must mirror for the whole player.
        EXPECT_EQ(p.anim.getSlot(0)->state, c.state);
        EXPECT_EQ(p.anim.isPlaying(), c.state != 0);
        // The unbound slot 1 was played too by nobody: it stays at 0.
        EXPECT_EQ(p.anim.getFrame(1), 0.0f);
    }
}

// setFrame takes whole lengths off the value and keeps the fraction: 61.75 - 3 * 20 = 1.75. A
// stopped slot accepts it too, since nothing is played here.
TEST(SimpleAnim, SetFrameWrapsIntoTheLength)
{
    jade_test::JadeRun jade;
    struct Case {
        const char* what;
        std::int32_t length;
        bool loop, cut;
        float set, frame;
    } cases[] = {
        {"inside", 20, false, false, 7.25f, 7.25f},
        {"past the length", 20, false, false, 25.5f, 5.5f},
        {"several lengths", 20, false, false, 61.75f, 1.75f},
        {"at the length", 20, false, false, 20.0f, 0.0f},
        {"cut loop wraps at 19", 20, true, true, 19.0f, 0.0f},
        {"cut without loop keeps 19", 20, false, true, 19.0f, 19.0f},
        {"no length: as given", 0, false, false, 33.0f, 33.0f},
        {"negative kept", 20, false, false, -2.0f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p(c.length);
        // Loop and cut decide the length to wrap at, 19 or 20, so both are set before the frame.
        p.anim.setLoop(0, c.loop);
        p.anim.setLastFrameCut(0, c.cut);
        p.anim.setFrame(0, c.set);
        EXPECT_FLOAT_EQ(p.anim.getFrame(0), c.frame);
    }
    // One length of a sub-frame: its whole part is 0, so the frame is kept.
    Player tiny(1);
    tiny.anim.setLoop(0, true);
    // Length 1 less the cut frame is 0, which must act like a database without length instead of
    // dividing by it.
    tiny.anim.setLastFrameCut(0, true);
    tiny.anim.setFrame(0, 4.5f);
    EXPECT_FLOAT_EQ(tiny.anim.getFrame(0), 4.5f);
}

// The player has two slots, so 2 is the first id out of range. Such calls must report, change
// nothing and return a neutral value: false or frame 0.
TEST(SimpleAnim, EveryIdIsChecked)
{
    jade_test::JadeRun jade;
    Player p(10);
    oreUtil::LogCapture log;
    p.anim.play(2, true);
    p.anim.setFrame(7, 1.0f);
    p.anim.setSpeed(2, 4.0f);
    EXPECT_FALSE(p.anim.isLastFrameCut(2));
    EXPECT_EQ(p.anim.getFrame(99), 0.0f);
    EXPECT_TRUE(log.logger.saw("[oreAnim] invalid animID\n      >   EXP  : animID < _maxAnimation"));
    // Id 1 is in range but empty, which gives a different message from an id that is too large.
    p.anim.remove(1); // never bound
    EXPECT_TRUE(log.logger.saw("[oreAnim] invalid id.\n"));
    EXPECT_FALSE(p.anim.bind(0, p.db)); // slot taken
    // The database has one node, so index 5 is past the table and reads as -1, the value for no
    // match.
    EXPECT_EQ(p.anim.getNodeTable(0)->get(5), -1);
    EXPECT_TRUE(log.logger.saw("[oreAnim] Index is too large."));
    // A blend source without a bridge is refused; the update then runs clean.
    EXPECT_FALSE(p.anim.addBlend(0, 1, 0.0f, 0.5f));
    EXPECT_FALSE(p.anim.addBlend(0, 9, 0.0f, 0.5f));
    // A slot may be its own blend source; the update below then runs with this blend in place and
    // no model to write to.
    EXPECT_TRUE(p.anim.addBlend(0, 0, 3.0f, 0.5f));
    p.anim.play(0, true);
    p.anim.update();
    // The fixture's default animation name, which Player leaves unchanged. The search gives the
    // slot, and -1 once it is removed.
    EXPECT_EQ(p.anim.findAnimation("anim"), 0);
    p.anim.remove(0);
    EXPECT_EQ(p.anim.findAnimation("anim"), -1);
    EXPECT_EQ(p.anim.getBoundNumber(), 0u);
}

// An update writes the pose of the current frame and then steps. The move covers 0.5 in 10 frames,
// so the first three updates give 0, 0.05 and 0.1.
TEST(SimpleAnim, WritesNodeMatricesIntoALoadedModel)
{
    jade_test::JadeRun jade;
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    const modelfixture::Bytes file = modelfixture::texturedQuad();
    jasper::resource::ModelLoader loader;
    ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    jasper::scene::element::SceneTree* tree = loader.createSceneTree(0u);
    ASSERT_NE(tree, nullptr);
    jade::AnimDatabase* db = jade_test::load(animfixture::quadMove().file());
    ASSERT_NE(db, nullptr);
    {
        // The inner block ends the player while the tree and the database it refers to still
        // exist.
        jade::SimpleAnim anim(tree, 1, false);
        ASSERT_TRUE(anim.bind(0, db));
        // Node element 0 of the database was matched to node 0 of the tree.
        EXPECT_EQ(anim.getNodeTable(0)->get(0), 0);
        auto* root = static_cast<jasper::scene::element::SceneNode*>(tree->getRoot());
        anim.play(0, true);
        const float expected[] = {0.0f, 0.05f, 0.1f};
        for (float x : expected) {
            anim.update();
            // Element 3 is the x translation, the last of the first row. The root has no parent to
            // add to it, so its world matrix must show the same value after the same update.
            EXPECT_NEAR(root->getMatrix().m[3], x, 1e-6f);
            EXPECT_NEAR(root->getWorldMatrix().m[3], x, 1e-6f);
        }
        anim.setFrame(0, 30.0f); // wraps to 10: the end of the move
        anim.update();
        EXPECT_NEAR(root->getMatrix().m[3], 0.5f, 1e-6f);
    }
    db->release();
    tree->deleteLater();
    loader.finish();
    lists.frame();
}

// The same fade is played twice, first writing to the material and then to its state. Both passes
// also check that blending follows the animation being played, not the ones that are merely bound.
TEST(SimpleAnim, MaterialsFadeInSharedOrLocalModeAndTurnTranslucentWhilePlayed)
{
    jade_test::JadeRun jade;
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    const modelfixture::Bytes file = modelfixture::texturedQuad();
    jasper::resource::ModelLoader loader;
    ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    jasper::scene::element::SceneTree* tree = loader.createSceneTree(0u);
    ASSERT_NE(tree, nullptr);
    jasper::scene::element::Material* material = tree->getMesh(0)->getShape(0)->getMaterial();
    jasper::resource::State* state = material->getState();
    // The state needs a parameter with the system's opacity channel name. This is "opacity" here,
    // as configureChannels is not called.
    state->reserveUserParameters(1);
    state->addUserParameterFloat("opacity", 1.0f);
    // quadmove fades "quad/state" from 1 to 0 over 20 frames; "still" names
    // the same material without animating it.
    jade::AnimDatabase* fade = jade_test::load(animfixture::quadMove().file());
    animfixture::AnimBuilder still = animfixture::quadMove();
    still.animationName = "still";
    // With its flags cleared the material record keeps its name, so it is still bound, but it no
    // longer drives the opacity.
    still.materials[0].flags = 0;
    jade::AnimDatabase* steady = jade_test::load(still.file());
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(steady, nullptr);
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "shared");
        // Both passes start from 1, so that the 0.5 checked below can come from this pass alone.
        state->setUserParameterFloat("opacity", 1.0f);
        jade::SimpleAnim anim(tree, 2, false);
        // The mode is chosen before binding, while the player has no animation yet.
        anim.setLocalMode(local);
        ASSERT_TRUE(anim.bind(0, fade));
        ASSERT_TRUE(anim.bind(1, steady));
        EXPECT_FALSE(material->isAlphaBlendEnable());
        anim.play(0, true);
        // play alone turns blending on, before any update has written an opacity.
        EXPECT_TRUE(material->isAlphaBlendEnable());
        // Frame 10 of a 20 frame fade: 1 - 10 / 20 = 0.5.
        anim.setFrame(0, 10.0f);
        anim.update();
        // Shared mode writes the material's own copy, local mode the state's.
        EXPECT_NEAR(material->getUserParameter("opacity")->getFloat(), 0.5f, 1e-5f);
        EXPECT_NEAR(state->getUserParameter("opacity")->getFloat(), local ? 0.5f : 1.0f, 1e-5f);
        // The fade is stopped before the steady one starts; with no fading animation left playing,
        // the material must be opaque again.
        anim.stop(0);
        anim.play(1, false);
        EXPECT_FALSE(material->isAlphaBlendEnable());
        lists.frame();
    }
    // The player of each pass is already gone, so these are the test's own references.
    fade->release();
    steady->release();
    tree->deleteLater();
    loader.finish();
    lists.frame();
}
