// The DNS resolver: request lists keyed by a name hash, one worker thread that queries the DNS client.
#include "platform/PfNetProbe.h"

#include <arpa/inet.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "win32/DnsQuery.h"
#include "win32/Time.h"

namespace {

constexpr DWORD kRetryMs = 10000;
constexpr int kMaxCnameFollow = 16;

struct Request {
    Request* prev = nullptr;
    Request* next = nullptr;
    std::uint32_t hash = 0;
    char* name = nullptr;
    std::int32_t family = 0;
    bool done = false;
    std::int32_t result = 0;
    std::int32_t dnsStatus = 0;
    std::uint32_t count = 0;
    DnsProbeAddress* addresses = nullptr;
};

struct List {
    Request* head = nullptr;
    Request* tail = nullptr;
    std::uint32_t size = 0;

    void append(Request* r)
    {
        r->next = nullptr;
        r->prev = tail;
        (tail != nullptr ? tail->next : head) = r;
        tail = r;
        ++size;
    }
    void remove(Request* r)
    {
        (r->prev != nullptr ? r->prev->next : head) = r->next;
        (r->next != nullptr ? r->next->prev : tail) = r->prev;
        r->prev = r->next = nullptr;
        --size;
    }
    Request* find(const char* name, std::uint32_t hash) const
    {
        for (Request* r = head; r != nullptr; r = r->next)
            if (r->hash == hash && std::strcmp(r->name, name) == 0)
                return r;
        return nullptr;
    }
};

// The worker's record; shared with the thread so that a worker left running at
// exit (terminate-at-exit with a query in flight) still owns valid memory.
struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    unsigned wakeups = 0;
    bool stop = false;
    int state = 0; // 0 idle, 1 querying, 2 finished
    bool orphaned = false; // the request it serves was cancelled
    char name[256] = {};
    std::int32_t family = 0;
    long dnsStatus = 0;
    std::uint32_t count = 0;
    DNS_RECORD* records = nullptr;
    std::thread thread;

    ~Worker() { DnsRecordListFree(records, DnsFreeRecordList); }
};

void* defaultAllocate(std::size_t size) { return std::malloc(size); }
void defaultRelease(void* block) { std::free(block); }

struct Module {
    bool initialised = false;
    bool optionsLocked = false;
    List pending;
    List completed;
    DWORD lastStart = 0;
    bool startFailed = false; // lastStart holds the time of a hand-over that failed
    std::int32_t terminateAtExit = 0;
    DnsProbeAllocator allocator{defaultAllocate, defaultRelease};
    std::uint8_t server[2][128] = {};
    std::shared_ptr<Worker> worker;
};

Module s_dns;

std::mutex& moduleMutex()
{
    static std::mutex m; // created once, by whichever thread comes first
    return m;
}

int charValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

bool validName(const char* name)
{
    const std::size_t n = std::strlen(name);
    if (n == 0 || n > 255)
        return false;
    std::size_t label = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = name[i];
        if (c == '.') {
            label = 0;
            continue;
        }
        if (charValue(c) < 0 && c != '-')
            return false;
        if (++label >= 64)
            return false;
    }
    return true;
}

// A literal address of the family, as one entry.
bool literalAddress(const char* name, std::int32_t family, DnsProbeAddress& out)
{
    std::memset(&out, 0, sizeof out);
    if (family == DNS_FAMILY_IPV4) {
        in_addr a{};
        if (inet_pton(AF_INET, name, &a) != 1)
            return false;
        const std::uint16_t f = DNS_FAMILY_IPV4;
        std::memcpy(out.bytes, &f, 2);
        std::memcpy(out.bytes + 4, &a, 4);
        return true;
    }
    in6_addr a{};
    if (inet_pton(AF_INET6, name, &a) != 1)
        return false;
    const std::uint16_t f = DNS_FAMILY_IPV6;
    std::memcpy(out.bytes, &f, 2);
    std::memcpy(out.bytes + 8, &a, 16);
    return true;
}

char* copyName(const char* name)
{
    const std::size_t n = std::strlen(name) + 1;
    char* copy = new char[n];
    std::memcpy(copy, name, n);
    return copy;
}

void freeRequest(Request* r)
{
    if (r->addresses != nullptr)
        s_dns.allocator.release(r->addresses);
    delete[] r->name;
    delete r;
}

void freeList(List& list)
{
    while (list.head != nullptr) {
        Request* r = list.head;
        list.remove(r);
        freeRequest(r);
    }
}

// One query on the worker thread: follows CNAME answers and keeps only A or AAAA records.
void runQuery(Worker& w, const char* name, std::int32_t family)
{
    long status = 0;
    std::uint32_t count = 0;
    DNS_RECORD* records = nullptr;
    const WORD type = family == DNS_FAMILY_IPV4 ? DNS_TYPE_A : family == DNS_FAMILY_IPV6 ? DNS_TYPE_AAAA : 0;
    if (type == 0) {
        status = DNS_ERROR_INVALID_TYPE;
    } else {
        status = DnsQuery_A(name, type, DNS_QUERY_BYPASS_CACHE | DNS_QUERY_NO_NETBT, nullptr, &records, nullptr);
        for (int follow = 0; status == 0 && records != nullptr && records->type == DNS_TYPE_CNAME &&
                             follow < kMaxCnameFollow;
             ++follow) {
            char target[256] = {};
            if (records->data.CNAME.nameHost != nullptr)
                std::strncpy(target, records->data.CNAME.nameHost, sizeof target - 1);
            DnsRecordListFree(records, DnsFreeRecordList);
            records = nullptr;
            status = DnsQuery_A(target, type, DNS_QUERY_BYPASS_CACHE | DNS_QUERY_NO_NETBT, nullptr, &records, nullptr);
        }
        if (status != 0) {
            DnsRecordListFree(records, DnsFreeRecordList);
            records = nullptr;
        } else if (records != nullptr && records->type == DNS_TYPE_CNAME) {
            status = DNS_ERROR_CNAME_LOOP;
        } else if (records != nullptr && records->type != type) {
            status = 0;
            DnsRecordListFree(records, DnsFreeRecordList);
            records = nullptr;
        } else {
            for (DNS_RECORD* r = records; r != nullptr; r = r->next) {
                if (r->section != DnsSectionQuestion && r->section != DnsSectionAnswer)
                    continue;
                if (r->type != DNS_TYPE_A && r->type != DNS_TYPE_AAAA) {
                    status = DNS_ERROR_BAD_PACKET;
                    break;
                }
                ++count;
            }
        }
        if (status != 0) {
            DnsRecordListFree(records, DnsFreeRecordList);
            records = nullptr;
            count = 0;
        }
    }
    std::lock_guard<std::mutex> lock(w.mutex);
    w.dnsStatus = status;
    w.count = count;
    w.records = records;
    w.state = 2;
}

void workerMain(std::shared_ptr<Worker> w)
{
    for (;;) {
        char name[256];
        std::int32_t family;
        {
            std::unique_lock<std::mutex> lock(w->mutex);
            w->wake.wait(lock, [&] { return w->wakeups != 0; });
            --w->wakeups;
            if (w->stop)
                return;
            std::memcpy(name, w->name, sizeof name);
            family = w->family;
        }
        runQuery(*w, name, family);
    }
}

// Hands a query to the idle worker; false when it is busy.
bool handOver(Worker& w, const Request& r)
{
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.state == 1)
        return false;
    DnsRecordListFree(w.records, DnsFreeRecordList);
    w.records = nullptr;
    w.count = 0;
    w.state = 1;
    w.orphaned = false;
    std::strncpy(w.name, r.name, 255);
    w.name[255] = 0;
    w.family = r.family;
    ++w.wakeups;
    w.wake.notify_one();
    return true;
}

// Collects a finished query into the oldest pending request.
void collect(Worker& w, Request* r)
{
    std::unique_lock<std::mutex> lock(w.mutex);
    const bool orphaned = w.orphaned;
    const std::uint32_t count = w.count;
    DNS_RECORD* records = w.records;
    const long status = w.dnsStatus;
    w.records = nullptr;
    w.count = 0;
    w.state = 0;
    w.orphaned = false;
    lock.unlock();
    if (orphaned || r == nullptr) { // its request was cancelled: the answer is dropped
        DnsRecordListFree(records, DnsFreeRecordList);
        return;
    }
    r->done = false;
    r->count = 0;
    r->dnsStatus = std::int32_t(status);
    if (count != 0) {
        void* block = s_dns.allocator.allocate(std::size_t(count) * sizeof(DnsProbeAddress));
        if (block == nullptr) {
            r->result = DNS_PROBE_NO_MEMORY;
        } else {
            r->addresses = static_cast<DnsProbeAddress*>(block);
            std::memset(block, 0, std::size_t(count) * sizeof(DnsProbeAddress));
            std::uint32_t i = 0;
            for (DNS_RECORD* rec = records; rec != nullptr && i < count; rec = rec->next) {
                if (rec->section != DnsSectionQuestion && rec->section != DnsSectionAnswer) {
                    ++i; // its entry stays zero
                    continue;
                }
                DnsProbeAddress& a = r->addresses[i++];
                if (rec->type == DNS_TYPE_A) {
                    const std::uint16_t f = DNS_FAMILY_IPV4;
                    std::memcpy(a.bytes, &f, 2);
                    std::memcpy(a.bytes + 4, &rec->data.A.ipAddress, 4);
                } else {
                    const std::uint16_t f = DNS_FAMILY_IPV6;
                    std::memcpy(a.bytes, &f, 2);
                    std::memcpy(a.bytes + 8, rec->data.AAAA.ip6Address, 16);
                }
            }
            r->count = count;
            r->done = true;
            r->result = 0;
        }
    } else {
        r->result = 0;
    }
    DnsRecordListFree(records, DnsFreeRecordList);
    s_dns.pending.remove(r);
    if (Request* old = s_dns.completed.find(r->name, r->hash)) {
        s_dns.completed.remove(old);
        freeRequest(old);
    }
    s_dns.completed.append(r);
}

int workerState(Worker& w)
{
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.state;
}

} // namespace

extern "C" {

std::uint32_t DnsProbeHash(const char* name)
{
    std::uint32_t h = 0x616C6E72u;
    for (std::size_t i = std::strlen(name); i-- > 0;) {
        const char c = name[i];
        const int v = charValue(c);
        if (v >= 0)
            h = h * 37u + std::uint32_t(v);
        else if (c == '.')
            h = h * 37u + 36u;
        else if (c == '-')
            h = ~h;
    }
    return h;
}

std::int32_t DnsProbeInit(void)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (s_dns.initialised)
        return DNS_PROBE_ALREADY_INIT;
    auto worker = std::make_shared<Worker>();
    try {
        worker->thread = std::thread(workerMain, worker);
    } catch (...) {
        return DNS_PROBE_NO_THREAD;
    }
    s_dns = Module{};
    s_dns.worker = std::move(worker);
    s_dns.initialised = true;
    return DNS_PROBE_OK;
}

std::int32_t DnsProbeExit(void)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return DNS_PROBE_NOT_INIT;
    std::shared_ptr<Worker> w = s_dns.worker;
    const bool querying = workerState(*w) == 1;
    if (querying && s_dns.terminateAtExit == 0)
        return DNS_PROBE_PENDING;
    {
        std::lock_guard<std::mutex> wl(w->mutex);
        w->stop = true;
        ++w->wakeups;
        w->wake.notify_one();
    }
    if (querying) {
        // A thread cannot be killed safely: it is left to finish its query and
        // end by itself, owning its record.
        w->thread.detach();
    } else if (w->thread.joinable() && w->thread.get_id() != std::this_thread::get_id()) {
        w->thread.join();
    } else if (w->thread.joinable()) {
        w->thread.detach();
    }
    freeList(s_dns.pending);
    freeList(s_dns.completed);
    s_dns = Module{};
    return DNS_PROBE_OK;
}

std::int32_t DnsProbeSetOption(std::int32_t option, const void* value)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return DNS_PROBE_NOT_INIT;
    if (s_dns.optionsLocked)
        return DNS_PROBE_OPTIONS_LOCKED;
    if (value == nullptr || option < 0 || option > 3)
        return DNS_PROBE_BAD_ARGUMENT;
    if (option == DNS_OPTION_TERMINATE_AT_EXIT) {
        const std::int32_t v = *static_cast<const std::int32_t*>(value);
        if (v != 0 && v != 1)
            return DNS_PROBE_BAD_ARGUMENT;
        s_dns.terminateAtExit = v;
        return DNS_PROBE_OK;
    }
    if (option == DNS_OPTION_ALLOCATOR) {
        const DnsProbeAllocator* a = static_cast<const DnsProbeAllocator*>(value);
        if (a->allocate == nullptr || a->release == nullptr)
            s_dns.allocator = DnsProbeAllocator{defaultAllocate, defaultRelease};
        else
            s_dns.allocator = *a;
        return DNS_PROBE_OK;
    }
    std::uint16_t family = 0;
    std::memcpy(&family, value, 2);
    std::size_t size = family == DNS_FAMILY_IPV4 ? 16 : family == DNS_FAMILY_IPV6 ? 28 : 0;
    if (size == 0)
        return DNS_PROBE_BAD_FAMILY;
    std::uint8_t* slot = s_dns.server[option - DNS_OPTION_SERVER_1];
    std::memset(slot, 0, 128);
    std::memcpy(slot, value, size); // kept; the queries use the system's servers
    return DNS_PROBE_OK;
}

std::int32_t DnsProbeRequest(const char* name, std::int32_t family)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return DNS_PROBE_NOT_INIT;
    if (name == nullptr)
        return DNS_PROBE_BAD_ARGUMENT;
    if (family != DNS_FAMILY_IPV4 && family != DNS_FAMILY_IPV6)
        return DNS_PROBE_BAD_FAMILY;
    DnsProbeAddress literal;
    if (literalAddress(name, family, literal))
        return DNS_PROBE_OK;
    if (!validName(name))
        return DNS_PROBE_BAD_NAME;
    const std::uint32_t hash = DnsProbeHash(name);
    if (s_dns.pending.find(name, hash) != nullptr)
        return DNS_PROBE_PENDING;
    Request* r = s_dns.completed.find(name, hash);
    if (r != nullptr) {
        s_dns.completed.remove(r);
        if (r->addresses != nullptr)
            s_dns.allocator.release(r->addresses);
        r->addresses = nullptr;
        r->count = 0;
        r->done = false;
        r->result = 0;
        r->dnsStatus = 0;
    } else {
        r = new (std::nothrow) Request;
        if (r == nullptr)
            return DNS_PROBE_NO_MEMORY;
        r->name = copyName(name);
        r->hash = hash;
    }
    r->family = family;
    s_dns.pending.append(r);
    return DNS_PROBE_OK;
}

void DnsProbePoll(void)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return;
    s_dns.optionsLocked = true;
    Worker& w = *s_dns.worker;
    const int state = workerState(w);
    if (state == 2) {
        collect(w, s_dns.pending.head);
        return;
    }
    Request* r = s_dns.pending.head;
    if (state != 0 || r == nullptr)
        return;
    // The stamp moves only when a hand-over is tried, so a request polled every
    // frame is retried ten seconds after a failed hand-over.
    const DWORD now = GetTickCount();
    if (s_dns.startFailed && now - s_dns.lastStart < kRetryMs)
        return;
    if (handOver(w, *r)) {
        s_dns.startFailed = false;
        s_dns.lastStart = 0;
    } else {
        s_dns.startFailed = true;
        s_dns.lastStart = now;
    }
}

std::int32_t DnsProbeGetStatus(std::uint32_t out[4])
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return DNS_PROBE_NOT_INIT;
    if (out == nullptr)
        return DNS_PROBE_BAD_ARGUMENT;
    out[0] = workerState(*s_dns.worker) == 1 ? 1 : 0;
    out[1] = s_dns.pending.size;
    out[2] = s_dns.completed.size;
    out[3] = 0;
    return DNS_PROBE_OK;
}

std::int32_t DnsProbeGetResult(const char* name, std::uint32_t* count, DnsProbeAddress** addresses)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return DNS_PROBE_NOT_INIT;
    if (name == nullptr || count == nullptr || addresses == nullptr)
        return DNS_PROBE_BAD_ARGUMENT;
    *count = 0;
    *addresses = nullptr;
    DnsProbeAddress literal;
    if (literalAddress(name, DNS_FAMILY_IPV4, literal) || literalAddress(name, DNS_FAMILY_IPV6, literal)) {
        void* block = s_dns.allocator.allocate(sizeof literal);
        if (block == nullptr)
            return DNS_PROBE_NO_MEMORY;
        std::memcpy(block, &literal, sizeof literal);
        *addresses = static_cast<DnsProbeAddress*>(block);
        *count = 1;
        return DNS_PROBE_OK;
    }
    if (!validName(name))
        return DNS_PROBE_BAD_NAME;
    const std::uint32_t hash = DnsProbeHash(name);
    if (s_dns.pending.find(name, hash) != nullptr)
        return DNS_PROBE_PENDING;
    const Request* r = s_dns.completed.find(name, hash);
    if (r == nullptr)
        return DNS_PROBE_UNKNOWN;
    if (!r->done)
        return r->result != 0 ? r->result : DNS_PROBE_NO_ADDRESS;
    void* block = s_dns.allocator.allocate(std::size_t(r->count) * sizeof(DnsProbeAddress));
    if (block == nullptr)
        return DNS_PROBE_NO_MEMORY;
    std::memcpy(block, r->addresses, std::size_t(r->count) * sizeof(DnsProbeAddress));
    DnsProbeAddress* copy = static_cast<DnsProbeAddress*>(block);
    for (std::uint32_t i = 0; i < r->count; ++i) {
        std::uint16_t family = 0;
        std::memcpy(&family, copy[i].bytes, 2);
        if (family != DNS_FAMILY_IPV4 && family != DNS_FAMILY_IPV6) {
            s_dns.allocator.release(block);
            return DNS_PROBE_BAD_ENTRY;
        }
    }
    *addresses = copy;
    *count = r->count;
    return DNS_PROBE_OK;
}

std::int32_t DnsProbeGetError(const char* name, std::int32_t* dnsStatus)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return DNS_PROBE_NOT_INIT;
    if (name == nullptr || dnsStatus == nullptr)
        return DNS_PROBE_BAD_ARGUMENT;
    if (!validName(name))
        return DNS_PROBE_BAD_NAME;
    const std::uint32_t hash = DnsProbeHash(name);
    if (s_dns.pending.find(name, hash) != nullptr)
        return DNS_PROBE_PENDING;
    const Request* r = s_dns.completed.find(name, hash);
    if (r == nullptr)
        return DNS_PROBE_UNKNOWN;
    *dnsStatus = r->dnsStatus;
    return DNS_PROBE_OK;
}

void DnsProbeCancelPending(void)
{
    std::lock_guard<std::mutex> lock(moduleMutex());
    if (!s_dns.initialised)
        return;
    freeList(s_dns.pending);
    Worker& w = *s_dns.worker;
    std::lock_guard<std::mutex> wl(w.mutex);
    if (w.state == 1)
        w.orphaned = true; // its answer is dropped when it comes
}

} // extern "C"
