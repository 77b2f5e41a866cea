// The card-server client against the simulated server: packets, every result code, split and odd answers, silence.
#include "ReaderRig.h"

#include <cstring>

#include "PlumaDB.h"
#include "PlumaServiceSettings.h"
#include "cardserver/CardServerSim.h"

using pluma::cPlumaDB;
using pluma::PlumaCardRecord;
using sim::CardServerSim;

namespace {

const CardServerSim::AccessCode kCode = {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90};
const CardServerSim::FeliCaId kFeliCa = {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};

class CardServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        key = rig::randomBytes<16>();
        server = CardServerSim::startOnFreePort(key);
        ASSERT_TRUE(server);
        pluma::PlumaServiceConfig config;
        config.keys.serverKey = key;
        config.serverHost = "127.0.0.1";
        config.serverPort = server->port();
        pluma::PlumaServiceSettings::set(config);
        db = std::make_unique<cPlumaDB>("SBZV", "ABCD1234567", 0x1234);
        ASSERT_EQ(db->start(), 0);
        ASSERT_TRUE(idle());
        db->requestResolveServer();
        ASSERT_TRUE(idle());
        ASSERT_EQ(db->status(), 0);
        record.accessCode = kCode;
        record.cardKind = 1;
        std::memcpy(record.feliCa.data(), kFeliCa.data(), 16);
    }
    void TearDown() override
    {
        db.reset();
        pluma::PlumaServiceSettings::set(pluma::PlumaServiceConfig());
    }
    bool idle() { return rig::waitFor([this] { return db->isIdle(); }, 20000); }
    int alive()
    {
        db->requestCheckDBAlive();
        EXPECT_TRUE(idle());
        return db->status();
    }

    std::array<std::uint8_t, 16> key;
    std::unique_ptr<CardServerSim> server;
    std::unique_ptr<cPlumaDB> db;
    PlumaCardRecord record;
};

} // namespace

TEST_F(CardServer, RequestsAreTheFixedPacketsEncryptedWholeCheckedByAnIndependentDecoder)
{
    server->addAccount(kCode, 77);
    db->requestGetPlumaId0(&record);
    ASSERT_TRUE(idle());
    ASSERT_EQ(alive(), 0);
    const auto seen = server->requests();
    ASSERT_EQ(seen.size(), 2u);
    std::vector<std::string> lines;
    for (const auto& r : seen)
        lines.push_back(rig::hex(key.data(), 16) + " " + rig::hex(r.encrypted.data(), r.encrypted.size()));
    std::string input;
    for (const auto& l : lines)
        input += l + "\n";
    char path[] = "/tmp/pluma_srv_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_EQ(write(fd, input.data(), input.size()), long(input.size()));
    close(fd);
    const std::string cmd = std::string("python3 ") + MS_SOURCE_DIR + "/PlumaReader/tests/card_server_reference.py < " + path;
    std::vector<std::string> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p))
            out.emplace_back(line, strcspn(line, "\n"));
        EXPECT_EQ(pclose(p), 0);
    }
    unlink(path);
    ASSERT_EQ(out.size(), 2u);
    // Game id: its first 5 characters then 0; serial: 11 characters then 0; fields from offset 32.
    EXPECT_EQ(out[0], "a13e 3011 4 48 0 53425a560000 1234 414243443132333435363700 "
                      "12345678901234567890010000000000");
    EXPECT_EQ(out[1], "a13e 3011 100 32 0 53425a560000 1234 414243443132333435363700 ");
    EXPECT_EQ(seen[0].encrypted.size(), 48u);
    EXPECT_EQ(seen[1].encrypted.size(), 32u);
}

TEST_F(CardServer, EveryResultCodeOfTheAccountAndFeliCaJobs)
{
    server->addAccount(kCode, 77);
    server->addFeliCa(kFeliCa, kCode);
    struct Case {
        int job; // 0 account look-up, 1 account registration, 2 FeliCa look-up, 3 FeliCa registration
        std::uint16_t command, result;
        int status;
    };
    const Case cases[] = {
        {0, 4, 1, 0},   {0, 4, 2, 14},  {0, 4, 4, 23},  {0, 4, 7, 26},  {0, 4, 10, 29}, {0, 4, 0, 10},
        {1, 5, 1, 0},   {1, 5, 3, 22},  {2, 1, 1, 0},   {2, 1, 2, 11},  {3, 2, 1, 0},   {3, 2, 3, 21},
    };
    for (const Case& c : cases) {
        server->forceResult(c.command, c.result, 1);
        switch (c.job) {
        case 0: db->requestGetPlumaId0(&record); break;
        case 1: db->requestRegistPlumaId(&record); break;
        case 2: db->requestCheckFeliCaId0(&record); break;
        default: db->requestRegistFeliCaId(&record); break;
        }
        ASSERT_TRUE(idle());
        EXPECT_EQ(db->status(), c.status) << "command " << c.command << " result " << c.result;
        if (c.job <= 1) {
            EXPECT_EQ(db->accountId(), c.status == 0 ? 77 : -1) << c.command << " " << c.result;
        } else if (c.status == 0) {
            EXPECT_EQ(db->accessCode(), kCode);
        }
    }
}

TEST_F(CardServer, UnknownAccountsAndCardsAndTheRegistrationsThatFollow)
{
    db->requestGetPlumaId0(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 15);
    EXPECT_EQ(db->accountId(), -1);
    EXPECT_FALSE(server->hasAccount(kCode));

    // The look-up that may register does so and marks the record.
    db->requestGetPlumaId(&record, false);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 0);
    EXPECT_TRUE(server->hasAccount(kCode));
    EXPECT_NE(record.flags & cPlumaDB::kAccountRegistered, 0u);

    // A FeliCa card the server does not know is registered by the check job, flag 0x4.
    db->requestCheckFeliCaId0(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 12);
    db->requestCheckFeliCaId(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 0);
    EXPECT_TRUE(server->hasFeliCa(kFeliCa));
    EXPECT_NE(record.flags & cPlumaDB::kFeliCaRegistered, 0u);
    const auto code = db->accessCode();
    EXPECT_NE(code[0], 0xFF);
}

TEST_F(CardServer, AliveAndLogResults)
{
    struct Case {
        std::uint16_t command, result;
        int status;
    };
    const Case cases[] = {{100, 1, 0}, {100, 2, 10}, {100, 0, 10}, {7, 1, 0}, {7, 2, 20}, {9, 1, 0}, {9, 5, 20}};
    for (const Case& c : cases) {
        server->forceResult(c.command, c.result, 1);
        if (c.command == 100)
            db->requestCheckDBAlive();
        else if (c.command == 7)
            db->requestSendLog(3, 4);
        else
            db->requestSendPlumaLog({1, 2, 3, 4, 5, 6, 7});
        ASSERT_TRUE(idle());
        EXPECT_EQ(db->status(), c.status) << c.command << " " << c.result;
    }
    const auto seen = server->requests();
    ASSERT_FALSE(seen.empty());
    const auto& last = seen.back().plain; // the usage log: seven words from offset 32
    ASSERT_EQ(last.size(), 64u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(last[std::size_t(32 + 4 * i)], i + 1);
}

TEST_F(CardServer, AnswersInPiecesAndAnswersOfAnotherKind)
{
    server->split(5);
    EXPECT_EQ(alive(), 0);
    server->addAccount(kCode, 9);
    db->requestGetPlumaId0(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 0);
    EXPECT_EQ(db->accountId(), 9);
    server->split(0);
    // A command not in the table is taken at 16 bytes and is not the expected kind.
    server->answerWithCommand(0, 1);
    db->requestGetPlumaId0(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 9);
    server->answerWithCommand(55, 1);
    EXPECT_EQ(alive(), 10);
    // A closed connection is retried once.
    server->closeWithoutAnswer(1);
    EXPECT_EQ(alive(), 0);
}

TEST_F(CardServer, AnAnswerIsTakenByItsCommandResultAndLengthNotByAnEcho)
{
    server->addAccount(kCode, 9);
    server->tamperIdentity(1); // identity bytes that differ from the request's
    db->requestGetPlumaId0(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 0);
    EXPECT_EQ(db->accountId(), 9);
    EXPECT_EQ(server->count(4), 1u);
    // A length field that is not the command's size is refused, and the retry refused too.
    server->wrongLength(2);
    db->requestGetPlumaId0(&record);
    ASSERT_TRUE(idle());
    EXPECT_EQ(db->status(), 10);
    EXPECT_EQ(db->accountId(), -1);
}

TEST_F(CardServer, ASilentServerEndsInACommunicationFailureAndACancelInterrupts)
{
    server->silence(true);
    EXPECT_EQ(alive(), 10);
    db->requestCheckDBAlive();
    ASSERT_TRUE(rig::waitFor([this] { return server->count(100) >= 2; }));
    db->cancel();
    EXPECT_TRUE(rig::waitFor([this] { return db->workerEnded(); }));
    EXPECT_EQ(db->status(), 9);
    EXPECT_TRUE(db->terminate());
}
