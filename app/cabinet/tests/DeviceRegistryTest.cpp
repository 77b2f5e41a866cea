// The device registry: devices built from the settings, the DIP-switch override, the 8-of-15 lamp blink.
#include "cabinet/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <set>

#include "cabinet/CPBoardManager.h"
#include "cabinet/IOBoardBackup.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/InputDevices.h"
#include "cabinet/PanelManager.h"
#include "ptyline/PtyLine.h"
#include "win32/Serial.h"

namespace {

// Board errors are accepted and dropped, since these tests judge the registry by the devices it
// builds.
struct Errors final : app::BoardErrorSink {
    void raiseError(std::uint32_t) override {}
};

struct Backup final : app::IOBoardBackup {
    // A value-initialised record, so the board manager starts with no stored state to resume.
    app::IOBoardResume loadResume() override { return {}; }
    void storeResume(const app::IOBoardResume&) override {}
    void loadBoardCopy(std::uint8_t out[8]) override { std::fill(out, out + 8, 0); }
    void storeBoardCopy(const std::uint8_t[8]) override {}
    std::uint8_t hopperMaxPulseTime() override { return 0; }
    std::uint8_t hopperMinPulseTime() override { return 0; }
    void addTestPaidOut(std::uint32_t) override {}
};

struct Keys final : app::KeyboardSource {
    std::set<int> down;
    bool isKeyDown(int code) const override { return down.count(code) != 0; }
    // Pressed gives the same answer as down, so a key in the set counts as a fresh press at each
    // query until the test removes it.
    bool isKeyPressed(int code) const override { return down.count(code) != 0; }
};

struct Pointer final : app::MouseSource {
    bool isButtonDown(int) const override { return false; }
    bool isButtonPressed(int) const override { return false; }
    bool isButtonReleased(int) const override { return false; }
    int pointerX() const override { return 0; }
    int pointerY() const override { return 0; }
};

class Registry : public ::testing::Test {
protected:
    app::DeviceRegistryServices services()
    {
        app::DeviceRegistryServices s;
        s.errors = &errors;
        s.ioBackup = &backup;
        s.keyboard = &keys;
        s.mouse = &pointer;
        return s;
    }
    // The registry receives pointers to these four. They live in the fixture, so they outlast the
    // registry each test keeps as a local variable.
    Errors errors;
    Backup backup;
    Keys keys;
    Pointer pointer;
};

TEST_F(Registry, BuildsEveryDeviceAndHonoursTheDipSwitch)
{
    app::DeviceRegistry registry;
    // Constructing a registry is enough to make it the shared instance, while its devices stay
    // null until build is called.
    EXPECT_EQ(app::DeviceRegistry::instance(), &registry);
    EXPECT_EQ(registry.getPanel(), nullptr);
    app::DeviceRegistryConfig config;
    // Port 0 means not fitted: the manager objects are still created, so callers get valid
    // pointers, but the I/O board and touch panel report themselves disabled.
    config.ioBoardPort = 0;
    config.cpBoardPort = 0;
    config.touchPanelPort = 0;
    ASSERT_TRUE(registry.build(config, services()));
    ASSERT_NE(registry.getIOBoard(), nullptr);
    ASSERT_NE(registry.getCPBoard(), nullptr);
    ASSERT_NE(registry.getTouchPanel(), nullptr);
    ASSERT_NE(registry.getPanel(), nullptr);
    ASSERT_NE(registry.getKeyboard(), nullptr);
    ASSERT_NE(registry.getMouse(), nullptr);
    EXPECT_FALSE(registry.isIOBoardEnabled()); // port 0
    EXPECT_FALSE(registry.isTouchPanelEnabled());

    config.ioBoardPort = 61; // not attached: the manager exists, enabled
    config.debugDipsw3Enable = true;
    config.dipSwitch3On = false;
    ASSERT_TRUE(registry.build(config, services()));
    EXPECT_TRUE(registry.isIOBoardEnabled());
    EXPECT_FALSE(registry.areSerialDevicesOff());
    config.dipSwitch3On = true;
    // Building again on the same registry applies the new settings. The port is still 61, yet the
    // switch wins and the board is disabled.
    ASSERT_TRUE(registry.build(config, services()));
    EXPECT_TRUE(registry.areSerialDevicesOff());
    EXPECT_FALSE(registry.isIOBoardEnabled());
    registry.destroy();
    EXPECT_EQ(registry.getIOBoard(), nullptr);
    EXPECT_EQ(registry.getPanel(), nullptr);
}

// The DIP switch that turns serial devices off leaves every port closed, so the
// control-panel board cannot take the touch panel's.
TEST_F(Registry, SerialDevicesOffOpenNoPort)
{
    sim::PtyLine line;
    // All four port numbers lead to a line that can be opened, so a closed port below is the work
    // of the switch and not of a missing device.
    for (int port = 0; port < 4; ++port)
        win32SetComDevicePath(port, line.devicePath().c_str());
    app::DeviceRegistry registry;
    app::DeviceRegistryConfig config;
    config.cpBoardPort = 1;
    config.debugDipsw3Enable = true;
    config.dipSwitch3On = true;
    ASSERT_TRUE(registry.build(config, services()));
    EXPECT_FALSE(registry.getCPBoard()->driver().isPortOpen());
    config.dipSwitch3On = false;
    ASSERT_TRUE(registry.build(config, services()));
    EXPECT_TRUE(registry.getCPBoard()->driver().isPortOpen()); // the same port, enabled
    registry.destroy();
    // The device paths are set outside the registry, so destroying it does not remove them, and
    // later tests would still find them pointing at this line.
    win32ClearComDevicePaths();
}

TEST_F(Registry, BlinkingLampIsOnEightUpdatesInFifteen)
{
    app::DeviceRegistry registry;
    ASSERT_TRUE(registry.build(app::DeviceRegistryConfig{}, services()));
    app::PanelManager& panel = *registry.getPanel();
    app::CPBoardManager& cp = *registry.getCPBoard();
    panel.setPanelLampMode(6, app::PanelLampBlink);
    std::string pattern;
    for (int i = 1; i <= 30; ++i) {
        registry.update();
        // The lamp is read at the control-panel board, not at the panel, so one update has to
        // carry the state all the way through.
        pattern += cp.getLamp(6) ? '1' : '0';
    }
    // The cycle has 15 updates, and the lamp is lit where the update number modulo 15 is 0 to 7.
    // The first run is therefore seven long, 1 to 7, and the next full one is eight long, 15 to
    // 22.
    EXPECT_EQ(pattern, "111111100000001111111100000001");
    panel.setPanelLampMode(0, app::PanelLampOn);
    registry.update();
    EXPECT_TRUE(cp.getLamp(0));
    // The keyboard reaches the panel through the registry's keyboard device.
    keys.down = {'S'};
    // No update runs between setting the key and this query, so the panel asks the keyboard at the
    // moment it is called. The S key stands for panel button 6.
    EXPECT_TRUE(panel.isTriggered(6));
    EXPECT_TRUE(registry.getIOBoard()->getLampOutput(0)); // the medal selector stays inhibited
}

} // namespace
