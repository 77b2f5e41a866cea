// The recording device: logs every call as text, then hands it to the real backend.
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "DeviceBase_c.h"

namespace d3d9 {

// Wraps a Direct3D 9 device and turns the calls made on it into lines of text, while the wrapped
// device does the work and its results go back unchanged. Arguments become strings through arg,
// object, rect or created; record joins them behind the call's name, and recordCall appends the
// line to the list kept with the adapter code. Most calls that hand out an object are forwarded
// first and logged afterwards, the others are logged first and then forwarded. Objects come back
// just as the wrapped device made them, so they can be passed to it again without unwrapping. A
// few plain queries are forwarded without a line.
void recordCall(std::string text);

namespace {

// BYTE fields, as in vertex elements, are promoted to int by to_string and so print as numbers,
// not as characters.
template <class T>
std::string arg(T v)
{
    // Enums are logged by value, not by name: D3DFMT_X8R8G8B8 appears as 22.
    if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<unsigned long long>(v));
    else
        return std::to_string(v);
}
// This overload beats the template for a float, so depth values go through %g, which drops
// trailing zeros: 1.0f gives "1" where to_string would give "1.000000". Six significant digits are
// kept, so values that differ only beyond them log alike.
std::string arg(float v)
{
    // The longest text %g makes of a finite float, such as -1.17549e-38, has 12 characters, so the
    // buffer cannot truncate it.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}
// A null pointer is logged as a word and never reaches serialOf; any other object shows as # and
// its serial, for instance #12.
std::string object(const void* p) { return p == nullptr ? "null" : "#" + std::to_string(serialOf(p)); }
// The commas keep a rectangle together as one field of the space-separated line: {0, 0, 320, 240}
// becomes "0,0,320,240".
std::string rect(const RECT* r)
{
    // In StretchRect a null rectangle means the whole surface, hence a word instead of numbers.
    if (r == nullptr)
        return "all";
    return std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
           std::to_string(r->bottom);
}

// Arguments must already be text, since the fold only appends them from left to right, each behind
// one space. record("SetTexture", "0", "#12") gives "SetTexture 0 #12"; without arguments the line
// is the bare name.
template <class... Args>
void record(const char* name, const Args&... args)
{
    std::string text = name;
    ((text += " ", text += args), ...);
    recordCall(std::move(text));
}

// Returned objects are logged after the call so their serials are known.
template <class T>
std::string created(HRESULT hr, T** out)
{
    // hr is tested first so that *out is not read after a failed call, when it may hold no valid
    // pointer. A null out is logged as "failed" too, while a success that stored null is logged as
    // "null".
    return SUCCEEDED(hr) && out != nullptr ? object(*out) : "failed";
}

// Only calls that come in through this wrapper are logged. What the wrapped device calls on itself
// does not pass through here and leaves no line.
class DeviceRecording final : public RefObject<IDirect3DDevice9> {
public:
    // No AddRef here: the caller's reference passes to the wrapper, and the destructor gives it
    // back. A caller that wants to go on using the inner device needs a reference of its own.
    explicit DeviceRecording(IDirect3DDevice9* inner) : _inner(inner) {}
    ~DeviceRecording() override { _inner->Release(); }

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override { return _inner->GetDeviceCaps(caps); }
    // The line is written before the call and holds only the index, so it tells neither the result
    // nor the serial of the chain.
    HRESULT GetSwapChain(UINT index, IDirect3DSwapChain9** chain) override
    {
        record("GetSwapChain", arg(index));
        return _inner->GetSwapChain(index, chain);
    }
    HRESULT GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override
    {
        HRESULT hr = _inner->GetBackBuffer(chain, index, type, surface);
        record("GetBackBuffer", arg(chain), arg(index), created(hr, surface));
        return hr;
    }
    // None of the arguments are logged, so each presented frame leaves the same bare line.
    HRESULT Present(const RECT* s, const RECT* d, HWND w, const void* r) override
    {
        record("Present");
        return _inner->Present(s, d, w, r);
    }
    HRESULT BeginScene() override
    {
        record("BeginScene");
        return _inner->BeginScene();
    }
    HRESULT EndScene() override
    {
        record("EndScene");
        return _inner->EndScene();
    }
    // The rectangles themselves are not logged, only their count. The colour is a decimal number:
    // clearing the target to opaque black with z 1 and stencil 0 gives "Clear 0 1 4278190080 1 0".
    HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override
    {
        record("Clear", arg(count), arg(flags), arg(color), arg(z), arg(stencil));
        return _inner->Clear(count, rects, flags, color, z, stencil);
    }
    HRESULT SetViewport(const D3DVIEWPORT9* v) override
    {
        // The fields can only be read from a real viewport. A null one leaves no line but is still
        // forwarded, so the wrapped device decides the result.
        if (v != nullptr)
            record("SetViewport", arg(v->X), arg(v->Y), arg(v->Width), arg(v->Height), arg(v->MinZ), arg(v->MaxZ));
        return _inner->SetViewport(v);
    }
    HRESULT GetViewport(D3DVIEWPORT9* v) override { return _inner->GetViewport(v); }
    HRESULT SetScissorRect(const RECT* r) override
    {
        // The edges are four separate fields here, not the single comma-joined field that rect
        // makes for StretchRect.
        if (r != nullptr)
            record("SetScissorRect", arg((long long)r->left), arg((long long)r->top), arg((long long)r->right),
                   arg((long long)r->bottom));
        return _inner->SetScissorRect(r);
    }
    HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override
    {
        HRESULT hr = _inner->CreateTexture(w, h, levels, usage, format, pool, texture, shared);
        record("CreateTexture", arg(w), arg(h), arg(levels), arg(usage), arg(format), arg(pool), created(hr, texture));
        return hr;
    }
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* shared) override
    {
        HRESULT hr = _inner->CreateCubeTexture(edge, levels, usage, format, pool, texture, shared);
        record("CreateCubeTexture", arg(edge), arg(levels), arg(usage), arg(format), arg(pool), created(hr, texture));
        return hr;
    }
    // Multisample quality and the lockable flag are passed on but left out of the line, so targets
    // that differ only in these look alike in the log.
    HRESULT CreateRenderTarget(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples, DWORD quality,
                               BOOL lockable, IDirect3DSurface9** surface, HANDLE* shared) override
    {
        HRESULT hr = _inner->CreateRenderTarget(w, h, format, samples, quality, lockable, surface, shared);
        record("CreateRenderTarget", arg(w), arg(h), arg(format), arg(samples), created(hr, surface));
        return hr;
    }
    HRESULT CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples, DWORD quality,
                                      BOOL discard, IDirect3DSurface9** surface, HANDLE* shared) override
    {
        HRESULT hr = _inner->CreateDepthStencilSurface(w, h, format, samples, quality, discard, surface, shared);
        record("CreateDepthStencilSurface", arg(w), arg(h), arg(format), arg(samples), created(hr, surface));
        return hr;
    }
    // The source rectangle and destination point are not logged; a partial update reads like a
    // full one.
    HRESULT UpdateSurface(IDirect3DSurface9* s, const RECT* r, IDirect3DSurface9* d, const POINT* p) override
    {
        record("UpdateSurface", object(s), object(d));
        return _inner->UpdateSurface(s, r, d, p);
    }
    HRESULT StretchRect(IDirect3DSurface9* s, const RECT* sr, IDirect3DSurface9* d, const RECT* dr,
                        D3DTEXTUREFILTERTYPE f) override
    {
        // Each rectangle follows its surface. A full copy from #3 into the top left 320 by 240 of
        // #5 with linear filtering gives "StretchRect #3 all #5 0,0,320,240 2".
        record("StretchRect", object(s), rect(sr), object(d), rect(dr), arg(f));
        return _inner->StretchRect(s, sr, d, dr, f);
    }
    HRESULT GetRenderTargetData(IDirect3DSurface9* s, IDirect3DSurface9* d) override
    {
        record("GetRenderTargetData", object(s), object(d));
        return _inner->GetRenderTargetData(s, d);
    }
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* s) override
    {
        record("SetRenderTarget", arg(index), object(s));
        return _inner->SetRenderTarget(index, s);
    }
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** s) override
    {
        HRESULT hr = _inner->GetRenderTarget(index, s);
        record("GetRenderTarget", arg(index), created(hr, s));
        return hr;
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* s) override
    {
        record("SetDepthStencilSurface", object(s));
        return _inner->SetDepthStencilSurface(s);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** s) override
    {
        HRESULT hr = _inner->GetDepthStencilSurface(s);
        record("GetDepthStencilSurface", created(hr, s));
        return hr;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        record("SetRenderState", arg(state), arg(value));
        return _inner->SetRenderState(state, value);
    }
    // Reading a state back leaves no line, so queries do not mix with the state changes in the
    // log.
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override
    {
        return _inner->GetRenderState(state, value);
    }
    HRESULT SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture) override
    {
        record("SetTexture", arg(sampler), object(texture));
        return _inner->SetTexture(sampler, texture);
    }
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
    {
        record("SetSamplerState", arg(sampler), arg(type), arg(value));
        return _inner->SetSamplerState(sampler, type, value);
    }
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override
    {
        return _inner->GetSamplerState(sampler, type, value);
    }
    // The fvf code is forwarded but not logged.
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override
    {
        HRESULT hr = _inner->CreateVertexBuffer(length, usage, fvf, pool, buffer, shared);
        record("CreateVertexBuffer", arg(length), arg(usage), arg(pool), created(hr, buffer));
        return hr;
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* shared) override
    {
        HRESULT hr = _inner->CreateIndexBuffer(length, usage, format, pool, buffer, shared);
        record("CreateIndexBuffer", arg(length), arg(usage), arg(format), arg(pool), created(hr, buffer));
        return hr;
    }
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out) override
    {
        HRESULT hr = _inner->CreateVertexDeclaration(elements, out);
        std::string text;
        // The array has no length; it ends at the element whose Stream is 0xFF, as D3DDECL_END
        // writes it, and without that the loop would run past the end. Elements are joined by
        // commas as stream:offset:type:usage:index, with Method left out. A FLOAT3 position
        // followed by a FLOAT2 texture coordinate gives "0:0:2:0:0,0:12:1:5:0". A null array
        // leaves the text empty.
        for (const D3DVERTEXELEMENT9* e = elements; e != nullptr && e->Stream != 0xFF; ++e)
            text += (text.empty() ? "" : ",") + arg(e->Stream) + ":" + arg(e->Offset) + ":" + arg(e->Type) + ":" +
                    arg(e->Usage) + ":" + arg(e->UsageIndex);
        record("CreateVertexDeclaration", text, created(hr, out));
        return hr;
    }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* d) override
    {
        record("SetVertexDeclaration", object(d));
        return _inner->SetVertexDeclaration(d);
    }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override
    {
        record("SetStreamSource", arg(stream), object(buffer), arg(offset), arg(stride));
        return _inner->SetStreamSource(stream, buffer, offset, stride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override
    {
        record("SetIndices", object(buffer));
        return _inner->SetIndices(buffer);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override
    {
        record("DrawPrimitive", arg(type), arg(start), arg(count));
        return _inner->DrawPrimitive(type, start, count);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT vertices, UINT start,
                                 UINT count) override
    {
        // The base vertex may be negative, so it is widened as a signed number: -4 logs as "-4".
        record("DrawIndexedPrimitive", arg(type), arg((long long)base), arg(minIndex), arg(vertices), arg(start),
               arg(count));
        return _inner->DrawIndexedPrimitive(type, base, minIndex, vertices, start, count);
    }
    // The byte code is not logged; a shader can be followed only by its serial, which
    // SetVertexShader logs again when it is bound.
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override
    {
        HRESULT hr = _inner->CreateVertexShader(function, shader);
        record("CreateVertexShader", created(hr, shader));
        return hr;
    }
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override
    {
        HRESULT hr = _inner->CreatePixelShader(function, shader);
        record("CreatePixelShader", created(hr, shader));
        return hr;
    }
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override
    {
        record("SetVertexShader", object(shader));
        return _inner->SetVertexShader(shader);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override
    {
        record("SetPixelShader", object(shader));
        return _inner->SetPixelShader(shader);
    }
    // Only the register range is logged, not the values: four registers from 0 give
    // "SetVertexShaderConstantF 0 4".
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override
    {
        record("SetVertexShaderConstantF", arg(start), arg(count));
        return _inner->SetVertexShaderConstantF(start, data, count);
    }
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override
    {
        record("SetPixelShaderConstantF", arg(start), arg(count));
        return _inner->SetPixelShaderConstantF(start, data, count);
    }
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override
    {
        HRESULT hr = _inner->CreateQuery(type, query);
        record("CreateQuery", arg(type), created(hr, query));
        return hr;
    }

private:
    // Holds one reference for the whole life of the wrapper, and must not be null, because the
    // calls and the destructor use it unchecked.
    IDirect3DDevice9* _inner;
};

} // namespace

// The caller hands over its reference to device and from then on releases only the wrapper.
IDirect3DDevice9* wrapRecording(IDirect3DDevice9* device) { return new DeviceRecording(device); }

} // namespace d3d9
