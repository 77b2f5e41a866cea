// Textures: the image they sample, model records, and the sampler settings copied into the device texture.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "beryl/resource/Texture.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"

using jasper::resource::Image;
using jasper::resource::Texture;
using jasper_test::LogCapture;

namespace {

// A device texture that needs no device: only its sampler values are used here.
struct SamplerOnly : beryl::resource::Texture2D {};

} // namespace

// Follows one texture as it moves between two images. A new image holds one reference for its
// creator and setImage adds another, so the count reads 2 while the texture uses it and 1 after
// the texture has moved on.
TEST(JasperTexture, DefaultsAndTheImageReferences)
{
    LogCapture log;
    Texture* t = Texture::create();
    EXPECT_EQ(t->getAddressU(), Texture::kClamp);
    EXPECT_EQ(t->getMinFilter(), Texture::kLinear);
    EXPECT_EQ(t->getMipFilter(), Texture::kPoint);
    EXPECT_STREQ(t->getName(), "none");
    EXPECT_EQ(t->getBorderColor(), ore::Color32(255, 255, 255, 255));
    EXPECT_EQ(t->getWidth(), 0u);

    Image* first = Image::create();
    Image* second = Image::create();
    t->setImage(first);
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(first->getFirstTexture(), t);
    t->setImage(second);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(first->getFirstTexture(), nullptr);
    EXPECT_EQ(second->getFirstTexture(), t);
    // With a single texture in the image's list, the link to the next one must be null.
    EXPECT_EQ(second->getNextTexture(), nullptr);

    // A null image is refused with a report, and the texture keeps the image it had.
    t->setImage(nullptr);
    EXPECT_EQ(t->getImage(), second);
    EXPECT_TRUE(log.logger.saw("[oreGfx] invalid argument.\n      >   EXP  : pimage\n"
                               "      >   FILE : src/jasper/resource/Texture : "));

    t->release(); // unregisters and gives the image back
    EXPECT_EQ(second->getRefCount(), 1);
    EXPECT_EQ(second->getFirstTexture(), nullptr);
    // The texture has already returned its reference, so these two calls drop the ones that create
    // gave the test.
    first->release();
    second->release();
}

// Sets values on the texture that differ from what the device may take, then checks the converted
// copies that applySampler writes into the device texture reached through the image.
TEST(JasperTexture, ApplySamplerConvertsFiltersLevelsAndBorderColour)
{
    Image* image = Image::create();
    auto* device = new SamplerOnly;
    image->setDeviceTexture(device, true);
    // Level 3 lies above the limit of 1 set below, so the first applySampler has to raise the
    // limit to 3.
    image->setFirstLoadedLevel(3);
    Texture* t = Texture::create();
    t->setImage(image);
    t->setAddressU(Texture::kBorder);
    t->setAddressV(Texture::kMirror);
    t->setMinFilter(Texture::kAnisotropic);
    t->setMagFilter(Texture::kAnisotropic);
    t->setMipFilter(Texture::kAnisotropic);
    t->setMaxAnisotropy(8);
    t->setMipLodBias(-0.5f);
    t->setMaxMipLevel(1);
    // Four different bytes make a swapped channel visible: red 0x11, green 0x22, blue 0x33 and
    // alpha 0x44 must arrive as 0x44112233, with alpha in the top byte.
    t->setBorderColor(ore::Color32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(t->getBorderColor(), ore::Color32(0x11, 0x22, 0x33, 0x44));
    t->applySampler();

    EXPECT_EQ(device->addressU, 3u);
    EXPECT_EQ(device->addressV, 1u);
    EXPECT_EQ(device->minFilter, 2u); // anisotropic minification stays
    EXPECT_EQ(device->magFilter, 1u); // the others fall back to linear
    EXPECT_EQ(device->mipFilter, 1u);
    EXPECT_EQ(device->maxAnisotropy, 8u);
    EXPECT_EQ(device->mipLodBias, -0.5f);
    EXPECT_EQ(device->maxMipLevel, 3u);         // no level above the first loaded one
    EXPECT_EQ(device->borderColor, 0x44112233u); // ARGB for the device

    // The texture still holds its own limit of 1, because the raised value went to the device
    // copy. With level 0 loaded, applying again gives 1.
    image->setFirstLoadedLevel(0);
    t->applySampler();
    EXPECT_EQ(device->maxMipLevel, 1u);
    t->release();
    image->release();
}

TEST(JasperTexture, SettingsFromAModelRecord)
{
    // Each row pairs the record's wrap and filter numbers with the expected texture settings.
    // Wraps 0 to 3 pass through and 7 becomes 2; filters 0 to 2 pass through, while 3 and 9 become
    // 0.
    struct Case {
        std::uint32_t wrap, filter;
        std::uint32_t address, sampled;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 0}, {7, 9, 2, 0}};
    for (const Case& c : cases) {
        Texture* t = Texture::create();
        jasper::resource::TextureRecordValues r;
        // One number feeds both wrap directions and one feeds the three filters, so a row also
        // shows that U and V, and min and mip, are converted alike.
        r.wrapU = r.wrapV = c.wrap;
        r.minFilter = r.magFilter = r.mipFilter = c.filter;
        r.anisoNumber = 4;
        r.lodBias = 0.25f;
        r.id = 17;
        r.uvSetIndex = 1;
        r.textureType = c.wrap == 0 ? "" : "DiffuseMap";
        r.resourceFlags = 0x40;
        // Set to 5 beforehand so that the 0 expected below shows setFromRecord resetting the
        // limit.
        t->setMaxMipLevel(5);
        EXPECT_TRUE(t->setFromRecord(r));
        EXPECT_EQ(t->getAddressU(), c.address) << c.wrap;
        EXPECT_EQ(t->getAddressV(), c.address) << c.wrap;
        EXPECT_EQ(t->getMinFilter(), c.sampled) << c.filter;
        EXPECT_EQ(t->getMipFilter(), c.sampled) << c.filter;
        EXPECT_EQ(t->getMaxAnisotropy(), 4);
        EXPECT_EQ(t->getMipLodBias(), 0.25f);
        EXPECT_EQ(t->getMaxMipLevel(), 0u);
        EXPECT_EQ(t->getRecordId(), 17u);
        EXPECT_EQ(t->getUVSetIndex(), 1u);
        EXPECT_EQ(t->getRecordFlags(), 0x40u);
        EXPECT_STREQ(t->getName(), c.wrap == 0 ? "" : "DiffuseMap");
        t->release();
    }
}
