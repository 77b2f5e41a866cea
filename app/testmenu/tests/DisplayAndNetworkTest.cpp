// DISPLAY TEST's patterns as drawn, and NETWORK TEST's chains: scripted checks and the medal-bank checks over loopback.
#include "PageFixture.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "cabinet/NetworkMonitor.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_MenuDisplayTest.h"
#include "testmenu/OPM_NetworkTest.h"

namespace {

using Fx = HostFixture;
using Net = app::OPM_NetworkTest;

// The host with both screens recorded, opened on DISPLAY TEST.
struct DisplayFixture {
    // Declaration order matters here: the host takes the cabinet and both draw targets, so it is
    // built after them and destroyed before them.
    TestCabinet cab{"display"};
    app::OPM_DrawTargetRecording main, upper;
    app::OPM_Host host{cab, &main, &upper};
    // The walk to DISPLAY TEST counts rows, five down in the first menu and four down in the next.
    // A row added above either entry sends every test built on this fixture to another page.
    DisplayFixture()
    {
        host.tick(0);
        press(Fx::kNext, 5); // TEST
        press(Fx::kDecide);
        press(Fx::kNext, 4); // DISPLAY TEST
        press(Fx::kDecide);
    }
    // Each press is one tick with the bits down and one with none, so repeats reach the host as
    // separate presses and not as one held button.
    void press(std::uint32_t bits, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            host.tick(bits);
            host.tick(0);
        }
    }
    // The pattern's value gives its row: the cursor needs value + 1 steps from where the page
    // opens, so a pattern of value 2 takes three. Both targets are cleared after the last tick,
    // which leaves exactly one render in the recordings.
    void open(std::uint32_t pattern)
    {
        press(Fx::kNext, int(pattern) + 1);
        press(Fx::kDecide);
        host.tick(0);
        main.clear();
        upper.clear();
        host.render({});
    }
};

TEST(DisplayTest, PatternsOnBothScreensAtTheScreensSize)
{
    // A rectangle is recorded as left, top, right, bottom and colour, the edges being coordinates
    // and not sizes. The sums spell out the make-up: the cross hatch has 16 + 1 rows and 20 + 1
    // columns, 38 lines, and the colour bar one backdrop plus 32 columns of 4 bands, 129
    // rectangles.
    struct Case {
        std::uint32_t pattern;
        std::size_t rects, lines;
        std::vector<std::int64_t> first; // the first rectangle
    } cases[] = {
        {app::OPM_MenuDisplayTestSub::White, 1, 0, {0, 0, 1280, 1024, 0xFFFFFFFF}},
        {app::OPM_MenuDisplayTestSub::Black, 1, 0, {0, 0, 1280, 1024, 0xFF000000}},
        {app::OPM_MenuDisplayTestSub::Red, 1, 0, {0, 0, 1280, 1024, 0xFFFF0000}},
        {app::OPM_MenuDisplayTestSub::Green, 1, 0, {0, 0, 1280, 1024, 0xFF00FF00}},
        {app::OPM_MenuDisplayTestSub::Blue, 1, 0, {0, 0, 1280, 1024, 0xFF0000FF}},
        {app::OPM_MenuDisplayTestSub::GrayBar, 8, 0, {0, 1, 1280, 128 + 1, 0xFFFFFFFF}},
        {app::OPM_MenuDisplayTestSub::CrossHatch, 1, 16 + 1 + 20 + 1, {0, 0, 1280, 1024, 0xFF000000}},
        {app::OPM_MenuDisplayTestSub::ColorBar, 1 + 32 * 4, 4, {0, 0, 1280, 1024, 0xFF000000}},
    };
    for (const Case& c : cases) {
        // A new fixture for each pattern, because open() counts its steps from the cursor's
        // starting row.
        DisplayFixture fx;
        fx.open(c.pattern);
        SCOPED_TRACE(c.pattern);
        // This one must stop the test on a mismatch, since the next check indexes the first
        // rectangle.
        ASSERT_EQ(fx.main.rects.size(), c.rects);
        EXPECT_EQ(fx.main.rects[0], c.first);
        EXPECT_EQ(fx.main.lines.size(), c.lines);
        EXPECT_EQ(fx.upper.rects, fx.main.rects);
        EXPECT_EQ(fx.upper.lines, fx.main.lines);
        // The colour bar is exempt because it draws its own ruler, labels and exit guide; on the
        // other patterns a text may hold nothing but spaces.
        for (const auto& t : fx.main.texts) // nothing of the menu over the pattern, no title line
            EXPECT_TRUE(c.pattern == app::OPM_MenuDisplayTestSub::ColorBar || t.text.find_first_not_of(L' ') == std::wstring::npos)
                << std::string(t.text.begin(), t.text.end());
    }
}

TEST(DisplayTest, CrossHatchGreyBandsAndColourRamps)
{
    {
        DisplayFixture fx;
        fx.open(app::OPM_MenuDisplayTestSub::CrossHatch);
        // Sets drop repeated positions, so this part checks where the lines lie, while the test
        // above checks how many were drawn.
        std::set<std::int64_t> rows, columns;
        for (const auto& l : fx.main.lines) {
            EXPECT_EQ(l[4], 0xFFFFFFFF);
            // Equal y at both ends means a horizontal line, filed by its y; the rest are filed by
            // their x.
            if (l[1] == l[3])
                rows.insert(l[1]);
            else
                columns.insert(l[0]);
        }
        // The closing lines at 1024 and 1280 lie off the 64-pixel grid, which starts at 1, so they
        // are listed apart from the loops.
        std::set<std::int64_t> wantRows{1024}, wantColumns{1280};
        for (int k = 0; k < 16; ++k)
            wantRows.insert(1 + 64 * k);
        for (int k = 0; k < 20; ++k)
            wantColumns.insert(1 + 64 * k);
        EXPECT_EQ(rows, wantRows);
        EXPECT_EQ(columns, wantColumns);
        EXPECT_EQ(*rows.rbegin(), 1024);
        // These are the last lines on the grid: 1 + 64 * 15 = 961 and 1 + 64 * 19 = 1217.
        EXPECT_TRUE(rows.count(961) && columns.count(1217));
    }
    {
        DisplayFixture fx;
        fx.open(app::OPM_MenuDisplayTestSub::GrayBar);
        // The levels follow 255 * (7 - k) / 7 rounded down: k = 1 gives 218.57 and so 218, k = 5
        // gives 72.86 and so 72.
        const int levels[] = {255, 218, 182, 145, 109, 72, 36, 0};
        for (int k = 0; k < 8; ++k) {
            const auto& r = fx.main.rects[std::size_t(k)];
            EXPECT_EQ(r[1], 1 + 128 * k);
            // The bands keep the offset of 1 from the top edge, so the last one ends at 1 + 128 *
            // 8 = 1025, one past the screen's height of 1024.
            EXPECT_EQ(r[3], 1 + 128 * (k + 1));
            // The multiplication copies the level into red, green and blue: 218 is 0xDA and gives
            // 0xFFDADADA.
            EXPECT_EQ(r[4], 0xFF000000 | levels[k] * 0x010101);
        }
    }
    DisplayFixture fx;
    fx.open(app::OPM_MenuDisplayTestSub::ColorBar);
    // Column 1 and column 31: levels 7 and 247, red, green, blue and grey bands of a sixth each.
    const std::int64_t h = 1024 / 6, c = 640 / 32;
    // Index 0 is the backdrop and each column adds four rectangles, so column 1 starts at index 5.
    // With h = 170 and c = 20 its red band runs from (340, 170) to (360, 340).
    const auto& one = fx.main.rects[1 + 4 * 1];
    EXPECT_EQ(one, (std::vector<std::int64_t>{320 + c, h, 320 + 2 * c, 2 * h, 0xFF070000}));
    // Column 31 starts at index 125, the last four of the 129 rectangles, in the order red, green,
    // blue, grey.
    const auto* last = &fx.main.rects[1 + 4 * 31];
    EXPECT_EQ(last[0][4], 0xFFF70000);
    EXPECT_EQ(last[1][4], 0xFF00F700);
    EXPECT_EQ(last[2][4], 0xFF0000F7);
    EXPECT_EQ(last[3][4], 0xFFF7F7F7);
    // The grey band ends at 5 * 170 = 850: the four bands fill the second to the fifth sixth of
    // the height, leaving room for the ruler above and the guide below.
    EXPECT_EQ(last[3][3], 5 * h);
    std::vector<std::wstring> ruler;
    bool labels = false, guide = false;
    for (const auto& t : fx.main.texts) {
        // The ruler is picked out by its height alone, 170 - 50 = 120, and its marks must have
        // been drawn in ascending order to match the list below.
        if (t.y == h - 50)
            ruler.push_back(t.text);
        // The flags gather over all texts, so the label and the guide may be drawn in any order.
        // GREEN belongs at y = 340, where the green band starts.
        labels |= t.text == L"GREEN" && t.x == 220 && t.y == 2 * h;
        guide |= t.text == L"PRESS RESET OR TEST BUTTON TO EXIT" && t.x == (1280 - 340) / 2 && t.y == 5 * h + 40;
    }
    EXPECT_EQ(ruler, (std::vector<std::wstring>{L"0", L"1", L"2", L"3"}));
    EXPECT_TRUE(labels);
    EXPECT_TRUE(guide);
}

TEST(DisplayTest, AnyOfTheFourButtonsLeavesAndTheTitleLineComesBack)
{
    for (const std::uint32_t bits : {0x20u, 0x10u}) { // TEST or START; SERVICE or SELECT 5
        DisplayFixture fx;
        // The decide that opens the pattern is still held when it starts: the page stays.
        fx.press(Fx::kNext, int(app::OPM_MenuDisplayTestSub::Red) + 1);
        // Ticks without a release in between, unlike press(), so the new page sees a button that
        // was already down when it opened.
        for (int i = 0; i < 5; ++i)
            fx.host.tick(Fx::kDecide);
        fx.host.tick(0);
        auto* page = dynamic_cast<app::OPM_MenuDisplayTestSub*>(fx.host.root().getTopMenu());
        ASSERT_NE(page, nullptr);
        // The pattern page has to clear the header flag itself, or the title line would be drawn
        // over the pattern; leaving must set it again, as checked further down.
        EXPECT_EQ(fx.host.data().header, 0);
        EXPECT_EQ(fx.cab.guidePattern, 5u);
        fx.host.tick(0x04); // other buttons do nothing
        fx.host.tick(0);
        EXPECT_EQ(fx.host.root().getTopMenu(), page);
        fx.press(bits);
        fx.host.tick(0);
        // After the leave the old pointer is only compared, not followed.
        EXPECT_NE(fx.host.root().getTopMenu(), page) << bits;
        EXPECT_EQ(fx.host.data().header, 1);
        bool titleLine = false;
        // Clearing first makes sure that a title line found below comes from the render after the
        // leave.
        fx.main.clear();
        fx.host.render({});
        for (const auto& t : fx.main.texts)
            titleLine |= t.y == 36 && t.x == 20;
        EXPECT_TRUE(titleLine);
    }
}

// Network checks scripted per frame: the statuses answer what the test sets.
struct NetCabinet : TestCabinet, app::OPM_Devices {
    explicit NetCabinet(const std::string& name) : TestCabinet(name) {}
    // The cabinet hands itself out as its devices, so the page under test gets its answers from
    // the fields below.
    app::OPM_Devices& devices() override { return *this; }
    void readClock(SYSTEMTIME&) override {}
    bool writeClock(const SYSTEMTIME&) override { return false; }
    std::uint16_t soundCueCount() override { return 0; }
    void playSound(std::int32_t, std::uint8_t) override {}
    void stopSounds() override {}
    app::IOBoardManager* ioBoard() override { return nullptr; }
    app::CPBoardManager* cpBoard() override { return nullptr; }
    app::PanelManager* panel() override { return nullptr; }
    app::PlumaManager* cardReader() override { return nullptr; }

    bool isCardServerCheckPassed() override { return cardServer; }
    // The comma operator counts the start and then reports success, so a start is not refused
    // here.
    bool startMedalBankDnsQuery() override { return ++dnsStarts, true; }
    int medalBankDnsStatus() override { return dns; }
    bool startMedalBankConnectCheck() override { return ++connectStarts, true; }
    int medalBankConnectStatus() override { return connect; }
    void requestMedalBankLinkCheck() override { ++linkRequests; }
    int medalBankLinkCheckResult() override { return link; }

    bool cardServer = false;
    // For the name and the connection 1 is a pass, while 2 keeps the page waiting until its
    // time-out. For the link 0 means no check was made, 1 pending, 2 passed and 3 failed. With
    // these defaults no check passes.
    int dns = 2, connect = 2, link = 0;
    // The counts show how far a chain got: a step behind a failed one must leave its count at 0.
    int dnsStarts = 0, connectStarts = 0, linkRequests = 0;
};

struct NetPage {
    Fx fx;
    Net page;
    explicit NetPage(TestCabinet& cab) : fx(cab), page(cab)
    {
        // The page is not opened through the host's menus, so the owner is set by hand and
        // onEnter() called before the first tick.
        page.setOwner(&fx.host.root());
        page.onEnter();
    }
    std::wstring value(const char* row) const
    {
        // The cast is unchecked, so the name must be that of a string row on the page.
        return static_cast<OpmStringItem*>(page.itemNamed(row))->getValue();
    }
    void start(const char* test)
    {
        // The cursor is put straight on the row, so the single tick that follows starts the test,
        // and frames counted afterwards count from that tick.
        page.setCursorAt(page.findItem(test));
        page.onTick(0x20 | (1u << 13));
    }
    // Ticks until the page is idle again; the frames it took.
    int run(int limit = 2000)
    {
        // A page that is idle already gives 0, and a chain that does not end gives the limit
        // instead of hanging the test.
        int n = 0;
        while (page.state() != Net::Idle && n < limit) {
            page.onTick(0);
            ++n;
        }
        return n;
    }
};

TEST(NetworkTest, CardServerCheckBlinksThenTimesOutInPcMode)
{
    NetCabinet cab("net-pc");
    NetPage p(cab);
    EXPECT_EQ(cab.guidePattern, 4u);
    for (const char* row : {"LINE 5", "LINE 7", "LINE 8", "LINE 9"})
        EXPECT_EQ(p.value(row), L"N/A") << row;
    p.start("TEST1");
    EXPECT_EQ(p.page.state(), Net::CardServer);
    std::vector<bool> shown;
    for (int i = 0; i < 300; ++i) {
        p.page.onTick(0);
        shown.push_back(p.value("LINE 5") == L"CHECK");
        // EXIT must be locked from the first frame of the chain, so it is looked at once, on the
        // first pass.
        if (i == 0) {
            EXPECT_TRUE(p.page.itemNamed("EXIT")->isDisabled());
        }
    }
    // Shown for 15 of every 30 frames, counted from the frame the chain started.
    for (int i : {0, 13, 29, 43, 299})
        EXPECT_TRUE(shown[std::size_t(i)]) << i;
    // Entry i is frame i + 1 of the chain, and the text shows while that number modulo 30 is below
    // 15: entry 13 is frame 14, shown; entry 14 is frame 15, hidden; entry 29 is frame 30, shown
    // again.
    for (int i : {14, 28, 44})
        EXPECT_FALSE(shown[std::size_t(i)]) << i;
    p.page.onTick(0); // the 300th frame of waiting
    EXPECT_EQ(p.value("LINE 5"), L"BAD");
    // The verdict is on the row one tick before the page goes idle, and EXIT is free again after
    // that tick.
    EXPECT_EQ(p.run(), 1);
    EXPECT_FALSE(p.page.itemNamed("EXIT")->isDisabled());
    EXPECT_EQ(p.value("LINE 7"), L"N/A");

    cab.cardServer = true; // the service reported the check passed
    // Second run on the same page: the earlier BAD must be replaced, and a pass is taken on the
    // first tick, without sitting out the wait.
    p.start("TEST1");
    p.page.onTick(0);
    EXPECT_EQ(p.value("LINE 5"), L"GOOD");
}

TEST(NetworkTest, MedalBankChainStopsAtTheFirstFailureAndWaitsOnAPendingLink)
{
    struct Case {
        int dns, connect, link;
        std::wstring dnsRow, connectRow, linkRow;
        int dnsStarts, connectStarts, linkRequests;
    } cases[] = {
        {2, 1, 2, L"BAD", L"N/A", L"N/A", 1, 0, 0},
        {1, 2, 2, L"GOOD", L"BAD", L"N/A", 1, 1, 0},
        {1, 1, 3, L"GOOD", L"GOOD", L"BAD", 1, 1, 1},
        {1, 1, 0, L"GOOD", L"GOOD", L"BAD", 1, 1, 1}, // no check was made
        {1, 1, 2, L"GOOD", L"GOOD", L"GOOD", 1, 1, 1},
    };
    for (const Case& c : cases) {
        // A new cabinet for each case, so the start counts begin at 0.
        NetCabinet cab("net-mb");
        cab.dns = c.dns;
        cab.connect = c.connect;
        cab.link = c.link;
        NetPage p(cab);
        p.start("TEST2");
        const int frames = p.run();
        SCOPED_TRACE(frames);
        EXPECT_EQ(p.value("LINE 7"), c.dnsRow);
        EXPECT_EQ(p.value("LINE 8"), c.connectRow);
        EXPECT_EQ(p.value("LINE 9"), c.linkRow);
        EXPECT_EQ(p.value("LINE 5"), L"N/A");
        EXPECT_EQ(cab.dnsStarts, c.dnsStarts);
        EXPECT_EQ(cab.connectStarts, c.connectStarts);
        EXPECT_EQ(cab.linkRequests, c.linkRequests);
        // A name or connection that does not pass costs the whole wait, so such a chain takes at
        // least 301 frames. A link result of 3 or 0 gets no such minimum, only the one frame that
        // any chain needs.
        EXPECT_GE(frames, c.dns == 2 || c.connect == 2 ? 301 : 1);
    }

    // A pending link check is waited for well past the time-out, with the cursor kept on TEST2.
    NetCabinet cab("net-pending");
    cab.dns = cab.connect = 1;
    cab.link = 1;
    NetPage p(cab);
    p.start("TEST2");
    // A press of next on every other tick counts as a new press each time, so the cursor would
    // wander off TEST2 if the running chain did not hold it.
    for (int i = 0; i < 1000; ++i)
        p.page.onTick(i % 2 ? 0 : (Fx::kNext | opm_bit::kNext));
    EXPECT_EQ(p.page.state(), Net::MedalBankLink);
    EXPECT_EQ(p.page.getCursorIndex(), p.page.findItem("TEST2"));
    // The answer comes in only now, and the chain must still take it and finish with GOOD.
    cab.link = 2;
    p.run();
    EXPECT_EQ(p.value("LINE 9"), L"GOOD");
    EXPECT_FALSE(p.page.itemNamed("TEST1")->isDisabled());

    // Leaving during a chain and coming back starts from idle with every row N/A.
    p.start("TEST2");
    p.page.onTick(0);
    // onEnter() is called in mid-chain without onExit(), so the entry itself has to reset the
    // state and the rows.
    p.page.onEnter();
    EXPECT_EQ(p.page.state(), Net::Idle);
    EXPECT_EQ(p.value("LINE 9"), L"N/A");
}

// The medal bank's name and reachability checked for real against loopback: the name
// resolved by the system's resolver, the reachability probe sent over ICMP.
struct LoopbackCabinet : NetCabinet {
    explicit LoopbackCabinet(const std::string& name) : NetCabinet(name) {}
    // The wait happens inside the start call, so by the page's next look at the status the answer
    // is normally there.
    bool startMedalBankDnsQuery() override
    {
        resolver.start(host);
        settle();
        return true;
    }
    // Address 0 stands for an unresolved name and is reported as 2, which the page waits on until
    // its time-out.
    int medalBankDnsStatus() override { return resolver.getAddress() != 0 ? 1 : 2; }
    bool startMedalBankConnectCheck() override
    {
        // Without an address there is nothing to probe, so the start is refused.
        if (resolver.getAddress() == 0)
            return false;
        connectCheck.start(resolver.getAddress());
        settle();
        return true;
    }
    int medalBankConnectStatus() override { return connectCheck.isReachable() ? 1 : 2; }
    // A frame waits for the answers that are on their way, so the page's frame time-outs do not
    // depend on the machine's speed.
    void settle()
    {
        // At most 5000 rounds with a sleep of 1 ms each, so at least five seconds; after that it
        // returns without an answer and the status calls report 2.
        for (int i = 0; i < 5000; ++i) {
            resolver.update();
            connectCheck.update();
            // State 2 of the resolver and any state but 0 of the probe count as busy. The
            // condition on i forces four rounds of updates, so a state read before a request got
            // going is not mistaken for its end.
            if (resolver.getState() != 2 && connectCheck.getState() == 0 && i > 2)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const std::string host = "localhost";
    app::DNSResolveMedalBank resolver;
    app::CheckConnectMedalBank connectCheck;
};

TEST(NetworkTest, MedalBankNameAndReachabilityOverLoopback)
{
    // Opened only to learn whether this user may use raw ICMP sockets, which often takes extra
    // rights; without them the test is skipped and does not fail.
    const int raw = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (raw < 0)
        GTEST_SKIP() << "no raw ICMP socket for this user";
    ::close(raw);
    LoopbackCabinet cab("net-loopback");
    // The link check is not run over loopback: its result stays scripted as passed, so the chain
    // can reach its end.
    cab.link = 2;
    cab.settle(); // brings the resolver up
    NetPage p(cab);
    p.start("TEST2");
    p.run();
    // inet_addr gives the address in network byte order, so the resolver has to hold it in that
    // order too.
    EXPECT_EQ(cab.resolver.getAddress(), inet_addr("127.0.0.1"));
    EXPECT_EQ(p.value("LINE 7"), L"GOOD");
    EXPECT_EQ(p.value("LINE 8"), L"GOOD");
    EXPECT_EQ(p.value("LINE 9"), L"GOOD");
}

} // namespace
