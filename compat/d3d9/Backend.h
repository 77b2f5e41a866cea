// Control of the Direct3D 9 stand-in: which backend runs, call recording, the simulated adapter.
#pragma once

#include <string>
#include <vector>

#include "d3d9/D3D9.h"

namespace d3d9 {

// "gl" draws through OpenGL 3.3 core in an SDL window (headless with
// SDL_VIDEODRIVER=offscreen); "null" keeps resources in memory and draws
// nothing. The environment variable MS_D3D9_BACKEND picks the default.
enum class Backend { GL, Null };
void setBackend(Backend backend);
Backend getBackend();

// While recording is on, devices created next log every call they receive,
// one text per call: the method name, then its arguments separated by blanks
// ("SetRenderState 7 1"). Resources are logged by their serial number.
void setRecording(bool on);
const std::vector<std::string>& recordedCalls();
void clearRecordedCalls();
// Calls whose text starts with prefix ("SetTexture" or "SetRenderState 7 ").
int countRecordedCalls(const std::string& prefix);

// The adapter that Direct3DCreate9 reports; tests change it to reach the
// device layer's other paths. Display modes are those of full-screen mode.
struct AdapterSetup {
    DWORD presentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    UINT adaptersInGroup = 1;
    UINT refreshRate = 60;
    DWORD vertexShaderVersion = D3DVS_VERSION(3, 0);
    DWORD pixelShaderVersion = D3DPS_VERSION(3, 0);
    DWORD maxVertexShaderConst = 256;
    std::vector<D3DDISPLAYMODE> modes = {{640, 480, 60, D3DFMT_X8R8G8B8},
                                         {1280, 720, 60, D3DFMT_X8R8G8B8},
                                         {1920, 1080, 60, D3DFMT_X8R8G8B8}};
    bool failCreateD3D = false;
    bool failCreateDevice = false;
};
void setAdapterSetup(const AdapterSetup& setup);
const AdapterSetup& getAdapterSetup();

// Bytes of a surface of the format: pitch of a locked row and the row count
// (block rows for block-compressed formats).
UINT bitsPerPixel(D3DFORMAT format);
bool isBlockCompressed(D3DFORMAT format);
bool isDepthFormat(D3DFORMAT format);
UINT lockPitch(D3DFORMAT format, UINT width);
UINT lockRows(D3DFORMAT format, UINT height);

} // namespace d3d9
