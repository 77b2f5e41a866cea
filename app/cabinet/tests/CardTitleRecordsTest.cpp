// The card titles' backup records: offsets against a Python struct reader, ranking, win ratios and setting fall-backs.
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One plain field of a record: its byte offset from the record's start, its width in bytes and the
// value the test stores there.
struct Primitive {
    std::uint32_t offset, width;
    std::uint64_t value;
};

// An unknown name fails the test but still returns the first layout, so the caller always holds a
// valid reference and the run goes on to report other mismatches.
const app::RecordLayout& cardLayout(const char* name)
{
    std::uint32_t n = 0;
    const app::RecordLayout* all = app::cardTitleRecordLayouts(n);
    for (std::uint32_t i = 0; i < n; ++i)
        if (std::string(all[i].name) == name)
            return all[i];
    ADD_FAILURE() << name;
    return all[0];
}

// Nested records (the 90-byte scenario, Deca poker's 24-byte double-up tries) expand into their fields.
void flatten(const app::RecordLayout& layout, std::uint32_t base, std::vector<Primitive>& out)
{
    for (std::uint32_t f = 0; f < layout.fieldCount; ++f) {
        const app::RecordField& field = layout.fields[f];
        for (std::uint32_t e = 0; e < field.count; ++e) {
            // Array elements lie back to back: element 2 of a 4-byte field at offset 10, in a
            // record based at 0, starts at 18.
            const std::uint32_t at = base + field.offset + e * field.width;
            // A nested record is recognised by its width alone, so a plain field must not have the
            // width of either nested record. The recursion passes the element's absolute offset as
            // the new base, which keeps the offsets in the list relative to the outermost record.
            if (field.width == app::rgn_scenario::kSize)
                flatten(cardLayout("rgn scenario"), at, out);
            else if (field.width == app::dcp_double_up_try::kSize)
                flatten(cardLayout("dcp double-up try"), at, out);
            else
                out.push_back({at, field.width, 0});
        }
    }
}

std::string runPython(const std::string& args)
{
    const std::string command = "python3 " + std::string(MS_SOURCE_DIR) + "/app/cabinet/tests/title_records.py " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::string output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // A failed run leaves its mark in the output, where it cannot match an expected line, so the
    // test that compares the lines fails instead of accepting partial output.
    if (::pclose(pipe) != 0)
        output += "python failed";
    return output;
}

TEST(CardTitleRecords, OffsetTablesAreContiguousAndEndAtTheRecordSize)
{
    std::uint32_t n = 0;
    const app::RecordLayout* all = app::cardTitleRecordLayouts(n);
    ASSERT_EQ(n, 8u);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The walk starts at the first field's own offset, so a layout need not begin at 0. From
        // there a gap or an overlap shows up as a mismatch at the next field, or at the record
        // size after the last one.
        std::uint32_t at = all[i].fields[0].offset;
        for (std::uint32_t f = 0; f < all[i].fieldCount; ++f) {
            EXPECT_EQ(all[i].fields[f].offset, at) << all[i].name << " " << all[i].fields[f].name;
            at += all[i].fields[f].width * all[i].fields[f].count;
        }
        EXPECT_EQ(at, all[i].size) << all[i].name;
    }
    EXPECT_EQ(app::BackupRGN_Common().getSize(), 187u);
    EXPECT_EQ(app::BackupRGN_Meter().getSize(), 1444u);
    EXPECT_EQ(app::BackupRGN_LastGame().getSize(), 3518u);
    EXPECT_EQ(app::BackupDCP_Common().getSize(), 1130u);
    EXPECT_EQ(app::BackupDCP_Meter().getSize(), 964u);
    EXPECT_EQ(app::BackupDCP_LastGame().getSize(), 3298u);
    app::BackupRGN_LastGame rgn;
    app::BackupDCP_LastGame dcp;
    // In both titles the first attendant pay entry lies 130 bytes before the end of the last-game
    // record: 3518 - 3388 and 3298 - 3168.
    EXPECT_EQ(rgn.attendantPay(0) - rgn.data(), 3388);
    EXPECT_EQ(dcp.attendantPay(0) - dcp.data(), 3168);
}

TEST(CardTitleRecords, PythonStructReadsEveryFieldWhereTheTablesPutIt)
{
    cabinet_test::ScratchDir dir("card-title-records");
    std::uint32_t n = 0;
    const app::RecordLayout* all = app::cardTitleRecordLayouts(n);
    std::map<std::string, std::vector<Primitive>> expected;
    // The fixed seed gives the same values on each run, so a mismatch can be reproduced.
    std::uint64_t seed = 0x2545F4914F6CDD1Dull;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::vector<Primitive> prims;
        flatten(all[i], 0, prims);
        std::vector<std::uint8_t> bytes(all[i].size, 0);
        for (Primitive& p : prims) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // An 8-byte field takes the whole seed, because shifting a 64-bit one by 64 is
            // undefined. Narrower fields keep the low bits of the shifted seed: a width of 2 masks
            // with 0xFFFF.
            p.value = p.width == 8 ? seed : (seed >> 17) & ((1ull << (8 * p.width)) - 1);
            // Bytes are stored low byte first, so a 2-byte 0x1234 becomes 0x34, 0x12.
            for (std::uint32_t b = 0; b < p.width; ++b)
                bytes[p.offset + b] = std::uint8_t(p.value >> (8 * b));
        }
        std::string file = all[i].name;
        for (char& c : file)
            c = c == ' ' ? '_' : c;
        // The stream is a temporary that closes at the end of this statement, so each file is
        // complete before Python opens it.
        std::ofstream(dir.path() / (file + ".bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The key is the layout's name with its spaces, not the file name with underscores; the
        // reader has to print the spaced form.
        expected[all[i].name] = prims;
    }
    std::istringstream lines(runPython("--cards " + dir.path().string()));
    std::string line;
    std::size_t seen = 0;
    while (std::getline(lines, line)) {
        const std::size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        const std::string name = line.substr(0, bar);
        ASSERT_TRUE(expected.count(name)) << name;
        std::ostringstream want;
        // Builds the reader's line format, offset:width:value joined by single spaces. Comparing
        // addresses finds the first element, so the loop must go by reference.
        for (const Primitive& p : expected[name])
            want << (&p == &expected[name].front() ? "" : " ") << p.offset << ':' << p.width << ':' << p.value;
        EXPECT_EQ(line.substr(bar + 1), want.str()) << name;
        ++seen;
    }
    // Comparing lines alone would miss a record the reader left out, so the count of lines must
    // equal the count of layouts.
    EXPECT_EQ(seen, n);
}

TEST(CardTitleRecords, RankingInsertsCountsAndDropsTheLowest)
{
    app::BackupRGN_Common common;
    common.setDefault();
    EXPECT_EQ(common.data()[0], 1);
    // The default list runs from 15 down to 6, so 12 ranks fourth. Rank 0 means below the list,
    // and ranks count from 1 while rankCount and rankLevel index from 0.
    EXPECT_EQ(common.rankOfLevel(12), 4u);
    EXPECT_EQ(common.rankOfLevel(5), 0u);
    EXPECT_EQ(common.rankOfLevel(40), 1u);
    common.recordRankingLevel(12);
    EXPECT_EQ(common.rankCount(3), 1u);
    // 16 is not in the list, so it goes in at the top with a count of 1, the others move down one
    // place and the 6 drops out.
    common.recordRankingLevel(16);
    const std::uint8_t want[10] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7};
    for (std::uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(common.rankLevel(i), want[i]) << i;
    EXPECT_EQ(common.rankCount(0), 1u);
    EXPECT_EQ(common.rankCount(4), 1u); // the 12's count moved down with it
    common.recordRankingLevel(99);      // counts as 30
    EXPECT_EQ(common.rankLevel(0), 30);
    // The 30 pushed out the 7, which leaves 8 as the lowest level.
    EXPECT_EQ(common.rankLevel(9), 8);
}

TEST(CardTitleRecords, WinRatiosAndSettingFallBacks)
{
    app::BackupRGN_Meter meter;
    // With nothing played the ratio is 0, not a division by zero.
    EXPECT_EQ(meter.getNormalWinRatio(), 0.0);
    meter.add64(app::rgn_meter::NormalPlayed, 8);
    meter.add64(app::rgn_meter::NormalWin, 2);
    // The ratio is a percentage: 2 won of 8 played is 25.
    EXPECT_DOUBLE_EQ(meter.getNormalWinRatio(), 25.0);
    // A class of 40 is counted at index 15.
    meter.addClassDeal(40);
    EXPECT_EQ(meter.classDeals(15), 1u);

    app::BackupRGN_Setting rgn;
    rgn.setDefault();
    EXPECT_FLOAT_EQ(rgn.getPayoutRatioPercent(), 90.0f);
    EXPECT_EQ(rgn.getMaxBet(), 100u);
    EXPECT_EQ(rgn.getMinBetCredits(), 5u);
    // The byte is an index into a list of choices, not an amount: choice 1 stands for 10 credits.
    rgn.data()[app::setting_offset::MinBet] = 1;
    EXPECT_EQ(rgn.getMinBetCredits(), 10u);

    app::BackupDCP_Setting dcp;
    dcp.setDefault();
    EXPECT_FLOAT_EQ(dcp.getPayoutRatioPercent(), 98.0f);
    EXPECT_TRUE(dcp.isDoubleUpOn());
    EXPECT_EQ(dcp.getDoubleUpTryLimit(), 50000u);
    // Damaged bytes read as the default choice instead of indexing past the lists.
    dcp.data()[app::setting_offset::PayoutRatio] = 12;
    dcp.data()[app::setting_offset::TryLimit] = 200;
    EXPECT_FLOAT_EQ(dcp.getPayoutRatioPercent(), 98.0f);
    EXPECT_EQ(dcp.getDoubleUpTryLimit(), 50000u);
    // An in-range index still selects its own entry, which shows that the 50000 above came from
    // the fall-back and not from a fixed answer.
    dcp.data()[app::setting_offset::TryLimit] = 1;
    EXPECT_EQ(dcp.getDoubleUpTryLimit(), 10000u);
    rgn.data()[app::setting_offset::PayoutRatio] = 9;
    EXPECT_FLOAT_EQ(rgn.getPayoutRatioPercent(), 90.0f);
}

} // namespace
