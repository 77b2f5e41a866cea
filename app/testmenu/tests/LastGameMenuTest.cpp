// LAST GAME DATA: the soft-meter menu's link and the ten pages of the selected title.
#include "testmenu/OPM_MenuSoftMeter.h"

#include <gtest/gtest.h>

#include <vector>

#include "cabinet/BackupSettingVersion.h"
#include "testmenu/tests/PageFixture.h"

namespace {

// One entry for each call of a page maker: the title the maker was built for and the index the
// menu passed in.
struct Made {
    std::uint32_t title, index;
};
std::vector<Made> gMade; // the makers below run inside one test at a time

template <std::uint32_t T>
OpmMenu* makePage(app::OPM_Cabinet& cabinet, std::uint32_t index)
{
    // The title is fixed by the template argument, so the log shows which maker was called and not
    // just that one was.
    gMade.push_back({T, index});
    return new app::OPM_Menu(cabinet);
}

TEST(LastGameMenu, TenLinesToTheSelectedTitlesPagesAndExit)
{
    TestCabinet cab("lastgame-menu");
    HostFixture fx(cab);
    app::OPM_TitlePageCatalog pages;
    // Two titles get different makers, so a menu that picked the wrong title would log 0 instead
    // of 4.
    pages.lastGame[app::TitleZPR] = &makePage<0>;
    pages.lastGame[app::TitleDCP] = &makePage<4>;
    cab.setTitlePages(pages);
    // The game must be selected before the menu is made, because the constructor already creates
    // the pages.
    cab.backup()->settingVersion()->setSelectedGame(app::TitleDCP);
    gMade.clear();
    app::OPM_MenuLastGame menu(cab);
    // Stops the test on a wrong count, as the loop below indexes ten entries.
    ASSERT_EQ(gMade.size(), 10u);
    for (std::uint32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(gMade[k].title, 4u);
        EXPECT_EQ(gMade[k].index, k);
    }
    std::vector<std::wstring> links;
    // Only link rows are gathered, so EXIT and other kinds of row do not count towards the ten.
    for (std::int32_t i = 0; i < menu.getItemCount(); ++i)
        if (auto* link = dynamic_cast<OpmLinkItem*>(menu.getItem(i)))
            links.push_back(link->getLabel());
    ASSERT_EQ(links.size(), 10u);
    EXPECT_EQ(links[0], L"LAST GAME");
    EXPECT_EQ(links[9], L"PREVIOUS GAME 9");
    EXPECT_GE(menu.findItem("EXIT"), 0);
    EXPECT_EQ(menu.title().getLabel(), L"LAST GAME");
    gMade.clear();
}

TEST(LastGameMenu, SoftMeterLinksLastGameDataBeforeTheAttendantPays)
{
    TestCabinet cab("lastgame-softmeter");
    HostFixture fx(cab);
    app::OPM_MenuSoftMeter menu(cab);
    const std::int32_t game = menu.findItem("GAME DATA"), last = menu.findItem("LAST GAME DATA"),
                       pay = menu.findItem("LAST ATTENDANT PAY");
    // A missing row gives a negative index, which would make the order checks below meaningless.
    ASSERT_GE(last, 0);
    EXPECT_LT(game, last);
    EXPECT_LT(last, pay);
    EXPECT_EQ(menu.getItem(last)->getLabel(), L"LAST GAME DATA");
}

} // namespace
