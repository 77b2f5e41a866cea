// The one graphics device: windows, the Direct3D 9 device, the Cg context and the per-frame operations.
#pragma once

#include <cstdint>

#include "basalt/Color32.h"
#include "basalt/Platform.h"

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DQuery9;
struct IDirect3DSurface9;
struct D3DPRESENT_PARAMETERS;
struct D3DCAPS9;
struct _CGcontext;

namespace beryl {

namespace resource {
class FrameBuffer;
class RenderStatePair;
class Texture;
class TextureStageCache;
class ShaderBindingCache;
class StreamCache;
} // namespace resource

enum DeviceStatus : std::uint32_t {
    kSTATUS_SUCCESS = 0,
    kSTATUS_FAILED_CREATE_DEVICE = 1,
    kSTATUS_FAILED_CREATE_D3D = 4,
    kSTATUS_NOT_TRUE_COLOR = 5,
    kSTATUS_NO_PIXEL_SHADER = 6,
    kSTATUS_INVALID_PARAMETER = 7,
};

struct ScreenInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    void* window = nullptr; // HWND
};

// Filled by the renderer system and handed to initialize; the owner frees the screens.
class DeviceParameter : public ore::Platform {
public:
    void setFullScreen(bool on) { _fullScreen = on; }
    bool getFullScreen() const { return _fullScreen; }
    void setScreens(ScreenInfo* screens, std::uint32_t count)
    {
        _screens = screens;
        _count = count;
    }
    void setScreen(std::uint32_t index, void* window, std::uint32_t width, std::uint32_t height);
    void* getWindow(std::uint32_t index) const { return index < _count ? _screens[index].window : nullptr; }
    std::uint32_t getWidth(std::uint32_t index) const { return index < _count ? _screens[index].width : 0; }
    std::uint32_t getHeight(std::uint32_t index) const { return index < _count ? _screens[index].height : 0; }
    std::uint32_t getScreenCount() const { return _count; }
    void setPresentInterval(std::uint32_t interval) { _presentInterval = interval; }
    std::uint32_t getPresentInterval() const { return _presentInterval; }

private:
    bool _fullScreen = false;
    ScreenInfo* _screens = nullptr;
    std::uint32_t _count = 0;
    std::uint32_t _presentInterval = 0;
};

struct Rect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class Device : public ore::Platform {
public:
    static Device* create();
    static void destroy();
    static Device* getInstance();

    virtual ~Device();

    // A status code; anything but kSTATUS_SUCCESS leaves the device unusable.
    std::uint32_t initialize(const DeviceParameter* parameter);
    bool isInitialized() const { return (_flags & 1u) != 0; }

    void beginScene();
    std::int32_t endScene(); // the result of Present
    void setClearState(bool colour, bool depth, bool stencil, ore::Color32 rgba, float z, std::uint8_t s);
    void clear();
    void setViewport(const Rect& rect);
    Rect getViewport() const { return _viewport; }
    void setFrameBuffer(resource::FrameBuffer* frameBuffer);
    resource::FrameBuffer* getFrameBuffer() const { return _frameBuffer; }
    bool isMSAAFrameBuffer() const;
    void setRenderTarget(std::uint32_t index, IDirect3DSurface9* surface);
    // Copies level 0 of a 2D picture into render target 0 with its top left at (x, y), pixel for
    // pixel, the part that falls inside the target. False when nothing could be copied.
    bool copyToRenderTarget(const resource::Texture* source, std::int32_t x, std::int32_t y);
    void setDepthStencilSurface(IDirect3DSurface9* surface);
    void setFrameQuery(bool on);
    std::uint32_t getFrameQueryResult() const { return _frameQueryResult; }

    IDirect3DDevice9* getDevice() const { return _device; }
    _CGcontext* getCgContext() const { return _cgContext; }
    bool isAdapterGroup() const { return _adapterGroup; }
    bool getMipChecker() const { return _mipChecker; }
    void setMipChecker(bool on) { _mipChecker = on; }
    resource::RenderStatePair& getRenderStates() { return *_renderStates; }
    resource::TextureStageCache& getTextureStages() { return *_textureStages; }
    resource::ShaderBindingCache& getShaderBindings() { return *_shaderBindings; }
    resource::StreamCache& getStreams() { return *_streams; }
    const D3DCAPS9& getCaps() const { return *_acceptedCaps; }
    std::uint32_t getScreenWidth() const { return _screenWidth; }
    std::uint32_t getScreenHeight() const { return _screenHeight; }
    std::uint32_t getSoftwareInterval() const { return _softwareInterval; }
    bool getHardwareVSync() const { return _hardwareVSync; }

    // The software frame interval, with the clock and sleep it uses (tests
    // drive it with their own clock).
    using ClockFunction = std::uint32_t (*)(void* context);
    using SleepFunction = void (*)(void* context, std::uint32_t milliseconds);
    void setPacingClock(ClockFunction clock, SleepFunction sleep, void* context);
    void waitSoftwareInterval();

    // Runs that read only the pictures they save may have the device leave out the draws of
    // the other frames (the stand-in's MS_D3D9_SKIP_UNSEEN); such a run asks for the frames it
    // saves, and the one before each, to be drawn in full.
    static bool skipsUnseenDraws();
    static void drawNextFramesInFull(std::uint32_t frames);

private:
    Device();
    void findDisplayMode(const DeviceParameter* parameter);
    std::uint32_t reportCaps();

    resource::RenderStatePair* _renderStates = nullptr;
    resource::TextureStageCache* _textureStages = nullptr;
    resource::ShaderBindingCache* _shaderBindings = nullptr;
    resource::StreamCache* _streams = nullptr;
    std::uint32_t _flags = 0;
    Rect _viewport;
    std::uint32_t _screenWidth = 0, _screenHeight = 0;
    resource::FrameBuffer* _frameBuffer = nullptr;
    bool _adapterGroup = false;
    std::uint32_t _softwareInterval = 0;
    bool _hardwareVSync = false;
    bool _mipChecker = false;
    std::uint32_t _frameQueryResult = 0;
    IDirect3DQuery9* _frameQuery = nullptr;
    std::uint32_t _clearMask = 7;
    std::uint32_t _clearColour = 0xFF000000u;
    float _clearDepth = 1.0f;
    std::uint8_t _clearStencil = 0;
    IDirect3D9* _d3d = nullptr;
    D3DPRESENT_PARAMETERS* _presentParameters = nullptr;
    std::uint32_t _presentCount = 0;
    std::uint32_t _displayWidth = 0, _displayHeight = 0, _displayRefresh = 0;
    IDirect3DDevice9* _device = nullptr;
    void* _focusWindow = nullptr;
    D3DCAPS9* _acceptedCaps = nullptr;
    D3DCAPS9* _queriedCaps = nullptr;
    _CGcontext* _cgContext = nullptr;
    bool _depthStencilBound = false;

    // Software pacing, kept per device rather than in statics.
    ClockFunction _clock = nullptr;
    SleepFunction _sleep = nullptr;
    void* _clockContext = nullptr;
    bool _pacingStarted = false;
    std::uint32_t _pacingStart = 0;
    std::uint32_t _pacingCount = 0;
    std::uint32_t _pacingMax = 0;
};

namespace util {
// A right-handed perspective projection for column vectors, rows m[0..3] to m[12..15].
void perspectiveFov(float* m, float fovY, float aspect, float zn, float zf);
} // namespace util

void showCursor(bool show);

} // namespace beryl
