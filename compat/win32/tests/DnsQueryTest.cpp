// DnsQuery_A over the system resolver and over a replacement, and the record lists it returns.
#include "win32/DnsQuery.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>

namespace {

TEST(DnsQuery, SystemResolverAnswersLocalhost)
{
    // The out pointer starts null, so a non-null value after the call can only have come from the
    // query.
    DNS_RECORD* list = nullptr;
    ASSERT_EQ(DnsQuery_A("localhost", DNS_TYPE_A, DNS_QUERY_BYPASS_CACHE, nullptr, &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->type, DNS_TYPE_A);
    EXPECT_EQ(list->section, DnsSectionAnswer);
    EXPECT_EQ(list->data.A.ipAddress, inet_addr("127.0.0.1"));
    DnsRecordListFree(list, DnsFreeRecordList);
    // Without a network the answer may be a server failure rather than "no such name".
    EXPECT_NE(DnsQuery_A("no-such-host.invalid", DNS_TYPE_A, 0, nullptr, &list, nullptr), 0);
    // list still held the address of the freed first answer when the failing query ran, so null
    // here shows that a failure overwrites the caller's pointer.
    EXPECT_EQ(list, nullptr);
}

// Gives the same two records whatever name or type is asked for, so each field checked in the
// built list traces back to a line below.
struct Alias final : win32::DnsResolver {
    long resolve(const char*, WORD, win32::DnsAnswer* out, unsigned, unsigned* count) override
    {
        // Clears both entries first, so the fields not set below are zero; with only its last byte
        // set, the address reads ::1.
        std::memset(out, 0, 2 * sizeof *out);
        out[0].type = DNS_TYPE_CNAME;
        out[0].section = DnsSectionAnswer;
        out[0].target = "real.lan";
        out[1].type = DNS_TYPE_AAAA;
        out[1].section = DnsSectionAdditional;
        out[1].ipv6[15] = 1;
        *count = 2;
        return 0;
    }
};

TEST(DnsQuery, ReplacementResolverBuildsTheRecordList)
{
    Alias alias;
    win32::setDnsResolver(&alias);
    DNS_RECORD* list = nullptr;
    ASSERT_EQ(DnsQuery_A("name.lan", DNS_TYPE_A, 0, nullptr, &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    // Alias sets only a type, section and target on this entry, so the name has to come from the
    // query.
    EXPECT_STREQ(list->name, "name.lan");
    // The query asked for an A record; the type reported is the resolver's own.
    EXPECT_EQ(list->type, DNS_TYPE_CNAME);
    EXPECT_STREQ(list->data.CNAME.nameHost, "real.lan");
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(list->next->section, DnsSectionAdditional);
    EXPECT_EQ(list->next->data.AAAA.ip6Address[15], 1);
    EXPECT_EQ(list->next->next, nullptr);
    DnsFree(list, DnsFreeRecordList);
    // alias is a local, so the resolver must let go of its address before the test returns.
    win32::setDnsResolver(nullptr);
}

} // namespace
