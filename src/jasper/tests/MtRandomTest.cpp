// Tests of the Mersenne twister against the standard library's mt19937 and the reference outputs.
#include "jasper/util/MtRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using jasper::util::MtRandom;

TEST(MtRandomTest, SeededSequenceMatchesStdMt19937)
{
    for (std::uint32_t seed : {5489u, 1u, 0u, 0xFFFFFFFFu, 19650218u}) {
        MtRandom mt(seed);
        std::mt19937 reference(seed);
        for (int n = 0; n < 5000; ++n) // across several state regenerations
            ASSERT_EQ(mt.next(), reference()) << "seed " << seed << " draw " << n;
    }
    MtRandom mt;
    mt.seed(5489u);
    EXPECT_EQ(mt.next(), 3499211612u);
    EXPECT_EQ(mt.next(), 581869302u);
    // The 10,000th output of the default seed, fixed by the C++ standard.
    MtRandom tenThousand(5489u);
    for (int n = 1; n < 10000; ++n)
        tenThousand.next();
    EXPECT_EQ(tenThousand.next(), 4123659995u);
}

TEST(MtRandomTest, ArraySeedMatchesTheReferenceOutput)
{
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    MtRandom mt;
    mt.seedByArray(key, 4);
    // The first outputs of the reference mt19937ar test.
    const std::uint32_t expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (std::uint32_t value : expected)
        EXPECT_EQ(mt.next(), value);

}

TEST(MtRandomTest, ProcessInstanceStartsSeededWithOne)
{
    // A fresh process: this one's instance may have been drawn from already
    // (other tests, or --gtest_repeat).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::mt19937 reference(1u);
            std::_Exit(MtRandom::getInstance().next() == reference() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
