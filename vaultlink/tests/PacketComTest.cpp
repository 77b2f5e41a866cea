// The relay's command slot and TCP exchange, stepped in this process against the simulated server.
#include "CmdPacket.h"
#include "RelayFixture.h"
#include "ShmSys.h"
#include "com/Endian.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using namespace relaytest;
using mb::com::CmdPacket;
using mb::com::PacketCom;
using sim::medalbank::MedalBankServer;
using sim::medalbank::Script;
namespace bank = mb::shm::medalbank;

namespace {

class Capture : public mb::PrintBase {
public:
    void print(const char* text) override { out += text; }
    std::string out;
};

class PacketComTest : public ::testing::Test {
protected:
    PacketComTest() : sys(new mb::com::shm::Sys), capture(new Capture), packet(*sys, capture)
    {
        mb::storeLe32(sys->gameArea() + bank::GameArea::ServerAddress, scope.address);
        server = std::make_unique<MedalBankServer>(scope.address);
    }
    ~PacketComTest() override
    {
        server.reset();
    }

    uint8_t* requestSlot() { return sys->requestSlot(); }
    uint8_t* responseSlot() { return sys->responseSlot(); }

    // Places a request as the game would and steps the relay until it is answered.
    // Returns the milliseconds it took, or -1.
    int serve(const std::vector<uint8_t>& request, int ms = 9000)
    {
        uint8_t* rq = requestSlot();
        mb::storeLe32(rq + bank::Slot::CmdNo, get32(request.data()));
        std::memcpy(rq + bank::Slot::Packet, request.data(), request.size());
        const uint32_t sequence = mb::loadLe32(rq + bank::Slot::Sequence) + 1;
        mb::storeLe32(rq + bank::Slot::Sequence, sequence);
        const auto t0 = std::chrono::steady_clock::now();
        const auto end = t0 + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            packet.step();
            if (mb::loadLe32(responseSlot() + bank::Slot::Answered) == sequence && packet.getState() == 1)
                return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - t0)
                                            .count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    uint32_t errorFlag() { return mb::loadLe32(responseSlot() + bank::Slot::Extra); }
    const uint8_t* response() { return responseSlot() + bank::Slot::Packet; }

    Scope scope;
    std::unique_ptr<mb::com::shm::Sys> sys;
    mb::RefPtr<Capture> capture;
    CmdPacket packet;
    std::unique_ptr<MedalBankServer> server;
};

std::vector<uint8_t> usrDataRequest(uint32_t veinDataFlg = 0)
{
    std::vector<uint8_t> r = requestPacket(400, 176);
    std::fill(r.begin() + 48, r.end(), 0);
    put32(r, 116, veinDataFlg);
    return r;
}

}  // namespace

TEST_F(PacketComTest, SequenceNumberZeroIsAskedAgainAtOnce)
{
    ASSERT_TRUE(server->start());
    Script script;
    script.seqZeroReplies = 5;
    server->setScript(script);
    const int ms = serve(requestPacket(1111, 1084));
    ASSERT_GE(ms, 0);
    // Five busy waits between the repeats would take 5 s; half of that leaves room for a loaded machine.
    EXPECT_LT(ms, int(5 * PacketCom::BusyWait / 2)) << "no busy wait between the repeats";
    EXPECT_EQ(errorFlag(), 0u);
    EXPECT_EQ(server->exchanges().back().packets.size(), 7u);  // six sequence requests and the request
}

TEST_F(PacketComTest, RefusingSequenceReplyIsReportedAsFailure)
{
    ASSERT_TRUE(server->start());
    // First an answered command leaves its answer in the buffer.
    ASSERT_GE(serve(requestPacket(100, 56)), 0);
    ASSERT_EQ(get32(response()), 100u);
    Script script;
    script.seqResCode = 9;
    server->setScript(script);
    ASSERT_GE(serve(requestPacket(100, 56)), 0);
    EXPECT_EQ(packet.getErrorCode(), PacketCom::ErrorRefused);
    EXPECT_EQ(errorFlag(), 1u);
    for (uint32_t i = 0; i < 144; ++i)
        ASSERT_EQ(response()[i], 0) << "the earlier answer must not pass for this one";
}

// Only 0 and 2 answer a command; a result code the server ends the exchange with otherwise is a
// failure in the response slot, whichever phase it comes in.
TEST_F(PacketComTest, ResultCodesOtherThanAnswersFailTheExchange)
{
    ASSERT_TRUE(server->start());
    struct Case {
        uint32_t answerResCode, dataResCode, regType, flag;
    };
    const Case cases[] = {
        {0, 0, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 1}, {4, 0, 2, 1}, {255, 0, 1, 1}, {3, 0, 0, 1}, {2, 0, 0, 0},
        {0, 3, 1, 1}, {0, 4, 2, 1}, {0, 255, 1, 1}, {0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answerResCode << " " << c.dataResCode << " reg type " << c.regType);
        Script script;
        script.answerResCode = c.answerResCode;
        script.dataResCode = c.dataResCode;
        server->setScript(script);
        std::vector<uint8_t> transfer = requestPacket(1001, 108);
        put32(transfer, 68, c.regType);
        ASSERT_GE(serve(transfer), 0);
        EXPECT_EQ(errorFlag(), c.flag);
        EXPECT_EQ(packet.getErrorCode(), c.flag ? uint32_t(PacketCom::ErrorRefused) : 0u);
        // The header as the server sent it last.
        const bool data = c.answerResCode == 0 && c.regType != 0;
        EXPECT_EQ(get32(response() + 8), data ? c.dataResCode : c.answerResCode);
        // An answer header that is not 0 ends the exchange: no data request follows it.
        EXPECT_EQ(server->exchanges().back().packets.size(), data ? 3u : 2u);
    }
}

TEST_F(PacketComTest, DepositWithoutRegTypeAnswersHeaderOnlyOverAClearedBuffer)
{
    ASSERT_TRUE(server->start());
    std::vector<uint8_t> deposit = requestPacket(1001, 108);
    put32(deposit, 68, 1);
    ASSERT_GE(serve(deposit), 0);
    ASSERT_NE(response()[100], 0);  // the body of the data phase
    put32(deposit, 68, 0);
    ASSERT_GE(serve(deposit), 0);
    EXPECT_EQ(server->exchanges().back().packets.size(), 2u);
    EXPECT_EQ(get32(response()), 1001u);
    for (uint32_t i = 48; i < 116; ++i)
        ASSERT_EQ(response()[i], 0) << i;
}

TEST_F(PacketComTest, UserRecordsFillTheBufferUpToItsCapacity)
{
    ASSERT_TRUE(server->start());
    struct Case {
        uint32_t records, claimed, vein;
        bool fits;
    };
    const Case cases[] = {
        {34, 0xFFFFFFFF, 0, true},  // 56 + 34 * 116 = 4000
        {35, 0xFFFFFFFF, 0, false},  // 4116
        {5, 0xFFFFFFFF, 1, true},  // 56 + 5 * 728 = 3696
        {6, 0xFFFFFFFF, 1, false},
        // Counts whose 32-bit products wrap to small sizes: 37025581 * 116 = 2^32 + 100,
        // 5899681 * 728 = 2^32 + 472.
        {0, 37025581, 0, false},
        {0, 5899681, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        Script script;
        script.records = c.records;
        script.claimedRecords = c.claimed;
        script.chunk = c.records > 30 ? 500 : 0;  // split segments as well
        server->setScript(script);
        ASSERT_GE(serve(usrDataRequest(c.vein)), 0);
        EXPECT_EQ(errorFlag(), c.fits ? 0u : 1u);
        if (c.fits) {
            const uint32_t size = c.vein ? 728 : 116;
            EXPECT_EQ(get32(response() + 52), c.records);
            EXPECT_EQ(get32(response() + 56 + (c.records - 1) * size), 5000 + c.records - 1);
        } else {
            EXPECT_EQ(packet.getErrorCode(), PacketCom::ErrorOverflow);
            EXPECT_NE(capture->out.find("PacketCom::recv() overflow\n"), std::string::npos);
        }
    }
}

TEST_F(PacketComTest, BusyDataPhaseIsRetried)
{
    ASSERT_TRUE(server->start());
    Script script;
    script.dataBusy = 2;
    script.seqBusy = 1;
    server->setScript(script);
    ASSERT_GE(serve(requestPacket(1000, 84)), 2900);
    EXPECT_EQ(errorFlag(), 0u);
    EXPECT_EQ(server->exchanges().back().packets.size(), 6u);  // 2 sequence, request, 3 data requests
    EXPECT_EQ(get32(response() + 8), 0u);
}

TEST_F(PacketComTest, UnacceptedConnectionFailsAfterOneSecond)
{
    ASSERT_TRUE(server->start(/*listening=*/true, /*accepting=*/false));
    const int ms = serve(requestPacket(100, 56));
    ASSERT_GE(ms, 0);
    EXPECT_GE(ms, 950);
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(packet.getErrorCode(), PacketCom::ErrorConnect);
    EXPECT_NE(capture->out.find("PacketCom::error() no=2\n"), std::string::npos);
}

TEST_F(PacketComTest, SilentServerTimesOutTheReceive)
{
    ASSERT_TRUE(server->start());
    Script script;
    script.silent = true;
    server->setScript(script);
    const int ms = serve(requestPacket(1600, 68), 12000);
    ASSERT_GE(ms, 5900);
    EXPECT_EQ(packet.getErrorCode(), PacketCom::ErrorTimeout);
    EXPECT_NE(capture->out.find("PacketCom::error() no=4\n"), std::string::npos);
    EXPECT_EQ(errorFlag(), 1u);
}

TEST_F(PacketComTest, SplitSegmentsArriveWhole)
{
    ASSERT_TRUE(server->start());
    Script script;
    script.chunk = 7;
    server->setScript(script);
    ASSERT_GE(serve(requestPacket(200, 56)), 0);
    EXPECT_EQ(errorFlag(), 0u);
    const std::vector<uint8_t> expected = server->exchanges().back().sent.back();
    ASSERT_EQ(expected.size(), 184u);
    EXPECT_EQ(std::vector<uint8_t>(response(), response() + 184), expected);
}

TEST_F(PacketComTest, ResetDropsAnExchangeInProgress)
{
    ASSERT_TRUE(server->start());
    Script script;
    script.silent = true;
    server->setScript(script);
    EXPECT_EQ(serve(requestPacket(1600, 68), 300), -1);  // still waiting for the silent server
    // On a loaded machine the connection may still be opening: step until the request is out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(9);
    while (packet.getState() <= 1 && std::chrono::steady_clock::now() < end) {
        packet.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(packet.getState(), 1u);
    // A new link set-up realigns the slots and the next request is carried.
    packet.reset();
    server->setScript(Script{});
    const int ms = serve(requestPacket(1600, 68), 3000);
    ASSERT_GE(ms, 0);
    EXPECT_EQ(errorFlag(), 0u);
}
