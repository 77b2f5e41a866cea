// Shared routines: timer arithmetic, the sleep, CRC-32 against zlib, the debug print's buffer limits.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/PfCommon.h"

TEST(PfTimer, ElapsedArithmeticAndNullArguments)
{
    EXPECT_EQ(pfiTimerGet(nullptr), nullptr);
    const PfTimeval start = {5, 900000};
    const PfTimeval end = {7, 100000};
    EXPECT_EQ(pfiTimerElapsedSec(&start, &end), 1);
    EXPECT_EQ(pfiTimerElapsedUsec(&start, &end), 1200000);
    EXPECT_EQ(pfiTimerElapsedSec(nullptr, &end), -1);
    EXPECT_EQ(pfiTimerElapsedUsec(&start, nullptr), -1);

    PfTimeval a;
    PfTimeval b;
    ASSERT_EQ(pfiTimerGet(&a), &a);
    pfiTimerSleep(0); // one zero-length sleep
    pfiTimerSleep(3);
    pfiTimerGet(&b);
    EXPECT_GE(pfiTimerElapsedUsec(&a, &b), 3000);
    EXPECT_LT(a.microseconds, 1000000u);
}

// Bit by bit, straight from the reflected polynomial: independent of both tables.
static std::uint32_t crcBitwise(const std::uint8_t* p, std::size_t n, std::uint32_t crc)
{
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(PfCrc, MatchesZlibForAnyInputAndContinues)
{
    std::uint32_t table[256];
    pfiCrcMakeTable(table);
    std::mt19937 rng(7);
    for (int length : {1, 3, 28, 508, 4096}) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        for (auto& b : bytes)
            b = std::uint8_t(rng());
        const std::uint32_t ours = pfiCrcCalc(table, length, bytes.data(), 0);
        EXPECT_EQ(ours, std::uint32_t(crc32(0, bytes.data(), uInt(length)))) << length;
        EXPECT_EQ(ours, crcBitwise(bytes.data(), bytes.size(), 0)) << length;
        EXPECT_EQ(pfiCrcCalc(table, length, bytes.data(), 0xA5A5A5A5u),
                  crcBitwise(bytes.data(), bytes.size(), 0xA5A5A5A5u)) << length;
        // Continuing over a second part equals the CRC of the whole.
        const int half = length / 2;
        const std::uint32_t first = pfiCrcCalc(table, half, bytes.data(), 0);
        EXPECT_EQ(pfiCrcCalc(table, length - half, bytes.data() + half, first), ours);
    }
    EXPECT_EQ(pfiCrcCalc(table, 0, "x", 0x12345678u), 0x12345678u);
    EXPECT_EQ(pfiCrcCalc(table, -1, "x", 0xCAFEu), 0xCAFEu);
    EXPECT_EQ(pfiCrcCalc(table, 9, "123456789", 0), 0xCBF43926u); // the standard check value
}

namespace {
std::string g_received;
int receive(const char* text)
{
    g_received = text;
    return 42;
}
} // namespace

TEST(PfDebug, CallbackGetsTheTextCutAt1023)
{
    pfiDebugSetCallback(receive);
    const std::string longText(2000, 'x');
    EXPECT_EQ(pfiDebugPrintf("fn", 12, "%s", longText.c_str()), 42);
    EXPECT_EQ(g_received.size(), 1023u);
    EXPECT_EQ(g_received.substr(0, 12), "fn: Line12  ");
    EXPECT_EQ(pfiDebugPrintfRaw("%d!", 5), 42);
    EXPECT_EQ(g_received, "5!");
    pfiDebugSetCallback(nullptr);
}

TEST(PfDebug, StreamGetsTheWholeMessage)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    pfiDebugSetStream(f);
    const std::string longText(2000, 'y');
    pfiDebugPrintf("fn", 3, "%s\n", longText.c_str());
    pfiDebugSetStream(nullptr);
    std::fflush(f);
    EXPECT_EQ(std::ftell(f), long(std::string("fn: Line3  ").size() + 2001));
    std::fclose(f);
}
