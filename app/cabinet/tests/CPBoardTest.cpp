// The control-panel board driver and manager against the simulated board and hand-written frames, over a real pty.
#include "cabinet/CPBoardManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "BoardRig.h"
#include "panelboard/PanelBoardSim.h"
#include "ptyline/PtyLine.h"
#include "win32/Serial.h"

namespace {

using app::CPBoardManager;
using Bytes = std::vector<std::uint8_t>;

constexpr int kPort = 4;

std::string linkName(const char* tag)
{
    static int serial = 0;
    char name[96];
    std::snprintf(name, sizeof name, "/tmp/cpboard-%d-%s-%d.tty", int(::getpid()), tag, ++serial);
    return name;
}

struct CPRig {
    sim::PanelBoardSim board;
    rig::RecordedErrors errors;
    std::unique_ptr<CPBoardManager> manager;

    explicit CPRig(int mappedPort = kPort) : board(linkName("rig"))
    {
        win32SetComDevicePath(mappedPort, board.devicePath().c_str());
        manager = std::make_unique<CPBoardManager>(kPort, errors, rig::fakeClock);
    }
    ~CPRig()
    {
        manager.reset();
        win32ClearComDevicePaths();
    }
    // The clock holds while a reply is awaited, for a while of real time (see rig::RigClock).
    void update()
    {
        const unsigned before = board.requestCount();
        manager->update();
        rig::settle();
        clock.afterUpdate(manager->driver().isWaiting(), 2, before, board.requestCount());
    }
    rig::RigClock clock;
    // maxSteps: updates that moved the board clock, the fake time done may take.
    bool until(const std::function<bool()>& done, int maxSteps = 3000)
    {
        return rig::untilOn(clock, done, [this] { update(); }, maxSteps);
    }
    // Start-up (4) and the first block of texts (7) are through; lamp polls run.
    bool started() { return until([&] { return board.seen().codes.size() >= 13; }); }
    void replies(unsigned n)
    {
        std::uint32_t target = manager->driver().replyCount() + n;
        until([&] { return manager->driver().replyCount() >= target; });
    }
};

TEST(CPBoardFrames, StartUpAndTextBlockAreExact)
{
    CPRig r;
    r.manager->setLamp(0, true); // PAYOUT: bit 6
    ASSERT_TRUE(r.started());
    // A request whose reply is late is sent again, whole, after the reply time-out: a
    // loaded machine may add such repeats, which are the same frame again, not others.
    auto f = r.board.seen().frames;
    f.erase(std::unique(f.begin(), f.end()), f.end());
    ASSERT_GE(f.size(), 12u);
    // sync, 0x02, node, payload length, payload, 8-bit sum of all but the sync.
    EXPECT_EQ(f[0], (Bytes{0xE0, 0x02, 0x01, 0x04, 0x80, 0x01, 0x00, 0x00, 0x88}));
    EXPECT_EQ(f[1], (Bytes{0xE0, 0x02, 0x01, 0x01, 0xF0, 0xF4}));
    EXPECT_EQ(f[2], (Bytes{0xE0, 0x02, 0x01, 0x02, 0x82, 0x1E, 0xA5}));
    EXPECT_EQ(f[3], (Bytes{0xE0, 0x02, 0x01, 0x01, 0xF1, 0xF5}));
    EXPECT_EQ(f[4], f[0]);
    // Display 2's eight blanks: 0x83, display, length 8, 64 text bytes.
    Bytes text2 = {0xE0, 0x02, 0x01, 0x43, 0x83, 0x02, 0x08};
    text2.insert(text2.end(), 8, 0x20);
    text2.insert(text2.end(), 56, 0x00);
    text2.push_back(0xD3);
    EXPECT_EQ(f[7], text2);
    for (int d = 0; d < 5; ++d) {
        ASSERT_EQ(f[5 + d].size(), 72u);
        EXPECT_EQ(f[5 + d][5], d);
    }
    EXPECT_EQ(f[10], (Bytes{0xE0, 0x02, 0x01, 0x04, 0x80, 0x01, 0x00, 0x14, 0x9C}));
    EXPECT_EQ(f[11], (Bytes{0xE0, 0x02, 0x01, 0x03, 0x81, 0x40, 0x01, 0xC8}));
    EXPECT_TRUE(r.board.seen().lamp[0]);
    EXPECT_TRUE(r.errors.raised.empty());
}

TEST(CPBoardFrames, HandWrittenVersionReply)
{
    sim::PtyLine line;
    win32SetComDevicePath(kPort, line.devicePath().c_str());
    rig::RecordedErrors errors;
    CPBoardManager manager(kPort, errors, rig::fakeClock);
    auto exchange = [&](const Bytes& reply) {
        Bytes got;
        std::uint8_t buf[256];
        rig::within([&] { return !got.empty(); }, [&] {
            manager.update();
            long n = line.read(buf, sizeof buf, 2);
            if (n > 0)
                got.assign(buf, buf + n);
        });
        line.write(reply.data(), reply.size());
        return got;
    };
    EXPECT_EQ(exchange({0xE0, 0x02, 0x01, 0x03, 0x01, 0x80, 0x01, 0x88}),
              (Bytes{0xE0, 0x02, 0x01, 0x04, 0x80, 0x01, 0x00, 0x00, 0x88}));
    // Status 1; 0xF0 echoed, report 1, "12-3", 0xFF, extra 7, value 0x0102; sum 0xCC.
    EXPECT_EQ(exchange({0xE0, 0x02, 0x01, 0x0B, 0x01, 0xF0, 0x01, 0x31, 0x32, 0x2D, 0x33, 0xFF, 0x07, 0x01, 0x02,
                        0xCC}),
              (Bytes{0xE0, 0x02, 0x01, 0x01, 0xF0, 0xF4}));
    std::uint32_t major = 0;
    std::uint8_t minor = 0, extra = 0;
    ASSERT_TRUE(rig::within([&] { return manager.getVersion(major, minor, extra); }, [&] {
        rig::settle();
        manager.update();
    }));
    EXPECT_EQ(major, 12u);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(extra, 7);
    EXPECT_TRUE(errors.raised.empty());
    win32ClearComDevicePaths();
}

// The belly-box door switch is active low: before the board's first report (or with no
// board at all) it must not read open.
TEST(CPBoardPanel, TheBellyBoxDoorIsNotOpenBeforeTheBoardsFirstReport)
{
    rig::RecordedErrors errors;
    CPBoardManager manager(9, errors, rig::fakeClock); // COM9 is not mapped
    for (int i = 0; i < 20; ++i) {
        manager.update();
        rig::now() += 50;
        EXPECT_FALSE(manager.isButtonOn(7));
    }
}

TEST(CPBoardPanel, ButtonsAndLamps)
{
    CPRig r;
    ASSERT_TRUE(r.started());
    r.board.press(6, true); // START
    r.board.press(2, true); // SELECT 2
    ASSERT_TRUE(r.until([&] { return r.manager->isButtonPressed(6); }));
    EXPECT_TRUE(r.manager->isButtonOn(2));
    EXPECT_FALSE(r.manager->isButtonOn(0));
    EXPECT_FALSE(r.manager->isButtonOn(8));
    r.board.press(6, false);
    ASSERT_TRUE(r.until([&] { return r.manager->isButtonReleased(6); }));
    for (unsigned lamp : {1u, 6u})
        r.manager->setLamp(lamp, true);
    r.manager->setLamp(7, true); // no such lamp
    EXPECT_TRUE(r.manager->getLamp(6));
    EXPECT_FALSE(r.manager->getLamp(7));
    ASSERT_TRUE(r.until([&] { return r.board.seen().lamp[1] && r.board.seen().lamp[6]; }));
    EXPECT_EQ(r.board.seen().lampByte, 0x21);
}

// One request is in flight at a time and each reply's buttons reach the next update, so a press
// the board reports once or twice, however short, is one frame's press and one frame's release.
TEST(CPBoardPanel, AShortPressIsOneFramesPressAndOneFramesRelease)
{
    CPRig r;
    ASSERT_TRUE(r.started());
    r.board.press(5, true); // SELECT 5
    int pressed = 0, released = 0;
    ASSERT_TRUE(r.until([&] { return r.manager->isButtonOn(5); }));
    r.board.press(5, false);
    pressed += r.manager->isButtonPressed(5);
    ASSERT_TRUE(r.until([&] {
        released += r.manager->isButtonReleased(5);
        return !r.manager->isButtonOn(5);
    }));
    for (int i = 0; i < 20; ++i) {
        r.update();
        pressed += r.manager->isButtonPressed(5);
        released += r.manager->isButtonReleased(5);
    }
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
}

TEST(CPBoardPanel, ChangedTextSendsAllFiveOnce)
{
    CPRig r;
    ASSERT_TRUE(r.started());
    r.manager->setText(3, "BET MAX");
    ASSERT_TRUE(r.until([&] { return r.board.seen().texts[3] == "BET MAX"; }));
    r.replies(3);
    auto seen = r.board.seen();
    EXPECT_EQ(seen.textFrames, 10u); // the start-up block and this one
    EXPECT_EQ(seen.textLengths[3], 8); // never below 8
    // The last block: 0x80, the five texts, 0x80.
    std::size_t last = 0;
    for (std::size_t i = 0; i < seen.codes.size(); ++i) {
        if (seen.codes[i] == 0x83)
            last = i;
    }
    ASSERT_GE(last, 10u);
    ASSERT_LT(last + 1, seen.codes.size());
    EXPECT_EQ(Bytes(seen.codes.begin() + long(last) - 5, seen.codes.begin() + long(last) + 2),
              (Bytes{0x80, 0x83, 0x83, 0x83, 0x83, 0x83, 0x80}));

    r.manager->setText(3, "BET MAX"); // unchanged: nothing to send
    std::string tooLong(63, 'x');
    r.manager->setText(1, tooLong.c_str());
    r.replies(4);
    EXPECT_EQ(r.board.seen().textFrames, 10u);
    std::uint8_t slot[64];
    r.manager->getText(1, sizeof slot, slot);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slot)), "        ");
    const std::uint8_t raw[3] = {0x82, 0x00, 0x41};
    r.manager->setTextBytes(0, 3, raw);
    r.manager->markAllTextsDirty();
    ASSERT_TRUE(r.until([&] { return r.board.seen().textFrames >= 15; }));
}

TEST(CPBoardErrors, FaultsRaiseRowsAndRestartTheSequence)
{
    struct Case {
        const char* name;
        std::function<void(sim::PanelBoardSim&)> script;
        std::uint32_t row; // 0: none
        bool restarts = true; // false: the unanswered request is sent again instead
    };
    const Case cases[] = {
        {"status 4", [](sim::PanelBoardSim& b) { b.replyStatus(4); }, 31},
        {"status 5", [](sim::PanelBoardSim& b) { b.replyStatus(5); }, 32},
        {"report 2", [](sim::PanelBoardSim& b) { b.failReport(0x81, 2); }, 27},
        {"report 9", [](sim::PanelBoardSim& b) { b.failReport(0x81, 9); }, 30},
        {"short reply", [](sim::PanelBoardSim& b) { b.shortReply(); }, 30},
        {"no sync", [](sim::PanelBoardSim& b) { b.noSync(); }, 26, false},
        {"silence", [](sim::PanelBoardSim& b) { b.silence(1); }, 25},
        {"wrong code", [](sim::PanelBoardSim& b) { b.wrongCode(); }, 0},
        {"bad checksum", [](sim::PanelBoardSim& b) { b.badChecksum(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPRig r;
        ASSERT_TRUE(r.started());
        r.board.hold(true);
        c.script(r.board);
        const std::size_t before = r.board.seen().codes.size();
        r.board.hold(false);
        if (!c.restarts) {
            // A time-out found together with another fault: the request is sent again.
            ASSERT_TRUE(r.until([&] { return r.errors.has(CPBoardManager::kRowTimeout); }));
            const unsigned requests = r.board.requestCount();
            ASSERT_TRUE(r.until([&] { return r.board.requestCount() > requests + 2; }));
            auto frames = r.board.seen().frames;
            EXPECT_EQ(frames[requests], frames[requests - 1]);
            EXPECT_TRUE(r.errors.has(c.row));
            continue;
        }
        // The start-up sequence goes out again: 0x80, 0xF0, 0x82, 0xF1.
        ASSERT_TRUE(r.until([&] {
            auto codes = r.board.seen().codes;
            for (std::size_t i = before; i + 3 < codes.size(); ++i) {
                if (codes[i] == 0xF0 && codes[i + 1] == 0x82 && codes[i + 2] == 0xF1)
                    return true;
            }
            return false;
        }));
        if (c.row != 0)
            EXPECT_TRUE(r.errors.has(c.row));
        else
            EXPECT_TRUE(r.errors.raised.empty());
    }
}

// A board whose version text lacks its 0xFF end mark still gets through its
// start-up: the reply is taken with the text bounded by the reply.
TEST(CPBoardFrames, VersionWithoutEndMarkIsTaken)
{
    CPRig r;
    r.board.setVersion("12-3", 9, 0x0A0B, false);
    ASSERT_TRUE(r.started());
    std::uint32_t major = 99;
    std::uint8_t minor = 99, extra = 0;
    ASSERT_TRUE(r.manager->getVersion(major, minor, extra));
    EXPECT_EQ(major, 0u); // the numbers need their end mark; they stay as they were
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(extra, 9);
    EXPECT_TRUE(r.errors.raised.empty());
}

// Port 0 is a disabled board: it searches no port, asks for no USB reconnect and
// leaves the port to the device that owns it.
TEST(CPBoardPort, DisabledBoardOpensNoPort)
{
    sim::PanelBoardSim board(linkName("off"));
    win32SetComDevicePath(0, board.devicePath().c_str());
    win32SetComDevicePath(1, board.devicePath().c_str());
    struct Usb : app::UsbReconnector {
        int calls = 0;
        bool reconnectUsb(std::uint16_t, std::uint16_t) override { return ++calls, false; }
    } usb;
    rig::RecordedErrors errors;
    CPBoardManager manager(0, errors, rig::fakeClock, &usb);
    EXPECT_FALSE(manager.driver().isPortOpen());
    EXPECT_EQ(usb.calls, 0);
    for (int i = 0; i < 100; ++i) { // past the reopen countdown
        manager.update();
        rig::now() += 100;
    }
    rig::settle();
    EXPECT_FALSE(manager.driver().isPortOpen());
    EXPECT_EQ(board.requestCount(), 0u);
    EXPECT_TRUE(board.seen().frames.empty());
    win32ClearComDevicePaths();
}

TEST(CPBoardPort, SearchesFourPortsFromTheConfiguredOne)
{
    CPRig r(kPort + 2);
    EXPECT_TRUE(r.manager->driver().isPortOpen());
    EXPECT_EQ(r.manager->driver().openedPort(), kPort + 2);
    EXPECT_FALSE(r.manager->isWaitingToStart());
    EXPECT_TRUE(r.started());
}

TEST(CPBoardPort, MissingAtStartOnThePlatformReconnectsAndWaits)
{
    sim::PanelBoardSim board(linkName("usb"));
    struct Usb : app::UsbReconnector {
        const std::string* path = nullptr;
        int calls = 0;
        bool reconnectUsb(std::uint16_t vendor, std::uint16_t product) override
        {
            ++calls;
            EXPECT_EQ(vendor, 0x0403);
            EXPECT_EQ(product, 0x6001);
            win32SetComDevicePath(kPort + 1, path->c_str()); // the device comes back
            return true;
        }
    } usb;
    usb.path = &board.devicePath();
    rig::RecordedErrors errors;
    CPBoardManager manager(kPort, errors, rig::fakeClock, &usb);
    EXPECT_EQ(usb.calls, 1);
    EXPECT_TRUE(manager.driver().isPortOpen());
    EXPECT_TRUE(manager.isWaitingToStart());
    for (int i = 0; i < 89; ++i)
        manager.update();
    EXPECT_TRUE(manager.isWaitingToStart());
    rig::settle();
    EXPECT_EQ(board.requestCount(), 0u);
    manager.update(); // the 90th
    EXPECT_FALSE(manager.isWaitingToStart());
    manager.update();
    rig::within([&] { return board.requestCount() != 0; });
    EXPECT_EQ(board.requestCount(), 1u);
    win32ClearComDevicePaths();
}

TEST(CPBoardPort, UnpluggedBoardIsReopened)
{
    CPRig r;
    ASSERT_TRUE(r.started());
    r.board.hangUp();
    ASSERT_TRUE(r.until([&] { return r.manager->driver().serialPortLastError() == ERROR_ACCESS_DENIED; }, 100));
    r.board.plugIn();
    const unsigned before = r.board.requestCount();
    ASSERT_TRUE(r.until([&] { return r.board.requestCount() > before + 4; }, 4000));
    EXPECT_TRUE(r.manager->driver().isPortOpen());
}

TEST(CPBoardPort, NoPortTimesOutAndKeepsTrying)
{
    rig::RecordedErrors errors;
    CPBoardManager manager(kPort, errors, rig::fakeClock); // PC mode: nothing mapped, no reconnect
    EXPECT_FALSE(manager.driver().isPortOpen());
    EXPECT_TRUE(manager.isWaitingToStart()); // the port was missing at construction
    for (int i = 0; i < 130; ++i) {
        manager.update();
        rig::now() += 100;
    }
    EXPECT_TRUE(errors.has(CPBoardManager::kRowTimeout));
    sim::PanelBoardSim board(linkName("late"));
    win32SetComDevicePath(kPort + 3, board.devicePath().c_str());
    EXPECT_TRUE(rig::within([&] { return board.requestCount() >= 3; }, [&] {
        manager.update();
        rig::settle();
        rig::now() += 100;
    }));
    EXPECT_TRUE(manager.driver().isPortOpen());
    EXPECT_GE(board.requestCount(), 3u);
    win32ClearComDevicePaths();
}

} // namespace
