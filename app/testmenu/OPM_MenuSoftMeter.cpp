// SOFT METER menus, built for the title selected when the test mode opened.
#include "testmenu/OPM_MenuSoftMeter.h"

#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_TitlePages.h"

#include <string>

namespace app {

OPM_ContinuousPages::~OPM_ContinuousPages()
{
    for (OpmMenu* p : owned_)
        delete p;
}

void OPM_ContinuousPages::addOwnedPage(OpmMenu* page)
{
    owned_.push_back(page);
    addPageMenu(page);
}

namespace {
// The selected title's pages of one kind, in page order.
template <class Menu>
Menu* titlePages(OPM_Cabinet& cabinet, OPM_BookKind kind)
{
    auto* menu = new Menu;
    const std::uint32_t title = cabinet.selectedTitle();
    for (std::uint32_t p = 0; p < opmBookPageCount(title, kind); ++p)
        menu->addOwnedPage(new OPM_TitleBookPage(cabinet, title, kind, p));
    return menu;
}
} // namespace

OPM_LinkMenu::~OPM_LinkMenu()
{
    for (OpmMenu* m : owned_)
        delete m;
}

OPM_MenuSoftMeterIncomeData::OPM_MenuSoftMeterIncomeData(OPM_Cabinet& cabinet) : OPM_LinkMenu(cabinet)
{
    title().setLabel(std::uint32_t(300));
    exitItem().setLabel(std::uint32_t(103));
    addLinkItem("INCOME DATA", 300, own(titlePages<OPM_IncomeData>(cabinet, BookIncome)));
    addLinkItem("DAILY LOG", 400, own(new OPM_TitleDailyLog(cabinet, cabinet.selectedTitle())));
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuSoftMeterGameData::OPM_MenuSoftMeterGameData(OPM_Cabinet& cabinet, std::uint32_t linkSet)
    : OPM_LinkMenu(cabinet)
{
    title().setLabel(std::uint32_t(500));
    exitItem().setLabel(std::uint32_t(103));
    addLinkItem("GAME DATA", 500, own(titlePages<OPM_GameData>(cabinet, BookGame)));
    if (linkSet == 0 || linkSet == 1)
        addLinkItem("DOUBLE UP GAME DATA", 600, own(titlePages<OPM_DoubleUpGameData>(cabinet, BookDoubleUp)));
    if (linkSet == 0 || linkSet == 2) {
        extra_ = own(titlePages<OPM_ExtraGameData>(cabinet, BookExtraGame));
        addLinkItem("EXTRA GAME DATA", 3500, extra_);
        extraLink_ = 1;
    }
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

void OPM_MenuSoftMeterGameData::onEnter()
{
    OPM_Menu::onEnter();
    if (extraLink_ != 1)
        return;
    const bool debug = cabinet().isDebugTestMode();
    const bool present = findItem("EXTRA GAME DATA") >= 0;
    // The guide keeps its row: a blank line takes the link's place and gives it back.
    if (!debug && present) {
        removeLinkItem("EXTRA GAME DATA");
        insertBlankBeforeGuide("GUIDE ITEM");
    } else if (debug && !present) {
        removeBlankBeforeGuide("GUIDE ITEM");
        addLinkItem("EXTRA GAME DATA", 3500, extra_);
    }
}

OPM_MenuLastGame::OPM_MenuLastGame(OPM_Cabinet& cabinet) : OPM_LinkMenu(cabinet)
{
    title().setLabel(std::uint32_t(700));
    exitItem().setLabel(std::uint32_t(103));
    for (std::uint32_t k = 0; k < 10; ++k) {
        OpmMenu* page = cabinet.createLastGamePage(k);
        if (page == nullptr) {
            // A program without the title's page still offers the line: an empty page.
            auto* blank = new OPM_Menu(cabinet);
            blank->title().setLabel(700 + k);
            blank->exitItem().setLabel(std::uint32_t(103));
            blank->addGuideItem("GUIDE ITEM", 2107, 0);
            page = blank;
        }
        addLinkItem(k == 0 ? "LAST GAME" : "PREVIOUS GAME " + std::to_string(k), 700 + k, own(page));
    }
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

std::uint32_t OPM_MenuSoftMeter::linkSetOf(std::uint32_t title)
{
    switch (title) {
    case 2:
        return 0;
    case 3:
        return 2;
    default:
        return 1;
    }
}

OPM_MenuSoftMeter::OPM_MenuSoftMeter(OPM_Cabinet& cabinet) : OPM_LinkMenu(cabinet)
{
    title().setLabel(std::uint32_t(201));
    exitItem().setLabel(std::uint32_t(103));
    addLinkItem("INCOME DATA", 300, own(new OPM_MenuSoftMeterIncomeData(cabinet)));
    addLinkItem("GAME DATA", 500, own(new OPM_MenuSoftMeterGameData(cabinet, linkSetOf(cabinet.selectedTitle()))));
    addLinkItem("LAST GAME DATA", 2700, own(new OPM_MenuLastGame(cabinet)));
    addLinkItem("LAST ATTENDANT PAY", 800, own(titlePages<OPM_LastAttendantPay>(cabinet, BookLastAttendantPay)));
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

} // namespace app
