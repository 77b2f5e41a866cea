// The working-copy page family: the titles' GAME SETTING pages, the lock lines, EXTRA and STARTUP MODE SETTING.
#include "PageFixture.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_MenuSetup.h"
#include "testmenu/OPM_SettingPages.h"

namespace {

using Fx = HostFixture;
// The two bits are 8 places apart, bit 5 for held and bit 13 for newly pressed, which makes 0x2020
// together.
constexpr std::uint32_t kPress = 0x20 | (1u << 13); // held and newly pressed, as the root delivers it

// Drives one page directly, without walking the menus to it. The fixture supplies the host and its
// data, the page edits the working copy there, and the accessors let a test look at both copies
// and at single rows.
struct Page {
    // Declared before the page because members are built in this order and destroyed in reverse.
    // The maker therefore runs with the host present, and the page goes before the host does.
    Fx fx;
    std::unique_ptr<app::OPM_WorkingCopyPage> page;
    // The page is built once the host (and its text converter) exists, as the test mode builds it.
    template <class Make>
    Page(TestCabinet& cab, Make make) : fx(cab), page(make())
    {
        // The owner comes first, so that onEnter already runs on a page attached to the root whose
        // host holds the settings.
        page->setOwner(&fx.host.root());
        page->onEnter();
    }
    app::SetupSettingRecord& working() { return fx.host.data().working; }
    app::SetupSettingRecord& stored() { return fx.host.data().stored; }
    OpmItem* item(const char* name) { return page->itemNamed(name); }
    // An unchecked cast: the name must belong to a toggle row, and a missing or different row is
    // not detected here.
    OpmToggleItem* toggle(const char* name) { return static_cast<OpmToggleItem*>(item(name)); }
    void decideOn(const char* name)
    {
        // Puts the cursor straight on the row instead of stepping to it, then delivers a single
        // press. findItem gives a negative index for an unknown name, so the name has to exist on
        // the page.
        page->setCursorAt(page->findItem(name));
        page->onTick(kPress);
    }
};

TEST(GameSetting, EachTitleEditsItsSixBytesWithItsChoicesAndDefaults)
{
    // One line per title: the number of choices in three toggles, the single maximum bet, and the
    // six default bytes. The first byte is the index of the payout choice, so title 4 starts at 5
    // of its 12.
    const struct {
        std::uint32_t title;
        std::size_t payout, minBet, creditRate;
        std::wstring maxBet;
        std::uint8_t defaults[6];
    } titles[] = {
        {0, 9, 1, 5, L"100", {3, 0, 0, 1, 3, 0}}, {1, 9, 1, 5, L"125", {3, 0, 0, 1, 3, 0}},
        {2, 9, 1, 4, L"80", {3, 0, 0, 1, 3, 0}},  {3, 9, 2, 1, L"100", {3, 0, 0, 0, 0, 0}},
        {4, 12, 1, 4, L"50", {5, 0, 0, 1, 3, 0}},
    };
    for (const auto& t : titles) {
        SCOPED_TRACE(t.title);
        TestCabinet cab("game-setting");
        Page p(cab, [&] { return static_cast<app::OPM_WorkingCopyPage*>(app::makeGameSettingPage(cab, t.title)); });
        EXPECT_EQ(p.page->title().getLabel(), L"GAME SETTING");
        EXPECT_EQ(p.toggle("PAYOUT RATIO SETTING")->getChoices().size(), t.payout);
        EXPECT_EQ(p.toggle("MIN BET CREDITS")->getChoices().size(), t.minBet);
        EXPECT_EQ(p.toggle("CREDIT RATE SETTING")->getChoices().size(), t.creditRate);
        EXPECT_EQ(p.toggle("MAX BET CREDITS")->getChoices(), std::vector<std::wstring>{t.maxBet});
        EXPECT_TRUE(p.item("MAX BET CREDITS")->isDisabled()) << "a single choice cannot be selected";
        // The same rule from the other side: only title 3 has two minimum bets, so only there is
        // the row open.
        EXPECT_EQ(p.item("MIN BET CREDITS")->isDisabled(), t.minBet == 1);
        EXPECT_EQ(p.page->getCursorIndex(), p.page->findItem("EXIT"));
        EXPECT_EQ(cab.guidePattern, 2u);

        // Another title's bytes and the stored copy are left alone; the last choice wraps to the first.
        const app::SetupSettingRecord before = p.working();
        // The byte is set to the last index, 8 for a title with nine choices, so that one press
        // has to wrap to 0. onEnter is called again to make the rows take up the byte written
        // behind their back.
        p.working().game[t.title][0] = std::uint8_t(t.payout - 1);
        p.page->onEnter();
        p.decideOn("PAYOUT RATIO SETTING");
        EXPECT_EQ(p.working().game[t.title][0], 0);
        // A row is white while its byte equals the stored one and cyan when it differs. The stored
        // byte is read here rather than assumed.
        EXPECT_EQ(p.item("PAYOUT RATIO SETTING")->getColor(), p.stored().game[t.title][0] == 0 ? 0xFFFFFFFFu : 0xFF00FFFFu);
        // Changes a second row too, so DEFAULT has more than one byte to put back.
        p.decideOn("DOUBLE UP TRY LIMIT CREDITS");
        p.decideOn("DEFAULT");
        EXPECT_EQ(0, std::memcmp(p.working().game[t.title], t.defaults, 6));
        for (std::uint32_t other = 0; other < 5; ++other)
            if (other != t.title) {
                EXPECT_EQ(0, std::memcmp(p.working().game[other], before.game[other], 6)) << other;
            }
        // Moves byte 3 off the default just written, 1 to 0 or for title 3 from 0 to 1, so UNDO
        // has a difference to remove. Afterwards the rows must be white again, since nothing
        // differs from the stored copy.
        p.working().game[t.title][3] ^= 1;
        p.decideOn("UNDO");
        EXPECT_EQ(0, std::memcmp(p.working().game[t.title], p.stored().game[t.title], 6));
        for (const char* row : {"PAYOUT RATIO SETTING", "DOUBLE UP GAME", "CREDIT RATE SETTING"})
            EXPECT_EQ(p.item(row)->getColor(), 0xFFFFFFFFu) << row;
    }
}

// Which pages lock on what, with the line, the guide and the lamps they show, and input limited to leaving.
TEST(SettingLocks, LineGuideLampsAndOnlyExitWhileLocked)
{
    // A cabinet whose devices are inert apart from the medal bank's busy answer, which each case
    // sets. The boards, panel and card reader are null, so the pages under test must manage
    // without them.
    struct LiveBusy : TestCabinet {
        using TestCabinet::TestCabinet;
        struct Devices : app::OPM_Devices {
            void readClock(SYSTEMTIME&) override {}
            bool writeClock(const SYSTEMTIME&) override { return false; }
            std::uint16_t soundCueCount() override { return 0; }
            void playSound(std::int32_t, std::uint8_t) override {}
            void stopSounds() override {}
            app::IOBoardManager* ioBoard() override { return nullptr; }
            app::CPBoardManager* cpBoard() override { return nullptr; }
            app::PanelManager* panel() override { return nullptr; }
            app::PlumaManager* cardReader() override { return nullptr; }
            bool isMedalBankBusy() override { return busy; }
            bool busy = false;
        } fake;
        app::OPM_Devices& devices() override { return fake; }
    };
    // The reason for a lock that a case sets up. Its number also appears in the failure trace.
    enum Cause { GameInPlay, Credits, CreditHundredths, CreditsFreePlay, BankBusy, Nothing };
    // Each case names the page, the cause, the text expected on the lock line, and a row whose
    // change proves that an unlocked page can be edited. SYSTEM with credits and SELECT GAME with
    // credits in free play are the cases where a condition is present but must not lock.
    const struct {
        const char* page;
        Cause cause;
        std::wstring line;
        const char* editable;
    } cases[] = {
        {"SYSTEM", GameInPlay, L"SETTINGS CANNOT BE CHANGED WHILE A GAME IS IN PLAY", "FREE PLAY MODE"},
        {"SYSTEM", Credits, L"", "FREE PLAY MODE"},
        {"SELECT GAME", Credits, L"SETTINGS CANNOT BE CHANGED WHILE CREDITS ARE IN THE MACHINE", "SELECT GAME"},
        {"SELECT GAME", CreditHundredths, L"SETTINGS CANNOT BE CHANGED WHILE CREDITS ARE IN THE MACHINE", "SELECT GAME"},
        {"SELECT GAME", CreditsFreePlay, L" ", "SELECT GAME"},
        {"SELECT GAME", GameInPlay, L"SETTINGS CANNOT BE CHANGED WHILE A GAME IS IN PLAY", "SELECT GAME"},
        {"MEDAL BANK", BankBusy, L"SETTINGS CANNOT BE CHANGED WHILE A MEDAL BANK IS IN USE", "MEDAL BANK SETTING"},
        {"MEDAL BANK", Nothing, L" ", "MEDAL BANK SETTING"},
        {"EXTRA", GameInPlay, L"SETTINGS CANNOT BE CHANGED WHILE A GAME IS IN PLAY", "HOPPER MIN PULSE TIME"},
        {"GAME", GameInPlay, L"SETTINGS CANNOT BE CHANGED WHILE A GAME IS IN PLAY", "DOUBLE UP GAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.cause));
        LiveBusy cab("setting-locks");
        // The cause is put in place before the page is built, because the colour of the lock line
        // is decided at building and not on entry.
        cab.operationMode = c.cause != GameInPlay;
        cab.fake.busy = c.cause == BankBusy;
        if (c.cause == Credits || c.cause == CreditsFreePlay)
            cab.backup()->common()->setCredits(500);
        if (c.cause == CreditHundredths)
            cab.backup()->common()->addCreditHundredths(3); // less than one medal left after pay-outs
        // Free play is switched on on top of the 500 credits, and the same credits that lock
        // SELECT GAME otherwise must then leave it open.
        if (c.cause == CreditsFreePlay)
            cab.backup()->settingVersion()->data()[107] = 1;
        const std::string page = c.page;
        // The return type is spelled out because the branches return pointers to different
        // classes, from which a lambda could not deduce one type.
        Page p(cab, [&]() -> app::OPM_WorkingCopyPage* {
            if (page == "SYSTEM")
                return new app::OPM_SystemSetting(cab);
            if (page == "SELECT GAME")
                return new app::OPM_SelectGameSetting(cab);
            if (page == "MEDAL BANK")
                return new app::OPM_MedalBankSetting(cab);
            if (page == "EXTRA")
                return new app::OPM_ExtraSetting(cab);
            return static_cast<app::OPM_WorkingCopyPage*>(app::makeGameSettingPage(cab, 0));
        });
        // An unlocked page shows an empty line or a single space, depending on the page, so
        // anything longer than one character means locked.
        const bool locked = c.line.size() > 1;
        EXPECT_EQ(p.item("BLANK-3")->getLabel(), c.line);
        EXPECT_EQ(p.item("BLANK-3")->getColor(), locked ? 0xFFFF0000u : 0xFFFFFFFFu);
        auto* guide = static_cast<OpmGuideItem*>(p.item("GUIDE ITEM"));
        // Both guide rows are joined with a bar so that one comparison also checks which row the
        // text is on. A game in play puts the exit text on the second row, the other causes put it
        // on the first.
        EXPECT_EQ(guide->getLabel() + L"|" + guide->getSecondText(),
                  !locked ? L"PRESS RESET BUTTON TO SELECT|PRESS TEST BUTTON TO ENTER"
                  : c.cause == GameInPlay ? L" |PRESS TEST BUTTON TO EXIT"
                                          : L"PRESS TEST BUTTON TO EXIT| ");
        EXPECT_EQ(cab.guidePattern, locked ? 1u : 2u);
        const std::int32_t exit = p.page->findItem("EXIT");
        // The next check only means something if the cursor begins on EXIT, so the test stops
        // otherwise.
        ASSERT_EQ(p.page->getCursorIndex(), exit);
        p.page->onTick(opm_bit::kNext);
        // Compares two truths, so one line covers both outcomes: locked keeps the cursor on EXIT,
        // unlocked must let it move.
        EXPECT_EQ(p.page->getCursorIndex() == exit, locked) << "the cursor stays on EXIT";
        if (!locked) {
            const app::SetupSettingRecord before = p.working();
            p.decideOn(c.editable);
            // Compares the whole record, so the case need not know which byte its row edits.
            EXPECT_NE(std::memcmp(&before, &p.working(), sizeof before), 0);
        }
    }
}

TEST(SettingLocks, CreditsPaidOutUnlockAtTheNextTickButTheLineStaysUntilEnteredAgain)
{
    TestCabinet cab("credits-lock");
    Page p(cab, [&] { return new app::OPM_SelectGameSetting(cab); });
    // The page was built without credits, so it took the unlocked colour. Entering it now finds
    // the credits and changes the text but not the colour.
    cab.backup()->common()->setCredits(100); // after the page was built
    p.page->onEnter();
    EXPECT_EQ(p.item("BLANK-3")->getLabel(), L"SETTINGS CANNOT BE CHANGED WHILE CREDITS ARE IN THE MACHINE");
    EXPECT_EQ(p.item("BLANK-3")->getColor(), 0xFFFFFFFFu) << "red only when built locked";
    const std::int32_t exit = p.page->findItem("EXIT");
    p.page->onTick(opm_bit::kNext);
    EXPECT_EQ(p.page->getCursorIndex(), exit);
    cab.backup()->common()->setCredits(0);
    // The lock is worked out anew on each tick: the first press after the credits are gone already
    // moves the cursor.
    p.page->onTick(opm_bit::kNext);
    EXPECT_NE(p.page->getCursorIndex(), exit);
    EXPECT_EQ(p.item("BLANK-3")->getLabel(), L"SETTINGS CANNOT BE CHANGED WHILE CREDITS ARE IN THE MACHINE");
    // Only entering the page writes the line again, which is when the old warning disappears.
    p.page->onEnter();
    EXPECT_EQ(p.item("BLANK-3")->getLabel(), L" ");
}

TEST(ExtraSetting, PulseTimesPastTheListAndTheCalibrationPoints)
{
    TestCabinet cab("extra");
    Page p(cab, [&] { return new app::OPM_ExtraSetting(cab); });
    p.page->onTick(0);
    std::vector<std::string> order;
    for (std::int32_t i = 0; i < p.page->getItemCount(); ++i)
        order.push_back(p.page->getItem(i)->getName());
    // Takes the names at indices 1 to 11 and leaves out item 0. The order matters, as it is the
    // order of the rows on the page.
    const std::vector<std::string> head(order.begin() + 1, order.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{"HOPPER MIN PULSE TIME", "HOPPER MAX PULSE TIME",
                                              "TOUCH PANEL CALIB POINT1", "TOUCH PANEL CALIB POINT2",
                                              "TOUCH PANEL CALIB POINT3", "TOUCH PANEL CALIB POINT4",
                                              "TOUCH PANEL CALIB POINT5", "BLANK-1", "UNDO", "DEFAULT", "BLANK-2"}));
    EXPECT_EQ(p.page->findItem("GUIDE ITEM"), 32); // on the row of every page's guide
    // The default maximum, byte 50, lies past the last choice (98 ms): shown as 98, kept, not marked.
    EXPECT_EQ(p.working().extra[0], 50);
    const std::wstring shown = p.toggle("HOPPER MAX PULSE TIME")->getDisplayText();
    EXPECT_EQ(shown.substr(shown.size() - 2), L"98");
    EXPECT_EQ(p.item("HOPPER MAX PULSE TIME")->getColor(), 0xFFFFFFFFu);
    p.decideOn("HOPPER MAX PULSE TIME"); // wraps from the last choice
    EXPECT_EQ(p.working().extra[0], 0);
    p.decideOn("DEFAULT");
    // DEFAULT writes the raw byte 50 again, not the index of the last choice that is shown for it.
    EXPECT_EQ(p.working().extra[0], 50);
    EXPECT_EQ(p.toggle("HOPPER MIN PULSE TIME")->getIndex(), 5);
    // Each coordinate is padded to five places, which is why a space follows the bracket.
    EXPECT_EQ(static_cast<OpmStringItem*>(p.item("TOUCH PANEL CALIB POINT1"))->getValue(), L"( 8172, 8326)");
    // Each point takes four bytes after the two pulse times, so point 5 starts at 2 + 4 * 4 = 18.
    // Low byte first, FE FF reads as 0xFFFE, which is -2 only if the value is treated as signed.
    p.working().extra[18] = 0xFE; // point 5's x: -2
    p.working().extra[19] = 0xFF;
    p.page->onTick(0);
    EXPECT_EQ(static_cast<OpmStringItem*>(p.item("TOUCH PANEL CALIB POINT5"))->getValue(), L"(   -2, 1220)");
    EXPECT_EQ(p.item("TOUCH PANEL CALIB POINT5")->isSelectable(), false);
}

TEST(StartupModeSetting, RestartWarningAndNoGuide)
{
    TestCabinet cab("startup");
    cab.operationMode = false; // never locked
    Page p(cab, [&] { return new app::OPM_StartupModeSetting(cab); });
    EXPECT_LT(p.page->findItem("GUIDE ITEM"), 0);
    // Raised by one before each comparison, so the five rows must follow BLANK-2 directly and in
    // this order.
    std::int32_t at = p.page->findItem("BLANK-2");
    for (const char* name : {"BLANK-3", "BLANK-4", "WARNING-1", "WARNING-2", "BLANK-5"})
        EXPECT_EQ(p.page->findItem(name), ++at) << name;
    // Both ends of the Japanese text are checked, the four spaces with the first character and the
    // closing full stop, so a cut or badly converted string is noticed.
    const std::wstring warning = static_cast<OpmStringItem*>(p.item("WARNING-1"))->getValue();
    EXPECT_EQ(warning.substr(0, 5), L"    \u5909");
    EXPECT_EQ(warning.back(), L'\u3002');
    // Byte 7 is not the one the toggle changes, so it shows that DEFAULT clears all eight bytes
    // and not just the first.
    p.working().startupMode[7] = 9;
    p.decideOn("STARTUP MODE SETTING");
    EXPECT_EQ(p.working().startupMode[0], 1);
    p.decideOn("DEFAULT");
    for (std::uint8_t b : p.working().startupMode)
        EXPECT_EQ(b, 0);
}

// Every page's DEFAULT against the items' own defaults, written out here from the settings'
// list rather than taken from the code: each page puts its part back, and only its part.
TEST(SettingDefaults, EachPageWritesEveryItemsOwnDefault)
{
    const std::vector<std::uint8_t> system = {0, 9, 3, 0, 1, 1, 5, 0, 0};
    // Two pulse times, maximum before minimum, then ten 16-bit coordinates with the low byte
    // first: EC 1F is 0x1FEC, or 8172.
    const std::vector<std::uint8_t> extra = {50, 5,    0xEC, 0x1F, 0x86, 0x20, 0x68, 0x10, 0xEA, 0x2F, 0xE4, 0x2F,
                                             0x20, 0x3C, 0x01, 0x3D, 0x1D, 0x10, 0x47, 0x03, 0xC4, 0x04};
    // The offset and the length of the defaults mark the part of the record that belongs to the
    // page.
    const struct {
        const char* page;
        std::size_t at;
        std::vector<std::uint8_t> defaults;
    } cases[] = {
        {"SYSTEM", offsetof(app::SetupSettingRecord, system), system},
        {"SELECT GAME", offsetof(app::SetupSettingRecord, selectedTitle), {0}},
        {"MEDAL BANK", offsetof(app::SetupSettingRecord, medalBank), {0, 1}}, // SATELLITE ID ranges 1..99
        {"STARTUP MODE", offsetof(app::SetupSettingRecord, startupMode), std::vector<std::uint8_t>(8, 0)},
        {"EXTRA", offsetof(app::SetupSettingRecord, extra), extra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TestCabinet cab("defaults");
        const std::string page = c.page;
        Page p(cab, [&]() -> app::OPM_WorkingCopyPage* {
            if (page == "SYSTEM")
                return new app::OPM_SystemSetting(cab);
            if (page == "SELECT GAME")
                return new app::OPM_SelectGameSetting(cab);
            if (page == "MEDAL BANK")
                return new app::OPM_MedalBankSetting(cab);
            if (page == "STARTUP MODE")
                return new app::OPM_StartupModeSetting(cab);
            return new app::OPM_ExtraSetting(cab);
        });
        auto* w = reinterpret_cast<std::uint8_t*>(&p.working());
        // 0x2A occurs in none of the default lists, so a byte that still holds it was not written,
        // and a byte that should have been reset cannot match by chance.
        std::memset(w, 0x2A, sizeof(app::SetupSettingRecord)); // an edited copy, every byte off its default
        p.decideOn("DEFAULT");
        for (std::size_t i = 0; i < sizeof(app::SetupSettingRecord); ++i) {
            // Bytes outside the page's part must keep the fill. For STARTUP MODE, for example, the
            // eight bytes from its offset become 0 and the ninth stays 0x2A.
            const bool mine = i >= c.at && i < c.at + c.defaults.size();
            EXPECT_EQ(w[i], mine ? c.defaults[i - c.at] : 0x2A) << "byte " << i;
        }
    }
}

TEST(SettingDefaults, SetupsDefaultPutsEveryItemsDefaultIntoTheWholeCopy)
{
    TestCabinet cab("setup-defaults");
    Fx fx(cab);
    // This page is reached through the menus, unlike the others, so the host itself creates it and
    // makes it the top menu.
    fx.press(Fx::kNext, 4); // EXIT -> SOFT METER ... SETUP
    fx.press(Fx::kDecide);
    fx.settle();
    // The cast doubles as a check that the walk ended on the setup page. It gives null for another
    // page, and the assertion stops the test before the pointer is used.
    auto* setup = dynamic_cast<app::OPM_MenuSetup*>(fx.host.root().getTopMenu());
    ASSERT_NE(setup, nullptr);
    app::SetupSettingRecord& w = fx.host.data().working;
    // Fills the copy after the page has been opened, so whatever opening did to it cannot hide a
    // byte that DEFAULT misses.
    std::memset(&w, 0x2A, sizeof w);
    setup->setCursorAt(setup->findItem("DEFAULT"));
    setup->onTick(kPress);
    EXPECT_EQ(w.selectedTitle, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(w.system, w.system + 9), (std::vector<std::uint8_t>{0, 9, 3, 0, 1, 1, 5, 0, 0}));
    EXPECT_EQ(w.medalBank[0], 0);
    EXPECT_EQ(w.medalBank[1], 1);
    EXPECT_EQ(std::vector<std::uint8_t>(w.startupMode, w.startupMode + 8), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(w.extra[0], 50);
    EXPECT_EQ(w.extra[1], 5);
    const std::int16_t points[10] = {8172, 8326, 4200, 12266, 12260, 15392, 15617, 4125, 839, 1220};
    // The shift binds tighter than the or, so the high byte is moved up before the two are joined.
    // For i = 4 the bytes are 10 and 11, E4 2F, which gives 12260.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(std::int16_t(w.extra[2 + 2 * i] | w.extra[3 + 2 * i] << 8), points[i]) << i;
    // Titles 0 to 2 share one set of defaults. Title 3 differs in bytes 3 and 4, and title 4 only
    // in its payout index, 5 instead of 3.
    const std::uint8_t slot[6] = {3, 0, 0, 1, 3, 0}, regent[6] = {3, 0, 0, 0, 0, 0}, deca[6] = {5, 0, 0, 1, 3, 0};
    const std::uint8_t* games[5] = {slot, slot, slot, regent, deca};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(0, std::memcmp(w.game[t], games[t], 6)) << "title " << t;
}

} // namespace
