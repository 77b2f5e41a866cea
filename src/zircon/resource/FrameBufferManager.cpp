// The frame-buffer registry's references and lookups.
#include "zircon/resource/FrameBufferManager.h"

#include "basalt/CheckReport.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "zircon/resource/MSAAFrameBuffer.h"
#include "zircon/resource/TexturesFrameBuffer.h"

namespace zircon::resource {

// Keeps named, reference-counted frame buffers and builds new ones. create assembles either a
// multisampled buffer or one made of textures, passes it to add, which takes the registry's
// reference, and then drops its own creation reference. Pointers returned by create and find are
// therefore borrowed: they last as long as the registry entry unless the caller adds a reference.
// The same counting covers the textures that create collects on the way.
FrameBufferManager::~FrameBufferManager()
{
    // Entries can be null, because add stores a null frame buffer as it is.
    for (auto& [name, frameBuffer] : _frameBuffers)
        if (frameBuffer != nullptr)
            frameBuffer->release();
    _frameBuffers.clear();
}

jasper::resource::FrameBuffer* FrameBufferManager::add(const char* name, jasper::resource::FrameBuffer* frameBuffer)
{
    // The new reference is taken before the old one is released, so adding the same buffer again
    // under its name can't drop its count to zero in between.
    if (frameBuffer != nullptr)
        frameBuffer->addRef();
    // operator[] makes a null slot for a new name, which the check below tells apart from a
    // replaced buffer.
    jasper::resource::FrameBuffer*& slot = _frameBuffers[name != nullptr ? name : ""];
    if (slot != nullptr)
        slot->release();
    slot = frameBuffer;
    return frameBuffer;
}

// The returned texture carries its creation reference, which the caller must release. The local
// image reference is dropped once the texture has the image.
jasper::resource::Texture* FrameBufferManager::createRenderTexture(std::uint32_t width, std::uint32_t height,
                                                                   std::uint32_t format)
{
    jasper::resource::Image* image = jasper::resource::Image::create();
    image->createRenderTarget(width, height, format, false);
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    image->release();
    return texture;
}

jasper::resource::FrameBuffer* FrameBufferManager::create(const char* name, std::uint32_t width,
                                                          std::uint32_t height, std::uint32_t colorFormat,
                                                          bool withDepth, const char* depthSource, bool multisample,
                                                          bool withSecondTarget, std::uint32_t colorCount,
                                                          const ColorTarget* colorList)
{
    // In the multisampled branch withDepth, depthSource, withSecondTarget and the colour list have
    // no effect.
    jasper::resource::FrameBuffer* made = nullptr;
    if (multisample) {
        // A multisampled buffer makes its own depth; taking the source's depth here would leak its reference.
        MSAAFrameBuffer* msaa = MSAAFrameBuffer::create();
        beryl::resource::MSAAFrameBufferParam record;
        record.width = width;
        record.height = height;
        record.colorFormat = colorFormat;
        record.depthFormat = 98;
        record.multiSample = 1;
        record.quality = 0;
        msaa->initialize(record);
        msaa->setName(name);
        made = msaa;
    } else {
        jasper::resource::Texture* depth = nullptr;
        if (withDepth && depthSource != nullptr && depthSource[0] != '\0') {
            // The cast yields null for an unknown name as well as for a buffer of another kind,
            // such as a multisampled one; both fall through to a newly made depth texture. The
            // lookup runs before add replaces anything, so depthSource may be the very name being
            // created.
            auto* source = dynamic_cast<jasper::resource::TexturesFrameBuffer*>(find(depthSource));
            if (source != nullptr && source->getParameters().depthTexture != nullptr) {
                depth = source->getParameters().depthTexture;
                // This reference matches the release after initialize, so a shared depth texture
                // and a newly made one are handled alike.
                depth->addRef();
            }
        }
        TexturesFrameBuffer* textures = TexturesFrameBuffer::create();
        jasper::resource::TexturesFrameBuffer::InitParam record;
        // A colour list takes precedence: colorFormat and withSecondTarget are then ignored, and a
        // list with a count of 0 gives no colour target at all.
        if (colorList != nullptr) {
            if (colorCount > kMultiTargetMax) {
                ore::logFailedCheck("oreGfx", "invalid argument.",
                                   "numColor <= jasper::resource::TexturesFrameBuffer::_MultiTargetMax",
                                   "src/zircon/resource/FrameBufferManager", __LINE__);
                // A count of 6, for example, is reported and cut to 4, so entries 4 and 5 are
                // dropped and the loop stays within the target limit.
                colorCount = kMultiTargetMax;
            }
            for (std::uint32_t i = 0; i < colorCount; ++i) {
                record.colorTextures[i].texture = colorList[i].texture;
                record.colorTextures[i].mipLevel = colorList[i].mipLevel;
                record.colorTextures[i].cubeFace = colorList[i].cubeFace;
                // The caller keeps its own reference; this extra one is what the release loop
                // below gives back.
                if (colorList[i].texture != nullptr)
                    colorList[i].texture->addRef();
            }
        } else if (colorFormat != kNoColor) {
            record.colorTextures[0].texture = createRenderTexture(width, height, colorFormat);
            // The second target's format follows from the first: colour format 66 gives 81, any
            // other gives 80. It is made only when there is a first target, so kNoColor leaves
            // both slots empty.
            if (withSecondTarget)
                record.colorTextures[1].texture = createRenderTexture(width, height, colorFormat == 66 ? 81 : 80);
        }
        if (withDepth) {
            if (depth == nullptr) {
                // Only a depth texture made here gets the address mode; a shared one keeps the
                // settings it already has.
                depth = createRenderTexture(width, height, 98);
                depth->setAddressU(3);
                depth->setAddressV(3);
            }
            record.depthTexture = depth;
        }
        textures->initialize(record);
        textures->setName(name);
        // Gives back one reference per filled slot, whether it came from addRef on a caller's
        // texture or from createRenderTexture. This has to follow initialize, which still reads
        // the record.
        for (auto& slot : record.colorTextures)
            if (slot.texture != nullptr)
                slot.texture->release();
        if (record.depthTexture != nullptr)
            record.depthTexture->release();
        made = textures;
    }
    add(name, made);
    made->release(); // the registry's reference is the one that stays
    return made;
}

jasper::resource::FrameBuffer* FrameBufferManager::find(const char* name) const
{
    // A name stored with a null buffer is found and returns null without the warning.
    auto at = _frameBuffers.find(name != nullptr ? name : "");
    if (at == _frameBuffers.end()) {
        ore::logCheckWarning("oreGfxUtil", "not found framebuffer", "false", "src/zircon/resource/FrameBufferManager",
                             __LINE__);
        return nullptr;
    }
    return at->second;
}

} // namespace zircon::resource
