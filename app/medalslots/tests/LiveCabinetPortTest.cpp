// The start-up check list and the firmware warning reach the current screen's display objects.
#include <gtest/gtest.h>

#include "LiveCabinetPort.h"
#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/screen/ObjectInitMessage.h"

namespace {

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
    for (const Line& l : lines)
        EXPECT_EQ(l.sub ? list->subLineState(l.line) : list->lineState(l.line), l.state)
            << (l.sub ? "sub-line " : "line ") << l.line;

    port.setFirmwareWarning(true);
    EXPECT_TRUE(errors->firmwareWarning());
    port.setFirmwareWarning(false);
    EXPECT_FALSE(errors->firmwareWarning());
}

} // namespace
