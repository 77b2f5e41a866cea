// The frame-buffer registry's references and lookups.
#include "zircon/resource/FrameBufferManager.h"

#include "basalt/CheckReport.h"
#include "jasper/resource/FrameBuffer.h"

namespace zircon::resource {

FrameBufferManager::~FrameBufferManager()
{
    for (auto& [name, frameBuffer] : _frameBuffers)
        if (frameBuffer != nullptr)
            frameBuffer->release();
    _frameBuffers.clear();
}

jasper::resource::FrameBuffer* FrameBufferManager::add(const char* name, jasper::resource::FrameBuffer* frameBuffer)
{
    if (frameBuffer != nullptr)
        frameBuffer->addRef();
    jasper::resource::FrameBuffer*& slot = _frameBuffers[name != nullptr ? name : ""];
    if (slot != nullptr)
        slot->release();
    slot = frameBuffer;
    return frameBuffer;
}

jasper::resource::FrameBuffer* FrameBufferManager::find(const char* name) const
{
    auto at = _frameBuffers.find(name != nullptr ? name : "");
    if (at == _frameBuffers.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found framebuffer", "false", "src/zircon/resource/FrameBufferManager",
                             __LINE__);
        return nullptr;
    }
    return at->second;
}

} // namespace zircon::resource
