// The reader interface: the code map, access-code text, the read sequence, the board initializer, the state table.
#include "LibraryRig.h"

#include "CFSM.h"
#include "com/Assert.h"
#include "PlumaErrorCode.h"
#include "cardreader/CardCrypto.h"

using pluma::DirectReader;
using pluma::PlumaAccessCode;
using pluma::PlumaErrorCode;
using sim::CardReaderSim;

TEST(ErrorCodes, TheThirtyOneRowsBothWays)
{
    struct Row {
        int library, reader;
        const char* text;
    };
    const Row rows[] = {
        {0, 0, "None Error."},
        {1, 3, "NFC R/W Initialize Fault."},
        {2, 4, "NFC R/W Firmware is Invalid."},
        {3, 6, "NFC R/W Firmware no need Update."},
        {4, 5, "NFC R/W Access Error."},
        {5, 7, "Card Detect Timeout."},
        {6, 8, "Incompatible Card Found."},
        {7, 9, "Two Cards Found."},
        {8, 10, "Server Name Resolve Failed"},
        {9, 11, "Server Access Timeout."},
        {10, 12, "Server Access Error."},
        {11, 13, "Invalid FalicaID."},
        {12, 14, "FelicaID Not Found."},
        {13, 15, "Cannot Regist FelicaID."},
        {14, 16, "Invalid PlumaID."},
        {15, 17, "PlumaID Not Found."},
        {16, 18, "Cannot Regist PlumaID."},
        {17, 19, "Not Detect Felica."},
        {18, 20, "Not Detect PlumaCard."},
        {19, 2, "Not Set BoardInfomation."},
        {20, 21, "Cannot Regist LogStatus."},
        {21, 22, "Allready Regist FelicaID."},
        {22, 23, "Allready Regist PlumaID."},
        {23, 24, "BAN SystemUserLock Status."},
        {24, 25, "BAN SystemLock Status."},
        {25, 26, "BAN UserLock Status."},
        {26, 27, "BAN Lock Status."},
        {27, 28, "SystemUserLock Status."},
        {28, 29, "SystemLock Status."},
        {29, 30, "UserLock Status."},
        {30, 31, "NFC R/W Firmup Error or Timeout."},
    };
    ASSERT_EQ(std::size(rows), 31u);
    for (const Row& r : rows) {
        EXPECT_EQ(PlumaErrorCode::toReader(r.library), r.reader) << r.library;
        EXPECT_EQ(PlumaErrorCode::toLibrary(r.reader), r.library) << r.reader;
        ASSERT_NE(PlumaErrorCode::text(r.reader), nullptr);
        EXPECT_STREQ(PlumaErrorCode::text(r.reader), r.text);
        EXPECT_STREQ(PlumaErrorCode::libraryText(r.library), r.text);
    }
    // Outside the maps.
    EXPECT_EQ(PlumaErrorCode::toReader(31), 1);
    EXPECT_EQ(PlumaErrorCode::toReader(-1), 1);
    EXPECT_EQ(PlumaErrorCode::toLibrary(1), 31);
    EXPECT_EQ(PlumaErrorCode::toLibrary(32), 31);
    EXPECT_EQ(PlumaErrorCode::text(1), nullptr);
    EXPECT_STREQ(PlumaErrorCode::libraryText(31 + 5), "Card Detect Timeout.");
}

TEST(AccessCodeText, ParsesAndPrints)
{
    struct Case {
        const char* text;
        bool invalid;
        const char* digits; // the 20 digits, when valid
    };
    const Case cases[] = {
        {"1234 5678 9012 3456 7890", false, "12345678901234567890"},
        {"12345678901234567890", false, "12345678901234567890"},
        {"\t1234\r\n5678", false, "12345678000000000000"},
        {"", false, "00000000000000000000"},
        {"1234 567a", true, ""},
        {"123456789012345678901", true, ""},
        {"-1", true, ""},
    };
    for (const Case& c : cases) {
        const PlumaAccessCode code = PlumaAccessCode::fromText(c.text);
        if (c.invalid) {
            EXPECT_EQ(code, PlumaAccessCode::invalid()) << c.text;
            EXPECT_EQ(code.text(), "") << c.text;
        } else {
            EXPECT_EQ(code.text(), c.digits) << c.text;
        }
    }
    EXPECT_EQ(PlumaAccessCode::fromText("12345678901234567890").text(true), "1234 5678 9012 3456 7890");
    PlumaAccessCode a = PlumaAccessCode::fromText("1"), b = PlumaAccessCode::fromText("2");
    EXPECT_TRUE(a < b && b > a && a <= a && b >= a && a != b);
    EXPECT_FALSE(a.setDigit(20, 1));
    EXPECT_TRUE(a.setDigit(19, 9));
    EXPECT_EQ(a.digit(19), 9);
    EXPECT_EQ(a.digit(20), -1);
}

namespace {

// A three-state machine that records what ran.
class Probe : public CFSM<Probe> {
public:
    Probe() : CFSM<Probe>(this, rows(), 0) {}
    static const Row* rows()
    {
        static const Row r[] = {{0, "A", &Probe::enterA, &Probe::stepA, nullptr},
                                {1, "B", &Probe::enterB, &Probe::stepB, nullptr},
                                {-1, nullptr, nullptr, nullptr, nullptr}};
        return r;
    }
    void enterA() { trace += "a"; }
    void stepA()
    {
        trace += "A";
        if (go >= 0) {
            changeState(7); // overridden by the next change in the same step
            changeState(go);
            go = -1;
        }
    }
    void enterB() { trace += "b"; }
    void stepB() { trace += "B"; }
    std::string trace;
    int go = -1;
};

} // namespace

TEST(StateTable, EntryRunsAtTheNextStepAndTheLastChangeWins)
{
    Probe p;
    p.run();
    EXPECT_EQ(p.trace, "aA");
    p.go = 1;
    p.run();
    EXPECT_EQ(p.trace, "aAA");
    EXPECT_STREQ(p.stateName(), "B");
    p.run();
    EXPECT_EQ(p.trace, "aAAbB");
    EXPECT_EQ(p.stepCount(), 0u);
    p.run();
    EXPECT_EQ(p.stepCount(), 1u);
    EXPECT_FALSE(p.changeState(9));
    EXPECT_EQ(p.stateId(), -1);
    EXPECT_STREQ(p.stateName(), "FSM_STAT_NONE");
    p.run();
    EXPECT_EQ(p.trace, "aAAbBB"); // no actions until the next good change
}

namespace {

class Interface : public rig::LibraryRig {
protected:
    DirectReader* reader2() { return DirectReader::getInstance(rig::kPort, 0); }
    int readToEnd(std::uint8_t mode)
    {
        DirectReader* r = reader2();
        r->setMode(0, 30);
        EXPECT_TRUE(r->start(mode, false));
        int state = 1;
        rig::waitFor([&] { return (state = r->poll()) != 1; }, 30000);
        return state;
    }
    void identify() { ASSERT_TRUE(pluma::BoardInitializer::getInstance()->init(0, "SBZV", "ABCD1234567", 0x1234)); }
    mb::RefPtr<pluma::Reader::Result> result()
    {
        mb::RefPtr<pluma::Reader::Result> r;
        reader2()->getResult(r);
        return r;
    }
};

} // namespace

TEST_F(Interface, ATestReadEndsAfterTheScanWithoutAnAccount)
{
    reader->setCards({keyBCard()});
    server->addAccount(rig::kCode, 5);
    identify();
    ASSERT_EQ(readToEnd(0), 3);
    auto r = result();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->hasAccount());
    EXPECT_FALSE(r->isFeliCa());
    EXPECT_EQ(r->getAccessCode().bytes, rig::kCode);
    EXPECT_EQ(server->requests().size(), 0u);
}

TEST_F(Interface, ANormalReadLooksTheAccountUp)
{
    reader->setCards({keyBCard()});
    server->addAccount(rig::kCode, 4242);
    identify();
    ASSERT_EQ(readToEnd(1), 3);
    auto r = result();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->hasAccount());
    EXPECT_EQ(r->getAccountId(), 4242);
    EXPECT_EQ(r->getCardId(), pluma::PlumaCardId::fromAccessCode(r->getAccessCode()));
}

TEST_F(Interface, LibraryErrorsBecomeReaderCodesWithOrWithoutAResult)
{
    // No identity: library error 19 is reader code 2, and a result is built.
    reader->setCards({keyBCard()});
    ASSERT_EQ(readToEnd(1), 5);
    EXPECT_EQ(reader2()->getLastError(), 2);
    EXPECT_TRUE(result());
    // A silent unit: library error 1 is reader code 3, and no result.
    this->reader->silence(1000000);
    ASSERT_EQ(readToEnd(1), 5);
    EXPECT_EQ(reader2()->getLastError(), 3);
    EXPECT_FALSE(result());
}

TEST_F(Interface, AnUnknownFeliCaCardPausesForItsRegistrationAndACancelEndsIt)
{
    const auto& e = keys.issuers[0];
    const sim::Block16 block = sim::CardCrypto::issueAccessBlock(e.tag, e.key, {1, 2, 3, 4, 5, 6, 7});
    reader->setCards({CardReaderSim::feliCaStandard({1, 0x2E, 3, 4, 5, 6, 7, 8}, block)});
    identify();
    DirectReader* r = reader2();
    r->setMode(0, 30);
    ASSERT_TRUE(r->start(1, false));
    int state = 1;
    ASSERT_TRUE(rig::waitFor([&] { return (state = r->poll()) != 1; }, 30000));
    ASSERT_EQ(state, 2);
    EXPECT_EQ(r->getPendingKind(), 1);
    EXPECT_TRUE(r->cancel());
    EXPECT_EQ(r->poll(), 4);
    EXPECT_EQ(r->getPendingKind(), 0);
    EXPECT_FALSE(r->cancel());
}

TEST_F(Interface, TheBoardInitializerChecksTheIdentityAndARefusedCheckIsNotAlive)
{
    pluma::BoardInitializer* b = pluma::BoardInitializer::getInstance();
    EXPECT_FALSE(b->init(0, "SBZ", "ABCD1234567", 1));
    EXPECT_FALSE(b->init(0, "SBZV", "ABCD123456", 1));
    EXPECT_FALSE(b->isInitialized(0));
    EXPECT_EQ(b->poll(), 0);
    b->start(); // the library refuses: no identity
    EXPECT_EQ(b->poll(), 2);
    ASSERT_TRUE(b->init(0, "SBZV", "ABCD1234567", 1));
    b->start();
    int r = 0;
    ASSERT_TRUE(rig::waitFor([&] { return (r = b->poll()) != 0; }, 30000));
    EXPECT_EQ(r, 1);
}

namespace {

class Catch : public mb::AssertHandler {
public:
    void report(const char* file, int line, const char*, const char* text) override
    {
        where = std::string(file) + ":" + std::to_string(line) + " " + text;
    }
    std::string where;
};

} // namespace

TEST(DirectReaderDeathTest, IndexFourIsAnAssertionStop)
{
    EXPECT_DEATH(DirectReader::getInstance(2, 4), "");
    mb::RefPtr<Catch> c(new Catch);
    mb::Assert::getInstance().setHandler(c);
    EXPECT_EQ(DirectReader::getInstance(2, 4), nullptr);
    mb::Assert::getInstance().setHandler(nullptr);
    EXPECT_EQ(c->where, "..\\src\\DirectReader.cpp:877 index < UNIT_NUM");
}

TEST_F(Interface, IndexThreeWorks)
{
    EXPECT_NE(DirectReader::getInstance(rig::kPort, 3), nullptr);
    EXPECT_EQ(DirectReader::getInstance(5, 3), DirectReader::getInstance(rig::kPort, 3));
}
