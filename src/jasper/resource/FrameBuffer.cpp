// Primary viewports on a shared back buffer, multisampled targets with their Textures, texture targets.
#include "jasper/resource/FrameBuffer.h"

#include <cmath>
#include <vector>

#include "basalt/CheckReport.h"
#include "beryl/resource/Texture.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"

namespace jasper::resource {

namespace {
// Builds the scene-side frame buffers over device ones and keeps the list of primaries, indexed by
// screen. The primaries are made and released together, and the lookups treat a null list as no
// screens. The other two kinds work in two stages: initialize stores parameters, sizes and texture
// references and asks for an update, then update builds the device object from them. Size and
// aspect are therefore known before the device object exists.
std::vector<PrimaryFrameBuffer*>*& primaryList()
{
    static std::vector<PrimaryFrameBuffer*>* list = nullptr;
    return list;
}

std::uint32_t screenCount()
{
    Renderer* renderer = Renderer::getInstance();
    if (renderer == nullptr || renderer->getSystem() == nullptr)
        return 0;
    return renderer->getSystem()->getParameters().getScreenCount();
}

// Counts up to the smallest k with k * k >= n: 4 gives 2, 5 gives 3 and 0 gives 0.
std::uint32_t ceilSqrt(std::uint32_t n)
{
    std::uint32_t k = 0;
    while (k * k < n)
        ++k;
    return k;
}
} // namespace

// Screens fill the grid column by column. Two screens of 1920 x 1080 on a back buffer of that size
// give k = 2 and one empty column, so both shift right by 480: screen 1 gets left 480, top 540,
// right 1440 and bottom 1080.
Rect sharedViewport(std::uint32_t screen, std::uint32_t n, std::uint32_t W, std::uint32_t H, std::uint32_t width,
                    std::uint32_t height)
{
    const std::uint32_t k = ceilSqrt(n);
    // This return also keeps the divisions by k below from dividing by zero.
    if (k == 0)
        return Rect{0, 0, std::int32_t(width), std::int32_t(height)};
    const std::uint32_t column = screen / k, row = screen % k;
    // Half the width of the empty columns moves the used ones to the centre.
    const std::uint32_t left = (W / k) * column + ((W / k) * ((k * k - n) / k)) / 2;
    const std::uint32_t top = (H / k) * row;
    return Rect{std::int32_t(left), std::int32_t(top), std::int32_t(left + width / k), std::int32_t(top + height / k)};
}

PrimaryFrameBuffer::PrimaryFrameBuffer(std::uint32_t screen)
{
    beryl::resource::PrimaryFrameBuffer* device = beryl::resource::PrimaryFrameBuffer::get(screen);
    _frameBuffer = device;
    Renderer* renderer = Renderer::getInstance();
    const SystemParameters* parameters = renderer != nullptr && renderer->getSystem() != nullptr
                                             ? &renderer->getSystem()->getParameters()
                                             : nullptr;
    // The system's parameters win over the device's own size; with neither, the size is 0.
    _width = parameters != nullptr ? parameters->getWidth(screen) : (device != nullptr ? device->getWidth() : 0);
    _height = parameters != nullptr ? parameters->getHeight(screen) : (device != nullptr ? device->getHeight() : 0);
    _aspect = device != nullptr ? device->getAspect() : 0.0f;
    Rect viewport{0, 0, std::int32_t(_width), std::int32_t(_height)};
    if (Renderer::isSecondaryHidden() && device != nullptr && parameters != nullptr) {
        // The grid is laid over the device's back buffer, while the extent of a cell comes from
        // the screen's configured size.
        viewport = sharedViewport(screen, parameters->getScreenCount(), device->getWidth(), device->getHeight(),
                                  _width, _height);
    }
    _viewport.set(viewport);
}

void PrimaryFrameBuffer::setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // The rectangle is stored by its edges: x 10 and width 100 give a right edge of 110.
    _viewport.set(Rect{x, y, x + width, y + height});
}

void createPrimaryFrameBuffers()
{
    // A second call keeps the existing list. The position in it is the screen number, which
    // getPrimaryFrameBuffer relies on.
    if (primaryList() != nullptr)
        return;
    primaryList() = new std::vector<PrimaryFrameBuffer*>;
    const std::uint32_t n = screenCount();
    for (std::uint32_t i = 0; i < n; ++i)
        primaryList()->push_back(new PrimaryFrameBuffer(i));
}

void releasePrimaryFrameBuffers()
{
    std::vector<PrimaryFrameBuffer*>* list = primaryList();
    // Cleared before the releases, so a lookup made while they run finds no list instead of
    // entries already let go.
    primaryList() = nullptr;
    if (list == nullptr)
        return;
    for (PrimaryFrameBuffer* frameBuffer : *list)
        frameBuffer->release();
    delete list;
}

bool isPrimaryFrameBuffer(const FrameBuffer* frameBuffer)
{
    if (primaryList() == nullptr)
        return false;
    for (PrimaryFrameBuffer* entry : *primaryList())
        if (entry == frameBuffer)
            return true;
    return false;
}

PrimaryFrameBuffer* getPrimaryFrameBuffer(std::uint32_t screen)
{
    return primaryList() != nullptr && screen < primaryList()->size() ? (*primaryList())[screen] : nullptr;
}

std::uint32_t getPrimaryFrameBufferCount()
{
    return primaryList() != nullptr ? std::uint32_t(primaryList()->size()) : 0;
}

// The colour texture was detached from the device buffer and belongs to its Image, while the depth
// texture still belongs to the device buffer deleted here.
MSAAFrameBuffer::~MSAAFrameBuffer()
{
    if (_colorTexture != nullptr)
        _colorTexture->release();
    if (_depthTexture != nullptr)
        _depthTexture->release();
    delete _frameBuffer;
}

void MSAAFrameBuffer::initialize(const beryl::resource::MSAAFrameBufferParam& params)
{
    // A second call is reported but still goes through; the old device buffer stays until update
    // replaces it.
    if (_frameBuffer != nullptr)
        ore::logFailedCheck("oreGfx", "invalid argument.", "_pFrameBuffer == NULL", "src/jasper/resource/MSAAFrameBuffer",
                            __LINE__);
    _params = params;
    _width = params.width;
    _height = params.height;
    _aspect = _height != 0 ? float(_width) / float(_height) : 0.0f;
    if (_colorTexture != nullptr)
        _colorTexture->release();
    if (_depthTexture != nullptr)
        _depthTexture->release();
    // Both Textures exist from here on but get their images in update, so update needs initialize
    // to have run.
    _colorTexture = Texture::create();
    _depthTexture = Texture::create();
    requestUpdate();
}

void MSAAFrameBuffer::update()
{
    delete _frameBuffer;
    auto* device = new beryl::resource::MSAAFrameBuffer(_params);
    _frameBuffer = device;
    if (Image* colour = Image::create()) {
        colour->setDeviceTexture(device->detachTexture(), true);
        _colorTexture->setImage(colour);
        // Gives up the reference held since create, which leaves the image to the Texture.
        colour->release();
    }
    if (Image* depth = Image::create()) {
        depth->setDeviceTexture(device->getDepthTexture(), false);
        _depthTexture->setImage(depth);
        depth->release();
    }
}

TexturesFrameBuffer::~TexturesFrameBuffer()
{
    releaseTextures();
    delete _frameBuffer;
}

void TexturesFrameBuffer::releaseTextures()
{
    for (InitParam::Slot& slot : _param.colorTextures)
        if (slot.texture != nullptr) {
            slot.texture->release();
            // Cleared so that a later call, such as the one from the destructor, cannot release
            // the same reference twice.
            slot.texture = nullptr;
        }
    if (_param.depthTexture != nullptr)
        _param.depthTexture->release();
    _param.depthTexture = nullptr;
}

void TexturesFrameBuffer::initialize(const InitParam& param)
{
    if (_frameBuffer != nullptr)
        ore::logFailedCheck("oreGfx", "already initialized.", "_pFrameBuffer == NULL",
                            "src/jasper/resource/TexturesFrameBuffer", __LINE__);
    // The new textures are held before the old ones go, in case they are the same.
    for (const InitParam::Slot& slot : param.colorTextures)
        if (slot.texture != nullptr)
            slot.texture->addRef();
    if (param.depthTexture != nullptr)
        param.depthTexture->addRef();
    releaseTextures();
    _param = param;
    // The last colour texture set decides the size and a depth texture overrides it: colours of
    // 512 and 256 with a depth of 1024 give 1024. The chosen mip level does not reduce the size.
    for (const InitParam::Slot& slot : _param.colorTextures)
        if (slot.texture != nullptr) {
            _width = slot.texture->getWidth();
            _height = slot.texture->getHeight();
        }
    if (_param.depthTexture != nullptr) {
        _width = _param.depthTexture->getWidth();
        _height = _param.depthTexture->getHeight();
    }
    _aspect = _height != 0 ? float(_width) / float(_height) : 0.0f;
    requestUpdate();
}

void TexturesFrameBuffer::update()
{
    beryl::resource::TexturesFrameBufferParam device;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const InitParam::Slot& slot = _param.colorTextures[i];
        // A Texture without an image leaves its slot at the device default.
        if (slot.texture == nullptr || slot.texture->getImage() == nullptr)
            continue;
        device.ColorTextures[i].pColor = slot.texture->getImage()->getDeviceTexture();
        device.ColorTextures[i].mipLevel = slot.mipLevel;
        device.ColorTextures[i].cubeFace = slot.cubeFace;
    }
    if (_param.depthTexture != nullptr && _param.depthTexture->getImage() != nullptr) {
        beryl::resource::Texture* depth = _param.depthTexture->getImage()->getDeviceTexture();
        // The cast is valid just for a 2D texture, so a depth texture of another kind is left out.
        if (depth != nullptr && depth->getKind() == beryl::resource::Texture::kKind2D)
            device.pDepthTexture = static_cast<beryl::resource::Texture2D*>(depth);
    }
    delete _frameBuffer;
    _frameBuffer = new beryl::resource::TexturesFrameBuffer(device);
}

} // namespace jasper::resource
