// The process-wide run flags: test start, debug test mode, quit request, operation mode, stops, service coins.
#pragma once

#include <cstdint>

namespace app {

// One instance from process start-up (create, then init) to process exit (destroy).
class SystemFlags {
public:
    static SystemFlags* create();
    static void destroy();
    static SystemFlags* getInstance();

    SystemFlags() = default;
    SystemFlags(const SystemFlags&) = delete;
    SystemFlags& operator=(const SystemFlags&) = delete;

    // Start-up values: flags clear, operation mode 1, service coins 9.
    void init();

    void setTestStart(bool on) { _testStart = on; }
    bool isTestStart() const { return _testStart != 0; }
    void setDebugTestMode(bool on) { _debugTestMode = on; }
    bool isDebugTestMode() const { return _debugTestMode != 0; }
    // The framework quits after the current frame.
    void requestQuit() { _quitRequest = 1; }
    bool isQuitRequested() const { return _quitRequest != 0; }
    // 1 while no game is under way.
    void setOperationMode(bool on) { _operationMode = on; }
    bool isOperationMode() const { return _operationMode != 0; }

    // Read and written directly by the coin routine, the settings manager
    // and the titles' wait modes.
    std::uint32_t _stopRequest = 0;
    std::uint8_t _stopShown = 0;
    std::uint32_t _serviceCoins = 0; // set to 9 at start and by every real coin
    // A double-up collected with START: the next bet reception starts a game at once.
    std::uint8_t _startRequest = 0;
    // The player's auto-play switch of the game-setting screen: while set the bet reception
    // starts games by itself and the double-up collects.
    std::uint32_t _autoPlay = 0;

private:
    std::uint8_t _testStart = 0;
    std::uint8_t _debugTestMode = 0;
    std::uint8_t _quitRequest = 0;
    std::uint8_t _operationMode = 1;
};

} // namespace app
