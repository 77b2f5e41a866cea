// What the device draws into: a screen's back buffer, a multisampled target, or up to four textures.
#pragma once

#include <cstdint>

#include "beryl/resource/Resource.h"

// Gives the renderer one interface over three kinds of draw target, told apart by a tag fixed at
// construction. Drawing is framed by bind and unbind, and unbind is where a kind can finish its
// work, as the multisampled one does by resolving into its texture. The base keeps the size and
// do-nothing versions of the optional operations, while the derived classes keep the Direct3D
// surfaces. Primary buffers are also reached through a static list indexed by screen.
struct IDirect3DSurface9;

namespace beryl::resource {

class Texture;
class Texture2D;

// Abstract through bind, so each concrete kind must say how it becomes the device's target.
class FrameBuffer : public Resource {
public:
    // The three tags differ, so at most one of the is... tests below holds for a frame buffer.
    static constexpr std::uint32_t kKindPrimary = 0x5072696D;  // "Prim"
    static constexpr std::uint32_t kKindMSAA = 0x4D534141;     // "MSAA"
    static constexpr std::uint32_t kKindTextures = 0x54657873; // "Texs"

    ~FrameBuffer() override = default;
    virtual void unbind() {}
    virtual void bind() = 0;
    virtual void save(const char* /*name*/) {}
    // False means nothing was written, so check the result before reading the buffer; only
    // TexturesFrameBuffer overrides this.
    virtual bool copyToBuffer(void* /*buffer*/, std::uint32_t /*size*/) { return false; }

    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    // The size starts at 0, and the test keeps that state from dividing by zero. 1280 by 720 gives
    // about 1.78.
    float getAspect() const { return _height ? float(_width) / float(_height) : 0.0f; }
    std::uint32_t getKind() const { return _kind; }
    bool isPrimary() const { return _kind == kKindPrimary; }
    bool isMSAA() const { return _kind == kKindMSAA; }
    bool isTextures() const { return _kind == kKindTextures; }

protected:
    // Sets the tag only; width and height stay 0 until a derived class fills them in.
    explicit FrameBuffer(std::uint32_t kind) : _kind(kind) {}
    std::uint32_t _width = 0, _height = 0;
    std::uint32_t _kind;
};

class PrimaryFrameBuffer : public FrameBuffer {
public:
    PrimaryFrameBuffer(std::uint32_t screen, bool adapterGroup, std::uint32_t width, std::uint32_t height);
    ~PrimaryFrameBuffer() override;
    void bind() override;
    void save(const char* name) override;
    // Hands out the stored pointer without adding a reference, so a caller that keeps it must call
    // AddRef itself.
    IDirect3DSurface9* getColourSurface() const { return _colour; }
    IDirect3DSurface9* getDepthSurface() const { return _depth; }

    // The per-screen list the device creates and the renderer reads.
    static void createList(std::uint32_t count, bool adapterGroup, const std::uint32_t* widths,
                           const std::uint32_t* heights);
    static void destroyList();
    static PrimaryFrameBuffer* get(std::uint32_t screen);
    static std::uint32_t getCount();

private:
    std::uint32_t _requestedWidth, _requestedHeight;
    // Raw COM pointers are workable here because Resource forbids copying, so two frame buffers
    // cannot come to share them through a copy.
    IDirect3DSurface9* _colour = nullptr;
    IDirect3DSurface9* _depth = nullptr;
};

struct MSAAFrameBufferParam {
    std::uint32_t width = 0, height = 0;
    std::uint32_t colorFormat = 1;  // A8R8G8B8
    std::uint32_t depthFormat = 98; // D24S8
    // A selector, not a count: toD3DMultiSample reads 2 as four samples and 4 as none.
    std::uint32_t multiSample = 1;  // two samples
    std::uint32_t quality = 0;
};

class MSAAFrameBuffer : public FrameBuffer {
public:
    explicit MSAAFrameBuffer(const MSAAFrameBufferParam& param);
    ~MSAAFrameBuffer() override;
    void bind() override;
    void unbind() override; // resolves into the texture
    Texture2D* getTexture() const { return _resolve; }
    Texture2D* detachTexture();
    // The 4 x 4 depth-format texture; owned by the frame buffer.
    Texture2D* getDepthTexture() const { return _depthTexture; }

private:
    MSAAFrameBufferParam _param;
    Texture2D* _resolve = nullptr;
    bool _detached = false;
    Texture2D* _depthTexture = nullptr;
    IDirect3DSurface9* _colour = nullptr;
    IDirect3DSurface9* _depth = nullptr;
};

struct TexturesFrameBufferParam {
    struct Slot {
        Texture* pColor = nullptr;
        std::uint32_t mipLevel = 0;
        // In the order used by toD3DCubeFace, 4 is the positive Z face.
        std::uint32_t cubeFace = 4;
    };
    Slot ColorTextures[4];
    Texture2D* pDepthTexture = nullptr;
};

class TexturesFrameBuffer : public FrameBuffer {
public:
    explicit TexturesFrameBuffer(const TexturesFrameBufferParam& param);
    ~TexturesFrameBuffer() override;
    void bind() override;
    void unbind() override;
    void save(const char* name) override;
    bool copyToBuffer(void* buffer, std::uint32_t size) override;
    void setMipLevel(std::uint32_t slot, std::uint32_t level);
    void setCubeFace(std::uint32_t slot, std::uint32_t face);
    std::uint32_t getColorCount() const { return _count; }

private:
    void refresh(std::uint32_t slot);
    TexturesFrameBufferParam _param;
    IDirect3DSurface9* _colours[4] = {};
    std::uint32_t _count = 0;
    IDirect3DSurface9* _depth = nullptr;
};

} // namespace beryl::resource
