// The real relay process between the test game side and the simulated medal-bank server.
#include "RelayFixture.h"

#include "com/Endian.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace relaytest;
using sim::medalbank::GameSide;
using sim::medalbank::MedalBankServer;
using sim::medalbank::RelayProcess;
using sim::medalbank::Script;

namespace {

class RelayProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<MedalBankServer>(scope.address);
        game = std::make_unique<GameSide>();
    }
    void startRelay(const std::vector<std::string>& args = {})
    {
        ASSERT_TRUE(relay.start(args, scope.output));
    }
    void link()
    {
        ASSERT_TRUE(server->start());
        startRelay();
        game->initialize(scope.address);
        ASSERT_TRUE(runUntil(*game, [&] { return game->isRunning(); }, 5000)) << sim::medalbank::readFile(scope.output);
    }
    // Posts one request and waits for its answer.
    GameSide::Poll exchange(const std::vector<uint8_t>& request, uint32_t answerSize, std::vector<uint8_t>& answer,
                            int ms = 8000)
    {
        EXPECT_TRUE(game->post(request));
        GameSide::Poll result = GameSide::Pending;
        runUntil(*game, [&] { return (result = game->poll(get32(request.data()), answerSize, answer)) != GameSide::Pending; },
                 ms);
        return result;
    }
    const uint8_t* responsePacket() const
    {
        return game->relayArea() + mb::shm::medalbank::RelayArea::ResponseSlot + mb::shm::medalbank::Slot::Packet;
    }

    Scope scope;
    std::unique_ptr<MedalBankServer> server;
    std::unique_ptr<GameSide> game;
    RelayProcess relay;
};

}  // namespace

TEST_F(RelayProcessTest, SecondInstanceReturnsMinusOneAndLeavesTheBlock)
{
    startRelay();
    ASSERT_TRUE(runUntil(*game, [&] { return sim::medalbank::readFile(scope.output).find("version 1.03") != std::string::npos; },
                         20000));
    // Mark the game's area; a second relay must not clear the block.
    mb::storeLe32(game->gameArea() + 24, 0xABCD);
    game->step();
    RelayProcess second;
    ASSERT_TRUE(second.start({}, scope.output + ".2"));
    EXPECT_EQ(second.wait(20000), 255);  // -1
    // It says why, naming the block it found held.
    EXPECT_NE(sim::medalbank::readFile(scope.output + ".2")
                  .find("vaultlink: another vaultlink already relays this cabinet's medal bank (shared memory "
                        "\"1296188208\" of IPC scope \"" + scope.name + "\"); this one does not start.\n"),
              std::string::npos)
        << sim::medalbank::readFile(scope.output + ".2");
    std::remove((scope.output + ".2").c_str());
    // The block still holds what the game published.
    mb::RefPtr<mb::Shm> shm(new mb::Shm);
    ASSERT_TRUE(shm->open(mb::shm::medalbank::Key, mb::shm::medalbank::BlockSize));
    const uint8_t* block = static_cast<const uint8_t*>(shm->getAddress());
    EXPECT_EQ(get32(block + mb::shm::medalbank::GameAreaOffset + 24), 0xABCDu);
    EXPECT_EQ(relay.wait(0), -1000) << "the first relay keeps running";
    // A relay that was killed leaves nothing behind that blocks the next start.
    relay.kill();
    RelayProcess third;
    ASSERT_TRUE(third.start({}, scope.output + ".3"));
    EXPECT_EQ(third.wait(300), -1000);
    third.kill();
    std::remove((scope.output + ".3").c_str());
}

TEST_F(RelayProcessTest, CommandLineErrorsExitWithOne)
{
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"-h"}, "MEDAL BANK COMMUNICATION\nusage:\n"},
        {{"-x"}, "\t-lognum set log file max num\n\t  default:4 files\n\n"},
        {{"-log"}, "usage:\n"},
        {{"-log", "-lognum", "8"}, "usage:\n"},
        {{"-lognum", "8"}, "please set log file path(-log option)\n\n"},
        {{"-logsize", "100"}, "please set log file path(-log option)\n\n"},
        {{"-log", "/tmp", "-logsize", "1M"}, "usage:\n"},
    };
    for (const Case& c : cases) {
        RelayProcess p;
        ASSERT_TRUE(p.start(c.args, scope.output));
        EXPECT_EQ(p.wait(20000), 1) << c.args[0];
        EXPECT_NE(sim::medalbank::readFile(scope.output).find(c.expected), std::string::npos) << c.args[0];
    }
}

TEST_F(RelayProcessTest, BannerShowsTheLogSettings)
{
    const std::string folder = "/tmp/" + scope.name + "logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    startRelay({"-log", folder, "-logsize", "2048", "-lognum", "3", "ignored"});
    const std::string expected = "\n==================================================\n"
                                 "MEDAL BANK COMMUNICATION CONTROL(version 1.03)\n"
                                 "==================================================\n\n"
                                 "[Create Log File]\n"
                                 "     File     : " + folder + "/vaultlink.log\n"
                                 "     Max Size : 2048\n"
                                 "     Max Num  : 3\n\n"
                                 "Waiting for the game's CmdSys_Init: start the relay before the game (a game "
                                 "already running does not link until it restarts).\n";
    EXPECT_TRUE(runUntil(*game, [&] { return sim::medalbank::readFile(scope.output) == expected; }, 20000))
        << sim::medalbank::readFile(scope.output);
    // The console's lines go to the log file as well.
    ASSERT_TRUE(server->start());
    game->initialize(scope.address);
    ASSERT_TRUE(runUntil(*game, [&] { return game->isRunning(); }, 5000));
    EXPECT_EQ(sim::medalbank::readFile(folder + "/vaultlink.log"), "CmdSys_Init\n");
    relay.kill();
    std::remove((folder + "/vaultlink.log").c_str());
    rmdir(folder.c_str());
}

TEST_F(RelayProcessTest, NothingIsServedBeforeTheGameLinks)
{
    ASSERT_TRUE(server->start());
    startRelay();
    std::vector<uint8_t> request = requestPacket(100, 56);
    ASSERT_TRUE(game->post(request));
    runUntil(*game, [] { return false; }, 400);
    EXPECT_EQ(game->relayHeartbeat(), 0u);
    EXPECT_FALSE(game->relayReady());
    EXPECT_EQ(server->exchangeCount(), 0u);
}

TEST_F(RelayProcessTest, EveryCommandCarriesItsExactSizes)
{
    link();
    EXPECT_TRUE(runUntil(*game, [&] { return game->relayHeartbeat() > 0; }, 10000));
    struct Case {
        uint32_t cmdNo, request, response;
        bool data;
        uint32_t regType;  // 1001 only
    };
    const Case cases[] = {
        {100, 56, 144, true, 0},   {200, 56, 184, true, 0},   {400, 176, 56, true, 0},
        {1000, 84, 96, true, 0},   {1001, 108, 116, true, 1}, {1001, 108, 116, true, 2},
        {1001, 108, 48, false, 0}, {1111, 1084, 48, false, 0}, {1112, 1092, 48, false, 0},
        {1600, 68, 48, false, 0},  {40010, 104, 48, false, 0},
    };
    // The relay's own requests, byte for byte.
    std::vector<uint8_t> sequenceRequest(48, 0);
    sequenceRequest[0] = 0x01;
    std::vector<uint8_t> dataRequest(48, 0);
    dataRequest[0] = 0x02;
    dataRequest[4] = 0x34;  // the server's number 4660
    dataRequest[5] = 0x12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdNo);
        std::vector<uint8_t> request = requestPacket(c.cmdNo, c.request);
        if (c.cmdNo == 1001)
            put32(request, 68, c.regType);
        const size_t before = server->exchangeCount();
        std::vector<uint8_t> answer;
        ASSERT_EQ(exchange(request, c.response, answer), GameSide::Done);
        ASSERT_EQ(server->exchangeCount(), before + 1);
        const sim::medalbank::Exchange ex = server->exchanges().back();
        ASSERT_EQ(ex.packets.size(), c.data ? 3u : 2u);
        EXPECT_EQ(ex.packets[0], sequenceRequest);
        std::vector<uint8_t> sent = request;
        sent[4] = 0x34, sent[5] = 0x12;  // the relay fills in the sequence number
        EXPECT_EQ(ex.packets[1], sent);
        if (c.data) {
            EXPECT_EQ(ex.packets[2], dataRequest);
        }
        // The game's answer is the server's last packet, and nothing follows it.
        EXPECT_EQ(answer, ex.sent.back());
        for (uint32_t i = c.response; i < 4096; ++i)
            ASSERT_EQ(responsePacket()[i], 0) << "byte " << i;
    }
}

TEST_F(RelayProcessTest, ThreeBusyAnswersPassAndAFourthFails)
{
    link();
    Script script;
    script.answerBusy = 3;
    server->setScript(script);
    std::vector<uint8_t> answer;
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(exchange(requestPacket(1600, 68), 48, answer), GameSide::Done);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2900));
    EXPECT_EQ(server->exchanges().back().packets.size(), 5u);  // sequence, then the request four times

    script.answerBusy = 4;
    server->setScript(script);
    EXPECT_EQ(exchange(requestPacket(1600, 68), 48, answer, 9000), GameSide::Failed);
    EXPECT_EQ(server->exchanges().back().packets.size(), 5u);
}

TEST_F(RelayProcessTest, RefusedConnectionFailsAtOnce)
{
    ASSERT_TRUE(server->start(/*listening=*/false));
    startRelay();
    game->initialize(scope.address);
    ASSERT_TRUE(runUntil(*game, [&] { return game->isRunning(); }, 5000));
    std::vector<uint8_t> answer;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(exchange(requestPacket(100, 56), 144, answer), GameSide::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
    EXPECT_NE(game->consoleText().find("PacketCom::error() no=2"), std::string::npos) << game->consoleText();
    // The next command is carried again from the start.
    EXPECT_TRUE(game->post(requestPacket(100, 56)));
}

TEST_F(RelayProcessTest, ConsoleMirrorMasksSecrets)
{
    link();
    Script script;
    script.records = 2;
    server->setScript(script);
    std::vector<uint8_t> request = requestPacket(400, 176);
    std::fill(request.begin() + 68, request.begin() + 100, 0);
    std::memcpy(&request[68], "0123456789ABCDEF0123456789ABCDEF", 32);
    std::fill(request.begin() + 100, request.begin() + 176, 0);  // times, veinDataFlg, idm2
    std::vector<uint8_t> answer;
    ASSERT_EQ(exchange(request, 56, answer), GameSide::Done);
    // The records follow the 56 bytes in the response slot.
    EXPECT_EQ(get32(responsePacket() + 52), 2u);
    EXPECT_EQ(get32(responsePacket() + 56), 5000u);
    EXPECT_EQ(get32(responsePacket() + 56 + 116), 5001u);
    relay.kill();
    const std::string out = sim::medalbank::readFile(scope.output);
    EXPECT_NE(out.find("        pinCode | \"xxxxxxxx\"\n"), std::string::npos);
    EXPECT_NE(out.find("       password | \"xxxxxxxx\"\n"), std::string::npos);
    EXPECT_NE(out.find("<NoVein>        |\n"), std::string::npos);
    EXPECT_EQ(out.find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(out.find("PIN000"), std::string::npos);
    EXPECT_EQ(out.find("pw-secret"), std::string::npos);
}

TEST_F(RelayProcessTest, RestartServesOnlyTheOutstandingRequest)
{
    ASSERT_TRUE(server->start());
    // A game that had posted request 5 and taken answer 4 before the relay came up.
    game->setSequences(5, 4);
    std::vector<uint8_t> request = requestPacket(1600, 68);
    uint8_t* rq = game->gameArea() + mb::shm::medalbank::GameArea::RequestSlot;
    put32(request, 0, 1600);
    mb::storeLe32(rq, 1600);
    std::copy(request.begin(), request.end(), rq + 16);
    startRelay();
    game->initialize(scope.address);
    ASSERT_TRUE(runUntil(*game, [&] { return game->isRunning(); }, 5000));
    std::vector<uint8_t> answer;
    GameSide::Poll result = GameSide::Pending;
    ASSERT_TRUE(runUntil(*game, [&] { return (result = game->poll(1600, 48, answer)) != GameSide::Pending; }, 5000));
    EXPECT_EQ(result, GameSide::Done);
    EXPECT_EQ(server->exchangeCount(), 1u);

    // With the answer taken, a new set-up waits for request 6.
    game->postSystem(mb::shm::medalbank::CmdSys_Reset);
    runUntil(*game, [] { return false; }, 500);
    EXPECT_EQ(server->exchangeCount(), 1u);
    EXPECT_EQ(exchange(requestPacket(1600, 68), 48, answer), GameSide::Done);
    EXPECT_EQ(server->exchangeCount(), 2u);
    // The reset was told on the console and the banner shown again.
    const std::string out = sim::medalbank::readFile(scope.output);
    const size_t reset = out.find("CmdSys_Reset\n");
    ASSERT_NE(reset, std::string::npos);
    EXPECT_NE(out.find("MEDAL BANK COMMUNICATION CONTROL(version 1.03)\n", reset), std::string::npos);
}

namespace {

// The names under /dev/shm that start with the scope.
std::vector<std::string> blocksOfScope(const std::string& scope)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir("/dev/shm")) {
        while (const dirent* entry = readdir(dir))
            if (std::strncmp(entry->d_name, scope.c_str(), scope.size()) == 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// One line of /proc/<pid>/limits, such as "Max core file size".
std::string limitLine(int pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, name.size(), name) == 0)
            return line;
    return {};
}

}  // namespace

TEST_F(RelayProcessTest, StopSignalEndsTheRelayAndTakesTheBlockWithIt)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        server = std::make_unique<MedalBankServer>(scope.address);
        game = std::make_unique<GameSide>();
        link();
        // The relay holds PIN codes: it writes no core file.
        EXPECT_EQ(limitLine(relay.pid(), "Max core file size"),
                  "Max core file size        0                    0                    bytes     ");
        // Mid-exchange: the server answers busy, so the relay is between two tries of a request.
        Script script;
        script.answerBusy = 3;
        server->setScript(script);
        std::vector<uint8_t> request = requestPacket(400, 176);
        std::memcpy(&request[68], "PIN-IN-THE-BLOCK", 16);
        ASSERT_TRUE(game->post(request));
        runUntil(*game, [] { return false; }, 300);
        ASSERT_EQ(::kill(relay.pid(), signal), 0);
        EXPECT_EQ(relay.wait(20000), 0) << sim::medalbank::readFile(scope.output);
        // With the game gone as well, nothing of the block is left.
        game.reset();
        EXPECT_EQ(blocksOfScope(scope.name), std::vector<std::string>{});
        server.reset();
    }
}

TEST(RelayCoreDumpTest, DebugSettingKeepsCoreFiles)
{
    Scope scope;
    setenv("MB_CORE_DUMPS", "1", 1);
    RelayProcess relay;
    ASSERT_TRUE(relay.start({}, scope.output));
    unsetenv("MB_CORE_DUMPS");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sim::medalbank::readFile(scope.output).find("version 1.03") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The relay keeps the limits it was started with (the test's own).
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &own), 0);
    const auto text = [](rlim_t v) { return v == RLIM_INFINITY ? std::string("unlimited") : std::to_string(v); };
    char expected[128];
    std::snprintf(expected, sizeof expected, "%-25s %-20s %-20s %-10s", "Max core file size", text(own.rlim_cur).c_str(),
                  text(own.rlim_max).c_str(), "bytes");
    EXPECT_EQ(limitLine(relay.pid(), "Max core file size"), expected);
    relay.kill();
}

// A request with a command number the relay does not know is answered at once as failed, with
// nothing sent to the server; the relay goes on serving.
TEST_F(RelayProcessTest, AnUnknownCommandIsAnsweredAsFailedAndTheRelayGoesOn)
{
    link();
    for (const uint32_t unknown : {0u, 101u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(unknown);
        const size_t before = server->exchangeCount();
        std::vector<uint8_t> answer;
        ASSERT_EQ(exchange(requestPacket(unknown, 56), 48, answer), GameSide::Failed);
        const uint8_t* slot = game->relayArea() + mb::shm::medalbank::RelayArea::ResponseSlot;
        EXPECT_EQ(get32(slot + mb::shm::medalbank::Slot::CmdNo), unknown);
        EXPECT_EQ(get32(slot + mb::shm::medalbank::Slot::Extra), 1u);  // the error flag
        EXPECT_EQ(server->exchangeCount(), before);
        EXPECT_EQ(relay.wait(0), -1000) << sim::medalbank::readFile(scope.output);
        // The next known command is carried as ever.
        ASSERT_EQ(exchange(requestPacket(1600, 68), 48, answer), GameSide::Done);
        EXPECT_EQ(server->exchangeCount(), before + 1);
    }
    relay.kill();
    const std::string out = sim::medalbank::readFile(scope.output);
    EXPECT_NE(out.find("CmdPacket: command 101 is unknown: answered as failed\n"), std::string::npos) << out;
}
