// The network probes: NIC check phases, the DNS resolver over a fake resolver, the hop checker over fake sockets.
#include "platform/PfNetProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "win32/DnsQuery.h"
#include "win32/IcmpSocket.h"

namespace {

// ---- NIC check ----

struct FakeNetwork {
    static inline std::int32_t result = 0;
    static inline std::int32_t startResult = 0;
    static inline int propertyRequests = 0;
    static std::int32_t getResult() { return result; }
    static std::int32_t requestProperty(std::int32_t)
    {
        ++propertyRequests;
        return startResult;
    }
    static std::int32_t renew(std::int32_t) { return startResult; }
    static std::int32_t property(std::uint32_t out[6])
    {
        for (int i = 0; i < 6; ++i)
            out[i] = std::uint32_t(i);
        return 0;
    }
};
const NicProbeNetwork kNetwork{FakeNetwork::getResult, FakeNetwork::requestProperty, FakeNetwork::renew,
                               FakeNetwork::property};

TEST(NicProbe, PhasesRunARequestToItsOutcome)
{
    NicProbeAttach(nullptr);
    EXPECT_EQ(NicProbeRequest(1), NIC_PROBE_NO_RECORD);
    EXPECT_EQ(NicProbeGetState(), 0u);
    NicProbeRecord record{};
    NicProbeAttach(&record);
    EXPECT_EQ(record.phase, 1u);
    NicProbeRunPhase(&kNetwork); // 1 -> 2
    NicProbeRunPhase(&kNetwork); // step 3
    ASSERT_EQ(NicProbeRequest(1), NIC_PROBE_OK);
    EXPECT_EQ(NicProbeRequest(2), NIC_PROBE_BUSY);
    FakeNetwork::result = 1; // the client is still closing a previous exchange
    NicProbeRunPhase(&kNetwork);
    NicProbeRunPhase(&kNetwork);
    EXPECT_EQ(record.step, 1u);
    FakeNetwork::result = 0;
    FakeNetwork::propertyRequests = 0;
    NicProbeRunPhase(&kNetwork);
    EXPECT_EQ(FakeNetwork::propertyRequests, 1);
    std::uint32_t check = 0, status = 0;
    ASSERT_EQ(NicProbeGetStatus(&check, &status), NIC_PROBE_OK);
    EXPECT_EQ(check, 1u);
    EXPECT_EQ(status, 2u);
    FakeNetwork::result = 1;
    NicProbeRunPhase(&kNetwork);
    FakeNetwork::result = 2; // a complete settings chain
    NicProbeRunPhase(&kNetwork);
    std::uint32_t outcome = 0;
    ASSERT_EQ(NicProbeGetOutcome(1, &outcome), NIC_PROBE_OK);
    EXPECT_EQ(outcome, 2u);
    EXPECT_EQ(record.phase, 2u);
    EXPECT_EQ(record.requested, 0u);

    // A chain that ended early reads as outcome 1; a refused start keeps its code.
    FakeNetwork::result = 0;
    NicProbeRunPhase(&kNetwork);
    ASSERT_EQ(NicProbeRequest(1), NIC_PROBE_OK);
    NicProbeRunPhase(&kNetwork);
    NicProbeRunPhase(&kNetwork);
    NicProbeRunPhase(&kNetwork);
    ASSERT_EQ(NicProbeGetOutcome(1, &outcome), NIC_PROBE_OK);
    EXPECT_EQ(outcome, 1u);
    FakeNetwork::startResult = -13;
    NicProbeRunPhase(&kNetwork);
    ASSERT_EQ(NicProbeRequest(2), NIC_PROBE_OK);
    NicProbeRunPhase(&kNetwork);
    NicProbeRunPhase(&kNetwork);
    ASSERT_EQ(NicProbeGetOutcome(2, &outcome), NIC_PROBE_OK);
    EXPECT_EQ(outcome, 3u);
    FakeNetwork::startResult = 0;
    std::uint32_t words[6];
    EXPECT_EQ(NicProbeGetProperty(words, &kNetwork), NIC_PROBE_OK);
    EXPECT_EQ(words[5], 5u);
    record.lineState = 1;
    EXPECT_EQ(NicProbeGetState(), 1u);
    NicProbeAttach(nullptr);
}

TEST(NicProbe, OutcomeCodes)
{
    const std::pair<std::int32_t, std::uint32_t> table[] = {
        {0, 1}, {2, 2}, {-3, 10}, {-5, 8}, {-6, 7}, {-9, 7}, {-10, 9}, {-11, 11}, {-19, 11},
        {-12, 6}, {-13, 3}, {-14, 5}, {-16, 5}, {-17, 4}, {-18, 12}, {1, 12},
    };
    for (auto [r, code] : table)
        EXPECT_EQ(NicProbeOutcome(r), code) << r;
}

// ---- DNS ----

class FakeResolver final : public win32::DnsResolver {
public:
    long resolve(const char* name, WORD type, win32::DnsAnswer* out, unsigned capacity, unsigned* count) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++queries;
        gate.wait(lock, [&] { return open; });
        *count = 0;
        auto it = zone.find(name);
        if (it == zone.end())
            return DNS_ERROR_RCODE_NAME_ERROR;
        for (const win32::DnsAnswer& a : it->second) {
            if (*count == capacity)
                break;
            if (a.type == type || a.type == DNS_TYPE_CNAME || mixed)
                out[(*count)++] = a;
        }
        return 0;
    }
    void add(const std::string& name, const char* ipv4)
    {
        win32::DnsAnswer a{};
        a.type = DNS_TYPE_A;
        a.section = DnsSectionAnswer;
        a.ipv4 = inet_addr(ipv4);
        zone[name].push_back(a);
    }
    void alias(const std::string& name, const char* target)
    {
        targets.push_back(target);
        win32::DnsAnswer a{};
        a.type = DNS_TYPE_CNAME;
        a.section = DnsSectionAnswer;
        a.target = targets.back().c_str();
        zone[name].push_back(a);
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
    bool mixed = false;
    int queries = 0;
    std::map<std::string, std::vector<win32::DnsAnswer>> zone;
    std::deque<std::string> targets;
};

class DnsProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::setDnsResolver(&resolver);
        ASSERT_EQ(DnsProbeInit(), DNS_PROBE_OK);
    }
    void TearDown() override
    {
        resolver.setOpen(true);
        for (int i = 0; i < 200 && DnsProbeExit() == DNS_PROBE_PENDING; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        win32::setDnsResolver(nullptr);
    }
    // Polls like the frame loop until the name is no longer pending.
    std::int32_t resolve(const char* name)
    {
        for (int i = 0; i < 400; ++i) {
            DnsProbePoll();
            std::uint32_t count = 0;
            DnsProbeAddress* a = nullptr;
            const std::int32_t r = DnsProbeGetResult(name, &count, &a);
            if (r != DNS_PROBE_PENDING) {
                if (a != nullptr) {
                    lastCount = count;
                    std::memcpy(&lastAddress, a, sizeof lastAddress);
                    std::free(a);
                }
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    std::uint32_t ipv4Of(const DnsProbeAddress& a)
    {
        std::uint32_t v;
        std::memcpy(&v, a.bytes + 4, 4);
        return v;
    }
    FakeResolver resolver;
    std::uint32_t lastCount = 0;
    DnsProbeAddress lastAddress{};
};

TEST_F(DnsProbeTest, ResolvesNamesAndFollowsAliases)
{
    resolver.add("medalbank.shop.lan", "192.168.10.5");
    resolver.alias("bank", "medalbank.shop.lan");
    EXPECT_EQ(DnsProbeInit(), DNS_PROBE_ALREADY_INIT);
    ASSERT_EQ(DnsProbeRequest("medalbank.shop.lan", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    EXPECT_EQ(DnsProbeRequest("medalbank.shop.lan", DNS_FAMILY_IPV4), DNS_PROBE_PENDING);
    // Handed to the worker at the first poll, whatever the tick count.
    ASSERT_EQ(resolve("medalbank.shop.lan"), DNS_PROBE_OK);
    EXPECT_EQ(lastCount, 1u);
    EXPECT_EQ(ipv4Of(lastAddress), inet_addr("192.168.10.5"));
    std::uint16_t family = 0;
    std::memcpy(&family, lastAddress.bytes, 2);
    EXPECT_EQ(family, 2);
    ASSERT_EQ(DnsProbeRequest("bank", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    ASSERT_EQ(resolve("bank"), DNS_PROBE_OK);
    EXPECT_EQ(ipv4Of(lastAddress), inet_addr("192.168.10.5"));
    std::uint32_t status[4];
    ASSERT_EQ(DnsProbeGetStatus(status), DNS_PROBE_OK);
    EXPECT_EQ(status[1], 0u);
    EXPECT_EQ(status[2], 2u);
    EXPECT_EQ(DnsProbeSetOption(DNS_OPTION_TERMINATE_AT_EXIT, &status[3]), DNS_PROBE_OPTIONS_LOCKED);
}

TEST_F(DnsProbeTest, LiteralsAndBadNames)
{
    EXPECT_EQ(DnsProbeRequest("10.0.0.7", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    std::uint32_t status[4];
    DnsProbeGetStatus(status);
    EXPECT_EQ(status[1], 0u); // nothing queued
    std::uint32_t count = 0;
    DnsProbeAddress* a = nullptr;
    ASSERT_EQ(DnsProbeGetResult("10.0.0.7", &count, &a), DNS_PROBE_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(ipv4Of(*a), inet_addr("10.0.0.7"));
    std::free(a);
    const std::string label64(64, 'a');
    for (const std::string& bad : {label64 + ".lan", std::string("my_host"), std::string("h\xC3\xA9te"),
                                   std::string(), std::string(256, 'a')})
        EXPECT_EQ(DnsProbeRequest(bad.c_str(), DNS_FAMILY_IPV4), DNS_PROBE_BAD_NAME) << bad;
    EXPECT_EQ(DnsProbeRequest((std::string(63, 'a') + ".b-c.lan").c_str(), DNS_FAMILY_IPV4), DNS_PROBE_OK);
    EXPECT_EQ(DnsProbeRequest("host", 3), DNS_PROBE_BAD_FAMILY);
    EXPECT_EQ(DnsProbeRequest(nullptr, 2), DNS_PROBE_BAD_ARGUMENT);
    EXPECT_EQ(DnsProbeGetResult("never.asked", &count, &a), DNS_PROBE_UNKNOWN);
}

TEST_F(DnsProbeTest, FailuresAreKeptPerName)
{
    std::string name = "loop0";
    for (int i = 0; i < 17; ++i)
        resolver.alias("loop" + std::to_string(i), ("loop" + std::to_string(i + 1)).c_str());
    ASSERT_EQ(DnsProbeRequest("loop0", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    EXPECT_EQ(resolve("loop0"), DNS_PROBE_NO_ADDRESS);
    std::int32_t dns = 0;
    ASSERT_EQ(DnsProbeGetError("loop0", &dns), DNS_PROBE_OK);
    EXPECT_EQ(dns, DNS_ERROR_CNAME_LOOP);
    ASSERT_EQ(DnsProbeRequest("missing.lan", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    EXPECT_EQ(resolve("missing.lan"), DNS_PROBE_NO_ADDRESS);
    ASSERT_EQ(DnsProbeGetError("missing.lan", &dns), DNS_PROBE_OK);
    EXPECT_EQ(dns, DNS_ERROR_RCODE_NAME_ERROR);
    // Queued again after the name appeared: the old failure is discarded.
    resolver.add("missing.lan", "10.1.1.1");
    ASSERT_EQ(DnsProbeRequest("missing.lan", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    EXPECT_EQ(resolve("missing.lan"), DNS_PROBE_OK);
    // A record of another kind in the answer spoils the whole answer.
    resolver.mixed = true;
    win32::DnsAnswer mx{};
    mx.type = 15;
    mx.section = DnsSectionAnswer;
    resolver.zone["odd.lan"] = {resolver.zone["missing.lan"][0], mx};
    ASSERT_EQ(DnsProbeRequest("odd.lan", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    EXPECT_EQ(resolve("odd.lan"), DNS_PROBE_NO_ADDRESS);
    ASSERT_EQ(DnsProbeGetError("odd.lan", &dns), DNS_PROBE_OK);
    EXPECT_EQ(dns, DNS_ERROR_BAD_PACKET);
}

TEST_F(DnsProbeTest, ExitWaitsForARunningQueryAndCancelDropsItsAnswer)
{
    resolver.add("slow.lan", "10.2.2.2");
    resolver.setOpen(false);
    ASSERT_EQ(DnsProbeRequest("slow.lan", DNS_FAMILY_IPV4), DNS_PROBE_OK);
    DnsProbePoll();
    std::uint32_t status[4] = {};
    for (int i = 0; i < 200 && status[0] == 0; ++i) {
        DnsProbeGetStatus(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(status[0], 1u);
    EXPECT_EQ(DnsProbeExit(), DNS_PROBE_PENDING);
    DnsProbeCancelPending();
    resolver.setOpen(true);
    for (int i = 0; i < 50; ++i) {
        DnsProbePoll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    DnsProbeGetStatus(status);
    EXPECT_EQ(status[0], 0u);
    EXPECT_EQ(status[1], 0u);
    EXPECT_EQ(status[2], 0u); // the cancelled answer went nowhere
    std::uint32_t count = 0;
    DnsProbeAddress* a = nullptr;
    EXPECT_EQ(DnsProbeGetResult("slow.lan", &count, &a), DNS_PROBE_UNKNOWN);
}

TEST(DnsProbeModule, NotInitialised)
{
    std::uint32_t status[4];
    EXPECT_EQ(DnsProbeGetStatus(status), DNS_PROBE_NOT_INIT);
    EXPECT_EQ(DnsProbeExit(), DNS_PROBE_NOT_INIT);
    EXPECT_EQ(DnsProbeRequest("a", 2), DNS_PROBE_NOT_INIT);
    // '-' inverts, letters count case-blind.
    EXPECT_EQ(DnsProbeHash("AB"), DnsProbeHash("ab"));
    EXPECT_EQ(DnsProbeHash("-a"), ~DnsProbeHash("a"));
    EXPECT_EQ(DnsProbeHash("a.b"), (0x616C6E72u * 37u + 11u) * 37u * 37u + 36u * 37u + 10u);
    EXPECT_EQ(DnsProbeHash(""), 0x616C6E72u);
}

// ---- hop checker ----

// A network in which the target lies `distance` hops away: probes that run out
// of hops earlier get time exceeded from router n.
class FakeIcmp final : public win32::IcmpSocketLayer {
public:
    int open() override
    {
        if (failOpen)
            return -1;
        sockets[next] = Sock{};
        return next++;
    }
    bool setTtl(int s, int ttl) override
    {
        sockets[s].ttl = ttl;
        return true;
    }
    int writable(int) override { return 1; }
    int readable(int s) override { return sockets[s].inbox.empty() ? 0 : 1; }
    int sendTo(int s, const void* bytes, std::size_t length, std::uint32_t address) override
    {
        const auto* req = static_cast<const std::uint8_t*>(bytes);
        sent.push_back(std::vector<std::uint8_t>(req, req + length));
        EXPECT_EQ(address, target);
        if (silent)
            return int(length);
        std::vector<std::uint8_t> packet(20, 0);
        packet[0] = 0x45;
        packet[9] = 1;
        if (sockets[s].ttl >= distance) {
            std::vector<std::uint8_t> reply(req, req + length);
            reply[0] = 0;
            packet.insert(packet.end(), reply.begin(), reply.end());
        } else {
            const std::uint8_t header[8] = {11, 0, 0, 0, 0, 0, 0, 0};
            packet.insert(packet.end(), header, header + 8);
            std::vector<std::uint8_t> quoted(20, 0);
            quoted[0] = 0x45;
            quoted[9] = 1;
            packet.insert(packet.end(), quoted.begin(), quoted.end());
            packet.insert(packet.end(), req, req + length);
        }
        if (cut != 0)
            packet.resize(cut);
        if (wrongHeaderLength)
            packet[0] = 0x4F; // claims 60 bytes of IP header
        // Every raw socket sees every ICMP packet.
        for (auto& [id, sock] : sockets)
            if (!sock.closed)
                sock.inbox.push_back(packet);
        return int(length);
    }
    int recvFrom(int s, void* buffer, std::size_t capacity, std::uint32_t* from) override
    {
        auto& box = sockets[s].inbox;
        std::vector<std::uint8_t> p = box.front();
        box.pop_front();
        const std::size_t n = std::min(capacity, p.size());
        std::memcpy(buffer, p.data(), n);
        *from = target;
        return int(n);
    }
    void close(int s) override
    {
        sockets[s].closed = true;
        ++closed;
    }
    DWORD now() override { return clock; }

    struct Sock {
        int ttl = 0;
        bool closed = false;
        std::deque<std::vector<std::uint8_t>> inbox;
    };
    std::map<int, Sock> sockets;
    std::vector<std::vector<std::uint8_t>> sent;
    int next = 3;
    int distance = 1;
    bool silent = false;
    bool failOpen = false;
    bool wrongHeaderLength = false;
    std::size_t cut = 0;
    int closed = 0;
    DWORD clock = 1000;
    std::uint32_t target = inet_addr("192.168.10.5");
};

class HopProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::setIcmpSocketLayer(&net);
        ASSERT_EQ(HopProbeInit(area, sizeof area), 0);
    }
    void TearDown() override
    {
        HopProbeExit();
        win32::setIcmpSocketLayer(nullptr);
    }
    std::int32_t run(std::uint32_t& hops)
    {
        HopProbeTarget t{2, htons(80), net.target, {}};
        EXPECT_EQ(HopProbeStart(&t), 0);
        std::int32_t state = HOP_STATE_RUNNING;
        for (int i = 0; i < 1000 && state == HOP_STATE_RUNNING; ++i) {
            state = HopProbePoll();
            net.clock += 50;
        }
        hops = 99;
        HopProbeGetResult(&hops);
        return state;
    }
    alignas(32) std::uint8_t area[4240];
    FakeIcmp net;
};

TEST_F(HopProbeTest, WorkAreaAndSettings)
{
    EXPECT_EQ(HopProbeCapacity(), 36u);
    EXPECT_EQ(HopProbeInit(area, sizeof area), 2);
    HopProbeExit();
    EXPECT_EQ(HopProbeInit(area, 2291), 1);
    EXPECT_EQ(HopProbeSetMaxTtl(5), 3);
    ASSERT_EQ(HopProbeInit(area, sizeof area), 0);
    EXPECT_EQ(HopProbeGetState(), HOP_STATE_READY);
    EXPECT_EQ(HopProbeSetTimeout(999), 1);
    EXPECT_EQ(HopProbeSetTimeout(10001), 1);
    EXPECT_EQ(HopProbeSetMaxTtl(100), 1);
    EXPECT_EQ(HopProbeSetProbeCount(0), 1);
    ASSERT_EQ(HopProbeSetProbeCount(4), 0);
    HopProbeTarget t{2, 0, net.target, {}};
    EXPECT_EQ(HopProbeStart(&t), 6); // 10 x 4 does not fit in 36
    ASSERT_EQ(HopProbeSetProbeCount(3), 0);
    t.family = 23;
    EXPECT_EQ(HopProbeStart(&t), 5);
    t.family = 2;
    ASSERT_EQ(HopProbeStart(&t), 0);
    EXPECT_EQ(HopProbeStart(&t), 4);
    EXPECT_EQ(HopProbeSetMaxTtl(3), 4);
}

TEST_F(HopProbeTest, CountsTheHopsToTheTarget)
{
    std::uint32_t hops = 0;
    net.distance = 1;
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 1u);
    // The echo request as sent: type 8, code 0, checksum, our id, the sequence.
    ASSERT_FALSE(net.sent.empty());
    const std::vector<std::uint8_t>& req = net.sent[0];
    ASSERT_EQ(req.size(), 8u);
    EXPECT_EQ(req[0], 8);
    EXPECT_EQ(req[1], 0);
    std::uint32_t sum = 0;
    for (int i = 0; i < 8; i += 2)
        sum += (req[i] << 8) | req[i + 1];
    sum = (sum & 0xFFFF) + (sum >> 16);
    EXPECT_EQ(sum, 0xFFFFu); // a valid Internet checksum
    EXPECT_EQ(net.sent.size(), 3u); // one row of three probes

    net.distance = 4; // three routers on the way
    net.sent.clear();
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 4u);
    EXPECT_EQ(net.sent.size(), 12u);
    for (auto& [id, sock] : net.sockets)
        EXPECT_TRUE(sock.closed) << id;
}

TEST_F(HopProbeTest, UnansweredAndMalformedRepliesGiveNoHops)
{
    ASSERT_EQ(HopProbeSetMaxTtl(2), 0);
    ASSERT_EQ(HopProbeSetTimeout(1000), 0);
    std::uint32_t hops = 0;
    net.silent = true;
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 0u);

    // A header length that runs past the packet, and a quoted header cut short:
    // neither is read past its end, neither matches.
    net.silent = false;
    net.distance = 1;
    net.wrongHeaderLength = true;
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 0u);
    net.wrongHeaderLength = false;
    net.cut = 20 + 6; // an echo reply whose sequence number is cut off
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 0u);
    net.distance = 5;
    net.cut = 20 + 8 + 12; // time exceeded quoting only part of the IP header
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 0u);
    net.cut = 20 + 8 + 20 + 6; // the quoted echo request without its sequence
    EXPECT_EQ(run(hops), HOP_STATE_FINISHED);
    EXPECT_EQ(hops, 0u);
}

TEST_F(HopProbeTest, SocketFailureReturnsToReady)
{
    net.failOpen = true;
    HopProbeTarget t{2, 0, net.target, {}};
    ASSERT_EQ(HopProbeStart(&t), 0);
    EXPECT_EQ(HopProbePoll(), HOP_STATE_READY);
    std::uint32_t hops = 77;
    EXPECT_EQ(HopProbeGetResult(&hops), HOP_STATE_READY);
    EXPECT_EQ(hops, 77u);
}

} // namespace
