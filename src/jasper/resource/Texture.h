// The scene graph's texture: sampler settings over an Image.
#pragma once

#include <cstdint>
#include <string>

#include "basalt/Color32.h"
#include "jasper/resource/Resource.h"

namespace jasper::resource {

// Holds sampler settings, the image they apply to, and the name, id, UV set index and flags that
// go with them. The setters only store a value, without checking its range, and touch no device
// state. A changed setting therefore shows in drawing only after applySampler has run again for
// this Texture.
class Image;

// The values of a model texture record that a Texture takes; the model
// loader fills it from the record.
struct TextureRecordValues {
    // Every field has a default, so a loader that fills in only some of them still hands over
    // defined values.
    std::uint32_t wrapU = 0, wrapV = 0;
    std::uint32_t minFilter = 0, magFilter = 0, mipFilter = 0;
    std::int32_t anisoNumber = 1;
    float lodBias = 0.0f;
    std::uint32_t id = 0;
    std::uint32_t uvSetIndex = 0;
    // A borrowed pointer: the record does not own the string, so the text must stay alive while
    // the record is in use.
    const char* textureType = nullptr;
    std::uint32_t resourceFlags = 0;
};

class Texture : public Resource {
public:
    // Unscoped with a fixed 32-bit type, so the enumerators convert by themselves to the
    // std::uint32_t the setters take and the getters return.
    enum Address : std::uint32_t { kWrap = 0, kMirror = 1, kClamp = 2, kBorder = 3 };
    enum Filter : std::uint32_t { kPoint = 0, kLinear = 1, kAnisotropic = 2, kNone = 3 };

    // The constructor is private, so code outside the class gets a Texture only through here, on
    // the heap.
    static Texture* create();
    ~Texture() override;

    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::Texture";

    void setImage(Image* image);
    Image* getImage() const { return _image; }

    void setAddressU(std::uint32_t v) { _addressU = v; }
    void setAddressV(std::uint32_t v) { _addressV = v; }
    void setMinFilter(std::uint32_t v) { _minFilter = v; }
    void setMagFilter(std::uint32_t v) { _magFilter = v; }
    void setMipFilter(std::uint32_t v) { _mipFilter = v; }
    void setMaxAnisotropy(std::int32_t v) { _maxAnisotropy = v; }
    void setMipLodBias(float v) { _mipLodBias = v; }
    void setMaxMipLevel(std::uint32_t v) { _maxMipLevel = v; }
    void setDeviceFlag(std::uint8_t v) { _deviceFlag = v; }
    // Kept packed with red in the low byte: red 255 with the other channels 0 is stored as
    // 0x000000FF.
    void setBorderColor(ore::Color32 colour) { _borderColor = colour.toPacked(); }
    ore::Color32 getBorderColor() const;

    std::uint32_t getAddressU() const { return _addressU; }
    std::uint32_t getAddressV() const { return _addressV; }
    std::uint32_t getMinFilter() const { return _minFilter; }
    std::uint32_t getMagFilter() const { return _magFilter; }
    std::uint32_t getMipFilter() const { return _mipFilter; }
    std::int32_t getMaxAnisotropy() const { return _maxAnisotropy; }
    float getMipLodBias() const { return _mipLodBias; }
    std::uint32_t getMaxMipLevel() const { return _maxMipLevel; }
    std::uint32_t getRecordId() const { return _recordId; }
    std::uint32_t getUVSetIndex() const { return _uvSetIndex; }
    std::uint32_t getRecordFlags() const { return _recordFlags; }
    // Points into _name, so the pointer goes stale once the name changes or the Texture is
    // destroyed.
    const char* getName() const { return _name.c_str(); }
    std::uint32_t getWidth() const;
    std::uint32_t getHeight() const;

    bool setFromRecord(const TextureRecordValues& record);
    // Copies the settings into the image's device texture, which every
    // Texture of the image shares: the one bound last is in force.
    void applySampler() const;

private:
    Texture() = default;

    // Null until setImage is called, so users of getImage have to allow for null.
    Image* _image = nullptr;
    std::uint32_t _addressU = kClamp, _addressV = kClamp;
    std::uint32_t _minFilter = kLinear, _magFilter = kLinear, _mipFilter = kPoint;
    std::int32_t _maxAnisotropy = 1;
    float _mipLodBias = 0.0f;
    std::uint32_t _maxMipLevel = 0;
    std::uint32_t _recordId = 0;
    std::uint8_t _deviceFlag = 0;
    std::uint32_t _borderColor = 0xFFFFFFFFu; // Color32 packing: red in the low byte
    std::uint32_t _uvSetIndex = 0;
    std::string _name = "none";
    std::uint32_t _recordFlags = 0;
};

} // namespace jasper::resource
