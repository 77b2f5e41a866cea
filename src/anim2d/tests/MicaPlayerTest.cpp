// The player base: setup and release, the clock with its loops and ends, the cast states it starts from.
#include "MicaTestSupport.h"

#include "anim2d/RecordPlayer.h"

#include <memory>

using namespace mica;
using mica_test::fkey;
using obsidian::s32;
using zirconMica::RecordPlayer;

namespace {

// Counts evaluations; otherwise the evaluating player.
class CountingPlayer : public RecordPlayer {
public:
    void updateFamily(Family* family, s32 castIndex, bool force) override
    {
        if (getMatrixStack()->depth() == 0)
            ++evaluations; // once per family, not per child list
        RecordPlayer::updateFamily(family, castIndex, force);
    }
    // setup() reaches this override, so failBind makes an otherwise valid setup() return false;
    // clearing it restores the base behaviour on the same object.
    bool bindModel(void* param) override { return failBind ? false : RecordPlayer::bindModel(param); }
    int evaluations = 0;
    bool failBind = false;
};

class MicaPlayerTest : public mica_test::MicaTest {
protected:
    void SetUp() override
    {
        MicaTest::SetUp();
        builders = std::make_unique<Builders>();
        // Faces are matched to casts by _matrixindex: the root cast takes face 0, while cast 1
        // asks for 7 and the faces have 0 and 1. Face 0 names crop 1 of list 0, whose left edge is
        // 0.5.
        Family* f = builders->b.addFamily();
        Face* face = builders->b.addFace(f, 0);
        face->_texindex = 0;
        face->_cropindex = 1;
        face->_material = 0xFF102030u;
        builders->b.addFace(f, 1)->_cropindex = 0;
        Cast* root = builders->b.addCast(f, 0, -1);
        root->_trans = {5.0f, 6.0f};
        root->_rotate = 30.0f;
        root->_user1 = 9;
        root->_attr = 1 | 8 | 16; // no rotation or scale inheritance
        builders->b.addCast(f, 1, 0)->_matrixindex = 7; // no face of its own
        bank = builders->b.addBank(10);
        builders->b.addMotion(bank, 0);
        // An end frame of 0 counts as unset: getFrameCount() gives 300 for this bank and 10 for
        // the other.
        builders->b.addBank(0);
        builders->c.addList(0, {{0, 0, 0, 0.5f, 0.5f}, {1, 0.5f, 0.5f, 1.0f, 1.0f}});
    }

    void TearDown() override
    {
        // The records must go while the object system still runs, because the base TearDown()
        // terminates it.
        builders.reset();
        MicaTest::TearDown();
    }

    // The writers create records in their member initialisers, so this cannot be a plain member of
    // the fixture: GoogleTest constructs the fixture before SetUp() has started the object system.
    struct Builders {
        mica_test::SceneBuilder b;
        mica_test::CropBuilder c;
    };
    std::unique_ptr<Builders> builders;
    AnimBank* bank = nullptr;
    int model = 0; // any non-null model
};

TEST_F(MicaPlayerTest, SetupTakesBothOnceAndStartsCastStatesFromTheData)
{
    CountingPlayer p;
    EXPECT_FALSE(p.setup(nullptr, builders->c.table, &model));
    EXPECT_FALSE(p.setup(builders->b.scene, nullptr, &model));
    EXPECT_FALSE(p.setup(builders->b.scene, builders->c.table, nullptr));
    // Taken before the accepted call, so the + 1 below is the one reference the player holds. A
    // further setup() is refused while this one is in force.
    const s32 sceneRefs = builders->b.scene->getRefCount();
    ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
    EXPECT_EQ(builders->b.scene->getRefCount(), sceneRefs + 1);
    EXPECT_FALSE(p.setup(builders->b.scene, builders->c.table, &model));
    ASSERT_EQ(p.getCastCount(), 2);
    const zirconMica::CastState& s = p.getCastStates()[0];
    EXPECT_EQ(s.transX, 5.0f);
    EXPECT_EQ(s.rotate, 30.0f);
    EXPECT_EQ(s.material.value, 0xFF102030u);
    EXPECT_EQ(s.texIndex, 0);
    EXPECT_EQ(s.cropRect[0], 0.5f);
    EXPECT_EQ(s.user[1], 9);
    EXPECT_EQ(p.castFaceIndex(0, 0), 0);
    // -1 stands for no face. castFace() turns that, a cast index past the end and a family out of
    // range in either direction into null.
    EXPECT_EQ(p.castFaceIndex(0, 1), -1);
    EXPECT_EQ(p.castFace(0, 1), nullptr);
    EXPECT_EQ(p.castFace(0, 2), nullptr);
    EXPECT_EQ(p.castFace(1, 0), nullptr);
    EXPECT_EQ(p.castFace(-1, 0), nullptr);
    // The root's _attr of 25 lacks the rotation and scale flags, and one such cast is enough to
    // switch both tracks on.
    EXPECT_EQ(p.getMatrixStack()->needRotationTrack, 1);
    EXPECT_EQ(p.getMatrixStack()->needScaleTrack, 1);
    // setup() evaluates the one family by itself; the refused calls evaluated nothing.
    EXPECT_EQ(p.evaluations, 1);
}

TEST_F(MicaPlayerTest, ReleaseKeepsTheMatrixStackForTheNextSetup)
{
    CountingPlayer p;
    ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
    const s32 refs = builders->b.scene->getRefCount();
    p.release();
    EXPECT_EQ(builders->b.scene->getRefCount(), refs - 1);
    EXPECT_EQ(p.getScene(), nullptr);
    ASSERT_NE(p.getMatrixStack(), nullptr);
    ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
    p.setFrame(3.0f);
    p.update(1.0f, false);
    // A failed bind undoes the setup and leaves the player usable.
    CountingPlayer q;
    q.failBind = true;
    EXPECT_FALSE(q.setup(builders->b.scene, builders->c.table, &model));
    EXPECT_EQ(q.getScene(), nullptr);
    q.failBind = false;
    EXPECT_TRUE(q.setup(builders->b.scene, builders->c.table, &model));
}

TEST_F(MicaPlayerTest, ClockLoopsAndEnds)
{
    // Each case takes one step of 1.0 times the speed over a bank of 10 frames. State 1 is running
    // and 2 is ended; a loop count of -1 is endless. Forever: 9.5 + 2 = 11.5 wraps to 1.5.
    // Backwards: 0.5 - 1 = -0.5 wraps to 9.5. Several ends: 5 + 27 = 32 passes the end three times
    // and lands on 2, yet the count drops just from 3 to 2. The frames are exact in binary, so
    // EXPECT_EQ can compare them.
    struct Case {
        const char* name;
        float frame, speed;
        s32 loopCount; // 99: setLoop(true)
        float frameAfter;
        s32 stateAfter, loopCountAfter;
    } cases[] = {
        {"loop forever wraps keeping the fraction", 9.5f, 2.0f, 99, 1.5f, 1, -1},
        {"once stops at the end", 9.5f, 1.0f, 1, 10.0f, 2, 0},
        {"two passes: the first wraps", 9.5f, 1.0f, 2, 0.5f, 1, 1},
        {"backwards without loop stops at zero", 0.5f, -1.0f, 1, 0.0f, 2, 0},
        {"backwards looping wraps to the end", 0.5f, -1.0f, 99, 9.5f, 1, -1},
        {"several ends in one step count once", 5.0f, 27.0f, 3, 2.0f, 1, 2},
    };
    for (const Case& k : cases) {
        CountingPlayer p;
        ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
        if (k.loopCount == 99)
            p.setLoop(true);
        else
            p.setLoopCount(k.loopCount);
        p.setFrame(k.frame);
        p.setSpeed(k.speed);
        p.play();
        p.update(1.0f, false);
        EXPECT_EQ(p.getFrame(), k.frameAfter) << k.name;
        EXPECT_EQ(p.getState(), k.stateAfter) << k.name;
        EXPECT_EQ(p.getLoopCount(), k.loopCountAfter) << k.name;
        if (k.stateAfter == 2) {
            EXPECT_FALSE(p.getLoopFlag()) << k.name;
        }
    }
    CountingPlayer p;
    ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
    p.setLoopCount(2);
    p.play();
    // Two passes take about 20 steps, so the last steps run on a player that has ended and must
    // leave it at frame 10.
    for (int i = 0; i < 25; ++i)
        p.update(1.0f, false);
    EXPECT_TRUE(p.isEnd());
    EXPECT_EQ(p.getFrame(), 10.0f);
}

TEST_F(MicaPlayerTest, LoopSettersBanksAndFrameCount)
{
    CountingPlayer p;
    ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
    p.setLoopCount(-1);
    EXPECT_TRUE(p.getLoopFlag());
    p.setLoopCount(1);
    EXPECT_FALSE(p.getLoopFlag());
    p.setLoopCount(0);
    EXPECT_FALSE(p.getLoopFlag());
    EXPECT_EQ(p.getFrameCount(), 10.0f);
    p.setAnimBank(1);
    EXPECT_EQ(p.getFrameCount(), 300.0f);
    p.setAnimBank(2);
    p.setAnimBank(-1);
    EXPECT_EQ(p.getAnimBank(), 1);
    p.rewind();
    EXPECT_EQ(p.getFrame(), 0.0f);
    EXPECT_TRUE(p.isChanged());
}

TEST_F(MicaPlayerTest, InvisiblePlayerAdvancesWithoutEvaluatingUnlessForced)
{
    CountingPlayer p;
    ASSERT_TRUE(p.setup(builders->b.scene, builders->c.table, &model));
    p.update(1.0f, false); // the change of setup
    // Counted after that update, so the later differences are free of setup work. The player was
    // not playing yet, so its frame is still 0 and the two steps below end at 2.
    const int before = p.evaluations;
    p.setVisible(false);
    p.play();
    p.update(1.0f, false);
    p.update(1.0f, false);
    EXPECT_EQ(p.evaluations, before);
    EXPECT_EQ(p.getFrame(), 2.0f);
    p.update(1.0f, true);
    EXPECT_EQ(p.evaluations, before + 1);
    // Evaluation shows the frame before this update's step.
    p.setVisible(true);
    p.stop();
    // The forced update drew frame 2 and then moved to 3, so the stopped player has one frame left
    // to draw; the update after this one finds nothing new.
    p.update(1.0f, false);
    EXPECT_EQ(p.evaluations, before + 2);
    p.update(1.0f, false);
    EXPECT_EQ(p.evaluations, before + 2);
}

} // namespace
