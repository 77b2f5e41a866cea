// The network monitor's phases, the medal-bank name resolution and reachability check, and the NIC check's owner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PfCommon.h"
#include "platform/PfNetProbe.h"

namespace app {

// The NIC-check part of the platform-library context: owns the NIC check
// record, runs its phases every frame over the network client, reads the
// interface settings until they are known and keeps the line state (1 once the
// interface has its settings).
class PfLibNicCheck {
public:
    explicit PfLibNicCheck(const NicProbeNetwork& network = *nicProbePfNetwork(), std::uint32_t retryFrames = 60);
    ~PfLibNicCheck();
    PfLibNicCheck(const PfLibNicCheck&) = delete;
    PfLibNicCheck& operator=(const PfLibNicCheck&) = delete;

    void update();
    const NicProbeRecord& record() const { return nic; }

private:
    NicProbeRecord nic{};
    NicProbeNetwork network;
    std::uint32_t retryFrames;
    std::uint32_t wait = 0;
};

// Where the monitor writes its lines and what it asks of the platform-library context.
struct NetworkMonitorHooks {
    std::function<void(const char* line)> log;     // information level
    std::function<void()> enableLan;               // PfLibContext::enableLan
    std::function<bool()> lanDeliveryRuns;
    std::function<bool()> startBeacon;             // PfLibContext::startBeacon
    const NicProbeNetwork* network = nullptr;      // for the interface's address (null: pfNetwork)
};

class NetworkMonitor {
public:
    enum Phase { Inactive = 0, CheckingNicWait, CheckingNic, CheckingNicRetry, Dns, BadIp };

    // The system context passes 0, 120, 120 and 600: retry mode, link-up time-out
    // and DNS time-out in seconds; the last value is not used.
    NetworkMonitor(std::uint32_t retryMode, std::int32_t linkUpTimeout, std::int32_t dnsTimeout,
                   std::int32_t unused, std::string medalBankHost, std::string cardServerHost,
                   NetworkMonitorHooks hooks);

    int start();
    void stop();
    void update();
    bool isCardServerResolved() const;
    bool hasPassedInterfaceCheck() const { return phase == Dns; }
    Phase currentPhase() const { return Phase(phase); }

    struct DnsEntry {
        std::string host;
        DnsProbeAddress address{};
        std::int32_t state = -1; // -1 pending, 0 resolved, else the resolver's code
    };
    const std::vector<DnsEntry>& dnsEntries() const { return dnsList; }

private:
    struct Timer {
        bool running = false;
        std::int32_t limit = 0;
        std::int32_t elapsed = 0;
        PfTimeval start{};
        void begin(std::int32_t seconds);
        bool step(); // true once run out
    };
    void log(const char* text) const;
    void addName(const std::string& host);
    bool addressUsable() const;

    std::uint8_t active = 0;
    std::int32_t phase = Inactive;
    std::uint8_t retryMode;
    std::int32_t linkUpTimeout;
    Timer linkUpTimer;
    std::uint8_t linkUpTimeoutLogged = 0;
    std::uint8_t waitDone = 0;
    std::int32_t dnsTimeout;
    std::vector<DnsEntry> dnsList;
    Timer dnsTimer;
    std::string medalBankHost, cardServerHost;
    NetworkMonitorHooks hooks;
};

class DNSResolveMedalBank {
public:
    static constexpr std::uint32_t kMaxPolls = 900;
    DNSResolveMedalBank() = default;
    virtual ~DNSResolveMedalBank();
    void start(const std::string& host);
    void update();
    void cancel() { cancelled = 1; }
    std::uint32_t getAddress() const { return address; } // IPv4, network order; 0 until resolved
    int getState() const { return state; }
    std::int32_t lastDnsStatus() const { return dnsStatus; }

private:
    int state = 0; // 0 not started, 1 idle, 2 querying
    std::uint8_t startRequested = 0;
    std::uint8_t cancelled = 0;
    std::uint32_t address = 0;
    std::string hostName;
    std::uint32_t polls = 0;
    std::int32_t dnsStatus = 0;
};

class CheckConnectMedalBank {
public:
    static constexpr std::uint32_t kWorkArea = 4240;
    CheckConnectMedalBank() = default;
    virtual ~CheckConnectMedalBank();
    void start(std::uint32_t ipv4);
    void update();
    bool isReachable() const { return reachable != 0; }
    int getState() const { return state; }

private:
    int state = 0; // 0 idle, 1 connect, 2 waiting
    std::uint8_t startRequested = 0;
    std::uint32_t address = 0;
    std::uint32_t polls = 0;
    std::uint8_t probeSetUp = 0;
    std::uint8_t reachable = 0;
    alignas(32) std::uint8_t work[kWorkArea] = {};
};

} // namespace app
