// The medal-bank command table and header layout against the protocol's own numbers.
#include "com/MbPacket.h"

#include <gtest/gtest.h>

using namespace mb::com::packet;

// The game's request types carry their command's number and request size.
static_assert(C2S_GetFuncOpt::cmdNo == 100 && C2S_GetFuncOpt::size == 56);
static_assert(C2S_GetUsrData::cmdNo == 400 && C2S_GetUsrData::size == 176);
static_assert(C2S_GetMedalUsePermission::cmdNo == 1000 && C2S_GetMedalUsePermission::size == 84);
static_assert(C2S_DepositAndPay::cmdNo == 1001 && C2S_DepositAndPay::size == 108);
static_assert(C2S_SetBankLog::cmdNo == 1111 && C2S_SetBankLog::size == 1084);
static_assert(C2S_LockOpe::cmdNo == 1600 && C2S_LockOpe::size == 68);
static_assert(C2S_ComIdIcCardUpdate::cmdNo == 40010 && C2S_ComIdIcCardUpdate::size == 104);

TEST(MbPacketTest, EveryCommandHasItsSizes)
{
    struct Case {
        uint32_t cmdNo, request, response;
    };
    const Case cases[] = {
        {100, 56, 144}, {200, 56, 184}, {400, 176, 56}, {1000, 84, 96}, {1001, 108, 116},
        {1111, 1084, 48}, {1112, 1092, 48}, {1600, 68, 48}, {40010, 104, 48},
    };
    ASSERT_EQ(std::size(kCmdTable), std::size(cases));
    for (const Case& c : cases) {
        const CmdInfo* info = findCmd(c.cmdNo);
        ASSERT_NE(info, nullptr) << c.cmdNo;
        EXPECT_EQ(info->requestSize, c.request) << c.cmdNo;
        EXPECT_EQ(info->responseSize, c.response) << c.cmdNo;
    }
    EXPECT_EQ(findCmd(1), nullptr);
    EXPECT_EQ(findCmd(300), nullptr);
    EXPECT_EQ(MbPacketHeader::Size, 48u);
    EXPECT_EQ(MbPacketHeader::BodySize, 44u);
}

TEST(MbPacketTest, DataPhaseByCommandAndRegType)
{
    uint8_t request[108] = {};
    for (uint32_t cmd : {100u, 200u, 400u, 1000u})
        EXPECT_TRUE(hasDataPhase(cmd, request)) << cmd;
    for (uint32_t cmd : {1111u, 1112u, 1600u, 40010u})
        EXPECT_FALSE(hasDataPhase(cmd, request)) << cmd;
    const uint8_t regTypes[] = {0, 1, 2, 3};
    const bool expected[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        request[68] = regTypes[i];
        EXPECT_EQ(hasDataPhase(1001, request), expected[i]) << int(regTypes[i]);
    }
}
