// Texture sampler settings: the image they sample, model records and the copy into the device texture.
#include "jasper/resource/Texture.h"

#include <algorithm>
#include <cstring>

#include "basalt/CheckReport.h"
#include "beryl/resource/Texture.h"
#include "jasper/resource/Image.h"

namespace jasper::resource {

namespace {
const char* const kSourcePath = "src/jasper/resource/Texture";

// The device takes border colours as ARGB: alpha high, then red, green, blue.
std::uint32_t toARGB(std::uint32_t packed)
{
    const std::uint32_t r = packed & 0xFFu, g = (packed >> 8) & 0xFFu, b = (packed >> 16) & 0xFFu;
    const std::uint32_t a = packed >> 24;
    return a << 24 | r << 16 | g << 8 | b;
}
} // namespace

Texture* Texture::create() { return new Texture; }

Texture::~Texture()
{
    if (_image != nullptr) {
        _image->unregisterTexture(this);
        _image->release();
    }
}

bool Texture::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

void Texture::setImage(Image* image)
{
    if (image == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pimage", kSourcePath, __LINE__);
        return;
    }
    if (image == _image)
        return; // set again each frame by the sprite batches: keep the registration
    image->addRef();
    if (_image != nullptr) {
        _image->unregisterTexture(this);
        _image->release();
    }
    _image = image;
    _image->registerTexture(this);
}

ore::Color32 Texture::getBorderColor() const
{
    return ore::Color32(std::uint8_t(_borderColor), std::uint8_t(_borderColor >> 8), std::uint8_t(_borderColor >> 16),
                        std::uint8_t(_borderColor >> 24));
}

std::uint32_t Texture::getWidth() const { return _image != nullptr ? _image->getWidth() : 0; }

std::uint32_t Texture::getHeight() const { return _image != nullptr ? _image->getHeight() : 0; }

bool Texture::setFromRecord(const TextureRecordValues& record)
{
    auto address = [](std::uint32_t v) { return v == kWrap || v == kMirror || v == kBorder ? v : kClamp; };
    auto filter = [](std::uint32_t v) { return v <= kAnisotropic ? v : kPoint; };
    _addressU = address(record.wrapU);
    _addressV = address(record.wrapV);
    _minFilter = filter(record.minFilter);
    _magFilter = filter(record.magFilter);
    _mipFilter = filter(record.mipFilter);
    _maxAnisotropy = record.anisoNumber;
    _mipLodBias = record.lodBias;
    _maxMipLevel = 0;
    _deviceFlag = 0;
    _uvSetIndex = record.uvSetIndex;
    _recordId = record.id;
    _name = record.textureType != nullptr ? record.textureType : "";
    _recordFlags = record.resourceFlags;
    return true;
}

void Texture::applySampler() const
{
    beryl::resource::Texture* device = _image != nullptr ? _image->getDeviceTexture() : nullptr;
    if (device == nullptr)
        return;
    // Anisotropic filtering applies to minification only.
    auto noAniso = [](std::uint32_t v) { return v == kAnisotropic ? std::uint32_t(kLinear) : v; };
    device->addressU = _addressU;
    device->addressV = _addressV;
    device->minFilter = _minFilter;
    device->magFilter = noAniso(_magFilter);
    device->mipFilter = noAniso(_mipFilter);
    device->maxAnisotropy = std::uint32_t(_maxAnisotropy);
    device->mipLodBias = _mipLodBias;
    device->maxMipLevel = std::max(_maxMipLevel, _image->getFirstLoadedLevel());
    device->borderColor = toARGB(_borderColor);
}

} // namespace jasper::resource
