// One screen's table of off-screen render targets and the composition scene that draws them to the screen.
#include "GameLib/RenderTargetManager.h"

#include "GameLib/SceneHandle.h"
#include "GameLib/TextureHandle.h"
#include "basalt/Color32.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"
#include "jasper/util/FillBoard.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"

namespace glb {

namespace {

// The framework's post-effect copy of texture 0: the quad drawers draw a target's colour as it stands.
constexpr std::uint32_t kQuadShaderType = 2;
constexpr std::uint32_t kSecondColorFormat = 80;
constexpr std::uint32_t kAddressBorder = 3; // depth textures

// An image set up as a single-level render target and a texture over it,
// holding one reference for the caller.
jasper::resource::Texture* createRenderTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format)
{
    jasper::resource::Image* image = jasper::resource::Image::create();
    image->createRenderTarget(width, height, format, false);
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    // The creation reference on the image is given back once the texture has it, so the texture is
    // the one object the caller must release.
    image->release();
    return texture;
}

// Kind 2 maps to format 0, so a result of 0 is a real format here and cannot be used to mean "no
// texture". Callers test for kNoColor before they ask.
std::uint32_t colorFormat(std::uint32_t kind, std::uint32_t otherwise)
{
    switch (kind) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    case 3:
        return 66;
    default:
        return otherwise;
    }
}

// Kind 1 has no entry of its own here: like every kind outside the table it is the format number.
std::uint32_t multisampleColorFormat(std::uint32_t kind)
{
    switch (kind) {
    case 0:
        return 1;
    case 2:
        return 0;
    case 3:
        return 66;
    default:
        return kind;
    }
}

// Kind 0 has no row here. createTexturesTarget tests for it first and then makes no depth texture.
std::uint32_t depthFormat(std::uint32_t kind, std::uint32_t otherwise)
{
    switch (kind) {
    case 1:
        return 96;
    case 2:
        return 98;
    default:
        return otherwise;
    }
}

// Builds only the textures that are asked for and leaves the other slots null. For example, colour
// kind 100 with depth kind 1 and secondColor 0 skips both colour slots and gives a depth-only
// target of format 96.
jasper::resource::TexturesFrameBuffer* createTexturesTarget(std::uint32_t colorKind, std::uint32_t depthKind,
                                                           std::uint32_t width, std::uint32_t height,
                                                           std::uint32_t secondColor)
{
    jasper::resource::TexturesFrameBuffer::InitParam param;
    if (colorKind != RenderTargetManager::kNoColor)
        param.colorTextures[0].texture = createRenderTexture(width, height, colorFormat(colorKind, secondColor));
    // For texture 1, secondColor is only a switch: any value but 0 adds it, and its format is
    // kSecondColorFormat whatever the value.
    if (secondColor != 0)
        param.colorTextures[1].texture = createRenderTexture(width, height, kSecondColorFormat);
    if (depthKind != 0) {
        param.depthTexture = createRenderTexture(width, height, depthFormat(depthKind, secondColor));
        param.depthTexture->setAddressU(kAddressBorder);
        param.depthTexture->setAddressV(kAddressBorder);
    }
    jasper::resource::TexturesFrameBuffer* frameBuffer = jasper::resource::TexturesFrameBuffer::create();
    frameBuffer->initialize(param);
    // The frame buffer holds its own references.
    for (const auto& slot : param.colorTextures)
        if (slot.texture != nullptr)
            slot.texture->release();
    // As with the colour slots, null means the texture was not made. The release must come after
    // initialize, because until then these are the only references.
    if (param.depthTexture != nullptr)
        param.depthTexture->release();
    return frameBuffer;
}

// Passes only sizes and formats to the frame buffer, so unlike createTexturesTarget it has no
// textures of its own to release afterwards.
jasper::resource::MSAAFrameBuffer* createMultisampleTarget(std::uint32_t colorKind, std::uint32_t depthKind,
                                                          std::uint32_t width, std::uint32_t height,
                                                          std::uint32_t multisampleKind)
{
    beryl::resource::MSAAFrameBufferParam param;
    param.width = width;
    param.height = height;
    param.colorFormat = multisampleColorFormat(colorKind);
    param.depthFormat = depthFormat(depthKind, colorKind);
    // Kinds 1 and 2 go through unchanged and any other value becomes 0: 2 stays 2, 5 gives 0.
    param.multiSample = multisampleKind == 1 || multisampleKind == 2 ? multisampleKind : 0;
    jasper::resource::MSAAFrameBuffer* frameBuffer = jasper::resource::MSAAFrameBuffer::create();
    frameBuffer->initialize(param);
    return frameBuffer;
}

} // namespace

// The pointer is borrowed and is null when neither member is set. createTarget fills just one of
// the two, which is why the size getters can work through this method without knowing the sort of
// target.
jasper::resource::FrameBuffer* RenderTargetManager::FrameBufferPair::getFrameBuffer() const
{
    if (textures != nullptr)
        return textures;
    return multisample;
}

std::uint32_t RenderTargetManager::FrameBufferPair::getWidth() const
{
    const jasper::resource::FrameBuffer* f = getFrameBuffer();
    return f != nullptr ? f->getWidth() : 0;
}

std::uint32_t RenderTargetManager::FrameBufferPair::getHeight() const
{
    const jasper::resource::FrameBuffer* f = getFrameBuffer();
    return f != nullptr ? f->getHeight() : 0;
}

jasper::resource::Texture* RenderTargetManager::FrameBufferPair::getColorTexture(std::uint32_t i) const
{
    // The bound keeps the index inside the parameter array. A valid index can still give null, for
    // a slot that was left without a texture.
    if (textures != nullptr)
        return i < 4 ? textures->getParameters().colorTextures[i].texture : nullptr;
    if (multisample != nullptr && i == 0)
        return multisample->getColorTexture();
    return nullptr;
}

// Frame buffers are reference-counted and so released, while the handles and the quad belong to
// the entry alone and are deleted. One of the two frame buffers is normally null, hence the tests.
RenderTargetManager::Entry::~Entry()
{
    if (frameBuffers.multisample != nullptr)
        frameBuffers.multisample->release();
    if (frameBuffers.textures != nullptr)
        frameBuffers.textures->release();
    delete texture0;
    delete texture1;
    delete quad;
}

RenderTargetManager::RenderTargetManager(std::uint32_t screen) : _screen(screen) {}

RenderTargetManager::~RenderTargetManager() { release(); }

bool RenderTargetManager::initialize(const Config& config)
{
    // Old entries and the old scene must go before their pointers are overwritten below, or they
    // would leak.
    release();
    _entries.assign(config.entryCount, nullptr);
    _composition = new SceneHandle(1000, 3000, 500, 500);
    _composition->configureClear(false, false, false, ore::Color32(0, 128, 128, 255), 1.0f, 0);
    _composition->registerScene(std::int32_t(config.priority));
    return true;
}

// Builds the whole entry first and puts it into its slot last. It needs initialize to have run:
// before that, and after release, the table has no slots and each index is refused.
bool RenderTargetManager::createTarget(std::uint32_t index, std::uint32_t colorKind, std::uint32_t depthKind,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t secondColor,
                                       bool multisample, std::uint32_t multisampleKind)
{
    if (index >= _entries.size())
        return false;
    auto* entry = new Entry;
    if (multisample)
        entry->frameBuffers.multisample = createMultisampleTarget(colorKind, depthKind, width, height, multisampleKind);
    else
        entry->frameBuffers.textures = createTexturesTarget(colorKind, depthKind, width, height, secondColor);

    // Null when the target was made with kNoColor. The handle and the quad are still created then,
    // so getTexture returns a handle that has no texture.
    jasper::resource::Texture* color0 = entry->frameBuffers.getColorTexture(0);
    entry->texture0 = new TextureHandle;
    entry->texture0->setTexture(color0);
    if (secondColor != 0) {
        entry->texture1 = new TextureHandle;
        // A multisampled target has no colour texture 1, so there this handle is set to null.
        entry->texture1->setTexture(entry->frameBuffers.getColorTexture(1));
    }

    // Without the framework's shader manager the quad has no shader and draws nothing.
    zircon::resource::ShaderManager* shaders = zircon::resource::ShaderManager::getInstance();
    jasper::util::FillBoard::InitParam param;
    param.setCount(1);
    param.setShader(0, shaders != nullptr ? shaders->getPostEffectShader(kQuadShaderType, {}) : nullptr);
    entry->quad = new jasper::util::FillBoard(param);
    // The quad takes the target's own size, not the size of the screen it is later drawn to.
    entry->quad->setScreenSize(width, height);
    entry->quad->setTexture(0, color0);

    // The old target goes only now that its successor is complete. Pointers got earlier from
    // getEntry, getTexture or getFrameBuffers for this slot are invalid from here on. The new
    // entry starts as shown, so a setShown(index, false) made before this call has to be repeated.
    delete _entries[index];
    _entries[index] = entry;
    return true;
}

const RenderTargetManager::Entry* RenderTargetManager::getEntry(std::uint32_t index) const
{
    return index < _entries.size() ? _entries[index] : nullptr;
}

void RenderTargetManager::setShown(std::uint32_t index, bool shown)
{
    // An empty slot has nowhere to keep the flag, so the call is dropped there. Create the target
    // first, then hide it.
    if (index < _entries.size() && _entries[index] != nullptr)
        _entries[index]->shown = shown;
}

bool RenderTargetManager::isShown(std::uint32_t index) const
{
    // An index beyond the table counts as shown too, because getEntry gives null for both cases.
    const Entry* entry = getEntry(index);
    return entry == nullptr || entry->shown;
}

TextureHandle* RenderTargetManager::getTexture(std::uint32_t index) const
{
    const Entry* entry = getEntry(index);
    return entry != nullptr ? entry->texture0 : nullptr;
}

const RenderTargetManager::FrameBufferPair* RenderTargetManager::getFrameBuffers(std::uint32_t index) const
{
    const Entry* entry = getEntry(index);
    return entry != nullptr ? &entry->frameBuffers : nullptr;
}

// Can be called repeatedly: after the first call the table is empty and the scene pointer null, so
// the destructor does no harm after an explicit release.
bool RenderTargetManager::release()
{
    // The scene's opening copies are emptied while the scene and the targets both still exist, so
    // that none is left set when the targets are deleted below.
    if (_composition != nullptr)
        for (std::uint32_t slot = 0; slot < SceneHandle::kOpeningCopies; ++slot)
            _composition->setOpeningCopy(slot, nullptr, 0, 0);
    for (Entry*& entry : _entries) {
        delete entry;
        entry = nullptr;
    }
    _entries.clear();
    delete _composition;
    _composition = nullptr;
    return true;
}

} // namespace glb
