// Reader frames as byte tables: requests, escapes, LED addresses, reply decoding and reassembly of reads.
#include <gtest/gtest.h>

#include <vector>

#include "FrameAssembler.h"
#include "PlumaClock.h"
#include "ReaderFrame.h"
#include "ReaderRig.h"

namespace {

::testing::Environment* const kLogEnvironment = ::testing::AddGlobalTestEnvironment(new rig::LogEnvironment);

} // namespace

using pluma::FrameAssembler;
using pluma::ReaderFrame;
using Bytes = std::vector<std::uint8_t>;

TEST(ReaderFrame, RequestsMatchHandComputedBytes)
{
    struct Case {
        const char* what;
        std::uint8_t unit, seq, cmd;
        Bytes data, wire;
    };
    const Case cases[] = {
        {"no data: seven bytes", 0, 0x01, 0x42, {}, {0xE0, 0x05, 0x00, 0x01, 0x42, 0x00, 0x48}},
        {"data byte E0 escaped", 0, 0x01, 0x40, {0xE0}, {0xE0, 0x06, 0x00, 0x01, 0x40, 0x01, 0xD0, 0xDF, 0x28}},
        {"sum D0 escaped", 0, 0x9B, 0x30, {}, {0xE0, 0x05, 0x00, 0x9B, 0x30, 0x00, 0xD0, 0xCF}},
        {"sequence D0 escaped", 0, 0xD0, 0x42, {}, {0xE0, 0x05, 0x00, 0xD0, 0xCF, 0x42, 0x00, 0x17}},
        {"LED selector 2: address 0A", 9, 0x01, 0xF5, {0x02}, {0xE0, 0x05, 0x0A, 0x01, 0xF5, 0x00, 0x05}},
        {"LED selector 255: address 18", 0, 0x02, 0xF0, {0xFF}, {0xE0, 0x05, 0x18, 0x02, 0xF0, 0x00, 0x0F}},
        {"LED colour: selector not counted", 1, 0x03, 0x81, {0x01, 0x10, 0x20, 0x30},
         {0xE0, 0x08, 0x09, 0x03, 0x81, 0x03, 0x10, 0x20, 0x30, 0xF8}},
        {"unit 3 with data", 3, 0x07, 0x43, {0x01, 0x02, 0x03, 0x04},
         {0xE0, 0x09, 0x03, 0x07, 0x43, 0x04, 0x01, 0x02, 0x03, 0x04, 0x64}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReaderFrame::buildRequest(c.unit, c.seq, c.cmd, c.data.data(), c.data.size()), c.wire) << c.what;
    }
}

TEST(ReaderFrame, RepliesDecodeOrAreDropped)
{
    struct Case {
        const char* what;
        Bytes raw;
        bool ok;
        std::uint8_t command, status;
        Bytes data;
    };
    const Case cases[] = {
        {"detect, no card", {0xE0, 0x07, 0x00, 0x01, 0x42, 0x00, 0x01, 0x00, 0x4B}, true, 0x42, 0, {0x00}},
        {"escaped data byte", {0xE0, 0x07, 0x00, 0x01, 0x30, 0x00, 0x01, 0xD0, 0xCF, 0x09}, true, 0x30, 0, {0xD0}},
        {"status 3", {0xE0, 0x06, 0x00, 0x05, 0x62, 0x03, 0x00, 0x70}, true, 0x62, 3, {}},
        {"sum off by one", {0xE0, 0x07, 0x00, 0x01, 0x42, 0x00, 0x01, 0x00, 0x4C}, false, 0, 0, {}},
        {"no sync", {0x55, 0x07, 0x00, 0x01, 0x42, 0x00, 0x01, 0x00, 0x4B}, false, 0, 0, {}},
        {"data length disagrees", {0xE0, 0x07, 0x00, 0x01, 0x42, 0x00, 0x02, 0x00, 0x4C}, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        ReaderFrame::Reply r;
        ASSERT_EQ(ReaderFrame::decodeReply(c.raw.data(), c.raw.size(), r), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.command, c.command) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.data, c.data) << c.what;
    }
}

TEST(ReaderFrame, LengthByteD0IsTakenAsSent)
{
    // 202 data bytes give the length byte 0xD0, which the device sends unescaped.
    Bytes f = {0xE0, 0xD0, 0x00, 0x01, 0x71, 0x00, 202};
    for (int i = 0; i < 202; ++i)
        f.push_back(std::uint8_t(i & 0x7F));
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < f.size(); ++i)
        sum = std::uint8_t(sum + f[i]);
    f.push_back(sum);
    ASSERT_NE(sum, 0xD0);
    ASSERT_NE(sum, 0xE0);
    EXPECT_EQ(ReaderFrame::rawLength(f.data(), f.size()), f.size());
    ReaderFrame::Reply r;
    ASSERT_TRUE(ReaderFrame::decodeReply(f.data(), f.size(), r));
    EXPECT_EQ(r.data.size(), 202u);
}

namespace {

const Bytes kA = {0xE0, 0x07, 0x00, 0x01, 0x42, 0x00, 0x01, 0x00, 0x4B};       // detect
const Bytes kB = {0xE0, 0x07, 0x00, 0x02, 0x30, 0x00, 0x01, 0xD0, 0xCF, 0x0A}; // version, escaped data
const Bytes kBad = {0xE0, 0x07, 0x00, 0x01, 0x42, 0x00, 0x01, 0x00, 0x4C};

Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes part(const Bytes& b, std::size_t from, std::size_t to) { return Bytes(b.begin() + long(from), b.begin() + long(to)); }

} // namespace

TEST(FrameAssembler, CutsRepliesOutOfReads)
{
    struct Case {
        const char* what;
        std::vector<Bytes> reads;
        std::vector<std::uint8_t> commands; // of the replies that decode
    };
    const Case cases[] = {
        {"whole reply", {kA}, {0x42}},
        {"split over two reads", {part(kA, 0, 4), part(kA, 4, 9)}, {0x42}},
        {"split inside an escape pair", {part(kB, 0, 8), part(kB, 8, 10)}, {0x30}},
        {"split into three", {part(kB, 0, 2), part(kB, 2, 5), part(kB, 5, 10)}, {0x30}},
        {"two replies in one read", {cat(kA, kB)}, {0x42, 0x30}},
        {"a reply and the start of the next", {cat(kA, part(kB, 0, 3)), part(kB, 3, 10)}, {0x42, 0x30}},
        {"the next reply behind a continuation", {part(kA, 0, 4), cat(part(kA, 4, 9), kB)}, {0x42, 0x30}},
        {"bad sum dropped, next one taken", {kBad, kA}, {0x42}},
        {"noise before a reply", {Bytes{0x55, 0x66}, kA}, {0x42}},
    };
    for (const Case& c : cases) {
        FrameAssembler assembler(2);
        std::vector<std::uint8_t> got;
        for (const Bytes& read : c.reads) {
            assembler.feed(read.data(), read.size(), [&](const std::uint8_t* raw, std::size_t n) {
                ReaderFrame::Reply r;
                if (ReaderFrame::decodeReply(raw, n, r))
                    got.push_back(r.command);
            });
        }
        EXPECT_EQ(got, c.commands) << c.what;
    }
}

TEST(PlumaClock, DeadlinesAcrossTheWrap)
{
    struct Case {
        std::uint64_t deadline;
        std::uint32_t reading;
        bool passed;
    };
    const Case cases[] = {
        {(1ull << 32) + 500, 4294967000u, false}, // before the wrap
        {(1ull << 32) + 500, 600, true},          // after it
        {(1ull << 32) + 500, 400, false},
        {0, 0xFFFFFFFFu, false},                  // no deadline
        {1000, 1000, false},
        {1000, 1001, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pluma::deadlinePassed(c.deadline, c.reading), c.passed) << c.deadline << " at " << c.reading;
    EXPECT_EQ(pluma::deadlineFrom(0xFFFFFF00u, 0x200), (1ull << 32) + 0x100);
}
