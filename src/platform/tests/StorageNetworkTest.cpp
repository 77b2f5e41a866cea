// The storage and network clients against the simulated services: status walks, busy limits, settings chains.
#include "ServerFixture.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/PfNetwork.h"
#include "platform/PfStorage.h"
#include "win32/Time.h"

using pfsim::Reply;
using pfsim::Request;
using pfsim::Service;

namespace {

std::atomic<std::uint64_t> g_micros{5000000000ULL};
std::uint64_t pftestClock() { return g_micros.fetch_add(100) + 100; }
void pftestAdvance(std::uint64_t seconds) { g_micros.fetch_add(seconds * 1000000); }

class ClientTest : public pftest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        pfStorageExit();
        pfNetworkExit();
        ASSERT_EQ(pfStorageInit(), PF_OK);
        ASSERT_EQ(pfNetworkInit(), PF_OK);
    }
    void TearDown() override
    {
        pfStorageExit();
        pfNetworkExit();
        ServerTest::TearDown();
    }
    // Runs the network client's frames until its result word is back to 0;
    // the last other value it showed (1 when the chain closed without one).
    PfResult runNetwork()
    {
        PfResult last = pfNetworkGetResult();
        for (int frame = 0; frame < 5000; ++frame) {
            pfNetworkUpdate();
            const PfResult now = pfNetworkGetResult();
            if (now == 0)
                break;
            last = now;
            Sleep(1);
        }
        return last;
    }
};

} // namespace

TEST_F(ClientTest, StorageCountWalksEveryStatusThenCounts)
{
    std::uint8_t count = 0;
    ASSERT_EQ(pfStorageGetStorageCount(&count, 0), PF_OK);
    EXPECT_EQ(count, 1);
    const auto log = server->requests(Service::Storage);
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0], "request=query_storage_status&id=0");
    EXPECT_EQ(log[7], "request=query_storage_status&id=7");
    EXPECT_EQ(log[8], "request=query_storage_count");
    EXPECT_EQ(server->connections(Service::Storage), 1u); // all on one connection

    server->clearLog();
    server->addRule(Service::Storage, "request", Reply::text("response=query_storage_status&result=invalid_parameter"), 1);
    ASSERT_EQ(pfStorageGetStorageCount(&count, 0), PF_OK); // stops walking at the first invalid one
    EXPECT_EQ(server->requests(Service::Storage).size(), 2u);
}

TEST_F(ClientTest, StorageCountTextsAndMountChecks)
{
    std::uint8_t count = 9;
    for (auto [text, want] : {std::pair{"0x2", 2}, std::pair{"2a", 0}, std::pair{"010", 8}}) {
        server->setHandler([text = std::string(text)](Service, const Request& q) -> std::optional<Reply> {
            if (*q.value("request") == "query_storage_count")
                return Reply::text("response=query_storage_count&result=success&count=" + text);
            return std::nullopt;
        });
        ASSERT_EQ(pfStorageGetStorageCount(&count, 0), PF_OK);
        EXPECT_EQ(count, want) << text;
    }
    server->setHandler(nullptr);
    EXPECT_EQ(pfStorageRequestMount(0, 'c', 0), PF_ERR_PARAM);
    EXPECT_EQ(pfStorageRequestMount(8, 'z', 0), PF_ERR_PARAM);
    server->clearLog();
    ASSERT_EQ(pfStorageRequestMount(0, 'z', 0), PF_OK);
    EXPECT_EQ(server->requests(Service::Storage),
              (std::vector<std::string>{"request=query_storage_status&id=0", "request=mount&id=0&letter=z"}));
    server->addRule(Service::Storage, "request", Reply::text("response=query_storage_status&result=success"), 1);
    server->addRule(Service::Storage, "request", Reply::text("response=mount&result=error&code=50"), 1);
    EXPECT_EQ(pfStorageRequestMount(0, 'z', 0), -9);
    server->addRule(Service::Storage, "request", Reply::unknown(), 1);
    EXPECT_EQ(pfStorageRequestMount(0, 'z', 0), PF_STORAGE_ERR_UNKNOWN);
}

TEST_F(ClientTest, StorageThatStaysBusyIsGivenUp)
{
    server->addRule(Service::Storage, "request", Reply::text("response=query_storage_status&result=busy"), 2);
    ASSERT_EQ(pfStorageRequestMount(0, 'z', 0), PF_OK); // busy twice, then ready
    EXPECT_EQ(server->requests(Service::Storage).size(), 4u);
    server->addRule(Service::Storage, "request", Reply::text("response=query_storage_status&result=busy"));
    EXPECT_EQ(pfStorageRequestMount(0, 'z', 0), PF_STORAGE_ERR_EXCHANGE);
    EXPECT_LE(server->requests(Service::Storage).size(), 4u + PF_STORAGE_BUSY_LIMIT);
}

TEST_F(ClientTest, NetworkSettingsOneByOne)
{
    server->setHandler([](Service, const Request& q) -> std::optional<Reply> {
        const std::string& r = *q.value("request");
        if (r == "query_dhcp_status")
            return Reply::text("response=query_dhcp_status&result=0&dhcp_status=3");
        if (r == "query_nic_status")
            return Reply::text("response=query_nic_status&result=0&status=0");
        if (r == "query_ip_address")
            return Reply::text("response=query_ip_address&result=0&ip_address=192.168.1.20");
        if (r == "query_subnetmask")
            return Reply::text("response=query_subnetmask&result=0&subnetmask=255.255.255.0");
        if (r == "query_gateway")
            return Reply::text("response=query_gateway&result=0&gateway=192.168.1.1");
        if (r == "query_primary_dns")
            return Reply::text("response=query_primary_dns&result=0&primary_dns=-");
        if (r == "query_secondary_dns")
            return Reply::text("response=query_secondary_dns&result=0");
        return std::nullopt;
    });
    PfNetworkProperty p{};
    ASSERT_EQ(pfNetworkRequestProperty(0), PF_OK);
    EXPECT_EQ(pfNetworkGetProperty(&p), PF_NETWORK_ERR_NOT_VALID);
    EXPECT_EQ(runNetwork(), PF_NETWORK_CHAIN_DONE);
    EXPECT_EQ(pfNetworkGetResult(), 0);
    ASSERT_EQ(pfNetworkGetProperty(&p), PF_OK);
    EXPECT_EQ(p.flags, 1u);
    EXPECT_EQ(p.address, inet_addr("192.168.1.20"));
    EXPECT_EQ(p.gateway, inet_addr("192.168.1.1"));
    EXPECT_EQ(p.primaryDns, 0u);
    EXPECT_EQ(p.secondaryDns, 0u);
    const auto log = server->requests(Service::Network);
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "request=query_dhcp_status&if=0");
    EXPECT_EQ(log[6], "request=query_secondary_dns&if=0");
}

TEST_F(ClientTest, NetworkShortChainAndFailures)
{
    server->setHandler([](Service, const Request& q) -> std::optional<Reply> {
        const std::string& r = *q.value("request");
        if (r == "query_dhcp_status")
            return Reply::text("response=query_dhcp_status&result=0&dhcp_status=0");
        if (r == "query_nic_status")
            return Reply::text("response=query_nic_status&result=0&status=1&ip_address=10.0.0.5&subnetmask=255.0.0.0");
        if (r == "update_dhcp_status")
            return Reply::text("response=update_dhcp_status&result=7");
        return std::nullopt;
    });
    ASSERT_EQ(pfNetworkRequestProperty(0), PF_OK);
    EXPECT_EQ(runNetwork(), PF_BUSY); // ended after two requests with the word still 1
    PfNetworkProperty p{};
    ASSERT_EQ(pfNetworkGetProperty(&p), PF_OK);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.address, inet_addr("10.0.0.5"));
    EXPECT_EQ(server->requests(Service::Network).size(), 2u);

    EXPECT_EQ(pfNetworkRequestRenewDhcp(0), -18); // result 7
    EXPECT_EQ(server->requests(Service::Network).back(), "request=update_dhcp_status&if=0&status=5");
    server->setHandler(nullptr);
    server->addRule(Service::Network, "request", Reply::text("response=query_dhcp_status&result=0&dhcp_status=2"));
    ASSERT_EQ(pfNetworkRequestProperty(0), PF_OK);
    EXPECT_EQ(runNetwork(), PF_NETWORK_ERR_DHCP);
    EXPECT_EQ(pfNetworkGetProperty(&p), PF_NETWORK_ERR_NOT_VALID);
}

TEST_F(ClientTest, AbsentServiceReportsTheConnectTimeoutOnce)
{
    pfNetworkExit();
    server->setRefusing(Service::Network, true);
    Sleep(150);
    pfiTimerSetSource(pftestClock, 1000000);
    ASSERT_EQ(pfNetworkInit(), PF_OK);
    ASSERT_EQ(pfNetworkRequestRenewDhcp(1), PF_OK);
    pfNetworkUpdate();
    EXPECT_EQ(pfNetworkGetResult(), PF_BUSY);
    pftestAdvance(61);
    PfResult seen = PF_BUSY;
    for (int i = 0; i < 100 && seen == PF_BUSY; ++i) {
        pfNetworkUpdate();
        seen = pfNetworkGetResult();
    }
    EXPECT_EQ(seen, PF_NETWORK_ERR_TIMEOUT);
    pfNetworkUpdate();
    EXPECT_EQ(pfNetworkGetResult(), 0);
    pfiTimerSetSource(nullptr, 0);
}
