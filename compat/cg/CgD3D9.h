// The Direct3D 9 binding of the Cg runtime: the device programs are made for.
#pragma once

#include "d3d9/D3D9.h"

// Remembers the device (null to forget it); programs are still only
// compiled, the caller creates the shaders itself.
HRESULT cgD3D9SetDevice(IDirect3DDevice9* device);
IDirect3DDevice9* cgD3D9GetDevice();
