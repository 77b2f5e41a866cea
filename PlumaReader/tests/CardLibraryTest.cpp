// The card library over the simulated reader and card server: requests, card errors, LEDs, threads, cancel.
#include "LibraryRig.h"

using pluma::cPlumaLib;
using sim::CardReaderSim;

namespace {

class Library : public rig::LibraryRig {
protected:
    void SetUp() override
    {
        LibraryRig::SetUp();
        lib = std::make_unique<cPlumaLib>(30);
    }
    void TearDown() override
    {
        lib.reset();
        LibraryRig::TearDown();
    }
    void identify() { lib->setBoardInfo("SBZV", "ABCD1234567", 0x1234); }
    cPlumaLib::ResultRecord scan()
    {
        EXPECT_EQ(lib->startNFCScan(rig::kPort, 1), 0);
        EXPECT_TRUE(finish(*lib, cPlumaLib::CardScan));
        return lib->getResult();
    }
    int ledThreadsEnded()
    {
        const std::string text = log();
        int n = 0;
        for (std::size_t at = 0; (at = text.find("EXIT LED OK THREAD\n", at)) != std::string::npos; ++at)
            ++n;
        return n;
    }
    std::unique_ptr<cPlumaLib> lib;
};

} // namespace

TEST_F(Library, AUnitCheckOnAHealthyUnit)
{
    ASSERT_EQ(lib->startNFCUnitCheck(rig::kPort), 0);
    EXPECT_EQ(lib->startNFCUnitCheck(rig::kPort), 4); // busy until collected
    ASSERT_TRUE(finish(*lib, cPlumaLib::UnitCheck));
    EXPECT_EQ(lib->getResult().error, 0u);
    EXPECT_EQ(lib->getFirmwareText(), "NFC-SIM FW 1.00");
    EXPECT_EQ(lib->getUnitText2(), "NFC-SIM HW A");
    EXPECT_EQ(lib->getState(), 25);
    EXPECT_EQ(lib->startNFCUnitCheck(rig::kPort), 0);
    ASSERT_TRUE(finish(*lib, cPlumaLib::UnitCheck));
}

TEST_F(Library, CardErrorsOfTheScan)
{
    identify();
    struct Case {
        const char* name;
        std::vector<CardReaderSim::Card> cards;
        int kind;
        std::uint32_t error;
    };
    const Case cases[] = {
        {"one key-B card", {keyBCard()}, cPlumaLib::CardScan, 0},
        {"two cards", {keyBCard(), CardReaderSim::sectorKeyBCard({5, 6, 7, 8}, keys.sectorKeyB, {1, 2, 3, 4}, 1, rig::kCode)},
         cPlumaLib::CardScan, 7},
        {"a sector card where FeliCa is expected", {keyBCard()}, cPlumaLib::FeliCaIdCheck, 17},
        {"a card of another system", {CardReaderSim::unknownCard({9, 9, 9, 9})}, cPlumaLib::CardScan, 6},
    };
    for (const Case& c : cases) {
        reader->setCards(c.cards);
        if (c.kind == cPlumaLib::CardScan)
            ASSERT_EQ(lib->startNFCScan(rig::kPort, 1), 0) << c.name;
        else
            ASSERT_EQ(lib->startFeliCaIDCheck(rig::kPort, nullptr), 0) << c.name;
        ASSERT_TRUE(finish(*lib, c.kind)) << c.name;
        const auto r = lib->getResult();
        EXPECT_EQ(r.error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(r.accessCode, rig::kCode);
            EXPECT_EQ(r.cardWord1, 0x44332211u);
            EXPECT_EQ(r.cardType, 1u);
        }
    }
}

// The unit driver lives across reads: a key-A card must not send the next cards to key A.
TEST_F(Library, AKeyACardLeavesTheNextCardsToKeyB)
{
    identify();
    const auto& issuer = keys.issuers[1];
    const sim::Block16 block = sim::CardCrypto::issueAccessBlock(issuer.tag, issuer.key, {4, 5, 6, 7, 8, 9, 10});
    reader->setCards({CardReaderSim::sectorKeyACard(rig::kUid, keys.sectorKeyA, block)});
    cPlumaLib::ResultRecord r = scan();
    ASSERT_EQ(r.error, 0u);
    EXPECT_EQ(r.cardFlag, 2); // key A
    EXPECT_EQ(r.cardWord3, 1u);
    for (int n = 0; n < 2; ++n) {
        std::array<std::uint8_t, 10> code = rig::kCode;
        code[9] = std::uint8_t(0x11 * (n + 1));
        reader->setCards({keyBCard(code)});
        r = scan();
        EXPECT_EQ(r.error, 0u) << "key-B card " << n;
        EXPECT_EQ(r.cardFlag, 1) << "key-B card " << n;
        EXPECT_EQ(r.accessCode, code) << "key-B card " << n;
    }
    EXPECT_EQ(reader->count(0x51), 1u); // key A tried for the key-A card only
}

TEST_F(Library, AccountLookupsShowTheirOutcomeOnTheLed)
{
    identify();
    reader->setCards({keyBCard()});
    ASSERT_EQ(scan().error, 0u);
    // Found: colour index 5 for 2 seconds, then off.
    server->addAccount(rig::kCode, 4242);
    ASSERT_EQ(lib->startAccountGet(nullptr), 0);
    ASSERT_TRUE(finish(*lib, cPlumaLib::AccountGet));
    EXPECT_EQ(lib->getResult().accountId, 4242);
    EXPECT_TRUE(rig::waitFor([this] { return led() == std::array<std::uint8_t, 3>{0, 150, 255}; }));
    EXPECT_TRUE(rig::waitFor([this] { return ledThreadsEnded() == 1; }));
    EXPECT_TRUE(rig::waitFor([this] { return led() == std::array<std::uint8_t, 3>{0, 0, 0}; }));
    // A server error: red blinking.
    server->forceResult(4, 2, 1);
    ASSERT_TRUE(rig::waitFor([this] { return lib->startAccountGet(nullptr) == 0; }));
    ASSERT_TRUE(finish(*lib, cPlumaLib::AccountGet));
    EXPECT_EQ(lib->getResult().error, 14u);
    EXPECT_TRUE(rig::waitFor([this] { return led() == std::array<std::uint8_t, 3>{255, 0, 0}; }));
    // The blink's off phase looks like the end: wait for the thread itself.
    EXPECT_TRUE(rig::waitFor([this] { return ledThreadsEnded() == 2; }));
    EXPECT_TRUE(rig::waitFor([this] { return led() == std::array<std::uint8_t, 3>{0, 0, 0}; }));
    // Not found: the LED stays off.
    reader->setCards({keyBCard({0x99, 0x99, 0, 0, 0, 0, 0, 0, 0, 1})});
    ASSERT_TRUE(rig::waitFor([this] { return lib->startNFCScan(rig::kPort, 1) == 0; }));
    ASSERT_TRUE(finish(*lib, cPlumaLib::CardScan));
    const unsigned before = reader->count(0x81);
    ASSERT_EQ(lib->startAccountGet(nullptr), 0);
    ASSERT_TRUE(finish(*lib, cPlumaLib::AccountGet));
    EXPECT_EQ(lib->getResult().error, 15u);
    EXPECT_EQ(lib->getResult().accountId, -1);
    EXPECT_TRUE(rig::waitFor([&] { return reader->count(0x81) > before; }));
    EXPECT_EQ(led(), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST_F(Library, ServerRequestsNeedTheIdentity)
{
    EXPECT_EQ(lib->startDBAliveCheck(nullptr), 4);
    ASSERT_EQ(lib->startAccountGet(nullptr), 0);
    ASSERT_TRUE(finish(*lib, cPlumaLib::AccountGet));
    EXPECT_EQ(lib->getResult().error, 19u);
}

TEST_F(Library, AliveChecksAndUsageLogsOneAtATime)
{
    identify();
    ASSERT_EQ(lib->startDBAliveCheck(nullptr), 0);
    EXPECT_EQ(lib->startDBAliveCheck(nullptr), 1);
    ASSERT_TRUE(rig::waitFor([this] { return lib->isDBAliveCheckDone(); }));
    EXPECT_EQ(lib->getResult().aliveResult, 0u);
    EXPECT_EQ(server->count(100), 1u);

    ASSERT_EQ(lib->startSendPlumaLog({7, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0}, nullptr), 0);
    EXPECT_EQ(lib->startSendPlumaLog({7, 3, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0}, nullptr), 1);
    ASSERT_TRUE(rig::waitFor([this] { return lib->isSendPlumaLogDone(); }));
    EXPECT_EQ(lib->getResult().logResult, 0u);
    EXPECT_EQ(server->count(9), 1u);

    // A silent server: the check ends within its bound and reports no success.
    server->silence(true);
    ASSERT_EQ(lib->startDBAliveCheck(nullptr), 0);
    ASSERT_TRUE(rig::waitFor([this] { return lib->isDBAliveCheckDone(); }, 30000));
    EXPECT_NE(lib->getResult().aliveResult, 0u);
}

TEST_F(Library, ACancelWhileWaitingForACardEndsTheRequest)
{
    reader->setCards({});
    ASSERT_EQ(lib->startNFCScan(rig::kPort, 1), 0);
    ASSERT_TRUE(rig::waitFor([this] {
        lib->poll(cPlumaLib::CardScan);
        return lib->getState() == 9 && reader->seen().polls > 0;
    }));
    ASSERT_EQ(lib->cancel(), 0);
    // The cancel thread finishes the request; the next start is accepted after it.
    ASSERT_TRUE(rig::waitFor([this] { return lib->getState() == 25 && lib->startNFCUnitCheck(rig::kPort) == 0; }));
    ASSERT_TRUE(finish(*lib, cPlumaLib::UnitCheck));
    EXPECT_EQ(lib->getResult().error, 0u);
}

TEST_F(Library, TerminationWithAReadInProgressCompletes)
{
    reader->setCards({});
    identify();
    ASSERT_EQ(lib->startNFCScan(rig::kPort, 1), 0);
    ASSERT_TRUE(rig::waitFor([this] {
        lib->poll(cPlumaLib::CardScan);
        return lib->getState() == 9;
    }));
    ASSERT_EQ(lib->startDBAliveCheck(nullptr), 0);
    lib.reset();
    EXPECT_NE(log().find("IMPL : FREE!\n"), std::string::npos);
}
