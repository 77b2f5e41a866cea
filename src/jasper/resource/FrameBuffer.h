// The scene graph's frame buffers: one primary per screen, multisampled, and up to four textures.
#pragma once

#include <cstdint>

#include "beryl/resource/FrameBuffer.h"
#include "jasper/Rect.h"
#include "jasper/resource/Resource.h"
#include "jasper/sync/SyncValue.h"

namespace jasper::resource {

class Texture;

class FrameBuffer : public Resource {
public:
    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    float getAspect() const { return _aspect; }
    beryl::resource::FrameBuffer* getDeviceFrameBuffer() const { return _frameBuffer; }

protected:
    FrameBuffer() = default;

    beryl::resource::FrameBuffer* _frameBuffer = nullptr;
    std::uint32_t _width = 0, _height = 0;
    float _aspect = 0.0f;
};

class PrimaryFrameBuffer : public FrameBuffer {
public:
    static constexpr const char* kTypeName = "jasper::resource::PrimaryFrameBuffer";
    const char* getTypeName() const override { return kTypeName; }

    // The screen's rectangle inside the shared back buffer.
    sync::SyncValueTemplateUnsafe<Rect>& getViewportValue() { return _viewport; }
    void setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

private:
    friend void createPrimaryFrameBuffers();
    explicit PrimaryFrameBuffer(std::uint32_t screen);
    sync::SyncValueTemplateUnsafe<Rect> _viewport;
};

class MSAAFrameBuffer : public FrameBuffer {
public:
    static constexpr const char* kTypeName = "jasper::resource::MSAAFrameBuffer";
    static MSAAFrameBuffer* create() { return new MSAAFrameBuffer; }
    ~MSAAFrameBuffer() override;
    const char* getTypeName() const override { return kTypeName; }

    void initialize(const beryl::resource::MSAAFrameBufferParam& params);
    // Creates the device frame buffer and gives its textures to the two Textures.
    void update() override;
    Texture* getColorTexture() const { return _colorTexture; }
    Texture* getDepthTexture() const { return _depthTexture; }
    const beryl::resource::MSAAFrameBufferParam& getParameters() const { return _params; }

protected:
    // Derived buffers (a framework's named ones) are made through their own create.
    MSAAFrameBuffer() = default;

private:
    beryl::resource::MSAAFrameBufferParam _params;
    Texture* _colorTexture = nullptr;
    Texture* _depthTexture = nullptr;
};

class TexturesFrameBuffer : public FrameBuffer {
public:
    struct InitParam {
        struct Slot {
            Texture* texture = nullptr;
            std::uint32_t mipLevel = 0;
            std::uint32_t cubeFace = 4;
        };
        Slot colorTextures[4];
        Texture* depthTexture = nullptr;
    };

    static constexpr const char* kTypeName = "jasper::resource::TexturesFrameBuffer";
    static TexturesFrameBuffer* create() { return new TexturesFrameBuffer; }
    ~TexturesFrameBuffer() override;
    const char* getTypeName() const override { return kTypeName; }

    void initialize(const InitParam& param);
    void update() override;
    const InitParam& getParameters() const { return _param; }

protected:
    TexturesFrameBuffer() = default;

private:
    void releaseTextures();
    InitParam _param;
};

// Screen i's rectangle when n screens of width x height share one back
// buffer of W x H: a k x k grid (k = ceil(sqrt(n))), the used columns centred.
Rect sharedViewport(std::uint32_t screen, std::uint32_t n, std::uint32_t W, std::uint32_t H, std::uint32_t width,
                    std::uint32_t height);

// The list of one primary frame buffer per screen, kept with the resource manager.
void createPrimaryFrameBuffers();
void releasePrimaryFrameBuffers();
bool isPrimaryFrameBuffer(const FrameBuffer* frameBuffer);
PrimaryFrameBuffer* getPrimaryFrameBuffer(std::uint32_t screen);
std::uint32_t getPrimaryFrameBufferCount();

} // namespace jasper::resource
