// The render-target command: opens a scene's pass (frame buffer, viewport, clear) and serves its save and copy requests.
#pragma once

#include <cstdint>
#include <string>

#include "basalt/Color32.h"
#include "jasper/Rect.h"
#include "jasper/command/RenderStateCommand.h"
#include "jasper/sync/SwapSync.h"
#include "jasper/sync/SyncValue.h"

namespace jasper::resource {
class FrameBuffer;
class Texture;
} // namespace jasper::resource

namespace jasper {

class CopyBuffer;

struct ClearState {
    bool clearColor = true;
    bool clearDepth = true;
    bool clearStencil = false;
    ore::Color32 color{0, 0, 0, 255};
    float depth = 1.0f;
    std::uint32_t stencil = 0;
};

} // namespace jasper

namespace jasper::command {

// A viewport of a width x height frame buffer placed into the buffer's
// screen rectangle of a shared back buffer (unsigned integer arithmetic).
Rect mapToScreen(const Rect& viewport, const Rect& screen, std::uint32_t width, std::uint32_t height);

class RenderTargetCommand : public Command {
public:
    struct VirtualScreenSize {
        bool enabled = false;
        std::uint32_t width = 0, height = 0;
    };
    struct BufferOutput {
        bool toFile = false;
        std::string fileName;
        bool pending = false;
        CopyBuffer* copyTarget = nullptr;
    };

    RenderTargetCommand();
    ~RenderTargetCommand() override;

    // Update side.
    void setClearState(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                       std::uint32_t stencil);
    ClearState getClearState() const { return *_clearState.get(); }
    void setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    // The virtual screen (0, 0, width, height) when enabled, else the stored viewport.
    Rect getViewport() const;
    void setVirtualScreenSize(bool enabled, std::uint32_t width, std::uint32_t height);
    // Both set the viewport to the whole buffer.
    void setFrameBuffer(resource::FrameBuffer* frameBuffer);
    void setFrameBufferUncounted(resource::FrameBuffer* frameBuffer);
    resource::FrameBuffer* getFrameBuffer() const { return _frameBuffer->getResource(); }
    bool isPrimary() const { return _primary; }

    // Update side: a picture copied into the pass's frame buffer, pixel for pixel, as the pass
    // opens (after its clear), its top left at (x, y); a null source leaves the slot empty.
    static constexpr std::uint32_t kOpeningCopies = 2;
    void setOpeningCopy(std::uint32_t slot, resource::Texture* source, std::int32_t x, std::int32_t y);
    // The slot's picture (null when empty) and where it lands.
    resource::Texture* getOpeningCopy(std::uint32_t slot, std::int32_t* x = nullptr, std::int32_t* y = nullptr) const;

    void requestSaveToFile(const char* fileName);
    void requestCopyToBuffer(CopyBuffer* buffer);
    // Update side: whether the pass's end reads the target this frame (a save or a copy asked for).
    bool isOutputRequested() { return _output.getUpdate().pending; }
    // The viewport the pass opens, the virtual screen aside.
    Rect getPassViewport() const { return *_viewport.get(); }

    // Draw side.
    void begin();
    void end();

private:
    void storeFrameBuffer(resource::FrameBuffer* frameBuffer, bool counted);

    sync::SyncValueTemplateUnsafe<ClearState> _clearState;
    sync::SyncValueTemplateUnsafe<Rect> _viewport;
    sync::SyncValueTemplateUnsafe<VirtualScreenSize> _virtualScreen;
    struct CopyPlaces {
        std::int32_t x[kOpeningCopies]{}, y[kOpeningCopies]{};
    };
    sync::SyncResourceTemplate<resource::Texture>* _copySources[kOpeningCopies];
    sync::SyncValueTemplateUnsafe<CopyPlaces> _copyPlaces;
    bool _primary = true;
    sync::SyncResourceTemplate<resource::FrameBuffer>* _frameBuffer;
    sync::SwapSyncTemplate<BufferOutput> _output;
};

} // namespace jasper::command
