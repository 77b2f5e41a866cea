// MEDAL COIN IN/HOPPER TEST: medals and coins accepted here are counted only, never credited.
#include "testmenu/OPM_MedalCoinInHopperTest.h"

#include <cstdio>

#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/PanelManager.h"
#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"

namespace app {

namespace {
// Counts medals, coins and hopper payouts while the page is open and shows them with device errors
// and pulse figures. On each tick the two control objects first pull new figures from the board,
// then the rows are written, and the decide key is handled last, so a reset or a switched inhibit
// shows on the next tick. Entering clears the page's counters and releases both selectors; leaving
// inhibits them again and asks for the payout to stop. Board, panel, backup and error manager are
// tested for null before they are used.
constexpr std::uint32_t kDecide = 1u << 5;
// Goes index by index with the choices of HOPPER OUT NUMBER, so both lists must change together;
// the last entry, 10000, stands behind ALL.
constexpr std::uint32_t kPerRun[] = {1, 10, 50, 100, 200, 400, 10000};

std::vector<std::uint32_t> withComm(std::initializer_list<std::uint32_t> own)
{
    std::vector<std::uint32_t> out(own);
    out.insert(out.end(), opm_errors::ioBoardComm().begin(), opm_errors::ioBoardComm().end());
    return out;
}
const std::vector<std::uint32_t>& medalErrors()
{
    // Built on the first call and kept, so the returned reference stays valid and later ticks
    // reuse the same list.
    static const auto rows = withComm({IOBoardManager::RowMedalJam});
    return rows;
}
const std::vector<std::uint32_t>& coinErrors()
{
    static const auto rows = withComm({IOBoardManager::RowCoinJam});
    return rows;
}
const std::vector<std::uint32_t>& hopperErrors()
{
    static const auto rows = withComm({IOBoardManager::RowOverPaid, IOBoardManager::RowRunaway,
                                       IOBoardManager::RowEmptyJam, IOBoardManager::RowPulseError,
                                       IOBoardManager::RowDriveTimeout});
    return rows;
}
} // namespace

void ControlCoinTest::update(IOBoardManager* board, BackupSysMeter* meter)
{
    if (!board)
        return;
    // These are increments: they are added to the page's counters here and to the meter below,
    // which is why a DATA RESET on the page leaves the meter's totals as they are.
    const std::uint32_t m = board->takeMedalInCount(), c = board->takeCoinInCount();
    medals += m;
    coins += c;
    // Ticks without a medal or coin leave the backup data unwritten.
    if (meter && (m != 0 || c != 0)) {
        addMeter32(meter->data() + sysmeter_offset::TestMedalsIn, m);
        addMeter32(meter->data() + sysmeter_offset::TestCoinsIn, c);
    }
}

void ControlHopperTest::update(IOBoardManager* board)
{
    if (!board)
        return;
    // A remaining count of 0 means the end only if a run was started. Both flags fall together,
    // which gives HOPPER RUN its start text back and allows the next run.
    if (payoutRunning && board->getPayoutRemaining() == 0) {
        payoutRunning = 0;
        runRequested = 0;
    }
    // Only what the board reported as paid is counted. The manager has put it in the
    // system meter's test total already, as it arrived, shown here or not.
    const std::uint32_t paid = board->takeTestPaidOutCount();
    // The lap restarts with each run while the total goes on: three full runs of 10 leave a lap of
    // 10 and a total of 30.
    lap += paid;
    total += paid;
    motorOn = board->isHopperRunning() ? 1 : 0;
    lastPulseMs = board->getHopperLapTime();
    minPulseErrors = board->getPulseErrorSumA();
    maxPulseErrors = board->getPulseErrorSumB();
    minPulseSum = board->getPulseErrorTotalA();
    maxPulseSum = board->getPulseErrorTotalB();
    window = board->getPulseWindow();
    // Asked for after the figures above were read, so the report serves a later tick.
    board->requestPulseReport();
}

OPM_MedalCoinInHopperTest::OPM_MedalCoinInHopperTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(1700));
    exitItem().setLabel(std::uint32_t(103));
    auto text = [&](const char* name, std::uint32_t id) { addStringItemById(name, id, std::wstring()); };
    auto blank = [&](const char* name) { addStringItem(name, std::wstring(), std::wstring()); };
    auto errors = [&](const char* prefix) {
        // The prefix gives the names ERROR1-01 to ERROR1-03; onTick passes the same prefixes to
        // rotateErrors.
        for (int i = 1; i <= 3; ++i)
            blank((std::string(prefix) + "-0" + std::to_string(i)).c_str());
    };
    text("MEDAL COIN IN TEST", 1701);
    itemNamed("MEDAL COIN IN TEST")->setAlign(1);
    blank("BLANK");
    text("MEDAL IN TOTAL", 1703);
    errors("ERROR1");
    // The dashes stand until the first tick writes [ON] or [OFF].
    addCursorStringItemById("MEDAL INHIBIT", 1704, L"[--]");
    // The three reset rows share the label 1705, so onTick can tell them apart only by their
    // names.
    addCursorStringItemById("DATA1 RESET", 1705, std::wstring());
    blank("BLANK");
    text("COIN IN TOTAL", 1717);
    errors("ERROR2");
    addCursorStringItemById("COIN INHIBIT", 1718, L"[--]");
    addCursorStringItemById("DATA2 RESET", 1705, std::wstring());
    blank("BLANK");
    text("HOPPER TEST", 1706);
    itemNamed("HOPPER TEST")->setAlign(1);
    text("HOPPER OUT LAP", 1707);
    text("HOPPER OUT TOTAL", 1708);
    addStringItemById("MOTOR", 1709, L"[--]");
    text("LAST PULSE WIDTH", 1710);
    text("MIN PULSE ERROR", 1711);
    text("MAX PULSE ERROR", 1712);
    errors("ERROR3");
    addToggleItem("HOPPER OUT NUMBER", 1713, 0, {L"   1", L"  10", L"  50", L" 100", L" 200", L" 400", L" ALL"});
    addCursorStringItemById("HOPPER RUN", 1714, std::wstring());
    addCursorStringItemById("DATA3 RESET", 1705, std::wstring());
    // With the title and EXIT this makes 32 items, so the guide follows without any padding.
    blank("BLANK");
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

// Selector 0 takes medals and 1 takes coins. Only the panel is switched here; the callers set the
// matching flag in coin_, and the rows show that flag, so the two must change together.
void OPM_MedalCoinInHopperTest::setInhibit(std::uint32_t selector, bool on)
{
    if (PanelManager* p = cabinet().devices().panel())
        p->setSelectorInhibit(selector, on);
}

void OPM_MedalCoinInHopperTest::onEnter()
{
    OPM_Menu::onEnter();
    coin_.medalInhibited = coin_.coinInhibited = 0;
    setInhibit(0, false);
    setInhibit(1, false);
    coin_.medals = coin_.coins = 0;
    hopper_.lap = hopper_.total = 0;
    if (IOBoardManager* b = cabinet().devices().ioBoard())
        b->takeTestPaidOutCount(); // an earlier visit's run: already in the test total
    auto* number = static_cast<OpmToggleItem*>(itemNamed("HOPPER OUT NUMBER"));
    number->setIndex(0);
    // Set by hand because onTick takes over a number only when the toggle reports a change.
    hopper_.perRun = kPerRun[number->getIndex()];
    if (ErrorManager* e = cabinet().errors())
        e->clearAllTest();
}

void OPM_MedalCoinInHopperTest::onExit()
{
    coin_.medalInhibited = coin_.coinInhibited = 1;
    setInhibit(0, true);
    setInhibit(1, true);
    // Asked for whether or not a run is on, so a run still going is told to stop when the page
    // closes.
    if (IOBoardManager* b = cabinet().devices().ioBoard())
        b->requestPayoutStop();
}

void OPM_MedalCoinInHopperTest::show(const char* name, const char* format, unsigned long a, unsigned long b,
                                     unsigned long c)
{
    char text[64];
    // All three values are passed even if the format uses fewer; printf ignores the surplus. The
    // conversions must be %lu, as the arguments are unsigned long.
    std::snprintf(text, sizeof text, format, a, b, c);
    // The name must belong to a string item added in the constructor, since neither the lookup nor
    // the cast is checked.
    static_cast<OpmStringItem*>(itemNamed(name))->setValue(std::string(text));
}

void OPM_MedalCoinInHopperTest::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
    IOBoardManager* board = cabinet().devices().ioBoard();
    const ErrorManager* errors = cabinet().errors();
    auto onOff = [&](const char* name, bool on) {
        static_cast<OpmCursorStringItem*>(itemNamed(name))->setValue(std::wstring(on ? L"[ON]" : L"[OFF]"));
    };
    BackupSysMeter* meter = cabinet().backup() ? cabinet().backup()->sysMeter() : nullptr;
    // Runs ahead of the rows so that they show this tick's counts.
    coin_.update(board, meter);
    show("MEDAL IN TOTAL", "%4lu", coin_.medals);
    onOff("MEDAL INHIBIT", coin_.medalInhibited != 0);
    rotateErrors(*this, "ERROR1", medalErrors(), selectorErrors_, errors);
    show("COIN IN TOTAL", "%4lu", coin_.coins);
    onOff("COIN INHIBIT", coin_.coinInhibited != 0);
    rotateErrors(*this, "ERROR2", coinErrors(), selectorErrors_, errors);

    hopper_.update(board);
    show("HOPPER OUT LAP", "%4lu", hopper_.lap);
    show("HOPPER OUT TOTAL", "%4lu", hopper_.total);
    static_cast<OpmStringItem*>(itemNamed("MOTOR"))->setValue(std::wstring(hopper_.motorOn ? L"[ON]" : L"[OFF]"));
    show("LAST PULSE WIDTH", "%4lu(ms)", hopper_.lastPulseMs);
    show("MIN PULSE ERROR", "%4lu/%3lu(256) SUM %4lu", hopper_.minPulseErrors, hopper_.window, hopper_.minPulseSum);
    show("MAX PULSE ERROR", "%4lu/%3lu(256) SUM %4lu", hopper_.maxPulseErrors, hopper_.window, hopper_.maxPulseSum);
    // The row's text tells what a press will do: 1714 while a run can be started, 1715 while one
    // is on and can be stopped.
    itemNamed("HOPPER RUN")->setLabel(std::uint32_t(hopper_.runRequested ? 1715 : 1714));
    rotateErrors(*this, "ERROR3", hopperErrors(), hopperErrors_, errors);

    auto* number = static_cast<OpmToggleItem*>(itemNamed("HOPPER OUT NUMBER"));
    if (number->isChanged()) {
        const std::int32_t i = number->getIndex();
        // A change during a run counts from the next start, because the size is handed to the
        // board only there.
        hopper_.perRun = kPerRun[i >= 0 && i < 7 ? i : 0];
        // The flag is cleared here so that one change is taken over once.
        number->setChanged(0);
    }
    if (word & kDecide) {
        const OpmItem* under = getItem(getCursorIndex());
        // Rows are matched by name, so they can move on the page without touching this chain. With
        // no item under the cursor the name is empty and nothing matches.
        const std::string name = under ? under->getName() : std::string();
        if (name == "MEDAL INHIBIT") {
            coin_.medalInhibited ^= 1;
            setInhibit(0, coin_.medalInhibited != 0);
        } else if (name == "DATA1 RESET") {
            coin_.medals = 0;
        } else if (name == "COIN INHIBIT") {
            coin_.coinInhibited ^= 1;
            setInhibit(1, coin_.coinInhibited != 0);
        } else if (name == "DATA2 RESET") {
            coin_.coins = 0;
        } else if (name == "HOPPER RUN" && board) {
            if (!hopper_.runRequested) {
                // The flags are set only if the board accepts the run; a refused start leaves the
                // row as it was. The largest choice, 10000, fits the 16-bit argument.
                if (!board->isHopperRunning() && board->startTestPayout(std::uint16_t(hopper_.perRun))) {
                    hopper_.payoutRunning = 1;
                    hopper_.runRequested = 1;
                    board->clearPaidCount();
                    hopper_.lap = 0;
                }
            } else {
                // runRequested stays set until update sees nothing left to pay, so further presses
                // repeat the stop and cannot start a second run.
                board->requestPayoutStop();
            }
        } else if (name == "DATA3 RESET") {
            hopper_.total = hopper_.lap = 0;
        }
    }
    // Follows the motor and not the request, so EXIT stays barred for as long as the hopper is
    // reported turning.
    exitItem().setDisabled(hopper_.motorOn ? 1 : 0);
}

} // namespace app
