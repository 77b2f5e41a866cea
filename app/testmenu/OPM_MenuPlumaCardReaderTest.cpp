// The card-reader pages only start and watch: the card-reader service does the reading and the update.
#include "testmenu/OPM_MenuPlumaCardReaderTest.h"

#include <cstdio>

#include "cabinet/PlumaManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"

namespace app {

namespace {
constexpr std::uint32_t kDecide = 1u << 5;
constexpr std::uint32_t kPassedWhileLocked = 0x1C202020; // TEST/START bits and co-exit, exit, enter

// The manager with its shared memory, else null: without it nothing can be started or watched.
PlumaManager* mapped(OPM_Cabinet& cabinet)
{
    PlumaManager* p = cabinet.devices().cardReader();
    return p && p->view() ? p : nullptr;
}

void addBlanks(OPM_Menu& page, int n)
{
    for (int i = 0; i < n; ++i) {
        page.addStringItem("BLANK", std::wstring(), std::wstring());
        page.getItem(page.getItemCount() - 2)->setAlign(1); // in front of EXIT
    }
}

bool cursorOn(const OPM_Menu& m, const char* name)
{
    return m.getCursorIndex() >= 0 && m.getCursorIndex() == m.findItem(name);
}
} // namespace

// ---- read check ----------------------------------------------------------------------------

OPM_PlumaCardReaderTest::OPM_PlumaCardReaderTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2900));
    exitItem().setLabel(std::uint32_t(103));
    addBlanks(*this, 5);
    addCursorStringItem("READ CHECK", L"READ CHECK", std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OpmStringItem* OPM_PlumaCardReaderTest::row(int n) const
{
    int seen = 0;
    for (std::int32_t i = 0; i < getItemCount(); ++i)
        if (getItem(i)->getName() == "BLANK" && ++seen == n)
            return static_cast<OpmStringItem*>(getItem(i));
    return nullptr;
}

void OPM_PlumaCardReaderTest::showResult()
{
    static const wchar_t* const kTexts[] = {L"CARD READ:     ", L"CARD READ: GOOD", L"CARD READ: BAD "};
    row(4)->setValue(std::wstring(kTexts[result_ < 3 ? result_ : 2]));
}

void OPM_PlumaCardReaderTest::onEnter()
{
    OPM_Menu::onEnter();
    phase_ = frames_ = blink_ = result_ = 0;
    row(1)->setValue(std::wstring(L"PLEASE PUT A CARD OF Pluma"));
    row(2)->setValue(std::wstring(L"OR AN AVAILABLE MOBILE PHONE"));
    showResult();
}

void OPM_PlumaCardReaderTest::finish(std::uint32_t result)
{
    result_ = result;
    if (PlumaManager* p = mapped(cabinet()))
        p->requestCancel();
    showResult();
    itemNamed("READ CHECK")->setDisabled(0);
    exitItem().setDisabled(0);
    phase_ = 0;
    frames_ = 0;
}

void OPM_PlumaCardReaderTest::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
    PlumaManager* p = mapped(cabinet());
    switch (phase_) {
    case 0:
        if ((word & kDecide) && cursorOn(*this, "READ CHECK")) {
            itemNamed("READ CHECK")->setDisabled(1);
            exitItem().setDisabled(1);
            phase_ = 2;
            frames_ = result_ = 0;
            showResult();
        } else {
            ++frames_;
        }
        break;
    case 2:
        if (!p) {
            finish(2); // no shared memory: no service to read a card, so the check fails at once
        } else if (p->result() == PlumaManager::ResultReading) {
            ++frames_;
        } else {
            p->startRead(false);
            phase_ = 1;
            frames_ = 0;
        }
        break;
    case 1: {
        if (!p) {
            finish(2);
            break;
        }
        if (p->result() == PlumaManager::ResultReading && frames_ < kReadFrames) {
            ++blink_;
            if (blink_ % 30 >= 15)
                showResult();
            else
                row(4)->setValue(std::wstring());
            ++frames_;
            break;
        }
        std::uint32_t r = 1;
        if (p->result() == PlumaManager::ResultReading)
            r = 2;
        else if (p->result() == PlumaManager::ResultError)
            r = p->errorNumber() == 8 || p->errorNumber() == 9 ? 1 : 2;
        finish(r);
        break;
    }
    }
}

// ---- firmware update -----------------------------------------------------------------------

OPM_PlumaCardReaderFirmwareUpdate::OPM_PlumaCardReaderFirmwareUpdate(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2901));
    exitItem().setLabel(std::uint32_t(103));
    addBlanks(*this, 3);
    addCursorStringItem("UPDATE", L"UPDATE", std::wstring());
    itemNamed("UPDATE")->setDisabled(1);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

void OPM_PlumaCardReaderFirmwareUpdate::showState(std::uint32_t state, std::int32_t percent)
{
    state_ = state;
    char text[64];
    static const char* const kTexts[] = {"FIRMWARE VERSION UNKNOWN", "FIRMWARE VERSION OK", "FIRMWARE VERSION MISMATCH",
                                         "UPDATE...",                "UPDATE COMPLETE",     "UPDATE FAIL",
                                         "UPDATE MAY STILL BE RUNNING"};
    if (state == Updating)
        std::snprintf(text, sizeof text, "%s %3d%%", kTexts[Updating], int(percent));
    else
        std::snprintf(text, sizeof text, "%s", kTexts[state <= MayStillRun ? state : Unknown]);
    int seen = 0;
    for (std::int32_t i = 0; i < getItemCount(); ++i)
        if (getItem(i)->getName() == "BLANK" && ++seen == 2)
            static_cast<OpmStringItem*>(getItem(i))->setValue(std::string(text));
}

void OPM_PlumaCardReaderFirmwareUpdate::onEnter()
{
    OPM_Menu::onEnter();
    phase_ = frames_ = 0;
    PlumaManager* p = mapped(cabinet());
    std::uint32_t state = Unknown;
    if (p && p->isReaderReady())
        state = p->needsFirmwareUpdate() ? Mismatch : Ok;
    itemNamed("UPDATE")->setDisabled(state == Mismatch ? 0 : 1);
    showState(state, 0);
}

void OPM_PlumaCardReaderFirmwareUpdate::onTick(std::uint32_t word)
{
    OpmMenu::onTick(state_ == Mismatch || state_ == Fail ? word : word & kPassedWhileLocked);
    PlumaManager* p = mapped(cabinet());
    if (phase_ == 0) {
        if ((word & kDecide) && cursorOn(*this, "UPDATE") && p) {
            p->startFirmwareUpdate();
            showState(Updating, 0);
            itemNamed("UPDATE")->setDisabled(1);
            exitItem().setDisabled(1);
            phase_ = 1;
            frames_ = 0;
        } else {
            ++frames_;
        }
        return;
    }
    const std::uint32_t status = p ? p->firmwareUpdateStatus() : 0;
    if (status == 1 && frames_ < kUpdateFrames) {
        showState(Updating, std::int32_t(p->firmwareProgress())); // truncated, never rounded up
        ++frames_;
        return;
    }
    if (status == 2) {
        setCursorAt(getCursorIndex() + 1); // the item after UPDATE: EXIT
        showState(Complete, 0);
    } else if (status == 3) {
        showState(Fail, 0);
        itemNamed("UPDATE")->setDisabled(0);
    } else if (status == 1) {
        // Out of patience, not failed: the service may still be writing, so the row stays locked.
        showState(MayStillRun, 0);
    } else {
        showState(Fail, 0);
    }
    exitItem().setDisabled(0);
    phase_ = 0;
    frames_ = 0;
}

// ---- menu ----------------------------------------------------------------------------------

OPM_MenuPlumaCardReaderTest::OPM_MenuPlumaCardReaderTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2900));
    exitItem().setLabel(std::uint32_t(103));
    pages_ = {new OPM_PlumaCardReaderTest(cabinet), new OPM_PlumaCardReaderFirmwareUpdate(cabinet)};
    addLinkItem("Pluma CARD READER TEST", 2900, pages_[0]);
    addLinkItem("Pluma CARD READER FIRMWARE UPDATE", 2901, pages_[1]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuPlumaCardReaderTest::~OPM_MenuPlumaCardReaderTest()
{
    for (OPM_Menu* p : pages_)
        delete p;
}

} // namespace app
