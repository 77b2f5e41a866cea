// The slot titles' backup records: offsets against a Python struct reader, defaults, pools, logs and histories.
#include "cabinet/BackupCommon.h"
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

// Checks the byte layout of the title backup blocks from two sides: the C++ tables and operations
// write images to a scratch folder, and title_records.py reads them back as text that is compared
// with values worked out here. For the table check, flatten turns a layout into Primitive entries,
// which are filled with generated values, serialised little-endian and kept as the expected
// answer. The remaining tests run in memory on freshly constructed blocks and compare with literal
// numbers, so a changed size, default or rounding rule shows up as a mismatch. The Python tests
// need python3 and the source tree at run time.
struct Primitive {
    std::uint32_t offset, width;
    std::uint64_t value;
};

// Flattens a layout into primitive fields; the 24-byte double-up records expand into theirs.
void flatten(const app::RecordLayout& layout, std::uint32_t base, const app::RecordLayout& tryLayout,
             std::vector<Primitive>& out)
{
    // Recursion goes one level deep as long as tryLayout has no 24-byte field of its own; with one
    // it would never end. Entries come out in table order, which is the order the Python output is
    // compared in.
    for (std::uint32_t f = 0; f < layout.fieldCount; ++f) {
        const app::RecordField& field = layout.fields[f];
        for (std::uint32_t e = 0; e < field.count; ++e) {
            // Offsets are absolute within the outermost record. Element 2 of a 24-byte field at
            // offset 100 starts at 148, and that becomes the base for the fields of the nested
            // record.
            const std::uint32_t at = base + field.offset + e * field.width;
            if (field.width == 24)
                flatten(tryLayout, at, tryLayout, out);
            else
                out.push_back({at, field.width, 0});
        }
    }
}

const app::RecordLayout& layoutNamed(const char* name)
{
    std::uint32_t n = 0;
    const app::RecordLayout* all = app::slotTitleRecordLayouts(n);
    for (std::uint32_t i = 0; i < n; ++i)
        if (std::string(all[i].name) == name)
            return all[i];
    // An unknown name fails the test without stopping it, and the first layout is returned so that
    // the caller still holds a valid reference.
    ADD_FAILURE() << name;
    return all[0];
}

TEST(TitleRecords, OffsetTablesAreContiguousAndEndAtTheRecordSize)
{
    std::uint32_t n = 0;
    const app::RecordLayout* all = app::slotTitleRecordLayouts(n);
    ASSERT_EQ(n, 13u);
    for (std::uint32_t i = 0; i < n; ++i) {
        const app::RecordLayout& l = all[i];
        // The walk starts at the first field's own offset, so a layout need not begin at 0; what
        // is checked is that no gap or overlap follows.
        std::uint32_t at = l.fields[0].offset;
        for (std::uint32_t f = 0; f < l.fieldCount; ++f) {
            EXPECT_EQ(l.fields[f].offset, at) << l.name << " " << l.fields[f].name;
            // Continues from the offset in the table and not from a running sum, so one gap is
            // reported once and not again at every later field.
            at = l.fields[f].offset + l.fields[f].width * l.fields[f].count;
        }
        EXPECT_EQ(at, l.size) << l.name;
    }
}

// Writes every record with a distinct value in each field and reads it back with Python struct
// formats typed from the record tables, so an offset or width that differs shows as a mismatch.
TEST(TitleRecords, PythonStructReadsEveryFieldWhereTheTablesPutIt)
{
    cabinet_test::ScratchDir dir("title-records");
    std::uint32_t n = 0;
    const app::RecordLayout* all = app::slotTitleRecordLayouts(n);
    const app::RecordLayout& tries = layoutNamed("double-up try");
    std::map<std::string, std::vector<Primitive>> expected;
    // A fixed start value makes the generated field values the same on every run, so a mismatch
    // can be reproduced.
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::vector<Primitive> prims;
        flatten(all[i], 0, tries, prims);
        std::vector<std::uint8_t> bytes(all[i].size, 0);
        for (Primitive& p : prims) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // Eight-byte fields take the whole state, because shifting 1ull by 64 would be
            // undefined. Narrower ones take bits from 17 upwards, since the lowest bits of such a
            // generator repeat after very few steps; a 2-byte field is masked with 0xFFFF.
            p.value = p.width == 8 ? seed : (seed >> 17) & ((1ull << (8 * p.width)) - 1);
            // Written byte by byte, low byte first, so the image does not depend on the host's
            // byte order: 0x1234 in a 2-byte field is stored as 34 12.
            for (std::uint32_t b = 0; b < p.width; ++b)
                bytes[p.offset + b] = std::uint8_t(p.value >> (8 * b));
        }
        std::string file = all[i].name;
        // Only the file name gets underscores, as in double-up_try.bin. The key in expected keeps
        // its spaces, and the script has to print the name in that form to be found.
        for (char& c : file)
            c = c == ' ' ? '_' : c;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Python opens it.
        std::ofstream(dir.path() / (file + ".bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        expected[all[i].name] = prims;
    }

    const std::string command =
        "python3 " + std::string(MS_SOURCE_DIR) + "/app/cabinet/tests/title_records.py " + dir.path().string();
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads to the end of the output before pclose, so the script cannot block on a full pipe
    // while this side waits for it to exit.
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    ASSERT_EQ(::pclose(pipe), 0) << output;

    std::istringstream lines(output);
    std::string line;
    std::size_t seen = 0;
    while (std::getline(lines, line)) {
        // A line has the form name, bar, then offset:width:value groups separated by single
        // spaces, in table order.
        const std::size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        const std::string name = line.substr(0, bar);
        ASSERT_TRUE(expected.count(name)) << name;
        std::ostringstream want;
        for (const Primitive& p : expected[name])
            want << (&p == &expected[name].front() ? "" : " ") << p.offset << ':' << p.width << ':' << p.value;
        EXPECT_EQ(line.substr(bar + 1), want.str()) << name;
        ++seen;
    }
    // Catches a script that leaves a record out, which the comparison of the lines that did arrive
    // would not notice.
    EXPECT_EQ(seen, n);
}

// Failures come back as text in the result, so the caller's comparison fails and prints them; a
// fatal gtest assertion cannot be used in a function that returns a value.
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
    if (::pclose(pipe) != 0)
        output += "python failed";
    return output;
}

void writeImage(const std::filesystem::path& file, const app::BackupMemory& block)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.getSize()));
}

// Blocks written through their own operations, read back by Python struct at the record offsets.
TEST(TitleRecords, PythonStructReadsBlocksTheOperationsWrote)
{
    cabinet_test::ScratchDir dir("title-blocks");
    app::BackupZPR_Common pools;
    pools.setDefault();
    pools.setPool(2, 5, 123456);
    pools.addPool(4, 5, 1000);
    writeImage(dir.path() / "zpr_common.bin", pools);

    app::BackupZPR_Meter meter;
    // A whole number of days, so the offsets added below read as times of day: 03:30 for the first
    // rotation and 04:10 for the second. They lie on either side of 04:00, where log 0 changes
    // day, but within the same day of log 1, which changes at midnight.
    const std::int64_t day = 20000 * 86400ll;
    meter.rotateDailyLog(day + 3 * 3600 + 1800);
    meter.addDaily(100, 50, 60, 30);
    meter.rotateDailyLog(day + 4 * 3600 + 600);
    meter.addDaily(7, 3);
    meter.add64(app::meter_offset::TotalBet, 2000);
    meter.add64(app::meter_offset::TotalWin, 87);
    writeImage(dir.path() / "zpr_meter.bin", meter);

    // Pushed oldest first and expected newest first. The arguments are cause, medals and time,
    // while the expected lines give time, medals and cause.
    app::BackupNCT_LastGame last;
    last.pushAttendantPay(app::attendant_pay::HopperSize, 250, 1700000000);
    last.pushAttendantPay(app::attendant_pay::CreditClear, 31, 1700000100);
    writeImage(dir.path() / "nct_lastgame.bin", last);

    app::BackupMSC_Common msc;
    std::uint32_t words[18];
    for (std::uint32_t i = 0; i < 18; ++i)
        words[i] = 1000u * i + 7;
    msc.storeGeneratorState(words);
    writeImage(dir.path() / "msc_common.bin", msc);

    // Stamps of log 0 are set back four hours: 04:10 is kept as 00:10 of the same day (t0) and
    // 03:30 as 23:30 of the day before (y0). Log 1 keeps 03:30 as it is (t1), and the later
    // rotation on that day does not move it. The last update is the plain time of the second
    // rotation (t).
    const std::string t = std::to_string(day + 4 * 3600 + 600), t0 = std::to_string(day + 600),
                      t1 = std::to_string(day + 3 * 3600 + 1800), y0 = std::to_string(day - 86400 + 23 * 3600 + 1800);
    std::string generator;
    for (std::uint32_t i = 0; i < 18; ++i)
        generator += (i ? " " : "") + std::to_string(words[i]);
    // Row 5 shows the three untouched pools at their defaults, 123456 as set, and 100000000 + 1000
    // in pool 4. Log 0 splits the two bookings into 100 and 7, while log 1 adds them up to 107.
    const std::string want = "zpr_common|pools of rate row 5|1000000 5000000 123456 50000000 100001000\n"
                             "zpr_meter|total bet, total win|2000 87\n"
                             "zpr_meter|last update, valid days|" + t + " 2 1\n"
                             "zpr_meter|log 0 today|" + t0 + " 7 3 0 0\n"
                             "zpr_meter|log 1 today|" + t1 + " 107 53 60 30\n"
                             "zpr_meter|log 0 yesterday|" + y0 + " 100 50 60 30\n"
                             "nct_lastgame|newest hand pay|1700000100 31 4\n"
                             "nct_lastgame|second hand pay|1700000000 250 3\n"
                             "msc_common|generator|" + generator + "\n";
    EXPECT_EQ(runPython("--blocks " + dir.path().string()), want);
}

TEST(TitleRecords, BlockSizesAndReservedFills)
{
    EXPECT_EQ(app::BackupZPR_Common().getSize(), 226u);
    EXPECT_EQ(app::BackupZPR_Meter().getSize(), 1060u);
    EXPECT_EQ(app::BackupZPR_LastGame().getSize(), 3188u);
    EXPECT_EQ(app::BackupNCT_Common().getSize(), 78u);
    EXPECT_EQ(app::BackupNCT_Meter().getSize(), 1012u);
    EXPECT_EQ(app::BackupNCT_LastGame().getSize(), 2935u);
    EXPECT_EQ(app::BackupMSC_Common().getSize(), 103u);
    EXPECT_EQ(app::BackupMSC_Meter().getSize(), 1140u);
    EXPECT_EQ(app::BackupMSC_LastGame().getSize(), 3540u);
    // The fill does not simply follow the sum of the sizes: the first and third lines add up to
    // 4480 and 4789 bytes, yet both give 6136.
    EXPECT_EQ(app::reservedFillSize(226, 1060, 3188, 6), 6136u);
    EXPECT_EQ(app::reservedFillSize(78, 1012, 2935, 6), 7160u);
    EXPECT_EQ(app::reservedFillSize(103, 1140, 3540, 6), 6136u);
}

TEST(TitleRecords, SettingDefaultsAndChoiceValues)
{
    app::BackupZPR_Setting zpr;
    app::BackupNCT_Setting nct;
    app::BackupMSC_Setting msc;
    struct Row {
        app::BackupTitleSetting* s;
        std::uint32_t maxBet, minBet;
        int firstRate;
        std::uint32_t rateChoices;
    };
    for (const Row& r : {Row{&zpr, 100, 20, 2, 5}, Row{&nct, 125, 25, 1, 5}, Row{&msc, 80, 8, 3, 4}}) {
        // Spoils the first byte, so the comparison below proves that setDefault writes it and does
        // not rely on what the constructor left.
        r.s->data()[0] = 0xEE;
        r.s->setDefault();
        // These bytes are mostly choice indexes, not values: 3 in byte 0 selects 90 percent, 3 in
        // byte 4 a limit of 50000, and byte 5 picks the credit rate choice.
        const std::uint8_t want[6] = {3, 0, 0, 1, 3, 0};
        EXPECT_EQ(std::memcmp(r.s->data(), want, 6), 0);
        EXPECT_FLOAT_EQ(r.s->getPayoutRatioPercent(), 90.0f);
        EXPECT_EQ(r.s->getMaxBet(), r.maxBet);
        EXPECT_EQ(r.s->getMinBet(), r.minBet);
        EXPECT_TRUE(r.s->isDoubleUpOn());
        EXPECT_EQ(r.s->getDoubleUpTryLimit(), 50000u);
        EXPECT_EQ(r.s->firstAllowedRateIndex(), r.firstRate);
        EXPECT_EQ(r.s->choices().creditRateCount, r.rateChoices);
        // The last choice allows only 1:1 (rate index 7).
        r.s->data()[5] = std::uint8_t(r.rateChoices - 1);
        EXPECT_EQ(r.s->firstAllowedRateIndex(), 7);
        // One past the last choice: with 5 choices the valid indexes are 0 to 4, and 5 must give
        // -1 and not read beyond the table.
        r.s->data()[5] = std::uint8_t(r.rateChoices);
        EXPECT_EQ(r.s->firstAllowedRateIndex(), -1);
    }
    // The loop left byte 5 of this block out of range, so the checks from here on use only bytes 0
    // and 4 and the fixed choice texts.
    msc.data()[0] = 8;
    EXPECT_FLOAT_EQ(msc.getPayoutRatioPercent(), 110.0f);
    // The text itself holds two percent signs, which a printf-style format prints as one.
    EXPECT_STREQ(msc.choices().payoutTexts[6], "100.0%%");
    EXPECT_STREQ(msc.choices().tryLimitTexts[0], "5000 CREDITS");
    EXPECT_STREQ(nct.choices().creditRateTexts[0], "SELECTABLE 1:25,1:10,1:5,1:2,1:1");
    EXPECT_STREQ(zpr.choices().creditRateTexts[4], "ONLY 1:1");
    msc.data()[4] = 0;
    EXPECT_EQ(msc.getDoubleUpTryLimit(), 5000u);
}

TEST(TitleRecords, TruncatedPercentIsExactInIntegers)
{
    struct Case {
        std::uint64_t num, den;
        unsigned digits;
        std::uint64_t want;
    };
    // The result is the percentage cut, not rounded, to the given number of decimals and scaled to
    // an integer: 2/3 is 66.66 percent with 2 digits, so 6666. A zero denominator gives 0. In the
    // last row the numerator is exactly a third of the denominator, so 4 digits give 333333.
    const Case cases[] = {
        {87, 2000, 2, 435},   // binary floating point cuts 4.35 to 4.34
        {1, 3, 2, 3333},      {2, 3, 2, 6666}, {1, 0, 2, 0}, {0, 7, 2, 0}, {5, 5, 0, 100},
        {~0ull, ~0ull, 2, 10000}, {~0ull / 3, ~0ull, 4, 333333}, // products far beyond 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::truncatedPercent(c.num, c.den, c.digits), c.want) << c.num << "/" << c.den;

    app::BackupZPR_Meter meter;
    // A meter without any bets reports 0 and does not divide by zero.
    EXPECT_EQ(meter.getTotalPayoutRatio(), 0.0);
    app::le::put64(meter.data() + app::meter_offset::TotalBet, 3);
    app::le::put64(meter.data() + app::meter_offset::TotalWin, 1);
    EXPECT_NEAR(meter.getTotalPayoutRatio(), 33.3333, 1e-3);
    EXPECT_EQ(meter.getTotalPayoutRatioHundredths(), 3333u);
    app::le::put64(meter.data() + app::meter_offset::TotalBet, 2000);
    app::le::put64(meter.data() + app::meter_offset::TotalWin, 87);
    EXPECT_EQ(meter.getTotalPayoutRatioHundredths(), 435u);
}

TEST(TitleRecords, DailyLogRotatesAtFourAndAtMidnight)
{
    app::BackupNCT_Meter meter;
    const std::int64_t day = 20000 * 86400ll; // a local midnight
    meter.rotateDailyLog(day + 3 * 3600 + 1800); // the meter clear's first frame, 03:30
    meter.addDaily(100, 50);
    meter.rotateDailyLog(day + 4 * 3600 + 600); // the game at 04:10
    meter.addDaily(7, 3);
    // Log 0 has two days because 03:30 still belongs to the day before; log 1 has both bookings in
    // one.
    EXPECT_EQ(meter.validDays(0), 2u);
    EXPECT_EQ(meter.validDays(1), 1u);
    EXPECT_EQ(app::le::get32(meter.day(0, 0) + app::daily_log::Bet), 7u);
    EXPECT_EQ(app::le::get32(meter.day(0, 1) + app::daily_log::Bet), 100u);
    EXPECT_EQ(app::le::get32(meter.day(1, 0) + app::daily_log::Bet), 107u);
    EXPECT_EQ(app::le::get64(meter.day(0, 0) + app::daily_log::Stamp), std::uint64_t(day + 600));
    EXPECT_EQ(app::le::get64(meter.day(1, 0) + app::daily_log::Stamp), std::uint64_t(day + 3 * 3600 + 1800));

    // Twenty days later each log holds 14 days and the oldest fell out.
    for (int d = 1; d <= 20; ++d) {
        // Noon lies after both day changes, so each pass opens one new day in either log.
        meter.rotateDailyLog(day + d * 86400ll + 12 * 3600);
        meter.addDaily(std::uint32_t(d), 0);
    }
    EXPECT_EQ(meter.validDays(0), 14u);
    EXPECT_EQ(meter.validDays(1), 14u);
    // Day 0 is the newest, with the bet of 20, so day 13 holds 20 - 13 = 7. The entries for days 1
    // to 6 and the first 107 are gone.
    EXPECT_EQ(app::le::get32(meter.day(1, 13) + app::daily_log::Bet), 7u);
    EXPECT_EQ(app::le::get32(meter.day(1, 0) + app::daily_log::Bet), 20u);
}

TEST(TitleRecords, HistoriesDropTheirOldestEntry)
{
    app::BackupZPR_LastGame last;
    // Eleven games go into ten history places, entries 1 to 10. The mark is set after the push, on
    // the place just opened, so entry 1 ends as 11, entry 10 as 2, and game 1 has dropped out.
    for (std::uint8_t g = 1; g <= 11; ++g) {
        last.pushLastGame();
        last.entry(1)[0] = g;
    }
    for (std::uint32_t i = 1; i <= 10; ++i)
        EXPECT_EQ(last.entry(i)[0], 12 - i);
    // Eleven pays for ten places: index 0 holds pay 11 and index 9 holds pay 2. The cause stays
    // within 1 to 5.
    for (std::uint32_t k = 1; k <= 11; ++k)
        last.pushAttendantPay(std::uint8_t(k % 5 + 1), k, 1000 + k);
    EXPECT_EQ(app::le::get32(last.attendantPay(0) + app::attendant_pay::Medals), 11u);
    EXPECT_EQ(app::le::get64(last.attendantPay(0) + app::attendant_pay::Time), 1011u);
    EXPECT_EQ(app::le::get32(last.attendantPay(9) + app::attendant_pay::Medals), 2u);
    // The pay log is the tail of the block: its tenth 13-byte record must end exactly at the
    // block's last byte.
    EXPECT_EQ(last.attendantPay(9) + 13, last.data() + last.getSize());

    std::uint8_t* tries = last.entry(0) + app::zpr_entry::DoubleUp;
    // Nine tries go through eight 24-byte places, newest first, so place 0 ends with 9 and place 7
    // with 2. Each number is written after the push, which has moved the earlier tries down.
    for (std::uint16_t t = 1; t <= 9; ++t) {
        last.pushDoubleUpTry();
        app::le::put16(tries, t);
    }
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(app::le::get16(tries + 24 * i), 9 - i);
    EXPECT_EQ(tries[24 * 8], 0u); // the win field after the records is untouched

    app::BackupNCT_LastGame nct;
    nct.shiftDoubleUpTurns(nct.entry(0));
    nct.addAttendantPayEntry(2, 5);
    EXPECT_EQ(nct.attendantPay(9) + 13, nct.data() + nct.getSize());
}

TEST(TitleRecords, ZephyrPoolsPerRateRowWithCap)
{
    app::BackupZPR_Common c;
    c.setDefault();
    EXPECT_EQ(c.getPool(4, 7), 100000u * 1000);
    // Pool values count thousandths of a credit and stop at 200000000. Here 199999500 + 1000 would
    // be 200000500 and is cut to the cap.
    c.setPool(0, 3, 199999500);
    c.addPool(0, 3, 1000);
    EXPECT_EQ(c.getPool(0, 3), 200000000u);
    // A plain 32-bit sum would wrap round to 199999999, just under the cap, and look valid; the
    // result must stay at the cap.
    c.addPool(0, 3, 0xFFFFFFFFu);
    EXPECT_EQ(c.getPool(0, 3), 200000000u);
    EXPECT_EQ(c.getPool(0, 2), 1000000u); // other rows keep their values
    c.setPool(1, 3, 1000999);
    EXPECT_EQ(c.getPoolCredits(1, 3), 1000u);
    // Keeps the given number of decimals of a credit and cuts the rest: 1000.999 credits with 2
    // decimals become 100099.
    EXPECT_EQ(app::BackupZPR_Common::scalePoolValue(1000999, 2), 100099u);
    // Pools run from 0 to 4 and rate rows from 0 to 7; an index beyond either reads as 0.
    EXPECT_EQ(c.getPool(5, 0), 0u);
    EXPECT_EQ(c.getPool(0, 8), 0u);
    EXPECT_EQ(app::BackupZPR_Common::getPoolSeed(5), 0u);
}

// A hand pay books whole medals for the attendant and writes both block-0 amounts; a credit
// clear ends with a credit of 0, its part below one medal in TOTAL BET (h), and calls
// nobody when no whole medal is left.
TEST(TitleRecords, AttendantPayBooksEveryHundredthOfTheCredit)
{
    struct Case {
        const char* name;
        std::uint8_t cause;
        std::uint32_t credit, amount;
        std::uint64_t medals, times, bet; // ATTENDANT OUT MEDALS and TIMES, TOTAL BET (h) added
        std::uint8_t pendingCause;
        std::uint32_t pendingAmount, creditAfter;
    };
    using app::attendant_pay::CreditClear;
    // Amounts are in hundredths, 100 to a medal. Clearing 1234 books 12 medals, moves 34 to the
    // total bet and leaves 1200 pending, while a hopper-size pay of 1234 keeps the full amount
    // pending and adds nothing to the bet. The max-pay case pays 250000 that is not taken from the
    // credit, so the 500 stays.
    const Case cases[] = {
        {"credit clear", CreditClear, 1234, 1234, 12, 1, 34, CreditClear, 1200, 0},
        {"credit clear of whole medals", CreditClear, 700, 700, 7, 1, 0, CreditClear, 700, 0},
        {"credit clear below one medal", CreditClear, 30, 30, 0, 0, 30, 0, 0, 0},
        {"hopper size", app::attendant_pay::HopperSize, 1234, 1234, 12, 1, 0, app::attendant_pay::HopperSize, 1234, 0},
        {"max pay medal", app::attendant_pay::MaxPayMedal, 500, 250000, 2500, 1, 0, app::attendant_pay::MaxPayMedal,
         250000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::BackupCommon common;
        common.setDefault();
        common.setRateIndex(7); // 100 hundredths a credit
        common.addCreditHundredths(c.credit);
        app::BackupZPR_Meter meter;
        app::BackupZPR_LastGame last;
        app::recordTitleAttendantPay(meter, last, common, c.cause, c.amount, 1700000000);
        EXPECT_EQ(meter.get64(app::meter_offset::AttendantOutMedals), c.medals);
        EXPECT_EQ(meter.get64(app::meter_offset::AttendantOutTimes), c.times);
        EXPECT_EQ(meter.get64(app::meter_offset::TotalBet), c.bet);
        EXPECT_EQ(common.data()[app::common_offset::HandPayCause], c.pendingCause);
        EXPECT_EQ(app::le::get32(common.data() + app::common_offset::HandPayAmount), c.pendingAmount);
        EXPECT_EQ(app::le::get32(common.data() + app::common_offset::HandPayBooked), c.pendingAmount);
        EXPECT_EQ(common.getCreditHundredths(), c.creditAfter);
        // For the credit below one medal this is 0, the value in a log that received no entry.
        EXPECT_EQ(last.attendantPay(0)[app::attendant_pay::Cause], c.pendingCause);
        // A credit clear leaves nothing to give back: the credit it clears is what the meters
        // booked out, to the hundredth.
        if (c.cause == CreditClear) {
            // For the first case this is 1234 = 0 + 100 * 12 + 34.
            EXPECT_EQ(c.credit, c.creditAfter + 100 * c.medals + c.bet);
        }
    }
}

TEST(TitleRecords, ResetCommonKeepsTheDateChangeByte)
{
    struct Case {
        app::TitleId title;
        std::uint32_t lines, bet, totalBet;
    };
    // The total bet is not lines times bet for every title: 20 lines at 1 give 20, but 5 lines at
    // 1 give 25 and 8 lines at 8 give 8.
    for (const Case& c : {Case{app::TitleZPR, 20, 1, 20}, Case{app::TitleNCT, 5, 1, 25}, Case{app::TitleMSC, 8, 8, 8}}) {
        app::BackupCommon common;
        common.setDefault();
        // Credits and the date-change byte are both made non-zero first, so the checks can tell a
        // cleared field from one that was kept.
        common.setCredits(50);
        common.data()[app::common_offset::DateChange] = 1;
        app::resetCommonForTitle(common, c.title);
        EXPECT_EQ(common.data()[app::common_offset::DateChange], 1);
        EXPECT_EQ(common.getCreditHundredths(), 0u);
        EXPECT_EQ(common.getLines(), c.lines);
        EXPECT_EQ(common.getBet(), c.bet);
        EXPECT_EQ(common.getTotalBet(), c.totalBet);
    }
}

TEST(TitleRecords, MosaicDePicoGeneratorStateRoundTrips)
{
    app::BackupMSC_Common c;
    std::uint32_t words[18], back[18];
    // The four bytes of each word differ, so a swapped byte order would show in the comparison at
    // the fixed offsets.
    for (std::uint32_t i = 0; i < 18; ++i)
        words[i] = 0x01020304u * (i + 1);
    c.storeGeneratorState(words);
    EXPECT_EQ(app::le::get32(c.data() + 5), words[0]);
    // The state is 18 consecutive words from byte 5, so the last one starts at 5 + 4 * 17 = 73,
    // the same place as 9 + 4 * 16.
    EXPECT_EQ(app::le::get32(c.data() + 9 + 4 * 16), words[17]);
    c.loadGeneratorState(back);
    EXPECT_EQ(std::memcmp(words, back, sizeof words), 0);
}

} // namespace
