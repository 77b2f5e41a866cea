// The network monitor's phases over the NIC check and the DNS resolver; the medal-bank resolution and hop check.
#include "cabinet/NetworkMonitor.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

namespace app {

// ---- NIC check owner ----

PfLibNicCheck::PfLibNicCheck(const NicProbeNetwork& net, std::uint32_t retry) : network(net), retryFrames(retry)
{
    // The probe gets the address of a member, so this object must stay where it is, which the
    // deleted copy operations ensure. The destructor replaces the pointer with null before the
    // record goes away.
    NicProbeAttach(&nic);
}

PfLibNicCheck::~PfLibNicCheck() { NicProbeAttach(nullptr); }

void PfLibNicCheck::update()
{
    NicProbeRunPhase(&network);
    // The phases above run on every call, but new requests are considered only while the line is
    // not up, the phase is 2 and nothing is requested.
    if (nic.lineState != 0 || nic.phase != 2 || nic.requested != 0)
        return;
    if (nic.status[0] == 3 && (nic.outcome[0] == 1 || nic.outcome[0] == 2)) {
        nic.lineState = 1; // the settings chain completed: the interface is up with its address
        return;
    }
    // Counts only the updates that get this far. With the default of 60, sixty of them pass after
    // an accepted request and the next one asks again. A request that is not accepted leaves wait
    // at 0, so it is repeated without a pause.
    if (wait > 0) {
        --wait;
        return;
    }
    if (NicProbeRequest(1) == NIC_PROBE_OK)
        wait = retryFrames;
}

// ---- network monitor ----

void NetworkMonitor::Timer::begin(std::int32_t seconds)
{
    running = true;
    limit = seconds;
    elapsed = 0;
    pfiTimerGet(&start);
}

// Once the limit is reached this stays true on each call, so the callers assign a fresh Timer to
// stop it and act on the expiry once. A timer that was never begun gives false.
bool NetworkMonitor::Timer::step()
{
    if (!running)
        return false;
    PfTimeval now{};
    pfiTimerGet(&now);
    elapsed = pfiTimerElapsedSec(&start, &now);
    return elapsed >= limit;
}

NetworkMonitor::NetworkMonitor(std::uint32_t mode, std::int32_t linkUp, std::int32_t dns, std::int32_t,
                               std::string medalBank, std::string cardServer, NetworkMonitorHooks h)
    : retryMode(mode != 0 ? 1 : 0),
      linkUpTimeout(linkUp),
      dnsTimeout(dns),
      medalBankHost(std::move(medalBank)),
      cardServerHost(std::move(cardServer)),
      hooks(std::move(h))
{
}

void NetworkMonitor::log(const char* text) const
{
    if (hooks.log)
        hooks.log(text);
}

int NetworkMonitor::start()
{
    // A second start while running reports success and leaves the phase and timers alone.
    if (active)
        return 0;
    active = 1;
    // Retry mode goes through the wait phase first, because that is where waitDone is set, and
    // without it update() can't enter the retry phase.
    phase = retryMode ? CheckingNicWait : CheckingNic;
    char line[64];
    std::snprintf(line, sizeof line, "CHECKING NIC (%d)", int(linkUpTimeout));
    log(line);
    linkUpTimer = Timer{};
    // With a limit of 0 or less the timer never runs, so the link is awaited without a time limit.
    if (linkUpTimeout > 0)
        linkUpTimer.begin(linkUpTimeout);
    waitDone = 0;
    return 0;
}

void NetworkMonitor::stop()
{
    if (!active)
        return;
    active = 0;
    phase = Inactive;
    linkUpTimer = Timer{};
    dnsTimer = Timer{};
    dnsList.clear();
}

bool NetworkMonitor::addressUsable() const
{
    std::uint32_t words[6] = {};
    const NicProbeNetwork* network = hooks.network != nullptr ? hooks.network : nicProbePfNetwork();
    if (NicProbeGetProperty(words, network) != NIC_PROBE_OK)
        return false;
    const std::uint32_t ip = ntohl(words[1]);
    return ip != 0 && ip != 0xFFFFFFFFu && (ip >> 24) != 127 && (ip >> 16) != 0xA9FE; // not 169.254/16
}

void NetworkMonitor::addName(const std::string& host)
{
    // An unset host gets no entry, and two equal hosts share one, so the name is queried once.
    if (host.empty())
        return;
    for (const DnsEntry& e : dnsList)
        if (e.host == host)
            return;
    DnsEntry entry;
    entry.host = host;
    dnsList.push_back(entry);
}

void NetworkMonitor::update()
{
    if (!active)
        return;
    switch (phase) {
    case CheckingNicWait:
        waitDone = 1;
        phase = CheckingNic;
        log("CHECKING NIC WAIT -> CHECKING NIC");
        break;
    case CheckingNic: {
        const bool linkUp = NicProbeGetState() != 0;
        // The link was read before this test, so a link that is up when the time runs out still
        // moves on. Without retry mode, expiry only logs and the phase keeps waiting.
        if (linkUpTimer.step()) {
            linkUpTimer = Timer{};
            if (!linkUpTimeoutLogged) {
                log("LINKUP timeout");
                linkUpTimeoutLogged = 1;
            }
            if (retryMode && waitDone && !linkUp) {
                phase = CheckingNicRetry;
                log("CHECKING NIC -> CHECKING NIC RETRY");
                break;
            }
        }
        if (!linkUp)
            break;
        if (!addressUsable()) {
            log("CHECKING NIC -> BAD IP");
            phase = BadIp;
            break;
        }
        if (hooks.enableLan)
            hooks.enableLan();
        phase = Dns;
        dnsList.clear();
        dnsTimer = Timer{};
        dnsTimer.begin(dnsTimeout);
        addName(medalBankHost);
        addName(cardServerHost);
        if (hooks.lanDeliveryRuns && hooks.lanDeliveryRuns() && hooks.startBeacon)
            hooks.startBeacon();
        break;
    }
    // The link-up timer was cleared on the way here, so after returning to CheckingNic there is no
    // further time-out.
    case CheckingNicRetry:
        if (NicProbeGetState() != 0) {
            phase = CheckingNic;
            log("CHECKING NIC RETRY -> CHECKING NIC");
        }
        break;
    case Dns:
        // Names still pending when the DNS timer ends are still answered: the
        // timer marks the phase's time limit, not the end of the queries.
        DnsProbePoll();
        // Only entries still at -1 are asked about; an answer or an error code is final until the
        // list is built again.
        for (DnsEntry& e : dnsList) {
            if (e.state != -1)
                continue;
            std::uint32_t count = 0;
            DnsProbeAddress* addresses = nullptr;
            const std::int32_t r = DnsProbeGetResult(e.host.c_str(), &count, &addresses);
            if (r == DNS_PROBE_PENDING || r == DNS_PROBE_NOT_INIT)
                continue; // the resolver is brought up by the medal-bank query
            // The resolver has not seen this name yet, so it is queued now and its result is read
            // in a later update. A name already pending counts as queued, and any other code ends
            // the entry.
            if (r == DNS_PROBE_UNKNOWN) {
                const std::int32_t queued = DnsProbeRequest(e.host.c_str(), DNS_FAMILY_IPV4);
                if (queued != DNS_PROBE_OK && queued != DNS_PROBE_PENDING)
                    e.state = queued;
                continue;
            }
            e.state = r;
            // The first address is copied out before the list is freed, so the entry holds no
            // pointer into resolver memory.
            if (r == DNS_PROBE_OK && count > 0)
                std::memcpy(&e.address, &addresses[0], sizeof e.address);
            std::free(addresses); // the resolver's default allocator, as the medal-bank query sets it
        }
        if (dnsTimer.step())
            dnsTimer = Timer{};
        break;
    default:
        break;
    }
}

// An empty card server name was never added to the list and so gives false, as does any time
// before the DNS phase.
bool NetworkMonitor::isCardServerResolved() const
{
    for (const DnsEntry& e : dnsList)
        if (e.host == cardServerHost)
            return e.state == 0;
    return false;
}

// ---- medal-bank name ----

DNSResolveMedalBank::~DNSResolveMedalBank() { DnsProbeExit(); }

void DNSResolveMedalBank::start(const std::string& host)
{
    hostName = host;
    address = 0;
    startRequested = 1;
}

void DNSResolveMedalBank::update()
{
    switch (state) {
    case 0:
        // If this fails the state stays 0 and the next update tries again. The allocator set here
        // is what makes std::free right for result lists, both below and in NetworkMonitor.
        if (DnsProbeInit() == DNS_PROBE_OK) {
            const std::int32_t off = 0;
            DnsProbeSetOption(DNS_OPTION_TERMINATE_AT_EXIT, &off);
            const DnsProbeAllocator standard{std::malloc, std::free};
            DnsProbeSetOption(DNS_OPTION_ALLOCATOR, &standard);
            state = 1;
        }
        break;
    case 1:
        if (startRequested) {
            startRequested = 0;
            cancelled = 0;
            DnsProbeRequest(hostName.c_str(), DNS_FAMILY_IPV4);
            state = 2;
            polls = 0;
        }
        break;
    case 2: {
        DnsProbePoll();
        // Whether this name was answered, not whether any query completed: a
        // name the network monitor resolved must not stop the give-up count.
        std::uint32_t count = 0;
        DnsProbeAddress* list = nullptr;
        // A cancelled query is treated as pending, so cancelling and giving up share the branch
        // below, and no result list is fetched.
        const std::int32_t r =
            cancelled ? DNS_PROBE_PENDING : DnsProbeGetResult(hostName.c_str(), &count, &list);
        if (r == DNS_PROBE_PENDING) {
            // Polls 1 to 900 keep waiting and poll 901 gives up. A cancelled query skips the count
            // and stops at once.
            if (!cancelled && ++polls <= kMaxPolls)
                break; // about 15 seconds at 60 frames a second
            DnsProbeCancelPending();
            ++polls;
            state = 1;
            break;
        }
        if (r == DNS_PROBE_OK) {
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint16_t family = 0;
                // An entry starts with its two-byte family, and the IPv4 address sits at offset 4.
                // It is copied without swapping, so getAddress() returns network order. The first
                // IPv4 entry wins.
                std::memcpy(&family, list[i].bytes, 2);
                if (family == DNS_FAMILY_IPV4) {
                    std::memcpy(&address, list[i].bytes + 4, 4);
                    break;
                }
            }
        } else if (r == DNS_PROBE_NO_ADDRESS) {
            DnsProbeGetError(hostName.c_str(), &dnsStatus);
        }
        std::free(list);
        state = 1;
        break;
    }
    default:
        break;
    }
}

// ---- medal-bank reachability ----

CheckConnectMedalBank::~CheckConnectMedalBank()
{
    // Only a successful HopProbeInit() is paired with an exit.
    if (probeSetUp)
        HopProbeExit();
}

// Takes effect in state 0, so a request made during a probe waits until that probe ends.
void CheckConnectMedalBank::start(std::uint32_t ipv4)
{
    address = ipv4;
    startRequested = 1;
    reachable = 0;
}

void CheckConnectMedalBank::update()
{
    switch (state) {
    case 0:
        if (startRequested) {
            startRequested = 0;
            // The set-up is done once and kept for later checks; if it fails, the next request
            // tries it again.
            if (!probeSetUp && HopProbeInit(work, sizeof work) == 0)
                probeSetUp = 1;
            state = 1;
        }
        break;
    case 1: {
        HopProbeTarget target{2, htons(80), address, {}};
        // If the probe doesn't start, the state returns to 0 with the request already used up, so
        // another check needs a new start().
        state = HopProbeStart(&target) == 0 ? 2 : 0;
        polls = 0;
        break;
    }
    case 2: {
        ++polls;
        if (HopProbePoll() == HOP_STATE_RUNNING)
            break;
        std::uint32_t hops = 0;
        // A probe that finishes with a hop count of 0 still counts as unreachable.
        if (HopProbeGetResult(&hops) == HOP_STATE_FINISHED)
            reachable = hops != 0 ? 1 : 0;
        else
            reachable = 0; // the probe failed: unreachable, and ready for the next check
        state = 0;
        break;
    }
    default:
        break;
    }
}

} // namespace app
