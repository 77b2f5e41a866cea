// The I/O board manager beside a backup writer that runs behind: the hopper and the selectors
// go on at the board while the frames that book them wait, and a power cut at any frame must
// restore books the board still matches.
#include "cabinet/IOBoardManager.h"
#include "cabinet/WriteBackGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "BoardRig.h"
#include "ioboard/IOBoardSim.h"
#include "win32/Serial.h"

namespace writer_lag {

using app::IOBoardManager;
using Step = IOBoardManager::Step;

constexpr int kPort = 4;

// The writer as the manager sees it, one write-back a frame: frame n's records are handed at
// its end and stored `lag` frames later, none while held. The credit routine's totals ride in
// the same set, as the game's credit does in its blocks.
struct ModelWriter : app::WriteBackGate {
    struct Set {
        std::vector<std::uint8_t> common;
        unsigned paidOut = 0; // medals booked off the credit
        unsigned medalIn = 0; // medals booked onto it
    };
    std::uint64_t handed = 0, stored = 0;
    unsigned lag = 0;
    bool held = false;
    std::vector<Set> sets; // sets[n]: what write-back n stores; sets[0] the state at the start

    std::uint64_t nextWriteBack() const override { return handed + 1; }
    bool isStoredThrough(std::uint64_t n) const override { return stored >= n; }
    bool isDurable() const override { return true; }
    void frameEnd(const Set& set)
    {
        sets.push_back(set);
        ++handed;
        if (!held && handed > lag)
            stored = std::max<std::uint64_t>(stored, handed - lag);
    }
    const Set& durable() const { return sets[stored]; }
};

// A manager on COM4 and a simulated board, with the credit routine taking every count each frame.
struct Cabinet {
    sim::IOBoardSim board;
    rig::RecordedErrors errors;
    rig::MemoryRecords records;
    ModelWriter writer;
    std::unique_ptr<IOBoardManager> manager;
    rig::RigClock clock;
    unsigned paidOut = 0, medalIn = 0;

    Cabinet()
    {
        win32SetComDevicePath(kPort, board.devicePath().c_str());
        records.setting[app::RecordIOBoardBackup::kMaxPulseOffset] = 0x30;
        records.setting[app::RecordIOBoardBackup::kMinPulseOffset] = 0x10;
        start();
    }
    ~Cabinet()
    {
        manager.reset();
        win32ClearComDevicePaths();
    }
    void start()
    {
        manager = std::make_unique<IOBoardManager>(kPort, errors, records.view, rig::fakeClock);
        manager->setWriteBackGate(&writer);
        manager->setLampOutput(1, true); // the coin selector open (its inhibit is active low)
        writer.sets.assign(1, snapshot());
        writer.handed = writer.stored = 0;
    }
    ModelWriter::Set snapshot() const
    {
        return {std::vector<std::uint8_t>(records.common, records.common + sizeof records.common), paidOut, medalIn};
    }
    // The power goes before this frame's set is stored: the game starts again from the newest
    // stored one, with a writer that keeps up; the board keeps its power.
    void cut()
    {
        const ModelWriter::Set back = writer.durable();
        manager.reset();
        std::copy(back.common.begin(), back.common.end(), records.common);
        paidOut = back.paidOut;
        medalIn = back.medalIn;
        writer.lag = 0;
        writer.held = false;
        start();
    }
    // afterManager: what the game's modes do in this frame after the manager's update (a
    // pay-out's request), before the frame's set is handed to the writer.
    void update(const std::function<void()>& afterManager = nullptr)
    {
        const unsigned before = board.requestCount();
        manager->update();
        if (afterManager)
            afterManager();
        paidOut += manager->takePaidOutCount();
        medalIn += manager->takeMedalInCount();
        writer.frameEnd(snapshot());
        rig::settle();
        clock.afterUpdate(manager->driver().isWaiting(), manager->currentStep() == Step::Reset ? 50 : 2, before,
                          board.requestCount());
    }
    bool until(const std::function<bool()>& done, int maxSteps = 6000)
    {
        return rig::untilOn(clock, done, [this] { update(); }, maxSteps);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            update();
    }
    bool connect()
    {
        return until([&] { return manager->currentStep() == Step::Idle && board.requestCount() >= 5; });
    }
    bool idle()
    {
        return manager->currentStep() == Step::Idle && !board.hopperRunning() && manager->getPayoutRemaining() == 0;
    }
    // The paid medals no stored frame books: what a cut now would leave the restart to judge.
    unsigned unbooked() { return board.seen().medalsPaid - writer.durable().paidOut; }
    // The power goes now; the restart runs until the board is idle and a little on.
    bool cutAndRestart()
    {
        cut();
        if (!until([this] { return idle(); }))
            return false;
        frames(20);
        return true;
    }
    // What a restart must book: every medal the board paid, and no call for the attendant.
    void expectBooksMatchTheBoard()
    {
        EXPECT_EQ(paidOut, board.seen().medalsPaid);
        EXPECT_FALSE(errors.has(IOBoardManager::RowDriveTimeout));
    }
};

// With the writer held, the hopper pays no more than a few medals past the stored books and
// halts with its count on the board; once the writer stores them, the payout goes on to its end.
TEST(IOBoardWriterLag, AHeldWriterHaltsTheHopperAFewMedalsOnAndThePayoutGoesOn)
{
    for (const unsigned perPoll : {1u, 5u}) {
        SCOPED_TRACE(perPoll);
        Cabinet c;
        ASSERT_TRUE(c.connect());
        c.board.setPayPerPoll(perPoll);
        ASSERT_TRUE(c.manager->startPayout(60));
        ASSERT_TRUE(c.until([&] { return c.board.seen().medalsPaid >= 10; }));
        c.writer.held = true;
        unsigned worst = 0;
        for (int i = 0; i < 300; ++i) {
            c.update();
            worst = std::max(worst, c.unbooked());
        }
        EXPECT_FALSE(c.board.hopperRunning());
        EXPECT_GT(c.board.remaining(), 0);
        EXPECT_LE(worst, IOBoardManager::kUnstoredPaidLimit + perPoll);
        EXPECT_TRUE(c.board.seen().settles.empty());
        c.writer.held = false;
        ASSERT_TRUE(c.until([&] { return c.idle() && c.board.seen().medalsPaid == 60; }));
        c.frames(20);
        EXPECT_EQ(c.paidOut, 60u);
        EXPECT_FALSE(c.errors.has(IOBoardManager::RowDriveTimeout));
    }
}

// A writer ten frames behind (a slow sync), the power cut at every frame of the payout's last
// second and just after it ends (as the board reports nothing left): the restart books what the
// board paid beyond the stored books, never more, and calls nobody.
TEST(IOBoardWriterLag, ACutAtEveryFrameOfAPayoutsEndBooksWhatTheBoardPaid)
{
    for (const unsigned perPoll : {1u, 5u}) {
        SCOPED_TRACE(perPoll);
        // How many frames the payout takes here, to cut in its last 30 and the 5 after.
        std::uint64_t frames = 0;
        {
            Cabinet c;
            ASSERT_TRUE(c.connect());
            c.board.setPayPerPoll(perPoll);
            c.writer.lag = 10;
            const std::uint64_t from = c.writer.handed;
            ASSERT_TRUE(c.manager->startPayout(30));
            ASSERT_TRUE(c.until([&] { return c.idle() && c.board.seen().medalsPaid == 30; }));
            frames = c.writer.handed - from;
        }
        for (std::uint64_t at = frames > 30 ? frames - 30 : 0; at < frames + 5; ++at) {
            SCOPED_TRACE(at);
            Cabinet c;
            ASSERT_TRUE(c.connect());
            c.board.setPayPerPoll(perPoll);
            c.writer.lag = 10;
            const std::uint64_t from = c.writer.handed;
            ASSERT_TRUE(c.manager->startPayout(30));
            ASSERT_TRUE(c.until([&] { return c.writer.handed - from >= at; }));
            ASSERT_TRUE(c.cutAndRestart());
            c.expectBooksMatchTheBoard();
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A payout of `count` asked as the game asks it, after the manager's update of a frame, with
// the writer `lag` frames behind. cutNow sees the number of frames since the request's frame
// after each frame; when it says so the power goes and the restart runs to idle. Without a cut
// the payout runs to its end. True when it got there.
struct PayoutCase {
    unsigned lag;
    unsigned perPoll;
    std::uint16_t count;
};
bool payAndCut(Cabinet& c, const PayoutCase& pc, const std::function<bool(std::uint64_t)>& cutNow)
{
    if (!c.connect())
        return false;
    c.board.setPayPerPoll(pc.perPoll);
    c.writer.lag = pc.lag;
    c.update([&] { EXPECT_TRUE(c.manager->startPayout(pc.count)); });
    const std::uint64_t from = c.writer.handed;
    bool cut = false;
    if (!c.until([&] {
            cut = cutNow(c.writer.handed - from);
            return cut || (c.idle() && c.board.seen().medalsPaid == pc.count);
        }))
        return false;
    return !cut || c.cutAndRestart();
}

// The start waits for the write-back of a frame that holds the payout's request: a cut at
// every frame from PAYOUT to the fifth medal, with stores 1 to 10 frames slow, books exactly
// what the board paid (before, the start could go out while the only durable frame said "no
// payout", and a cut then booked nothing of the medals paid).
TEST(IOBoardWriterLag, ACutAtEveryFrameFromTheRequestToTheFifthMedalBooksWhatTheBoardPaid)
{
    for (unsigned lag = 1; lag <= 10; ++lag) {
        SCOPED_TRACE(lag);
        const PayoutCase pc{lag, 1, 30};
        std::uint64_t fifth = 0; // frames from the request to the fifth medal
        {
            Cabinet c;
            ASSERT_TRUE(payAndCut(c, pc, [&](std::uint64_t at) {
                if (fifth == 0 && c.board.seen().medalsPaid >= 5)
                    fifth = at;
                return false;
            }));
            ASSERT_NE(fifth, 0u);
        }
        for (std::uint64_t at = 0; at <= fifth; ++at) {
            SCOPED_TRACE(at);
            Cabinet c;
            ASSERT_TRUE(payAndCut(c, pc, [&](std::uint64_t now) { return now >= at; }));
            c.expectBooksMatchTheBoard();
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A short payout that ends before the frame holding its start's answer is stored: the restart
// finds the request stored and the board's count paid out to its end, and books it all (before,
// it booked nothing and called the attendant while the board had paid). Cut at every frame from
// the board's last medal until the writer has caught up.
TEST(IOBoardWriterLag, AShortPayoutEndingBeforeItsStartsAnswerIsStoredIsBookedWhole)
{
    for (const unsigned perPoll : {1u, 5u}) {
        for (std::uint16_t count = 1; count <= 12; ++count) {
            for (const unsigned after : {0u, 1u, 3u, 6u, 10u}) {
                SCOPED_TRACE(testing::Message() << perPoll << " a poll, " << count << " medals, cut " << after
                                                << " frames after the last");
                const PayoutCase pc{10, perPoll, count};
                Cabinet c;
                std::uint64_t end = 0; // the frame of the board's last medal
                ASSERT_TRUE(payAndCut(c, pc, [&](std::uint64_t at) {
                    if (end == 0 && c.board.seen().medalsPaid == count)
                        end = at;
                    return end != 0 && at >= end + after;
                }));
                EXPECT_EQ(c.board.seen().medalsPaid, count);
                c.expectBooksMatchTheBoard();
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

// A second payout asked as the first ends, and the writer stores the frame booking that end and
// the one holding the request at once (a newer set replaces the one still waiting): the request
// is stored only once the board's mark of the first payout is cleared, so a cut at any frame
// before its start went out never takes that mark for the second payout's medals.
TEST(IOBoardWriterLag, ARequestAsThePayoutBeforeEndsIsNeverBookedFromThatPayoutsMark)
{
    for (unsigned at = 0; at <= 8; ++at) {
        SCOPED_TRACE(at);
        Cabinet c;
        ASSERT_TRUE(payAndCut(c, PayoutCase{0, 3, 3}, [&](std::uint64_t) {
            if (c.board.seen().medalsPaid == 3)
                c.writer.held = true; // from the frame of the last medal
            return false;
        }));
        c.update([&] { EXPECT_TRUE(c.manager->startPayout(5)); });
        c.frames(3);
        c.writer.held = false;
        c.frames(int(at));
        ASSERT_TRUE(c.cutAndRestart());
        c.expectBooksMatchTheBoard();
        if (::testing::Test::HasFailure())
            return;
    }
}

// 16,390 medals in and the counter due for its clear, with the writer behind: a cut at every
// frame from the high reading until well after the clear restores books that, with what the
// restart reads, hold every medal the board took.
TEST(IOBoardWriterLag, TheCounterClearLosesNoMedalAtAnyCut)
{
    using Insert = sim::IOBoardSim::Insert;
    std::uint64_t frames = 0;
    {
        Cabinet c;
        ASSERT_TRUE(c.connect());
        c.writer.lag = 10;
        ASSERT_EQ(c.board.insertMedals(16390), Insert::Taken);
        const std::uint64_t from = c.writer.handed;
        const std::size_t seen = c.board.seen().frames.size();
        ASSERT_TRUE(c.until([&] {
            const auto f = c.board.seen().frames;
            for (std::size_t i = seen; i < f.size(); ++i)
                for (std::size_t k = 5; k + 1 < f[i].size(); ++k)
                    if (f[i][k] == 0x67)
                        return true;
            return false;
        }));
        frames = c.writer.handed - from + 15;
    }
    for (std::uint64_t at = 1; at <= frames; ++at) {
        SCOPED_TRACE(at);
        Cabinet c;
        ASSERT_TRUE(c.connect());
        c.writer.lag = 10;
        ASSERT_EQ(c.board.insertMedals(16390), Insert::Taken);
        unsigned taken = 16390;
        const std::uint64_t from = c.writer.handed;
        ASSERT_TRUE(c.until([&] {
            if (c.board.insertMedals(1) == Insert::Taken) // a player goes on putting medals in
                ++taken;
            return c.writer.handed - from >= at;
        }));
        c.cut();
        ASSERT_TRUE(c.until([&] { return c.idle(); }));
        c.frames(30);
        EXPECT_EQ(c.medalIn, taken);
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace writer_lag
