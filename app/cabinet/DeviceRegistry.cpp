// The device registry: the boards, the touch panel, keyboard, mouse and panel manager, built and updated in order.
#include "cabinet/DeviceRegistry.h"

#include "GameLib/Settings.h"
#include "cabinet/CPBoardManager.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/InputDevices.h"
#include "cabinet/PanelManager.h"

namespace app {

namespace {
DeviceRegistry* s_registry = nullptr;
} // namespace

void DeviceRegistryConfig::readSettings(const glb::Settings& settings)
{
    debugDipsw3Enable = settings.getBool("DebugDipsw3Enable");
    ioBoardPort = settings.getInt("IOBoardComPort");
    cpBoardPort = settings.getInt("CPBoardComPort");
    touchPanelPort = settings.getInt("TouchPanelComPort");
    screenWidth = settings.getInt("ScreenWidth");
    screenHeight = settings.getInt("ScreenHeight");
    inverseScreen = settings.getInt("InverseScreen") != 0;
}

DeviceRegistry::DeviceRegistry()
{
    if (s_registry == nullptr)
        s_registry = this;
}

DeviceRegistry::~DeviceRegistry()
{
    destroy();
    if (s_registry == this)
        s_registry = nullptr;
}

DeviceRegistry* DeviceRegistry::instance() { return s_registry; }

bool DeviceRegistry::build(const DeviceRegistryConfig& config, const DeviceRegistryServices& services)
{
    destroy();
    serialDevicesOff = config.debugDipsw3Enable && config.dipSwitch3On ? 1 : 0;
    auto port = [&](std::int32_t configured, std::uint8_t& enabled) {
        enabled = 1;
        if (serialDevicesOff) {
            enabled = 0;
            return 0;
        }
        if (configured == 0)
            enabled = 0;
        return configured;
    };
    const std::int32_t ioPort = port(config.ioBoardPort, ioBoardEnabled);
    if (services.errors != nullptr && services.ioBackup != nullptr)
        ioBoard = std::make_unique<IOBoardManager>(ioPort, *services.errors, *services.ioBackup, services.clock);
    if (ioBoard)
        ioBoard->setWriteBackGate(services.writeBackGate);
    const std::int32_t cpPort = port(config.cpBoardPort, cpBoardEnabled);
    if (services.errors != nullptr)
        cpBoard = std::make_unique<CPBoardManager>(cpPort, *services.errors, services.clock, services.usb);
    const std::int32_t touchPort = port(config.touchPanelPort, touchPanelEnabled);
    if (services.errors != nullptr)
        touchPanel = std::make_unique<TouchPanelManager>(touchPort, *services.errors, &config.calibration,
                                                         config.screenWidth, config.screenHeight, services.clock);

    const KeyboardSource* keys = services.keyboard;
    const MouseSource* pointer = services.mouse;
    if (keys == nullptr || pointer == nullptr) {
        sdl = std::make_unique<SdlInput>(config.screenWidth, config.screenHeight);
        if (keys == nullptr)
            keys = sdl.get();
        if (pointer == nullptr)
            pointer = sdl.get();
    }
    mouse = std::make_unique<IOMouseImpl>(pointer, 0, 0, config.screenWidth - 1, config.screenHeight - 1,
                                          config.inverseScreen);
    keyboard = std::make_unique<IOKeyboardImpl>(keys);
    PanelDevices devices;
    devices.keyboard = keyboard.get();
    devices.mouse = mouse.get();
    devices.touch = touchPanel.get();
    devices.ioBoard = ioBoard.get();
    devices.cpBoard = cpBoard.get();
    devices.platformSwitches = services.platformSwitches;
    panel = std::make_unique<PanelManager>(std::move(devices), config.title);
    return true;
}

void DeviceRegistry::update()
{
    if (sdl)
        sdl->update();
    if (panel)
        panel->update();
    if (ioBoard && ioBoardEnabled)
        ioBoard->update();
    if (cpBoard && cpBoardEnabled)
        cpBoard->update();
    if (touchPanel && touchPanelEnabled)
        touchPanel->update();
}

void DeviceRegistry::destroy()
{
    ioBoard.reset();
    cpBoard.reset();
    touchPanel.reset();
    mouse.reset();
    keyboard.reset();
    panel.reset();
    sdl.reset();
}

} // namespace app
