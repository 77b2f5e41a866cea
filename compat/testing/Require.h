// Test aid: a test whose outside requirement (a GL context, a display, a tool) is missing.
#pragma once

#include <cstdlib>

#include <gtest/gtest.h>

// Skips the test on a developer's machine, but fails it where the environment
// promises every requirement (CI sets MS_REQUIRE_ALL=1), since CTest counts a
// skipped test as passed and a missing context would hide every drawing check.
#define MS_SKIP_UNLESS_REQUIRED(why)                                                                                 \
    do {                                                                                                           \
        if (std::getenv("MS_REQUIRE_ALL") != nullptr && std::getenv("MS_REQUIRE_ALL")[0] == '1')                   \
            FAIL() << (why) << " (MS_REQUIRE_ALL=1: this machine must provide it)";                               \
        GTEST_SKIP() << (why);                                                                                     \
    } while (0)
