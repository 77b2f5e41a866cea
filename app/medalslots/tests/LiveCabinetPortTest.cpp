// The start-up check list and the firmware warning reach the current screen's display objects.
#include <gtest/gtest.h>

#include "LiveCabinetPort.h"
#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/screen/ObjectInitMessage.h"
#include "framework/screen/ObjectServiceMenu.h"

namespace {

// Drives a port built with default, empty parts and reads the results back from the display
// objects of screen 0. The fixture creates the factories, enables and selects the screen, then
// creates its managers; teardown undoes this with the managers going before the factories. Each
// test first calls the port while the display object is absent, then creates the object by name
// and repeats the calls. The port is a fixture member, so it exists before SetUp has made any
// manager.
class LiveCabinetPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app::createGameFactories());
        app::setScreenEnabled(0, true);
        app::setCurrentScreen(0);
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
    }
    void TearDown() override
    {
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        app::setScreenEnabled(0, false);
    }
    app::LiveCabinetPort port{app::LiveCabinetParts{}};
};

TEST_F(LiveCabinetPortTest, CheckLinesAndFirmwareWarningGoToTheScreensObjects)
{
    // Without the objects the calls go nowhere, and the checks are not held.
    port.setInitLine(2, 3);
    port.setInitSubLine(4, 4);
    port.setFirmwareWarning(true);
    EXPECT_TRUE(port.hasInitMessage());

    auto* list = dynamic_cast<app::ObjectInitMessage*>(app::objectManager()->getOrCreate("ObjectInitMessage"));
    auto* errors = dynamic_cast<app::ObjectErrorMessage*>(app::objectManager()->getOrCreate("ObjectErrorMessage"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(list->lineState(2), 0u);
    EXPECT_FALSE(errors->firmwareWarning());

    struct Line {
        bool sub;
        std::uint32_t line, state;
    };
    const Line lines[] = {{false, 1, 6}, {false, 2, 3}, {false, 3, 4}, {false, 4, 1},
                          {true, 3, 3},  {true, 4, 4},  {true, 5, 2},  {true, 6, 1}};
    for (const Line& l : lines) {
        if (l.sub)
            port.setInitSubLine(l.line, l.state);
        else
            port.setInitLine(l.line, l.state);
    }
    // Read back only after all the writes, so a call that overwrote another line's state is caught
    // too.
    for (const Line& l : lines)
        EXPECT_EQ(l.sub ? list->subLineState(l.line) : list->lineState(l.line), l.state)
            << (l.sub ? "sub-line " : "line ") << l.line;

    port.setFirmwareWarning(true);
    EXPECT_TRUE(errors->firmwareWarning());
    port.setFirmwareWarning(false);
    EXPECT_FALSE(errors->firmwareWarning());
}

// The coin routine's service menu reaches the screen's object: shown with the items it lights, hidden again.
TEST_F(LiveCabinetPortTest, TheServiceMenuShowsItsLitItems)
{
    port.showServiceMenu(true, true, true); // no object yet: nothing to do
    auto* menu = dynamic_cast<app::ObjectServiceMenu*>(app::objectManager()->getOrCreate("ObjectServiceMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isShown());
    struct Case {
        bool shown, coin, clear;
        bool lit[3];
    };
    // Item 0 follows shown, item 1 coin and item 2 clear. The last case passes coin and clear as
    // true with shown false, and expects nothing lit.
    const Case cases[] = {{true, false, false, {true, false, false}},
                          {true, true, false, {true, true, false}},
                          {true, false, true, {true, false, true}},
                          {false, true, true, {false, false, false}}};
    // The cases share one menu, so each call must also switch off what the one before lit: item 1
    // is lit in the second case and has to be dark in the third.
    for (const Case& c : cases) {
        port.showServiceMenu(c.shown, c.coin, c.clear);
        EXPECT_EQ(menu->isShown(), c.shown);
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(menu->isItemLit(i), c.lit[i]) << "item " << i << " coin " << c.coin << " clear " << c.clear;
    }
}

} // namespace
