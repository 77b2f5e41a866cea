// OUTPUT TEST: lamps are read back from the boards, the button displays from the page's own state.
#include "testmenu/OPM_OutputTest.h"

#include "cabinet/CPBoardManager.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/PanelManager.h"
#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"

namespace app {

namespace {
constexpr std::uint32_t kDecide = 1u << 5;
const struct {
    const char* name;
    std::uint32_t label;
} kRows[] = {{"AUTO LAMP TEST", 1601}, {"PAYOUT LAMP", 1602},   {"SELECT 1 LAMP", 1650}, {"SELECT 2 LAMP", 1651},
             {"SELECT 3 LAMP", 1652},  {"SELECT 4 LAMP", 1653}, {"SELECT 5 LAMP", 1654}, {"START LAMP", 1605},
             {"TRANSFER LAMP", 1611},  {"SELECT 1 LED", 1655},  {"SELECT 2 LED", 1656},  {"SELECT 3 LED", 1657},
             {"SELECT 4 LED", 1658},   {"SELECT 5 LED", 1659}};
constexpr std::int32_t kTransferRow = 8, kFirstDisplayRow = 9;
} // namespace

OPM_OutputSequenceTest::OPM_OutputSequenceTest() : flags(new std::int32_t[kFlags]) { reset(); }
OPM_OutputSequenceTest::~OPM_OutputSequenceTest() { delete[] flags; }

bool OPM_OutputSequenceTest::stepFlag(std::int32_t s, std::int32_t f)
{
    if (f == 0)
        return s == 28; // belongs to no output
    if (s == 0)
        return true;
    if (s >= 2 && s <= 14)
        return f <= s - 1;
    if (s >= 15 && s <= 27)
        return f >= s - 13 && s != 27;
    if (s >= 29 && s <= 41)
        return f == s - 28;
    return false;
}

void OPM_OutputSequenceTest::copyStep()
{
    for (std::int32_t f = 0; f < kFlags; ++f)
        flags[f] = stepFlag(step, f) ? 1 : 0;
}

void OPM_OutputSequenceTest::reset()
{
    frames = step = 0;
    running = 0;
    copyStep();
}

void OPM_OutputSequenceTest::tick()
{
    if (!running)
        return;
    if (++frames >= kStepFrames) {
        frames = 0;
        step = (step + 1) % kSteps;
        copyStep();
    }
}

OPM_OutputTest::OPM_OutputTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(1600));
    exitItem().setLabel(std::uint32_t(103));
    for (const auto& r : kRows)
        addCursorStringItemById(r.name, r.label, L"[--]");
    for (const char* name : {"ERROR1-01", "ERROR1-02", "ERROR1-03"})
        addStringItem(name, std::wstring(), std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

void OPM_OutputTest::setOutput(std::int32_t row, bool on)
{
    PanelManager* p = cabinet().devices().panel();
    if (row >= kFirstDisplayRow) {
        displays_[row - kFirstDisplayRow] = on ? 1 : 0;
        if (p)
            p->setButtonPresetText(std::uint32_t(row - kFirstDisplayRow), on ? 1 : 0);
    } else if (p) {
        if (row == kTransferRow)
            p->setBoardLampMode(3, on ? PanelLampOn : PanelLampOff);
        else
            p->setPanelLampMode(row - 1, on ? PanelLampOn : PanelLampOff);
    }
}

bool OPM_OutputTest::outputOn(std::int32_t row) const
{
    OPM_Devices& d = cabinet().devices();
    if (row >= kFirstDisplayRow)
        return displays_[row - kFirstDisplayRow] != 0;
    if (row == kTransferRow)
        return d.ioBoard() && d.ioBoard()->getLampOutput(3);
    return d.cpBoard() && d.cpBoard()->getLamp(unsigned(row - 1));
}

void OPM_OutputTest::stopSequence()
{
    sequence_.running = 0;
    if (PanelManager* p = cabinet().devices().panel())
        p->allLampsOff();
    for (std::int32_t row = kFirstDisplayRow; row < 14; ++row)
        setOutput(row, false);
}

void OPM_OutputTest::onEnter()
{
    OPM_Menu::onEnter();
    if (PanelManager* p = cabinet().devices().panel()) {
        p->allLampsOff();
        for (std::uint32_t i = 0; i < 5; ++i)
            p->setButtonText(i, "        ");
    }
    sequence_.reset();
    if (ErrorManager* e = cabinet().errors())
        e->clearAllTest();
    for (std::int32_t& s : displays_)
        s = 0;
}

void OPM_OutputTest::onExit()
{
    if (PanelManager* p = cabinet().devices().panel()) {
        p->allLampsOff();
        for (std::uint32_t i = 0; i < 3; ++i)
            p->setButtonText(i, "        ");
        p->setButtonText(3, "BACK    ");
        p->setButtonText(4, "NEXT    ");
    }
    sequence_.reset();
}

void OPM_OutputTest::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
    sequence_.tick();
    if (word & kDecide) {
        const std::int32_t at = getCursorIndex();
        std::int32_t row = -1;
        for (std::int32_t r = 0; r < 14; ++r)
            if (at >= 0 && at == findItem(kRows[r].name))
                row = r;
        if (row == 0) {
            if (sequence_.running) {
                stopSequence();
            } else {
                sequence_.reset();
                sequence_.running = 1;
            }
        } else if (row > 0) {
            if (sequence_.running)
                stopSequence();
            setOutput(row, !outputOn(row));
        }
    }
    if (sequence_.running)
        for (std::int32_t row = 1; row < 14; ++row)
            setOutput(row, sequence_.flags[row] != 0);
    static_cast<OpmCursorStringItem*>(itemNamed(kRows[0].name))
        ->setValue(std::wstring(sequence_.running ? L"[ON]" : L"[OFF]"));
    for (std::int32_t row = 1; row < 14; ++row)
        static_cast<OpmCursorStringItem*>(itemNamed(kRows[row].name))
            ->setValue(std::wstring(outputOn(row) ? L"[ON]" : L"[OFF]"));
    rotateErrors(*this, "ERROR1", opm_errors::ioBoardComm(), rotation_, cabinet().errors());
}

} // namespace app
