// DnsQuery_A over the replaceable resolver; the default asks the system's resolver through getaddrinfo.
#include "win32/DnsQuery.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

class SystemResolver final : public win32::DnsResolver {
public:
    long resolve(const char* name, WORD type, win32::DnsAnswer* out, unsigned capacity, unsigned* count) override
    {
        *count = 0;
        addrinfo hints{};
        hints.ai_family = type == DNS_TYPE_AAAA ? AF_INET6 : AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        const int r = ::getaddrinfo(name, nullptr, &hints, &list);
        if (r == EAI_NONAME || r == EAI_NODATA)
            return DNS_ERROR_RCODE_NAME_ERROR;
        if (r != 0)
            return DNS_ERROR_RCODE_SERVER_FAILURE;
        for (addrinfo* a = list; a != nullptr && *count < capacity; a = a->ai_next) {
            win32::DnsAnswer& d = out[*count];
            std::memset(&d, 0, sizeof d);
            d.section = DnsSectionAnswer;
            if (a->ai_family == AF_INET) {
                d.type = DNS_TYPE_A;
                d.ipv4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            } else if (a->ai_family == AF_INET6) {
                d.type = DNS_TYPE_AAAA;
                std::memcpy(d.ipv6, &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr, 16);
            } else {
                continue;
            }
            ++*count;
        }
        ::freeaddrinfo(list);
        return *count == 0 ? DNS_INFO_NO_RECORDS : 0;
    }
};

SystemResolver s_system;
std::atomic<win32::DnsResolver*> s_resolver{nullptr};

char* copyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy != nullptr)
        std::memcpy(copy, text, n);
    return copy;
}

} // namespace

namespace win32 {

void setDnsResolver(DnsResolver* resolver) { s_resolver = resolver; }

DNS_RECORD* makeDnsRecordList(const char* name, const DnsAnswer* answers, unsigned count)
{
    DNS_RECORD* head = nullptr;
    DNS_RECORD** tail = &head;
    for (unsigned i = 0; i < count; ++i) {
        DNS_RECORD* r = static_cast<DNS_RECORD*>(std::calloc(1, sizeof(DNS_RECORD)));
        if (r == nullptr)
            break;
        r->name = copyText(name);
        r->type = answers[i].type;
        r->section = answers[i].section;
        if (r->type == DNS_TYPE_A)
            r->data.A.ipAddress = answers[i].ipv4;
        else if (r->type == DNS_TYPE_AAAA)
            std::memcpy(r->data.AAAA.ip6Address, answers[i].ipv6, 16);
        else if (r->type == DNS_TYPE_CNAME)
            r->data.CNAME.nameHost = copyText(answers[i].target);
        *tail = r;
        tail = &r->next;
    }
    return head;
}

} // namespace win32

long DnsQuery_A(const char* name, WORD type, DWORD, void*, DNS_RECORD** results, void*)
{
    if (results == nullptr || name == nullptr)
        return long(ERROR_INVALID_PARAMETER);
    *results = nullptr;
    win32::DnsResolver* resolver = s_resolver.load();
    if (resolver == nullptr)
        resolver = &s_system;
    win32::DnsAnswer answers[32];
    unsigned count = 0;
    const long status = resolver->resolve(name, type, answers, 32, &count);
    if (status != 0)
        return status;
    *results = win32::makeDnsRecordList(name, answers, count);
    return 0;
}

void DnsRecordListFree(DNS_RECORD* list, DNS_FREE_TYPE)
{
    while (list != nullptr) {
        DNS_RECORD* next = list->next;
        if (list->type == DNS_TYPE_CNAME)
            std::free(list->data.CNAME.nameHost);
        std::free(list->name);
        std::free(list);
        list = next;
    }
}
