// The DNS client's query call (DnsQuery_A) and record lists, over a resolver that tests can replace.
#pragma once

#include "win32/Types.h"

constexpr WORD DNS_TYPE_A = 1;
constexpr WORD DNS_TYPE_CNAME = 5;
constexpr WORD DNS_TYPE_AAAA = 28;

constexpr DWORD DNS_QUERY_BYPASS_CACHE = 0x08;
constexpr DWORD DNS_QUERY_NO_NETBT = 0x80;

// Sections of a record (DNS_RECORD::section).
constexpr DWORD DnsSectionQuestion = 0;
constexpr DWORD DnsSectionAnswer = 1;
constexpr DWORD DnsSectionAuthority = 2;
constexpr DWORD DnsSectionAdditional = 3;

constexpr long DNS_ERROR_RCODE_NAME_ERROR = 9003;
constexpr long DNS_ERROR_RCODE_SERVER_FAILURE = 9002;
constexpr long DNS_INFO_NO_RECORDS = 9501;
constexpr long DNS_ERROR_INVALID_TYPE = 9551;
constexpr long DNS_ERROR_BAD_PACKET = 9702;
constexpr long DNS_ERROR_CNAME_LOOP = 9707;

// One record of an answer; a list is linked by next and freed whole.
struct DNS_RECORD {
    DNS_RECORD* next;
    char* name;
    WORD type;
    DWORD section;
    DWORD ttl;
    union {
        struct {
            std::uint32_t ipAddress; // network byte order
        } A;
        struct {
            BYTE ip6Address[16];
        } AAAA;
        struct {
            char* nameHost;
        } CNAME;
    } data;
};

enum DNS_FREE_TYPE { DnsFreeFlat = 0, DnsFreeRecordList = 1 };

// 0 and the answer's records, or the DNS status (9003 no such name ...).
long DnsQuery_A(const char* name, WORD type, DWORD options, void* servers, DNS_RECORD** results, void* reserved);
void DnsRecordListFree(DNS_RECORD* list, DNS_FREE_TYPE freeType);
inline void DnsFree(void* data, DNS_FREE_TYPE freeType) { DnsRecordListFree(static_cast<DNS_RECORD*>(data), freeType); }

namespace win32 {

// A plain description of one answer record, for resolvers to return.
struct DnsAnswer {
    WORD type;
    DWORD section;
    std::uint32_t ipv4;  // A, network byte order
    BYTE ipv6[16];       // AAAA
    const char* target;  // CNAME
};

// What DnsQuery_A asks. resolve() fills at most capacity answers into out and
// returns 0 with their count, or a DNS status. It may be called from any thread.
class DnsResolver {
public:
    virtual ~DnsResolver() = default;
    virtual long resolve(const char* name, WORD type, DnsAnswer* out, unsigned capacity, unsigned* count) = 0;
};

// Null restores the system resolver (getaddrinfo, answers of the asked type only).
void setDnsResolver(DnsResolver* resolver);

// Builds a record list from answers (what DnsQuery_A returns); null for none.
DNS_RECORD* makeDnsRecordList(const char* name, const DnsAnswer* answers, unsigned count);

} // namespace win32
