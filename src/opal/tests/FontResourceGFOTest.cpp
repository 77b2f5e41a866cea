// The glyph-database back-end over a database the generator drew from a Debian font.
#include <gtest/gtest.h>

#include "GlyphDatabaseWriter.h"
#include "beryl/Device.h"
#include "beryl/option/WindowCreateHelper.h"
#include "d3d9/Backend.h"
#include "win32/Window.h"
#include "TextTestSupport.h"
#include "glyphs/Database.h"
#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncList.h"
#include "objects/ObjectSystem.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontResourceGFO.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/GlyphAttr.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace opal;

namespace {

// Passed to createWindow() as the window's procedure. It handles no message itself, so the window
// gets the standard Win32 behaviour.
std::intptr_t windowProc(void* w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

// The glyph pages become device textures: a device on the null back-end.
struct NullDevice {
    // setScreens() receives the address of this member, so it lives as long as the device instead
    // of ending with the constructor.
    beryl::ScreenInfo screen;
    beryl::DeviceParameter parameter;
    NullDevice()
    {
        // The last argument 0 keeps a video driver the environment already names; otherwise the
        // window opens without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        beryl::option::WindowCreateHelper::createWindow("OPALGFOTEST", 64, 48, false, nullptr, &windowProc, true);
        screen = beryl::ScreenInfo{64, 48, beryl::option::WindowCreateHelper::getWindow(0)};
        parameter.setScreens(&screen, 1);
        beryl::Device::create();
        beryl::Device::getInstance()->initialize(&parameter);
    }
    // Teardown runs against construction: the device goes before the window it was given, and the
    // class goes last, because Win32 refuses to unregister a class while one of its windows
    // exists.
    ~NullDevice()
    {
        beryl::Device::destroy();
        beryl::option::WindowCreateHelper::destroyWindows();
        UnregisterClassA("OPALGFOTEST", nullptr);
    }
};

class FontResourceGFOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!opal_test::haveFonts())
            GTEST_SKIP() << "Debian fonts missing";
        obsidian::initialize(0);
        device = std::make_unique<NullDevice>();
        jasper::Renderer::create(nullptr);
        jasper::resource::ResourceManager::create(true);
        jasper::sync::SyncList::create();
        jasper::sync::DelayDeleteList::create();
        options.fontPath = opal_test::kJapaneseFont;
        // The process id in the name keeps test runs going on side by side from overwriting each
        // other's database.
        options.outPath =
            (std::filesystem::temp_directory_path() / ("opal_gfo_" + std::to_string(getpid()) + ".gfz")).string();
        options.point = 10;
        options.pageSize = 128; // several pages, a short last one
        options.sets = glyphdbgen::kLatin | glyphdbgen::kKana;
        std::string error;
        ASSERT_TRUE(glyphdbgen::writeDatabase(options, summary, error)) << error;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown() even when SetUp() skipped. Without the same check, the calls
        // below would destroy singletons that were never created.
        if (!opal_test::haveFonts())
            return;
        std::filesystem::remove(options.outPath);
        jasper::sync::SyncList::destroy();
        jasper::resource::ResourceManager::destroy();
        jasper::sync::DelayDeleteList::destroy();
        jasper::Renderer::destroy();
        device.reset();
        // Counts down to zero rather than calling terminate() once, so starts made beyond the one
        // in SetUp() do not carry over into the next test.
        while (obsidian::getStartCount() > 0)
            obsidian::terminate();
    }
    std::unique_ptr<NullDevice> device;
    glyphdbgen::Options options;
    glyphdbgen::Summary summary;
};

// Only the code and flags are set; the size keeps its GlyphAttr default, and the expected sizes
// below come from the database.
GlyphAttr request(std::uint16_t code, std::uint32_t flags = 1)
{
    GlyphAttr a;
    a.nCode = code;
    a.nFlags = flags;
    return a;
}

} // namespace

TEST_F(FontResourceGFOTest, RecordsFromTheDatabase)
{
    // The database is first read directly, so the expected numbers do not come from the driver
    // under test.
    garnet::Database* db = garnet::Database::load(options.outPath.c_str());
    ASSERT_NE(db, nullptr);
    const std::uint16_t first = db->firstCode(), last = db->lastCode();
    const std::uint16_t pages = std::uint16_t(db->tex_page), lastH = db->tex_last_h, pageH = db->tex_h;
    struct {
        std::uint16_t box_x1, box_x2, page;
        std::int16_t origin_y;
    } a{};
    const garnet::Glyph* ga = db->findGlyph('A');
    ASSERT_NE(ga, nullptr);
    // Copied out before close(), since ga points to a record obtained from the database.
    a = {ga->box_x1, ga->box_x2, ga->page, ga->origin_y};
    const std::int32_t ascent = db->max_ascent;
    db->close();
    // Both conditions give the later height checks their meaning: with a single page, or a last
    // page of full height, a wrong divisor would go unnoticed.
    ASSERT_GE(pages, 2);
    EXPECT_LT(lastH, pageH);

    FontResourceGFO font;
    ASSERT_TRUE(font.load(options.outPath.c_str()));
    EXPECT_EQ(font.textureCount(), pages);
    FontDriverGFO driver;
    const FontGlyph* g = driver.getGlyph(&font, request('A'));
    ASSERT_NE(g, nullptr);
    // Box edges are inclusive: x1 = 10 and x2 = 17 make a width of 8, hence the + 1.
    EXPECT_EQ(g->nWidth, a.box_x2 - a.box_x1 + 1);
    EXPECT_EQ(g->nOffsetY, ascent - a.origin_y);
    EXPECT_EQ(g->nMargin, 1);
    EXPECT_EQ(g->nPixelSizeY, 13);
    EXPECT_EQ(g->pTexture, font.texture(a.page));
    // The texture box starts one texel left of the ink, matching nMargin. With box_x1 = 10 on a
    // 128-texel page, u is 9 / 128 = 0.0703125.
    EXPECT_FLOAT_EQ(g->uv[0].u, float((a.box_x1 - 1) / double(options.pageSize)));
    EXPECT_FLOAT_EQ(g->fTexelV, float(1.0 / (a.page + 1u == pages ? lastH : pageH)));
    // The last page's glyphs use its own height.
    const FontGlyph* tail = driver.getGlyph(&font, request(last));
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(tail->pTexture, nullptr);
    EXPECT_EQ(tail->pTexture, font.texture(pages - 1));
    EXPECT_FLOAT_EQ(tail->fTexelV, float(1.0 / lastH));
    // Range ends, a gap, and shared records carrying the latest flags.
    EXPECT_NE(driver.getGlyph(&font, request(first)), nullptr);
    EXPECT_EQ(driver.getGlyph(&font, request(std::uint16_t(first - 1))), nullptr);
    EXPECT_EQ(driver.getGlyph(&font, request(std::uint16_t(last + 1))), nullptr);
    EXPECT_EQ(driver.getGlyph(&font, request(0x2000)), nullptr); // inside the range, not in the font
    const FontGlyph* again = driver.getGlyph(&font, request('A', 0x40000));
    EXPECT_EQ(again, g);
    // g was fetched with flags 1 and now reads 0x40000, because the second request rewrote the
    // same record. A caller that needs its flags must read them before the next request for that
    // code.
    EXPECT_EQ(g->nFlags, 0x40000u);
    // A space has no image but advances.
    const FontGlyph* space = driver.getGlyph(&font, request(' '));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->pTexture, nullptr);
    EXPECT_GT(space->nAdvanceX, 0);
}

TEST_F(FontResourceGFOTest, SlotZeroOfTheManager)
{
    ASSERT_TRUE(FontManager::create(1, 5));
    FontManager* m = FontManager::getInstance();
    m->registerDriver(new FontDriverGFO);
    FontResourceGFO font;
    ASSERT_TRUE(font.load(options.outPath.c_str()));
    ASSERT_TRUE(m->openSlot(0, &font));
    // Here each database page is a texture of its own in the mesh creator, so the count follows
    // the font.
    EXPECT_EQ(m->getMeshCreator()->textures().size(), font.textureCount());
    const FontGlyph* g = m->getGlyph(0, request(0x3042));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->nSlot, 0);
    // Slot 0 is still open, so the manager is destroyed while font, a local of this test, is still
    // alive.
    FontManager::destroy();

    FontResourceGFO missing;
    EXPECT_FALSE(missing.load("/nonexistent.gfz"));
    EXPECT_EQ(missing.textureCount(), 0u);
}
