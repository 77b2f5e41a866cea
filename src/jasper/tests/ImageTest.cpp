// Images: loading in pieces level by level, requests, palette and luminance data, failed reads, dynamic uploads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/Texture.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Records.h"
#include "jasper/resource/ResourceManager.h"

using jasper::resource::Image;
using jasper::resource::ResourceManager;
using jasper_test::DdsKind;

namespace {

// Makes each texel name its own place: level in red, x in green, y in blue, alpha full. For
// example argb(1, 127, 127) is 0xFF017F7F, so a texel from a wrong level, row or column shows up
// in the comparison.
std::uint32_t argb(std::uint32_t level, std::uint32_t x, std::uint32_t y)
{
    return 0xFF000000u | (level << 16) | ((x & 0xFF) << 8) | (y & 0xFF);
}

// The model file: some bytes of other chunks, then the DDS image.
struct ModelFile {
    jasper_test::MemoryFile file;
    jasper::resource::ImageRecordValues record;
    jasper::resource::SeparateReader reader;

    // Puts 100 filler bytes before the image, so a loader that ignores fileOffset reads 0xEE
    // instead of the header. The record describes the same bytes twice, by offset for the reader
    // and by pointer for a load from memory.
    ModelFile(const std::vector<std::uint8_t>& dds, std::uint32_t w, std::uint32_t h, std::uint32_t levels,
              std::uint32_t separateKilobytes, const char* fileName = "tex.dds")
    {
        file.bytes.assign(100, 0xEE);
        file.bytes.insert(file.bytes.end(), dds.begin(), dds.end());
        record.fullName = std::string("model/") + fileName;
        record.name = fileName;
        record.fileName = fileName;
        record.width = w;
        record.height = h;
        record.maxMipmapLevel = levels;
        record.dataSize = std::uint32_t(dds.size());
        record.fileOffset = 100;
        // Taken after both insertions, since growing the vector may move its storage. The pointer
        // leads into this object's own file, so a copied ModelFile would still point at the bytes
        // of the first.
        record.data = file.bytes.data() + 100;
        reader = file.reader(separateKilobytes);
    }
};

// Reads one texel of a level through a lock of the device texture, which must be a 2D one. Rows
// are stepped by the locked pitch. With fewer than 4 bytes the rest of the value stays zero, and a
// lock without data gives 0, which no argb texel equals because their alpha is 0xFF.
std::uint32_t pixelAt(Image* image, std::uint32_t level, std::uint32_t x, std::uint32_t y, std::uint32_t bytes = 4)
{
    auto* texture = static_cast<beryl::resource::Texture2D*>(image->getDeviceTexture());
    beryl::resource::Texture2D::LockResult locked = texture->lock(level, 8);
    std::uint32_t value = 0;
    if (locked.data != nullptr)
        std::memcpy(&value, static_cast<std::uint8_t*>(locked.data) + y * std::uint32_t(locked.pitch) + x * bytes,
                    bytes);
    texture->unlock();
    return value;
}

} // namespace

TEST(JasperImage, LoadsInPiecesFromTheSmallestLevelAcrossFrames)
{
    jasper_test::StartedDevice device;
    ASSERT_EQ(device.status, 0u);
    jasper_test::RendererLists lists;
    ModelFile model(jasper_test::makeDds(DdsKind::ARGB32, 256, 256, 9, argb), 256, 256, 9, 8);
    Image* image = ResourceManager::getInstance()->createImage(model.record, &model.reader);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLevelCount(), 9u);
    // A first loaded level equal to the level count means that no level is loaded yet.
    EXPECT_EQ(image->getFirstLoadedLevel(), 9u);
    EXPECT_EQ(image->getLoadState(), 0u);

    // One step a frame: 8 KB steps give levels 8..3 at once, then 2, 8 and 32 steps.
    ResourceManager::getInstance()->setSeparateParameter(8, 1);
    // Levels 3 to 8 take 4,096 + 1,024 + 256 + 64 + 16 + 4 = 5,460 bytes and fit into one 8 KB
    // step. Level 2 has 16,384 bytes (2 steps), level 1 has 65,536 (8) and level 0 has 262,144
    // (32). That makes 1 + 2 + 8 + 32 = 43 frames, and a level counts as loaded only with its last
    // step: level 2 at index 2, level 1 at index 10, level 0 at index 42.
    std::vector<std::uint32_t> firstLoaded;
    for (int frame = 0; frame < 43; ++frame) {
        lists.frame();
        firstLoaded.push_back(image->getFirstLoadedLevel());
    }
    EXPECT_EQ(firstLoaded[0], 3u);
    EXPECT_EQ(firstLoaded[1], 3u);
    EXPECT_EQ(firstLoaded[2], 2u);
    EXPECT_EQ(firstLoaded[9], 2u);
    EXPECT_EQ(firstLoaded[10], 1u);
    EXPECT_EQ(firstLoaded[41], 1u);
    EXPECT_EQ(firstLoaded[42], 0u);
    EXPECT_EQ(image->getLoadState(), 2u);
    EXPECT_EQ(ResourceManager::getInstance()->getLoadingCount(), 0u);
    for (std::uint32_t level : {0u, 2u, 5u, 8u})
        EXPECT_EQ(pixelAt(image, level, 0, 0), argb(level, 0, 0)) << level;
    // Texels away from the corner check that later steps land at the right row: a level 0 row is
    // 1,024 bytes, so one step holds 8 rows and row 131 lies far beyond the first.
    EXPECT_EQ(pixelAt(image, 0, 200, 131), argb(0, 200, 131));
    EXPECT_EQ(pixelAt(image, 1, 127, 127), argb(1, 127, 127));
    image->releaseCommitRef();
}

TEST(JasperImage, CompleteAndFirstLevelRequests)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    auto dds = jasper_test::makeDds(DdsKind::ARGB32, 256, 256, 9, argb);
    ModelFile whole(dds, 256, 256, 9, 8, "a.dds");
    Image* image = ResourceManager::getInstance()->createImage(whole.record, &whole.reader);
    ASSERT_NE(image, nullptr);
    // With this request a single step loads all nine levels and reports the end by returning true,
    // although the reader's step size is 8 KB. No frame is run here; the step is called directly.
    image->requestCompleteLoad();
    bool levelDone = false, waiting = false;
    EXPECT_TRUE(image->stepLoad(&levelDone, &waiting));
    EXPECT_EQ(image->getFirstLoadedLevel(), 0u);
    EXPECT_EQ(pixelAt(image, 0, 255, 255), argb(0, 255, 255));
    // The load was stepped by hand and not by the frame, so the image is also unregistered by hand
    // before its reference is given up.
    image->unregisterLoading();
    image->releaseCommitRef();

    // A new file name is needed, because images are shared by file name.
    ModelFile first(dds, 256, 256, 9, 8, "b.dds");
    image = ResourceManager::getInstance()->createImage(first.record, &first.reader);
    // Asks for the first step only. It brings levels 8 to 3, clears the request and returns false
    // because levels 2 to 0 are still to come, which is load state 1.
    image->requestFirstLevel();
    EXPECT_FALSE(image->stepLoad(&levelDone, &waiting));
    EXPECT_EQ(image->getFirstLoadedLevel(), 3u);
    EXPECT_FALSE(image->isFirstLevelRequested());
    EXPECT_EQ(image->getLoadState(), 1u);
    image->releaseCommitRef();
    lists.frame();
}

TEST(JasperImage, OnlyEightBitIndexDataGoesThroughThePalette)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    std::uint8_t palette[1024];
    for (int i = 0; i < 256; ++i) {
        palette[i * 4 + 0] = std::uint8_t(i);       // red
        palette[i * 4 + 1] = std::uint8_t(255 - i); // green
        palette[i * 4 + 2] = 0x40;                  // blue
        palette[i * 4 + 3] = 0xFF;
    }
    // Weights x and y differently so that swapped coordinates show: texel (3, 5) has index 3 * 16
    // + 5 = 53 = 0x35, while (5, 3) would have 0x53.
    auto index = [](std::uint32_t, std::uint32_t x, std::uint32_t y) { return (x * 16 + y) & 0xFF; };
    ModelFile l8(jasper_test::makeDds(DdsKind::L8Palette, 16, 16, 1, index, palette), 16, 16, 1, 4, "l8.dds");
    Image* image = ResourceManager::getInstance()->createImage(l8.record, &l8.reader);
    ASSERT_NE(image, nullptr);
    lists.frame();
    // Index 0x35 = red 0x35, green 0xCA, blue 0x40 in the device's ARGB order.
    EXPECT_EQ(pixelAt(image, 0, 3, 5), 0xFF35CA40u);
    image->releaseCommitRef();

    // Here y has the larger weight, and the texel is read back as a single byte. A palette lookup
    // would have turned it into a four-byte colour.
    auto alpha = [](std::uint32_t, std::uint32_t x, std::uint32_t y) { return (x + y * 16) & 0xFF; };
    ModelFile a8(jasper_test::makeDds(DdsKind::A8, 16, 16, 1, alpha), 16, 16, 1, 4, "a8.dds");
    image = ResourceManager::getInstance()->createImage(a8.record, &a8.reader);
    ASSERT_NE(image, nullptr);
    lists.frame();
    EXPECT_EQ(image->getDeviceTexture()->getPixelFormat(), std::uint32_t(beryl::kPF_A8));
    EXPECT_EQ(pixelAt(image, 0, 3, 5, 1), 83u); // 3 + 5 * 16, untouched
    image->releaseCommitRef();

    // The high byte is alpha 0x80 and the low byte is luminance, 0x35 at (3, 5). The texture read
    // back has four bytes a texel, so the two-byte data has been widened.
    auto la = [](std::uint32_t, std::uint32_t x, std::uint32_t y) { return 0x8000u | ((x * 16 + y) & 0xFF); };
    ModelFile a8l8(jasper_test::makeDds(DdsKind::A8L8, 16, 16, 1, la), 16, 16, 1, 4, "a8l8.dds");
    image = ResourceManager::getInstance()->createImage(a8l8.record, &a8l8.reader);
    ASSERT_NE(image, nullptr);
    lists.frame();
    EXPECT_EQ(pixelAt(image, 0, 3, 5), 0x80353535u); // luminance to red, green and blue; alpha kept
    image->releaseCommitRef();
    lists.frame();
}

TEST(JasperImage, AFailedReadFailsTheLoadInsteadOfSpinning)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    auto dds = jasper_test::makeDds(DdsKind::ARGB32, 64, 64, 1, argb);

    // The header block cannot be read at all: a file cut after 600 bytes.
    ModelFile cut(dds, 64, 64, 1, 4, "cut.dds");
    // With 100 filler bytes in front, 500 bytes of the image remain. Creation must return null and
    // leave nothing to be found under the file name.
    cut.file.bytes.resize(600);
    EXPECT_EQ(ResourceManager::getInstance()->createImage(cut.record, &cut.reader), nullptr);
    EXPECT_EQ(ResourceManager::getInstance()->findImageByFileName("cut.dds"), nullptr);

    // A reader that never gets the bytes gives up after its bounded tries.
    ModelFile stuck(dds, 64, 64, 1, 4, "stuck.dds");
    // All the bytes exist here but the file never reports them ready, so creation has to come back
    // with null instead of waiting for ever.
    stuck.file.neverReady = true;
    EXPECT_EQ(ResourceManager::getInstance()->createImage(stuck.record, &stuck.reader), nullptr);

    // Cut inside the pixels: the header loads, the piece that runs past the end ends the load.
    ModelFile late(dds, 64, 64, 1, 4, "late.dds");
    // Leaves 5,248 bytes of an image whose pixels alone take 64 * 64 * 4 = 16,384, so creation
    // succeeds and the failure comes in a later frame.
    late.file.bytes.resize(100 + 1152 + 4096);
    Image* image = ResourceManager::getInstance()->createImage(late.record, &late.reader);
    ASSERT_NE(image, nullptr);
    for (int frame = 0; frame < 10; ++frame)
        lists.frame();
    // A failed load ends in state 2 like a finished one and leaves the loading count. Code that
    // waits for state 2 must ask isLoadFailed to tell them apart. The image still exists and its
    // reference has to be released.
    EXPECT_TRUE(image->isLoadFailed());
    EXPECT_EQ(ResourceManager::getInstance()->getLoadingCount(), 0u);
    EXPECT_EQ(image->getLoadState(), 2u);
    image->releaseCommitRef();
    lists.frame();
}

TEST(JasperImage, WholeLoadsSharingAndDirectLocks)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    // An image of 300 by 256 is not loaded in pieces even though a reader is given: it is in state
    // 2 when createImage returns, before any frame has run.
    auto dxt = jasper_test::makeDds(DdsKind::DXT1, 300, 256, 1, argb);
    ModelFile odd(dxt, 300, 256, 1, 4, "odd.dds");
    Image* image = ResourceManager::getInstance()->createImage(odd.record, &odd.reader);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLoadState(), 2u); // loaded whole
    EXPECT_EQ(image->getFirstLoadedLevel(), 0u);
    // Counts the messages instead of asking whether one was seen, so a repeated warning fails too.
    int warnings = 0;
    for (const std::string& m : log.logger.messages)
        warnings += m.find("This Texture can't createBySeparate.") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // Another record naming the same file shares the image.
    ModelFile again(dxt, 300, 256, 1, 4, "odd.dds");
    // The full name differs and the file name is the same, which shows that the file name decides
    // the sharing. Each createImage call adds a commit reference, hence the two releases below.
    again.record.fullName = "other/odd";
    EXPECT_EQ(ResourceManager::getInstance()->createImage(again.record, &again.reader), image);
    EXPECT_EQ(image->getCommitCount(), 2);
    image->releaseCommitRef();
    image->releaseCommitRef();

    // A record loaded whole from memory, and an empty image.
    ModelFile inMemory(jasper_test::makeDds(DdsKind::ARGB32, 8, 8, 4, argb), 8, 8, 4, 4, "mem.dds");
    // Without a reader the pixels come from record.data and the load is complete at once. Level 2
    // of an 8 by 8 image is 2 by 2, so (1, 1) is its last texel.
    image = ResourceManager::getInstance()->createImage(inMemory.record, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLoadState(), 2u);
    EXPECT_EQ(pixelAt(image, 2, 1, 1), argb(2, 1, 1));
    image->releaseCommitRef();
    // An image with no content counts as loaded, and its lock gives null data and pitch 0 rather
    // than failing. Images made by Image::create are given up with release, those from the manager
    // with releaseCommitRef.
    Image* empty = Image::create();
    EXPECT_EQ(empty->lock(0).data, nullptr);
    EXPECT_EQ(empty->lock(0).pitch, 0);
    EXPECT_EQ(empty->getLoadState(), 2u);
    empty->release();
    Image* missing = Image::create();
    EXPECT_FALSE(missing->createFromFile("/nonexistent/x.dds"));
    missing->release();
    EXPECT_TRUE(log.logger.saw("[oreGfx] couldn't open file."));
    lists.frame();
}

TEST(JasperImage, DynamicUploadCopiesRowsWithTheLockedPitch)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    // 3 pixels of 4 bytes: 12-byte rows in a texture whose rows are padded to 16.
    for (bool direct : {false, true}) {
        // Both values of direct must give the same texels.
        Image* image = Image::create();
        ASSERT_TRUE(image->createDynamic(3, 2, 2, beryl::kPF_A8R8G8B8, direct));
        ASSERT_NE(image->getDeviceTexture(), nullptr);
        // The buffer holds the levels one after the other without padding: six pixels for level 0
        // at 3 by 2, then one for level 1 at 1 by 1. Pixel (x, y) of level 0 is at y * 3 + x and
        // level 1 starts at index 6. Stepping the buffer by the texture's 16-byte rows would put
        // pixel 4 at (0, 1) instead of pixel 3.
        EXPECT_EQ(image->getBufferSize(), 3u * 2 * 4 + 1 * 1 * 4);
        auto* pixels = reinterpret_cast<std::uint32_t*>(image->getBuffer());
        for (std::uint32_t i = 0; i < 7; ++i)
            pixels[i] = 0xFF000000u | i;
        Image::LockInfo& info = image->getLockInfo();
        // One bit a level: 3 stands for levels 0 and 1. The upload clears the mask, so it has to
        // be set again before the next one.
        info.levelMask = 3;
        ASSERT_NE(image->beginUpload(), nullptr);
        lists.frame();
        EXPECT_EQ(image->getLockInfo().levelMask, 0u);
        EXPECT_FALSE(image->isUploadQueued());
        EXPECT_EQ(pixelAt(image, 0, 2, 0), 0xFF000002u) << direct;
        EXPECT_EQ(pixelAt(image, 0, 0, 1), 0xFF000003u) << direct;
        EXPECT_EQ(pixelAt(image, 0, 2, 1), 0xFF000005u) << direct;
        EXPECT_EQ(pixelAt(image, 1, 0, 0), 0xFF000006u) << direct;

        // A rectangle: the pixel (1, 1) only.
        pixels[4] = 0xFFABCDEFu;
        // Pixel 3 is (0, 1), outside the rectangle. It is changed in the buffer too, so an upload
        // of the whole level would be noticed; the texture must keep the old value.
        pixels[3] = 0xFF111111u;
        info.rect = 1;
        // Right and bottom are exclusive: 1 to 2 in both directions covers the one pixel at index
        // 1 * 3 + 1 = 4.
        info.left = 1, info.top = 1, info.right = 2, info.bottom = 2;
        info.levelMask = 1;
        image->beginUpload();
        lists.frame();
        EXPECT_EQ(pixelAt(image, 0, 1, 1), 0xFFABCDEFu) << direct;
        EXPECT_EQ(pixelAt(image, 0, 0, 1), 0xFF000003u) << direct;
        image->release();
    }
    lists.frame();
}

TEST(JasperImage, BlockCompressedLevelsLoadInPieces)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    // 256 x 256 DXT1, 9 levels: 32,768 bytes at level 0; 4 KB steps take block rows of four pixel rows.
    ModelFile model(jasper_test::makeDds(DdsKind::DXT1, 256, 256, 9, argb), 256, 256, 9, 4, "dxt.dds");
    Image* image = ResourceManager::getInstance()->createImage(model.record, &model.reader);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getLoadState(), 0u);
    const std::uint32_t levels = image->getLevelCount();
    ResourceManager::getInstance()->setSeparateParameter(4, 1);
    int frames = 0;
    // The limit of 100 frames lets a load that never ends fail the checks below instead of hanging
    // the test.
    while (image->getLoadState() != 2 && frames < 100) {
        lists.frame();
        ++frames;
    }
    EXPECT_EQ(image->getLoadState(), 2u);
    EXPECT_EQ(image->getFirstLoadedLevel(), 0u);
    EXPECT_FALSE(image->isLoadFailed());
    EXPECT_GT(frames, 8); // level 0 alone takes eight 4 KB steps
    EXPECT_GE(levels, 7u);
    // The message is streamed only when the check fails, and then the list has a first element;
    // front on an empty list would be undefined.
    EXPECT_TRUE(log.logger.messages.empty()) << log.logger.messages.front();
    // The blocks of the last block row of level 0 arrived too.
    auto* texture = static_cast<beryl::resource::Texture2D*>(image->getDeviceTexture());
    beryl::resource::Texture2D::LockResult locked = texture->lock(0, 8);
    ASSERT_NE(locked.data, nullptr);
    // Both end colours are 0xF800, full red in 5-6-5 stored low byte first, and all selectors are
    // 0.
    const std::uint8_t red[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    const auto* bytes = static_cast<const std::uint8_t*>(locked.data);
    EXPECT_EQ(std::memcmp(bytes, red, 8), 0);
    // The pitch of a compressed level counts one row of blocks, so block row 63 and block column
    // 63 lead to the last block.
    EXPECT_EQ(std::memcmp(bytes + 63 * std::uint32_t(locked.pitch) + 63 * 8, red, 8), 0);
    texture->unlock();
    image->releaseCommitRef();
    lists.frame();
}

// Opacity is every texel's alpha 255 in the levels loaded, in pieces, whole or from memory; a
// format that may hold other alphas is not opaque, nor an image once locked.
TEST(JasperImage, OpaqueWhenEveryLoadedTexelHasFullAlpha)
{
    jasper_test::StartedDevice device;
    ASSERT_EQ(device.status, 0u);
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    // Builds a pattern equal to argb except for one texel, whose alpha falls from 0xFF to 0xFE,
    // the smallest step away from opaque. The inner lambda captures by value because it is called
    // after the outer one has returned.
    auto seeThroughAt = [](std::uint32_t level, std::uint32_t x, std::uint32_t y) {
        return [=](std::uint32_t l, std::uint32_t px, std::uint32_t py) {
            return l == level && px == x && py == y ? argb(l, px, py) & 0xFEFFFFFFu : argb(l, px, py);
        };
    };
    // The hole of small.dds is in level 5, which is 2 by 2, so looking at level 0 alone would miss
    // it. block.dds and alpha.dds contain no hole and still count as not opaque because of their
    // formats.
    const struct {
        const char* name;
        std::vector<std::uint8_t> dds;
        std::uint32_t size, levels;
        bool opaque;
    } cases[] = {
        {"opaque.dds", jasper_test::makeDds(DdsKind::ARGB32, 64, 64, 7, argb), 64, 7, true},
        {"base.dds", jasper_test::makeDds(DdsKind::ARGB32, 64, 64, 7, seeThroughAt(0, 63, 40)), 64, 7, false},
        {"small.dds", jasper_test::makeDds(DdsKind::ARGB32, 64, 64, 7, seeThroughAt(5, 1, 0)), 64, 7, false},
        {"block.dds", jasper_test::makeDds(DdsKind::DXT1, 64, 64, 1, argb), 64, 1, false},
        {"alpha.dds", jasper_test::makeDds(DdsKind::A8, 16, 16, 1, [](auto, auto, auto) { return 0xFFu; }), 16, 1,
         false},
    };
    ResourceManager::getInstance()->setSeparateParameter(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t kilobytes : {1u, 0u}) { // in pieces, then whole from the record's bytes
            ModelFile model(c.dds, c.size, c.size, c.levels, kilobytes, c.name);
            model.record.fullName += kilobytes == 0 ? "/whole" : "/pieces";
            Image* image = ResourceManager::getInstance()->createImage(model.record, kilobytes ? &model.reader : nullptr);
            ASSERT_NE(image, nullptr);
            // In 1 KB steps level 0 takes 16 steps, level 1 takes 4 and the smaller levels about
            // two more, so 40 frames are enough. The loop ends earlier once the load is done.
            for (int frame = 0; frame < 40 && image->getLoadState() != 2u; ++frame)
                lists.frame();
            EXPECT_EQ(image->getLoadState(), 2u);
            EXPECT_EQ(image->isOpaque(), c.opaque) << kilobytes;
            if (c.opaque) {
                // A lock lets the caller write any alpha, so the answer turns to false even though
                // nothing is written here.
                image->lock(0);
                image->unlock();
                EXPECT_FALSE(image->isOpaque());
            }
            image->releaseCommitRef();
        }
        Image* fromMemory = Image::create();
        ASSERT_TRUE(fromMemory->createFromMemory(c.dds.data(), std::uint32_t(c.dds.size())));
        EXPECT_EQ(fromMemory->isOpaque(), c.opaque);
        fromMemory->release();
    }

    // A one-level picture with a see-through texel at (20, 21): opaque away from its block of
    // 8 x 8 texels (16..23, 16..23), once loaded; nothing outside the picture is opaque.
    const std::vector<std::uint8_t> holed = jasper_test::makeDds(DdsKind::ARGB32, 64, 48, 1, seeThroughAt(0, 20, 21));
    // The bounds are inclusive. The region (16, 16) to (16, 16) is itself opaque, yet the answer
    // is false because it shares a block with (20, 21): the answer is exact to blocks, not texels.
    // x1 = 64 lies one past the last column, 63.
    const struct {
        std::int32_t x0, y0, x1, y1;
        bool opaque;
    } regions[] = {{0, 0, 15, 47, true}, {0, 0, 63, 15, true}, {24, 0, 63, 47, true}, {0, 24, 63, 47, true}, {16, 16, 16, 16, false},
                   {10, 10, 30, 30, false}, {23, 23, 40, 40, false}, {0, 0, 64, 10, false}, {-1, 0, 5, 5, false}};
    for (std::uint32_t kilobytes : {1u, 0u}) {
        ModelFile model(holed, 64, 48, 1, kilobytes, "holed.dds");
        model.record.fullName += kilobytes == 0 ? "/whole" : "/pieces";
        Image* image = ResourceManager::getInstance()->createImage(model.record, kilobytes ? &model.reader : nullptr);
        ASSERT_NE(image, nullptr);
        for (int frame = 0; frame < 40 && image->getLoadState() != 2u; ++frame)
            lists.frame();
        // The image as a whole is not opaque, while regions of it may be.
        EXPECT_FALSE(image->isOpaque());
        for (const auto& r : regions)
            EXPECT_EQ(image->isOpaqueRegion(r.x0, r.y0, r.x1, r.y1), r.opaque)
                << kilobytes << ": " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
        // After a lock even a region that was opaque before is no longer reported so.
        image->lock(0);
        image->unlock();
        EXPECT_FALSE(image->isOpaqueRegion(0, 0, 15, 15));
        image->releaseCommitRef();
    }
    // 130 blocks a row: rows of blocks run across the map's 64-bit words. See-through at (520, 3),
    // block 65 of the first row, and at (1039, 12), the last block of the second.
    auto twoHoles = [=](std::uint32_t l, std::uint32_t x, std::uint32_t y) {
        return (x == 520 && y == 3) || (x == 1039 && y == 12) ? argb(l, x, y) & 0xFEFFFFFFu : argb(l, x, y);
    };
    const std::vector<std::uint8_t> wide = jasper_test::makeDds(DdsKind::ARGB32, 1040, 16, 1, twoHoles);
    Image* wideImage = Image::create();
    ASSERT_TRUE(wideImage->createFromMemory(wide.data(), std::uint32_t(wide.size())));
    // Pairs on both sides of each hole. Columns 0 to 519 are blocks 0 to 64 and miss block 65;
    // ending at 527 takes it in, and starting at 528 begins with block 66. In the second row 1031
    // ends at block 128 and 1039 takes in block 129. The last region spans both rows and contains
    // block 65.
    const struct {
        std::int32_t x0, y0, x1, y1;
        bool opaque;
    } across[] = {{0, 0, 519, 7, true}, {0, 0, 527, 7, false}, {528, 0, 1039, 7, true}, {0, 8, 1031, 15, true},
                  {0, 8, 1039, 15, false}, {1032, 0, 1039, 7, true}, {500, 0, 600, 15, false}};
    for (const auto& r : across)
        EXPECT_EQ(wideImage->isOpaqueRegion(r.x0, r.y0, r.x1, r.y1), r.opaque)
            << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
    wideImage->release();
    lists.frame();
}
