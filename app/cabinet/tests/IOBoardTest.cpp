// The I/O board driver and manager against the simulated board and hand-written frames, over a real pty.
#include "cabinet/IOBoardManager.h"
#include "cabinet/WriteBackGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BoardRig.h"
#include "ioboard/IOBoardSim.h"
#include "ptyline/PtyLine.h"
#include "win32/Serial.h"

namespace {

using app::IOBoardManager;
using Bytes = std::vector<std::uint8_t>;
using Step = IOBoardManager::Step;

constexpr int kPort = 3;

// A manager on COM3 wired to a simulated board.
struct IORig {
    sim::IOBoardSim board;
    rig::RecordedErrors errors;
    rig::MemoryRecords records;
    std::unique_ptr<IOBoardManager> manager;

    IORig()
    {
        win32SetComDevicePath(kPort, board.devicePath().c_str());
        records.setting[app::RecordIOBoardBackup::kMaxPulseOffset] = 0x30;
        records.setting[app::RecordIOBoardBackup::kMinPulseOffset] = 0x10;
        restart();
    }
    ~IORig()
    {
        manager.reset();
        win32ClearComDevicePaths();
    }
    void restart()
    {
        manager.reset();
        manager = std::make_unique<IOBoardManager>(kPort, errors, records.view, rig::fakeClock);
        manager->setLampOutput(1, true); // the coin selector open (its inhibit is active low)
    }
    // One frame update; the clock moves 2 ms, and faster while the manager waits in
    // Reset. While a reply is awaited the clock holds for a while of real time, so a busy
    // machine that delays the simulated board cannot make a reply late.
    void update()
    {
        const unsigned before = board.requestCount();
        manager->update();
        rig::settle();
        clock.afterUpdate(manager->driver().isWaiting(), manager->currentStep() == Step::Reset ? 50 : 2, before,
                          board.requestCount());
    }
    rig::RigClock clock;
    // maxSteps: updates that moved the board clock, the fake time done may take.
    bool until(const std::function<bool()>& done, int maxSteps = 3000)
    {
        return rig::untilOn(clock, done, [this] { update(); }, maxSteps);
    }
    bool connect()
    {
        return until([&] { return manager->currentStep() == Step::Idle && board.requestCount() >= 5; });
    }
    // Updates until the board has answered n more requests and the manager took the reply.
    void polls(unsigned n)
    {
        std::uint32_t target = manager->driver().replyCount() + n;
        until([&] { return manager->driver().replyCount() >= target; });
    }
    // Pays out and collects what the credit routine would take, update by update.
    unsigned payAndTake(std::uint16_t count)
    {
        EXPECT_TRUE(manager->startPayout(count));
        unsigned taken = 0;
        until([&] {
            taken += manager->takePaidOutCount();
            return manager->currentStep() == Step::Idle && manager->getPayoutRemaining() == 0 &&
                   !board.hopperRunning() && board.seen().starts.size() > 0;
        });
        polls(1);
        taken += manager->takePaidOutCount();
        return taken;
    }
};

Bytes frameAt(const sim::IOBoardSim::Seen& seen, std::size_t i)
{
    return i < seen.frames.size() ? seen.frames[i] : Bytes();
}

TEST(IOBoardFrames, ConnectionSendsTheExactFrames)
{
    IORig r;
    r.manager->setLampOutput(1, false); // every output off but this one:
    r.manager->setLampOutput(0, true);  // output bit 3
    ASSERT_TRUE(r.connect());
    auto seen = r.board.seen();
    // Written out from the protocol tables: sync, node, length, payload, 8-bit sum.
    EXPECT_EQ(frameAt(seen, 0), (Bytes{0xE0, 0x01, 0x02, 0x60, 0x63}));
    EXPECT_EQ(frameAt(seen, 1), (Bytes{0xE0, 0x01, 0x03, 0x75, 0x11, 0x8A}));
    EXPECT_EQ(frameAt(seen, 2), (Bytes{0xE0, 0x01, 0x06, 0x61, 0x22, 0x30, 0x10, 0x00, 0xCA}));
    // Halt: switches, read counters 12 and 13 (never cleared), outputs, hopper poll.
    EXPECT_EQ(frameAt(seen, 3), (Bytes{0xE0, 0x01, 0x0C, 0x65, 0x66, 0x0C, 0x66, 0x0D, 0x63, 0x08, 0x00, 0x00,
                                       0x6A, 0x01, 0x2D}));
    // Entering idle polls with hopper flag 0x20.
    Bytes idle = frameAt(seen, 4);
    ASSERT_GE(idle.size(), 3u);
    EXPECT_EQ(Bytes(idle.end() - 3, idle.end() - 1), (Bytes{0x6A, 0x21}));
    EXPECT_TRUE(r.manager->isConnected());
    EXPECT_TRUE(r.manager->isSettled());
    EXPECT_EQ(seen.outputs[0], 0x08);
}

TEST(IOBoardFrames, StuffedBytesOnTheWire)
{
    IORig r;
    r.records.setting[app::RecordIOBoardBackup::kMaxPulseOffset] = 0xE0;
    r.records.setting[app::RecordIOBoardBackup::kMinPulseOffset] = 0xD0;
    ASSERT_TRUE(r.connect());
    Bytes wire = r.board.seen().wire;
    const Bytes configure = {0xE0, 0x01, 0x06, 0x61, 0x22, 0xD0, 0xDF, 0xD0, 0xCF, 0x00, 0x3A};
    EXPECT_NE(std::search(wire.begin(), wire.end(), configure.begin(), configure.end()), wire.end());
    EXPECT_EQ(r.board.seen().maxPulse, 0xE0);
    EXPECT_EQ(r.board.seen().minPulse, 0xD0);
}

// The board played by hand: requests read off the pty master, replies written as literal bytes.
struct HandBoard {
    sim::PtyLine line;
    HandBoard() { win32SetComDevicePath(kPort, line.devicePath().c_str()); }
    ~HandBoard() { win32ClearComDevicePaths(); }
    Bytes take()
    {
        Bytes out;
        std::uint8_t buf[512];
        // The frame's first bytes within real time; its end is the first quiet read after them.
        rig::within([&] { return !out.empty(); }, [&] {
            long n = line.read(buf, sizeof buf, 5);
            if (n > 0)
                out.insert(out.end(), buf, buf + n);
        });
        for (long n = 1; n > 0 && out.size() < 4096;) {
            n = line.read(buf, sizeof buf, 5);
            if (n > 0)
                out.insert(out.end(), buf, buf + n);
        }
        return out;
    }
    void put(const Bytes& bytes) { line.write(bytes.data(), bytes.size()); }
};

TEST(IOBoardFrames, HandWrittenBoardInfoReply)
{
    HandBoard hand;
    rig::RecordedErrors errors;
    rig::MemoryRecords records;
    IOBoardManager manager(kPort, errors, records.view, rig::fakeClock);
    for (int i = 0; i < 30 && manager.currentStep() != Step::Info; ++i) {
        manager.update();
        rig::now() += 50;
    }
    manager.update();
    ASSERT_EQ(hand.take(), (Bytes{0xE0, 0x01, 0x02, 0x60, 0x63}));
    // Status 1, tag 0x7A, report 1, then b1 0x11, b2 0xE0 (stuffed as D0 DF), b3 0x22,
    // b4 0x33, "IOB-TEST" and "REV-2" in 16-byte fields, one ignored byte; sum 0x7F.
    hand.put({0xE0, 0x01, 0x29, 0x01, 0x7A, 0x01, 0x11, 0xD0, 0xDF, 0x22, 0x33, 0x49, 0x4F, 0x42, 0x2D,
              0x54, 0x45, 0x53, 0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x52, 0x45, 0x56,
              0x2D, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F});
    rig::within([&] { return manager.currentStep() != Step::Info; }, [&] {
        rig::settle();
        manager.update();
    });
    ASSERT_EQ(manager.currentStep(), Step::Enable);
    std::uint8_t info[40];
    ASSERT_TRUE(manager.getBoardInfo(info));
    EXPECT_EQ(Bytes(info, info + 8), (Bytes{0xE0, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x00}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info + 8)), "IOB-TEST");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info + 24)), "REV-2");
    // The new board identity replaced the stored copy.
    EXPECT_TRUE(manager.isBoardChanged());
    EXPECT_EQ(Bytes(records.setting + 82, records.setting + 90), Bytes(info, info + 8));
    EXPECT_TRUE(errors.raised.empty());
}

TEST(IOBoardFrames, ReplyEndingInAnEscapeIsNotYetComplete)
{
    HandBoard hand;
    rig::RecordedErrors errors;
    rig::MemoryRecords records;
    IOBoardManager manager(kPort, errors, records.view, rig::fakeClock);
    for (int i = 0; i < 30 && manager.currentStep() != Step::Info; ++i) {
        manager.update();
        rig::now() += 50;
    }
    manager.update();
    hand.take();
    // Status 1, tag 0, report 0xCA: the sum is 0xD0, sent as D0 CF. Until the CF is
    // in, the reply has all its bytes but ends in an escape.
    hand.put({0xE0, 0x01, 0x04, 0x01, 0x00, 0xCA, 0xD0});
    rig::settle();
    manager.update();
    EXPECT_TRUE(manager.driver().isWaiting());
    hand.put({0xCF});
    rig::settle();
    manager.update();
    EXPECT_FALSE(manager.driver().isWaiting());
}

TEST(IOBoardFrames, CommandLimitsDropWhatDoesNotFit)
{
    HandBoard hand;
    app::ComIOBoard board(kPort, rig::fakeClock);
    for (int i = 0; i < 21; ++i)
        board.addSwitches();
    board.trySend();
    Bytes twenty = hand.take();
    ASSERT_EQ(twenty.size(), 24u); // 20 commands: the 21st is dropped
    EXPECT_EQ(twenty[2], 21);

    // With at most 20 commands of at most 5 bytes the 110-byte payload limit is never
    // the one that bites: 20 configure commands make 100 bytes and all go out.
    rig::now() += 1000;
    board.checkTimeout(); // frees the driver to send again
    board.resetFrame();
    board.clearCommandList();
    for (int i = 0; i < 20; ++i)
        board.addConfigure(1, 2);
    board.trySend();
    Bytes frame = hand.take();
    ASSERT_EQ(frame.size(), 104u);
    EXPECT_EQ(frame[2], 101);
}

TEST(IOBoardCounts, MedalsCoinsAndSwitches)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.insertMedals(7);
    r.board.insertCoins(2);
    r.board.setInput(1, true);  // logical switch 0
    r.board.setInput(3, false); // input 3 is active low: logical switch 5 on
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 7);
    EXPECT_EQ(r.manager->takeMedalInCount(), 0);
    EXPECT_EQ(r.manager->takeCoinInCount(), 2);
    r.update();
    EXPECT_TRUE(r.manager->isSwitchOn(0));
    EXPECT_TRUE(r.manager->isSwitchOn(5));
    EXPECT_FALSE(r.manager->isSwitchOn(1));
    EXPECT_FALSE(r.manager->isSwitchOn(6));
    // Coins taken are added to the backed-up coin total.
    EXPECT_EQ(r.records.view.loadResume().coinTotal, 2);
    EXPECT_TRUE(r.errors.raised.empty());
}

TEST(IOBoardPayout, PaysAndCountsEveryMedal)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setPayPerPoll(2);
    EXPECT_EQ(r.payAndTake(9), 9u);
    EXPECT_EQ(r.board.seen().medalsPaid, 9u);
    EXPECT_EQ(r.board.seen().starts, (std::vector<std::uint16_t>{9}));
    EXPECT_EQ(r.manager->getPaidCount(), 9);
    EXPECT_TRUE(r.errors.raised.empty()) << "first row raised: " << r.errors.raised.front();
}

TEST(IOBoardPayout, UntakenPaidCountsAddUp)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setPayPerPoll(1);
    ASSERT_TRUE(r.manager->startPayout(5));
    EXPECT_FALSE(r.manager->startPayout(3)); // one payout at a time
    EXPECT_EQ(r.manager->getPayoutRemaining(), 5);
    ASSERT_TRUE(r.until([&] {
        return !r.board.seen().starts.empty() && r.board.remaining() == 0 && r.manager->currentStep() == Step::Idle;
    }));
    r.polls(1);
    // Nothing was taken while five polls each paid one medal: all five are still there.
    EXPECT_EQ(r.manager->takePaidOutCount(), 5);
    EXPECT_EQ(r.manager->takePaidOutCount(), 0);
}

TEST(IOBoardPayout, JamStopsAndSettlesTheRest)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.jamAfter(3);
    ASSERT_TRUE(r.manager->startPayout(10));
    unsigned taken = 0;
    ASSERT_TRUE(r.until([&] {
        taken += r.manager->takePaidOutCount();
        return !r.board.seen().settles.empty() && r.manager->currentStep() == Step::Idle;
    }));
    r.polls(1);
    taken += r.manager->takePaidOutCount();
    EXPECT_EQ(taken, 3u);
    EXPECT_TRUE(r.errors.has(IOBoardManager::RowEmptyJam));
    EXPECT_EQ(r.board.seen().settles, (std::vector<std::uint16_t>{7}));
    EXPECT_EQ(r.manager->getPayoutRemaining(), 0);
}

TEST(IOBoardPayout, RisingRemainingCountPaysNothingAndRaisesTheBoardError)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setPayPerPoll(1);
    ASSERT_TRUE(r.manager->startPayout(10));
    unsigned taken = 0;
    ASSERT_TRUE(r.until([&] {
        taken += r.manager->takePaidOutCount();
        return r.board.seen().medalsPaid >= 2;
    }));
    r.board.setRemaining(30000); // the board's count jumps up
    ASSERT_TRUE(r.until([&] {
        taken += r.manager->takePaidOutCount();
        return !r.board.seen().settles.empty() && r.manager->currentStep() == Step::Idle;
    }));
    taken += r.manager->takePaidOutCount();
    EXPECT_LE(taken, 3u); // never the wrapped 16-bit difference
    EXPECT_TRUE(r.errors.has(IOBoardManager::RowInternal));
}

TEST(IOBoardPayout, DriveTimeoutWhenTheHopperNeverPays)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setPayPerPoll(0);
    ASSERT_TRUE(r.manager->startPayout(4));
    ASSERT_TRUE(r.until([&] { return r.errors.has(IOBoardManager::RowDriveTimeout); }, 2000));
    EXPECT_EQ(r.manager->takePaidOutCount(), 0);
}

bool carriesCode(const Bytes& frame, std::uint8_t code)
{
    return std::find(frame.begin() + std::min<std::size_t>(3, frame.size()), frame.end(), code) != frame.end();
}

bool sawStart(sim::IOBoardSim& board)
{
    for (const Bytes& f : board.seen().frames) {
        if (carriesCode(f, 0x6B))
            return true;
    }
    return false;
}

// Every fault of the start and of the paying polls: the game books exactly the
// medals the board paid. When the start's own reply is lost or garbled, the board's
// next hopper report shows what it paid; when that report cannot tell (a stopped
// hopper with nothing to pay: the start lost, or everything paid), the attendant is
// called and nothing is booked.
TEST(IOBoardPayout, BooksWhatTheBoardPaidThroughEveryFaultOfTheStart)
{
    struct Case {
        const char* name;
        bool duringPayout; // the fault hits a paying poll, not the start
        std::function<void(sim::IOBoardSim&)> fault;
        bool attendant; // the count cannot be told: "Hopper Drive Timeout." calls the attendant
    };
    const Case cases[] = {
        {"start refused", false, [](sim::IOBoardSim& b) { b.failReport(0x6B, 2); }, false},
        {"start request lost", false, [](sim::IOBoardSim& b) { b.silence(1, 0x6B); }, true},
        {"start reply lost", false, [](sim::IOBoardSim& b) { b.dropReply(1, 0x6B); }, false},
        {"start reply garbled", false, [](sim::IOBoardSim& b) { b.badChecksum(1, 0x6B); }, false},
        {"poll refused", true, [](sim::IOBoardSim& b) { b.failReport(0x6A, 2); }, false},
        {"poll request lost", true, [](sim::IOBoardSim& b) { b.silence(1, 0x6A); }, false},
        {"poll reply lost", true, [](sim::IOBoardSim& b) { b.dropReply(1, 0x6A); }, false},
        {"poll reply garbled", true, [](sim::IOBoardSim& b) { b.badChecksum(1, 0x6A); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IORig r;
        ASSERT_TRUE(r.connect());
        r.board.setPayPerPoll(2);
        if (!c.duringPayout)
            c.fault(r.board);
        ASSERT_TRUE(r.manager->startPayout(10));
        unsigned taken = 0;
        if (c.duringPayout) {
            ASSERT_TRUE(r.until([&] {
                taken += r.manager->takePaidOutCount();
                return r.board.seen().medalsPaid >= 2;
            }));
            c.fault(r.board);
        }
        ASSERT_TRUE(r.until([&] {
            taken += r.manager->takePaidOutCount();
            return sawStart(r.board) && r.manager->currentStep() == Step::Idle && !r.board.hopperRunning() &&
                   r.board.remaining() == 0;
        }));
        r.polls(2);
        taken += r.manager->takePaidOutCount();
        const unsigned paid = r.board.seen().medalsPaid;
        EXPECT_EQ(taken, paid) << "booked " << taken << ", board paid " << paid;
        EXPECT_LE(r.board.seen().starts.size(), 1u); // a start is never sent twice
        if (c.attendant) { // (a reply time-out long enough may also let the watchdog say so)
            EXPECT_TRUE(r.errors.has(IOBoardManager::RowDriveTimeout));
        }
        EXPECT_EQ(r.manager->getPayoutRemaining(), 0);
        EXPECT_TRUE(r.manager->startPayout(1)); // the failed payout is over
    }
}

TEST(IOBoardPayout, CountsAboveFifteenBitsAreRefused)
{
    IORig r;
    EXPECT_FALSE(r.manager->startPayout(0x8000));
    EXPECT_TRUE(r.manager->startPayout(0x7FFF));
}

// Medals and coins arrive while one reply of each kind of fault goes wrong; every
// one is credited exactly once.
TEST(IOBoardCounts, EveryMedalAndCoinIsCreditedOnceThroughReplyFaults)
{
    struct Case {
        const char* name;
        std::function<void(sim::IOBoardSim&)> fault;
    };
    const Case cases[] = {
        {"reply garbled", [](sim::IOBoardSim& b) { b.badChecksum(1); }},
        {"reply lost", [](sim::IOBoardSim& b) { b.dropReply(1); }},
        {"request lost", [](sim::IOBoardSim& b) { b.silence(1); }},
        {"read refused", [](sim::IOBoardSim& b) { b.failReport(0x66, 2); }},
        {"reply cut short", [](sim::IOBoardSim& b) { b.shortReply(1); }},
        {"no sync byte", [](sim::IOBoardSim& b) { b.noSync(1); }},
        {"status 5", [](sim::IOBoardSim& b) { b.replyStatus(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IORig r;
        ASSERT_TRUE(r.connect());
        r.board.hold(true);
        r.board.insertMedals(5);
        r.board.insertCoins(3);
        c.fault(r.board);
        const unsigned before = r.board.requestCount();
        r.board.hold(false);
        ASSERT_TRUE(r.until([&] { return r.board.requestCount() > before + 2; }));
        ASSERT_TRUE(r.until([&] { return r.manager->currentStep() == Step::Idle; }));
        r.board.insertMedals(2);
        r.board.insertCoins(1);
        r.polls(3);
        EXPECT_EQ(r.manager->takeMedalInCount(), 7);
        EXPECT_EQ(r.manager->takeCoinInCount(), 4);
    }
}

TEST(IOBoardCounts, HighCountsAreClearedAndABoardRestartCountsFromZero)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    const std::size_t from = r.board.seen().frames.size();
    r.board.insertMedals(16400);
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 16400);
    // The selector is shut after the high reading, so that the reading the clear follows is
    // final; the clear then rides behind its reading once the take is stored (the writer runs
    // on its own thread, so both are waited for, not counted in polls).
    ASSERT_TRUE(r.until([&] { return r.board.medalSelectorInhibited(); }));
    EXPECT_EQ(r.board.insertMedals(1), sim::IOBoardSim::Insert::Inhibited);
    const auto cleared = [&] {
        const auto frames = r.board.seen().frames;
        for (std::size_t i = from; i < frames.size(); ++i)
            if (carriesCode(frames[i], 0x67))
                return true;
        return false;
    };
    EXPECT_TRUE(r.until(cleared));
    ASSERT_TRUE(r.until([&] { return !r.board.medalSelectorInhibited(); }));
    r.board.insertMedals(5);
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 5);

    // The board restarts between two polls: its counter begins again from 0.
    r.board.insertMedals(40);
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 40);
    r.board.hold(true);
    r.board.powerCycle();
    r.board.insertMedals(3);
    r.board.hold(false);
    r.polls(3);
    EXPECT_EQ(r.manager->takeMedalInCount(), 3); // not the wrapped difference
    EXPECT_EQ(r.manager->takeCoinInCount(), 0);
}

// Medals inserted while the game is down are credited once after its restart.
TEST(IOBoardCounts, CountsOnTheBoardSurviveARestartOfTheGame)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.insertMedals(4);
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 4);
    r.manager.reset();
    r.board.insertMedals(6);
    r.restart();
    ASSERT_TRUE(r.connect());
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 6);
}

// Coins not taken now (the game's waiting count is full) stay counted through a restart.
TEST(IOBoardCounts, ATakeOfFewerCoinsKeepsTheRestCounted)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.manager.reset();
    r.board.insertCoins(300);
    r.restart();
    ASSERT_TRUE(r.connect());
    r.polls(2);
    EXPECT_EQ(r.manager->takeCoinInCount(255), 255);
    r.restart();
    ASSERT_TRUE(r.connect());
    r.polls(2);
    EXPECT_EQ(r.manager->takeCoinInCount(9), 9);
    EXPECT_EQ(r.manager->takeCoinInCount(100), 36);
    EXPECT_EQ(r.manager->takeCoinInCount(), 0);
    EXPECT_EQ(r.records.view.loadResume().coinTotal, 300);
}

// The simulated board as the real one: an inhibited selector takes nothing, and a count
// its 15-bit counter cannot hold (or a negative one) is refused, never wrapped.
TEST(IOBoardCounts, TheBoardRefusesMedalsAtAnInhibitedSelector)
{
    using Insert = sim::IOBoardSim::Insert;
    IORig r;
    ASSERT_TRUE(r.connect());
    // The medal selector's inhibit is active high, the coin selector's active low.
    r.manager->setLampOutput(0, true);
    r.manager->setLampOutput(1, true);
    r.polls(2);
    EXPECT_EQ(r.board.insertMedals(5), Insert::Inhibited);
    EXPECT_EQ(r.board.insertCoins(1), Insert::Taken);
    r.manager->setLampOutput(0, false);
    r.manager->setLampOutput(1, false);
    r.polls(2);
    EXPECT_EQ(r.board.insertCoins(1), Insert::Inhibited);
    EXPECT_EQ(r.board.insertMedals(-1), Insert::OutOfRange);
    EXPECT_EQ(r.board.insertMedals(0x8000), Insert::OutOfRange);
    EXPECT_EQ(r.board.insertMedals(0x7FFF), Insert::Taken);
    EXPECT_EQ(r.board.insertMedals(1), Insert::OutOfRange); // the counter is full until the game clears it
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 0x7FFF);
    EXPECT_EQ(r.manager->takeCoinInCount(), 1);
}

// A fresh backup (cleared without a power cycle of the board): what the board had
// counted is not this backup's money; what it counts from then on is.
TEST(IOBoardCounts, AFreshBackupTakesTheBoardsCountersAsTheyStand)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.insertMedals(7245);
    r.board.insertCoins(12);
    r.manager.reset();
    std::fill(std::begin(r.records.common), std::end(r.records.common), 0); // block 0 cleared, the board kept its counts
    r.restart();
    ASSERT_TRUE(r.connect());
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 0);
    EXPECT_EQ(r.manager->takeCoinInCount(), 0);
    r.board.insertMedals(3);
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 3);
}

// Counts nobody takes (the system menu is up) stay with the board: the power fails and
// the restarted game still finds them.
TEST(IOBoardCounts, UntakenCountsSurviveAPowerCut)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.insertMedals(6);
    r.board.insertCoins(2);
    r.polls(3);
    r.restart();
    ASSERT_TRUE(r.connect());
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 6);
    EXPECT_EQ(r.manager->takeCoinInCount(), 2);
    r.restart();
    ASSERT_TRUE(r.connect());
    r.polls(2);
    EXPECT_EQ(r.manager->takeMedalInCount(), 0); // taken once
}

// The power fails after the start went out but before the board acknowledged it.
TEST(IOBoardResume, UnacknowledgedStartPaysNothingAfterARestart)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.silence(1, 0x6B); // the start never reaches the board
    ASSERT_TRUE(r.manager->startPayout(10));
    ASSERT_TRUE(r.until([&] { return sawStart(r.board); }));
    r.update();
    EXPECT_EQ(r.records.view.loadResume().previousRemaining, 10);
    EXPECT_FALSE(r.records.view.loadResume().startAcknowledged);
    r.restart();
    unsigned taken = 0;
    ASSERT_TRUE(r.until([&] {
        taken += r.manager->takePaidOutCount();
        return r.manager->currentStep() == Step::Idle;
    }));
    r.polls(1);
    taken += r.manager->takePaidOutCount();
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(r.board.seen().medalsPaid, 0u);
    EXPECT_EQ(r.records.view.loadResume().previousRemaining, 0);
    // Nothing to pay and a stopped hopper cannot tell "nothing paid" from "all paid".
    EXPECT_TRUE(r.errors.has(IOBoardManager::RowDriveTimeout));
}

// Power fails during a payout: the next start compares the saved count with the board's.
TEST(IOBoardResume, InterruptedPayoutResumes)
{
    struct Case {
        const char* name;
        bool boardRestarts;
        bool countedBefore; // the selectors counted, so the board's counters show a restart
    };
    for (const Case& c : {Case{"board keeps its count", false, false}, Case{"board restarted too", true, false},
                          Case{"board restarted, its counters show it", true, true}}) {
        SCOPED_TRACE(c.name);
        IORig r;
        ASSERT_TRUE(r.connect());
        if (c.countedBefore) {
            r.board.insertMedals(4);
            r.polls(2);
            ASSERT_EQ(r.manager->takeMedalInCount(), 4);
        }
        r.board.setPayPerPoll(1);
        ASSERT_TRUE(r.manager->startPayout(10));
        unsigned takenBefore = 0;
        ASSERT_TRUE(r.until([&] {
            takenBefore += r.manager->takePaidOutCount();
            return takenBefore >= 4;
        }));
        // The update that counted the last medals sent the next poll; the board pays
        // one more on it, and the power fails before the reply is read.
        const std::uint16_t saved = r.records.view.loadResume().previousRemaining;
        rig::within([&] { return r.board.remaining() < saved; });
        const std::uint16_t boardLeft = r.board.remaining();
        ASSERT_EQ(saved, 10 - takenBefore);
        ASSERT_EQ(boardLeft, saved - 1);
        if (c.boardRestarts)
            r.board.powerCycle();

        r.restart();
        unsigned taken = 0;
        ASSERT_TRUE(r.until([&] {
            taken += r.manager->takePaidOutCount();
            return r.manager->currentStep() == Step::Idle;
        }));
        r.polls(1);
        taken += r.manager->takePaidOutCount();
        if (c.countedBefore) {
            // Only what was seen paid stays booked; the attendant checks the hopper.
            EXPECT_EQ(taken, 0u);
            EXPECT_TRUE(r.errors.has(IOBoardManager::RowDriveTimeout));
        } else if (c.boardRestarts) {
            // 0 left of 6 and stopped is more than a hopper pays between two polls: the
            // count was lost, not paid.
            EXPECT_EQ(taken, 0u);
            EXPECT_TRUE(r.errors.has(IOBoardManager::RowDriveTimeout));
            EXPECT_TRUE(r.board.seen().settles.empty());
        } else {
            EXPECT_EQ(taken, 1u); // P - X
            EXPECT_EQ(r.board.seen().settles, (std::vector<std::uint16_t>{boardLeft}));
        }
        if (!c.boardRestarts) {
            EXPECT_EQ(takenBefore + taken + boardLeft, 10u);
        }
        EXPECT_EQ(r.records.view.loadResume().previousRemaining, 0);
    }
}

// The power fails at every update from the payout's request on, before or after the
// start went out and was answered: the backup holds what the last finished frame
// stored (with the medals the credit routine booked in it), and the restarted game
// books what the board paid, or calls the attendant when the board cannot tell.
TEST(IOBoardResume, EveryCutAroundTheStartBooksWhatTheBoardPaid)
{
    for (int cut = 0; cut < 14; ++cut) {
        SCOPED_TRACE(cut);
        IORig r;
        ASSERT_TRUE(r.connect());
        r.board.setPayPerPoll(2);
        ASSERT_TRUE(r.manager->startPayout(10));
        unsigned booked = 0;
        std::vector<std::uint8_t> stored(r.records.common, r.records.common + sizeof r.records.common);
        unsigned storedBooked = 0;
        for (int k = 0; k <= cut; ++k) {
            r.update();
            booked += r.manager->takePaidOutCount();
            if (k == cut)
                break; // this frame is never stored
            stored.assign(r.records.common, r.records.common + sizeof r.records.common);
            storedBooked = booked;
        }
        std::copy(stored.begin(), stored.end(), r.records.common);
        booked = storedBooked;
        r.restart();
        ASSERT_TRUE(r.until([&] {
            booked += r.manager->takePaidOutCount();
            return r.manager->currentStep() == Step::Idle && !r.board.hopperRunning();
        }));
        r.polls(2);
        booked += r.manager->takePaidOutCount();
        const unsigned paid = r.board.seen().medalsPaid;
        EXPECT_LE(paid, 10u);
        if (r.errors.has(IOBoardManager::RowDriveTimeout)) {
            EXPECT_LE(booked, paid);
        } else {
            EXPECT_EQ(booked, paid) << "booked " << booked << ", board paid " << paid;
        }
    }
}

// The board restarts in the middle of a payout: its count of what is left is gone. With
// counters above 0 their fall shows it; with counters at 0 (a fresh board, one that
// restarted once already) only the count's sudden end does.
TEST(IOBoardPayout, ABoardThatRestartsIsChargedOnlyWhatItWasSeenToPay)
{
    for (unsigned counted : {4u, 0u}) {
        SCOPED_TRACE(counted);
        IORig r;
        ASSERT_TRUE(r.connect());
        if (counted != 0) {
            r.board.insertMedals(counted);
            r.polls(2);
            ASSERT_EQ(r.manager->takeMedalInCount(), counted);
        }
        r.board.setPayPerPoll(1);
        ASSERT_TRUE(r.manager->startPayout(100));
        unsigned taken = 0;
        ASSERT_TRUE(r.until([&] {
            taken += r.manager->takePaidOutCount();
            return taken >= 5;
        }));
        r.board.hold(true);
        r.board.powerCycle();
        const unsigned paidBefore = r.board.seen().medalsPaid;
        r.board.hold(false);
        ASSERT_TRUE(r.until([&] {
            taken += r.manager->takePaidOutCount();
            return r.manager->currentStep() == Step::Idle && r.errors.has(IOBoardManager::RowDriveTimeout);
        }));
        r.polls(2);
        taken += r.manager->takePaidOutCount();
        EXPECT_EQ(taken, paidBefore);
        EXPECT_EQ(r.board.seen().medalsPaid, paidBefore);
        EXPECT_EQ(r.manager->getPayoutRemaining(), 0);
        EXPECT_TRUE(r.manager->startPayout(1)); // that payout is over
    }
}

// A count that really ends, at the pace the board paid it, books every medal and raises
// nothing; a short payout may end in the start's own answer.
TEST(IOBoardPayout, ACountEndingAtTheHoppersPaceIsPaidWhole)
{
    struct Case {
        unsigned perPoll;
        std::uint16_t count;
    };
    for (const Case& c : {Case{1, 30}, Case{2, 21}, Case{4, 4}, Case{3, 40}}) {
        SCOPED_TRACE(c.count);
        IORig r;
        ASSERT_TRUE(r.connect());
        r.board.setPayPerPoll(c.perPoll);
        EXPECT_EQ(r.payAndTake(c.count), c.count);
        EXPECT_EQ(r.board.seen().medalsPaid, c.count);
        EXPECT_FALSE(r.errors.has(IOBoardManager::RowDriveTimeout));
    }
}

// The backup as the manager sees it: which write-back stores a change made now, which is
// durable, and whether the disk takes frames at all.
struct FakeGate : app::WriteBackGate {
    std::uint64_t next = 7, storedThrough = 6;
    bool durable = true;
    std::uint64_t nextWriteBack() const override { return next; }
    bool isStoredThrough(std::uint64_t n) const override { return storedThrough >= n; }
    bool isDurable() const override { return durable; }
};

// A start that reached the board before the frame asking for it is stored would pay medals
// that a power cut takes off the books: the start waits for that frame.
TEST(IOBoardGate, APayoutStartsOnlyOnceTheFrameThatAskedForItIsStored)
{
    IORig r;
    FakeGate gate;
    r.manager->setWriteBackGate(&gate);
    ASSERT_TRUE(r.connect());
    ASSERT_TRUE(r.manager->startPayout(5));
    r.polls(40); // longer than a slow disk's sync at 30 polls a second
    EXPECT_TRUE(r.board.seen().starts.empty());
    EXPECT_FALSE(r.errors.has(IOBoardManager::RowDriveTimeout));
    gate.storedThrough = 7;
    unsigned taken = 0;
    ASSERT_TRUE(r.until([&] {
        taken += r.manager->takePaidOutCount();
        return taken == 5 && r.manager->currentStep() == Step::Idle;
    }));
    EXPECT_EQ(r.board.seen().starts, (std::vector<std::uint16_t>{5}));
}

// While no frame can be stored: the selectors are shut whatever the game asks, the hopper
// halts with its count kept on the board, and a power cut in that window restores the last
// stored frame, whose books the board's count still completes. Without a cut, the disk's
// return resumes the payout from the board's count, every medal booked.
TEST(IOBoardGate, ADiskThatCannotStoreStopsMoneyAndACutInTheWindowMatchesTheBoard)
{
    using Insert = sim::IOBoardSim::Insert;
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "power cut while the disk fails" : "the disk recovers");
        IORig r;
        FakeGate gate;
        r.manager->setWriteBackGate(&gate);
        ASSERT_TRUE(r.connect());
        r.manager->setLampOutput(0, false); // the game opens both selectors
        r.polls(2);
        ASSERT_EQ(r.board.insertMedals(3), Insert::Taken);
        r.polls(2);
        ASSERT_EQ(r.manager->takeMedalInCount(), 3);
        r.board.setPayPerPoll(1);
        ASSERT_TRUE(r.manager->startPayout(30));
        gate.storedThrough = 7;
        unsigned booked = 0;
        ASSERT_TRUE(r.until([&] {
            booked += r.manager->takePaidOutCount();
            return booked >= 6;
        }));
        // The last stored frame: what a restart after a cut finds.
        const std::vector<std::uint8_t> stored(r.records.common, r.records.common + sizeof r.records.common);
        const unsigned storedBooked = booked;
        gate.durable = false;
        ASSERT_TRUE(r.until([&] {
            booked += r.manager->takePaidOutCount();
            return !r.board.hopperRunning() && r.board.seen().medalsPaid == booked;
        }));
        r.polls(3);
        booked += r.manager->takePaidOutCount();
        EXPECT_EQ(r.board.insertMedals(2), Insert::Inhibited);
        EXPECT_EQ(r.board.insertCoins(1), Insert::Inhibited);
        EXPECT_FALSE(r.board.hopperRunning());
        EXPECT_GT(r.board.remaining(), 0); // kept for a restart to count from
        EXPECT_TRUE(r.board.seen().settles.empty());
        EXPECT_FALSE(r.manager->getLampOutput(0)); // the game's own setting stands
        const unsigned paid = r.board.seen().medalsPaid;
        EXPECT_LT(paid, 30u);
        if (cut) {
            std::copy(stored.begin(), stored.end(), r.records.common);
            booked = storedBooked;
            gate.durable = true; // the restarted game's disk takes frames
            r.restart();
            r.manager->setWriteBackGate(&gate);
        } else {
            gate.durable = true;
        }
        ASSERT_TRUE(r.until([&] {
            booked += r.manager->takePaidOutCount();
            return r.manager->currentStep() == Step::Idle && !r.manager->isHopperRunning() &&
                   r.manager->getPayoutRemaining() == 0;
        }));
        r.polls(2);
        booked += r.manager->takePaidOutCount();
        EXPECT_EQ(booked, r.board.seen().medalsPaid);
        if (cut) {
            EXPECT_EQ(r.board.seen().medalsPaid, paid); // nothing more left the hopper: the rest stays on the credit
            EXPECT_EQ(r.board.seen().settles.size(), 1u);
        } else {
            // The payout goes on from the board's count once a store succeeds, and ends whole.
            EXPECT_EQ(r.board.seen().medalsPaid, 30u);
            EXPECT_EQ(r.board.seen().starts, (std::vector<std::uint16_t>{30, std::uint16_t(30 - paid)}));
            EXPECT_TRUE(r.board.seen().settles.empty());
        }
        EXPECT_FALSE(r.errors.has(IOBoardManager::RowDriveTimeout));
        r.polls(2);
        EXPECT_EQ(r.board.insertMedals(2), Insert::Taken); // the selectors open again
    }
}

// The hopper test's medals go to the test total as they are paid, whoever looks, and
// never to the credit; also when the power failed in the middle of the run.
TEST(IOBoardPayout, TestPayoutsGoToTheTestTotalWheneverTheyArrive)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setPayPerPoll(2);
    ASSERT_TRUE(r.manager->startTestPayout(6));
    unsigned forCredit = 0;
    ASSERT_TRUE(r.until([&] {
        forCredit += r.manager->takePaidOutCount();
        return sawStart(r.board) && r.manager->currentStep() == Step::Idle && r.board.remaining() == 0;
    }));
    r.polls(1);
    forCredit += r.manager->takePaidOutCount();
    EXPECT_EQ(r.records.testPaidOut(), 6u);
    EXPECT_EQ(r.manager->takeTestPaidOutCount(), 6);

    r.board.setPayPerPoll(1);
    ASSERT_TRUE(r.manager->startTestPayout(10));
    ASSERT_TRUE(r.until([&] {
        forCredit += r.manager->takePaidOutCount();
        return r.records.testPaidOut() >= 9;
    }));
    r.restart();
    ASSERT_TRUE(r.until([&] {
        forCredit += r.manager->takePaidOutCount();
        return r.manager->currentStep() == Step::Idle && !r.board.hopperRunning();
    }));
    r.polls(2);
    forCredit += r.manager->takePaidOutCount();
    EXPECT_EQ(forCredit, 0u);
    EXPECT_EQ(r.records.testPaidOut(), r.board.seen().medalsPaid);
    EXPECT_FALSE(r.errors.has(IOBoardManager::RowDriveTimeout));
}

TEST(IOBoardResume, ResumeDataLayout)
{
    rig::MemoryRecords records;
    app::IOBoardResume resume;
    resume.replyTag = 0xAB;
    resume.commands[0] = 0x65;
    resume.commands[19] = 0x6A;
    resume.commandCount = 0x01020304;
    resume.pulseErrorSumA = 5;
    resume.pulseErrorSumB = 6;
    resume.previousRemaining = 0x1234;
    resume.coinTotal = 0x5678;
    resume.pulseWindow = 0x9ABC;
    resume.paidSinceClear = 0xDEF0;
    records.view.storeResume(resume);
    const std::uint8_t* p = records.common;
    EXPECT_EQ(p[132], 0xAB);
    EXPECT_EQ(p[133], 0x65);
    EXPECT_EQ(p[152], 0x6A);
    EXPECT_EQ(Bytes(p + 153, p + 157), (Bytes{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(Bytes(p + 157, p + 167), (Bytes{5, 6, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE}));
    EXPECT_EQ(p[131], 0);
    EXPECT_EQ(p[167], 0);
    EXPECT_EQ(Bytes(p + 126, p + 131), (Bytes{0, 0, 0, 0, 0}));

    resume.counterBase[0] = 0x1234;
    resume.counterBase[1] = 0x0765;
    resume.startAcknowledged = true;
    records.view.storeResume(resume);
    EXPECT_EQ(Bytes(p + 125, p + 132), (Bytes{0, 0x34, 0x12, 0x65, 0x07, 0x01, 0}));
    app::IOBoardResume back = records.view.loadResume();
    EXPECT_EQ(back.counterBase[0], 0x1234);
    EXPECT_EQ(back.counterBase[1], 0x0765);
    EXPECT_TRUE(back.startAcknowledged);

    // Record offsets 120 and 122 the carried counts; flags bit 1 and 2 the bases set, bit 3 a test payout.
    resume.carried[0] = 0x0102;
    resume.carried[1] = 0x0304;
    resume.baseSet[1] = true;
    resume.testPayout = true;
    records.view.storeResume(resume);
    EXPECT_EQ(Bytes(p + 119, p + 126), (Bytes{0, 0x02, 0x01, 0x04, 0x03, 0, 0}));
    EXPECT_EQ(p[130], 0x01 | 0x04 | 0x08);
    back = records.view.loadResume();
    EXPECT_EQ(back.carried[1], 0x0304);
    EXPECT_FALSE(back.baseSet[0]);
    EXPECT_TRUE(back.baseSet[1]);
    EXPECT_TRUE(back.testPayout);
}

TEST(IOBoardErrors, ReplyFaultsRaiseTheirRows)
{
    struct Case {
        const char* name;
        std::function<void(sim::IOBoardSim&)> script;
        std::uint32_t row;
    };
    const Case cases[] = {
        {"status 4", [](sim::IOBoardSim& b) { b.replyStatus(4); }, 15},
        {"status 5", [](sim::IOBoardSim& b) { b.replyStatus(5); }, 14},
        {"status 32", [](sim::IOBoardSim& b) { b.replyStatus(32); }, 17},
        {"report 3", [](sim::IOBoardSim& b) { b.failReport(0x65, 3); }, 11},
        {"report 9", [](sim::IOBoardSim& b) { b.failReport(0x65, 9); }, 13},
        {"over-paid", [](sim::IOBoardSim& b) { b.setExtraStatusBits(0x20); }, 20},
        {"runaway", [](sim::IOBoardSim& b) { b.setExtraStatusBits(0x40); }, 21},
        {"medal jam", [](sim::IOBoardSim& b) { b.setInput(11, true); }, 18},
        {"no sync", [](sim::IOBoardSim& b) { b.noSync(); }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IORig r;
        ASSERT_TRUE(r.connect());
        c.script(r.board);
        EXPECT_TRUE(r.until([&] { return r.errors.has(c.row); }, 600));
        r.board.setExtraStatusBits(0);
        r.board.setInput(11, false);
        // The board comes back to idle polling afterwards.
        EXPECT_TRUE(r.until([&] { return r.manager->currentStep() == Step::Idle && r.errors.raised.size() > 0; }));
    }
}

TEST(IOBoardErrors, ShortReplyIsRefusedWhole)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    // The reply after the one that carries 5 medals keeps a valid sum but stops after
    // its first report: the bytes after it in the buffers are those of the full
    // reply before and must not count again.
    r.board.hold(true);
    r.board.insertMedals(5);
    r.board.shortReply(1, 1);
    r.board.hold(false);
    r.polls(3);
    EXPECT_EQ(r.manager->takeMedalInCount(), 5);
    EXPECT_TRUE(r.errors.has(13));
    EXPECT_TRUE(r.until([&] { return r.manager->currentStep() == Step::Idle; }));
}

TEST(IOBoardErrors, BadChecksumAsksAgain)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.hold(true);
    r.board.badChecksum(1);
    unsigned before = r.board.requestCount();
    r.board.hold(false);
    r.polls(2);
    // The board thread may log the repeated request a moment after the reply was taken.
    ASSERT_TRUE(r.until([&] { return r.board.seen().frames.size() >= before + 2; }));
    auto seen = r.board.seen();
    EXPECT_EQ(seen.frames[before + 1], seen.frames[before]); // the same request again
    EXPECT_TRUE(r.until([&] { return r.manager->currentStep() == Step::Idle; }));
}

TEST(IOBoardErrors, SilenceTimesOutAndRestarts)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.silence(1);
    ASSERT_TRUE(r.until([&] { return r.manager->currentStep() == Step::Reset; }, 1000));
    EXPECT_TRUE(r.errors.has(IOBoardManager::RowTimeout));
    EXPECT_TRUE(r.connect());
}

TEST(IOBoardErrors, Status6PausesSending)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.replyStatus(6);
    unsigned target = r.board.requestCount() + 1;
    ASSERT_TRUE(r.until([&] { return r.board.requestCount() >= target && !r.manager->driver().isWaiting(); }));
    const std::uint32_t pausedAt = rig::now();
    ASSERT_TRUE(r.until([&] { return r.board.requestCount() > target; }));
    EXPECT_GE(rig::now() - pausedAt, 490u);
    EXPECT_TRUE(r.errors.raised.empty());
}

TEST(IOBoardErrors, CoinSelectorJamAfter150Updates)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setInput(13, true);
    ASSERT_TRUE(r.until([&] { return r.manager->driver().isInputOn(13); }));
    // The update that first saw the input counted one; 148 more make 149.
    for (int i = 0; i < 148; ++i)
        r.update();
    EXPECT_FALSE(r.errors.has(IOBoardManager::RowCoinJam));
    r.update();
    EXPECT_TRUE(r.errors.has(IOBoardManager::RowCoinJam));
}

TEST(IOBoardErrors, PulseReportsAddUpToThePulseError)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.setPulseReport(3, 1, 50);
    r.board.setExtraStatusBits(0x80); // the board has a pulse report
    ASSERT_TRUE(r.until([&] { return r.errors.has(IOBoardManager::RowPulseError); }));
    r.board.setExtraStatusBits(0);
    EXPECT_EQ(r.manager->getHopperLapTime(), 100u);
    EXPECT_GE(r.manager->getPulseErrorTotalA(), 6u); // two reports of 3 reached the limit of 4
    bool sawReport = false;
    for (const Bytes& f : r.board.seen().frames) {
        for (std::size_t i = 3; i + 2 < f.size(); ++i)
            sawReport = sawReport || (f[i] == 0x71 && f[i + 1] == 0x11);
    }
    EXPECT_TRUE(sawReport);
    r.manager->clearPulseErrorTotals();
    EXPECT_LT(r.manager->getPulseErrorTotalA(), 6u);
}

TEST(IOBoardErrors, TimeoutWithAnotherFaultResendsInsteadOfRestarting)
{
    IORig r;
    ASSERT_TRUE(r.connect());
    r.board.hold(true);
    r.board.noSync(1);
    const unsigned before = r.board.requestCount();
    r.board.hold(false);
    bool reset = false;
    ASSERT_TRUE(r.until([&] {
        reset = reset || r.manager->currentStep() == Step::Reset;
        return r.board.requestCount() >= before + 3;
    }));
    EXPECT_FALSE(reset);
    EXPECT_TRUE(r.errors.has(IOBoardManager::RowTimeout));
    EXPECT_TRUE(r.errors.has(9));
    auto frames = r.board.seen().frames;
    EXPECT_EQ(frames[before + 1], frames[before]); // the unanswered request again
}

// The active-low door switches read shut until the board has reported them, and never open
// when there is no board: the door page would come up at every start and hold a cabinet
// without its board for good.
TEST(IOBoardSwitches, NoDoorIsOpenBeforeTheBoardsFirstReport)
{
    rig::RecordedErrors errors;
    rig::MemoryRecords records;
    IOBoardManager manager(9, errors, records.view, rig::fakeClock); // COM9 is not mapped
    for (int i = 0; i < 20; ++i) {
        manager.update();
        rig::now() += 50;
        for (unsigned s = 0; s < 6; ++s)
            EXPECT_FALSE(manager.isSwitchOn(s)) << "switch " << s;
    }
}

TEST(IOBoardErrors, MissingPortTimesOutQuietlyUntilSettled)
{
    rig::RecordedErrors errors;
    rig::MemoryRecords records;
    IOBoardManager manager(9, errors, records.view, rig::fakeClock); // COM9 is not mapped
    EXPECT_TRUE(manager.driver().errorFlag(app::ComIOBoard::PortNotOpened));
    for (int i = 0; i < 200; ++i) {
        manager.update();
        rig::now() += 50;
    }
    EXPECT_FALSE(errors.has(IOBoardManager::RowTimeout));
    rig::now() += IOBoardManager::kSettleMs;
    for (int i = 0; i < 200; ++i) {
        manager.update();
        rig::now() += 50;
    }
    EXPECT_TRUE(errors.has(IOBoardManager::RowTimeout));
    EXPECT_FALSE(manager.isConnected());
}

} // namespace
