// The top of the scene renderer: windows and device start-up, the draw side of each frame, shutdown.
#pragma once

#include <cstdint>
#include <vector>

#include "basalt/Platform.h"
#include "jasper/sync/SwapSync.h"

namespace jasper {

// Eight reserved words (0), then draw time, update time and frame interval in microseconds.
struct DrawInfo {
    std::uint32_t reserved[8] = {};
    std::uint32_t drawTime = 0;
    std::uint32_t updateTime = 0;
    std::uint32_t frameInterval = 0;
};

class SystemParameters {
public:
    using WindowProc = std::intptr_t (*)(void* window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam);
    struct Size {
        std::uint32_t width = 800, height = 600;
    };

    explicit SystemParameters(std::uint32_t screenCount = 1) : _screenCount(screenCount), _sizes(screenCount) {}

    void setWindow(void* window) { _window = window; }
    void* getWindow() const { return _window; }
    void setInstance(void* instance) { _instance = instance; }
    void* getInstance() const { return _instance; }
    void setUserWindowProc(WindowProc procedure) { _userWindowProc = procedure; }
    WindowProc getUserWindowProc() const { return _userWindowProc; }
    void setAcceptDroppedFiles(bool on) { _acceptDroppedFiles = on; }
    bool getAcceptDroppedFiles() const { return _acceptDroppedFiles; }
    void setShowCursor(bool on) { _showCursor = on; }
    bool getShowCursor() const { return _showCursor; }
    void setCreateWindow(bool on) { _createWindow = on; }
    bool getCreateWindow() const { return _createWindow; }
    void setTitle(const char* title) { _title = title; }
    const char* getTitle() const { return _title; }
    void setFullScreen(bool on) { _fullScreen = on; }
    bool getFullScreen() const { return _fullScreen; }
    void setWindowFrame(bool on) { _windowFrame = on; }
    bool getWindowFrame() const { return _windowFrame; }
    // The framework's graphics option, kept as given: nothing in the device start reads it.
    void setOption(std::uint32_t option) { _option = option; }
    std::uint32_t getOption() const { return _option; }
    std::uint32_t getScreenCount() const { return _screenCount; }
    void setSize(std::uint32_t screen, std::uint32_t width, std::uint32_t height)
    {
        if (screen < _screenCount)
            _sizes[screen] = Size{width, height};
    }
    std::uint32_t getWidth(std::uint32_t screen) const { return screen < _screenCount ? _sizes[screen].width : 0; }
    std::uint32_t getHeight(std::uint32_t screen) const { return screen < _screenCount ? _sizes[screen].height : 0; }
    void setPresentInterval(std::uint32_t interval) { _presentInterval = interval; }
    std::uint32_t getPresentInterval() const { return _presentInterval; }
    void setKeepResources(bool on) { _keepResources = on; }
    bool getKeepResources() const { return _keepResources; }

private:
    void* _window = nullptr;
    void* _instance = nullptr;
    WindowProc _userWindowProc = nullptr;
    bool _acceptDroppedFiles = false;
    bool _showCursor = true;
    bool _createWindow = false;
    const char* _title = "oreGfx DirectX Release";
    bool _fullScreen = false;
    bool _windowFrame = true;
    std::uint32_t _option = 1;
    std::uint32_t _screenCount;
    std::vector<Size> _sizes;
    std::uint32_t _presentInterval = 1;
    bool _keepResources = true;
};

class System : public ore::Platform {
public:
    // Bits of the state word.
    static constexpr std::uint32_t kStateQuitting = 2;
    static constexpr std::uint32_t kStateTerminated = 4;
    static constexpr std::uint32_t kStateInitialized = 64;

    System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    ~System();

    // Opens the windows and the device and creates the renderer's lists.
    // False when a window or the device could not be started: the program
    // must then stop and show getStartMessage().
    bool start(const SystemParameters& parameters);
    // One frame of the draw side.
    void frame();
    // Records the update start time; false once quitting.
    bool isRunning();
    static void requestQuit();
    void getDrawInfo(DrawInfo* destination);
    static std::intptr_t windowProc(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    bool isInFrame() const { return _inFrame; }
    bool isSecondaryHidden() const { return _secondaryHidden; }
    static std::uint32_t getState();
    // The device's start status (0 success) and the message of a failed start.
    std::uint32_t getDeviceStatus() const { return _deviceStatus; }
    const char* getStartMessage() const { return _startMessage; }
    const SystemParameters& getParameters() const { return _parameters; }

private:
    bool initialize(const SystemParameters& parameters);
    void terminate();
    void pumpMessages();

    SystemParameters _parameters;
    sync::SwapSyncTemplate<DrawInfo> _drawInfo;
    bool _inFrame = false;
    bool _secondaryHidden = false;
    std::uint32_t _lastDrawTime = 0, _lastUpdateTime = 0, _lastFrameInterval = 0;
    std::uint32_t _deviceStatus = 0;
    const char* _startMessage = nullptr;
};

} // namespace jasper
