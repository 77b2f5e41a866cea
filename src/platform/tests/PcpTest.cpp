// The PCP client: request lines, the line rules, reply parsing, and live exchanges with the simulated services.
#include "ServerFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "../ServiceClient_c.h" // the blocking open's retry rule
#include "platform/Pcp.h"
#include "win32/Time.h"

using pftest::ServerTest;
using pfsim::Reply;
using pfsim::Service;

namespace {

PcpRecvMessage parse(const std::string& line)
{
    PcpRecvMessage m;
    EXPECT_GE(pcppChangeRequest(line.data(), std::uint32_t(line.size()), &m), 0) << line;
    return m;
}

std::string sent(const PcpSendPacket& p) { return std::string(p.text, p.length + 2); }

} // namespace

TEST(PcpLine, RequestItemsAreBuiltAndRefusedWhenTooLong)
{
    PcpSendPacket p;
    ASSERT_NE(pcppSetSendPacket(&p, "vzmaster.foreground.next", "1"), nullptr);
    ASSERT_NE(pcppAddSendPacket(&p, "size", "4"), nullptr);
    ASSERT_NE(pcppAddSendPacket(&p, "flag", nullptr), nullptr);
    EXPECT_EQ(sent(p), "vzmaster.foreground.next=1&size=4&flag\r\n");

    const std::string k(126, 'k');
    EXPECT_NE(pcppSetSendPacket(&p, k.c_str(), std::string(126, 'v').c_str()), nullptr); // 252 fits
    EXPECT_EQ(p.length, 253u);
    EXPECT_EQ(pcppSetSendPacket(&p, k.c_str(), std::string(127, 'v').c_str()), nullptr); // 253 does not
    EXPECT_EQ(p.length, 0u);

    ASSERT_NE(pcppSetSendPacket(&p, "a", std::string(240, 'x').c_str()), nullptr);
    const std::string before = sent(p);
    EXPECT_EQ(pcppAddSendPacket(&p, "bb", "cccccccc"), nullptr);
    EXPECT_EQ(sent(p), before); // the line already built stays intact
}

TEST(PcpLine, CheckRulesForRequestsAndResponses)
{
    struct Case {
        const char* line;
        int response;
        int expected;
    };
    const Case cases[] = {
        {"a=1&b=2\r\n", 0, 0},
        {" a = 1 &b\n", 0, 0},
        {"a=1\r", 1, 0},
        {"?\r\n", 1, 0},          // the unknown-request answer
        {"?\r\n", 0, -5},         // never sent
        {"a=?\r\n", 1, 0},        // a query value on the first, last item
        {"a=?&b=1\r\n", 1, -5},
        {"b=1&a=?\r\n", 1, -5},
        {"?=1\r\n", 1, -5},
        {"a=1=2\r\n", 1, -5},
        {"a b=1\r\n", 1, -5},
        {"a=1&&b\r\n", 1, -5},
        {"a=\r\n", 1, -5},
        {"a!=1\r\n", 1, -5},
        {"?x\r\n", 1, -5},
        {"path=C:\\dir/{x}#c#\r\n", 1, 0},
        {"a=1", 1, -5},           // no line end
    };
    for (const Case& c : cases)
        EXPECT_EQ(pcppCheckRecvMsg(c.line, std::uint32_t(std::strlen(c.line)), c.response), c.expected) << c.line;
}

TEST(PcpLine, ParseKeywordsValuesAndComments)
{
    PcpRecvMessage m = parse("a=1&a=2\r\n");
    EXPECT_STREQ(pcppGetCommand(&m, "a"), "2");
    m = parse("a=1&a&a=3\r\n");
    EXPECT_STREQ(pcppGetCommand(&m, "a"), "1"); // the walk stops at the item without a value
    m = parse("a\r\n");
    EXPECT_EQ(pcppGetCommand(&m, "a"), nullptr);
    m = parse("cmd=x#dropped text#&b = 2 #tail\r\n");
    EXPECT_EQ(m.count, 2);
    EXPECT_STREQ(pcppGetKeyword(&m, 0), "cmd");
    EXPECT_STREQ(pcppGetCommand(&m, "cmd"), "x");
    EXPECT_STREQ(pcppGetCommand(&m, "b"), "2");
    EXPECT_EQ(pcppGetKeyword(&m, 2), nullptr);

    std::string line = "k0";
    for (int i = 1; i < 64; ++i)
        line += "&k" + std::to_string(i);
    m = parse(line + "\r\n");
    EXPECT_EQ(m.count, 64);
    EXPECT_STREQ(pcppGetKeyword(&m, 63), "k63");
    const std::string tooMany = line + "&k64\r\n";
    EXPECT_LT(pcppChangeRequest(tooMany.data(), std::uint32_t(tooMany.size()), &m), 0);
    // The bytes consumed include the line end, and stop there.
    const std::string two = "a=1\r\n>";
    EXPECT_EQ(pcppChangeRequest(two.data(), std::uint32_t(two.size()), &m), 5);
}

TEST_F(ServerTest, BlockingExchangeOnTheWire)
{
    PcpStream s;
    ASSERT_EQ(pcpaInitStream(&s), 0);
    ASSERT_EQ(pcpaOpenClient(&s, "127.0.0.1", port(Service::Master), 60000, PCP_WAIT_FOREVER), 0);
    for (int round = 0; round < 2; ++round) { // the second request waits for the prompt after the first reply
        ASSERT_NE(pcpaSetSendPacket(&s, "vzmaster.foreground.getcount", "2"), nullptr);
        ASSERT_EQ(pcpaSendRequest(&s, PCP_WAIT_FOREVER), 0);
        ASSERT_EQ(pcpaRecvResponse(&s, PCP_WAIT_FOREVER), 0);
        EXPECT_EQ(pcpaGetKeywordNum(&s), 2);
        EXPECT_STREQ(pcpaGetKeyword(&s, 0), "vzmaster.foreground.getcount");
        EXPECT_STREQ(pcpaGetCommand(&s, "count"), "1");
    }
    EXPECT_EQ(server->requests(Service::Master),
              (std::vector<std::string>{"vzmaster.foreground.getcount=2", "vzmaster.foreground.getcount=2"}));
    EXPECT_EQ(pcpaIsBusy(&s, 0), PCPA_IDLE);
    pcpaClose(&s);
    EXPECT_EQ(pcpaIsBusy(nullptr, 0), PCPA_ERR_STREAM);
}

TEST_F(ServerTest, SplitRepliesAreAssembledButTheRestMustComeWithinASecond)
{
    Reply split;
    split.segments = {"vzmaster.foreground.get", "count=2&co", "unt=7"};
    split.gapMs = 50;
    server->addRule(Service::Master, "vzmaster.foreground.getcount", split, 1);
    Reply slow;
    slow.segments = {"vzmaster.foreground.getcount=2", "&count=1"};
    slow.gapMs = 1500;
    server->addRule(Service::Master, "vzmaster.foreground.getcount", slow, 1);

    PcpStream s;
    ASSERT_EQ(pcpaInitStream(&s), 0);
    ASSERT_EQ(pcpaOpenClient(&s, "127.0.0.1", port(Service::Master), 60000, PCP_WAIT_FOREVER), 0);
    pcpaSetSendPacket(&s, "vzmaster.foreground.getcount", "2");
    ASSERT_EQ(pcpaSendRequest(&s, PCP_WAIT_FOREVER), 0);
    ASSERT_EQ(pcpaRecvResponse(&s, PCP_WAIT_FOREVER), 0);
    EXPECT_STREQ(pcpaGetCommand(&s, "count"), "7");

    pcpaSetSendPacket(&s, "vzmaster.foreground.getcount", "2");
    ASSERT_EQ(pcpaSendRequest(&s, PCP_WAIT_FOREVER), 0);
    EXPECT_EQ(pcpaRecvResponse(&s, PCP_WAIT_FOREVER), PCPA_ERR_LINE_TIMEOUT);
    // The connection was closed: the next send has nothing to send on.
    pcpaSetSendPacket(&s, "vzmaster.foreground.getcount", "2");
    EXPECT_LT(pcpaSendRequest(&s, PCP_WAIT_FOREVER), 0);
    pcpaClose(&s);
}

TEST_F(ServerTest, WaitZeroReturnsBusyAndIsBusyCompletes)
{
    server->setPromptDelay(Service::Master, 100);
    Reply late = Reply::text("vzmaster.foreground.getcount=2&count=3");
    late.delayMs = 100;
    server->addRule(Service::Master, "vzmaster.foreground.getcount", late);
    PcpStream s;
    ASSERT_EQ(pcpaInitStream(&s), 0);
    EXPECT_EQ(pcpaOpenClient(&s, "127.0.0.1", port(Service::Master), 60000, 0), PCPA_BUSY);
    std::int32_t r = PCPA_BUSY;
    for (int i = 0; i < 500 && r == PCPA_BUSY; ++i) {
        Sleep(2);
        r = pcpaIsBusy(&s, 0);
    }
    ASSERT_EQ(r, 0);
    pcpaSetSendPacket(&s, "vzmaster.foreground.getcount", "2");
    ASSERT_EQ(pcpaSendRequest(&s, 0), 0);
    EXPECT_EQ(pcpaRecvResponse(&s, 0), PCPA_BUSY);
    for (r = PCPA_BUSY; r == PCPA_BUSY;) {
        Sleep(2);
        r = pcpaIsBusy(&s, 0);
    }
    ASSERT_EQ(r, 0);
    EXPECT_STREQ(pcpaGetCommand(&s, "count"), "3");
    EXPECT_EQ(pcpaIsBusy(&s, 0), PCPA_IDLE);
    pcpaClose(&s);
}

TEST_F(ServerTest, BinarySendNeedsTheDollarAcknowledgement)
{
    PcpStream s;
    ASSERT_EQ(pcpaInitStream(&s), 0);
    ASSERT_EQ(pcpaOpenClient(&s, "127.0.0.1", port(Service::Master), 60000, PCP_WAIT_FOREVER), 0);
    for (bool dollar : {true, false}) {
        Reply r = Reply::text("vzmaster.foreground.next=1&size=5&port={port}");
        r.binary = Reply::Binary::Receive;
        r.receiveSize = 5;
        r.ackWithoutDollar = !dollar;
        server->addRule(Service::Master, "vzmaster.foreground.next", r, 1);
        pcpaSetSendPacket(&s, "vzmaster.foreground.next", "1");
        pcpaAddSendPacket(&s, "size", "5");
        ASSERT_EQ(pcpaSendRequest(&s, PCP_WAIT_FOREVER), 0);
        ASSERT_EQ(pcpaRecvResponse(&s, PCP_WAIT_FOREVER), 0);
        std::uint32_t dataPort = std::uint32_t(std::atoi(pcpaGetCommand(&s, "port")));
        ASSERT_EQ(pcpaOpenBinaryClient(&s, std::uint16_t(dataPort), PCP_WAIT_FOREVER), 0);
        ASSERT_EQ(pcpaSetSendBinaryBuffer(&s, "hello", 5), 0);
        EXPECT_EQ(pcpaSendBinary(&s, PCP_WAIT_FOREVER), dollar ? 0 : PCPA_ERR_NO_ACK);
        pcpaCloseBinary(&s);
        const auto got = server->lastBinary(Service::Master);
        EXPECT_EQ(std::string(got.begin(), got.end()), "hello");
    }
    PcpStream fresh;
    ASSERT_EQ(pcpaInitStream(&fresh), 0);
    EXPECT_EQ(pcpaSendBinary(&fresh, 0), PCPA_ERR_NO_BINARY_BUFFER);
    pcpaClose(&s);
}

TEST_F(ServerTest, BinaryReceiveEndsWhenTheSenderCloses)
{
    Reply r = Reply::text("response=get&result=success&port={port}&size=6");
    r.binary = Reply::Binary::Send;
    r.sendData = {'p', 'a', 'y', 'l', 'o', 'd'};
    server->addRule(Service::Installer, "request", r);
    PcpStream s;
    ASSERT_EQ(pcpaInitStream(&s), 0);
    ASSERT_EQ(pcpaOpenClient(&s, "127.0.0.1", port(Service::Installer), 60000, PCP_WAIT_FOREVER), 0);
    pcpaSetSendPacket(&s, "request", "get");
    ASSERT_EQ(pcpaSendRequest(&s, PCP_WAIT_FOREVER), 0);
    ASSERT_EQ(pcpaRecvResponse(&s, PCP_WAIT_FOREVER), 0);
    char buffer[6];
    ASSERT_EQ(pcpaSetRecvBinaryBuffer(&s, buffer, 6), 0);
    ASSERT_EQ(pcpaOpenBinaryClient(&s, std::uint16_t(std::atoi(pcpaGetCommand(&s, "port"))), PCP_WAIT_FOREVER), 0);
    EXPECT_EQ(pcpaRecvBinary(&s, PCP_WAIT_FOREVER), 0);
    EXPECT_EQ(std::string(buffer, 6), "paylod");
    pcpaCloseBinary(&s);
    pcpaClose(&s);
    Sleep(50);
    const auto log = server->requests(Service::Installer);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "ack:$");
}

TEST_F(ServerTest, RefusedConnectionIsRetriedUntilTheServiceListens)
{
    server->setRefusing(Service::Network, true);
    PcpStream s;
    ASSERT_EQ(pcpaInitStream(&s), 0);
    EXPECT_EQ(pcpaOpenClient(&s, "127.0.0.1", port(Service::Network), 60000, 200), PCPA_BUSY);
    server->setRefusing(Service::Network, false);
    EXPECT_EQ(pcpaIsBusy(&s, 3000), 0);
    pcpaClose(&s);
}


TEST(ServiceClient, BlockingOpenRetriesAMissingPromptOnlyABoundedNumberOfTimes)
{
    EXPECT_TRUE(pf::openExShouldRetry(0, PCPA_ERR_OPEN_PROMPT, 60000));
    EXPECT_TRUE(pf::openExShouldRetry(pf::kOpenExRetries - 2, PCPA_ERR_OPEN_PROMPT, 120000));
    EXPECT_FALSE(pf::openExShouldRetry(pf::kOpenExRetries - 1, PCPA_ERR_OPEN_PROMPT, 0));
    EXPECT_FALSE(pf::openExShouldRetry(0, PCPA_ERR_OPEN_PROMPT, pf::kOpenExTotalMs));
    EXPECT_FALSE(pf::openExShouldRetry(0, PCPA_ERR_CONNECT_TIMEOUT, 0)); // other failures end at once
}
