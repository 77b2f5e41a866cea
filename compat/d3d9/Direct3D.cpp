// Direct3DCreate9 and the adapter object: the simulated adapter, backend choice and recording switch.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "DeviceBase_c.h"
#include "d3d9/Backend.h"
#include "win32/Window.h"

namespace d3d9 {

namespace {

// Simulates a Direct3D 9 system with one adapter and creates devices on the chosen backend.
// Direct3DCreate9 hands out the adapter object, whose answers come largely from the current
// adapter setup; CreateDevice fills in missing parameters, picks the null or GL backend and may
// wrap the result for recording. One process-wide state holds the setup, the switches and the
// recorded calls, and the free functions below read and change it. Backend, setup and recording
// must therefore be set before the device they are meant for is created.
struct StandInState {
    // Not recursive: a function that holds it must not call another one that takes it, such as
    // getBackend, or it would deadlock.
    std::mutex lock;
    Backend backend = Backend::GL;
    // Set by setBackend or by the first getBackend; from then on the environment is not read
    // again.
    bool backendChosen = false;
    bool recording = false;
    int skipUnseen = -1; // -1: MS_D3D9_SKIP_UNSEEN decides
    unsigned fullFrames = 0;
    std::vector<std::string> calls;
    AdapterSetup adapter;
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
StandInState& state()
{
    static StandInState s;
    return s;
}

class Direct3D final : public RefObject<IDirect3D9> {
public:
    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
    {
        if (adapter != 0 || mode == nullptr)
            return D3DERR_INVALIDCALL;
        // The leading :: is needed because the member GetDeviceCaps hides the Win32 function of
        // that name.
        UINT w = UINT(::GetDeviceCaps(GetDC(nullptr), HORZRES));
        UINT h = UINT(::GetDeviceCaps(GetDC(nullptr), VERTRES));
        *mode = D3DDISPLAYMODE{w, h, getAdapterSetup().refreshRate, D3DFMT_X8R8G8B8};
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override
    {
        if (adapter != 0)
            return 0;
        const auto& modes = getAdapterSetup().modes;
        return UINT(std::count_if(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
    }

    // Accepts indexes from 0 up to one below what GetAdapterModeCount gives for the same format.
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override
    {
        if (adapter != 0 || mode == nullptr)
            return D3DERR_INVALIDCALL;
        for (const D3DDISPLAYMODE& m : getAdapterSetup().modes) {
            // The index counts down only on modes of the wanted format, because && skips the
            // decrement for the others. With formats A, B, A and index 1, the first A lowers it to
            // 0, B is passed over, and the second A is returned.
            if (m.Format == format && index-- == 0) {
                *mode = m;
                return D3D_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override
    {
        if (adapter != 0 || caps == nullptr)
            return D3DERR_INVALIDCALL;
        // The whole structure is cleared next, so any capability not set below reads as zero.
        const AdapterSetup& setup = getAdapterSetup();
        *caps = D3DCAPS9{};
        caps->DeviceType = type;
        caps->PresentationIntervals = setup.presentationIntervals;
        caps->MaxTextureWidth = caps->MaxTextureHeight = 8192;
        caps->MaxAnisotropy = 16;
        caps->MaxSimultaneousTextures = 8;
        caps->VertexShaderVersion = setup.vertexShaderVersion;
        caps->MaxVertexShaderConst = setup.maxVertexShaderConst;
        caps->PixelShaderVersion = setup.pixelShaderVersion;
        caps->NumSimultaneousRTs = 4;
        caps->NumberOfAdaptersInGroup = setup.adaptersInGroup;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device) override
    {
        if (adapter != 0 || parameters == nullptr || device == nullptr)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (getAdapterSetup().failCreateDevice)
            return D3DERR_NOTAVAILABLE;
        // For an adapter group, parameters must point to one entry per adapter in the group, since
        // that many are read.
        UINT chains = (flags & D3DCREATE_ADAPTERGROUP_DEVICE) ? getAdapterSetup().adaptersInGroup : 1;
        // Defaults are filled into this copy, so the caller's array stays unchanged. The copy
        // lasts only until CreateDevice returns.
        std::vector<D3DPRESENT_PARAMETERS> params(parameters, parameters + chains);
        for (D3DPRESENT_PARAMETERS& p : params) {
            // A windowed swap chain takes the client size of its window.
            HWND window = p.hDeviceWindow ? p.hDeviceWindow : focus;
            // Without any window this size stays as the fallback.
            RECT client{0, 0, 640, 480};
            if (window != nullptr)
                GetClientRect(window, &client);
            // Width and height are filled in separately: a request of 0 by 600 on an 800 by 500
            // client area becomes 800 by 600.
            if (p.BackBufferWidth == 0)
                p.BackBufferWidth = UINT(client.right - client.left);
            if (p.BackBufferHeight == 0)
                p.BackBufferHeight = UINT(client.bottom - client.top);
            if (p.BackBufferFormat == D3DFMT_UNKNOWN)
                p.BackBufferFormat = D3DFMT_X8R8G8B8;
            if (p.hDeviceWindow == nullptr)
                p.hDeviceWindow = focus;
        }
        D3DCAPS9 caps{};
        // Uses the adapter's own answer, so the device starts from the same capabilities the
        // program could query beforehand.
        GetDeviceCaps(adapter, type, &caps);
        DeviceBase* created = getBackend() == Backend::Null ? createNullDevice(params.data(), chains, caps)
                                                            : createGLDevice(focus, params.data(), chains, caps);
        if (created == nullptr)
            return D3DERR_NOTAVAILABLE;
        *device = state().recording ? wrapRecording(created) : created;
        return D3D_OK;
    }
};

} // namespace

void setBackend(Backend backend)
{
    std::lock_guard<std::mutex> guard(state().lock);
    state().backend = backend;
    state().backendChosen = true;
}

// An explicit setBackend wins over the environment. Only the exact text "null" selects the null
// backend; anything else, or no variable, means GL.
Backend getBackend()
{
    StandInState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.backendChosen) {
        const char* env = std::getenv("MS_D3D9_BACKEND");
        s.backend = env != nullptr && std::strcmp(env, "null") == 0 ? Backend::Null : Backend::GL;
        s.backendChosen = true;
    }
    return s.backend;
}

void setUnseenDrawsSkipped(bool on)
{
    std::lock_guard<std::mutex> guard(state().lock);
    state().skipUnseen = on ? 1 : 0;
    // Changing the switch also drops any full frames still pending.
    state().fullFrames = 0;
}

bool unseenDrawsSkipped()
{
    StandInState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.skipUnseen < 0) {
        const char* env = std::getenv("MS_D3D9_SKIP_UNSEEN");
        s.skipUnseen = env != nullptr && std::strcmp(env, "1") == 0 ? 1 : 0;
    }
    return s.skipUnseen == 1;
}

void drawNextFramesInFull(unsigned frames)
{
    std::lock_guard<std::mutex> guard(state().lock);
    // Requests do not add up; the larger one counts. With 3 frames pending, asking for 2 leaves 3
    // and asking for 5 gives 5.
    state().fullFrames = std::max(state().fullFrames, frames);
}

unsigned framesToDrawInFull()
{
    std::lock_guard<std::mutex> guard(state().lock);
    return state().fullFrames;
}

void finishFrameDrawnInFull()
{
    std::lock_guard<std::mutex> guard(state().lock);
    // The count is unsigned, so lowering it at zero would wrap to a huge number.
    if (state().fullFrames > 0)
        --state().fullFrames;
}

// Read only when a device is created: a device already wrapped goes on logging after this is
// turned off, and an unwrapped one never starts.
void setRecording(bool on) { state().recording = on; }
// The reference shows the live list, which grows with each recorded call and is emptied by
// clearRecordedCalls; copy it to keep a snapshot.
const std::vector<std::string>& recordedCalls() { return state().calls; }
void clearRecordedCalls() { state().calls.clear(); }

// Matches the start of the line, not the whole name: "SetVertexShader" also counts
// SetVertexShaderConstantF, while "SetVertexShader " with a trailing space does not.
int countRecordedCalls(const std::string& prefix)
{
    int n = 0;
    for (const std::string& call : state().calls)
        n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

void recordCall(std::string text) { state().calls.push_back(std::move(text)); }

// Adapter objects keep no copy, so a new setup shows in their very next answer.
void setAdapterSetup(const AdapterSetup& setup) { state().adapter = setup; }
const AdapterSetup& getAdapterSetup() { return state().adapter; }

} // namespace d3d9

// The caller owns the returned object and must release it. Null means a different SDK version or a
// setup that asks for failure.
IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || d3d9::getAdapterSetup().failCreateD3D)
        return nullptr;
    return new d3d9::Direct3D;
}
