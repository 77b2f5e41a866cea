// The hop checker: ICMP echo requests with growing time-to-live, laid out in the caller's work area.
#include "platform/PfNetProbe.h"

#include <unistd.h>

#include <cstring>
#include <mutex>

#include "win32/IcmpSocket.h"

namespace {

constexpr std::uint32_t kControlSize = 60;
constexpr std::uint32_t kEntrySize = 60;
constexpr std::uint32_t kMaxSelect = 64;
constexpr std::uint32_t kNoType = 42;

struct Control {
    std::int32_t state;
    std::int32_t family;
    HopProbeTarget target;
    std::uint32_t flags; // bit 0: build the IP header by hand (never set)
    std::uint16_t identifier;
    std::uint16_t reserved;
    std::uint32_t maxTtl;
    std::uint32_t probesInUse;
    std::uint32_t probesConfigured;
    std::uint32_t ttl;
    std::uint32_t timeout;
    std::uint32_t pad[2];
};
static_assert(sizeof(Control) == kControlSize);

struct Entry {
    std::int32_t status; // 0 free, 1 socket open, 2 sent, 3 answered, 4 timed out
    std::uint32_t ttl;
    std::int32_t socket;
    std::uint8_t source[16];
    std::uint32_t icmpType;
    std::uint32_t icmpCode;
    std::uint32_t sequence;
    std::uint32_t sent;
    std::uint32_t answered;
    std::uint32_t pad[3];
};
static_assert(sizeof(Entry) == kEntrySize);

struct Hop {
    std::uint8_t* area = nullptr;
    Control* control = nullptr;
    std::uint8_t* packet = nullptr;
    std::uint32_t packetSize = 0;
    Entry* table = nullptr;
    std::uint32_t capacity = 0;
};
Hop s_hop;

std::mutex& hopMutex()
{
    static std::mutex m;
    return m;
}

std::uintptr_t roundUp(std::uintptr_t v) { return (v + 31) & ~std::uintptr_t(31); }
std::uintptr_t roundDown(std::uintptr_t v) { return v & ~std::uintptr_t(31); }

std::uint16_t rd16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
void wr16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

std::uint16_t checksum(const std::uint8_t* bytes, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        sum += rd16(bytes + i);
    if (n & 1)
        sum += std::uint32_t(bytes[n - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint16_t(~sum);
}

void closeEntry(Entry& e)
{
    if (e.socket >= 0)
        win32::icmpSockets().close(e.socket);
    e.socket = -1;
}

void closeAll()
{
    if (s_hop.table == nullptr)
        return;
    for (std::uint32_t i = 0; i < s_hop.capacity; ++i)
        closeEntry(s_hop.table[i]);
}

// Does the packet answer this probe? Every read is bounded by the received
// length, the quoted header's own length included.
bool matches(const std::uint8_t* p, std::uint32_t length, const Entry& e, std::uint16_t id, std::uint32_t* type)
{
    if (length < 20)
        return false;
    const std::uint32_t ihl = 4u * (p[0] & 0x0F);
    if (ihl < 20 || ihl + 8 > length)
        return false;
    const std::uint8_t* icmp = p + ihl;
    *type = icmp[0];
    if (icmp[0] == 0)
        return rd16(icmp + 4) == id && rd16(icmp + 6) == std::uint16_t(e.sequence);
    if (icmp[0] != 3 && icmp[0] != 11)
        return false;
    const std::uint8_t* quoted = icmp + 8;
    const std::uint32_t quotedAt = ihl + 8;
    if (quotedAt + 20 > length)
        return false;
    const std::uint32_t quotedIhl = 4u * (quoted[0] & 0x0F);
    if (quotedIhl < 20 || quoted[9] != 1 || quotedAt + quotedIhl + 8 > length)
        return false;
    const std::uint8_t* inner = quoted + quotedIhl;
    return inner[0] == 8 && rd16(inner + 4) == id && rd16(inner + 6) == std::uint16_t(e.sequence);
}

// One step; false on a socket failure.
bool step()
{
    win32::IcmpSocketLayer& net = win32::icmpSockets();
    Control& c = *s_hop.control;
    Entry* row = s_hop.table + (c.ttl - 1) * c.probesInUse;
    const std::uint32_t n = c.probesInUse;

    Entry* next = nullptr;
    for (std::uint32_t i = 0; i < n && next == nullptr; ++i)
        if (row[i].status == 1)
            next = &row[i];
    for (std::uint32_t i = 0; i < n && next == nullptr; ++i)
        if (row[i].status == 0)
            next = &row[i];
    if (next != nullptr) {
        if (next->status == 0) {
            next->socket = net.open();
            if (next->socket < 0 || !net.setTtl(next->socket, int(next->ttl)))
                return false;
            next->status = 1;
        }
        std::uint8_t* req = s_hop.packet;
        std::memset(req, 0, 8);
        req[0] = 8;
        wr16(req + 4, c.identifier);
        wr16(req + 6, std::uint16_t(next->sequence));
        wr16(req + 2, checksum(req, 8));
        const int w = net.writable(next->socket);
        if (w < 0)
            return false;
        if (w > 0) {
            if (net.sendTo(next->socket, req, 8, c.target.address) != 8)
                return false;
            next->status = 2;
            next->sent = net.now();
        }
    }

    std::uint32_t tested = 0;
    for (std::uint32_t i = 0; i < s_hop.capacity && tested < kMaxSelect; ++i) {
        Entry& e = s_hop.table[i];
        if (e.status != 2)
            continue;
        ++tested;
        const int r = net.readable(e.socket);
        if (r < 0)
            return false;
        if (r == 0)
            continue;
        std::uint32_t from = 0;
        const int got = net.recvFrom(e.socket, s_hop.packet, s_hop.packetSize, &from);
        if (got < 0)
            return false;
        std::uint32_t type = kNoType;
        if (matches(s_hop.packet, std::uint32_t(got), e, c.identifier, &type)) {
            e.icmpType = type;
            std::memset(e.source, 0, sizeof e.source);
            const std::uint16_t family = 2;
            std::memcpy(e.source, &family, 2);
            std::memcpy(e.source + 4, &from, 4);
            e.answered = net.now();
            closeEntry(e);
            e.status = 3;
        }
    }

    const DWORD now = net.now();
    for (std::uint32_t i = 0; i < s_hop.capacity; ++i) {
        Entry& e = s_hop.table[i];
        if (e.status == 2 && now - e.sent > c.timeout) {
            e.status = 4;
            closeEntry(e);
        }
    }

    bool finished = true, ends = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (row[i].status != 3 && row[i].status != 4)
            finished = false;
        if (row[i].status == 3 && (row[i].icmpType == 0 || row[i].icmpType == 3))
            ends = true;
    }
    if (finished) {
        for (std::uint32_t i = 0; i < n; ++i)
            closeEntry(row[i]);
        if (ends || c.ttl >= c.maxTtl)
            c.state = HOP_STATE_FINISHED;
        else
            ++c.ttl;
    }
    return true;
}

} // namespace

extern "C" {

std::int32_t HopProbeInit(void* workArea, std::uint32_t size)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (workArea == nullptr || size < HOP_PROBE_MIN_WORK_AREA)
        return 1;
    if (s_hop.control != nullptr)
        return 2;
    std::uint8_t* base = static_cast<std::uint8_t*>(workArea);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base);
    std::uint8_t* control = base + (roundUp(start) - start);
    std::uint8_t* packet = base + (roundUp(start + (control - base) + kControlSize) - start);
    std::uint8_t* table = base + (roundDown(start + 2079) - start);
    s_hop.area = base;
    s_hop.control = reinterpret_cast<Control*>(control);
    s_hop.packet = packet;
    s_hop.packetSize = std::uint32_t(base + 2048 - packet);
    s_hop.table = reinterpret_cast<Entry*>(table);
    s_hop.capacity = std::uint32_t((base + size - table) / kEntrySize);
    std::memset(control, 0, kControlSize);
    Control& c = *s_hop.control;
    c.family = 2;
    c.identifier = std::uint16_t(::getpid() & 0xFFFF);
    c.maxTtl = 10;
    c.probesInUse = c.probesConfigured = 3;
    c.ttl = 1;
    c.timeout = 5000;
    c.state = HOP_STATE_READY;
    for (std::uint32_t i = 0; i < s_hop.capacity; ++i) {
        std::memset(&s_hop.table[i], 0, kEntrySize);
        s_hop.table[i].socket = -1;
    }
    return 0;
}

std::int32_t HopProbeSetProbeCount(std::uint32_t count)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (s_hop.control == nullptr)
        return 3;
    if (s_hop.control->state == HOP_STATE_RUNNING)
        return 4;
    if (count == 0)
        return 1;
    s_hop.control->probesConfigured = s_hop.control->probesInUse = count;
    return 0;
}

std::int32_t HopProbeSetMaxTtl(std::uint32_t ttl)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (s_hop.control == nullptr)
        return 3;
    if (s_hop.control->state == HOP_STATE_RUNNING)
        return 4;
    if (ttl < 1 || ttl > 99)
        return 1;
    s_hop.control->maxTtl = ttl;
    return 0;
}

std::int32_t HopProbeSetTimeout(std::uint32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (milliseconds < 1000 || milliseconds > 10000)
        return 1;
    if (s_hop.control == nullptr)
        return 3;
    if (s_hop.control->state == HOP_STATE_RUNNING)
        return 4;
    s_hop.control->timeout = milliseconds;
    return 0;
}

std::int32_t HopProbeStart(const HopProbeTarget* target)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (target == nullptr)
        return 1;
    if (target->family != 2)
        return 5;
    if (s_hop.control == nullptr)
        return 3;
    Control& c = *s_hop.control;
    if (c.state == HOP_STATE_RUNNING)
        return 4;
    c.probesInUse = c.probesConfigured;
    const std::uint64_t needed = std::uint64_t(c.probesInUse) * c.maxTtl;
    if (needed > s_hop.capacity)
        return 6;
    closeAll();
    for (std::uint32_t i = 0; i < s_hop.capacity; ++i) {
        Entry& e = s_hop.table[i];
        std::memset(&e, 0, kEntrySize);
        e.socket = -1;
        e.icmpType = kNoType;
        e.sequence = i;
        e.ttl = i / c.probesInUse + 1;
    }
    c.target = *target;
    c.ttl = 1;
    c.state = HOP_STATE_RUNNING;
    return 0;
}

std::int32_t HopProbePoll(void)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (s_hop.control == nullptr)
        return HOP_STATE_NONE;
    Control& c = *s_hop.control;
    if (c.state != HOP_STATE_RUNNING)
        return c.state;
    if (s_hop.packetSize < 1024 || !step()) {
        closeAll();
        c.state = HOP_STATE_READY;
    }
    return c.state;
}

std::int32_t HopProbeGetResult(std::uint32_t* hops)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    if (s_hop.control == nullptr)
        return HOP_STATE_NONE;
    const Control& c = *s_hop.control;
    if (c.state != HOP_STATE_FINISHED || hops == nullptr)
        return c.state;
    const std::uint32_t n = c.probesInUse;
    auto rowHas = [&](std::uint32_t ttl, std::uint32_t type) {
        const Entry* row = s_hop.table + (ttl - 1) * n;
        for (std::uint32_t i = 0; i < n; ++i)
            if (row[i].status == 3 && row[i].icmpType == type)
                return true;
        return false;
    };
    std::uint32_t result = 0;
    if (rowHas(c.ttl, 0)) {
        if (c.ttl == 1)
            result = 1;
        else if (rowHas(c.ttl - 1, 11))
            result = c.ttl;
    }
    *hops = result;
    return c.state;
}

std::int32_t HopProbeGetState(void)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    return s_hop.control != nullptr ? s_hop.control->state : HOP_STATE_NONE;
}

std::uint32_t HopProbeCapacity(void)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    return s_hop.capacity;
}

void HopProbeExit(void)
{
    std::lock_guard<std::mutex> lock(hopMutex());
    closeAll();
    s_hop = Hop{};
}

} // extern "C"
