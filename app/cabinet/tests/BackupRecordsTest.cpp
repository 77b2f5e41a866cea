// Field positions, defaults and arithmetic of the system backup records (blocks 0, 1 and 2).
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BackupCommonRecord, DefaultsAndPlayStateClear)
{
    // The whole 167-byte image is compared, so a default that moves to another offset fails here
    // even if its getter still returns the right value.
    app::BackupCommon b;
    b.setDefault();
    std::uint8_t want[167] = {};
    want[5] = 20; // lines
    want[9] = 1;  // bet
    want[25] = 2; // rate index
    EXPECT_EQ(0, std::memcmp(b.data(), want, sizeof want));
    b.data()[0] = 9;
    b.data()[71] = 1;
    b.data()[72] = 2;
    // Clearing is not the same as setting defaults: the line count ends at 0, whereas setDefault
    // gives 20.
    b.clearPlayState();
    EXPECT_EQ(b.data()[0], 9);   // the write tag stays
    EXPECT_EQ(b.data()[71], 0);  // DATE CHANGE is part of the play state
    EXPECT_EQ(b.data()[72], 2);  // the card fields are not
    EXPECT_EQ(b.getLines(), 0u);
}

TEST(BackupCommonRecord, CreditArithmeticNeverWraps)
{
    app::BackupCommon b;
    b.setDefault();
    // Credit is held in hundredths of a medal. Default rate index 2 means 20 credits per medal, so
    // one credit is 100 / 20 = 5 hundredths.
    b.setCredits(3); // 15 hundredths at 5 per credit
    EXPECT_EQ(b.data()[21], 15);
    EXPECT_EQ(b.getCredits(), 3u);
    // One medal is 100 hundredths, more than the 15 held, so the balance stops at 0 instead of
    // wrapping to a huge unsigned value.
    b.subtractMedals(1);
    EXPECT_EQ(b.getCreditHundredths(), 0u);
    // Two medals make 200 hundredths, or 40 credits. Taking 41 would need 205, which again stops
    // at 0.
    b.addMedals(2);
    b.subtractCredits(41);
    EXPECT_EQ(b.getCreditHundredths(), 0u);
    // The coin count saturates at both ends: 200 + 100 stays at 255, and taking 300 from that
    // leaves 0.
    b.addExchangeCoins(200);
    b.addExchangeCoins(100);
    EXPECT_EQ(b.getExchangeCoinCount(), 255u);
    b.subtractExchangeCoins(300);
    EXPECT_EQ(b.getExchangeCoinCount(), 0u);
    b.setRateIndex(8); // past the table: no rate, no credits, no trap
    EXPECT_EQ(b.getCredits(), 0u);
}

TEST(BackupCommonRecord, TotalBetByBetMode)
{
    app::BackupCommon b;
    b.setDefault();
    // In mode 2 the total is not lines times bet: with a bet of 2, 3 lines cost 18 but 6 lines
    // cost only 2. Mode 0 is the plain product, 6 x 2 = 12.
    b.setBetMode(2);
    b.setLines(3);
    b.setBet(2);
    EXPECT_EQ(b.getTotalBet(), 18u);
    b.setLines(6);
    EXPECT_EQ(b.getTotalBet(), 2u);
    b.setBetMode(0);
    EXPECT_EQ(b.getTotalBet(), 12u);
    b.setMaxBet(5);
    b.setMaxLines(20);
    EXPECT_EQ(b.getMaxTotalBet(), 100u);
    // The maximum follows the bet mode too. The same limits of 5 and 20 give 100 in mode 0 and 125
    // in mode 2.
    b.setBetMode(2);
    EXPECT_EQ(b.getMaxTotalBet(), 125u);
}

TEST(BackupCommonRecord, DenominationOfEveryRate)
{
    // Credits bought by one medal, by rate index. The order matters because the record stores the
    // index, not the rate.
    const std::uint32_t credits[8] = {50, 25, 20, 10, 5, 4, 2, 1};
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Both outputs start at 0 on each pass, so a call that wrote nothing could not pass on the
        // previous rate's values.
        std::uint32_t m = 0, c = 0;
        app::BackupCommon::getDenomination(i, m, c);
        EXPECT_EQ(m, 1u);
        EXPECT_EQ(c, credits[i]);
    }
    app::BackupCommon b;
    EXPECT_EQ(b.rateCount(), 8u);
}

TEST(SettingVersionRecord, DefaultBytes)
{
    app::BackupSettingVersion b;
    b.setDefault();
    // These bytes sit at offsets 99 to 140. From offset 121 on they are ten little-endian 16-bit
    // calibration values, two per point; the last pair, C4 04, is 0x04C4 = 1220, read below as
    // point 4, value 1.
    const std::uint8_t want[42] = {0, 9, 3, 0, 1, 1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 50, 50, 5,
                                   0xEC, 0x1F, 0x86, 0x20, 0x68, 0x10, 0xEA, 0x2F, 0xE4, 0x2F, 0x20, 0x3C,
                                   0x01, 0x3D, 0x1D, 0x10, 0x47, 0x03, 0xC4, 0x04};
    EXPECT_EQ(0, std::memcmp(b.data() + 99, want, sizeof want));
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(b.data()[i], 0) << i;
    EXPECT_EQ(b.getMaxMedals(), 99999u);
    EXPECT_EQ(b.getHopperSize(), 400u);
    EXPECT_EQ(b.getHopperLimit(), 100u);
    EXPECT_EQ(b.getCalibrationPoint(4, 1), 1220);
    // Five points are stored, 0 to 4; an index past them reads as 0.
    EXPECT_EQ(b.getCalibrationPoint(5, 0), 0);
    // Offset 109 is the medal bank id and 118 the sound volume. The reset puts the volume back to
    // 50 but must keep the id.
    b.data()[109] = 4;
    b.data()[118] = 80;
    b.resetCabinetSettings();
    EXPECT_EQ(b.getMedalBankId(), 4u);
    EXPECT_EQ(b.getSoundVolume(), 50u);
}

TEST(SettingVersionRecord, VersionComparisonOrder)
{
    app::BackupSettingVersion b;
    b.setDefault();
    const auto current = app::AppInfoRecord::make("MARLOW", "2024/01/02", 1, 2, 3);
    // The result is a code for the field that differs, not a less-or-greater ordering; 0 means
    // equal.
    EXPECT_EQ(b.compareVersion(current), 1);
    b.setVersion(current);
    EXPECT_EQ(b.compareVersion(current), 0);
    // All three numbers differ here, yet the answer is 2, so the first number is checked before
    // the other two.
    EXPECT_EQ(b.compareVersion(app::AppInfoRecord::make("MARLOW", "2024/01/02", 2, 0, 0)), 2);
    EXPECT_EQ(b.compareVersion(app::AppInfoRecord::make("MARLOW", "2024/01/02", 1, 3, 3)), 3);
    EXPECT_EQ(b.compareVersion(app::AppInfoRecord::make("MARLOW", "2024/01/02", 1, 2, 4)), 4);
    EXPECT_EQ(b.compareVersion(app::AppInfoRecord::make("MARLOW", "2024/01/03", 1, 2, 3)), 5);
    // Names are cut to 31 characters with their terminator.
    const auto longName = app::AppInfoRecord::make("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "", 0, 0, 0);
    // The letters fill bytes 0 to 25 and the digits start at 26, so '4' at byte 30 is the last
    // character kept.
    EXPECT_EQ(longName.bytes[30], '4');
    EXPECT_EQ(longName.bytes[31], 0);
    const std::uint8_t id[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    b.setIoBoardIdentity(id);
    // Bytes 5 and 7 both differ from the stored identity. Once byte 5 is corrected the result is 0
    // although byte 7 still differs, so the last byte takes no part in the comparison.
    std::uint8_t other[8] = {1, 2, 3, 4, 5, 9, 7, 0};
    EXPECT_EQ(b.compareIoBoardIdentity(other), 8);
    other[5] = 6;
    EXPECT_EQ(b.compareIoBoardIdentity(other), 0);
}

TEST(SysMeterRecord, TroubleLogKeepsTwentyNewestFirst)
{
    app::BackupSysMeter b;
    b.setDefault();
    // One entry more than the log holds, so the first one, time 1000, drops out and 1001 becomes
    // the oldest.
    for (std::uint32_t i = 0; i < 21; ++i)
        b.addTroubleLogAt(1000 + i, i, i * 2);
    const auto newest = b.troubleLog(0), oldest = b.troubleLog(19);
    EXPECT_EQ(newest.time, 1020);
    EXPECT_EQ(newest.row, 20);
    EXPECT_EQ(oldest.time, 1001);
    // Entry 0 at 596: u64 time, u8 row, u32 count, packed.
    const std::uint8_t* e = b.data() + 596;
    EXPECT_EQ(e[0] | e[1] << 8, 1020);
    EXPECT_EQ(e[8], 20);
    EXPECT_EQ(e[9], 40);
    // Row 128 is refused, and a refused row must leave every byte of the record alone.
    const auto before = std::vector<std::uint8_t>(b.data(), b.data() + b.getSize());
    b.logTrouble(128);
    EXPECT_EQ(std::vector<std::uint8_t>(b.data(), b.data() + b.getSize()), before);
}

TEST(SysMeterRecord, MedalBankRecords)
{
    app::BackupSysMeter b;
    b.setDefault();
    app::MedalBankRecord r;
    r.time = 0x0102030405060708ull;
    r.kind = 1;
    r.values[2] = 0xAABBCCDD;
    r.medalBankId = 7;
    b.setPendingMedalBankRecord(r);
    // The pending record starts right after the log: 596 + 20 entries x 13 bytes = 856. Fields are
    // packed and little-endian, so the 32-bit values start at 25 and values[2] at 33.
    const std::uint8_t* p = b.data() + 856;
    EXPECT_EQ(p[0], 0x08);
    EXPECT_EQ(p[24], 1);
    EXPECT_EQ(p[33], 0xDD);
    EXPECT_EQ(p[37], 7);
    b.movePendingToHistory();
    EXPECT_EQ(b.medalBankHistory(0).values[2], 0xAABBCCDDu);
    b.clearPendingMedalBankRecord();
    EXPECT_EQ(b.pendingMedalBankRecord().time, 0u);
}

TEST(SysMeterRecord, HexCodes)
{
    const std::uint8_t bytes[3] = {0x0A, 0xF1, 0x00};
    char text[7] = {};
    app::hexEncode(bytes, text, 3);
    EXPECT_STREQ(text, "0AF100");
    std::uint8_t out[3] = {};
    // The last argument counts hex characters, not output bytes: 6 characters fill 3 bytes.
    EXPECT_TRUE(app::hexDecode("0AF100", out, 6));
    EXPECT_EQ(0, std::memcmp(out, bytes, 3));
    // Lowercase digits are rejected, matching the uppercase that hexEncode writes.
    EXPECT_FALSE(app::hexDecode("0af1", out, 4));
}

TEST(SysMeterRecord, MeterHelpers)
{
    std::uint8_t field[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // The low half is full, so adding 1 must carry into byte 4.
    app::addMeter64(field, 1);
    EXPECT_EQ(field[4], 1);
    EXPECT_EQ(field[0], 0);
    app::addMeter32(field, 0xFFFFFFFFu);
    EXPECT_EQ(field[0], 0xFF);
    EXPECT_EQ(field[4], 1); // wraps without carrying
    // The low word comes first: 1 + 2 x 2^32.
    EXPECT_EQ(app::makeMeter64(1, 2), 0x200000001ull);
}

} // namespace
