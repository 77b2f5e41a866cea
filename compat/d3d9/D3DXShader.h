// D3DX shader assembly for the Direct3D 9 stand-in: assembly text in, shader blob out, in D3DX buffers.
#pragma once

#include "d3d9/D3D9.h"

struct D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
};

struct ID3DXInclude; // include handlers are not supported

struct ID3DXBuffer : IUnknown {
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
using LPD3DXBUFFER = ID3DXBuffer*;
using LPD3DXINCLUDE = ID3DXInclude*;

constexpr HRESULT D3DXERR_INVALIDDATA = HRESULT(0x88760B59u);

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer);

// The stand-in's shader assembly, one statement a line:
//   vs_1_1 ... vs_3_0 | ps_1_1 ... ps_3_0   the version, first of all
//   glsl_output <name>                      pixel shaders: the colour output
//   glsl_depth oDepth                       pixel shaders that write depth;
//                                           oDepth is a scalar, so a write
//                                           mask such as "oDepth.z" is an error
//   glsl <n>                                the next n lines are the GLSL 3.30
//                                           text (conventions in d3d9/Shader.h)
// Blank lines and comments ("//" or ";" first) are skipped. The shader
// buffer holds the blob CreateVertexShader / CreatePixelShader take; on an
// error it is null, the error buffer holds "(line): error X....: message"
// lines and the result is D3DXERR_INVALIDDATA. Defines, include handlers
// and flags are ignored.
HRESULT D3DXAssembleShader(LPCSTR source, UINT sourceLength, const D3DXMACRO* defines, LPD3DXINCLUDE include,
                           DWORD flags, LPD3DXBUFFER* shader, LPD3DXBUFFER* errors);
