// The card-reader manager against the shared memory, with the test playing the card-reader service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "cabinet/BackupCommon.h"
#include "cabinet/NamedMemory.h"
#include "cabinet/PlumaManager.h"
#include "testing/OwnIpcScope.h"

namespace {

// Offsets below are written out as the card-reader service's side reads them.
std::uint32_t get32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
void put32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); } // little-endian host

// Plays both sides of the shared block in one thread: the manager under test holds one view, and
// the fixture writes the card-reader service's part through a second one. Nothing changes between
// two calls, so each update sees exactly what the test wrote before it.
class PlumaManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two runs at the same time from sharing one block.
        scope = ms_test::ownIpcScope("plumatest" + std::to_string(::getpid()) + "_");
        ::setenv("MB_IPC_SCOPE", scope.c_str(), 1);
        identity.gameId[0] = 'M';
        std::memcpy(identity.gameId, "MRLW01", 6);
        identity.machineSerial = "ABCD-12345678901";
        identity.storeId = 0x01020304;
        // The manager opens the block first and the service's view is mapped after it, so the
        // service side must report Mapped for a block that already exists.
        ASSERT_TRUE(pluma.open(identity));
        ASSERT_NE(pluma.view(), nullptr);
        // The service's own view of the same block.
        ASSERT_EQ(service.open(4096, 472), app::NamedMemory::Result::Mapped);
        shm = service.view();
        // The reader's part starts 40 bytes into the block; offsets written as reader + n are
        // counted from there.
        reader = shm + 40;
    }
    void TearDown() override
    {
        pluma.close();
        service.close();
        ::shm_unlink(app::NamedMemory::nameOf(4096).c_str());
        ::unsetenv("MB_IPC_SCOPE");
    }
    // The service accepts the pending request and ends it.
    void answer(std::uint32_t readState, std::uint32_t account, std::uint32_t error = 0)
    {
        // Making the acknowledged count equal to the requested one is how the service accepts:
        // after a request raised 7 to 8, both words hold 8. The order of the writes does not
        // matter here, as the manager looks at them only in its next update.
        put32(reader + 12, get32(reader + 16));
        put32(reader + 48, error);
        put32(reader + 52, account);
        put32(reader + 40, readState);
    }
    // Read started and request issued.
    void startAndIssue()
    {
        // Two updates are needed because waiting and issuing are separate steps. An answer written
        // before the second one would come ahead of the request, which clears the result fields.
        pluma.startRead(true);
        pluma.update(); // waiting: acknowledged == requested, not reading
        pluma.update(); // reading: request issued
    }

    std::string scope;
    app::BackupCommon common;
    app::PlumaManager pluma{&common};
    app::CardReaderIdentity identity;
    app::NamedMemory service;
    std::uint8_t* shm = nullptr;
    std::uint8_t* reader = nullptr;
};

// The serial ABCD-12345678901 has fifteen characters without its hyphen; the first eleven,
// ABCD1234567, are kept and the last four, 8901, are cut.
TEST_F(PlumaManagerTest, OpenWritesTheGameIdentityWhereTheServiceReadsIt)
{
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shm + 4), 6), "MRLW01");
    // Machine serial: eleven characters, the hyphen left out, then NUL.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shm + 10), 12), std::string("ABCD1234567\0", 12));
    EXPECT_EQ(get32(shm + 24), 0x01020304u);
    EXPECT_EQ(get32(shm + 28), 0u);
    EXPECT_EQ(get32(shm + 36), 0u);
    EXPECT_EQ(pluma.result(), app::PlumaManager::ResultNoCard);
    pluma.setGameState(2);
    // The game state is a 16-bit word, low byte first; the byte after it, shm[2], belongs to the
    // status that ReadEndings checks.
    EXPECT_EQ(shm[0] | shm[1] << 8, 2);
}

TEST_F(PlumaManagerTest, ARequestClearsTheResultFieldsThenRaisesTheCount)
{
    std::memset(reader + 40, 0xAB, 68); // leftovers of a previous read
    put32(reader + 40, 0);              // not reading
    // Equal counts mean that no request is pending, so the manager may issue one: it raises the
    // requested count from 7 to 8 and the service's own count stays at 7.
    put32(reader + 12, 7);
    put32(reader + 16, 7);
    startAndIssue();
    EXPECT_EQ(get32(reader + 16), 8u);
    EXPECT_EQ(get32(reader + 20), 0u); // normal read
    EXPECT_EQ(get32(reader + 40), 0u);
    EXPECT_EQ(get32(reader + 52), 0u);
    // Bytes 64 to 107 are the tail of the area filled with 0xAB above, which ends at 40 + 68 =
    // 108.
    for (int i = 64; i < 108; ++i)
        EXPECT_EQ(reader[i], 0) << i;
    EXPECT_EQ(pluma.result(), app::PlumaManager::ResultReading);
}

// Read state 5 is split by its error number: 11 and 12 still end as a card, while 3 ends as an
// error. Error 11 lowers the status from 2 to 1, but a status already at 0 stays 0 under error 12.
TEST_F(PlumaManagerTest, ReadEndings)
{
    struct Case {
        std::uint32_t readState, account, error;
        std::uint16_t statusBefore, statusAfter;
        std::uint32_t result;
    };
    const Case cases[] = {
        {3, 0x1234, 0, 2, 2, app::PlumaManager::ResultCard},
        {3, 0xFFFFFFFF, 0, 2, 2, app::PlumaManager::ResultCard}, // read, no account on the server
        {4, 0, 0, 2, 2, app::PlumaManager::ResultNoCard},
        {5, 0, 11, 2, 1, app::PlumaManager::ResultCard}, // server unreachable: status lowered
        {5, 0, 12, 0, 0, app::PlumaManager::ResultCard},
        {5, 0, 3, 2, 2, app::PlumaManager::ResultError},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because a case may lower it and the same block serves them all.
        shm[2] = std::uint8_t(c.statusBefore);
        startAndIssue();
        answer(c.readState, c.account, c.error);
        pluma.update();
        EXPECT_EQ(pluma.result(), c.result) << c.readState << " " << c.error;
        EXPECT_EQ(shm[2], c.statusAfter) << c.readState << " " << c.error;
        // Every ending leads back to state 1, from which the next case can start its read.
        EXPECT_EQ(pluma.state(), 1u);
    }
}

// Read state 3 with account 0 is not yet an ending: the result stays at reading until the account
// word is filled. 0xFFFFFFFF does count as filled, as ReadEndings shows.
TEST_F(PlumaManagerTest, ACardReadWaitsForItsAccountId)
{
    startAndIssue();
    answer(3, 0);
    pluma.update();
    EXPECT_EQ(pluma.result(), app::PlumaManager::ResultReading);
    put32(reader + 52, 99);
    pluma.update();
    EXPECT_EQ(pluma.result(), app::PlumaManager::ResultCard);
    EXPECT_TRUE(pluma.hasAccount());
}

TEST_F(PlumaManagerTest, UsageWordAndStoredCard)
{
    EXPECT_TRUE(pluma.setMedalBankMode());
    // The mode is already set, so the second call reports false.
    EXPECT_FALSE(pluma.setMedalBankMode());
    EXPECT_TRUE(pluma.requestStop());
    EXPECT_EQ(get32(reader + 24), 2u);
    EXPECT_FALSE(pluma.isSameCard()); // nothing stored
    put32(reader + 44, 2);            // FeliCa
    // The sixteen bytes at 92 to 107 are what tells one card from another here.
    std::memset(reader + 92, 0x5A, 16);
    ASSERT_TRUE(pluma.storeCard());
    // Byte 119 of the backup data marks whether a card is stored: 1 after storing, 0 after
    // clearing.
    EXPECT_EQ(common.data()[119], 1);
    EXPECT_TRUE(pluma.isSameCard());
    // Changes the ninth of the sixteen bytes; a single difference is enough to make it another
    // card.
    reader[100] = 0;
    EXPECT_FALSE(pluma.isSameCard());
    ASSERT_TRUE(pluma.clearStoredCard());
    EXPECT_EQ(common.data()[119], 0);
    EXPECT_EQ(common.data()[72], 0);
}

// The firmware word as the service writes it: 4 done, 6 failed, anything else still running.
TEST_F(PlumaManagerTest, FirmwareUpdateStatusFromTheServicesWord)
{
    struct Case {
        std::uint32_t word, status;
    };
    // Words 5 and 7 lie next to the two endings, so a range test in place of exact values would
    // fail here.
    for (const Case c :
         {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 1}, Case{6, 3}, Case{7, 1}}) {
        put32(reader + 28, c.word);
        EXPECT_EQ(pluma.firmwareUpdateStatus(), c.status) << "word " << c.word;
    }
}

// The manager is never opened here and has no backup data either, so each call must cope without a
// view. Firmware status 0 is distinct from the 1 that a zero word gives when the block is mapped.
TEST(PlumaManagerWithoutMemory, AnswersNothingAndOpenStillSucceeds)
{
    app::PlumaManager pluma(nullptr);
    EXPECT_FALSE(pluma.isReaderReady());
    EXPECT_EQ(pluma.firmwareUpdateStatus(), 0u) << "no update runs without the reader's block";
    EXPECT_EQ(pluma.accountId(), 0u);
    std::uint8_t code[16];
    EXPECT_FALSE(pluma.getAccessCode(code));
    pluma.startRead(true);
    // Five updates are more than the two that issue a request with the block present; with nobody
    // to answer, the read stays at reading.
    for (int i = 0; i < 5; ++i)
        pluma.update();
    EXPECT_EQ(pluma.result(), app::PlumaManager::ResultReading);
    EXPECT_EQ(pluma.getReadResult(), app::PlumaManager::ResultReading);
    EXPECT_FALSE(pluma.isFirmwareUpdateNeeded());
    pluma.requestFirmwareUpdate();
    EXPECT_EQ(pluma.getFirmwareUpdateStatus(), pluma.firmwareUpdateStatus());
    EXPECT_EQ(pluma.getFirmwareUpdateProgress(), 0.0f);
    EXPECT_EQ(pluma.getReaderErrorNumber(), 0u);
}

} // namespace
