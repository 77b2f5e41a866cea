// The game's pages against known backup contents: what they draw, where, and what the clears change.
#include "PageFixture.h"

#include <tuple>

#include "testmenu/OPM_MenuClearBackupData.h"
#include "testmenu/OPM_TextConverter.h"
#include "testmenu/OpmTest.h"

namespace {

using Fx = HostFixture;

TEST(TopMenu, LinksInOrderGuideOnRow33AndExitLeavesTheTestSet)
{
    TestCabinet cab("top");
    {
        Fx fx(cab);
        EXPECT_EQ(cab.guidePattern, 2u);
        EXPECT_EQ(fx.at(12, 12), L"SOFT METER"); // rows from 10: title, blank, then the links
        EXPECT_EQ(fx.at(13, 12), L"GROSS METER");
        EXPECT_EQ(fx.at(17, 12), L"CLEAR BACKUP DATA");
        EXPECT_EQ(fx.at(19, 10), L"->"); // the cursor starts on EXIT
        EXPECT_EQ(fx.at(19, 12), L"EXIT");
        // Title (2 rows) and 31 lines before the guide's empty row: its texts on rows 44 and 45.
        const auto guide = fx.row(44);
        ASSERT_EQ(guide.size(), 1u);
        EXPECT_EQ(guide[0].text, L"PRESS RESET BUTTON TO SELECT");
        EXPECT_EQ(guide[0].x, (1280 - 10 * 28) / 2);
        cab.errors()->raise(8);
        EXPECT_TRUE(cab.errors()->isTestActive(8));
        EXPECT_FALSE(cab.errors()->isActive(8));
        fx.press(Fx::kDecide);
        EXPECT_EQ(fx.host.tick(0), 0);
        EXPECT_EQ(cab.pulseClears, 1);
        cab.errors()->raise(9);
        EXPECT_TRUE(cab.errors()->isActive(9));
    }
}

// The header above the menus: the title's name, the clock right-aligned by its length, the main
// board's line and, in debug test mode only, "DEBUG TEST MODE" at the foot.
TEST(TopMenu, TheHeaderLinesAndTheirPlaces)
{
    TestCabinet cab("header");
    Fx fx(cab);
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        fx.screen.clear();
        app::SystemMenuHeader header;
        header.dateTime = "2026/12/17(THU) 20:50:46"; // 24 characters
        header.mainBoardLine = "MAIN ID    PCMD-00000000000"; // 27 characters
        header.debugTestMode = debug;
        fx.host.render(header);
        std::vector<std::tuple<int, int, std::wstring>> headerTexts;
        for (const auto& t : fx.screen.texts)
            if (t.color == 0xFF00FFFFu && (t.y == 36 || t.y == 72 || t.y == 1024 - 54))
                headerTexts.emplace_back(t.x, t.y, t.text);
        std::vector<std::tuple<int, int, std::wstring>> expected = {
            {20, 36, L"Zephyr PROGRESSIVE"},
            {1280 - (24 * 5 + 15) * 2, 36, L"2026/12/17(THU) 20:50:46"},
            {1280 - (27 + 3) * 10, 72, L"MAIN ID    PCMD-00000000000"},
        };
        if (debug)
            expected.emplace_back(20, 1024 - 54, L"DEBUG TEST MODE");
        EXPECT_EQ(headerTexts, expected);
    }
}

TEST(GrossMeter, FiguresOfTheBackupMetersAndTheUnescapedHeader)
{
    TestCabinet cab("gross");
    TestCabinet::put64(cab.meter(0) + 16, 1234567); // TOTAL BET, hundredths
    TestCabinet::put64(cab.meter(0) + 24, 1111100); // TOTAL WIN
    TestCabinet::put64(cab.meter(1) + 16, 1000000000000ull);
    TestCabinet::put64(cab.meter(1) + 24, 500000000000ull);
    Fx fx(cab);
    fx.press(Fx::kNext, 2);  // EXIT -> SOFT METER -> GROSS METER
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext);     // EXIT -> GROSS INCOME DATA
    fx.press(Fx::kDecide);
    fx.settle();
    EXPECT_EQ(cab.guidePattern, 1u);
    EXPECT_EQ(fx.at(12, 40), L"   BET MEDALS    WIN MEDALS          P/O%");
    EXPECT_EQ(fx.at(13, 10), L"Zephyr PROGRESSIVE");
    EXPECT_EQ(fx.at(13, 40), L"     12345.67      11111.00         89.99"); // cut, not rounded
    EXPECT_EQ(fx.at(14, 40), L"9999999999.00 5000000000.00         50.00"); // clamped, ratio of the real meters
    EXPECT_EQ(fx.at(15, 40), L"         0.00          0.00          0.00");
    EXPECT_EQ(fx.at(19, 40), L"9999999999.00 5000011111.00");
    // No cursor line and no EXIT on screen (EXIT is drawn black); TEST goes back to GROSS METER.
    for (int r = 10; r < 56; ++r)
        for (const auto& t : fx.row(r)) {
            if (t.text == L"->" || t.text == L"EXIT") {
                EXPECT_EQ(t.color, 0xFF000000u);
            }
        }
    fx.press(Fx::kDecide);
    fx.settle();
    EXPECT_EQ(fx.at(12, 12), L"GROSS INCOME DATA");
}

TEST(MaintenanceData, SecurityCountersElapsedTimesAndTroubleCounts)
{
    TestCabinet cab("maintenance");
    app::BackupSysMeter& sys = *cab.backup()->sysMeter();
    sys.set32(0, 7);
    sys.set64(76, std::uint64_t(TestCabinet::kNow - (86400 + 2 * 3600 + 3 * 60 + 4)));
    cab.errors()->raise(8); // outside the test mode: counted in block 2
    Fx fx(cab);
    fx.press(Fx::kNext, 3); // MAINTENANCE DATA
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext); // SECURITY DATA
    fx.press(Fx::kDecide);
    fx.settle();
    EXPECT_EQ(fx.at(10, 0).empty(), true);
    EXPECT_EQ(fx.at(12, 10), L"POWER ON TIMES");
    EXPECT_EQ(fx.at(12, 50), L"                7");
    EXPECT_EQ(fx.at(19, 50), L"                -"); // never powered on in this backup
    EXPECT_EQ(fx.at(25, 50), L"   1D 02H 03M 04S");
    fx.press(Fx::kDecide); // the only page: back to MAINTENANCE DATA
    fx.settle();
    fx.press(Fx::kNext); // the cursor stayed on SECURITY DATA: TROUBLE DATA
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext, 2); // TROUBLE COUNT
    fx.press(Fx::kDecide);
    fx.settle();
    // Rows from 12: header, blank, then slot k at 14 + 3(k - 1); error row 8 is slot 9 of page 1.
    EXPECT_EQ(fx.at(12, 10), L"       CODE  NAME                                      COUNT");
    EXPECT_EQ(fx.at(38, 10), L"# 9    3100  I/O Board Communication Timeout.");
    EXPECT_EQ(fx.at(39, 60), L"         1");
}

// Records kept by earlier builds may still hold a card's access code: the page says only whether one is
// there, never its bytes.
TEST(MaintenanceData, MedalBankTroubleLogMasksTheAccessCode)
{
    TestCabinet cab("mbtrouble");
    app::BackupSysMeter& sys = *cab.backup()->sysMeter();
    app::MedalBankRecord without;
    without.time = std::uint64_t(TestCabinet::kNow - 60);
    without.values[0] = 250;
    sys.pushMedalBankHistory(without);
    app::MedalBankRecord with = without;
    for (int i = 0; i < 16; ++i)
        with.accessCode[i] = std::uint8_t(0x11 * i + 1);
    sys.pushMedalBankHistory(with); // entry #1, the newest
    Fx fx(cab);
    fx.press(Fx::kNext, 3); // MAINTENANCE DATA
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext, 2); // TROUBLE DATA
    fx.press(Fx::kDecide);
    fx.press(Fx::kNext, 3); // MEDAL BANK TROUBLE LOG
    fx.press(Fx::kDecide);
    fx.settle();
    // Seven rows a slot from row 12; the access code is the third, its value in column 30.
    EXPECT_EQ(fx.at(14, 40), L"xxxx-xxxx-xxxx-xxxx-xxxx");
    EXPECT_EQ(fx.at(16, 40), L"250");
    EXPECT_EQ(fx.at(21, 40), L"0000-0000-0000-0000-0000");
}

TEST(ClearBackupData, MeterClearClearsOnlyTheSelectedTitlesMetersAfterTheCountdown)
{
    TestCabinet cab("meterclear");
    TestCabinet::put64(cab.meter(0) + 32, 5);
    TestCabinet::put64(cab.meter(1) + 32, 9);
    cab.backup()->common()->setCredits(500);
    ASSERT_NE(cab.backup()->common()->getCreditHundredths(), 0u);
    Fx fx(cab);
    fx.press(Fx::kPrevious, 2); // EXIT -> VERSION INFO -> CLEAR BACKUP DATA
    fx.press(Fx::kDecide);
    fx.press(Fx::kPrevious, 3); // EXIT -> ALL CLEAR -> ... -> METER CLEAR
    fx.press(Fx::kDecide);
    fx.settle();
    // The cursor starts on NO; YES, then SERVICE cancels.
    fx.press(Fx::kPrevious);
    fx.press(Fx::kDecide);
    EXPECT_EQ(fx.row(14)[0].text, L"IT WILL BEGIN IN  5.0 SEC");
    fx.press(Fx::kNext);
    EXPECT_EQ(fx.row(14)[0].text, L"CANCELED");
    std::uint64_t medals = 0;
    std::memcpy(&medals, cab.meter(0) + 32, 8);
    EXPECT_EQ(medals, 5u);
    // Now through: 150 ticks after the decide the clear runs.
    fx.press(Fx::kPrevious);
    fx.host.tick(Fx::kDecide);
    for (int i = 0; i < 149; ++i)
        fx.host.tick(0);
    EXPECT_EQ(fx.row(14)[0].text, L"IT WILL BEGIN IN  0.0 SEC");
    std::memcpy(&medals, cab.meter(0) + 32, 8);
    EXPECT_EQ(medals, 5u);
    fx.host.tick(0);
    std::memcpy(&medals, cab.meter(0) + 32, 8);
    EXPECT_EQ(medals, 0u);
    std::memcpy(&medals, cab.meter(1) + 32, 8);
    EXPECT_EQ(medals, 9u);
    EXPECT_EQ(cab.backup()->common()->getCreditHundredths(), 0u);
    EXPECT_EQ(cab.backup()->sysMeter()->get64(76), std::uint64_t(TestCabinet::kNow));
    EXPECT_EQ(fx.row(12)[0].text, L"CLEARED");
    EXPECT_EQ(cab.guidePattern, 1u);
    fx.press(Fx::kDecide); // TEST leaves through the invisible EXIT
    fx.settle();
    EXPECT_EQ(fx.at(12, 12), L"METER CLEAR");
}

TEST(ClearBackupData, AllClearRaisesTheManualClearIntoThePersistentSetAndLocks)
{
    TestCabinet cab("allclear");
    Fx fx(cab);
    fx.press(Fx::kPrevious, 2);
    fx.press(Fx::kDecide);
    fx.press(Fx::kPrevious);
    fx.press(Fx::kDecide);
    fx.settle();
    fx.press(Fx::kPrevious);
    fx.host.tick(Fx::kDecide);
    for (int i = 0; i < 150; ++i)
        fx.host.tick(0);
    EXPECT_TRUE(cab.errors()->isActive(7));
    EXPECT_EQ(cab.backup()->sysMeter()->errorCount(7), 1u);
    EXPECT_EQ(cab.backup()->sysMeter()->troubleLog(0).row, 7u);
    cab.errors()->raise(9); // the test set again afterwards
    EXPECT_FALSE(cab.errors()->isActive(9));
    fx.press(Fx::kDecide, 3); // no button does anything any more
    fx.settle();
    EXPECT_EQ(fx.row(12)[0].text, L"CLEARED");
    EXPECT_EQ(fx.row(13)[0].text, L"PLEASE POWER OFF-ON TO NEW SETTINGS");
    EXPECT_EQ(fx.row(13)[0].color, 0xFFFF0000u);
}

TEST(ClearBackupData, NoLeavesWithoutClearing)
{
    TestCabinet cab("no");
    cab.backup()->common()->setCredits(300);
    const std::uint32_t credit = cab.backup()->common()->getCreditHundredths();
    ASSERT_NE(credit, 0u);
    Fx fx(cab);
    fx.press(Fx::kPrevious, 2);
    fx.press(Fx::kDecide);
    fx.press(Fx::kPrevious, 3);
    fx.press(Fx::kDecide);
    fx.settle();
    fx.press(Fx::kDecide); // on NO
    fx.settle();
    EXPECT_EQ(fx.at(12, 12), L"METER CLEAR");
    EXPECT_EQ(cab.backup()->common()->getCreditHundredths(), credit);
}

TEST(TextConverter, Cp932LengthAndInvalidInput)
{
    app::OPM_TextConverter conv([](std::uint32_t id) -> const char* {
        static const std::string kLong(300, 'x');
        return id == 1 ? kLong.c_str() : id == 2 ? "\x83\x41\x83\x4e" : id == 3 ? "\x81" : nullptr;
    });
    std::wstring out = L"old";
    conv.loadText(out, 1);
    EXPECT_EQ(out.size(), 254u);
    conv.loadText(out, 2);
    EXPECT_EQ(out, L"\u30a2\u30af");
    conv.loadText(out, 3);
    EXPECT_EQ(out, L"");
    conv.loadText(out, 4);
    EXPECT_EQ(out, L"");
    conv.convertText(out, "\x83");
    EXPECT_EQ(out, L"");
    std::string mb = "keep";
    conv.toMultiByte(mb, L"\u30a2");
    EXPECT_EQ(mb, "\x83\x41");
    app::OPM_TextConverter table;
    table.loadText(out, 3201);
    EXPECT_EQ(out, L"   BET MEDALS    WIN MEDALS          P/O%%"); // the string table keeps the printf form
    EXPECT_EQ(app::opmUnescapePercent(out), L"   BET MEDALS    WIN MEDALS          P/O%");
    table.loadText(out, 3001);
    EXPECT_EQ(out, L"\u30a2\u30af\u30bb\u30b9\u65e5\u6642");
}

TEST(OpmDrawGame, CellsToPixels)
{
    app::OPM_DrawTargetRecording screen;
    app::OPM_Draw d(&screen, nullptr);
    d.setup(0, 1280, 1024);
    EXPECT_EQ(d.getColumns(), 128u);
    EXPECT_EQ(d.getRows(), 56u);
    const std::wstring text(12, L'a');
    for (auto [align, x] : {std::pair{0u, 228}, {1u, 580}, {2u, 932}}) {
        screen.clear();
        d.drawText(OpmPosition(10, 10), text, 0xFFFFFFFF, align, 0);
        ASSERT_EQ(screen.texts.size(), 1u);
        EXPECT_EQ(screen.texts[0].x, x);
        EXPECT_EQ(screen.texts[0].y, 180);
    }
}

} // namespace
