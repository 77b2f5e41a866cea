// The game's medal-bank manager end to end: its window on the real screen objects, the player's button presses
// through the panel, a card read delivered through "4096" by a scripted card-reader service, the real relay
// program and the simulated server's account over loopback TCP: a deposit and a pay move the credit, the
// title meters and the bank total exactly once, also when the server's answer is lost.
#include "../../framework/tests/ScreenFixture.h"
#include "FakeRelay.h"

#include "GameLib/SceneHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CardReaderShm.h"
#include "cabinet/FileIo.h"
#include "cabinet/NamedMemory.h"
#include "cabinet/PanelManager.h"
#include "cabinet/PlumaManager.h"
#include "cabinet/TitleBackupBlocks.h"
#include "com/Endian.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectMedalBank.h"
#include "mbsim/Bank.h"
#include "mbsim/GameSide.h"
#include "mbsim/MedalBankServer.h"
#include "medalbank/Connection.h"
#include "medalbank/FrontEnd.h"
#include "medalbank/MbAppliBaseManager.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using app::MbWindow;

constexpr uint32_t kUser = 5001;

// A loopback address of this process (port 7000 on it is ours alone), apart from the other medal-bank tests'.
uint32_t serverAddress()
{
    const uint32_t pid = static_cast<uint32_t>(getpid());
    return (127u << 24) | ((228u + ((pid >> 8) & 0x1F)) << 16) | ((pid & 0xFF) << 8) | 9u;
}

// The card-reader service's side of "4096": ready, and a read answered with the player's sector card.
class CardService {
public:
    bool open()
    {
        if (memory.open(app::card_shm::kKey, app::card_shm::kSize) != app::NamedMemory::Result::Mapped)
            return false;
        mb::storeLe32(reader() + app::card_shm::Ready, 1);
        return true;
    }
    void step()
    {
        if (!memory.view())
            return;  // the power-cut test's child: its parent answers the reads
        uint8_t* r = reader();
        const uint32_t requested = mb::loadLe32(r + app::card_shm::RequestCount);
        if (requested == mb::loadLe32(r + app::card_shm::Acknowledged))
            return;
        mb::storeLe32(r + app::card_shm::CardType, app::card_shm::kSectorCard);
        mb::storeLe32(r + app::card_shm::ErrorNumber, 0);
        mb::storeLe32(r + app::card_shm::AccountId, kUser);
        for (uint32_t i = 0; i < 16; ++i)
            r[app::card_shm::AccessCode + i] = static_cast<uint8_t>(0xA0 + i);
        mb::storeLe32(r + app::card_shm::Acknowledged, requested);
        mb::storeLe32(r + app::card_shm::ReadState, 3);  // card read; the game takes the fields once it sees it
        ++reads;
    }
    uint8_t* reader() { return memory.view() + app::card_shm::Reader; }

    app::NamedMemory memory;
    uint32_t reads = 0;
};

class ManagerEndToEndTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        mbtest::privateScope();
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        if (const char* parent = std::getenv("MB_MANAGER_E2E_DIR")) {
            // The child of the power-cut test: the parent's backup folder, relay and server.
            dir = parent;
            address = static_cast<uint32_t>(std::stoul(std::getenv("MB_MANAGER_E2E_ADDRESS")));
            child = true;
        } else {
            char tmpl[] = "/tmp/mbmanagerXXXXXX";
            dir = mkdtemp(tmpl);
            address = serverAddress();
            bank.setAccount(kUser, "1234", 500);
            server = std::make_unique<sim::medalbank::MedalBankServer>(address);
            sim::medalbank::Script script;
            script.bank = &bank;
            server->setScript(script);
            ASSERT_TRUE(server->start());
            ASSERT_TRUE(relay.start({}, dir + "/relay.txt"));
            ASSERT_TRUE(card.open());
        }
        powerOn(true);
        for (app::GameObject* o : objects()) {
            ASSERT_TRUE(o->load());
            ASSERT_TRUE(loadUntil([&] { return o->isReady(); }));
            o->onStart();
        }
        ready = true;
    }
    // The program's start: the backup from its files (a fresh one: the medal bank on, 300 medals), the card
    // reader and the manager, which reports a transfer a power cut interrupted.
    void powerOn(bool fresh)
    {
        if (manager)
            manager->term();
        manager.reset();
        pluma.reset();
        backup.reset();
        app::BackupConfig config;
        config.saveFilePath = dir + "/";
        config.gameId = "MSLT0001";
        config.durableWrites = false;
        config.io = &disk;
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
        if (!backup->restoreAllFromFiles() || (fresh && !child)) {
            backup->setDefaultAll();
            backup->settingVersion()->data()[108] = 1;  // the medal bank switched on
            backup->common()->addMedals(300);
            backup->writeBackAllToFiles();
        }
        pluma = std::make_unique<app::PlumaManager>(backup->common());
        ASSERT_TRUE(pluma->open(app::CardReaderIdentity{}));
        context.backup = backup.get();
        context.cardReader = pluma.get();
        context.panel = &panel;
        context.trace = [this](const char* line) { traces.emplace_back(line); };
        context.networkState = [this] { return network; };
        manager = std::make_unique<app::MbAppliBaseManager>(context);
        manager->setScreenObjects([this] { return app::MbScreenObjects{&window, &bottom, &game}; });
        manager->init();
        manager->frontEnd()->getConnection()->setServerAddress(address);
    }
    void TearDown() override
    {
        if (!ready) {  // no renderer: nothing was set up
            ScreenTest::TearDown();
            return;
        }
        for (app::GameObject* o : objects())
            o->release();
        scene.reset();
        if (manager)
            manager->term();
        manager.reset();
        pluma.reset();
        if (child)
            return ScreenTest::TearDown();
        relay.kill();
        if (server)
            server->stop();
        ::shm_unlink(app::NamedMemory::nameOf(app::card_shm::kKey).c_str());
        std::filesystem::remove_all(dir);
        ScreenTest::TearDown();
    }
    std::vector<app::GameObject*> objects() { return {&window, &bottom, &game}; }

    // One frame of the program: the window, the link, the screen objects, the reader, the backup write-back.
    // While a request is out the frames keep real time (30 fps), so the time-outs mean what they mean.
    void frame(int32_t input = -1)
    {
        if (input >= 0)
            panel.injectTrigger(input);
        manager->update();
        manager->updateLink();
        for (app::GameObject* o : objects()) {
            o->update();
            o->draw(scene.get());
        }
        pluma->update();
        card.step();
        backup->writeBackAllToFiles();
        const bool waiting =
            manager->frontEnd()->getConnection()->requestState == mbAppliBase::Connection::StateInProgress;
        if (waiting || paced)
            std::this_thread::sleep_for(std::chrono::milliseconds(waiting ? 33 : 1));
    }
    // Frames until done: by default bounded in real time, generously, as what is waited for (the relay, the
    // server, the card service) takes wall time however fast the frames run; a count of frames where the
    // count is what is checked.
    static constexpr int kUntilDone = -1;
    template <class Done> bool framesUntil(Done done, int frames = kUntilDone)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int i = 0; (frames == kUntilDone ? std::chrono::steady_clock::now() < end : i < frames) && !done(); ++i)
            frame();
        return done();
    }
    uint32_t frontEndMode() { return manager->frontEnd()->getMode(); }
    std::string requests()
    {
        std::string all;
        for (const auto& e : server->exchanges())
            for (const auto& p : e.packets)
                all += " " + std::to_string(mb::loadLe32(p.data()));
        return all;
    }
    std::string seen() const
    {
        std::string all;
        for (const std::string& t : traces)
            all += "\n" + t;
        return all;
    }
    MbWindow& win() { return manager->window(); }
    bool onScreen(uint32_t frontEnd, uint32_t step)
    {
        return win().mode() == MbWindow::Session && frontEndMode() == frontEnd && win().step() == step;
    }
    void press(int32_t input)
    {
        frame(input);
        frame();
    }
    // Ten-key digits: 1 to 9 are inputs 53 to 61, 0 is 63.
    void type(const char* digits)
    {
        for (const char* d = digits; *d; ++d)
            press(*d == '0' ? 63 : 52 + (*d - '0'));
    }

    // The bank button, the card, the PIN, the operation, the amount and OK; then the result is confirmed
    // (unless finish is false: the request is then on its way).
    void transfer(bool deposit, const char* amount, bool finish = true)
    {
        ASSERT_TRUE(framesUntil([&] { return manager->isAvailable() && win().mode() == MbWindow::Idle &&
                                             win().step() == 1; }));
        press(47);
        if (framesUntil([&] { return win().mode() == MbWindow::InUseMenu && win().step() == 2; }, 300))
            press(69);  // a card is kept from the last pay: read a card
        ASSERT_TRUE(framesUntil([&] { return onScreen(5, 5); })) << win().mode() << " " << frontEndMode();
        type("1234");
        press(50);
        uint32_t code = 0;
        ASSERT_TRUE(framesUntil([&] {
            if (frontEndMode() == 9 || frontEndMode() == 8)
                code = manager->frontEnd()->getCode();
            return onScreen(4, 1);
        })) << frontEndMode() << " code " << code << " pin " << manager->frontEnd()->getPin() << requests() << seen();
        press(deposit ? 51 : 52);
        ASSERT_TRUE(framesUntil([&] { return onScreen(deposit ? 6 : 7, 1); })) << frontEndMode();
        type(amount);
        press(50);
        if (!finish)
            return;
        ASSERT_TRUE(framesUntil([&] { return onScreen(deposit ? 12 : 13, 1); }))
            << frontEndMode() << " code " << manager->frontEnd()->getCode();
        press(49);
        ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::Idle && win().step() == 1; }));
    }

    struct Money {
        uint32_t credit;
        uint64_t in, out;
        uint32_t inTimes, outTimes;
        int64_t bank;
        uint32_t transfers;
    };
    Money money()
    {
        const uint8_t* m = backup->getBlock(5)->data();
        return {backup->common()->getCreditMedals(), mb::loadLe32(m + app::meter_offset::MedalBankIn),
                mb::loadLe32(m + app::meter_offset::MedalBankOut), mb::loadLe32(m + app::meter_offset::MedalBankInTimes),
                mb::loadLe32(m + app::meter_offset::MedalBankOutTimes), bank.total(kUser), bank.transfers()};
    }
    // Exactly one deposit and one pay of these amounts between the two snapshots.
    static void movedOnce(const Money& a, const Money& b, uint32_t deposit, uint32_t pay)
    {
        EXPECT_EQ(a.credit - deposit + pay, b.credit);
        EXPECT_EQ(a.out + deposit, b.out);
        EXPECT_EQ(a.in + pay, b.in);
        EXPECT_EQ(a.outTimes + 1, b.outTimes);
        EXPECT_EQ(a.inTimes + 1, b.inTimes);
        EXPECT_EQ(a.bank + deposit - pay, b.bank);
        EXPECT_EQ(a.transfers + 2, b.transfers);
    }

    // Off for the long waits with nobody at the cabinet: frames then run as fast as they go while no
    // request is out.
    bool paced = true;
    std::string dir;
    uint32_t address = 0;
    uint32_t network = 2;  // the card-reader service's network state
    bool child = false;
    bool ready = false;
    sim::medalbank::Bank bank;
    std::unique_ptr<sim::medalbank::MedalBankServer> server;
    sim::medalbank::RelayProcess relay;
    CardService card;
    // The backup's disk, which can be made to refuse its writes.
    struct Disk : app::FileIo {
        bool refuse = false;
        long pwrite(int fd, const void* data, std::size_t size, std::int64_t offset) override
        {
            if (refuse) {
                errno = EIO;
                return -1;
            }
            return app::FileIo::pwrite(fd, data, size, offset);
        }
    } disk;
    std::unique_ptr<app::BackupUserAppli> backup;
    std::unique_ptr<app::PlumaManager> pluma;
    app::PanelManager panel{app::PanelDevices{}, 0};
    app::MbGameContext context;
    std::vector<std::string> traces;
    std::unique_ptr<app::MbAppliBaseManager> manager;
    app::ObjectMedalBank window;
    app::ObjectButtomFrame bottom;
    app::ObjectGameFrame game;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ManagerEndToEndTest, DepositAndPayMoveCreditAndBankOnceAlsoWithLostAnswers)
{
    const Money start = money();
    transfer(true, "250");
    transfer(false, "100");
    const Money after = money();
    movedOnce(start, after, 250, 100);
    EXPECT_EQ(150u, after.credit);
    EXPECT_EQ(650, after.bank);
    EXPECT_EQ(2u, card.reads);

    bank.loseTransferAnswers(1);
    transfer(true, "50");
    bank.loseTransferAnswers(1);
    transfer(false, "30");
    movedOnce(after, money(), 50, 30);
    EXPECT_EQ(0u, backup->sysMeter()->pendingMedalBankRecord().time);
    // The screens the player saw are in the program's log.
    EXPECT_NE(std::find(traces.begin(), traces.end(), "medalbank: window mode 5 screen 12 step 1"), traces.end());
    // What was typed shows as the PIN's digit count and the amount; the PIN itself never.
    for (const char* line : {"medalbank: pin digits 1", "medalbank: pin digits 4", "medalbank: amount 25",
                             "medalbank: amount 250", "medalbank: amount 30"})
        EXPECT_NE(std::find(traces.begin(), traces.end(), line), traces.end()) << line;
    for (const std::string& t : traces)
        EXPECT_EQ(t.find("1234"), std::string::npos) << t;
}

// The server ends a transfer with a result code that is no answer: nothing is booked from it, the game
// asks the balance, sends it again and books the one transfer the server applied. Refused on every
// sending it ends on the warning with nothing moved, and the bank is offered again once the server answers.
TEST_F(ManagerEndToEndTest, ResultCodesThatAreNoAnswerNeverBookATransfer)
{
    for (const uint32_t code : {3u, 4u, 255u}) {
        SCOPED_TRACE(code);
        const Money before = money();
        bank.refuseTransfers(1, code);
        transfer(true, "20");
        bank.refuseTransfers(1, code);
        transfer(false, "10");
        movedOnce(before, money(), 20, 10);
    }
    const Money before = money();
    bank.refuseTransfers(3, 255);
    transfer(true, "20", false);
    ASSERT_TRUE(framesUntil([&] { return frontEndMode() == 14; })) << frontEndMode();
    EXPECT_EQ(26u, manager->frontEnd()->getCode());
    ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::Session && win().step() == 2; }));
    press(71);
    ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::Idle && win().step() == 1; }));
    const Money after = money();
    EXPECT_EQ(before.credit, after.credit);
    EXPECT_EQ(before.out, after.out);
    EXPECT_EQ(before.outTimes, after.outTimes);
    EXPECT_EQ(before.bank, after.bank);
    EXPECT_EQ(before.transfers, after.transfers);
    // Well below the 5400 frames of a regular retry.
    EXPECT_TRUE(framesUntil([&] { return manager->isAvailable(); }, 600));
}

// While the backup cannot store a frame no transfer may start: the bank is not offered, and it
// is again once a store succeeds.
TEST_F(ManagerEndToEndTest, TheBankIsNotOfferedWhileTheBackupCannotBeStored)
{
    ASSERT_TRUE(framesUntil([&] { return manager->isAvailable(); }));
    disk.refuse = true;
    backup->common()->addMedals(1); // a change the next write-back must store
    EXPECT_TRUE(framesUntil([&] { return !manager->isAvailable(); }, 30));
    disk.refuse = false;
    EXPECT_TRUE(framesUntil([&] { return manager->isAvailable(); }, 30));
}

// A player betting with a card kept from the last pay is never interrupted: each bet frame resets the idle
// time, so no end-of-use countdown comes however long the play goes on; once the betting stops it comes after
// 9000 frames (300 seconds).
TEST_F(ManagerEndToEndTest, BettingWithAKeptCardHoldsOffTheEndOfUseCountdown)
{
    transfer(false, "10");
    ASSERT_TRUE(backup->common()->isMedalBankInUse());  // the card is kept
    for (uint32_t i = 0; i < MbWindow::kIdleFrames + 300; ++i) {
        manager->resetIdleTimer();
        frame();
        ASSERT_EQ(MbWindow::Idle, win().mode()) << "frame " << i;
    }
    EXPECT_TRUE(framesUntil([&] { return win().mode() == MbWindow::Countdown; }, MbWindow::kIdleFrames + 1));
}

// A card kept from a pay, with credit on the cabinet: the player walks away through the end-of-use
// countdown, or chooses the in-use menu's deposit (choice 3). The kept card's session deposits the whole
// credit on its own, once, and the books and the server's account say so; the card is released after it.
TEST_F(ManagerEndToEndTest, AKeptCardsCreditIsDepositedOnceWhenThePlayerLeaves)
{
    for (const bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "idle through the countdown" : "the in-use menu's choice 3");
        transfer(false, "10");
        ASSERT_TRUE(backup->common()->isMedalBankInUse());  // the card is kept
        const Money before = money();
        ASSERT_GT(before.credit, 0u);
        if (idle) {
            paced = false;
            ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::Countdown; }, MbWindow::kIdleFrames + 2));
            ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::StoredCard; },
                                    MbWindow::kCountdownFrames + 2));
            paced = true;
        } else {
            ASSERT_TRUE(framesUntil([&] { return manager->isAvailable() && win().mode() == MbWindow::Idle &&
                                                 win().step() == 1; }));
            press(47);
            ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::InUseMenu && win().step() == 2; }, 300));
            press(70);
            ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::InUseMenu && win().step() == 4; }, 300));
            press(69);
        }
        ASSERT_TRUE(framesUntil([&] { return onScreen(12, 1) || frontEndMode() == 9 || frontEndMode() == 14; }))
            << frontEndMode() << " code " << manager->frontEnd()->getCode();
        ASSERT_EQ(12u, frontEndMode()) << "warning " << manager->frontEnd()->getCode();
        ASSERT_TRUE(framesUntil([&] { return win().mode() == MbWindow::Idle && win().step() == 1; }));
        const Money after = money();
        EXPECT_EQ(0u, after.credit);
        EXPECT_EQ(before.out + before.credit, after.out);
        EXPECT_EQ(before.outTimes + 1, after.outTimes);
        EXPECT_EQ(before.in, after.in);
        EXPECT_EQ(before.bank + int64_t(before.credit), after.bank);
        EXPECT_EQ(before.transfers + 1, after.transfers);
        EXPECT_FALSE(backup->common()->isMedalBankInUse());  // the card released
        backup->common()->addMedals(300);                     // the next player's credit
    }
}

// The network going down takes the bank off at the next frame, with the network as the reason, and no
// server check goes out meanwhile; the bank is offered again once the network is back.
TEST_F(ManagerEndToEndTest, ANetworkDropTakesTheBankOffAtOnce)
{
    ASSERT_TRUE(framesUntil([&] { return manager->isAvailable(); }));
    struct Case {
        uint32_t network;
        bool usable;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.network);
        network = c.network;
        frame();
        if (!c.usable) {
            EXPECT_FALSE(manager->isAvailable());
            EXPECT_EQ(2u, manager->unavailableReason());
            const size_t sent = server->exchanges().size();
            for (int i = 0; i < 60; ++i)
                frame();
            EXPECT_FALSE(manager->isAvailable());
            EXPECT_EQ(sent, server->exchanges().size());
        } else {
            EXPECT_TRUE(framesUntil([&] { return manager->isAvailable(); }));
        }
    }
}

// The program dies after the server applied a deposit and before its answer came back: at the next start the
// transfer is reported once from its record (which holds no access code), nothing is booked from an answer the
// program never had, and the next deposit moves once.
TEST_F(ManagerEndToEndTest, PowerCutBetweenRequestAndAnswer)
{
    if (child)
        GTEST_SKIP() << "the parent's test";
    const Money start = money();
    bank.holdTransferAnswers(true);
    pid_t pid = -1;
    std::string filter = "--gtest_filter=ManagerEndToEndTest.DepositUntilKilled";
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), nullptr};
    setenv("MB_MANAGER_E2E_DIR", dir.c_str(), 1);
    setenv("MB_MANAGER_E2E_ADDRESS", std::to_string(address).c_str(), 1);
    ASSERT_EQ(0, posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ));
    unsetenv("MB_MANAGER_E2E_DIR");
    unsetenv("MB_MANAGER_E2E_ADDRESS");
    auto pendingOnDisk = [&] {
        app::BackupConfig config;
        config.saveFilePath = dir + "/";
        config.gameId = "MSLT0001";
        config.durableWrites = false;
        app::BackupUserAppli copy(std::move(config));
        copy.initialize();
        return copy.restoreAllFromFiles() && copy.sysMeter()->pendingMedalBankRecord().time != 0;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < end && !(bank.transfers() == 1 && pendingOnDisk())) {
        card.step();  // the child's card read
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(1u, bank.transfers());
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    bank.holdTransferAnswers(false);
    bank.release();  // the relay now gets the answer nobody takes

    powerOn(false);
    EXPECT_EQ(0u, backup->sysMeter()->pendingMedalBankRecord().time);
    const app::MedalBankRecord kept = backup->sysMeter()->medalBankHistory(0);
    EXPECT_NE(0u, kept.time);
    EXPECT_EQ(0, kept.kind);
    EXPECT_EQ(40u, kept.values[0]);
    for (uint8_t b : kept.accessCode)
        EXPECT_EQ(0, b);
    EXPECT_EQ(0u, backup->sysMeter()->medalBankHistory(1).time);  // reported once
    const Money cut = money();
    EXPECT_EQ(start.credit, cut.credit);  // not booked from an answer the program never had
    EXPECT_EQ(start.out, cut.out);
    EXPECT_EQ(start.bank + 40, cut.bank);  // the server applied it once

    transfer(true, "20");
    const Money after = money();
    EXPECT_EQ(cut.credit - 20, after.credit);
    EXPECT_EQ(cut.bank + 20, after.bank);
    EXPECT_EQ(2u, after.transfers);
    powerOn(false);
    EXPECT_EQ(0u, backup->sysMeter()->medalBankHistory(1).time);  // not reported again
}

// Runs only as the child of the power-cut test: a deposit sent, then frames until the parent kills it.
TEST_F(ManagerEndToEndTest, DepositUntilKilled)
{
    if (!child)
        GTEST_SKIP() << "child of PowerCutBetweenRequestAndAnswer";
    transfer(true, "40", false);
    for (;;)
        frame();
}

}  // namespace
