// The master-process client against the simulated master: requests on the wire, reply rules, the exit hand-over.
#include "ServerFixture.h"

#include <string>
#include <vector>

#include "platform/PfMaster.h"
#include "win32/Time.h"

using pfsim::Reply;
using pfsim::Service;

namespace {

class MasterTest : public pftest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        pfMasterReset();
        ASSERT_EQ(pfMasterInit(), PF_OK);
    }
    void TearDown() override
    {
        pfMasterReset();
        ServerTest::TearDown();
    }
    void reply(const std::string& text) { server->addRule(Service::Master, text.substr(0, text.find('=')), Reply::text(text), 1); }
};

} // namespace

TEST_F(MasterTest, LifecycleAndArguments)
{
    EXPECT_EQ(pfMasterInit(), PF_ERR_ALREADY_INIT);
    std::uint32_t out = 0;
    EXPECT_EQ(pfMasterGetProcessCount(&out, 0, 0), PF_ERR_PARAM);
    EXPECT_EQ(pfMasterGetProcessCount(&out, 5, 0), PF_ERR_PARAM);
    EXPECT_EQ(pfMasterGetProcessCount(nullptr, 2, 0), PF_ERR_PARAM);
    EXPECT_EQ(server->connections(Service::Master), 0u);
    pfMasterReset();
    EXPECT_EQ(pfMasterGetResult(), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfMasterUpdate(), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfMasterGetProcessCount(&out, 2, 0), PF_ERR_NOT_INIT);
}

TEST_F(MasterTest, CountRepliesAreChecked)
{
    std::uint32_t out = 99;
    ASSERT_EQ(pfMasterGetProcessCount(&out, 3, 0), PF_OK);
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.foreground.getcount=3");

    struct Case {
        const char* reply;
        PfResult result;
    };
    for (const Case c : {Case{"vzmaster.foreground.getcount=2&count=1", PF_MASTER_ERR_EXCHANGE}, // another index
                         Case{"vzmaster.foreground.getcount=3&count=3x", PF_MASTER_ERR_EXCHANGE},
                         Case{"vzmaster.foreground.getcount=3", PF_MASTER_ERR_EXCHANGE},
                         Case{"vzmaster.foreground.getcount=3&count=4&code=3", -8},
                         Case{"vzmaster.foreground.getcount=3&code=9", PF_MASTER_ERR_CODE},
                         Case{"vzmaster.other=3&count=4", PF_MASTER_ERR_EXCHANGE}}) {
        server->addRule(Service::Master, "vzmaster.foreground.getcount", Reply::text(c.reply), 1);
        EXPECT_EQ(pfMasterGetProcessCount(&out, 3, 0), c.result) << c.reply;
    }
    server->addRule(Service::Master, "vzmaster.foreground.getcount", Reply::unknown(), 1);
    EXPECT_EQ(pfMasterGetProcessCount(&out, 3, 0), PF_MASTER_ERR_UNKNOWN);
}

TEST_F(MasterTest, FirstApplicationStart)
{
    std::uint32_t out = 7;
    reply("vzmaster.foreground.getcount=2&count=1");
    ASSERT_EQ(pfMasterGetFirstApplicationStart(&out, 0), PF_OK);
    EXPECT_EQ(out, 1u);
    reply("vzmaster.foreground.getcount=2&count=2");
    ASSERT_EQ(pfMasterGetFirstApplicationStart(&out, 0), PF_OK);
    EXPECT_EQ(out, 0u);
    out = 7;
    reply("vzmaster.foreground.getcount=1&count=0");
    ASSERT_EQ(pfMasterGetFirstApplicationStart(&out, 0), PF_OK);
    EXPECT_EQ(out, 7u); // not the answer to this question: nothing written
}

TEST_F(MasterTest, UsbReconnectRequestLine)
{
    std::uint32_t out = 9;
    ASSERT_EQ(pfMasterReconnectUsbDevice(&out, 0x0403, 0x6001, 0), PF_OK);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.reconnect.usb.device=0&status=2&vid=0403&pid=6001");
    reply("vzmaster.reconnect.usb.device=5");
    EXPECT_EQ(pfMasterReconnectUsbDevice(&out, 1, 2, 0), PF_MASTER_ERR_EXCHANGE);
}

TEST_F(MasterTest, AsynchronousRequestRunsOverUpdates)
{
    Reply late = Reply::text("vzmaster.foreground.getcount=4&count=6");
    late.delayMs = 50;
    server->addRule(Service::Master, "vzmaster.foreground.getcount", late, 1);
    std::uint32_t out = 0;
    ASSERT_EQ(pfMasterGetProcessCount(&out, 4, 1), PF_OK);
    EXPECT_EQ(pfMasterGetResult(), PF_BUSY);
    EXPECT_EQ(pfMasterGetProcessCount(&out, 4, 1), PF_BUSY); // one at a time
    int frames = 0;
    while (pfMasterGetResult() == PF_BUSY && frames < 2000) {
        ASSERT_EQ(pfMasterUpdate(), PF_OK);
        Sleep(1);
        ++frames;
    }
    EXPECT_EQ(pfMasterGetResult(), 0);
    EXPECT_EQ(out, 6u);
    pfMasterUpdate();
    std::uint32_t again = 0;
    EXPECT_EQ(pfMasterGetProcessCount(&again, 2, 0), PF_OK); // accepted after the close
}

TEST_F(MasterTest, ExitSendsTheMessageOverTheDataConnection)
{
    ASSERT_EQ(pfMasterExitA(1, "abc"), PF_OK);
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.foreground.next=1&size=4");
    const auto data = server->lastBinary(Service::Master);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
    EXPECT_EQ(pfMasterGetResult(), PF_ERR_NOT_INIT); // a successful exit ends the client

    ASSERT_EQ(pfMasterInit(), PF_OK);
    ASSERT_EQ(pfMasterExitA(0, "ignored"), PF_OK);
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.foreground.next=0");

    ASSERT_EQ(pfMasterInit(), PF_OK);
    EXPECT_EQ(pfMasterExitA(5, nullptr), PF_ERR_PARAM);
    EXPECT_EQ(pfMasterExitA(1, std::string(512, 'x').c_str()), PF_MASTER_ERR_MESSAGE);
    // Number 1 without a message still announces a size of 1 (the wide form converts).
    ASSERT_EQ(pfMasterExitW(1, nullptr), PF_OK);
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.foreground.next=1&size=1");

    ASSERT_EQ(pfMasterInit(), PF_OK);
    ASSERT_EQ(pfMasterExitW(1, u"\u00e9\u3042!"), PF_OK); // two, three and one bytes
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.foreground.next=1&size=7");
    EXPECT_EQ(server->lastBinary(Service::Master),
              (std::vector<std::uint8_t>{0xC3, 0xA9, 0xE3, 0x81, 0x82, '!', 0}));
}

TEST_F(MasterTest, ExitRetriesOnlyExchangeFailures)
{
    server->addRule(Service::Master, "vzmaster.foreground.next", Reply::text("vzmaster.foreground.next=2"), 3);
    ASSERT_EQ(pfMasterExitA(3, nullptr), PF_OK); // three mismatched answers, then the right one
    EXPECT_EQ(server->requests(Service::Master).size(), 4u);
    ASSERT_EQ(pfMasterInit(), PF_OK);
    server->addRule(Service::Master, "vzmaster.foreground.next", Reply::text("vzmaster.foreground.next=3&code=1"), 1);
    EXPECT_EQ(pfMasterExitA(3, nullptr), -6);
}
