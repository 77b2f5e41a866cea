// Render-target pass: frame-buffer bind, viewport mapped onto a shared back buffer, clear, save and copy.
#include "jasper/command/RenderTargetCommand.h"

#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/FrameBuffer.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/RenderState.h"
#include "jasper/Renderer.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"

namespace jasper {

CopyBuffer::~CopyBuffer() { delete[] _data; }

// Can be called again on a used buffer: the old pixels are freed first, the new ones start at zero
// and the status flags are cleared. The pitch multiplies before it divides, so formats under 8
// bits a pixel keep their size: 4 bits at width 64 gives 256 / 8 = 32 bytes a row. A size of zero
// leaves the data null.
void CopyBuffer::setup(std::uint32_t width, std::uint32_t height, std::uint32_t pixelFormat)
{
    delete[] _data;
    _width = width;
    _height = height;
    _format = pixelFormat;
    _pitch = beryl::getBitsPerPixel(pixelFormat) * width / 8;
    _size = _pitch * height;
    _data = _size != 0 ? new std::uint8_t[_size]() : nullptr;
    _done = _failed = _copying = 0;
}

} // namespace jasper

namespace jasper::command {

namespace {
const char* const kSourcePath = "src/jasper/command/RenderTargetCommand";
}

// Each edge is scaled and shifted by itself, so two viewports that share an edge still share it
// after the mapping. With a 1280x720 buffer and the screen rectangle (100, 50)-(740, 410), the
// viewport (0, 0)-(640, 360) becomes (100, 50)-(420, 230): right is 640 * 640 / 1280 + 100.
Rect mapToScreen(const Rect& viewport, const Rect& screen, std::uint32_t width, std::uint32_t height)
{
    // An empty frame buffer has no scale, and the divisions below would divide by zero.
    if (width == 0 || height == 0)
        return viewport;
    const std::uint32_t s0 = std::uint32_t(screen.left), t0 = std::uint32_t(screen.top);
    const std::uint32_t sw = std::uint32_t(screen.right) - s0, th = std::uint32_t(screen.bottom) - t0;
    return Rect{std::int32_t(std::uint32_t(viewport.left) * sw / width + s0),
                std::int32_t(std::uint32_t(viewport.top) * th / height + t0),
                std::int32_t(std::uint32_t(viewport.right) * sw / width + s0),
                std::int32_t(std::uint32_t(viewport.bottom) * th / height + t0)};
}

RenderTargetCommand::RenderTargetCommand() : _frameBuffer(new sync::SyncResourceTemplate<resource::FrameBuffer>)
{
    for (auto*& source : _copySources)
        source = new sync::SyncResourceTemplate<resource::Texture>;
    beryl::Device* device = beryl::Device::getInstance();
    // Without a device the viewport and the virtual screen start out empty.
    const beryl::Rect v = device != nullptr ? device->getViewport() : beryl::Rect{};
    _viewport.set(Rect{v.x, v.y, v.x + v.width, v.y + v.height});
    _virtualScreen.set(VirtualScreenSize{false, std::uint32_t(v.width), std::uint32_t(v.height)});
    // Stored straight in the holder, not through storeFrameBuffer(), so the viewport stays the
    // device's own and _primary keeps its initial true.
    _frameBuffer->setCounted(resource::getPrimaryFrameBufferCount() != 0 ? resource::getPrimaryFrameBuffer(0)
                                                                         : nullptr);
}

RenderTargetCommand::~RenderTargetCommand()
{
    // begin() and end() read through these holders on the draw side, so they go to deleteLater()
    // instead of being deleted on the spot.
    _frameBuffer->deleteLater();
    for (auto* source : _copySources)
        source->deleteLater();
}

void RenderTargetCommand::setClearState(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color,
                                        float depth, std::uint32_t stencil)
{
    _clearState.set(ClearState{clearColor, clearDepth, clearStencil, color, depth, stencil});
}

void RenderTargetCommand::setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    // Kept as edges, not as a size; begin() subtracts them again for the device.
    _viewport.set(Rect{std::int32_t(x), std::int32_t(y), std::int32_t(x + width), std::int32_t(y + height)});
}

Rect RenderTargetCommand::getViewport() const
{
    // The virtual screen changes only this answer: begin() reads the stored viewport directly.
    const VirtualScreenSize& v = *_virtualScreen.get();
    if (v.enabled)
        return Rect{0, 0, std::int32_t(v.width), std::int32_t(v.height)};
    return *_viewport.get();
}

void RenderTargetCommand::setVirtualScreenSize(bool enabled, std::uint32_t width, std::uint32_t height)
{
    _virtualScreen.set(VirtualScreenSize{enabled, width, height});
}

// Binding a buffer replaces the viewport with the whole buffer, so a smaller one has to be set
// afterwards. A null buffer leaves the viewport as it was.
void RenderTargetCommand::storeFrameBuffer(resource::FrameBuffer* frameBuffer, bool counted)
{
    _primary = resource::isPrimaryFrameBuffer(frameBuffer);
    if (counted)
        _frameBuffer->setCounted(frameBuffer);
    else
        _frameBuffer->setUncounted(frameBuffer);
    if (frameBuffer != nullptr)
        setViewport(0, 0, frameBuffer->getWidth(), frameBuffer->getHeight());
}

void RenderTargetCommand::setFrameBuffer(resource::FrameBuffer* frameBuffer) { storeFrameBuffer(frameBuffer, true); }

void RenderTargetCommand::setFrameBufferUncounted(resource::FrameBuffer* frameBuffer)
{
    storeFrameBuffer(frameBuffer, false);
}

void RenderTargetCommand::setOpeningCopy(std::uint32_t slot, resource::Texture* source, std::int32_t x, std::int32_t y)
{
    if (slot >= kOpeningCopies)
        return;
    _copySources[slot]->setCounted(source);
    _copyPlaces.getWritable()->x[slot] = x;
    _copyPlaces.getWritable()->y[slot] = y;
}

resource::Texture* RenderTargetCommand::getOpeningCopy(std::uint32_t slot, std::int32_t* x, std::int32_t* y) const
{
    // A slot out of range leaves x and y untouched, while an empty slot still reports its stored
    // place.
    if (slot >= kOpeningCopies)
        return nullptr;
    if (x != nullptr)
        *x = _copyPlaces.get()->x[slot];
    if (y != nullptr)
        *y = _copyPlaces.get()->y[slot];
    return _copySources[slot]->getResource();
}

void RenderTargetCommand::requestSaveToFile(const char* fileName)
{
    if (fileName == nullptr)
        return;
    // Inside a frame the picture is written at once from the device buffer. Outside one, the
    // request waits in the update side's record until end() serves it. There is a single record
    // for saves and copies, so a later request replaces an earlier one.
    if (Renderer::isInFrame()) {
        resource::FrameBuffer* frameBuffer = getFrameBuffer();
        if (frameBuffer != nullptr && frameBuffer->getDeviceFrameBuffer() != nullptr)
            frameBuffer->getDeviceFrameBuffer()->save(fileName);
        return;
    }
    BufferOutput& output = _output.getUpdate();
    output.toFile = true;
    output.fileName = fileName;
    output.pending = true;
}

void RenderTargetCommand::requestCopyToBuffer(CopyBuffer* buffer)
{
    // Unlike a save, a copy asked for inside a frame is dropped, and the buffer's flags do not
    // change.
    if (Renderer::isInFrame() || buffer == nullptr)
        return;
    // This only reports the misuse; the request below is still recorded.
    if (buffer->isCopying())
        ore::logFailedCheck("oreGfx", "This buffer is in copying. You have to wait to finish copying.",
                            "pbuffer->isCopying() == false", kSourcePath, 392);
    BufferOutput& output = _output.getUpdate();
    output.toFile = false;
    output.pending = true;
    output.copyTarget = buffer;
    // The caller polls these flags: copying stays set until end() settles the request as done or
    // failed.
    buffer->setFailed(false);
    buffer->setDone(false);
    buffer->setCopying(true);
}

void RenderTargetCommand::begin()
{
    beryl::Device* device = beryl::Device::getInstance();
    resource::FrameBuffer* frameBuffer = getFrameBuffer();
    // With no device buffer the device keeps its current target, and the rest of the pass still
    // runs.
    if (frameBuffer != nullptr && frameBuffer->getDeviceFrameBuffer() != nullptr)
        device->setFrameBuffer(frameBuffer->getDeviceFrameBuffer());

    Rect r = *_viewport.get();
    // Only a primary buffer has a screen rectangle to be mapped into. The size test keeps an empty
    // buffer out of the mapping.
    if (_primary && Renderer::isSecondaryHidden() && frameBuffer != nullptr && frameBuffer->getWidth() != 0 &&
        frameBuffer->getHeight() != 0) {
        // The cast is valid only while _primary agrees with the bound buffer, so the two must be
        // changed together.
        auto* primary = static_cast<resource::PrimaryFrameBuffer*>(frameBuffer);
        r = mapToScreen(r, *primary->getViewportValue().get(), frameBuffer->getWidth(), frameBuffer->getHeight());
    }
    device->setViewport(beryl::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});

    // A pass starts from a known state: the scissor test off, and no material
    // may take the device's state for the one it last drew with.
    device->getRenderStates().requested.scissorTestEnable = false;
    // Has to come before the clear: Direct3D 9 limits a clear to the scissor rectangle while the
    // scissor test is on.
    applyRenderState();
    scene::element::Material::resetStateCache();

    const ClearState& c = *_clearState.get();
    device->setClearState(c.clearColor, c.clearDepth, c.clearStencil, c.color, c.depth, std::uint8_t(c.stencil));
    device->clear();

    const CopyPlaces& places = *_copyPlaces.get();
    // Runs after the clear, which would wipe the pictures. Slots go in order, so slot 1 covers
    // slot 0 where they overlap.
    for (std::uint32_t i = 0; i < kOpeningCopies; ++i) {
        const resource::Texture* source = _copySources[i]->getResource();
        const resource::Image* image = source != nullptr ? source->getImage() : nullptr;
        if (image != nullptr && image->getDeviceTexture() != nullptr)
            device->copyToRenderTarget(image->getDeviceTexture(), places.x[i], places.y[i]);
    }
}

void RenderTargetCommand::end()
{
    BufferOutput& output = _output.getDraw();
    if (!output.pending)
        return;
    resource::FrameBuffer* frameBuffer = getFrameBuffer();
    beryl::resource::FrameBuffer* deviceBuffer = frameBuffer != nullptr ? frameBuffer->getDeviceFrameBuffer() : nullptr;
    if (output.toFile) {
        if (deviceBuffer != nullptr)
            deviceBuffer->save(output.fileName.c_str());
    } else if (output.copyTarget != nullptr) {
        CopyBuffer* target = output.copyTarget;
        // A missing device buffer counts as a failed copy, so the caller's wait ends either way.
        const bool done = deviceBuffer != nullptr && deviceBuffer->copyToBuffer(target->getData(), target->getSize());
        target->setDone(done);
        target->setFailed(!done);
        // Cleared last, after the result has been stored in the other two flags.
        target->setCopying(false);
    }
    // Without this the same record would be served again when it next reaches the draw side.
    output.pending = false;
    output.fileName.clear();
}

} // namespace jasper::command
