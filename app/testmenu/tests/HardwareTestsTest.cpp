// The hardware test pages against the simulated I/O board over a real pty.
#include "PageFixture.h"

#include <chrono>
#include <functional>
#include <thread>

#include "cabinet/IOBoardBackup.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/InputDevices.h"
#include "cabinet/PanelManager.h"
#include "ioboard/IOBoardSim.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_MedalCoinInHopperTest.h"
#include "testmenu/OPM_MenuTest.h"
#include "testmenu/OPM_OutputTest.h"
#include "testmenu/OPM_VersionInfo.h"
#include "win32/Serial.h"

namespace {

using Fx = HostFixture;
using Step = app::IOBoardManager::Step;
// The simulated board's device path is registered under this number and the manager opens the same
// number, so both must use the constant.
constexpr int kPort = 7;

// The time is one static value for the whole process, so it carries on from one test to the next
// and does not start over with a new cabinet.
std::uint32_t& clockMs()
{
    static std::uint32_t value = 100000;
    return value;
}
std::uint32_t fakeClock() { return clockMs(); }

// An error from the manager is only noted down, so it does not end a test by itself.
struct NoErrors : app::BoardErrorSink {
    std::vector<std::uint32_t> raised;
    void raiseError(std::uint32_t index) override { raised.push_back(index); }
};

// A cabinet whose I/O board is a manager on a simulated board.
struct BoardCabinet : TestCabinet, app::OPM_Devices {
    // Declared ahead of the manager because the constructor needs the board's device path before
    // it can make one.
    sim::IOBoardSim board;
    NoErrors errors;
    std::uint8_t common[256] = {};
    std::uint8_t setting[256] = {};
    // The records work on the two arrays above and on the backup's own system meter block, so the
    // tests can read the totals straight from the backup's bytes. The arrays have to be declared
    // first.
    app::RecordIOBoardBackup records{common, setting, backup()->sysMeter()->data()};
    std::unique_ptr<app::IOBoardManager> io;
    std::unique_ptr<app::PanelManager> panelManager;
    bool withBoard = true;

    explicit BoardCabinet(const std::string& name) : TestCabinet(name)
    {
        // The path has to be registered before the manager is made, since the manager is told only
        // the port number.
        win32SetComDevicePath(kPort, board.devicePath().c_str());
        // The array starts as zeros, which would make both pulse limits 0, so a range from 0x10 to
        // 0x30 is written before the manager sees the records.
        setting[app::RecordIOBoardBackup::kMaxPulseOffset] = 0x30;
        setting[app::RecordIOBoardBackup::kMinPulseOffset] = 0x10;
        io = std::make_unique<app::IOBoardManager>(kPort, errors, records, fakeClock);
        app::PanelDevices devices;
        devices.ioBoard = io.get();
        panelManager = std::make_unique<app::PanelManager>(devices, 0);
    }
    ~BoardCabinet() override
    {
        // The panel manager was given a bare pointer to the I/O board manager, so it goes first.
        panelManager.reset();
        io.reset();
        // The table of paths is shared by the process; clearing it keeps this board's path from
        // reaching the next test.
        win32ClearComDevicePaths();
    }
    app::OPM_Devices& devices() override { return *this; }
    void readClock(SYSTEMTIME&) override {}
    bool writeClock(const SYSTEMTIME&) override { return false; }
    std::uint16_t soundCueCount() override { return 0; }
    void playSound(std::int32_t, std::uint8_t) override {}
    void stopSounds() override {}
    // Turning the flag off hides the board from the pages only; the manager itself stays alive and
    // can be shown again later.
    app::IOBoardManager* ioBoard() override { return withBoard ? io.get() : nullptr; }
    app::CPBoardManager* cpBoard() override { return nullptr; }
    app::PlumaManager* cardReader() override { return pluma; }
    app::PlumaManager* pluma = nullptr;
    app::PanelManager* panel() override { return panelManager.get(); }

    // One frame: the board exchange, then the page. The clock holds while a reply is awaited.
    void frame(app::OPM_Menu* page, std::uint32_t word = 0)
    {
        // The boards are updated before the page, so the page works on this frame's inputs, and an
        // output it sets goes out with a later frame.
        panelManager->update();
        io->update();
        // Real time for the other end of the pty to answer in, while the fake clock stands still.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        waiting = io->driver().isWaiting() ? waiting + 1 : 0;
        // Time moves when no reply is outstanding. After more than 100 frames of waiting in a row,
        // about 30 ms of real time, it moves as well, so that the manager's own time-outs can
        // still run.
        if (waiting == 0 || waiting > 100)
            clockMs() += io->currentStep() == Step::Reset ? 50 : 2;
        // Without a page only the boards run, as before a page is opened or after it is left.
        if (page)
            page->onTick(word);
    }
    // The condition is tested before each frame, so nothing runs if it holds already. It is
    // evaluated once more for the return value, which matters for conditions that change something
    // when called.
    bool until(app::OPM_Menu* page, const std::function<bool()>& done, int frames = 4000)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame(page);
        return done();
    }
    int waiting = 0;
};

std::wstring value(app::OPM_Menu& page, const char* name)
{
    // Two kinds of row carry a value. An unknown name gives a null item, both casts then fail, and
    // the test is marked as failed without stopping.
    OpmItem* item = page.itemNamed(name);
    if (auto* text = dynamic_cast<OpmStringItem*>(item))
        return text->getValue();
    if (auto* cursor = dynamic_cast<OpmCursorStringItem*>(item))
        return cursor->getValue();
    ADD_FAILURE() << "no value row " << name;
    return L"";
}

TEST(HopperTest, CountsSelectorsAndPaysRealMedalsFromTheBoard)
{
    BoardCabinet cab("hopper");
    Fx fx(cab);
    // The board must have finished its start-up before the page opens, or the first counts and
    // outputs would meet a board that is still resetting.
    ASSERT_TRUE(cab.until(nullptr, [&] { return cab.io->currentStep() == Step::Idle; }));
    std::uint8_t* meter = cab.backup()->sysMeter()->data();
    // Little-endian: 0x03E8 is 1000.
    meter[1544] = 0xE8; // 1000 medals paid out by earlier visits
    meter[1545] = 0x03;
    // The top byte is made unsigned before the shift by 24, since a byte of 0x80 or more would not
    // fit in a signed int there.
    auto total = [&](int at) { return meter[at] | meter[at + 1] << 8 | meter[at + 2] << 16 | std::uint32_t(meter[at + 3]) << 24; };
    app::OPM_MedalCoinInHopperTest page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    cab.frame(&page);
    EXPECT_EQ(value(page, "MEDAL INHIBIT"), L"[OFF]");
    // The board takes medals and coins once the page's open selectors have reached it.
    ASSERT_TRUE(cab.until(&page, [&] { return !cab.board.medalSelectorInhibited() && !cab.board.coinSelectorInhibited(); }));

    cab.board.insertMedals(3);
    cab.board.insertCoins(2);
    ASSERT_TRUE(cab.until(&page, [&] { return page.coin().medals == 3 && page.coin().coins == 2; }));
    EXPECT_EQ(value(page, "MEDAL IN TOTAL"), L"   3");

    auto* number = static_cast<OpmToggleItem*>(page.itemNamed("HOPPER OUT NUMBER"));
    // Setting the index alone is not enough: the changed flag tells the page to take the number
    // over on its next frame.
    number->setIndex(1); // 10 medals a run
    number->setChanged(1);
    cab.frame(&page);
    // One medal per poll spreads the run over many frames, so that the locked EXIT can be seen
    // while the motor is on.
    cab.board.setPayPerPoll(1);
    page.setCursorAt(page.findItem("HOPPER RUN"));
    cab.frame(&page, 0x20);
    ASSERT_EQ(page.hopper().runRequested, 1);
    cab.frame(&page);
    EXPECT_EQ(page.itemNamed("HOPPER RUN")->getLabel(), L"HOPPER STOP");
    bool exitLockedWhileRunning = false;
    // The lock exists only during the run, so it is caught on the way and remembered; by the time
    // the condition holds it is gone.
    ASSERT_TRUE(cab.until(&page, [&] {
        exitLockedWhileRunning = exitLockedWhileRunning || (page.hopper().motorOn && page.exitItem().isDisabled());
        return page.hopper().runRequested == 0 && !cab.board.hopperRunning();
    }));
    // The last medal may be counted a little after the hopper stops, so up to 50 more frames are
    // allowed. The result is left to the checks below, which show the actual count.
    cab.until(&page, [&] { return page.hopper().lap == 10; }, 50);
    EXPECT_EQ(page.hopper().lap, 10u);
    EXPECT_EQ(page.hopper().total, 10u);
    EXPECT_EQ(cab.board.seen().medalsPaid, 10u); // what the counts show is what the hopper paid
    EXPECT_TRUE(exitLockedWhileRunning);
    EXPECT_EQ(page.itemNamed("HOPPER RUN")->getLabel(), L"HOPPER RUN");
    EXPECT_EQ(value(page, "HOPPER OUT TOTAL"), L"  10");
    EXPECT_FALSE(page.exitItem().isDisabled());

    // The system meter's test totals, little-endian at the end of block 2.
    EXPECT_EQ(total(1536), 3u);
    EXPECT_EQ(total(1540), 2u);
    // The 10 medals are added to the 1000 stored before the page opened.
    EXPECT_EQ(total(1544), 1010u);
    // The byte just before the totals must stay untouched.
    EXPECT_EQ(meter[1535], 0);

    // Leaving inhibits both selectors: the board takes no medal then.
    page.onExit();
    ASSERT_TRUE(cab.until(nullptr, [&] { return cab.board.medalSelectorInhibited() && cab.board.coinSelectorInhibited(); }));
    EXPECT_EQ(cab.board.insertMedals(1), sim::IOBoardSim::Insert::Inhibited);
    page.onEnter();
    EXPECT_EQ(page.coin().medals, 0u);
    // The page's counts start over; the totals keep growing.
    ASSERT_TRUE(cab.until(&page, [&] { return !cab.board.medalSelectorInhibited(); }));
    cab.board.insertMedals(1);
    ASSERT_TRUE(cab.until(&page, [&] { return page.coin().medals == 1; }));
    // The three medals of the first visit plus this one.
    EXPECT_EQ(total(1536), 4u);
}

// A run the operator leaves: the hopper stops, and what it paid on the way (counted
// after the page is gone) goes to the test total, never out of the player's credit.
TEST(HopperTest, MedalsPaidAfterThePageIsLeftGoToTheTestTotal)
{
    BoardCabinet cab("hopper-leave");
    Fx fx(cab);
    ASSERT_TRUE(cab.until(nullptr, [&] { return cab.io->currentStep() == Step::Idle; }));
    std::uint8_t* meter = cab.backup()->sysMeter()->data();
    auto testTotal = [&] { return meter[1544] | meter[1545] << 8 | meter[1546] << 16 | std::uint32_t(meter[1547]) << 24; };
    app::OPM_MedalCoinInHopperTest page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    auto* number = static_cast<OpmToggleItem*>(page.itemNamed("HOPPER OUT NUMBER"));
    number->setIndex(1); // 10 medals a run
    number->setChanged(1);
    cab.frame(&page);
    cab.board.setPayPerPoll(1);
    page.setCursorAt(page.findItem("HOPPER RUN"));
    cab.frame(&page, 0x20);
    // The page is left in the middle of the run, with at least 2 of the 10 medals out.
    ASSERT_TRUE(cab.until(&page, [&] { return cab.board.seen().medalsPaid >= 2; }));
    page.onExit();
    unsigned forCredit = 0;
    ASSERT_TRUE(cab.until(nullptr, [&] {
        // The count is taken on every evaluation, as a game would do it, so a medal wrongly
        // offered to the credit at any moment shows up in the sum.
        forCredit += cab.io->takePaidOutCount(); // what the coin routine would take off the credit
        return cab.io->currentStep() == Step::Idle && !cab.board.hopperRunning();
    }));
    // Ten more frames for counts that come in after the motor has stopped.
    for (int i = 0; i < 10; ++i) {
        cab.frame(nullptr);
        forCredit += cab.io->takePaidOutCount();
    }
    EXPECT_EQ(forCredit, 0u);
    EXPECT_GE(cab.board.seen().medalsPaid, 2u);
    // Medals may still drop between the exit and the stop, so the total is compared with what the
    // board really paid and not with a fixed number.
    EXPECT_EQ(testTotal(), cab.board.seen().medalsPaid);
}

TEST(HopperTest, NoBoardShowsZerosAndRunsNothing)
{
    BoardCabinet cab("hopper-noboard");
    // Set before the page is made, so the page does not get to see a board at any point.
    cab.withBoard = false;
    Fx fx(cab);
    app::OPM_MedalCoinInHopperTest page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    page.setCursorAt(page.findItem("HOPPER RUN"));
    page.onTick(0x20);
    EXPECT_EQ(page.hopper().runRequested, 0);
    EXPECT_EQ(value(page, "HOPPER OUT LAP"), L"   0");
}

TEST(OutputTest, SequenceTableAndTheTransferLampAtTheBoard)
{
    // Outputs lit per step, from the table's rule (flag 0 of step 28 belongs to no output).
    const int lit[43] = {13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,
                         1,  0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    // The table reads: step 0 lights all 13, steps 1 to 14 climb from 0 to 13, steps 15 to 27 fall
    // back to 0, step 28 lights none, steps 29 to 41 light one each, and step 42 none.
    for (int s = 0; s < 43; ++s) {
        int n = 0;
        // Counting starts at flag 1 because flag 0 drives no output and would add one to step 28.
        for (int f = 1; f < 14; ++f)
            n += app::OPM_OutputSequenceTest::stepFlag(s, f) ? 1 : 0;
        EXPECT_EQ(n, lit[s]) << s;
    }
    // The counts do not tell which outputs are lit, so three flags are checked singly: at step 15
    // output 1 is the one that has gone off, and step 41 is the turn of output 13.
    EXPECT_TRUE(app::OPM_OutputSequenceTest::stepFlag(15, 2));
    EXPECT_FALSE(app::OPM_OutputSequenceTest::stepFlag(15, 1));
    EXPECT_TRUE(app::OPM_OutputSequenceTest::stepFlag(41, 13));

    BoardCabinet cab("output");
    Fx fx(cab);
    ASSERT_TRUE(cab.until(nullptr, [&] { return cab.io->currentStep() == Step::Idle; }));
    app::OPM_OutputTest page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    page.setCursorAt(page.findItem("TRANSFER LAMP"));
    cab.frame(&page, 0x20);
    // Reads what arrived at the simulated board, so it proves the whole way through the manager
    // and the pty and not just the text on the page.
    ASSERT_TRUE(cab.until(&page, [&] { return (cab.board.seen().outputs[0] & 0x80) != 0; }));
    EXPECT_EQ(value(page, "TRANSFER LAMP"), L"[ON]");
    // The sequence started, then one output decided: all off, sequence stopped, that output on.
    page.setCursorAt(page.findItem("AUTO LAMP TEST"));
    cab.frame(&page, 0x20);
    EXPECT_EQ(page.sequence().running, 1);
    page.setCursorAt(page.findItem("SELECT 1 LED"));
    cab.frame(&page, 0x20);
    EXPECT_EQ(page.sequence().running, 0);
    EXPECT_EQ(value(page, "SELECT 1 LED"), L"[ON]");
    // The lamp was switched on by hand before the sequence, so it also shows that deciding another
    // output clears earlier ones at the board.
    ASSERT_TRUE(cab.until(&page, [&] { return (cab.board.seen().outputs[0] & 0x80) == 0; }));
    EXPECT_EQ(value(page, "TRANSFER LAMP"), L"[OFF]");
}

TEST(InputTest, BoardSwitchesAsTheyChangeAndTestAloneStays)
{
    BoardCabinet cab("input");
    Fx fx(cab);
    ASSERT_TRUE(cab.until(nullptr, [&] { return cab.io->currentStep() == Step::Idle; }));
    app::OPM_InputTest page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    cab.frame(&page);
    EXPECT_EQ(value(page, "TEST BUTTON (SW.1)"), L"[OFF]"); // no platform library here
    EXPECT_EQ(value(page, "PAYOUT BUTTON"), L"[OFF]");      // no control-panel board
    const std::wstring door = value(page, "MAIN DOOR SW");
    // The flip below is derived from this text, so any other value has to stop the test.
    ASSERT_TRUE(door == L"[OPEN]" || door == L"[CLOSE]");
    // MAIN DOOR SW is board input 10 (idle high): flip its level and watch the row follow.
    cab.board.setInput(10, door == L"[OPEN]");
    ASSERT_TRUE(cab.until(&page, [&] { return value(page, "MAIN DOOR SW") != door; }));
    cab.frame(&page, 0x20 | (1u << 13)); // TEST alone: the page stays
    EXPECT_EQ(page.getCursorIndex(), page.findItem("EXIT"));
}

// A cabinet played from the keyboard tests its keys on the same rows as the boards' switches.
TEST(InputTest, TheKeyboardsKeysShowOnTheirRows)
{
    struct Keys final : app::KeyboardSource {
        // One key code is held at a time, and -1 matches none of the keys.
        int held = -1;
        bool isKeyDown(int code) const override { return code == held; }
        // Reporting no fresh presses makes the rows depend on the held state alone.
        bool isKeyPressed(int) const override { return false; }
    } keys;
    // Declared before the cabinet, whose panel manager keeps a pointer to it, so it is destroyed
    // after that manager.
    app::IOKeyboard keyboard(&keys);
    BoardCabinet cab("input-keys");
    app::PanelDevices devices;
    devices.keyboard = &keyboard;
    // Replaces the manager made by the constructor with one that knows only the keyboard, so no
    // board switch can light a row.
    cab.panelManager = std::make_unique<app::PanelManager>(devices, 0);
    cab.withBoard = false;
    Fx fx(cab);
    app::OPM_InputTest page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    const struct {
        const char* row;
        int key;
        const wchar_t* shown;
    } cases[] = {
        {"PAYOUT BUTTON", 'P', L"[ON]"},
        {"SELECT 1 BUTTON", 'D', L"[ON]"},
        {"SELECT 2 BUTTON", 'H', L"[ON]"},
        {"SELECT 5 BUTTON", '5', L"[ON]"},
        {"START BUTTON", 'S', L"[ON]"},
        {"BELLY BOX DOOR SW", 'L', L"[OPEN]"},
        {"RESET KEY SW", app::IOKeyboard::keyCodeOf(57), L"[ON]"},        // Home
        {"MAIN DOOR SW", app::IOKeyboard::keyCodeOf(58), L"[OPEN]"},      // End
        {"TEST BUTTON (SW.1)", app::IOKeyboard::keyCodeOf(59), L"[ON]"},  // Page Up
        {"RESET BUTTON (SW.2)", app::IOKeyboard::keyCodeOf(60), L"[ON]"}, // Page Down: SERVICE
    };
    // Each key is checked against all ten rows, 100 checks in all, so a key that also lights a
    // second row fails.
    for (const auto& c : cases) {
        keys.held = c.key;
        cab.frame(&page);
        for (const auto& other : cases) {
            // The door rows rest at [CLOSE] and the others at [OFF], so the idle text is derived
            // from the held one.
            const std::wstring off = std::wstring(other.shown) == L"[OPEN]" ? L"[CLOSE]" : L"[OFF]";
            // The names are compared as pointers, which works because both loops walk the same
            // table.
            EXPECT_EQ(value(page, other.row), other.row == c.row ? c.shown : off) << c.row << " held";
        }
    }
}

TEST(VersionInfo, RecordAndBoardIdentities)
{
    BoardCabinet cab("version");
    std::uint8_t* v = cab.backup()->getBlock(1)->data();
    // The 12 bytes are the 11 letters and the closing zero, which ends the name inside the record;
    // the date below takes 10 + 1 in the same way.
    std::memcpy(v, "MEDAL SLOTS", 12);
    std::memcpy(v + 32, "2026/12/17", 11);
    // The three bytes become 1.02.03, the last two padded to two digits.
    v[48] = 1, v[49] = 2, v[50] = 3;
    Fx fx(cab);
    {
        cab.withBoard = false;
        // The rows are read right after construction, with no onEnter() or tick, so the page has
        // to fill them in its constructor. For the same reason a second page is made once the
        // board is shown.
        app::OPM_VersionInfo page(cab);
        EXPECT_EQ(value(page, "PROJECT NAME"), L"MEDAL SLOTS");
        EXPECT_EQ(value(page, "VERSION"), L"1.02.03");
        EXPECT_EQ(value(page, "I/O BOARD"), L"NOT CONNECTED");
        EXPECT_EQ(value(page, "   MAIN ID"), L"");
        EXPECT_EQ(value(page, "C/P BOARD"), L"NOT CONNECTED");
    }
    cab.withBoard = true;
    // The identity comes from the board itself, so the exchange must have reached idle before the
    // page is built.
    ASSERT_TRUE(cab.until(nullptr, [&] { return cab.io->currentStep() == Step::Idle; }));
    app::OPM_VersionInfo page(cab);
    // With a board present its heading row goes blank and the identity stands on the row below.
    EXPECT_EQ(value(page, "I/O BOARD"), L"");
    EXPECT_EQ(value(page, "   MAIN ID"), L"IOBOARD-SIM");
}

} // namespace
