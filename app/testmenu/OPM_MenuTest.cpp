// TEST menu and INPUT TEST: the sources are read directly from the boards (and the keyboard's keys), not through the panel's bindings.
#include "testmenu/OPM_MenuTest.h"

#include "cabinet/CPBoardManager.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SystemContext.h"
#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_MedalCoinInHopperTest.h"
#include "testmenu/OPM_MenuDisplayTest.h"
#include "testmenu/OPM_MenuPlumaCardReaderTest.h"
#include "testmenu/OPM_NetworkTest.h"
#include "testmenu/OPM_OutputTest.h"
#include "testmenu/OPM_SettingPages.h"
#include "testmenu/OPM_TouchPanelTest.h"

namespace app {

namespace {
constexpr std::uint32_t kDecideEdge = 1u << 13, kLeaving = 1u << 27;

enum class Source : std::uint8_t { Panel, Board, Platform };
// Each row also shows the keyboard's key for its logical input (input), so that a cabinet
// played from the keyboard can test its keys; -1: no key stands for the switch.
const struct {
    const char* name;
    std::uint32_t label;
    Source source;
    unsigned index;
    bool door;
    std::int32_t input;
} kInputs[] = {
    {"PAYOUT BUTTON", 1503, Source::Panel, 0, false, 0},      {"SELECT 1 BUTTON", 1550, Source::Panel, 1, false, 1},
    {"SELECT 2 BUTTON", 1551, Source::Panel, 2, false, 2},    {"SELECT 3 BUTTON", 1552, Source::Panel, 3, false, 3},
    {"SELECT 4 BUTTON", 1553, Source::Panel, 4, false, 4},    {"SELECT 5 BUTTON", 1554, Source::Panel, 5, false, 5},
    {"START BUTTON", 1506, Source::Panel, 6, false, 6},       {"RESET KEY SW", 1512, Source::Board, 2, false, 153},
    {"TRANSFER BUTTON", 1522, Source::Board, 3, false, -1},   {"MAIN DOOR SW", 1513, Source::Board, 4, true, 154},
    {"BELLY BOX DOOR SW", 1520, Source::Panel, 7, true, 156}, {"SELECTOR PANEL", 1521, Source::Board, 5, true, -1},
    {"TEST BUTTON (SW.1)", 1514, Source::Platform, 1, false, 161},
    {"RESET BUTTON (SW.2)", 1515, Source::Platform, 2, false, 162},
};
} // namespace

OPM_MenuTest::OPM_MenuTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(204));
    exitItem().setLabel(std::uint32_t(103));
    pages_ = {new OPM_InputTest(cabinet),          new OPM_OutputTest(cabinet), new OPM_MedalCoinInHopperTest(cabinet),
              new OPM_MenuDisplayTest(cabinet),    new OPM_MenuTouchPanelTest(cabinet), new OPM_SoundTest(cabinet),
              new OPM_NetworkTest(cabinet),        new OPM_MenuPlumaCardReaderTest(cabinet)};
    const struct {
        const char* name;
        std::uint32_t label;
    } links[] = {{"INPUT TEST", 1500},       {"OUTPUT TEST", 1600}, {"COIN/HOPPER TEST", 1700},
                 {"DISPLAY TEST", 1800},     {"TOUCH PANEL TEST", 2200}, {"SOUND TEST", 1900},
                 {"NETWORK TEST", 2800},     {"Pluma CARD READER TEST", 2900}};
    for (std::size_t i = 0; i < pages_.size(); ++i)
        addLinkItem(links[i].name, links[i].label, pages_[i]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuTest::~OPM_MenuTest()
{
    for (OPM_Menu* p : pages_)
        delete p;
}

OPM_InputTest::OPM_InputTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(1500));
    exitItem().setLabel(std::uint32_t(103));
    for (const auto& in : kInputs)
        addStringItemById(in.name, in.label, L"[--]");
    for (const char* name : {"ERROR1-01", "ERROR1-02", "ERROR1-03"})
        addStringItem(name, std::wstring(), std::wstring());
    addGuideItem("GUIDE ITEM", 1501, 0);
}

void OPM_InputTest::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().setGuidePattern(4);
    exitItem().setDisabledColor(opm_color::kBlack);
    exitItem().setDisabled(1);
    setCursorIndex(-1);
    if (ErrorManager* e = cabinet().errors())
        e->clearAllTest();
}

void OPM_InputTest::onTick(std::uint32_t word)
{
    OPM_Devices& d = cabinet().devices();
    if (!(word & kLeaving)) {
        // A single TEST press must not leave the page that shows it.
        const PanelManager* p = d.panel();
        const bool both = p && ((p->isOn(PanelManager::kTest) && p->isOn(PanelManager::kService)) ||
                                (p->isOn(6) && p->isOn(5)));
        word = both ? (word | kDecideEdge) : (word & ~kDecideEdge);
        if (both)
            setCursorAt(findItem("EXIT")); // disabled, so only by its index
    }
    OpmMenu::onTick(word);
    const IOBoardManager* io = d.ioBoard();
    const CPBoardManager* cp = d.cpBoard();
    const SystemContext* platform = SystemContext::instance();
    for (const auto& in : kInputs) {
        bool on = false;
        switch (in.source) {
        case Source::Panel:
            on = cp && cp->isButtonOn(in.index);
            break;
        case Source::Board:
            on = io && io->isSwitchOn(in.index);
            break;
        case Source::Platform:
            on = platform && platform->isPlatformSwitchOn(int(in.index));
            break;
        }
        const PanelManager* panel = d.panel();
        on = on || (in.input >= 0 && panel && panel->isKeyOn(in.input));
        const std::uint32_t id = in.door ? (on ? 1516 : 1517) : (on ? 1518 : 1519);
        static_cast<OpmStringItem*>(itemNamed(in.name))->setValue(id);
    }
    rotateErrors(*this, "ERROR1", opm_errors::ioBoardComm(), rotation_, cabinet().errors());
}

} // namespace app
