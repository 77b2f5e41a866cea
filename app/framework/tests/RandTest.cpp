// Bit-exactness of the game generator against the independent reference model's vectors.
#include "framework/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GoldenVectors.h"

namespace {

std::vector<uint32_t> stateOf(const app::Rand& r)
{
    return {r.getState(), r.getState() + app::Rand::kStateWords};
}

TEST(RandGolden, OutputsAndStatesMatchReference)
{
    const auto streams = golden::load("next", 1);
    ASSERT_EQ(streams.size(), 7u);
    for (const auto& line : streams) {
        app::Rand r(static_cast<uint32_t>(line.numbers[0]));
        for (size_t i = 1; i < line.numbers.size(); ++i)
            ASSERT_EQ(r.next(), line.numbers[i]) << "seed " << line.numbers[0] << " output " << i - 1;
    }
    const auto states = golden::load("state1000", 1);
    const auto after = golden::load("after1000", 1);
    ASSERT_EQ(states.size(), 7u);
    ASSERT_EQ(after.size(), 7u);
    for (size_t s = 0; s < states.size(); ++s) {
        app::Rand r(static_cast<uint32_t>(states[s].numbers[0]));
        for (int i = 0; i < 1000; ++i)
            r.next();
        const std::vector<uint32_t> want(states[s].numbers.begin() + 1, states[s].numbers.end());
        EXPECT_EQ(stateOf(r), want);
        for (size_t i = 1; i < after[s].numbers.size(); ++i)
            EXPECT_EQ(r.next(), after[s].numbers[i]);
    }
}

TEST(RandGolden, BoundedDrawsMatchReferenceIncludingDrawCount)
{
    const auto lines = golden::load("below", 3);
    ASSERT_EQ(lines.size(), 28u);
    for (const auto& line : lines) {
        const auto seed = static_cast<uint32_t>(line.numbers[0]);
        const auto n = static_cast<uint32_t>(line.numbers[1]);
        const auto draws = line.numbers[2];
        app::Rand r(seed);
        for (size_t i = 3; i < line.numbers.size(); ++i) {
            const uint32_t v = r.nextBelow(n);
            ASSERT_EQ(v, line.numbers[i]) << "seed " << seed << " bound " << n << " value " << i - 3;
            if (n != 0) {
                ASSERT_LT(v, n);
            }
        }
        // The rejection rule consumed exactly as many raw draws as the model's.
        app::Rand raw(seed);
        for (uint64_t i = 0; i < draws; ++i)
            raw.next();
        EXPECT_EQ(stateOf(r), stateOf(raw)) << "seed " << seed << " bound " << n;
    }
}

TEST(RandGolden, SetStateClampsIndex)
{
    const auto lines = golden::load("setstate", 1);
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        uint32_t words[18];
        words[0] = static_cast<uint32_t>(line.numbers[0]);
        for (int i = 1; i < 18; ++i)
            words[i] = static_cast<uint32_t>(line.numbers[i]);
        app::Rand r(999);
        r.setState(words);
        EXPECT_EQ(r.getState()[0], words[0] < 17 ? words[0] : 0u);
        for (size_t i = 18; i < line.numbers.size(); ++i)
            EXPECT_EQ(r.next(), line.numbers[i]) << "index " << words[0];
    }
}

TEST(Rand, FirstOutputIsTemperedSeedAndIndexWraps)
{
    app::Rand r(0);
    EXPECT_EQ(r.next(), 0u);  // tempering keeps zero
    app::Rand s(1);
    EXPECT_EQ(s.next(), 0x00408091u);  // 1 after the four mixing steps
    for (int i = 1; i < 16; ++i)
        s.next();
    EXPECT_EQ(s.getState()[0], 16u);
    s.next();
    EXPECT_EQ(s.getState()[0], 0u);
}

TEST(Rand, BoundedDrawCosts)
{
    app::Rand r(77);
    const std::vector<uint32_t> before = stateOf(r);
    EXPECT_EQ(r.nextBelow(0), 0u);
    EXPECT_EQ(stateOf(r), before);  // no draw at all

    for (uint32_t n : {1u, 2u, 64u, 0x80000000u}) {
        const uint32_t index = r.getState()[0];
        r.nextBelow(n);
        EXPECT_EQ(r.getState()[0], (index + 1) % 17) << n;  // exactly one draw
    }
    // Near half of all draws are rejected below 2^31 + 1: some call takes
    // more than one draw, none takes more than five.
    int most = 0;
    for (int i = 0; i < 400; ++i) {
        const uint32_t index = r.getState()[0];
        r.nextBelow(0x80000001u);
        const int used = static_cast<int>((r.getState()[0] + 17 - index) % 17);
        most = std::max(most, used);
        ASSERT_GE(used, 1);
        ASSERT_LE(used, 5);
    }
    EXPECT_EQ(most, 5);
}

TEST(Rand, StateRoundTripResumesSequence)
{
    app::Rand a(123456789);
    for (int i = 0; i < 29; ++i)
        a.next();
    app::Rand b(1);
    b.setState(a.getState());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.next(), b.next());
}

}  // namespace

namespace {

// The plain rule with its two divisions, as the generator drew before it kept a
// reciprocal per bound: the same values and the same number of draws.
uint32_t dividingBelow(app::Rand& r, uint32_t n)
{
    if (n == 0)
        return 0;
    if ((n & (n - 1)) == 0)
        return r.next() & (n - 1);
    const uint64_t limit = 0x100000000ull - (0xFFFFFFFFu % n + 1);
    uint32_t v = 0;
    for (int tries = 0; tries < 5; ++tries) {
        v = r.next();
        if (v < limit)
            break;
    }
    return v % n;
}

TEST(Rand, BoundsTakenInTurnDrawAsTheDividingRule)
{
    // Bounds that share a slot of the bound cache (5, 9, 13, 0xFFFFFFFD), the largest,
    // one that rejects nearly half, small primes and a reel strip's length, taken in turn
    // so each draw may find its bound's slot held by another.
    const uint32_t bounds[] = {3, 5, 9, 13, 0xFFFFFFFDu, 0xFFFFFFFFu, 0x80000001u, 7, 262, 1000, 6, 37, 5};
    app::Rand fast(20261229);
    app::Rand plain(20261229);
    for (int round = 0; round < 2000; ++round) {
        for (uint32_t n : bounds) {
            ASSERT_EQ(fast.nextBelow(n), dividingBelow(plain, n)) << "bound " << n << " round " << round;
        }
    }
    EXPECT_EQ(stateOf(fast), stateOf(plain));
}

}  // namespace
