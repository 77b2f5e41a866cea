// The device registry: builds the cabinet devices from the settings and updates them once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "cabinet/TouchPanelManager.h"

namespace glb {
class Settings;
}

namespace app {

class IOBoardManager;
class CPBoardManager;
class IOBoardBackup;
class WriteBackGate;
class IOKeyboard;
class IOMouse;
class PanelManager;
class KeyboardSource;
class MouseSource;
class SdlInput;
class UsbReconnector;

// What building the registry reads from the settings, the arcade layer and backup block 1.
struct DeviceRegistryConfig {
    bool debugDipsw3Enable = false; // "DebugDipsw3Enable"
    bool dipSwitch3On = false;      // bit 2 of the arcade layer's DIP switch byte
    std::int32_t ioBoardPort = 0;   // "IOBoardComPort"
    std::int32_t cpBoardPort = 0;   // "CPBoardComPort"
    std::int32_t touchPanelPort = 0; // "TouchPanelComPort"
    std::int32_t screenWidth = 1280, screenHeight = 1024;
    bool inverseScreen = false;     // "InverseScreen"
    std::uint32_t title = 0;        // selected title of backup block 1
    TouchCalibrationPoints calibration = TouchCalibrationPoints::defaults();

    // Fills the settings' part (the DIP switch, title and calibration stay).
    void readSettings(const glb::Settings& settings);
    // The arcade layer's DIP switch byte (bit n: switch n + 1 on).
    void readDipSwitches(std::uint8_t dipSwitches) { dipSwitch3On = (dipSwitches & 0x04) != 0; }
};

struct DeviceRegistryServices {
    BoardErrorSink* errors = nullptr; // required
    IOBoardBackup* ioBackup = nullptr; // required for the I/O board
    const WriteBackGate* writeBackGate = nullptr; // what the hopper and selectors wait for; null: nothing
    UsbReconnector* usb = nullptr;
    BoardClock clock = nullptr;
    // Keyboard and mouse of the input library; null: SDL, read by the registry each update.
    const KeyboardSource* keyboard = nullptr;
    const MouseSource* mouse = nullptr;
    std::function<std::uint8_t()> platformSwitches; // bit 0 TEST, bit 1 SERVICE
};

class DeviceRegistry {
public:
    DeviceRegistry();
    ~DeviceRegistry();
    DeviceRegistry(const DeviceRegistry&) = delete;
    DeviceRegistry& operator=(const DeviceRegistry&) = delete;

    bool build(const DeviceRegistryConfig& config, const DeviceRegistryServices& services);
    void update();
    void destroy();

    IOBoardManager* getIOBoard() const { return ioBoard.get(); }
    CPBoardManager* getCPBoard() const { return cpBoard.get(); }
    TouchPanelManager* getTouchPanel() const { return touchPanel.get(); }
    IOMouse* getMouse() const { return mouse.get(); }
    IOKeyboard* getKeyboard() const { return keyboard.get(); }
    PanelManager* getPanel() const { return panel.get(); }
    bool isIOBoardEnabled() const { return ioBoardEnabled != 0; }
    bool isCPBoardEnabled() const { return cpBoardEnabled != 0; }
    bool isTouchPanelEnabled() const { return touchPanelEnabled != 0; }
    bool areSerialDevicesOff() const { return serialDevicesOff != 0; }

    // The one registry of the program (null until one is constructed).
    static DeviceRegistry* instance();

private:
    std::unique_ptr<IOBoardManager> ioBoard;
    std::unique_ptr<CPBoardManager> cpBoard;
    std::unique_ptr<TouchPanelManager> touchPanel;
    std::unique_ptr<IOMouse> mouse;
    std::unique_ptr<IOKeyboard> keyboard;
    std::unique_ptr<PanelManager> panel;
    std::unique_ptr<SdlInput> sdl;
    std::uint8_t ioBoardEnabled = 0, cpBoardEnabled = 0, touchPanelEnabled = 0, serialDevicesOff = 0;
};

} // namespace app
