// The NIC check over the real network-process client against the simulated network process.
#include "ServerFixture.h"


#include "platform/PfNetProbe.h"
#include "platform/PfNetwork.h"
#include "win32/Time.h"

using pfsim::Reply;
using pfsim::Request;
using pfsim::Service;

namespace {

class NicOverClient : public pftest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        pfNetworkExit();
        ASSERT_EQ(pfNetworkInit(), PF_OK);
        NicProbeAttach(&record);
    }
    void TearDown() override
    {
        NicProbeAttach(nullptr);
        pfNetworkExit();
        ServerTest::TearDown();
    }
    // Frames of the platform-library context: the client's update, then the check's phase.
    void runUntilFinished(std::uint32_t check)
    {
        for (int frame = 0; frame < 3000; ++frame) {
            pfNetworkUpdate();
            NicProbeRunPhase(nicProbePfNetwork());
            std::uint32_t c = check, status = 0;
            if (NicProbeGetStatus(&c, &status) == NIC_PROBE_OK && status == 3)
                return;
            Sleep(1);
        }
        ADD_FAILURE() << "check " << check << " did not finish";
    }
    NicProbeRecord record{};
};

TEST_F(NicOverClient, SettingsChainAndRenewal)
{
    server->setHandler([](Service, const Request& q) -> std::optional<Reply> {
        const std::string& r = *q.value("request");
        if (r == "query_dhcp_status")
            return Reply::text("response=query_dhcp_status&result=0&dhcp_status=3");
        if (r == "query_nic_status")
            return Reply::text("response=query_nic_status&result=0&status=1&ip_address=192.168.1.20"
                               "&subnetmask=255.255.255.0&gateway=192.168.1.1");
        if (r == "update_dhcp_status")
            return Reply::text("response=update_dhcp_status&result=0");
        return std::nullopt;
    });
    ASSERT_EQ(NicProbeRequest(1), NIC_PROBE_OK);
    runUntilFinished(1);
    std::uint32_t outcome = 0;
    ASSERT_EQ(NicProbeGetOutcome(1, &outcome), NIC_PROBE_OK);
    EXPECT_EQ(outcome, 1u); // the chain ended early: settings came with the NIC status
    std::uint32_t words[6] = {};
    ASSERT_EQ(NicProbeGetProperty(words, nicProbePfNetwork()), NIC_PROBE_OK);
    EXPECT_EQ(words[0], 1u); // DHCP
    EXPECT_EQ(words[1], inet_addr("192.168.1.20"));
    EXPECT_EQ(words[3], inet_addr("192.168.1.1"));

    ASSERT_EQ(NicProbeRequest(2), NIC_PROBE_OK);
    runUntilFinished(2);
    ASSERT_EQ(NicProbeGetOutcome(2, &outcome), NIC_PROBE_OK);
    EXPECT_EQ(outcome, 1u);
    const auto log = server->requests(Service::Network);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "request=update_dhcp_status&if=0&status=5");
}

TEST_F(NicOverClient, DhcpNotReadyGivesItsOutcome)
{
    server->setHandler([](Service, const Request& q) -> std::optional<Reply> {
        if (*q.value("request") == "query_dhcp_status")
            return Reply::text("response=query_dhcp_status&result=0&dhcp_status=1");
        return std::nullopt;
    });
    ASSERT_EQ(NicProbeRequest(1), NIC_PROBE_OK);
    runUntilFinished(1);
    std::uint32_t outcome = 0;
    ASSERT_EQ(NicProbeGetOutcome(1, &outcome), NIC_PROBE_OK);
    EXPECT_EQ(outcome, 9u); // -10, the lease is not there yet
    std::uint32_t words[6];
    EXPECT_EQ(NicProbeGetProperty(words, nicProbePfNetwork()), 8); // -5: no valid settings
}

} // namespace
