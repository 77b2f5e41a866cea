// Network probes: the NIC check over the network client, the DNS resolver with its worker, the ICMP hop checker.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- NIC check ----

// The network client's operations the NIC check calls (the network-process
// client's pfNetworkGetResult, pfNetworkRequestProperty,
// pfNetworkRequestRenewDhcp and pfNetworkGetProperty); its owner fills them.
struct NicProbeNetwork {
    std::int32_t (*getResult)(void);
    std::int32_t (*requestProperty)(std::int32_t unused);
    std::int32_t (*requestRenewDhcp)(std::int32_t async);
    // Six words: flags (bit 0 DHCP), address, mask, gateway, DNS 1, DNS 2 (network order).
    std::int32_t (*getProperty)(std::uint32_t out[6]);
};

// The NIC check record; its owner provides the storage and attaches it.
struct NicProbeRecord {
    std::uint32_t phase;          // 0 uninitialised, 1 initialise, 2 wait for a request, 3 request
    std::uint32_t step;
    std::uint32_t requested;      // 0 none, 1 interface settings, 2 renew the DHCP lease
    std::uint32_t status[2];      // per check: 1 requested, 2 running, 3 finished
    std::uint32_t outcome[2];     // per check, codes of NicProbeOutcome
    std::uint32_t lineState;      // set by the owner: 1 while the interface has its settings
};

enum : std::int32_t {
    NIC_PROBE_OK = 0,
    NIC_PROBE_BAD_ARGUMENT = 2,
    NIC_PROBE_BUSY = 6,
    NIC_PROBE_NO_RECORD = 7,
};

extern "C" {
// Attaches the owner's record (phase 1 when it was 0); null detaches it.
void NicProbeAttach(NicProbeRecord* record);
std::int32_t NicProbeRequest(std::uint32_t check);
std::int32_t NicProbeGetStatus(std::uint32_t* check, std::uint32_t* status);
std::int32_t NicProbeGetOutcome(std::uint32_t check, std::uint32_t* outcome);
std::int32_t NicProbeGetProperty(std::uint32_t out[6], const NicProbeNetwork* network);
std::uint32_t NicProbeGetState(void);
void NicProbeRunPhase(const NicProbeNetwork* network);
// The outcome code of a network-client result (0 -> 1, 2 -> 2, -3 -> 10 ...).
std::uint32_t NicProbeOutcome(std::int32_t clientResult);
// The network-process client (pfNetwork) as the NIC check's operations.
const NicProbeNetwork* nicProbePfNetwork(void);
}

// ---- DNS resolver ----

constexpr std::int32_t DNS_FAMILY_IPV4 = 2;
constexpr std::int32_t DNS_FAMILY_IPV6 = 23;

// One address, laid out as a Winsock socket address: family at 0 (16-bit),
// an IPv4 address at byte 4, an IPv6 address at byte 8; the rest zero.
struct DnsProbeAddress {
    std::uint8_t bytes[128];
};

enum : std::int32_t {
    DNS_PROBE_OK = 0,
    DNS_PROBE_PENDING = 1,
    DNS_PROBE_NOT_INIT = 2,
    DNS_PROBE_ALREADY_INIT = 3,
    DNS_PROBE_BAD_ARGUMENT = 4,
    DNS_PROBE_OPTIONS_LOCKED = 5,
    DNS_PROBE_NO_MEMORY = 6,
    DNS_PROBE_TOO_SMALL = 7,
    DNS_PROBE_BAD_NAME = 8,
    DNS_PROBE_BAD_FAMILY = 9,
    DNS_PROBE_UNKNOWN = 10,
    DNS_PROBE_NO_ADDRESS = 11,
    DNS_PROBE_NO_THREAD = 12,
    DNS_PROBE_BAD_ENTRY = 12, // a completed entry of another family
};

enum : std::int32_t {
    DNS_OPTION_TERMINATE_AT_EXIT = 0,
    DNS_OPTION_ALLOCATOR = 1,
    DNS_OPTION_SERVER_1 = 2,
    DNS_OPTION_SERVER_2 = 3,
};

struct DnsProbeAllocator {
    void* (*allocate)(std::size_t size);
    void (*release)(void* block);
};

extern "C" {
std::int32_t DnsProbeInit(void);
std::int32_t DnsProbeExit(void);
// Option 0: a pointer to an int32 0 or 1; option 1: a DnsProbeAllocator*;
// options 2 and 3: a socket address of family 2 (16 bytes) or 23 (28 bytes).
std::int32_t DnsProbeSetOption(std::int32_t option, const void* value);
std::int32_t DnsProbeRequest(const char* name, std::int32_t family);
void DnsProbePoll(void);
// querying (1 or 0), pending requests, completed requests, 0.
std::int32_t DnsProbeGetStatus(std::uint32_t out[4]);
// The array is the caller's, released with the module's release function.
std::int32_t DnsProbeGetResult(const char* name, std::uint32_t* count, DnsProbeAddress** addresses);
std::int32_t DnsProbeGetError(const char* name, std::int32_t* dnsStatus);
void DnsProbeCancelPending(void);
// The name hash the request lists are keyed by.
std::uint32_t DnsProbeHash(const char* name);
}

// ---- hop checker ----

constexpr std::uint32_t HOP_PROBE_MIN_WORK_AREA = 2292;

enum : std::int32_t { HOP_STATE_NONE = 0, HOP_STATE_READY = 1, HOP_STATE_RUNNING = 2, HOP_STATE_FINISHED = 3 };

// The IPv4 socket address of the target, Winsock layout.
struct HopProbeTarget {
    std::uint16_t family; // 2
    std::uint16_t port;   // network order; not used by ICMP
    std::uint32_t address; // network order
    std::uint8_t zero[8];
};

extern "C" {
std::int32_t HopProbeInit(void* workArea, std::uint32_t size);
std::int32_t HopProbeSetProbeCount(std::uint32_t count);
std::int32_t HopProbeSetMaxTtl(std::uint32_t ttl);
std::int32_t HopProbeSetTimeout(std::uint32_t milliseconds);
std::int32_t HopProbeStart(const HopProbeTarget* target);
std::int32_t HopProbePoll(void);
std::int32_t HopProbeGetResult(std::uint32_t* hops);
std::int32_t HopProbeGetState(void);
// Entries the set-up work area's probe table holds.
std::uint32_t HopProbeCapacity(void);
void HopProbeExit(void);
}
