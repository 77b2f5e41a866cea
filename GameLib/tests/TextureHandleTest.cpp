// Texture handles: dynamic textures by mode, wrapped textures and their references.
#include "GameLib/TextureHandle.h"

#include <gtest/gtest.h>

#include "FakeFileSource.h"
#include "GameLib/ResourceLoader.h"
#include "HandleTestSupport.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"

namespace {

using glb_test::RendererTest;

class TextureHandleTest : public RendererTest {};

TEST_F(TextureHandleTest, DynamicTexturesTakeTheImageFormatOfTheirMode)
{
    const std::uint32_t formats[][2] = {{1, 2}, {2, 0}, {3, 66}, {0, 1}, {4, 1}, {99, 1}};
    for (const auto& f : formats) {
        glb::TextureHandle handle;
        EXPECT_FALSE(handle.isLoaded());
        ASSERT_TRUE(handle.createDynamic(64, 32, 1, f[0]));
        EXPECT_TRUE(handle.isLoaded()) << f[0];
        ASSERT_NE(handle.getTexture(), nullptr);
        const jasper::resource::Image* image = handle.getTexture()->getImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getKind(), jasper::resource::Image::kKindDynamic);
        EXPECT_EQ(image->getFormat(), f[1]) << f[0];
        EXPECT_EQ(image->getWidth(), 64u);
        EXPECT_EQ(image->getHeight(), 32u);
        EXPECT_EQ(image->getLevelCount(), 1u);
        EXPECT_FALSE(handle.isRequested());
    }
}

TEST_F(TextureHandleTest, AWrappedTextureIsHeldWithItsOwnReference)
{
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    const std::int32_t before = texture->getRefCount();
    {
        glb::TextureHandle handle;
        handle.setTexture(texture);
        EXPECT_TRUE(handle.isLoaded());
        EXPECT_EQ(handle.getTexture(), texture);
        EXPECT_EQ(texture->getRefCount(), before + 1);
        // Filling the handle again gives up the first texture.
        handle.createDynamic(8, 8, 1, 0);
        EXPECT_EQ(texture->getRefCount(), before);
        handle.setTexture(texture);
        EXPECT_EQ(texture->getRefCount(), before + 1);
    }
    EXPECT_EQ(texture->getRefCount(), before);

    glb::TextureHandle empty;
    empty.setTexture(nullptr);
    EXPECT_FALSE(empty.isLoaded());
    texture->release();
}

TEST_F(TextureHandleTest, OnlyDdsFilesLoadAndARequestedHandleIsNotFilledAgain)
{
    glb_test::FakeFileSource files;
    glb::ResourceLoader loader(&files);
    ASSERT_TRUE(loader.init({5, 16}));
    glb::setResourceLoader(&loader);
    {
        glb::TextureHandle wrongKind, broken;
        EXPECT_FALSE(wrongKind.load("picture.png"));
        EXPECT_FALSE(wrongKind.isRequested());
        ASSERT_TRUE(broken.load("broken.DDS"));
        EXPECT_FALSE(broken.load("other.dds"));
        EXPECT_FALSE(broken.createDynamic(4, 4, 1, 0));
        loader.update();
        ASSERT_TRUE(files.complete("broken.DDS", {1, 2, 3}));
        loader.update();
        EXPECT_FALSE(broken.isLoaded()); // bytes that make no image
        EXPECT_EQ(broken.getTexture(), nullptr);
    }
    loader.shutdown();
    glb::setResourceLoader(nullptr);
}

} // namespace
