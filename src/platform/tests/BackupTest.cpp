// Backup records over the simulated memories: image layout, check words against zlib, the pair repair rule.
#include "SimFixture.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

using pftest::SimTest;

namespace {

// Assembles the value byte by byte, so the host's byte order does not matter: 31 4E 45 5A gives
// 0x5A454E31. The top byte is made unsigned before the shift, since 0x80 or more shifted by 24
// would not fit an int.
std::uint32_t le32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }

// Starts the memories for every test and supplies one record pair: copy A at 0x4000 and copy B
// directly after it at 0x4200, 512 bytes each. The tests write through the backup functions, then
// look at or damage the simulated chips behind them.
class BackupTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        startMemories();
    }
    // An application-SRAM pair with both flags.
    PfBackupRecord pair[2] = {{3, 0x4000, 512, 1, 1, 0x5A454E31}, {3, 0x4200, 512, 1, 1, 0x5A454E31}};
};

// Changes only the board number the simulation reports. It does not derive from BackupTest, so its
// test starts the memories itself.
class UnknownBoardTest : public SimTest {
protected:
    unsigned board() const override { return 4; }
};

} // namespace

TEST_F(BackupTest, ImageHoldsCheckWordAndIdentifierLittleEndian)
{
    std::vector<std::uint8_t> image(512, 0);
    // The data begins at byte 8, after the check word and the identifier, four bytes each.
    std::memcpy(image.data() + 8, "payload", 7);
    ASSERT_EQ(pfBackupRecordWrite(&pair[0], image.data()), PF_OK);
    std::uint8_t raw[512];
    ASSERT_TRUE(sim->sram.peek(0x4000, raw, 512));
    // The check word covers everything after itself, 512 - 4 = 508 bytes, so the identifier is
    // protected as well.
    EXPECT_EQ(le32(raw), std::uint32_t(crc32(0, raw + 4, 508)));
    EXPECT_EQ(le32(raw + 4), 0x5A454E31u);
    EXPECT_EQ(std::memcmp(raw + 8, "payload", 7), 0);

    // The EEPROM side, alignment 1, an identifier without a check word.
    const PfBackupRecord idOnly = {1, 0x1003, 9, 0, 1, 0x01020304};
    std::uint8_t small[9] = {0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'};
    ASSERT_EQ(pfBackupRecordWrite(&idOnly, small), PF_OK);
    std::uint8_t eraw[9];
    ASSERT_TRUE(sim->smbus.eepromRead(0x1003, eraw, 9));
    EXPECT_EQ(le32(eraw), 0x01020304u);
    std::uint8_t back[9];
    EXPECT_EQ(pfBackupRecordRead(&idOnly, back), PF_OK);
}

TEST_F(BackupTest, DamagedCopyAIsRepairedFromB)
{
    std::vector<std::uint8_t> image(512, 0x11);
    ASSERT_EQ(pfBackupRecordWriteDup(pair, image.data()), PF_OK);
    std::uint8_t junk = 0xEE;
    sim->sram.poke(0x4000 + 100, &junk, 1); // copy A's check word no longer fits
    std::vector<std::uint8_t> out(512, 0);
    // Reading the pair finds A damaged, delivers B's contents and writes them back over A.
    ASSERT_EQ(pfBackupRecordReadDup(pair, out.data()), PF_OK);
    EXPECT_EQ(out[100], 0x11);
    EXPECT_EQ(pfBackupRecordRead(&pair[0], out.data()), PF_OK); // A was rewritten
    // Cleared so that the byte checked next must come from the new read.
    std::fill(out.begin(), out.end(), 0);
    ASSERT_EQ(pfBackupReadRecord(pair, out.data()), PF_OK);
    EXPECT_EQ(out[100], 0x11);
}

TEST_F(BackupTest, MemoryErrorsAreNotRepairedOver)
{
    std::vector<std::uint8_t> image(512, 0x22);
    ASSERT_EQ(pfBackupRecordWriteDup(pair, image.data()), PF_OK);
    // Copy A cannot be read: the error comes back and B is not read.
    sim->sram.faults().planRead({pfsim::Fault::Kind::Fail, 0, 0});
    // A failed read is reported as such and not treated as a damaged copy, which would have led to
    // B and a rewrite of A.
    EXPECT_EQ(pfBackupRecordReadDup(pair, image.data()), PF_SRAM_ERR_READ);
    // Copy B cannot be written: A keeps the old record.
    std::vector<std::uint8_t> fresh(512, 0x33);
    sim->sram.faults().planWrite({pfsim::Fault::Kind::Fail, 0, 0});
    // The first write of a pair goes to B, so a failure there stops the call before A is touched.
    EXPECT_EQ(pfBackupRecordWriteDup(pair, fresh.data()), PF_SRAM_ERR_WRITE);
    std::uint8_t raw[512];
    sim->sram.peek(0x4000, raw, 512);
    EXPECT_EQ(raw[100], 0x22);
}

TEST_F(BackupTest, TornWriteOfAIsRepairedAfterPowerReturns)
{
    std::vector<std::uint8_t> old(512, 0x44);
    ASSERT_EQ(pfBackupRecordWriteDup(pair, old.data()), PF_OK);
    // B is written whole, then power fails half-way through A.
    std::vector<std::uint8_t> fresh(512, 0x55);
    // The 1 lets B's write through and the 300 cuts A's short. A then holds bytes 0 to 299 of the
    // new record and 300 to 511 of the old, which its new check word does not match.
    sim->sram.faults().planWrite({pfsim::Fault::Kind::Torn, 1, 300}); // A: new head, old tail
    EXPECT_EQ(pfBackupRecordWriteDup(pair, fresh.data()), PF_SRAM_ERR_WRITE);
    // Needed before reading, as the simulated power failure would otherwise still be in force.
    sim->sram.faults().restorePower();
    std::vector<std::uint8_t> out(512);
    ASSERT_EQ(pfBackupRecordReadDup(pair, out.data()), PF_OK);
    EXPECT_EQ(out[100], 0x55);
}

TEST_F(BackupTest, ChecksAndAddressesRefusedBeforeTheMemory)
{
    std::vector<std::uint8_t> image(512, 0);
    ASSERT_EQ(pfBackupRecordWrite(&pair[0], image.data()), PF_OK);
    // Differs from the stored record only in the identifier. With a data byte flipped as well, one
    // read has two possible errors and shows which is tested first.
    PfBackupRecord wrongId = pair[0];
    wrongId.id = 1;
    std::uint8_t flip = 0x99;
    sim->sram.poke(0x4000 + 200, &flip, 1);
    EXPECT_EQ(pfBackupRecordRead(&wrongId, image.data()), PF_BACKUP_ERR_ID); // both wrong: the identifier wins
    EXPECT_EQ(pfBackupRecordRead(&pair[0], image.data()), PF_BACKUP_ERR_CRC);

    const PfBackupDevice* app = pfBackupGetDevice(PF_BACKUP_APP_SRAM);
    ASSERT_NE(app, nullptr);
    // The device spans 0x4000 up to 0x200000, so 0x1FFE00 is the last 512-byte slot. One byte
    // further is both unaligned and past the end.
    EXPECT_EQ(pfBackupRead(app, 0x4000 + 0x1FC000 - 512, image.data(), 512), PF_OK);
    EXPECT_EQ(pfBackupRead(app, 0x4000 + 0x1FC000 - 511, image.data(), 512), PF_BACKUP_ERR_ADDRESS);
    // Inside the device but not a multiple of 512, while 0x3E00 on the next line is aligned but
    // lies below the start.
    EXPECT_EQ(pfBackupRead(app, 0x4100, image.data(), 512), PF_BACKUP_ERR_ADDRESS);
    EXPECT_EQ(pfBackupRead(app, 0x3E00, image.data(), 512), PF_BACKUP_ERR_ADDRESS);
    const PfBackupDevice* sysEeprom = pfBackupGetDevice(PF_BACKUP_SYSTEM_EEPROM);
    // Two bytes from 0xFFF run past 0x1000, so the end of the access is checked and not just its
    // start.
    EXPECT_EQ(pfBackupRead(sysEeprom, 0xFFF, image.data(), 2), PF_BACKUP_ERR_ADDRESS);
    EXPECT_EQ(pfBackupGetDevice(4), nullptr);
    const PfBackupRecord noDevice = {7, 0, 16, 1, 0, 0};
    EXPECT_EQ(pfBackupRecordRead(&noDevice, image.data()), PF_BACKUP_ERR_NO_DEVICE);
    EXPECT_EQ(pfBackupRecordRead(nullptr, image.data()), PF_BACKUP_ERR_PARAM);
    // The fixture has already started the backup layer, so a second init is refused.
    EXPECT_EQ(pfBackupInit(), PF_BACKUP_ERR_ALREADY_INIT);
    EXPECT_EQ(pfBackupExit(), PF_OK);
    // The record itself is sound enough to be looked up; the code shows that the init state is
    // what stops the call after exit.
    EXPECT_EQ(pfBackupRecordRead(&pair[0], image.data()), PF_BACKUP_ERR_NOT_INIT);
}

TEST_F(BackupTest, SystemRecordsAndTheirDefaults)
{
    EXPECT_EQ(pfSysGetBackupRecord(12), nullptr);
    // The pointer leads to two descriptors in a row, copy A at index 0 and copy B at index 1, the
    // form the Dup functions take.
    const PfBackupRecord* r9 = pfSysGetBackupRecord(9);
    EXPECT_EQ(r9[0].device, 2u);
    EXPECT_EQ(r9[1].address, 0x1400u);
    std::uint8_t image[512];
    ASSERT_EQ(pfSysGetDefaultRecord(0, image), PF_OK);
    EXPECT_STREQ(reinterpret_cast<char*>(image + 15), "INVALID_SERIALNO");
    ASSERT_EQ(pfSysGetDefaultRecord(2, image), PF_OK);
    const std::uint8_t net[] = {1, 0, 0, 0, 10, 0, 0, 1, 255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(image + 8, net, sizeof(net)), 0);
    ASSERT_EQ(pfSysGetDefaultRecord(9, image), PF_OK);
    // A negative default is stored as a 32-bit two's complement value: -540 is 0xFFFFFDE4, low
    // byte first.
    EXPECT_EQ(le32(image + 24), std::uint32_t(-540));
    ASSERT_EQ(pfSysGetDefaultRecord(10, image), PF_OK);
    // Offset 488: 32 bytes, then 14 entries of 32 bytes, then 8 bytes into the next entry.
    EXPECT_EQ(std::memcmp(image + 32 + 14 * 32 + 8, "____", 4), 0);
    // Defaults written as a pair read back valid from both copies of the system EEPROM.
    ASSERT_EQ(pfSysGetDefaultRecord(1, image), PF_OK);
    ASSERT_EQ(pfBackupRecordWriteDup(pfSysGetBackupRecord(1), image), PF_OK);
    std::uint8_t raw[32];
    ASSERT_TRUE(sim->smbus.eepromRead(0x220, raw, 32));
    // This record is 32 bytes long, so its check word covers the remaining 28.
    EXPECT_EQ(le32(raw), std::uint32_t(crc32(0, raw + 4, 28)));
    EXPECT_EQ(raw[9], 1);
}

TEST_F(UnknownBoardTest, EveryRecordOperationHasNoDevice)
{
    // Still required: with the backup layer not started, the calls would answer "not initialised"
    // instead of "no device".
    startMemories();
    std::uint8_t image[512];
    for (std::uint32_t i = 0; i < PF_SYSTEM_RECORD_COUNT; ++i)
        EXPECT_EQ(pfBackupRecordReadDup(pfSysGetBackupRecord(i), image), PF_BACKUP_ERR_NO_DEVICE) << i;
    EXPECT_EQ(pfBackupRecordWrite(pfSysGetBackupRecord(8), image), PF_BACKUP_ERR_NO_DEVICE);
}
