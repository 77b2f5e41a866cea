// The evaluation of every curve kind and of the node bridge's rotation and matrix, as one table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "JadeTestSupport.h"
#include "jade_jasper/AnimCurve.h"
#include "jade_jasper/AnimationBridge.h"

using animfixture::AnimBuilder;
using animfixture::NodeRecord;
using jade::animCurve;

namespace {

// Key fields are value, tangent, frame and mode; mode 0 gives the cubic. With zero tangents and s
// = t / 10 the curve is 3s² - 2s³, so frame 2.5 gives 0.1875 - 0.03125 = 0.15625. The middle, 0.5,
// would look the same on a straight line, which is why the quarter is tested as well.
const jade::splineKeyFloatInfo kCubic[] = {{0.0f, 0.0f, 0, 0}, {1.0f, 0.0f, 10, 0}};
// Mode 3 does not divide by the distance between the keys. With d the frames left to the next key,
// the value is next - d * (next - current): 0 at d = 1, 0.5 at d = 0.5 and 1 - 5 = -4 at d = 5.
const jade::splineKeyFloatInfo kLinear[] = {{0.0f, 0.0f, 0, 3}, {1.0f, 0.0f, 10, 0}};
// Mode 2 holds the first value until the next key is reached, so 9.99 still gives 0. Frame -3 lies
// before the first key and also gives the first value.
const jade::splineKeyFloatInfo kStep[] = {{0.0f, 0.0f, 0, 2}, {1.0f, 0.0f, 10, 0}};
// Last key at 10, then wrapping toward the first over one frame.
const jade::splineKeyFloatInfo kWrap[] = {{0.0f, 0.0f, 0, 3}, {1.0f, 0.0f, 10, 3}};
// The key sits at frame 4 with a tangent of 3, yet frame 100 must give plain 0.75: a single key is
// a constant, not a slope to extend.
const jade::splineKeyFloatInfo kOneKey[] = {{0.75f, 3.0f, 4, 0}};
// Tangent 1 out of the first key; mode 1 negates it.
const jade::splineKeyFloatInfo kTangent[] = {{0.0f, 1.0f, 0, 0}, {0.0f, 0.0f, 10, 0}};
// Halfway, the weight of the outgoing tangent is 0.125 - 0.5 + 0.5 = 0.125. Times tangent 1 and
// the span of 10 frames this is 1.25, and -1.25 here.
const jade::splineKeyFloatInfo kTangentNeg[] = {{0.0f, 1.0f, 0, 1}, {0.0f, 0.0f, 10, 0}};
// The compact key packs its mode into the high bits of the frame word: 0x8005 is frame 5 with the
// step mode. Values are scaled by 1 / 32767, so the keys are 1 at frame 5 and -1 at frame 10.
// Frame 2, before the first key, gives 1 too.
const jade::splineKeyShortInfo kCompactStep[] = {{0.0f, 32767, 0x8005}, {0.0f, -32767, 10}};
const jade::splineKeyShortInfo kCompactCubic[] = {{0.0f, 0, 0}, {0.0f, 32767, 10}};
// One sample per frame, without key frames. Past the last sample the curve runs back toward the
// first over one frame: 2.5 gives (20 + 0) / 2 = 10 and 3.0 gives 0.
const float kSamples[] = {0.0f, 10.0f, 20.0f};
// Scaled by 1 / 32767 to 0, 1 and -1, so frame 1.5 lies midway between 1 and -1 and gives 0.
const std::int16_t kShortSamples[] = {0, 32767, -32767};

float eval(animCurve::Kind kind, const void* keys, std::uint32_t count, float t)
{
    // The third argument is the start within the keys; each table here is read from its first
    // entry.
    auto* c = new animCurve(kind, keys, 0, count);
    // Evaluate before release, which gives up the reference this function holds on the curve.
    const float v = c->evaluate(t);
    c->release();
    return v;
}

// One node database: element 0 rotation from the four sample curves (x, y,
// z, w per frame), translation (1, 2, 3) and scale 2 as defaults.
AnimBuilder rotationNode(std::vector<float> x, std::vector<float> y, std::vector<float> z, std::vector<float> w,
                         std::int16_t defaultW = 32767, std::uint16_t flags = 0x2)
{
    AnimBuilder b;
    // The length follows x alone, so the four vectors must hold the same number of samples.
    b.frameNumber = std::int32_t(x.size());
    b.names = {"n"};
    NodeRecord n;
    n.flags = flags;
    // The samples go into the pool of this builder and the record keeps where they lie, so a
    // record is meaningful just with the builder it was filled from.
    n.rotation[0] = animfixture::addFloatSamples(b, x);
    n.rotation[1] = animfixture::addFloatSamples(b, y);
    n.rotation[2] = animfixture::addFloatSamples(b, z);
    n.rotation[3] = animfixture::addFloatSamples(b, w);
    // A default component is a 16-bit value with 32767 for 1, so -32767 is a w of -1. x, y and z
    // are not set here.
    n.rotationDefault[3] = defaultW;
    n.translationDefault[0] = 1, n.translationDefault[1] = 2, n.translationDefault[2] = 3;
    n.scaleDefault[0] = n.scaleDefault[1] = n.scaleDefault[2] = 2;
    b.nodes.push_back(n);
    return b;
}

// The order x, y, z, w is the one the expected lists of the table use.
std::vector<float> quatOf(const agate::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

} // namespace

// The databases are loaded first because the rotation and matrix cases read their bridges when the
// loop calls them. Each case yields a list of floats, which lets plain curve values, quaternions
// and 3x4 matrices share one comparison.
TEST(AnimCurves, TableOfCases)
{
    jade_test::JadeRun jade;
    // Sine and cosine of 45 degrees, the half angle of a 90 degree turn. Halfway between the two
    // frames the turn is 45 degrees, so z and w become sin and cos of 22.5 degrees, 0.3827 and
    // 0.9239.
    const float s45 = 0.70710678f;
    // Identity at frame 0, 90 degrees about z at frame 1.
    jade::AnimDatabase* turn = jade_test::load(rotationNode({0, 0}, {0, 0}, {0, s45}, {1, s45}).file());
    // Flags 0 and a default w of -32767 set up the default rotation case: (0, 0, 0, -1) must come
    // back negated, as the identity.
    jade::AnimDatabase* unflagged = jade_test::load(rotationNode({0}, {0}, {0}, {1}, -32767, 0).file());
    // w < 0 on the curve: the whole quaternion is negated.
    jade::AnimDatabase* negative = jade_test::load(rotationNode({0.6f}, {0}, {0}, {-0.8f}).file());
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(unflagged, nullptr);
    ASSERT_NE(negative, nullptr);
    // Borrowed from the databases, which therefore stay referenced until the table has run.
    const jade::AnimationBridge* bt = turn->_nodeBridge;
    const jade::AnimationBridge* bu = unflagged->_nodeBridge;
    const jade::AnimationBridge* bn = negative->_nodeBridge;

    struct Case {
        const char* what;
        std::function<std::vector<float>()> value;
        // Matrices are listed as three rows of four with the translation last in each row. It
        // stays (1, 2, 3) although the scale is 2, because the scale is applied before the
        // rotation and the translation last. Turned by 90 degrees about z, the upper rows become 0
        // -2 0 and 2 0 0.
        std::vector<float> expected;
    } cases[] = {
        {"hermite mid", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kCubic, 2, 5.0f)}; }, {0.5f}},
        {"hermite at keys", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kCubic, 2, 0.0f),
                                                           eval(animCurve::kFloatSpline, kCubic, 2, 10.0f)}; }, {0.0f, 1.0f}},
        {"hermite quarter", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kCubic, 2, 2.5f)}; }, {0.15625f}},
        {"hermite tangent", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kTangent, 2, 5.0f)}; }, {1.25f}},
        {"hermite negated tangent", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kTangentNeg, 2, 5.0f)}; }, {-1.25f}},
        {"linear d=1", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kLinear, 2, 9.0f)}; }, {0.0f}},
        {"linear d=0.5", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kLinear, 2, 9.5f)}; }, {0.5f}},
        {"linear d=5", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kLinear, 2, 5.0f)}; }, {-4.0f}},
        {"step holds", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kStep, 2, 0.0f),
                                                      eval(animCurve::kFloatSpline, kStep, 2, 9.99f)}; }, {0.0f, 0.0f}},
        {"wrap after last key", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kWrap, 2, 10.25f)}; }, {0.75f}},
        {"before first key", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kStep, 2, -3.0f)}; }, {0.0f}},
        {"one key", [] { return std::vector<float>{eval(animCurve::kFloatSpline, kOneKey, 1, 100.0f)}; }, {0.75f}},
        {"compact step key", [] { return std::vector<float>{eval(animCurve::kShortSpline, kCompactStep, 2, 5.0f),
                                                            eval(animCurve::kShortSpline, kCompactStep, 2, 9.0f)}; }, {1.0f, 1.0f}},
        {"compact before step", [] { return std::vector<float>{eval(animCurve::kShortSpline, kCompactStep, 2, 2.0f)}; }, {1.0f}},
        {"compact -32767", [] { return std::vector<float>{eval(animCurve::kShortSpline, kCompactStep, 2, 10.0f)}; }, {-1.0f}},
        {"compact cubic mid", [] { return std::vector<float>{eval(animCurve::kShortSpline, kCompactCubic, 2, 5.0f)}; }, {0.5f}},
        {"samples", [] { return std::vector<float>{eval(animCurve::kFloatSamples, kSamples, 3, 1.5f),
                                                   eval(animCurve::kFloatSamples, kSamples, 3, 2.5f),
                                                   eval(animCurve::kFloatSamples, kSamples, 3, 3.0f),
                                                   eval(animCurve::kFloatSamples, kSamples, 3, 2.0f)}; }, {15.0f, 10.0f, 0.0f, 20.0f}},
        {"samples clamped", [] { return std::vector<float>{eval(animCurve::kFloatSamples, kSamples, 3, 1e9f),
                                                           eval(animCurve::kFloatSamples, kSamples, 3, -5.0f)}; }, {0.0f, 0.0f}},
        {"short samples", [] { return std::vector<float>{eval(animCurve::kShortSamples, kShortSamples, 3, 1.0f),
                                                         eval(animCurve::kShortSamples, kShortSamples, 3, 1.5f)}; }, {1.0f, 0.0f}},
        {"rotation on a whole frame", [&] { return quatOf(bt->getRotation(0, 1.0f, false)); }, {0, 0, s45, s45}},
        {"rotation below epsilon", [&] { return quatOf(bt->getRotation(0, 1e-8f, false)); }, {0, 0, 0, 1}},
        {"rotation slerp half", [&] { return quatOf(bt->getRotation(0, 0.5f, false)); }, {0, 0, 0.38268343f, 0.92387953f}},
        {"rotation flip identity", [&] { return quatOf(bt->getRotation(0, 0.0f, true)); }, {0, 1, 0, 0}},
        {"rotation default w<0", [&] { return quatOf(bu->getRotation(0, 0.0f, false)); }, {0, 0, 0, 1}},
        {"rotation curve w<0", [&] { return quatOf(bn->getRotation(0, 0.0f, false)); }, {-0.6f, 0, 0, 0.8f}},
        {"node matrix T R S", [&] { agate::Matrix34 m = bu->getNodeMatrix(0, 0.0f); return std::vector<float>(m.m, m.m + 12); },
         {2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3}},
        {"node matrix turned", [&] { agate::Matrix34 m = bt->getNodeMatrix(0, 1.0f); return std::vector<float>(m.m, m.m + 12); },
         {0, -2, 0, 1, 2, 0, 0, 2, 0, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> got = c.value();
        // Fatal on a mismatch, since the loop below indexes both lists by the size of the first.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 2e-4f) << "component " << i;
    }
    turn->release();
    unflagged->release();
    negative->release();
}

TEST(AnimCurves, PolynomialSineFollowsTheSine)
{
    // The step 0.125 is exact in binary, so the loop lands on both ends. The range spans about
    // three periods, so arguments well outside -pi to pi are covered too.
    for (float x = -10.0f; x <= 10.0f; x += 0.125f)
        EXPECT_NEAR(jade::util::fastSin(x), std::sin(x), 1e-5f) << x;
}
