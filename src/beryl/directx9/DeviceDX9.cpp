// The graphics device: initialize, presentation parameters, capability check, frame operations, pacing.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "cg/Cg.h"
#include "cg/CgD3D9.h"
#include "beryl/Device.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/FrameBuffer.h"
#include "beryl/resource/RenderState.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "flint/Thread.h"
#include "win32/Debug.h"
#include "win32/Window.h"

namespace beryl {

namespace {

// Runs the single graphics device from start to teardown. initialize() reads the desktop mode, has
// findDisplayMode() fill the presentation array, creates the Direct3D device, checks its caps and
// then builds the state caches, primary frame buffers and Cg context on it. A frame runs from
// beginScene() to endScene(), which collects the occlusion query, waits out the software interval
// and presents. Both use the device pointer unchecked, so they need a successful initialize()
// first.
constexpr const char* kSource = "src/beryl/directx9/DeviceDX9";

// The one device, reached through getInstance.
struct DeviceHolder {
    Device* device = nullptr;
};
DeviceHolder& holder()
{
    static DeviceHolder h;
    return h;
}

// The cast wraps after 2^32 microseconds, about 71 minutes; pacing works with differences between
// readings, not absolute times.
std::uint32_t defaultClock(void*) { return std::uint32_t(ore::Platform::getMicroseconds()); }
void defaultSleep(void*, std::uint32_t milliseconds) { flint::sleep(milliseconds); }

std::string versionText(DWORD version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%x.%x.", unsigned(D3DSHADER_VERSION_MAJOR(version)),
                  unsigned(D3DSHADER_VERSION_MINOR(version)));
    return text;
}

} // namespace

void DeviceParameter::setScreen(std::uint32_t index, void* window, std::uint32_t width, std::uint32_t height)
{
    if (index < _count)
        _screens[index] = ScreenInfo{width, height, window};
}

Device* Device::create()
{
    if (holder().device == nullptr)
        holder().device = new Device;
    return holder().device;
}

void Device::destroy()
{
    // The pointer is cleared after the delete, so getInstance() still returns the device while its
    // destructor runs.
    delete holder().device;
    holder().device = nullptr;
}

Device* Device::getInstance() { return holder().device; }

// Both caps blocks start zeroed, so getCaps() has something to refer to even before initialize()
// or after a failed one.
Device::Device()
    : _acceptedCaps(new D3DCAPS9{}), _queriedCaps(new D3DCAPS9{}), _clock(&defaultClock), _sleep(&defaultSleep)
{
}

// Dependants go before what they depend on: query, caches, Cg and frame buffers, then the Direct3D
// device, then the Direct3D object. The null checks let this follow an initialize() that stopped
// partway.
Device::~Device()
{
    setFrameQuery(false);
    if (_cgContext != nullptr)
        cgD3D9SetDevice(nullptr);
    delete _renderStates;
    delete _textureStages;
    delete _shaderBindings;
    delete _streams;
    if (_cgContext != nullptr)
        cgDestroyContext(_cgContext);
    resource::PrimaryFrameBuffer::destroyList();
    if (_device != nullptr)
        _device->Release();
    if (_d3d != nullptr)
        _d3d->Release();
    delete[] _presentParameters;
    delete _acceptedCaps;
    delete _queriedCaps;
}

// Relies on _d3d, the screen size and _displayRefresh, which initialize() sets before the call.
void Device::findDisplayMode(const DeviceParameter* parameter)
{
    D3DCAPS9 caps{};
    _d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    bool full = parameter->getFullScreen();
    // Several entries need full screen and a large enough adapter group: 2 screens in a group of 2
    // give 2, but 2 screens in windowed mode give 1. Zero is raised to 1 because entry 0 is filled
    // in regardless.
    _presentCount = full && parameter->getScreenCount() <= caps.NumberOfAdaptersInGroup ? parameter->getScreenCount() : 1;
    if (_presentCount == 0)
        _presentCount = 1;
    _presentParameters = new D3DPRESENT_PARAMETERS[_presentCount]{};
    D3DPRESENT_PARAMETERS& p = _presentParameters[0];
    p.hDeviceWindow = parameter->getWindow(0);
    std::uint32_t interval = parameter->getPresentInterval();
    _softwareInterval = 0;
    _hardwareVSync = false;
    if (full) {
        D3DFORMAT chosen = D3DFMT_X8R8G8B8;
        bool found = false;
        // Formats are tried in order and the first mode of exactly the screen size wins. Without a
        // match, chosen stays X8R8G8B8 and the requested size is still used.
        for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
            UINT modes = _d3d->GetAdapterModeCount(0, format);
            for (UINT i = 0; i < modes && !found; ++i) {
                D3DDISPLAYMODE mode{};
                _d3d->EnumAdapterModes(0, format, i, &mode);
                if (mode.Width == _screenWidth && mode.Height == _screenHeight) {
                    chosen = format;
                    found = true;
                }
            }
            if (found)
                break;
        }
        if (!found)
            ore::logFailedCheck("oreGfxAPI", "a Appropriate DisplayMode was not found.", "found", kSource, __LINE__);
        p.BackBufferFormat = chosen;
        p.Windowed = FALSE;
        p.BackBufferWidth = _screenWidth;
        p.BackBufferHeight = _screenHeight;
        p.FullScreen_RefreshRateInHz = 60;
        if (interval == 0) {
            p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        } else {
            p.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
            _hardwareVSync = true;
            struct Hardware {
                UINT flag;
                const char* use;
                const char* hybrid;
            } const table[3] = {
                {D3DPRESENT_INTERVAL_TWO, "[oreGfxAPI]  - interval two use.",
                 "[oreGfxAPI]  - hardware-interval two is not supported. so oreGfxAPI use software&hardware-hybrid-interval two."},
                {D3DPRESENT_INTERVAL_THREE, "[oreGfxAPI]  - interval three use.",
                 "[oreGfxAPI]  - hardware-interval three is not supported. so oreGfxAPI use software&hardware-hybrid-interval three."},
                {D3DPRESENT_INTERVAL_FOUR, "[oreGfxAPI]  - interval four use.",
                 "[oreGfxAPI]  - hardware-interval four is not supported. so oreGfxAPI use software&hardware-hybrid-interval four."},
            };
            // Interval 3 picks table[1]. With the cap present the hardware does the whole wait and
            // _softwareInterval stays 0; without it, Present syncs to one refresh and software
            // pacing supplies the 3. Interval 1, or anything above 4, takes the else branch and
            // adds software pacing.
            if (interval >= 2 && interval <= 4) {
                const Hardware& h = table[interval - 2];
                if (caps.PresentationIntervals & h.flag) {
                    p.PresentationInterval = h.flag;
                    oreUtil::logInfo(h.use);
                } else {
                    _softwareInterval = interval;
                    oreUtil::logInfo(h.hybrid);
                }
            } else {
                _softwareInterval = interval;
                oreUtil::logInfo("[oreGfxAPI] oreGfxAPI use software&hardware-hybrid-interval.");
            }
        }
    } else {
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
        p.Windowed = TRUE;
        if (interval == 0) {
            p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        } else {
            // A window runs at the desktop's refresh rate, so Present syncs only at 60 Hz. On a
            // 144 Hz desktop with interval 1, waitSoftwareInterval() alone holds the rate to 60
            // frames a second.
            p.PresentationInterval = _displayRefresh == 60 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
            _softwareInterval = interval;
        }
    }
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.Flags = 0;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    if (_presentCount > 1) {
        bool allWindows = true;
        for (std::uint32_t i = 0; i < _presentCount; ++i)
            allWindows = allWindows && parameter->getWindow(i) != nullptr;
        if (allWindows) {
            // Must be switched off before the loop, because entry 0 is the template copied to the
            // other screens.
            p.EnableAutoDepthStencil = FALSE;
            for (std::uint32_t i = 1; i < _presentCount; ++i) {
                _presentParameters[i] = p;
                _presentParameters[i].hDeviceWindow = parameter->getWindow(i);
                _presentParameters[i].BackBufferWidth = parameter->getWidth(i);
                _presentParameters[i].BackBufferHeight = parameter->getHeight(i);
                char line[64];
                std::snprintf(line, sizeof line, "windowsize %d : %d %d\n", int(i), int(parameter->getWidth(i)),
                              int(parameter->getHeight(i)));
                oreUtil::logInfo(line);
            }
            _adapterGroup = true;
        } else {
            _presentCount = 1;
        }
    }
}

std::uint32_t Device::reportCaps()
{
    _device->GetDeviceCaps(_queriedCaps);
    oreUtil::logInfo("[oreGfxAPI] caps checking...");
    std::string line = "[oreGfxAPI]    - maxVertexShaderVersion : " + versionText(_queriedCaps->VertexShaderVersion);
    oreUtil::logInfo(line.c_str());
    line = "[oreGfxAPI]    - maxVertexShaderConst : " + std::to_string(_queriedCaps->MaxVertexShaderConst);
    oreUtil::logInfo(line.c_str());
    // The low word holds the major and minor version. The high word is a marker that is set even
    // for version 0.0 (0xFFFF0000), so it is masked off before the test.
    if ((_queriedCaps->PixelShaderVersion & 0xFFFF) == 0) {
        oreUtil::logInfo("[oreGfxAPI]  - can not use pixel shader.");
        return kSTATUS_NO_PIXEL_SHADER;
    }
    oreUtil::logInfo("[oreGfxAPI]    - use hardware pixel shader.");
    line = "[oreGfxAPI]    - maxPixelShaderVersion : " + versionText(_queriedCaps->PixelShaderVersion);
    oreUtil::logInfo(line.c_str());
    *_acceptedCaps = *_queriedCaps;
    oreUtil::logInfo("[oreGfxAPI] done.");
    return kSTATUS_SUCCESS;
}

// Expects a fresh Device, since members are assigned without releasing earlier values. A failure
// returns at once and leaves what exists so far to the destructor; isInitialized() stays false.
std::uint32_t Device::initialize(const DeviceParameter* parameter)
{
    if (parameter == nullptr)
        return kSTATUS_INVALID_PARAMETER;
    _screenWidth = parameter->getWidth(0);
    _screenHeight = parameter->getHeight(0);
    _d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (_d3d == nullptr) {
        ore::logFailedCheck("oreGfxAPI", "falied to create D3D.", "_pD3D != NULL", kSource, __LINE__);
        return kSTATUS_FAILED_CREATE_D3D;
    }
    D3DDISPLAYMODE mode{};
    _d3d->GetAdapterDisplayMode(0, &mode);
    _displayWidth = mode.Width;
    _displayHeight = mode.Height;
    _displayRefresh = mode.RefreshRate;
    _focusWindow = parameter->getWindow(0);
    findDisplayMode(parameter);
    // A pure device does not answer Get calls for render and sampler state, so the current state
    // has to be known on this side.
    DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    if (_adapterGroup)
        flags |= D3DCREATE_ADAPTERGROUP_DEVICE;
    if (FAILED(_d3d->CreateDevice(0, D3DDEVTYPE_HAL, _focusWindow, flags, _presentParameters, &_device))) {
        _device = nullptr;
        return kSTATUS_FAILED_CREATE_DEVICE;
    }
    // This tests the desktop's colour depth, read through GDI: 24 and 32 bits pass, while 16 stops
    // the start with a message box.
    HDC dc = GetDC(nullptr);
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    if (bits != 24 && bits != 32) {
        MessageBoxA(nullptr, "True Color で起動してください｡", "エラー", MB_OK);
        return kSTATUS_NOT_TRUE_COLOR;
    }
    // A device without pixel shaders cannot draw anything this program makes:
    // report it as a failed start instead of carrying on with empty caps.
    if (reportCaps() != kSTATUS_SUCCESS)
        return kSTATUS_NO_PIXEL_SHADER;
    oreUtil::logInfo("[oreGfxAPI] not detect NVPerfHUD.");

    // The four cache pointers are null until here and their getters dereference them, so no cache
    // may be used before this point.
    _renderStates = new resource::RenderStatePair;
    _renderStates->requested.reset();
    _renderStates->applied.reset();
    _renderStates->apply(_device, true, false);
    _textureStages = new resource::TextureStageCache;
    _textureStages->initialize(_device);
    _shaderBindings = new resource::ShaderBindingCache;
    _shaderBindings->reset(_device);
    _streams = new resource::StreamCache;
    _streams->reset(_device);
    _viewport = Rect{0, 0, std::int32_t(_screenWidth), std::int32_t(_screenHeight)};
    _mipChecker = false;

    std::uint32_t widths[8] = {}, heights[8] = {};
    std::uint32_t screens = parameter->getScreenCount() < 8 ? parameter->getScreenCount() : 8;
    for (std::uint32_t i = 0; i < screens; ++i) {
        widths[i] = parameter->getWidth(i);
        heights[i] = parameter->getHeight(i);
    }
    resource::PrimaryFrameBuffer::createList(_adapterGroup ? _presentCount : 1, _adapterGroup, widths, heights);

    _cgContext = cgCreateContext();
    cgD3D9SetDevice(_device);

    for (int i = 0; i < 2; ++i)
        _device->Clear(0, nullptr, 7, _clearColour, _clearDepth, _clearStencil);
    _device->Present(nullptr, nullptr, nullptr, nullptr);
    _flags |= 1u;
    return kSTATUS_SUCCESS;
}

void Device::beginScene()
{
    _device->BeginScene();
    if (_frameQuery != nullptr)
        _frameQuery->Issue(D3DISSUE_BEGIN);
}

std::int32_t Device::endScene()
{
    if (_frameQuery != nullptr) {
        _frameQuery->Issue(D3DISSUE_END);
        _frameQueryResult = 0;
        // Blocks until the GPU delivers the count; the flush flag pushes pending commands out so
        // that it can arrive. Only S_FALSE repeats the loop, so an error such as a lost device
        // ends it.
        while (_frameQuery->GetData(&_frameQueryResult, sizeof _frameQueryResult, D3DGETDATA_FLUSH) == S_FALSE) {
        }
    }
    _device->EndScene();
    // Waiting right before Present paces the moment a frame is shown, not the start of its
    // drawing.
    waitSoftwareInterval();
    return _device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The clock must count microseconds. Pacing starts over because readings from two clocks cannot be
// compared.
void Device::setPacingClock(ClockFunction clock, SleepFunction sleep, void* context)
{
    _clock = clock ? clock : &defaultClock;
    _sleep = sleep ? sleep : &defaultSleep;
    _clockContext = context;
    _pacingStarted = false;
    _pacingCount = 0;
    _pacingMax = 0;
}

bool Device::skipsUnseenDraws() { return d3d9::unseenDrawsSkipped(); }

void Device::drawNextFramesInFull(std::uint32_t frames) { d3d9::drawNextFramesInFull(frames); }

// Each frame is due at a multiple of the interval from a common start, so rounding and late
// wake-ups do not add up. With n = 2, count 3 is due 2 × 3 × 50000 / 3 = 100000 microseconds after
// the start. The first call has count 0 and does not wait.
void Device::waitSoftwareInterval()
{
    std::uint32_t n = _softwareInterval;
    if (n == 0)
        return;
    std::uint32_t now = _clock(_clockContext);
    if (!_pacingStarted) {
        _pacingStarted = true;
        _pacingStart = now;
    }
    std::uint32_t elapsed = now > _pacingStart ? now - _pacingStart : now - _pacingStart - 1;
    // One 60 Hz frame is 50000/3 microseconds.
    std::uint32_t target = std::uint32_t(std::uint64_t(n) * _pacingCount * 50000u / 3u);
    bool late = false;
    if (target > elapsed) {
        std::uint32_t wait = (target - elapsed) / 1000u;
        // Under vertical sync the sleep stops 8 ms short and Present waits for the blank, since
        // oversleeping would miss it. 33 ms becomes 25; 8 or less becomes 0.
        if (_hardwareVSync)
            wait = wait > 8 ? wait - 8 : 0;
        _sleep(_clockContext, wait);
    } else {
        // n × 50000 microseconds is three intervals. After a longer stall the schedule restarts
        // below; otherwise later frames would run unpaced until they caught up.
        late = elapsed - target > n * 50000u;
    }
    ++_pacingCount;
    // The largest count for which n × count × 50000 fits in 32 bits, 42949 for n = 2. Restarting
    // there keeps target in range. The value is kept until setPacingClock() clears it.
    if (_pacingMax == 0)
        _pacingMax = 0xFFFFFFFFu / (n * 50000u);
    if (_pacingCount >= _pacingMax || late) {
        _pacingCount = 1;
        _pacingStart = _clock(_clockContext);
    }
}

void Device::setClearState(bool colour, bool depth, bool stencil, ore::Color32 rgba, float z, std::uint8_t s)
{
    _clearMask = (colour ? 1u : 0u) | (depth ? 2u : 0u) | (stencil ? 4u : 0u);
    // Packed in D3DCOLOR order: alpha 255, red 255, green 128 and blue 0 give 0xFFFF8000.
    _clearColour = std::uint32_t(rgba.a) << 24 | std::uint32_t(rgba.r) << 16 | std::uint32_t(rgba.g) << 8 | rgba.b;
    _clearDepth = z;
    _clearStencil = s;
}

void Device::clear()
{
    if (_clearMask == 0)
        return;
    std::uint32_t mask = _clearMask;
    if (!_depthStencilBound)
        mask &= ~2u;
    _device->Clear(0, nullptr, mask, _clearColour, _clearDepth, _clearStencil);
}

void Device::setViewport(const Rect& rect)
{
    _viewport = rect;
    D3DVIEWPORT9 v{DWORD(rect.x), DWORD(rect.y), DWORD(rect.width), DWORD(rect.height), 0.0f, 1.0f};
    _device->SetViewport(&v);
}

// Setting the current buffer again does nothing. A different one must not be null, as bind() is
// called on it unchecked. The old buffer is unbound before the new one is bound.
void Device::setFrameBuffer(resource::FrameBuffer* frameBuffer)
{
    if (frameBuffer == _frameBuffer)
        return;
    if (_frameBuffer != nullptr)
        _frameBuffer->unbind();
    _frameBuffer = frameBuffer;
    _frameBuffer->bind();
}

bool Device::isMSAAFrameBuffer() const { return _frameBuffer != nullptr && _frameBuffer->isMSAA(); }

void Device::setRenderTarget(std::uint32_t index, IDirect3DSurface9* surface) { _device->SetRenderTarget(index, surface); }

bool Device::copyToRenderTarget(const resource::Texture* source, std::int32_t x, std::int32_t y)
{
    // The cast gives null for a null source as well as for a texture that is not 2D. A negative x
    // or y is refused, not clipped.
    const auto* texture = dynamic_cast<const resource::Texture2D*>(source);
    IDirect3DSurface9* from = texture != nullptr ? texture->getTopSurface() : nullptr;
    if (from == nullptr || _device == nullptr || x < 0 || y < 0)
        return false;
    IDirect3DSurface9* to = nullptr;
    bool copied = false;
    if (SUCCEEDED(_device->GetRenderTarget(0, &to))) {
        D3DSURFACE_DESC a{}, b{};
        from->GetDesc(&a);
        to->GetDesc(&b);
        // Clips to the target: a picture 256 wide at x = 1100 on a target 1280 wide copies
        // min(256, 180) = 180 columns. A position past the edge gives zero or less and copies
        // nothing.
        const LONG w = std::min(LONG(a.Width), LONG(b.Width) - x), h = std::min(LONG(a.Height), LONG(b.Height) - y);
        if (w > 0 && h > 0) {
            const RECT s{0, 0, w, h}, d{x, y, x + w, y + h};
            copied = SUCCEEDED(_device->StretchRect(from, &s, to, &d, D3DTEXF_NONE));
        }
    }
    if (to != nullptr)
        to->Release();
    return copied;
}

void Device::setDepthStencilSurface(IDirect3DSurface9* surface)
{
    _device->SetDepthStencilSurface(surface);
    // clear() leaves out the depth bit while this is false, which it is until a surface has been
    // set here.
    _depthStencilBound = surface != nullptr;
}

// Switch it on between frames: endScene() ends whatever query exists, but only beginScene() begins
// one. Switching on twice keeps the first query.
void Device::setFrameQuery(bool on)
{
    if (on) {
        if (_frameQuery == nullptr && _device != nullptr)
            _device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &_frameQuery);
        return;
    }
    if (_frameQuery != nullptr)
        _frameQuery->Release();
    _frameQuery = nullptr;
    _frameQueryResult = 0;
}

namespace util {
// View depth maps to 0 to 1, with w = -z. For zn = 1 and zf = 101, m[10] and m[11] are both -1.01:
// z = -1 gives 0, and z = -101 gives 101, which divided by w = 101 is 1. fovY is in radians;
// aspect must not be 0 and zn must differ from zf.
void perspectiveFov(float* m, float fovY, float aspect, float zn, float zf)
{
    float h = 1.0f / std::tan(fovY / 2.0f);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = h / aspect;
    m[5] = h;
    m[10] = zf / (zn - zf);
    m[11] = zn * zf / (zn - zf);
    m[14] = -1.0f;
}
} // namespace util

// Windows keeps a counter here, not a switch: two hides need two shows before the cursor is
// visible again.
void showCursor(bool show) { ShowCursor(show ? TRUE : FALSE); }

} // namespace beryl
