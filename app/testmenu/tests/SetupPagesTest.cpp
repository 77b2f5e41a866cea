// SETUP's commit against the backup bytes, and the clock and sound volume pages with stand-in devices.
#include "PageFixture.h"

#include <array>
#include <map>
#include <vector>

#include "cabinet/BackupSettingVersion.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_MenuSetup.h"
#include "testmenu/OPM_SetValueItem.h"
#include "testmenu/OPM_SettingPages.h"
#include "testmenu/OpmTest.h"

namespace {

using Fx = HostFixture;
using app::OPM_MenuSetup;

struct FakeDevices final : app::OPM_Devices {
    // SYSTEMTIME puts the weekday before the day, so this is Thursday 31 January 2013, 10:20:30.
    // The day of 31 matters: moving the month to February then leaves a date that does not exist.
    SYSTEMTIME clock{2013, 1, 4, 31, 10, 20, 30, 0};
    bool refuse = false;
    std::vector<SYSTEMTIME> writes;
    // Three cues are numbered 0 to 2, so stepping back from 0 must land on 2.
    std::uint16_t cues = 3;
    std::vector<std::pair<int, int>> plays; // cue, volume
    int stops = 0;
    void readClock(SYSTEMTIME& out) override { out = clock; }
    bool writeClock(const SYSTEMTIME& t) override
    {
        // Recorded before the refusal is looked at, so a refused write still appears in writes
        // while clock keeps its old value.
        writes.push_back(t);
        if (refuse)
            return false;
        clock = t;
        return true;
    }
    std::uint16_t soundCueCount() override { return cues; }
    void playSound(std::int32_t cue, std::uint8_t v) override { plays.emplace_back(cue, v); }
    void stopSounds() override { ++stops; }
    void setAllVolume(std::uint8_t percent) override { restored = percent; }
    // Starts at -1, which no std::uint8_t percent can equal, so a test can tell that setAllVolume
    // was not called.
    int restored = -1;
    app::IOBoardManager* ioBoard() override { return io; }
    app::CPBoardManager* cpBoard() override { return nullptr; }
    app::PlumaManager* cardReader() override { return pluma; }
    app::PlumaManager* pluma = nullptr;
    app::PanelManager* panel() override { return panelManager; }
    app::IOBoardManager* io = nullptr;
    app::PanelManager* panelManager = nullptr;
};

// Cabinet whose devices() hands out its own fake by reference. A test can therefore change the
// clock, the cue count or the refusal while a page is alive, and the page meets the new values at
// its next call.
struct DeviceCabinet : TestCabinet {
    using TestCabinet::TestCabinet;
    FakeDevices fake;
    app::OPM_Devices& devices() override { return fake; }
};

// Every byte of block 1, the five title setting blocks and Zephyr's meters, by block.
std::map<std::uint32_t, std::vector<std::uint8_t>> snapshot(app::BackupUserAppli& b)
{
    std::map<std::uint32_t, std::vector<std::uint8_t>> out;
    // Title t has its setting block at 7 + 5t, so title 4 is in block 27. Block 5 holds Zephyr's
    // meters. A block that getBlock does not deliver is left out of the map, which shows up as a
    // difference when two snapshots are compared.
    for (std::uint32_t i : {1u, 5u, 7u, 12u, 17u, 22u, 27u})
        if (app::BackupMemory* m = b.getBlock(i))
            out[i] = std::vector<std::uint8_t>(m->data(), m->data() + m->getSize());
    return out;
}

// Walks the real menus instead of building the page by hand. The cursor must stand on EXIT of the
// main menu on entry, since SETUP is found by counting four steps; a row added above it changes
// that count.
OPM_MenuSetup& enterSetup(Fx& fx)
{
    fx.press(Fx::kNext, 4); // EXIT -> SOFT METER ... SETUP
    fx.press(Fx::kDecide);
    fx.settle();
    auto* page = dynamic_cast<OPM_MenuSetup*>(fx.host.root().getTopMenu());
    EXPECT_NE(page, nullptr);
    return *page;
}

std::wstring label(app::OPM_Menu& m, const std::string& name) { return m.itemNamed(name)->getLabel(); }

// The expected bytes are the snapshot taken before the commit with the listed changes patched in,
// and whole blocks are compared. A byte written by mistake therefore fails the test just as a
// missing one does.
TEST(Setup, CommitWritesTheWorkingCopyToTheBackupBytes)
{
    // Each case edits the working copy, writes, and names the bytes the commit must change.
    struct Case {
        // The first letter goes into the cabinet's name, and the four cases begin with different
        // letters.
        const char* name;
        void (*edit)(app::SetupSettingRecord&);
        // Must hold four entries, because the loop below reads indexes 0 to 3; unused message
        // lines are given as empty strings.
        std::vector<std::wstring> lines; // MESSAGE-1..4 while asking
        // The two flags are separate: a title change needs the power cycle but leaves the meters
        // alone, while a payout ratio or free play change needs both.
        bool powerOff, metersCleared;
        std::vector<std::array<std::uint32_t, 3>> bytes; // block, offset, new value
    };
    const Case cases[] = {
        {"max bet only", [](app::SetupSettingRecord& r) { r.game[0][1] = 2; },
         {L"SETTING DATA WILL BE CHANGED", L"ARE YOU SURE?", L"", L""}, false, false, {{7, 1, 2}}},
        {"title only",
         [](app::SetupSettingRecord& r) {
             // In block 1 the title number lies at byte 98 and system[i] at 99 + i, so system[1]
             // is byte 100 here and system[8] is byte 107 in the free play case.
             r.selectedTitle = 2;
             r.system[1] = 4;
             r.extra[3] = 0x7F;
         },
         {L"SETTING DATA WILL BE CHANGED", L"AND YOU WILL BE REQUIRED TO POWER OFF-ON", L"ARE YOU SURE?", L""},
         true, false, {{1, 98, 2}, {1, 100, 4}, {1, 122, 0x7F}}},
        {"payout ratio of another title",
         [](app::SetupSettingRecord& r) {
             // Title 4 is not the selected one, yet changing its ratio still asks for the meter
             // clear, and the meters that get cleared are those of the title selected before the
             // write.
             r.game[4][0] = 1;
             r.medalBank[1] = 9;
             r.startupMode[0] = 1;
         },
         {L"SETTING DATA WILL BE CHANGED", L"SOFT METER WILL BE CLEARED", L"AND YOU WILL BE REQUIRED TO POWER OFF-ON",
          L"ARE YOU SURE?"},
         true, true, {{27, 0, 1}, {1, 109, 9}, {1, 110, 1}}},
        {"free play", [](app::SetupSettingRecord& r) { r.system[8] = 1; },
         {L"SETTING DATA WILL BE CHANGED", L"SOFT METER WILL BE CLEARED", L"AND YOU WILL BE REQUIRED TO POWER OFF-ON",
          L"ARE YOU SURE?"},
         true, true, {{1, 107, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCabinet cab(std::string("setup-") + c.name[0]);
        // A nonzero total bet has to be in place first; otherwise the check for eight zero bytes
        // after the clear would pass without any clear.
        TestCabinet::put64(cab.meter(0) + 16, 4242); // Zephyr, the title selected before the write
        Fx fx(cab);
        OPM_MenuSetup& setup = enterSetup(fx);
        // Taken after the page is entered, so the comparison covers the commit alone and not what
        // entering might store.
        const auto before = snapshot(*cab.backup());
        c.edit(fx.host.data().working);
        fx.press(Fx::kPrevious); // EXIT -> WRITE BACKUP RAM
        fx.press(Fx::kDecide);
        // Fatal on failure, because the labels and key presses that follow have their meaning only
        // in the Confirm state.
        ASSERT_EQ(setup.state(), OPM_MenuSetup::SetupState::Confirm);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(label(setup, "MESSAGE-" + std::to_string(n)), c.lines[std::size_t(n - 1)]) << n;
        // The question opens with the cursor on NO, so pressing decide twice in a row declines;
        // confirming takes a cursor move first.
        EXPECT_EQ(setup.getCursorIndex(), setup.findItem(" NO"));
        fx.press(Fx::kPrevious); // onto " YES"
        // One tick, so that the message is read on the very frame that starts the countdown and
        // still shows the full 5.0 seconds.
        fx.host.tick(Fx::kDecide);
        EXPECT_EQ(label(setup, "MESSAGE-5"), L"IT WILL BEGIN IN  5.0 SEC");
        EXPECT_EQ(snapshot(*cab.backup()), before) << "nothing is written before the countdown ends";
        // 149 and 1 make 150 ticks for 5.0 seconds, which is 30 ticks a second. One tick before
        // the end about 0.03 seconds remain, shown as 0.0, and the commit must come on the tick
        // after that.
        fx.settle(149);
        EXPECT_EQ(label(setup, "MESSAGE-5"), L"IT WILL BEGIN IN  0.0 SEC");
        fx.settle(1);
        EXPECT_EQ(setup.state(), c.powerOff ? OPM_MenuSetup::SetupState::PowerOff : OPM_MenuSetup::SetupState::Idle);
        EXPECT_EQ(label(setup, "MESSAGE-1"), L"SETTING DATA CHANGED");
        EXPECT_EQ(cab.errors()->isActive(6), c.powerOff); // the persistent set, not the test set
        // Starts as a copy of the old bytes, so whatever a case does not list is required to be
        // unchanged.
        auto expected = before;
        for (const auto& [block, offset, value] : c.bytes)
            expected[block][offset] = std::uint8_t(value);
        if (c.metersCleared) {
            // Only the previously selected title's meter and last-game blocks, and the clear time.
            auto after = snapshot(*cab.backup());
            EXPECT_EQ(std::vector<std::uint8_t>(after[5].begin() + 16, after[5].begin() + 24),
                      std::vector<std::uint8_t>(8, 0));
            // The rest of block 5 is taken over from the result, clear time included, so beyond
            // the eight bytes checked above its contents are not tested here. The other six blocks
            // are still compared in full.
            expected[5] = after[5];
        }
        EXPECT_EQ(snapshot(*cab.backup()), expected);
        if (c.powerOff) {
            // The cursor's mark stands on a line with a label (the tick no longer runs to move it).
            int marks = 0;
            for (int r = 0; r < 40; ++r) {
                bool mark = false, text = false;
                for (const auto& t : fx.row(r)) {
                    mark = mark || t.text == L"->";
                    // Blank texts do not count as a label, so a mark beside a row of spaces is
                    // reported too.
                    text = text || (t.text != L"->" && t.text.find_first_not_of(L' ') != std::wstring::npos);
                }
                // Adds at most one for a row, so marks counts rows that carry the cursor, not
                // texts drawn.
                marks += mark;
                EXPECT_TRUE(!mark || text) << "the cursor's mark on empty row " << r;
            }
            EXPECT_EQ(marks, 1);
            fx.press(Fx::kDecide | Fx::kNext);
            fx.press(Fx::kPrevious);
            EXPECT_EQ(fx.host.root().getTopMenu(), &setup) << "only a power cycle leaves";
        }
    }
}

// Goes as far as the first decide on WRITE BACKUP RAM. Refused cases then try to confirm anyway
// and must leave the backup and the credit as they were; accepted cases stop at the question,
// since the commit itself is tested above.
TEST(Setup, AWriteThatEmptiesTheCreditWaitsForThePlayersMedals)
{
    // Each such write empties the credit (the meter clear, the play-state reset after the restart); with
    // the player's medals on it the write is refused and nothing is stored. Free-play credit is no one's.
    struct Case {
        // Also compared by text in the loop, where "title by DEFAULT" gets a different starting
        // title. Renaming that case drops its preparation.
        const char* name;
        // Receives the working copy. The payout case adds one modulo 9, so level 8 becomes 0 and
        // the result differs from any starting level.
        void (*edit)(app::SetupSettingRecord&);
        // freePlayStored is the mode in the backup before the edit. It decides whose credit is in
        // the machine: turning free play off with credit present is allowed, turning it on is
        // refused.
        bool freePlayStored, refused;
    } const cases[] = {
        {"free play on", [](app::SetupSettingRecord& r) { r.system[8] = 1; }, false, true},
        {"payout ratio", [](app::SetupSettingRecord& r) { r.game[0][0] = std::uint8_t((r.game[0][0] + 1) % 9); }, false, true},
        {"title by DEFAULT", [](app::SetupSettingRecord& r) { r.selectedTitle = 0; }, false, true},
        {"max bet only", [](app::SetupSettingRecord& r) { r.game[0][1] = 2; }, false, false},
        {"free play off", [](app::SetupSettingRecord& r) { r.system[8] = 0; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCabinet cab(std::string("setup-credit-") + c.name[0] + c.name[5]);
        if (std::string(c.name) == "title by DEFAULT")
            cab.backup()->getBlock(1)->data()[98] = 2;
        cab.backup()->getBlock(1)->data()[107] = c.freePlayStored ? 1 : 0;
        // Credit goes in before the menus are built, so SETUP meets a machine that already holds
        // it.
        cab.backup()->common()->setCredits(5);
        const std::uint32_t credit = cab.backup()->common()->getCreditHundredths();
        // With no credit there would be nothing to refuse, and the refused cases would test
        // nothing.
        ASSERT_NE(credit, 0u);
        Fx fx(cab);
        OPM_MenuSetup& setup = enterSetup(fx);
        // Both copies are loaded again from the backup so that they start out equal and the case's
        // edit is the single difference between them.
        fx.host.data().stored = app::loadSetupSettings(*cab.backup());
        fx.host.data().working = fx.host.data().stored;
        const auto before = snapshot(*cab.backup());
        c.edit(fx.host.data().working);
        fx.press(Fx::kPrevious); // EXIT -> WRITE BACKUP RAM
        fx.press(Fx::kDecide);
        if (c.refused) {
            EXPECT_EQ(setup.state(), OPM_MenuSetup::SetupState::Idle);
            EXPECT_EQ(label(setup, "MESSAGE-1"), L"SETTINGS CANNOT BE CHANGED WHILE CREDITS ARE IN THE MACHINE");
            EXPECT_EQ(setup.itemNamed("MESSAGE-1")->getColor(), 0xFFFF0000u);
            EXPECT_TRUE(setup.itemNamed(" YES")->isDisabled());
            // These are the keys that would confirm if the question were open. The 200 ticks
            // outlast the 150 of the countdown, so a countdown running unseen would have written
            // by the time the bytes are compared.
            fx.press(Fx::kPrevious);
            fx.press(Fx::kDecide);
            fx.settle(200);
            EXPECT_EQ(snapshot(*cab.backup()), before);
            EXPECT_EQ(cab.backup()->common()->getCreditHundredths(), credit);
            EXPECT_FALSE(cab.errors()->isActive(6));
        } else {
            EXPECT_EQ(setup.state(), OPM_MenuSetup::SetupState::Confirm);
        }
    }
}

// Backs out in three ways: NO at the question, a key during the countdown, and DEFAULT followed by
// leaving the page. The first two keep the edit in the working copy; leaving drops it.
TEST(Setup, NoAndCancelWriteNothingAndKeepTheEdits)
{
    TestCabinet cab("setup-cancel");
    Fx fx(cab);
    OPM_MenuSetup& setup = enterSetup(fx);
    const auto before = snapshot(*cab.backup());
    const std::uint8_t original = fx.host.data().working.system[0];
    fx.host.data().working.system[0] = std::uint8_t(original + 1);
    fx.press(Fx::kPrevious);
    fx.press(Fx::kDecide);
    // No cursor move is needed, as the question opens on NO.
    fx.press(Fx::kDecide); // " NO"
    EXPECT_EQ(setup.state(), OPM_MenuSetup::SetupState::Idle);
    EXPECT_EQ(setup.getCursorIndex(), setup.findItem("WRITE BACKUP RAM"));
    EXPECT_TRUE(setup.itemNamed(" NO")->isDisabled());
    fx.press(Fx::kDecide);
    fx.press(Fx::kPrevious);
    fx.press(Fx::kDecide); // " YES"
    // 60 of the 150 ticks pass, so the cancel arrives in the middle of the countdown. The 200
    // ticks after it cover the remaining 90 with room to spare.
    fx.settle(60);
    fx.press(Fx::kNext); // cancels
    EXPECT_EQ(setup.state(), OPM_MenuSetup::SetupState::Idle);
    fx.settle(200);
    EXPECT_EQ(snapshot(*cab.backup()), before);
    EXPECT_EQ(fx.host.data().working.system[0], original + 1);
    // The page re-marks on return from a sub-page; SYSTEM SETTING stays cyan, the rest white.
    setup.onCoExit();
    EXPECT_EQ(setup.itemNamed("SYSTEM SETTING")->getColor(), 0xFF00FFFFu);
    EXPECT_EQ(setup.itemNamed("GAME SETTING")->getColor(), 0xFFFFFFFFu);
    // DEFAULT then leaving and coming back: the backup still holds what it held.
    fx.press(Fx::kPrevious, 2);
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext, 2);
    fx.press(Fx::kDecide); // EXIT
    enterSetup(fx);
    EXPECT_EQ(snapshot(*cab.backup()), before);
    // Entering again brings back the value from the backup, so unsaved edits last no longer than
    // the visit to SETUP.
    EXPECT_EQ(fx.host.data().working.system[0], original);
}

TEST(Setup, ExtraSettingOnlyInDebugModeAndTheGuideStays)
{
    for (bool debug : {false, true}) {
        TestCabinet cab(debug ? "setup-debug" : "setup-nodebug");
        // Set before the fixture is built, so that it already holds when the page decides which
        // links to offer.
        cab.debug = debug;
        Fx fx(cab);
        OPM_MenuSetup& setup = enterSetup(fx);
        EXPECT_EQ(setup.findLinkItem("EXTRA SETTING") >= 0, debug);
        // Count and last index are the same in both modes, so dropping the link must not shift the
        // rows behind it. Index 32 is the last of the 33.
        EXPECT_EQ(setup.getItemCount(), 33);
        EXPECT_EQ(setup.getItem(32)->getName(), "GUIDE ITEM");
    }
}

TEST(SettingPages, TogglesEditTheirBytesUndoActsOnThePageOnly)
{
    constexpr std::uint32_t kPress = 0x20 | (1u << 13); // held and newly pressed, as the root delivers it
    TestCabinet cab("setting-pages");
    Fx fx(cab);
    OPM_MenuSetup& setup = enterSetup(fx);
    app::SetupSettingRecord& w = fx.host.data().working;
    // A copy, not a reference like w, so it stays a fixed point of comparison while the page
    // edits.
    const app::SetupSettingRecord stored = fx.host.data().stored;
    w.selectedTitle = 3; // an edit of another page
    app::OPM_SystemSetting page(cab);
    // The page is driven by hand, outside the menus, but with the fixture's root as owner it edits
    // the same working record that w refers to.
    page.setOwner(&fx.host.root());
    page.onEnter();
    page.setCursorAt(page.findItem("FREE PLAY MODE"));
    page.onTick(kPress); // the toggle moves to its next choice
    EXPECT_EQ(w.system[8], stored.system[8] == 0 ? 1 : 0);
    EXPECT_EQ(page.itemNamed("FREE PLAY MODE")->getColor(), 0xFF00FFFFu);
    page.onTick(kPress); // and back: white again
    EXPECT_EQ(w.system[8], stored.system[8]);
    // The colour follows the comparison with the stored value, not the fact that the row was
    // touched: two presses on a toggle of two choices end where they began.
    EXPECT_EQ(page.itemNamed("FREE PLAY MODE")->getColor(), 0xFFFFFFFFu);
    // A third press leaves the row changed again, so that UNDO has something to restore.
    page.onTick(kPress);
    page.setCursorAt(page.findItem("UNDO"));
    page.onTick(kPress);
    EXPECT_EQ(0, std::memcmp(w.system, stored.system, 9));
    EXPECT_EQ(w.selectedTitle, 3) << "UNDO restores this page's bytes only";
    setup.onCoExit();
    EXPECT_EQ(setup.itemNamed("SELECT GAME SETTING")->getColor(), 0xFF00FFFFu);
    EXPECT_EQ(setup.itemNamed("SYSTEM SETTING")->getColor(), 0xFFFFFFFFu);
}

TEST(DateTimeSetting, ClampsDayRuleAndWritesTheCabinetClock)
{
    DeviceCabinet cab("clock");
    Fx fx(cab);
    app::OPM_DateTimeSetting page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    auto* month = static_cast<app::OPM_ToggleValueItem*>(page.itemNamed("MONTH"));
    auto* day = static_cast<app::OPM_ToggleValueItem*>(page.itemNamed("DAY"));
    month->setValue(2);
    // setValue alone is not enough to imitate the operator: the changed flag tells the next onTick
    // to take the new value over into the page's time.
    month->setChanged(1);
    page.onTick(0);
    // 31 January moved to February falls back to day 1, not to the 28th, and the DAY row must
    // follow the page's own time.
    EXPECT_EQ(page.working().wDay, 1);
    EXPECT_EQ(day->getValue(), 1);
    EXPECT_FALSE(day->setValue(29)) << "February 2013 has 28 days";

    page.setCursorAt(page.findItem("WRITE BACKUP RAM"));
    page.onTick(0x20);
    page.onTick(0x20);
    ASSERT_EQ(cab.fake.writes.size(), 2u);
    EXPECT_EQ(cab.fake.writes[1].wMonth, 2);
    EXPECT_EQ(cab.fake.writes[1].wSecond, 30); // the page's time does not run
    EXPECT_EQ(page.itemNamed("WRITE RESULT")->getLabel(), L"");

    cab.fake.refuse = true;
    page.onTick(0x20);
    EXPECT_EQ(page.itemNamed("WRITE RESULT")->getLabel(), L"CLOCK WRITE FAILED");
    EXPECT_EQ(page.itemNamed("WRITE RESULT")->getColor(), 0xFFFF0000u);

    // Years outside 2000 to 2099 go to the nearest end of the range as a whole date: one second
    // before 2000 shows as 2000/01/01, and the first day of 2100 as 2099/12/31.
    for (auto [read, shown] : {std::pair{SYSTEMTIME{1999, 12, 5, 31, 23, 59, 59, 0}, L"2000/01/01"},
                               std::pair{SYSTEMTIME{2100, 1, 5, 1, 0, 0, 0, 0}, L"2099/12/31"}}) {
        cab.fake.clock = read;
        // Entering again makes the page read the clock anew; changing the fake alone would leave
        // the old time on the page.
        page.onEnter();
        page.onTick(0);
        const std::wstring v = static_cast<OpmStringItem*>(page.itemNamed("SETTING DATE & TIME"))
                                   ->getDisplayText();
        EXPECT_NE(v.find(shown), std::wstring::npos) << std::string(v.begin(), v.end());
    }
}

// The preview line names the weekday of the date being set, whatever day the clock was read on.
TEST(DateTimeSetting, ThePreviewGivesTheWeekdayOfTheDateBeingSet)
{
    DeviceCabinet cab("clock-weekday");
    Fx fx(cab);
    cab.fake.clock = SYSTEMTIME{2026, 12, 2, 29, 10, 0, 0, 0}; // a Tuesday
    app::OPM_DateTimeSetting page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    const struct {
        int year, month, day;
        const wchar_t* shown;
    } cases[] = {{2027, 12, 29, L"2027/12/29(WED)"}, {2028, 2, 29, L"2028/02/29(TUE)"}, {2099, 12, 31, L"2099/12/31(THU)"}};
    for (const auto& c : cases) {
        // Year, month, then day, with a tick after each, because the days allowed depend on the
        // other two. From 2028/02/29 the year 2099 has no such day, so the day drops to 1,
        // December follows, and 31 is then accepted.
        for (auto [name, value] : {std::pair{"YEAR", c.year}, std::pair{"MONTH", c.month}, std::pair{"DAY", c.day}}) {
            auto* item = static_cast<app::OPM_ToggleValueItem*>(page.itemNamed(name));
            ASSERT_TRUE(item->setValue(value)) << name;
            item->setChanged(1);
            page.onTick(0);
        }
        const std::wstring v =
            static_cast<OpmStringItem*>(page.itemNamed("SETTING DATE & TIME"))->getDisplayText();
        EXPECT_NE(v.find(c.shown), std::wstring::npos) << std::string(v.begin(), v.end());
    }
}

TEST(SoundVolumeSetting, StepsWrapsClampsAndEmptyCueList)
{
    DeviceCabinet cab("volume");
    Fx fx(cab);
    cab.backup()->settingVersion()->setSoundVolume(98);
    app::OPM_SoundVolumeSetting page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    auto decide = [&](const char* name) {
        page.setCursorAt(page.findItem(name));
        page.onTick(0x20);
    };
    // Changing the number also plays the new cue at once, at the trial volume, which is still the
    // stored 98.
    decide("PREV SOUND No.");
    EXPECT_EQ(page.soundNumber(), 2); // from 0 to the last cue
    ASSERT_EQ(cab.fake.plays.size(), 1u);
    EXPECT_EQ(cab.fake.plays[0], std::make_pair(2, 98));
    decide("VOLUME[+]");
    // From 98 the volume must stop at 100 however often plus is pressed.
    decide("VOLUME[+]");
    EXPECT_EQ(page.trialVolume(), 100);
    decide("WRITE BACKUP RAM");
    EXPECT_EQ(cab.backup()->getBlock(1)->data()[118], 100);
    decide("UNDO");
    // UNDO goes back to the 98 read on entry even though 100 has been written since. The row turns
    // cyan because the trial volume now differs from the backup.
    EXPECT_EQ(page.trialVolume(), 98);
    EXPECT_EQ(page.itemNamed("VOLUME[+]")->getColor(), 0xFF00FFFFu);

    cab.fake.cues = 0;
    cab.fake.plays.clear();
    app::OPM_SoundVolumeSetting empty(cab);
    empty.setOwner(&fx.host.root());
    empty.onEnter();
    // With no cues, stepping back must not compute 0 - 1 as an index, and stepping forward must
    // not wrap by a count of zero; the number stays 0 and nothing is played.
    for (const char* name : {"SOUND No.", "PREV SOUND No.", "NEXT SOUND No.", "PLAY"}) {
        empty.setCursorAt(empty.findItem(name));
        empty.onTick(0x20);
        EXPECT_EQ(empty.soundNumber(), 0) << name;
    }
    EXPECT_TRUE(cab.fake.plays.empty());

    // SOUND TEST: the same rows without UNDO and WRITE; its volume never reaches the backup.
    cab.fake.cues = 3;
    app::OPM_SoundTest test(cab);
    test.setOwner(&fx.host.root());
    test.onEnter();
    EXPECT_LT(test.findItem("UNDO"), 0);
    EXPECT_EQ(test.trialVolume(), 100);
    test.setCursorAt(test.findItem("VOLUME[-]"));
    test.onTick(0x20);
    test.setCursorAt(test.findItem("PREV SOUND No."));
    test.onTick(0x20);
    // One minus step takes 100 to 95, and the cue is played at that trial volume.
    EXPECT_EQ(cab.fake.plays.back(), std::make_pair(2, 95));
    test.onExit();
    // Leaving puts the cabinet's volume back to 100, so the trial value of 95 does not outlive the
    // page.
    EXPECT_EQ(cab.fake.restored, 100);
    EXPECT_EQ(cab.backup()->getBlock(1)->data()[118], 100);
    // 65536 is what would be shown if 0 - 1 wrapped to 65535 in 16 bits and was then counted from
    // one.
    EXPECT_EQ(static_cast<OpmCursorStringItem*>(empty.itemNamed("SOUND No."))->getDisplayText().find(L"65536"),
              std::wstring::npos);
}

} // namespace
