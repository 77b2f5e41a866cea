// The network monitor's phases, the NIC check's owner, the medal-bank name query and reachability check.
#include "cabinet/NetworkMonitor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "win32/DnsQuery.h"
#include "win32/IcmpSocket.h"

namespace {

// The network process as the NIC check sees it: settings requests complete after a few updates.
struct FakeNetworkClient {
    static inline int busyUpdates = 0;
    static inline std::uint32_t ip = 0;
    static inline int requests = 0;
    static std::int32_t getResult()
    {
        if (busyUpdates > 0) {
            --busyUpdates;
            return busyUpdates != 0 ? 1 : ip != 0 ? 2 : -10; // no lease yet: the chain ends early
        }
        return 0;
    }
    static std::int32_t requestProperty(std::int32_t)
    {
        ++requests;
        busyUpdates = 3;
        return 0;
    }
    static std::int32_t renew(std::int32_t) { return 0; }
    static std::int32_t property(std::uint32_t out[6])
    {
        std::memset(out, 0, 6 * sizeof(std::uint32_t));
        out[1] = ip;
        return ip != 0 ? 0 : -5;
    }
};
const NicProbeNetwork kClient{FakeNetworkClient::getResult, FakeNetworkClient::requestProperty,
                              FakeNetworkClient::renew, FakeNetworkClient::property};

class Zone final : public win32::DnsResolver {
public:
    long resolve(const char* name, WORD type, win32::DnsAnswer* out, unsigned, unsigned* count) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        gate.wait(lock, [&] { return open; });
        *count = 0;
        auto it = hosts.find(name);
        if (it == hosts.end() || type != DNS_TYPE_A)
            return DNS_ERROR_RCODE_NAME_ERROR;
        std::memset(out, 0, sizeof *out);
        out->type = DNS_TYPE_A;
        out->section = DnsSectionAnswer;
        out->ipv4 = inet_addr(it->second.c_str());
        *count = 1;
        return 0;
    }
    void setOpen(bool on)
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = on;
        gate.notify_all();
    }
    std::mutex mutex;
    std::condition_variable gate;
    bool open = true;
    std::map<std::string, std::string> hosts;
};

class NetworkChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        zone.hosts["medalbank.lan"] = "192.168.1.20";
        zone.hosts["cardserver.lan"] = "192.168.1.21";
        win32::setDnsResolver(&zone);
        FakeNetworkClient::ip = 0;
        FakeNetworkClient::requests = 0;
    }
    void TearDown() override
    {
        zone.setOpen(true);
        for (int i = 0; i < 200 && DnsProbeExit() == DNS_PROBE_PENDING; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        win32::setDnsResolver(nullptr);
    }
    Zone zone;
};

TEST_F(NetworkChecks, MonitorPassesItsPhasesOnceTheNicCheckHasTheSettings)
{
    app::PfLibNicCheck nic(kClient, 5);
    std::vector<std::string> lines;
    int lanEnabled = 0;
    app::NetworkMonitorHooks hooks;
    hooks.log = [&](const char* line) { lines.push_back(line); };
    hooks.enableLan = [&] { ++lanEnabled; };
    hooks.network = &kClient;
    app::NetworkMonitor monitor(1, 120, 120, 600, "medalbank.lan", "cardserver.lan", hooks);
    app::DNSResolveMedalBank resolver; // brings the DNS resolver up
    ASSERT_EQ(monitor.start(), 0);
    EXPECT_EQ(monitor.currentPhase(), app::NetworkMonitor::CheckingNicWait);
    for (int i = 0; i < 5; ++i) {
        nic.update();
        resolver.update();
        monitor.update();
    }
    EXPECT_EQ(monitor.currentPhase(), app::NetworkMonitor::CheckingNic); // no settings yet
    FakeNetworkClient::ip = inet_addr("192.168.1.50");
    for (int i = 0; i < 40 && !monitor.hasPassedInterfaceCheck(); ++i) {
        nic.update();
        resolver.update();
        monitor.update();
    }
    ASSERT_EQ(monitor.currentPhase(), app::NetworkMonitor::Dns);
    EXPECT_EQ(NicProbeGetState(), 1u);
    EXPECT_EQ(lanEnabled, 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CHECKING NIC (120)");
    EXPECT_EQ(lines[1], "CHECKING NIC WAIT -> CHECKING NIC");
    for (int i = 0; i < 400 && !monitor.isCardServerResolved(); ++i) {
        monitor.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(monitor.isCardServerResolved());
    ASSERT_EQ(monitor.dnsEntries().size(), 2u);
    EXPECT_EQ(monitor.dnsEntries()[0].host, "medalbank.lan");
    monitor.stop();
    EXPECT_FALSE(monitor.isCardServerResolved());
}

TEST_F(NetworkChecks, UnusableAddressStopsInBadIp)
{
    app::PfLibNicCheck nic(kClient, 5);
    app::NetworkMonitorHooks hooks;
    hooks.network = &kClient;
    app::NetworkMonitor monitor(0, 0, 120, 600, "medalbank.lan", "cardserver.lan", hooks);
    monitor.start();
    FakeNetworkClient::ip = inet_addr("169.254.3.4"); // a link-local fallback: no DHCP answer
    for (int i = 0; i < 40; ++i) {
        nic.update();
        monitor.update();
    }
    EXPECT_EQ(monitor.currentPhase(), app::NetworkMonitor::BadIp);
}

TEST_F(NetworkChecks, MedalBankNameResolvesAndGivesUpAfterNineHundredPolls)
{
    app::DNSResolveMedalBank resolver;
    resolver.update(); // brings the resolver up
    ASSERT_EQ(resolver.getState(), 1);
    resolver.start("medalbank.lan");
    for (int i = 0; i < 500 && resolver.getAddress() == 0; ++i) {
        resolver.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(resolver.getAddress(), inet_addr("192.168.1.20"));
    EXPECT_EQ(resolver.getState(), 1);

    // An unanswered query: the resolver hangs until the test lets it go.
    zone.setOpen(false);
    resolver.start("medalbank.lan");
    int polls = 0;
    resolver.update();
    while (resolver.getState() == 2 && polls < 2000) {
        resolver.update();
        ++polls;
    }
    EXPECT_EQ(resolver.getState(), 1);
    EXPECT_EQ(polls, 901); // 900 unanswered polls, then it gives up
    EXPECT_EQ(resolver.getAddress(), 0u);
    zone.setOpen(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    resolver.start("cardserver.lan"); // started again, it answers
    for (int i = 0; i < 500 && resolver.getAddress() == 0; ++i) {
        resolver.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(resolver.getAddress(), inet_addr("192.168.1.21"));
}

// Another name's completed query (the monitor's card-server name) does not keep
// the medal-bank query from giving up.
TEST_F(NetworkChecks, MedalBankGiveUpHoldsWhenAnotherNameHasCompleted)
{
    app::DNSResolveMedalBank resolver;
    resolver.update();
    ASSERT_EQ(resolver.getState(), 1);
    ASSERT_EQ(DnsProbeRequest("cardserver.lan", DNS_FAMILY_IPV4), DNS_PROBE_OK); // queued
    std::uint32_t status[4] = {};
    for (int i = 0; i < 2000 && status[2] == 0; ++i) {
        DnsProbePoll();
        DnsProbeGetStatus(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(status[2], 0u); // completed, its result not yet taken
    zone.setOpen(false);
    resolver.start("medalbank.lan");
    resolver.update();
    int polls = 0;
    while (resolver.getState() == 2 && polls < 2000) {
        resolver.update();
        ++polls;
    }
    EXPECT_EQ(resolver.getState(), 1);
    EXPECT_EQ(polls, 901);
    EXPECT_EQ(resolver.getAddress(), 0u);
}

// A name still pending when the DNS phase's timer ends is taken when it is answered.
TEST_F(NetworkChecks, NamePendingAtTheEndOfTheDnsTimerStillResolves)
{
    app::PfLibNicCheck nic(kClient, 5);
    app::NetworkMonitorHooks hooks;
    hooks.network = &kClient;
    app::NetworkMonitor monitor(0, 120, 0, 600, "medalbank.lan", "cardserver.lan", hooks); // DNS timer 0 s
    app::DNSResolveMedalBank resolver; // brings the DNS resolver up
    FakeNetworkClient::ip = inet_addr("192.168.1.50");
    zone.setOpen(false);
    ASSERT_EQ(monitor.start(), 0);
    for (int i = 0; i < 40 && monitor.currentPhase() != app::NetworkMonitor::Dns; ++i) {
        nic.update();
        resolver.update();
        monitor.update();
    }
    ASSERT_EQ(monitor.currentPhase(), app::NetworkMonitor::Dns);
    for (int i = 0; i < 20; ++i) // the timer runs out with both names pending
        monitor.update();
    EXPECT_FALSE(monitor.isCardServerResolved());
    zone.setOpen(true);
    for (int i = 0; i < 2000 && !monitor.isCardServerResolved(); ++i) {
        monitor.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(monitor.isCardServerResolved());
    monitor.stop();
}

// A medal-bank server one hop away, or a socket layer that refuses to open.
class OneHop final : public win32::IcmpSocketLayer {
public:
    int open() override { return failOpen ? -1 : 5; }
    bool setTtl(int, int) override { return true; }
    int writable(int) override { return 1; }
    int readable(int) override { return inbox.empty() ? 0 : 1; }
    int sendTo(int, const void* bytes, std::size_t length, std::uint32_t) override
    {
        std::vector<std::uint8_t> p(20, 0);
        p[0] = 0x45;
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        p.insert(p.end(), b, b + length);
        p[20] = 0; // echo reply
        inbox.push_back(p);
        return int(length);
    }
    int recvFrom(int, void* buffer, std::size_t capacity, std::uint32_t*) override
    {
        std::vector<std::uint8_t> p = inbox.front();
        inbox.erase(inbox.begin());
        std::memcpy(buffer, p.data(), std::min(capacity, p.size()));
        return int(p.size());
    }
    void close(int) override {}
    DWORD now() override { return clock += 10; }
    bool failOpen = false;
    DWORD clock = 0;
    std::vector<std::vector<std::uint8_t>> inbox;
};

TEST(CheckConnectMedalBank, ReachableAndBackToIdleAfterAFailedProbe)
{
    OneHop net;
    win32::setIcmpSocketLayer(&net);
    {
        app::CheckConnectMedalBank check;
        check.start(inet_addr("192.168.1.20"));
        for (int i = 0; i < 50 && !(check.getState() == 0 && i > 2); ++i)
            check.update();
        EXPECT_TRUE(check.isReachable());
        EXPECT_EQ(check.getState(), 0);

        // A probe that fails leaves the check idle with the server unreachable.
        net.failOpen = true;
        check.start(inet_addr("192.168.1.20"));
        for (int i = 0; i < 10; ++i)
            check.update();
        EXPECT_FALSE(check.isReachable());
        EXPECT_EQ(check.getState(), 0);
        net.failOpen = false;
        check.start(inet_addr("192.168.1.20"));
        for (int i = 0; i < 50; ++i)
            check.update();
        EXPECT_TRUE(check.isReachable());
    }
    EXPECT_EQ(HopProbeGetState(), HOP_STATE_NONE); // destruction ended the probe
    win32::setIcmpSocketLayer(nullptr);
}

} // namespace
