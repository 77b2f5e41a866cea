// The packet slot: one request outstanding at a time, what an answer's result code means, and the offline polls.
#include "FakeRelay.h"

#include "medalbank/CmdPacket.h"
#include "medalbank/Usr.h"

#include <gtest/gtest.h>

namespace {

TEST(CmdPacket, SecondPostFailsUntilTheAnswerIsTaken)
{
    mbtest::privateScope();
    mb::RefPtr<mb::com::shm::Usr> usr(new mb::com::shm::Usr);
    mb::com::CmdPacket slot(*usr);
    uint8_t packet[4096] = {};
    uint8_t answer[4096] = {};
    ASSERT_TRUE(slot.postRequest(1600, packet));
    EXPECT_FALSE(slot.postRequest(1600, packet));
    EXPECT_EQ(0u, slot.pollResponse(1600, answer));
    // The relay's answer: the response slot carries the request's sequence number.
    uint8_t* rs = const_cast<uint8_t*>(usr->responseSlot());
    mb::storeLe32(rs + mbtest::bank::Slot::CmdNo, 1600);
    mb::storeLe32(rs + mbtest::bank::Slot::Answered, 1);
    mb::storeLe32(rs + mbtest::bank::Slot::Packet + 8, 2);  // resCode 2
    EXPECT_EQ(2u, slot.pollResponse(1600, answer));
    EXPECT_EQ(0u, slot.pollResponse(1600, answer));  // taken once
    EXPECT_TRUE(slot.postRequest(1600, packet));
    EXPECT_EQ(1600u, mb::loadLe32(usr->requestSlot() + mbtest::bank::Slot::Packet));
    EXPECT_EQ(20u, mb::loadLe32(usr->requestSlot() + mbtest::bank::Slot::Packet + 44));  // body size
}

// A relay that left the error flag clear still hands over an answer whose result code is no answer:
// only 0 and 2 are answers, everything else fails the poll like the relay's own flag.
TEST(CmdPacket, ResultCodesOtherThanAnswersFailThePoll)
{
    mbtest::privateScope();
    mb::RefPtr<mb::com::shm::Usr> usr(new mb::com::shm::Usr);
    mb::com::CmdPacket slot(*usr);
    uint8_t packet[4096] = {};
    uint8_t answer[4096] = {};
    struct Case {
        uint32_t resCode, errorFlag, poll;
    };
    const Case cases[] = {{0, 0, 1}, {2, 0, 2}, {1, 0, 3}, {3, 0, 3}, {4, 0, 3}, {255, 0, 3}, {0, 1, 3}};
    uint8_t* rs = const_cast<uint8_t*>(usr->responseSlot());
    uint32_t sequence = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resCode);
        ASSERT_TRUE(slot.postRequest(1001, packet));
        mb::storeLe32(rs + mbtest::bank::Slot::CmdNo, 1001);
        mb::storeLe32(rs + mbtest::bank::Slot::Packet + 8, c.resCode);
        mb::storeLe32(rs + mbtest::bank::Slot::Extra, c.errorFlag);
        mb::storeLe32(rs + mbtest::bank::Slot::Answered, ++sequence);
        EXPECT_EQ(c.poll, slot.pollResponse(1001, answer));
        EXPECT_EQ(0u, slot.pollResponse(1001, answer));  // taken, also when it failed
    }
}

TEST(CmdPacket, OfflineModeAnswersEveryThirdPoll)
{
    mbtest::privateScope();
    mb::RefPtr<mb::com::shm::Usr> usr(new mb::com::shm::Usr);
    mb::storeLe32(usr->gameArea() + mbtest::bank::GameArea::OfflineWord, 1);
    mb::com::CmdPacket slot(*usr);
    uint8_t packet[4096] = {};
    uint8_t answer[4096] = {};
    EXPECT_TRUE(slot.postRequest(1001, packet));
    EXPECT_TRUE(slot.postRequest(1001, packet));
    std::vector<uint32_t> polls;
    for (int i = 0; i < 6; ++i)
        polls.push_back(slot.pollResponse(1001, answer));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 1, 0, 0, 1}), polls);
}

}  // namespace
