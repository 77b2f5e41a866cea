// The console dump of packets: exact lines, bodies by command, masked secrets.
#include "PacketDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Capture : mb::PrintBase {
    void print(const char* text) override { out += text; }
    std::string out;
};

void put32(std::vector<uint8_t>& v, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST(PacketDumpTest, HeaderOnly)
{
    mb::RefPtr<Capture> capture(new Capture);
    mb::com::PacketDump dump(capture);
    std::vector<uint8_t> h(48, 0);
    put32(h, 0, 1);
    put32(h, 4, 4660);
    put32(h, 8, 0xFFFFFFFF);
    dump.header(false, h.data());
    EXPECT_EQ(capture->out,
              "[recv]:\n"
              "----------------+---------------------\n"
              "          cmdNo | 1\n"
              "          seqNo | 4660\n"
              "        resCode | -1\n"
              "         ngCode | 0\n"
              "----------------+---------------------\n"
              "\n");
}

TEST(PacketDumpTest, DepositRequestAndAnswerBodies)
{
    mb::RefPtr<Capture> capture(new Capture);
    mb::com::PacketDump dump(capture);
    std::vector<uint8_t> rq(108, 0);
    put32(rq, 0, 1001);
    put32(rq, 48, 12);
    put32(rq, 68, 2);
    put32(rq, 72, static_cast<uint32_t>(-50));
    const uint8_t when[8] = {0, 7, 5, 9, 2, 3, 0xDB, 0x07};  // 2011/03/02 09:05:07
    std::memcpy(&rq[60], when, 8);
    dump.request(rq.data());
    const std::string request = capture->out;
    EXPECT_NE(request.find("           mbId | 12\n"), std::string::npos);
    EXPECT_NE(request.find("           time | 2011/03/02 09:05:07\n"), std::string::npos);
    EXPECT_NE(request.find("<reg>           |\n           type | 2\n        realNum | -50\n"), std::string::npos);
    EXPECT_NE(request.find("<gold>          |\n"), std::string::npos);
    EXPECT_NE(request.find("pointChangeCode | 0\n"), std::string::npos);

    capture->out.clear();
    std::vector<uint8_t> rs(116, 0);
    put32(rs, 0, 1001);
    put32(rs, 48, 900);
    dump.response(rs.data(), 116, rq.data());
    EXPECT_NE(capture->out.find("       totalNum | 900\n"), std::string::npos);
    EXPECT_NE(capture->out.find("                | name(ignore)\n"), std::string::npos);
}

TEST(PacketDumpTest, UserDataSecretsAreMasked)
{
    mb::RefPtr<Capture> capture(new Capture);
    mb::com::PacketDump dump(capture);
    std::vector<uint8_t> rq(176, 0);
    put32(rq, 0, 400);
    std::memcpy(&rq[68], "9999888877776666", 16);
    for (int i = 0; i < 16; ++i)
        rq[128 + i] = static_cast<uint8_t>(0xA0 + i);
    dump.request(rq.data());
    EXPECT_NE(capture->out.find("        pinCode | \"xxxxxxxx\"\n"), std::string::npos);
    EXPECT_NE(capture->out.find("           idm2 | xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx xx\n"),
              std::string::npos);
    EXPECT_EQ(capture->out.find("9999"), std::string::npos);
    EXPECT_EQ(capture->out.find("A0"), std::string::npos);

    // A response claiming more records than arrived shows only those that did.
    capture->out.clear();
    std::vector<uint8_t> rs(56 + 116, 0);
    put32(rs, 0, 400);
    put32(rs, 52, 1000);
    std::memcpy(&rs[56 + 60], "hunter2", 7);
    dump.response(rs.data(), static_cast<uint32_t>(rs.size()), rq.data());
    EXPECT_NE(capture->out.find("            num | 1000\n"), std::string::npos);
    size_t records = 0;
    for (size_t at = capture->out.find("<NoVein>"); at != std::string::npos; at = capture->out.find("<NoVein>", at + 1))
        ++records;
    EXPECT_EQ(records, 1u);
    EXPECT_EQ(capture->out.find("hunter2"), std::string::npos);
}
