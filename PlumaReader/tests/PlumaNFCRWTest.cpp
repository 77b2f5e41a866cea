// The unit driver against the simulated reader over a pty: initialisation, every card kind, retries and cancels.
#include "ReaderRig.h"

#include <cstring>

#include "CardDataCipher.h"

using pluma::cPlumaNFCRW;
using sim::CardReaderSim;

namespace {

const std::array<std::uint8_t, 4> kUid = {0x11, 0x22, 0x33, 0x44};
const std::array<std::uint8_t, 4> kUid2 = {0x55, 0x66, 0x77, 0x88};
const std::array<std::uint8_t, 8> kIdm = {0x01, 0x2E, 0x4C, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E};
const std::array<std::uint8_t, 10> kCode = {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90};

class Driver : public rig::PortRig {
protected:
    void SetUp() override
    {
        PortRig::SetUp();
        makeDriver();
    }
    sim::Block16 accessBlock(int issuer, std::array<std::uint8_t, 7> plain)
    {
        const auto& e = keys.issuers[std::size_t(issuer)];
        return sim::CardCrypto::issueAccessBlock(e.tag, e.key, plain);
    }
    // The BCD access code the cipher derives from a block (checked against the reference elsewhere).
    std::array<std::uint8_t, 10> expectedCode(const sim::Block16& block)
    {
        pluma::CardDataCipher cipher(keys);
        char digits[20];
        int issuer = 0;
        EXPECT_TRUE(cipher.decryptAccessBlock(block.data(), digits, issuer));
        std::array<std::uint8_t, 10> code{};
        for (int i = 0; i < 10; ++i)
            code[std::size_t(i)] = std::uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
        return code;
    }
    sim::Block16 liteId()
    {
        sim::Block16 id = rig::randomBytes<16>();
        std::memcpy(id.data(), kIdm.data(), 8);
        id[8] = 0x00;
        id[9] = 0x2A;
        return id;
    }
    // FeliCa commands (by their card code) the service sent through the pass-through.
    std::vector<std::uint8_t> feliCaCommands()
    {
        std::vector<std::uint8_t> codes;
        for (const auto& f : reader->seen().frames) {
            if (f[4] == 0x71 && f.size() > 6 + 9)
                codes.push_back(f[6 + 9]);
        }
        return codes;
    }
};

} // namespace

TEST_F(Driver, InitialisesWithTheLedBoard)
{
    reader->setLedBoard(true, "LED-BOARD-7", 0x23);
    ASSERT_EQ(initialise(), 1);
    EXPECT_TRUE(driver->initialised());
    EXPECT_TRUE(driver->ledPresent());
    EXPECT_EQ(driver->ledVersion(), 0x23);
    EXPECT_EQ(driver->ledInformation(), "LED-BOARD-7");
    EXPECT_EQ(driver->unitFirmwareVersion(), "NFC-SIM FW 1.00");
    EXPECT_EQ(driver->unitHardwareVersion(), "NFC-SIM HW A");
    const auto seen = reader->seen();
    EXPECT_EQ(seen.keyA, keys.sectorKeyA);
    EXPECT_EQ(seen.keyB, keys.sectorKeyB);
    // The sequence on the wire: normal mode, versions, LED check and information, keys.
    std::vector<std::uint8_t> commands;
    for (const auto& f : seen.frames)
        commands.push_back(f[4]);
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x62, 0x30, 0x32, 0xF5, 0xF0, 0x54, 0x50}));
    EXPECT_EQ(seen.frames[3][2], 0x08); // the LED board of unit 0
}

TEST_F(Driver, InitialisesWithoutTheLedBoard)
{
    reader->setLedBoard(false);
    ASSERT_EQ(initialise(), 1);
    EXPECT_FALSE(driver->ledPresent());
    EXPECT_NE(log().find("EXT Board NotFound U:0!!\n"), std::string::npos);
    EXPECT_EQ(reader->count(0xF0), 0u);
    EXPECT_EQ(reader->seen().keyA, keys.sectorKeyA);
}

TEST_F(Driver, InitialisationFailsWithoutFirmwareTextAndOnSilence)
{
    reader->setVersions("", "HW");
    EXPECT_EQ(initialise(), 2);
    EXPECT_FALSE(driver->enabled());
    EXPECT_EQ(driver->buildAndQueue(0x30, 0, nullptr), -1); // nothing is built until bound again
    ASSERT_TRUE(driver->bindPort(rig::kPort));
    reader->setVersions("FW", "HW");
    reader->silence(1000);
    EXPECT_EQ(initialise(), 2);
    EXPECT_NE(log().find("INSTANCE CLEAR7\n"), std::string::npos); // the to-normal-mode wait
}

TEST_F(Driver, ReadsAKeyBCard)
{
    reader->setCards({CardReaderSim::sectorKeyBCard(kUid, keys.sectorKeyB, {0xA1, 0xB2, 0xC3, 0xD4}, 0x07, kCode)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    const auto s = driver->slot(0);
    EXPECT_EQ(s.kind, cPlumaNFCRW::SlotSector);
    EXPECT_EQ(s.cardId, kUid);
    EXPECT_EQ(s.titleWord, (std::array<std::uint8_t, 4>{0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(s.issuer, 7u);
    EXPECT_TRUE(s.accessCodeValid);
    EXPECT_EQ(s.accessCode, kCode);
    EXPECT_EQ(driver->keyKind(), 1);
    EXPECT_FALSE(driver->keyBFailed());
    EXPECT_EQ(driver->slot(1).kind, cPlumaNFCRW::SlotNone);
}

TEST_F(Driver, ACardThatRefusesKeyBIsReadWithKeyA)
{
    const sim::Block16 block = accessBlock(2, {9, 8, 7, 6, 5, 4, 3});
    reader->setCards({CardReaderSim::sectorKeyACard(kUid, keys.sectorKeyA, block)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_TRUE(driver->keyBFailed());
    EXPECT_EQ(driver->keyKind(), 2);
    const auto s = driver->slot(0);
    EXPECT_EQ(s.kind, cPlumaNFCRW::SlotSector);
    EXPECT_EQ(s.issuer, 2u);
    EXPECT_EQ(s.accessCode, expectedCode(block));
    EXPECT_GE(reader->count(0x42), 2u); // detected again after the refusal
    EXPECT_EQ(reader->count(0x51), 1u);
}

TEST_F(Driver, AKeyACardWithAnUnknownIssuerIsHalted)
{
    sim::Block16 block = accessBlock(0, {1, 1, 1, 1, 1, 1, 1});
    block[3] ^= 0xFF;
    reader->setCards({CardReaderSim::sectorKeyACard(kUid, keys.sectorKeyA, block)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(reader->count(0x44), 1u);
    EXPECT_FALSE(driver->slot(0).accessCodeValid);
}

TEST_F(Driver, ReadsTwoCardsOneAfterTheOther)
{
    std::array<std::uint8_t, 10> other = kCode;
    other[9] = 0x11;
    reader->setCards({CardReaderSim::sectorKeyBCard(kUid, keys.sectorKeyB, {1, 2, 3, 4}, 1, kCode),
                      CardReaderSim::sectorKeyBCard(kUid2, keys.sectorKeyB, {5, 6, 7, 8}, 2, other)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(driver->detectedCards(), 2u);
    EXPECT_EQ(driver->slot(0).accessCode, kCode);
    EXPECT_EQ(driver->slot(1).accessCode, other);
    EXPECT_EQ(driver->slot(1).cardId, kUid2);
}

TEST_F(Driver, ReadsAFeliCaLiteCardAfterCheckingItsMac)
{
    const sim::Block16 block = accessBlock(1, {4, 5, 6, 7, 8, 9, 10});
    reader->setCards({CardReaderSim::feliCaLite(kIdm, liteId(), block, keys.liteMasterKey)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(driver->feliCaKind(), cPlumaNFCRW::FeliCaLite);
    EXPECT_EQ(driver->feliCaError(), 0u);
    const auto s = driver->slot(0);
    EXPECT_EQ(s.kind, cPlumaNFCRW::SlotFeliCa);
    EXPECT_EQ(s.idm, kIdm);
    EXPECT_EQ(s.accessCode, expectedCode(block));
    EXPECT_EQ(s.issuer, 1u);
    EXPECT_EQ(feliCaCommands(), (std::vector<std::uint8_t>{0x00, 0x06, 0x08, 0x06, 0x06}));
}

TEST_F(Driver, TheLiteChallengeIsFreshEveryRead)
{
    reader->setCards({CardReaderSim::feliCaLite(kIdm, liteId(), accessBlock(0, {1, 2, 3, 4, 5, 6, 7}),
                                                keys.liteMasterKey)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    ASSERT_EQ(read(), 1);
    std::vector<std::vector<std::uint8_t>> writes;
    for (const auto& f : reader->seen().frames) {
        if (f[4] == 0x71 && f[6 + 9] == 0x08)
            writes.emplace_back(f.end() - 17, f.end() - 1);
    }
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NE(writes[0], writes[1]);
}

TEST_F(Driver, FeliCaFailuresEndWithTheirErrorCodes)
{
    struct Case {
        const char* what;
        bool wrongFormat;
        bool wrongMaster;
        std::uint32_t error;
        std::size_t feliCaCommands;
    };
    const Case cases[] = {
        {"format code is not 00 2A", true, false, 4, 2},
        {"MAC made with another master key", false, true, 7, 4},
    };
    ASSERT_EQ(initialise(), 1);
    for (const Case& c : cases) {
        sim::Block16 id = liteId();
        if (c.wrongFormat)
            id[9] = 0x2B;
        auto master = keys.liteMasterKey;
        if (c.wrongMaster)
            master[5] ^= 0x40;
        reader->setCards({CardReaderSim::feliCaLite(kIdm, id, accessBlock(0, {1, 2, 3, 4, 5, 6, 7}), master)});
        const std::size_t before = feliCaCommands().size();
        ASSERT_EQ(read(), 1) << c.what;
        EXPECT_EQ(driver->feliCaError(), c.error) << c.what;
        EXPECT_EQ(feliCaCommands().size() - before, c.feliCaCommands) << c.what; // not read further
    }
}

TEST_F(Driver, FeliCaRefusalsAreRetriedFiveTimes)
{
    struct Case {
        const char* what;
        std::uint8_t status;
        unsigned times;
        std::uint32_t error; // 0: read after the retries
        std::uint32_t kind;
    };
    const Case cases[] = {
        {"two refusals, then read", 1, 2, 0, cPlumaNFCRW::FeliCaLite},
        {"card error after five retries", 1, 6, 2, 0},
        {"other status after five retries", 4, 6, 13, 0},
        {"status 3 at once", 3, 1, 1, cPlumaNFCRW::FeliCaMobile},
    };
    ASSERT_EQ(initialise(), 1);
    for (const Case& c : cases) {
        reader->setCards({CardReaderSim::feliCaLite(kIdm, liteId(), accessBlock(0, {1, 2, 3, 4, 5, 6, 7}),
                                                    keys.liteMasterKey)});
        reader->refuse(0x71, c.status, c.times);
        const std::size_t before = reader->count(0x71);
        ASSERT_EQ(read(), 1) << c.what;
        EXPECT_EQ(driver->feliCaError(), c.error) << c.what;
        EXPECT_EQ(driver->feliCaKind(), c.kind) << c.what;
        if (c.times == 6) {
            EXPECT_EQ(reader->count(0x71) - before, 6u) << c.what; // once and five retries
        }
    }
    EXPECT_FALSE(driver->initialised()); // the status 3 asked for a new initialisation
}

TEST_F(Driver, ReadsAFeliCaStandardCard)
{
    const sim::Block16 block = accessBlock(2, {3, 1, 4, 1, 5, 9, 2});
    reader->setCards({CardReaderSim::feliCaStandard(kIdm, block)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(driver->feliCaKind(), cPlumaNFCRW::FeliCaStandard);
    EXPECT_EQ(driver->slot(0).accessCode, expectedCode(block));
    EXPECT_EQ(feliCaCommands(), (std::vector<std::uint8_t>{0x00, 0x0C, 0x06}));
}

TEST_F(Driver, AMobileCardIsProbedAndNeverRead)
{
    reader->setCards({CardReaderSim::feliCaMobile(kIdm)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(driver->feliCaKind(), cPlumaNFCRW::FeliCaMobile);
    EXPECT_EQ(feliCaCommands(), (std::vector<std::uint8_t>{0x00, 0x0C, 0xA4}));
    EXPECT_EQ(driver->slot(0).accessCode, (std::array<std::uint8_t, 10>{}));
}

TEST_F(Driver, NoCardRestartsPollingUntilATimedReadEnds)
{
    ASSERT_EQ(initialise(), 1);
    driver->setTimedRead(true, 700);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(driver->slot(0).kind, cPlumaNFCRW::SlotNone);
    EXPECT_EQ(driver->slot(1).kind, cPlumaNFCRW::SlotNone);
    const auto frames = reader->seen().frames;
    EXPECT_EQ(frames.back()[4], 0x41); // polling stopped last

    // Not timed: polling restarts after each empty detection until cancelled.
    driver->setTimedRead(false, 0);
    const unsigned polls = reader->seen().polls;
    driver->startPolling();
    EXPECT_EQ(rig::runUntilDone([&] { return reader->seen().polls >= polls + 3 ? 1 : driver->cardStep(); }), 1);
    driver->requestCancel(true);
    EXPECT_EQ(rig::runUntilDone([&] { return driver->cardStep(); }), 3);
}

TEST_F(Driver, AnUnknownCardIsDetectedThreeMoreTimesThenGivenUp)
{
    reader->setCards({CardReaderSim::unknownCard(kUid)});
    ASSERT_EQ(initialise(), 1);
    ASSERT_EQ(read(), 1);
    const std::string trace = log();
    EXPECT_NE(trace.find("DETECT_RETRY COUNT:2\n"), std::string::npos);
    EXPECT_NE(trace.find("DETECT_RETRY TIMEOUT\n"), std::string::npos);
    EXPECT_EQ(reader->count(0x42), 4u);
    EXPECT_EQ(driver->slot(0).kind, cPlumaNFCRW::SlotNone);
}

TEST_F(Driver, CancelInEachPhaseGroup)
{
    reader->setCards({CardReaderSim::sectorKeyBCard(kUid, keys.sectorKeyB, {1, 2, 3, 4}, 1, kCode)});
    ASSERT_EQ(initialise(), 1);
    auto stepTo = [&](int phase) {
        return rig::runUntilDone([&] { return driver->cardPhase() == phase ? 1 : (driver->cardStep() ? 2 : 0); });
    };

    // Selecting a card (phase 5): polling is stopped, nothing is selected.
    driver->startPolling();
    ASSERT_EQ(stepTo(5), 1);
    driver->requestCancel(true);
    EXPECT_EQ(rig::runUntilDone([&] { return driver->cardStep(); }), 3);
    EXPECT_EQ(reader->count(0x43), 0u);
    EXPECT_EQ(reader->seen().frames.back()[4], 0x41);

    // Waiting before detection (phase 1): finished at once.
    driver->requestCancel(false);
    const unsigned detects = reader->count(0x42);
    driver->startPolling();
    ASSERT_EQ(stepTo(1), 1);
    driver->requestCancel(true);
    EXPECT_EQ(driver->cardStep(), 3);
    EXPECT_EQ(driver->cardPhase(), 25);
    EXPECT_EQ(reader->count(0x42), detects);

    // Waiting for a reply (phase 3): the reply is let in, then the read ends.
    driver->requestCancel(false);
    driver->startPolling();
    ASSERT_EQ(stepTo(2), 1);
    reader->hold(true);
    EXPECT_EQ(driver->cardStep(), 0);
    EXPECT_EQ(driver->cardPhase(), 3);
    driver->requestCancel(true);
    EXPECT_EQ(driver->cardStep(), 0);
    reader->hold(false);
    EXPECT_EQ(rig::runUntilDone([&] { return driver->cardStep(); }), 3);
    EXPECT_NE(log().find("NFC CANCEL REQ:3 UNIT:0"), std::string::npos);
    EXPECT_EQ(reader->count(0x43), 0u);

    // Initialisation under a cancel ends early with 3.
    driver->requestCancel(true);
    ASSERT_TRUE(driver->bindPort(rig::kPort)); // clears the request
    driver->requestCancel(true);
    EXPECT_EQ(initialise(), 3);
}

TEST_F(Driver, Status3ReopensThePortAndAsksForInitialisation)
{
    ASSERT_EQ(initialise(), 1);
    reader->refuse(0x42, 3, 1);
    driver->setTimedRead(true, 400);
    EXPECT_EQ(read(), 1);
    EXPECT_FALSE(driver->initialised());
    EXPECT_NE(log().find("COMPORT INITIALIZE!! PORT:2\n"), std::string::npos);
    EXPECT_EQ(initialise(), 1); // the re-opened port still works
}

TEST_F(Driver, ATimedOutReplyFailsTheReadAndDisablesTheDriver)
{
    ASSERT_EQ(initialise(), 1);
    reader->silence(1000);
    EXPECT_EQ(read(), 2);
    EXPECT_FALSE(driver->enabled());
    EXPECT_NE(log().find("INSTANCE CLEAR14\n"), std::string::npos);
}
