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

// Runs that look only at the pictures they save (the end-to-end tests) can
// leave out what nobody sees: while on (MS_D3D9_SKIP_UNSEEN=1 turns it on by
// default), a draw into a render target that was cleared whole in this frame
// and in the frame before is not rasterised. A target drawn once and kept is
// still drawn, so everything a later frame reads of it stays right. Everything
// but the pixels runs as before. drawNextFramesInFull asks for whole pictures
// in the next frames (counted by Present): the frame to be saved and the one
// before it, which an effect may read back. Off by default.
void setUnseenDrawsSkipped(bool on);
bool unseenDrawsSkipped();
void drawNextFramesInFull(unsigned frames);
// The frames still to be drawn in full, counted down at each Present while skipping is on.
unsigned framesToDrawInFull();
void finishFrameDrawnInFull();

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
