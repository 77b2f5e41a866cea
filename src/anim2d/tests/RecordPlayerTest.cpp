// The evaluating player: inheritance flags, hiding, colours, quads, cast matrix and colour, data faults, no allocation.
#include "MicaTestSupport.h"

#include "AllocationCounter.h"
#include "anim2d/RecordPlayer.h"

#include <cstdint>
#include <memory>

using namespace mica;
using mica_test::ckey;
using mica_test::fkey;
using mica_test::ikey;
using mica_test::setKeys;
using obsidian::s32;
using obsidian::u32;
using zirconMica::CastDrawRecord;
using zirconMica::RecordPlayer;

namespace {

class RecordPlayerTest : public mica_test::MicaTest {
protected:
    void SetUp() override
    {
        MicaTest::SetUp();
        // Made after the base SetUp(), since the builders create records at once. The crop list
        // has id 3 but position 0 in the table: patterns name it by id, while _texindex and
        // cropSheet use the position.
        s = std::make_unique<Sets>();
        family = s->b.addFamily();
        bank = s->b.addBank(100);
        s->c.addList(3, {{0, 0.0f, 0.0f, 0.5f, 0.25f}, {1, 0.5f, 0.0f, 1.0f, 0.25f}});
    }
    void TearDown() override
    {
        // The player holds a reference to the scene, so it goes before the builders, and both go
        // before the object system is terminated.
        player.reset();
        s.reset();
        MicaTest::TearDown();
    }
    // Cast and face of one id, with a motion that the caller fills.
    Motion* add(s32 id, s32 parent, s32 attr = 31)
    {
        // Face, cast and motion are joined by the shared id. cast(i) and face(i) take positions,
        // so ids must be added in the order 0, 1, 2 to make the two agree.
        s->b.addFace(family, id);
        s->b.addCast(family, id, parent)->_attr = attr;
        return s->b.addMotion(bank, id);
    }
    Cast* cast(s32 i) { return family->getCast(i); }
    Face* face(s32 i) { return family->getFace(i); }
    RecordPlayer& play(float frame = 0.0f)
    {
        // A new player reads the records as they stand, so changes made to faces and casts since
        // the last call take effect. The old player is destroyed here, and pointers to its states
        // and draw records end with it.
        player = std::make_unique<RecordPlayer>();
        EXPECT_TRUE(player->setup(s->b.scene, s->c.table, &model));
        player->setFrame(frame);
        player->update(0.0f, false);
        return *player;
    }
    // castDrawRecord() gives null for a cast without a face, so this is for casts known to have
    // one.
    const CastDrawRecord& record(s32 i) { return *player->castDrawRecord(0, i); }

    struct Sets {
        mica_test::SceneBuilder b;
        mica_test::CropBuilder c;
    };
    std::unique_ptr<Sets> s;
    std::unique_ptr<RecordPlayer> player;
    Family* family = nullptr;
    AnimBank* bank = nullptr;
    int model = 0;
};

TEST_F(RecordPlayerTest, TranslationInheritedOrAbsolute)
{
    Motion* root = add(0, -1);
    setKeys(root->_trans_x, {fkey(0, 100.0f)});
    setKeys(root->_trans_y, {fkey(0, 50.0f)});
    setKeys(root->_scale_x, {fkey(0, 2.0f)});
    setKeys(root->_scale_y, {fkey(0, 2.0f)});
    // Cast 1 inherits everything: 10 * 2 + 100 = 120 across and 0 * 2 + 50 = 50 down.
    setKeys(add(1, 0)->_trans_x, {fkey(0, 10.0f)});
    setKeys(add(2, 0, 31 & ~NODEATTR_INHERIT_TRANS)->_trans_x, {fkey(0, 10.0f)});
    // The pivot moves cast 2's quad but not its origin, which stays at 10. Corner 3 is the far
    // corner of the 10 x 20 face.
    cast(2)->_pivot = {5.0f, 0.0f};
    play();
    const zirconMica::CastState* st = player->getCastStates();
    EXPECT_EQ(st[1].originX, 120.0f);
    EXPECT_EQ(st[1].originY, 50.0f);
    EXPECT_EQ(st[2].originX, 10.0f); // its own place, still scaled by the parent
    EXPECT_EQ(st[2].originY, 0.0f);
    const CastDrawRecord& r = record(2);
    EXPECT_EQ(r.corners[0].x, 0.0f);  // (-5, 0) * 2 + (10, 0)
    EXPECT_EQ(r.corners[3].x, 20.0f); // (10 - 5) * 2 + 10
    EXPECT_EQ(r.corners[3].y, 40.0f); // 20 * 2
}

TEST_F(RecordPlayerTest, RotationAndScaleLeftOutByTheFlags)
{
    Motion* root = add(0, -1);
    setKeys(root->_rotate, {fkey(0, 90.0f)});
    setKeys(root->_scale_x, {fkey(0, 3.0f)});
    setKeys(root->_scale_y, {fkey(0, 3.0f)});
    // The children have no keys of their own, so anything in corner 3 other than the face's plain
    // 10 x 20 comes from the root's 90 degrees or its scale of 3.
    add(1, 0, 31 & ~NODEATTR_INHERIT_ROTATE);
    add(2, 0, 31 & ~NODEATTR_INHERIT_SCALE);
    add(3, 0, 31 & ~(NODEATTR_INHERIT_ROTATE | NODEATTR_INHERIT_SCALE));
    play();
    // Child 1 keeps the parent's scale only: (10, 20) -> (30, 60).
    EXPECT_FLOAT_EQ(record(1).corners[3].x, 30.0f);
    EXPECT_FLOAT_EQ(record(1).corners[3].y, 60.0f);
    // Child 2 would keep the parent's rotation, but the parent's scale step
    // came after its rotation and reset the rotation channel: unrotated.
    EXPECT_EQ(record(2).corners[3].x, 10.0f);
    EXPECT_EQ(record(2).corners[3].y, 20.0f);
    // Child 3 keeps neither.
    EXPECT_EQ(record(3).corners[3].x, 10.0f);
    EXPECT_EQ(record(3).corners[3].y, 20.0f);
}

TEST_F(RecordPlayerTest, HiddenParentHidesOnlyChildrenThatInheritHiding)
{
    Motion* root = add(0, -1);
    // The constant key holds 0 up to frame 10, where the second key hides the root; frame 5 still
    // shows it.
    setKeys(root->_hide, {ikey(0, 0, CompType::COMP_CONSTANT), ikey(10, 1)});
    add(1, 0);
    add(2, 0, 31 & ~NODEATTR_INHERIT_HIDE);
    play(5.0f);
    EXPECT_EQ(record(0).visible, 1);
    EXPECT_EQ(record(1).visible, 1);
    play(10.0f);
    EXPECT_EQ(record(0).visible, 0);
    EXPECT_EQ(record(1).visible, 0);
    EXPECT_EQ(record(2).visible, 1);
    // An inactive face or a null face draws nothing; force draws the inactive one.
    face(2)->_active = false;
    face(1)->_casttype = CastType::CAST_NULL;
    // At frame 0 the hide track is 0, so what is missing here is due to the faces alone.
    play(0.0f);
    EXPECT_EQ(record(2).visible, 0);
    EXPECT_EQ(record(1).visible, 0);
    player->update(0.0f, true);
    EXPECT_EQ(record(2).visible, 1);
}

TEST_F(RecordPlayerTest, MaterialMultipliesDownTheTreeAndIntoTheCorners)
{
    Motion* root = add(0, -1);
    // Channels multiply with 0xFF as one: 0x80FF8000 times 0xFF80FFFF gives 80 * FF, FF * 80, 80 *
    // FF and 00 * FF, which is 0x80808000. Cast 1's vertex colour 0xFF0000FF times that keeps an
    // alpha of 0x80 and loses its blue, because the material's blue is 0.
    setKeys(root->_material, {ckey(0, 0x80FF8000u)});
    Motion* child = add(1, 0);
    setKeys(child->_material, {ckey(0, 0xFF80FFFFu)});
    setKeys(child->_vertex1, {ckey(0, 0xFF0000FFu)});
    setKeys(add(2, 0, 31 & ~NODEATTR_INHERIT_MATERIAL)->_material, {ckey(0, 0xFF00FF00u)});
    play();
    EXPECT_EQ(record(1).material.value, 0x80808000u);
    // _vertex1 lands in corner 2; every corner is multiplied by the material.
    EXPECT_EQ(record(1).cornerColors[2].value, 0x80000000u);
    EXPECT_EQ(record(1).cornerColors[1].value, 0x80808000u);
    EXPECT_EQ(record(2).material.value, 0xFF00FF00u);
    EXPECT_EQ(player->getCastColor(0, 1, 0, 0.0f).value, 0x80808000u);
    EXPECT_EQ(player->getCastColor(0, 2, 0, 0.0f).value, 0x80FF8000u); // its own track is not asked without the flag
    EXPECT_EQ(player->getCastColor(0, -1, 0, 0.0f).value, 0xFFFFFFFFu);
}

TEST_F(RecordPlayerTest, BlendModesFromUserValuesAndMirroredCrops)
{
    // User value 0 keeps the face's low bits; 1, 2, 3 and 4 put 1, 10, 11 and 0 in their place.
    // Bit 0x400 is outside that exchange: 0x402 with user value 2 becomes 0x400 | 10 = 0x40A.
    struct Case {
        s32 user0;
        s32 faceAttr;
        uint32_t attributes;
    } cases[] = {{0, 2, 2}, {1, 2, 1}, {2, 0x402, 0x40A}, {3, 0, 11}, {4, 2, 0}};
    for (const Case& k : cases) {
        // Each case needs an empty scene. GoogleTest has already called SetUp() and will call
        // TearDown() at the end, so the pair runs in reverse order here and the calls stay
        // balanced.
        TearDown();
        SetUp();
        add(0, -1);
        cast(0)->_user0 = k.user0;
        face(0)->_attr = k.faceAttr;
        face(0)->_texindex = 0;
        face(0)->_cropindex = 1;
        play();
        EXPECT_EQ(record(0).attributes, k.attributes) << k.user0;
        const bool mirrored = (k.faceAttr & 0x400) != 0;
        EXPECT_EQ(record(0).u0, mirrored ? 1.0f : 0.5f) << k.user0;
        EXPECT_EQ(record(0).cropSheet, 0);
    }
    zirconMica::BlendState b;
    struct Blend {
        uint32_t mode, op, src, dst;
    } table[] = {{0, 0, 4, 5}, {1, 0, 4, 1}, {2, 2, 4, 1}, {10, 0, 0, 2}, {11, 0, 7, 0}};
    for (const Blend& t : table) {
        ASSERT_TRUE(zirconMica::blendStateOf(t.mode, b));
        EXPECT_EQ(b.op, t.op);
        EXPECT_EQ(b.src, t.src);
        EXPECT_EQ(b.dst, t.dst);
    }
    EXPECT_FALSE(zirconMica::blendStateOf(3, b));
}

TEST_F(RecordPlayerTest, PatternTrackAndOverride)
{
    Motion* m = add(0, -1);
    face(0)->_pat.resize(3);
    face(0)->_pat[0] = {3, 0};
    face(0)->_pat[1] = {3, 1};
    face(0)->_pat[2] = {3, 9}; // no such crop
    // At frame 12 the key at 10 rules, giving entry 1 and so crop 1, whose left edge is 0.5. The
    // value 5 from frame 20 on has no entry, as the pattern list has three.
    setKeys(m->_pattern, {ikey(0, 0, CompType::COMP_CONSTANT), ikey(10, 1, CompType::COMP_CONSTANT), ikey(20, 5)});
    play(12.0f);
    EXPECT_EQ(record(0).u0, 0.5f);
    player->setCastPattern(0, 0, 0);
    player->setFrame(12.0f);
    player->update(0.0f, false);
    EXPECT_EQ(record(0).u0, 0.0f);
    player->setCastPattern(0, 0, 2); // frozen at the last crop
    // Entry 2 names a crop that does not exist, so the record keeps the 0.0 of crop 0 from the
    // override before.
    EXPECT_EQ(record(0).u0, 0.0f);
    // -1 gives the cast back to its track. The value 5 is then reported and passed over, and the
    // record shows 0.5, from the crop the track chose at frame 12, not the 0.0 of the ended
    // override.
    player->setCastPattern(0, 0, -1);
    player->setFrame(25.0f); // value 5 lies outside the pattern list
    player->update(0.0f, false);
    EXPECT_EQ(record(0).u0, 0.5f);
    EXPECT_TRUE(mica_test::sawReport("pattern index lies outside"));
}

TEST_F(RecordPlayerTest, MirroredCropOfAnOverriddenPatternHoldsOverFrames)
{
    // Crop 1 covers 0.5 to 1.0 by 0.0 to 0.25. Bit 0x400 swaps u0 with u1, 0x800 swaps v0 with v1,
    // and 0xC00 does both.
    struct Case {
        s32 attr;
        float u0, v0, u1, v1;
    } cases[] = {{0, 0.5f, 0.0f, 1.0f, 0.25f},
                 {0x400, 1.0f, 0.0f, 0.5f, 0.25f},
                 {0x800, 0.5f, 0.25f, 1.0f, 0.0f},
                 {0xC00, 1.0f, 0.25f, 0.5f, 0.0f}};
    for (const Case& k : cases) {
        for (s32 frozen = 0; frozen < 2; ++frozen) {
            TearDown();
            SetUp();
            Motion* m = add(0, -1);
            face(0)->_attr = k.attr;
            face(0)->_pat.resize(3);
            face(0)->_pat[0] = {3, 0};
            face(0)->_pat[1] = {3, 1};
            face(0)->_pat[2] = {3, 9}; // no such crop: the animated crop stays
            setKeys(m->_pattern, {ikey(0, 1, CompType::COMP_CONSTANT), ikey(10, 0, CompType::COMP_CONSTANT)});
            play(2.0f);
            // Both overrides must show crop 1: entry 1 names it, and entry 2 has no crop, so the
            // cast stays on what the track gave at frame 2, which is entry 1 as well.
            player->setCastPattern(0, 0, frozen != 0 ? 2 : 1);
            // Pass 0 reads the record right after setCastPattern(), without an update. Passes 1 to
            // 3 evaluate frames 11 to 13; a swap applied again to edges already swapped would turn
            // the picture back in one of them.
            for (int frame = 0; frame < 4; ++frame) {
                if (frame > 0) {
                    player->setFrame(float(10 + frame)); // the track alone would now give crop 0
                    player->update(0.0f, false);
                }
                const CastDrawRecord& r = record(0);
                EXPECT_EQ(r.u0, k.u0) << k.attr << " frozen " << frozen << " frame " << frame;
                EXPECT_EQ(r.v0, k.v0) << k.attr << " frozen " << frozen << " frame " << frame;
                EXPECT_EQ(r.u1, k.u1) << k.attr << " frozen " << frozen << " frame " << frame;
                EXPECT_EQ(r.v1, k.v1) << k.attr << " frozen " << frozen << " frame " << frame;
                EXPECT_EQ(r.cropSheet, 0);
            }
        }
    }
}

TEST_F(RecordPlayerTest, CastMatrixComposesUpThroughTheParents)
{
    Motion* root = add(0, -1);
    setKeys(root->_trans_x, {fkey(0, 100.0f)});
    setKeys(root->_trans_y, {fkey(0, 50.0f)});
    setKeys(root->_rotate, {fkey(0, 90.0f)});
    Motion* child = add(1, 0);
    // At frame 5 the track gives 15, halfway from 10 to 20. The scale mixes its sources: 2 across
    // from the track, 3 down from the cast, whose motion has no _scale_y keys.
    setKeys(child->_trans_x, {fkey(0, 10.0f), fkey(10, 20.0f)});
    setKeys(child->_scale_x, {fkey(0, 2.0f)});
    cast(1)->_scale = {1.0f, 3.0f};
    play();
    float m[12];
    // The player stands at frame 0; the matrix is worked out for the frame passed in. It is three
    // rows of four, with the translation in m[3] and m[7]. The -90 degrees take (15, 0) to (0,
    // -15), so y is 50 - 15 = 35, and the scales land crosswise, 3 in m[1] and -2 in m[4]. The
    // tolerances absorb the rounding of the rotation.
    player->getCastMatrix(m, 0, 1, 0, 5.0f);
    // Child: translate (15, 0), scale (2, 3); parent: (100, 50) rotated by -90 degrees.
    EXPECT_NEAR(m[3], 100.0f, 1e-4);
    EXPECT_NEAR(m[7], 35.0f, 1e-4);
    EXPECT_NEAR(m[0], 0.0f, 1e-6);
    EXPECT_NEAR(m[1], 3.0f, 1e-6);
    EXPECT_NEAR(m[4], -2.0f, 1e-6);
    EXPECT_EQ(m[10], 1.0f);
    // Without the translation flag the static position is used.
    cast(1)->_attr = 31 & ~NODEATTR_INHERIT_TRANS;
    // The cast is read at the call, so the change counts without a new setup: 50 - 7 = 43.
    cast(1)->_trans = {7.0f, 0.0f};
    player->getCastMatrix(m, 0, 1, 0, 5.0f);
    EXPECT_NEAR(m[7], 43.0f, 1e-4);
    player->getCastMatrix(m, 0, -1, 0, 5.0f);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[3], 0.0f);
    player->getCastMatrix(m, 3, 0, 0, 5.0f); // no such family: identity
    EXPECT_EQ(m[3], 0.0f);
}

TEST_F(RecordPlayerTest, CastsWithoutFaceOrWithBrokenLinksAreSkippedWithOneReport)
{
    add(0, -1);
    add(1, 0);
    add(2, 0);
    // Casts 1 and 2 are siblings, so cast 2 is reached through the one that has no face; skipping
    // a cast must not end the walk.
    cast(1)->_matrixindex = 42; // no face
    play();
    EXPECT_TRUE(mica_test::sawReport("a cast has no face"));
    EXPECT_EQ(player->castFace(0, 1), nullptr);
    EXPECT_EQ(player->castDrawRecord(0, 1), nullptr);
    EXPECT_EQ(record(2).valid, 1);
    EXPECT_EQ(record(2).castIndex, 2);

    mica_test::reports().clear();
    cast(2)->_next = 1; // 1 -> 2 -> 1 ...
    // The face is restored so that the link alone is wrong in the next two runs.
    cast(1)->_matrixindex = 1;
    play();
    EXPECT_TRUE(mica_test::sawReport("cycle"));
    cast(2)->_next = 9;
    play();
    EXPECT_TRUE(mica_test::sawReport("leaves the family"));
}

TEST_F(RecordPlayerTest, TreeDeeperThanTheStackStopsAtItsDepth)
{
    // Each cast is the child of the one before and adds 1, so cast i sits at i + 1. Cast 32 at 33
    // shows that casts down to there are still placed although the chain of 40 is cut short.
    for (s32 i = 0; i < 40; ++i)
        setKeys(add(i, i - 1)->_trans_x, {fkey(0, 1.0f)});
    play();
    EXPECT_TRUE(mica_test::sawReport("deeper than the matrix stack"));
    EXPECT_EQ(player->getCastStates()[32].originX, 33.0f);
}

TEST_F(RecordPlayerTest, PerFrameUpdateAllocatesNothing)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    for (s32 i = 0; i < 20; ++i) {
        // The parent (i - 1) / 2 builds a binary tree: cast 19 hangs below 9, 4, 1 and 0, so the
        // matrix query at the end climbs through five casts.
        Motion* m = add(i, i == 0 ? -1 : (i - 1) / 2);
        setKeys(m->_trans_x, {fkey(0, 0.0f), fkey(50, 10.0f, CompType::COMP_HERMITE, 1, 2), fkey(100, 0.0f)});
        setKeys(m->_material, {ckey(0, 0xFFFFFFFFu), ckey(100, 0x80808080u)});
        setKeys(m->_pattern, {ikey(0, 0), ikey(100, 1)});
        face(i)->_pat.resize(2);
        face(i)->_pat[1] = {3, 1};
        face(i)->_pat[0] = {3, 0};
    }
    RecordPlayer& p = play();
    // The counter sees the engine allocator.
    mica_test::startCountingAllocations();
    // Without this check a count of 0 could also mean that the counter misses the engine's
    // allocations.
    ore::Platform::deallocate(ore::Platform::allocate(16));
    ASSERT_EQ(mica_test::stopCountingAllocations(), 1u);
    p.setLoop(true);
    p.play();
    mica_test::startCountingAllocations();
    // 300 steps over a bank of 100 frames take the clock through its loop as well.
    for (int i = 0; i < 300; ++i)
        p.update(1.0f, false);
    float m[12];
    p.getCastMatrix(m, 0, 19, 0, 33.0f);
    EXPECT_EQ(mica_test::stopCountingAllocations(), 0u);
}

// Each cast keeps where its tracks were last found; a player that moves
// between banks whose motions key different tracks, over casts the walk
// visits out of their order, and frames that go forward and back, draws
// what a fresh player draws that is set to the other bank's last step (the
// tracks that bank keys keep their values) and then to the same bank and frame.
TEST_F(RecordPlayerTest, KeptLookUpsAcrossBanksAndWalkOrderMatchAFreshPlayer)
{
    AnimBank* other = s->b.addBank(60);
    Family* second = s->b.addFamily();
    // Cast 0's children come after cast 3, which is cast 1's child: the walk
    // visits 0, 1, 3, 2, 4 (and the second family's 0, 1).
    const s32 parents[] = {-1, 0, 0, 1, 2};
    for (s32 i = 0; i < 5; ++i) {
        Motion* m = add(i, parents[i]);
        face(i)->_pat.resize(2);
        face(i)->_pat[0] = {3, 0};
        face(i)->_pat[1] = {3, 1};
        // The two banks key different tracks, and odd casts have no _trans_x at all, so a position
        // kept for one motion need not fit the next.
        if (i % 2 == 0)
            setKeys(m->_trans_x, {fkey(0, float(i)), fkey(40, 30.0f + float(i)), fkey(100, -5.0f)});
        setKeys(m->_material, {ckey(0, 0xFFFFFFFFu), ckey(70, 0x40806020u + u32(i))});
        Motion* n = s->b.addMotion(other, i);
        setKeys(n->_rotate, {fkey(0, 0.0f), fkey(30, 45.0f + float(i)), fkey(60, 10.0f)}, true);
        if (i != 2) // keyed, and never hiding: a hidden cast would keep its other tracks' values
            setKeys(n->_hide, {ikey(0, 0, CompType::COMP_CONSTANT), ikey(20 + i, 0, CompType::COMP_CONSTANT)});
        setKeys(n->_pattern, {ikey(0, 0, CompType::COMP_CONSTANT), ikey(25, 1, CompType::COMP_CONSTANT)});
        setKeys(n->_vertex1, {ckey(0, 0xFF0000FFu), ckey(60, 0xFFFFFFFFu)});
    }
    for (s32 i = 0; i < 2; ++i) {
        s->b.addFace(second, 10 + i);
        s->b.addCast(second, 10 + i, i - 1);
        setKeys(s->b.addMotion(other, 10 + i)->_scale_x, {fkey(0, 1.0f), fkey(60, 3.0f + float(i))});
        setKeys(s->b.addMotion(bank, 10 + i)->_trans_y, {fkey(0, 0.0f), fkey(100, 50.0f)});
    }
    RecordPlayer& moving = play();
    struct Step {
        s32 bank;
        float frame;
    };
    // The steps go forward, back and across banks, and 75 lies past the second bank's end of 60.
    const Step steps[] = {{0, 0}, {0, 10}, {0, 39.5f}, {0, 41}, {1, 5}, {1, 22}, {1, 26}, {0, 50},
                          {0, 20}, {1, 59}, {1, 75}, {1, 3}, {0, 99}, {0, 100}, {1, 33}, {0, 0}};
    const Step* last[2] = {nullptr, nullptr};
    for (const Step& step : steps) {
        moving.setAnimBank(step.bank);
        moving.setFrame(step.frame);
        moving.update(0.0f, false);
        last[step.bank] = &step;
        RecordPlayer fresh;
        ASSERT_TRUE(fresh.setup(s->b.scene, s->c.table, &model));
        // The other bank's last step is replayed first because its tracks leave their values
        // behind. It is null for the first four steps, which all use bank 0.
        for (const Step* at : {last[1 - step.bank], &step}) {
            if (at == nullptr)
                continue;
            fresh.setAnimBank(at->bank);
            fresh.setFrame(at->frame);
            fresh.update(0.0f, false);
        }
        SCOPED_TRACE(testing::Message() << "bank " << step.bank << " frame " << step.frame);
        // An ASSERT, because the loop below indexes both record arrays with one count.
        ASSERT_EQ(moving.getDrawRecordCount(), fresh.getDrawRecordCount());
        for (s32 r = 0; r < fresh.getDrawRecordCount(); ++r) {
            const CastDrawRecord& a = moving.getDrawRecords()[r];
            const CastDrawRecord& b = fresh.getDrawRecords()[r];
            EXPECT_EQ(a.visible, b.visible) << r;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(a.corners[k].x, b.corners[k].x) << r;
                EXPECT_EQ(a.corners[k].y, b.corners[k].y) << r;
                EXPECT_EQ(a.cornerColors[k].value, b.cornerColors[k].value) << r;
            }
            EXPECT_EQ(a.material.value, b.material.value) << r;
            EXPECT_EQ(a.cropSheet, b.cropSheet) << r;
            EXPECT_EQ(a.u0, b.u0) << r;
            EXPECT_EQ(a.u1, b.u1) << r;
        }
        for (s32 c = 0; c < fresh.getCastCount(); ++c) {
            const zirconMica::CastState& a = moving.getCastStates()[c];
            const zirconMica::CastState& b = fresh.getCastStates()[c];
            EXPECT_EQ(a.transX, b.transX) << c;
            EXPECT_EQ(a.transY, b.transY) << c;
            EXPECT_EQ(a.rotate, b.rotate) << c;
            EXPECT_EQ(a.scaleX, b.scaleX) << c;
            EXPECT_EQ(a.pattern, b.pattern) << c;
            EXPECT_EQ(a.material.value, b.material.value) << c;
            EXPECT_EQ(a.vertexColor[1].value, b.vertexColor[1].value) << c;
        }
    }
}

} // namespace
