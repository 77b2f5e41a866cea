// Key-frame evaluation at fractional frames and the stored bytes of a track.
#include "MicaTestSupport.h"

#include "anim2d/Interpolation.h"
#include "anim2d/KeyFrameEval.h"
#include "anim2d/Motion.h"
#include "objects/Crc32.h"
#include "objects/Serializer.h"

#include <algorithm>

#include <cstring>
#include <limits>
#include <vector>

using namespace mica;
using mica_test::ckey;
using mica_test::fkey;
using mica_test::ikey;
using mica_test::setKeys;
using obsidian::s32;
using obsidian::u32;
using obsidian::u8;

namespace {

constexpr CompType kLinear = CompType::COMP_LINEAR;
constexpr CompType kConstant = CompType::COMP_CONSTANT;
constexpr CompType kHermite = CompType::COMP_HERMITE;
constexpr CompType kInvalid = CompType::COMP_INVALID;

TEST(KeyFrameTest, FloatLinearSegmentsLoopAndEnds)
{
    KeyFrameFloat plain, looped;
    setKeys(plain, {fkey(0, 0.0f), fkey(10, 100.0f)});
    setKeys(looped, {fkey(0, 0.0f), fkey(10, 100.0f)}, true);
    struct Case {
        const KeyFrameFloat* track;
        float frame;
        float value;
    } cases[] = {
        {&plain, 5.0f, 50.0f},   {&plain, 10.0f, 100.0f}, {&plain, -3.0f, 0.0f},
        {&plain, 12.0f, 100.0f}, {&looped, 12.0f, 20.0f}, {&looped, 25.5f, 55.0f},
        {&looped, 10.0f, 100.0f}, // at the last key: not beyond it, no wrap
        {&plain, 2.5f, 25.0f},
    };
    for (const Case& c : cases) {
        float v = -1.0f;
        ASSERT_TRUE(c.track->getValue(c.frame, v)) << c.frame;
        EXPECT_EQ(v, c.value) << c.frame << (c.track == &looped ? " looped" : "");
    }
}

TEST(KeyFrameTest, OneKeyHoldsEverywhereAndLoopNeedsTwoKeysPastFrameZero)
{
    KeyFrameFloat one;
    setKeys(one, {fkey(4, 7.0f)}, true);
    for (float f : {-10.0f, 0.0f, 4.0f, 4.5f, 1000.0f}) {
        float v = 0;
        ASSERT_TRUE(one.getValue(f, v));
        EXPECT_EQ(v, 7.0f) << f;
    }
    // Last key at frame 0 or below: no wrap, the last value holds.
    KeyFrameFloat nonPositive;
    setKeys(nonPositive, {fkey(-5, 1.0f), fkey(0, 3.0f)}, true);
    float v = 0;
    ASSERT_TRUE(nonPositive.getValue(7.0f, v));
    EXPECT_EQ(v, 3.0f);
    // Keys sharing one frame leave no span: no wrap (and no division by zero).
    KeyFrameFloat shared;
    setKeys(shared, {fkey(5, 1.0f), fkey(5, 2.0f)}, true);
    ASSERT_TRUE(shared.getValue(9.0f, v));
    EXPECT_EQ(v, 2.0f);
}

TEST(KeyFrameTest, EmptyTrackAndInvalidSegmentLeaveTheOutput)
{
    KeyFrameFloat empty;
    float v = 42.0f;
    EXPECT_FALSE(empty.getValue(3.0f, v));
    EXPECT_EQ(v, 42.0f);

    KeyFrameFloat invalid;
    setKeys(invalid, {fkey(0, 0.0f, kInvalid), fkey(10, 10.0f)});
    EXPECT_FALSE(invalid.getValue(5.0f, v));
    EXPECT_EQ(v, 42.0f);
    // Outside the invalid segment the keys still answer.
    ASSERT_TRUE(invalid.getValue(11.0f, v));
    EXPECT_EQ(v, 10.0f);
}

TEST(KeyFrameTest, ConstantHoldsAndKeyAtTheFrameStartsItsSegment)
{
    KeyFrameFloat t;
    setKeys(t, {fkey(0, 1.0f, kConstant), fkey(10, 5.0f, kLinear), fkey(20, 25.0f)});
    float v = 0;
    ASSERT_TRUE(t.getValue(9.9f, v));
    EXPECT_EQ(v, 1.0f);
    ASSERT_TRUE(t.getValue(10.0f, v));
    EXPECT_EQ(v, 5.0f);
    ASSERT_TRUE(t.getValue(15.0f, v));
    EXPECT_EQ(v, 15.0f);
}

TEST(KeyFrameTest, UnknownCompGoesOnToTheNextSegment)
{
    // The segment 0..10 has comp 7: the scan goes on and key 1's segment,
    // reached from before its start, extrapolates backwards.
    KeyFrameFloat t;
    setKeys(t, {fkey(0, 0.0f, CompType(7)), fkey(10, 10.0f, kLinear), fkey(20, 30.0f)});
    float v = 0;
    ASSERT_TRUE(t.getValue(5.0f, v));
    EXPECT_EQ(v, 0.0f); // 10 + 20 * (5 - 10) / 10
}

TEST(KeyFrameTest, IntegerTracksTruncateTowardZero)
{
    KeyFrameInt up, down;
    setKeys(up, {ikey(0, 0), ikey(10, 10)});
    setKeys(down, {ikey(0, 0), ikey(10, -10)});
    s32 v = 99;
    ASSERT_TRUE(up.getValue(5.5f, v));
    EXPECT_EQ(v, 5);
    ASSERT_TRUE(down.getValue(5.5f, v));
    EXPECT_EQ(v, -5);
    // A wild Hermite slope saturates instead of overflowing the conversion.
    KeyFrameInt wild;
    wild.setKeyCount(2);
    wild.key(0) = {0, kHermite, 0, 3e30f, 0.0f};
    wild.key(1) = {1, kLinear, 10, 0.0f, 0.0f};
    ASSERT_TRUE(wild.getValue(5.0f, v));
    EXPECT_EQ(v, 2147483647);
}

TEST(KeyFrameTest, ColourChannelsInterpolateAloneAndHermiteFails)
{
    KeyFrameColor t;
    setKeys(t, {ckey(0, 0xFF000000u), ckey(10, 0xFFFFFFFFu, kHermite), ckey(20, 0x00000000u)});
    Color c;
    ASSERT_TRUE(t.getValue(5.0f, c));
    EXPECT_EQ(c.value, 0xFF7F7F7Fu); // 127.5 truncated, alpha kept
    c = 0x12345678u;
    EXPECT_FALSE(t.getValue(15.0f, c));
    EXPECT_EQ(c.value, 0x12345678u);
    ASSERT_TRUE(t.getValue(25.0f, c));
    EXPECT_EQ(c.value, 0u);
}

TEST(KeyFrameTest, SegmentsReachTheirEndsAndHermiteFollowsTheSmoothStep)
{
    EXPECT_EQ(lerpSegment(0.0f, 8.0f, 3.0f, -1.0f), -1.0f);
    EXPECT_EQ(lerpSegment(8.0f, 8.0f, 3.0f, -1.0f), 3.0f);
    EXPECT_FLOAT_EQ(hermiteSegment(0.0f, 8.0f, 3.0f, -1.0f, 0.5f, 2.0f), -1.0f);
    EXPECT_FLOAT_EQ(hermiteSegment(8.0f, 8.0f, 3.0f, -1.0f, 0.5f, 2.0f), 3.0f);
    for (float dt : {1.0f, 2.5f, 4.0f, 7.0f}) {
        const double u = dt / 8.0;
        EXPECT_FLOAT_EQ(hermiteSegment(dt, 8.0f, 10.0f, 2.0f, 0.0f, 0.0f), float(2.0 + 8.0 * (3 * u * u - 2 * u * u * u)));
    }
    // Slopes are per frame: a straight line with matching slopes stays straight.
    EXPECT_FLOAT_EQ(hermiteSegment(3.0f, 6.0f, 12.0f, 0.0f, 2.0f, 2.0f), 6.0f);
}

class PatternCropTest : public mica_test::MicaTest {};

TEST_F(PatternCropTest, PicksAndBlendsRectanglesByPatternIndex)
{
    {
        mica_test::CropBuilder crops;
        crops.addList(7, {{1, 0.0f, 0.0f, 0.5f, 0.5f}, {2, 0.5f, 0.5f, 1.0f, 1.0f}});
        crops.addList(9, {{1, 0.25f, 0.25f, 0.75f, 0.75f}});
        obsidian::Vector<Pattern> pats;
        pats.resize(4);
        pats[0] = {7, 1};
        pats[1] = {7, 2};
        pats[2] = {9, 1};
        pats[3] = {5, 1}; // no such crop list

        KeyFrameInt t;
        setKeys(t, {ikey(0, 0, kLinear), ikey(10, 1, kConstant), ikey(20, 2, kLinear), ikey(30, 3)});
        float rect[4] = {-1, -1, -1, -1};
        s32 tex = -5;
        ASSERT_TRUE(t.getPatternCrop(rect, tex, crops.table, pats, 5.0f));
        EXPECT_EQ(tex, 0);
        EXPECT_EQ(rect[0], 0.25f);
        EXPECT_EQ(rect[3], 0.75f);
        ASSERT_TRUE(t.getPatternCrop(rect, tex, crops.table, pats, 12.0f));
        EXPECT_EQ(tex, 0);
        EXPECT_EQ(rect[0], 0.5f);
        // The last key names a list the table lacks: index -1, rect kept.
        ASSERT_TRUE(t.getPatternCrop(rect, tex, crops.table, pats, 40.0f));
        EXPECT_EQ(tex, -1);
        EXPECT_EQ(rect[0], 0.5f);
        // No table or no patterns: false, outputs kept.
        tex = 3;
        EXPECT_FALSE(t.getPatternCrop(rect, tex, nullptr, pats, 5.0f));
        obsidian::Vector<Pattern> none;
        EXPECT_FALSE(t.getPatternCrop(rect, tex, crops.table, none, 5.0f));
        EXPECT_EQ(tex, 3);
        // A value outside the pattern list is refused, not read.
        KeyFrameInt bad;
        setKeys(bad, {ikey(0, 4)});
        EXPECT_FALSE(bad.getPatternCrop(rect, tex, crops.table, pats, 0.0f));
        setKeys(bad, {ikey(0, -1)});
        EXPECT_FALSE(bad.getPatternCrop(rect, tex, crops.table, pats, 0.0f));
        EXPECT_EQ(tex, 3);
    }
}

class TrackStreamTest : public mica_test::MicaTest {};

// The stream bytes of one motion with only _trans_x keyed: found by the
// layout written out by hand, not through the track's own codec.
TEST_F(TrackStreamTest, TrackTakesFivePlusTwentyBytesPerKey)
{
    obsidian::StreamWriter w;
    auto* m = w.create<Motion>();
    m->_motionid = 0x0BADF00D;
    setKeys(m->_trans_x, {fkey(0, 1.5f, kLinear), fkey(30, -2.0f, kHermite, 0.25f, 4.0f)}, true);
    const std::vector<u8> bytes = w.bytes();
    ASSERT_FALSE(bytes.empty());

    std::vector<u8> expected = {0xFF, 2, 0, 0, 0};
    auto put = [&](u32 v) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(u8(v >> (8 * i)));
    };
    auto putF = [&](float f) {
        u32 v;
        std::memcpy(&v, &f, 4);
        put(v);
    };
    putF(1.5f), put(1), put(0), putF(0.0f), putF(0.0f);
    putF(-2.0f), put(3), put(30), putF(0.25f), putF(4.0f);
    // Then 14 empty tracks of 5 bytes each and the motion id.
    for (int i = 0; i < 14; ++i)
        expected.insert(expected.end(), {0, 0, 0, 0, 0});
    put(0x0BADF00D);
    auto at = std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    ASSERT_NE(at, bytes.end());
    // The object's size word right before its data counts exactly these bytes.
    const std::size_t pos = std::size_t(at - bytes.begin());
    u32 size = 0;
    std::memcpy(&size, &bytes[pos - 4], 4);
    EXPECT_EQ(size, expected.size());

    // A stored loop byte of 0x01 reads as true and is written back as 0xFF.
    std::vector<u8> patched = bytes;
    patched[pos] = 0x01;
    const u32 payload = u32(patched.size() - 16);
    u32 crc = obsidian::crc32Bzip2(patched.data() + 16, payload);
    std::memcpy(&patched[12], &crc, 4);
    obsidian::Serializer s;
    obsidian::Object* root = s.restoreFromMemory(patched.data(), u32(patched.size()));
    ASSERT_NE(root, nullptr);
    auto* back = static_cast<Motion*>(root);
    EXPECT_TRUE(back->_trans_x.loop);
    ASSERT_EQ(back->_trans_x.getKeyCount(), 2);
    EXPECT_EQ(back->_trans_x.key(1).tangentEnd, 4.0f);
    EXPECT_EQ(back->_motionid, 0x0BADF00D);
    obsidian::StreamWriter again;
    again.add(back);
    root->release();
    EXPECT_EQ(again.bytes(), bytes);
}

TEST_F(TrackStreamTest, KeyCountBeyondTheDataIsRefusedBeforeAllocating)
{
    obsidian::StreamWriter w;
    auto* m = w.create<Motion>();
    setKeys(m->_trans_x, {fkey(0, 1.0f)});
    std::vector<u8> bytes = w.bytes();
    const std::vector<u8> track = {0x00, 1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}; // no loop, 1 key, value 1.0f
    auto at = std::search(bytes.begin(), bytes.end(), track.begin(), track.end());
    ASSERT_NE(at, bytes.end());
    const u32 huge = 0x40000000u; // 20 GiB of keys
    std::memcpy(&*(at + 1), &huge, 4);
    u32 crc = obsidian::crc32Bzip2(bytes.data() + 16, bytes.size() - 16);
    std::memcpy(&bytes[12], &crc, 4);
    obsidian::Serializer s;
    EXPECT_EQ(s.restoreFromMemory(bytes.data(), u32(bytes.size())), nullptr);
    EXPECT_TRUE(mica_test::sawReport("key count 1073741824 does not fit"));
}

// A cursor kept across look-ups answers what a scan from the first key
// answers, whichever way the frames go: forward in steps, back, NaN, past a
// loop's wrap, and over keys out of order or with an unknown comp.
TEST(KeyFrameTest, CursorAnswersAsAFullScan)
{
    KeyFrameFloat sorted, looped, unsorted, unknown, hermite;
    setKeys(sorted, {fkey(0, 0.0f), fkey(10, 100.0f), fkey(20, 50.0f), fkey(40, -8.0f)});
    setKeys(looped, {fkey(5, 1.0f), fkey(15, 9.0f), fkey(30, 2.0f)}, true);
    setKeys(unsorted, {fkey(10, 3.0f), fkey(4, 7.0f), fkey(25, 1.0f), fkey(12, 6.0f)});
    setKeys(unknown, {fkey(0, 1.0f), fkey(8, 4.0f, CompType(7)), fkey(16, 2.0f), fkey(24, 5.0f)});
    setKeys(hermite, {fkey(0, 0.0f, kHermite, 1.0f, -2.0f), fkey(12, 30.0f, kConstant), fkey(18, 3.0f)});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> frames = {-5.0f, 0.0f, 0.5f, 3.0f, 9.99f, 10.0f, 10.0f, 11.5f, 19.0f, 4.0f, 26.0f,
                                       39.0f, 40.0f, 77.25f, nan, 12.0f, 31.0f, 58.5f, 2.0f, 100.0f};
    for (const KeyFrameFloat* track : {&sorted, &looped, &unsorted, &unknown, &hermite}) {
        TrackCursor cursor;
        for (float frame : frames) {
            float kept = -1234.0f, scanned = -1234.0f;
            const bool keptFound = track->getValue(frame, kept, &cursor);
            const bool scannedFound = track->getValue(frame, scanned);
            EXPECT_EQ(keptFound, scannedFound) << frame;
            EXPECT_EQ(std::memcmp(&kept, &scanned, sizeof kept), 0) << frame << ": " << kept << " " << scanned;
        }
    }
}

// Frames that walk through every segment in quarter steps, stand still, go
// back and jump: each answer through one kept cursor, the same as a scan.
std::vector<float> walkedFrames()
{
    std::vector<float> frames;
    for (float f = -3.0f; f < 47.0f; f += 0.25f)
        frames.push_back(f);
    for (float f : {10.0f, 10.0f, 9.5f, 30.0f, 31.0f, 8.0f, 8.0f, 2.0f, 1e9f, -1e9f, 12.0f})
        frames.push_back(f);
    frames.push_back(std::numeric_limits<float>::quiet_NaN());
    for (float f = 11.0f; f < 26.0f; f += 0.75f)
        frames.push_back(f);
    return frames;
}

template <typename Track, typename V>
void expectKeptAsScanned(const Track& track, const char* name, V untouched)
{
    TrackCursor cursor;
    for (float frame : walkedFrames()) {
        V kept = untouched, scanned = untouched;
        const bool keptFound = track.getValue(frame, kept, &cursor);
        const bool scannedFound = track.getValue(frame, scanned);
        EXPECT_EQ(keptFound, scannedFound) << name << " at " << frame;
        EXPECT_EQ(std::memcmp(&kept, &scanned, sizeof kept), 0) << name << " at " << frame;
    }
}

TEST(KeyFrameTest, KeptSegmentsAnswerAsAFullScanForEveryTrackType)
{
    KeyFrameFloat floats, loopedFloats, unsorted;
    setKeys(floats, {fkey(2, 0.1f), fkey(10, 100.3f), fkey(13, 7.0f, kConstant), fkey(20, 50.0f, kInvalid),
                     fkey(30, -8.0f, CompType(9)), fkey(33, 3.0f), fkey(40, 1.0f)});
    setKeys(loopedFloats, {fkey(5, 1.0f), fkey(15, 9.0f, kHermite, 0.5f, -1.0f), fkey(30, 2.0f)}, true);
    // Past the unknown comp the answer turns at frame 15, before the next key (20) in order.
    setKeys(unsorted, {fkey(0, 1.0f), fkey(10, 4.0f, CompType(7)), fkey(20, 2.0f), fkey(15, 5.0f), fkey(30, 9.0f)});
    KeyFrameInt ints, loopedInts;
    setKeys(ints, {ikey(0, -7), ikey(9, 250), ikey(17, 3, kConstant), ikey(21, 40, kInvalid), ikey(26, -100),
                   ikey(38, 2147483647)});
    setKeys(loopedInts, {ikey(3, 0), ikey(10, 33), ikey(24, -5)}, true);
    KeyFrameColor colours, loopedColours;
    setKeys(colours, {ckey(1, 0xFF102030u), ckey(7, 0x00FFFFFFu), ckey(12, 0x80808080u, kHermite),
                      ckey(19, 0x01020304u, kConstant), ckey(23, 0xFEDCBA98u, kInvalid), ckey(29, 0x00000000u),
                      ckey(44, 0xFFFFFFFFu)});
    setKeys(loopedColours, {ckey(4, 0x11223344u), ckey(16, 0xFF00FF00u), ckey(31, 0x00FF00FFu)}, true);
    expectKeptAsScanned<KeyFrameFloat, float>(floats, "floats", -1234.0f);
    expectKeptAsScanned<KeyFrameFloat, float>(loopedFloats, "looped floats", -1234.0f);
    expectKeptAsScanned<KeyFrameFloat, float>(unsorted, "unsorted", -1234.0f);
    expectKeptAsScanned<KeyFrameInt, s32>(ints, "ints", -1234);
    expectKeptAsScanned<KeyFrameInt, s32>(loopedInts, "looped ints", -1234);
    expectKeptAsScanned<KeyFrameColor, Color>(colours, "colours", Color(0x5A5A5A5Au));
    expectKeptAsScanned<KeyFrameColor, Color>(loopedColours, "looped colours", Color(0x5A5A5A5Au));
}

// Two channels to a vector lane against one channel at a time through the
// scalar segment formula.
TEST(KeyFrameTest, ColourLanesAnswerAsTheScalarFormula)
{
    const u32 ends[] = {0x00000000u, 0xFFFFFFFFu, 0x80FF8040u, 0x01FE7F80u, 0x12345678u, 0xFEDCBA98u};
    const float spans[] = {1.0f, 3.0f, 7.0f, 60.0f, 120.0f, 999.0f};
    for (u32 start : ends)
        for (u32 end : ends)
            for (float span : spans)
                for (float dt = 0.0f; dt < span; dt += span / 37.0f + 0.01f) {
                    u32 expected = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const float v = lerpSegment(dt, span, float((end >> shift) & 0xFF),
                                                    float((start >> shift) & 0xFF));
                        expected |= (u32(truncateToS32(v)) & 0xFF) << shift;
                    }
                    EXPECT_EQ(lerpColor(dt, span, start, end).value, expected) << std::hex << start << " " << end;
                }
}

} // namespace
