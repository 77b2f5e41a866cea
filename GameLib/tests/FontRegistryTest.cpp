// The font registry over generated font files (glyph database, TrueType, FWJ) and the debug-font handle.
#include <gtest/gtest.h>

#include "FwjWriter.h"
#include "GameLib/DebugFontHandle.h"
#include "GameLib/FontRegistry.h"
#include "GameLib/SceneHandle.h"
#include "GlyphDatabaseWriter.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "TrueTypeImport.h"
#include "jasper/option/DebugFont.h"
#include "glyphs/Font.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/GlyphAttr.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// Both are system fonts at their Debian paths; the test that reads them skips itself when either
// is absent.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

class FontRegistryTest : public glb_test::RendererTest {};

// Counts the meshes handed to the scene.
class CountingScene : public glb::SceneHandle {
public:
    CountingScene() : SceneHandle(4, 16, 4, 4) {}
    // The mesh is recorded and then passed on, so the scene behaves as it would without the
    // counter.
    void addMesh(jasper::scene::element::Mesh* mesh) override
    {
        meshes.push_back(mesh);
        SceneHandle::addMesh(mesh);
    }
    std::vector<jasper::scene::element::Mesh*> meshes;
};

TEST_F(FontRegistryTest, NamesFindTheirSlots)
{
    glb::FontRegistry registry;
    ASSERT_TRUE(registry.init({5, 1, 256}));
    EXPECT_EQ(registry.getSlotCount(), 5u);
    // The names are registered with null paths, so the lookup by name can be tested without any
    // font file.
    for (const glb::FontFile& f : glb::kStartupFonts)
        registry.addFitFont(f.slot, f.name, nullptr, nullptr);
    registry.addFitFont(3, "FiT1KNewRodin-B-U", nullptr, nullptr); // a known name keeps its first slot
    EXPECT_EQ(registry.findFont("FiT1KNewRodin-B-U"), 2);
    EXPECT_EQ(registry.findFont("FiT1KOrbek_MaruGothic-DB-U"), 4);
    // An unknown or null name gives 0, which is also a valid slot, so a caller cannot tell a miss
    // from a hit on slot 0.
    EXPECT_EQ(registry.findFont("no such font"), 0);
    EXPECT_EQ(registry.findFont(nullptr), 0);

    glb_test::LogCapture log;
    registry.addFitFont(5, "outside", nullptr, nullptr); // past the table: dropped
    EXPECT_TRUE(log.logger.saw("nSlotId < _vecResources.size()"));
    EXPECT_EQ(registry.findFont("outside"), 0);
    EXPECT_TRUE(registry.releaseAll());
    for (std::uint16_t s = 0; s < 5; ++s)
        EXPECT_EQ(registry.getResource(s), nullptr);
}

TEST_F(FontRegistryTest, GeneratedFontsGiveGlyphsInEverySlot)
{
    if (!fs::exists(kDejaVu) || !fs::exists(kIpaGothic))
        GTEST_SKIP() << "Debian fonts missing";
    // Declared before the registry's block and alive until the test ends, so it still covers the
    // frame that follows the registry's destruction.
    glb_test::ReportCollector reports; // the object system the database stream needs
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("glb_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The glyph database as the generator writes it.
    glyphdbgen::Options options;
    options.fontPath = kIpaGothic;
    options.outPath = (dir / "db.gfz").string();
    options.pageSize = 256;
    options.sets = glyphdbgen::kLatin | glyphdbgen::kKana;
    glyphdbgen::Summary summary;
    std::string error;
    ASSERT_TRUE(glyphdbgen::writeDatabase(options, summary, error)) << error;
    // An FWJ font from the writer, made from DejaVu's outlines.
    {
        std::ifstream in(kDejaVu, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. The bytes are declared before the font that loads them, so they
        // outlive it.
        const std::vector<std::uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        garnet::fit::Font font;
        ASSERT_TRUE(font.loadMemory(ttf.data(), std::uint32_t(ttf.size()), 0));
        // The FWJ font gets just A, B and C, so the checks below, which run over every slot, must
        // stay within these letters.
        const auto data = tools::fwj::importTrueType(font, {'A', 'B', 'C'}, 1000, 880, "test FWJ1");
        const auto bytes = tools::fwj::writeFont(data, tools::fwj::Flavour::Fwj1);
        ASSERT_FALSE(bytes.empty());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before the registry opens it.
        std::ofstream((dir / "fwj.fit").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const std::string fwj = (dir / "fwj.fit").string();
    {
        glb::FontRegistry registry;
        ASSERT_TRUE(registry.init({5, 1, 2048}));
        // Slot 0 takes the glyph database through addFont; slots 1 to 4 take outline fonts through
        // addFitFont. Slots 3 and 4 load the same file under two names.
        registry.addFont(0, glb::kStartupFonts[0].name, options.outPath.c_str());
        registry.addFitFont(1, glb::kStartupFonts[1].name, kIpaGothic, nullptr);
        registry.addFitFont(2, glb::kStartupFonts[2].name, kDejaVu, nullptr);
        registry.addFitFont(3, glb::kStartupFonts[3].name, fwj.c_str(), nullptr);
        registry.addFitFont(4, glb::kStartupFonts[4].name, fwj.c_str(), nullptr);
        registry.commit();
        opal::FontManager* manager = opal::FontManager::getInstance();
        ASSERT_NE(manager, nullptr);
        for (std::uint16_t slot = 0; slot < 5; ++slot) {
            opal::GlyphAttr a;
            a.nCode = 'A';
            a.nWidth = a.nHeight = 24;
            const opal::FontGlyph* g = manager->getGlyph(slot, a);
            ASSERT_NE(g, nullptr) << "slot " << slot;
            EXPECT_NE(g->pTexture, nullptr) << "slot " << slot;
            EXPECT_GT(g->nAdvanceX, 0) << "slot " << slot;
        }
        // The outline slots share the one page; the database brings its own.
        opal::GlyphAttr a;
        a.nCode = 'B';
        EXPECT_EQ(manager->getGlyph(1, a)->pTexture, manager->getGlyph(3, a)->pTexture);
        EXPECT_NE(manager->getGlyph(0, a)->pTexture, manager->getGlyph(1, a)->pTexture);
        registry.update();
        EXPECT_TRUE(registry.releaseAll());
        // After releaseAll the manager still exists, so the pointer may be used, but slot 1 no
        // longer yields a glyph. The manager itself goes when the registry leaves this block.
        EXPECT_EQ(manager->getGlyph(1, a), nullptr);
    }
    EXPECT_EQ(opal::FontManager::getInstance(), nullptr); // the registry brought it up and takes it down
    frame(); // the database's last release runs at the sync point, while the object system still lives
    // The files are deleted last, after the registry has gone and the delayed release of the
    // database has run.
    fs::remove_all(dir);
}

TEST_F(FontRegistryTest, DebugFontAddsAMeshOnlyWhenItHasTextAndIsVisible)
{
    glb::DebugFontHandle font(64);
    EXPECT_FLOAT_EQ(font.getCellWidth(), 10.0f);
    font.setScale(2.0f);
    EXPECT_FLOAT_EQ(font.getCellWidth(), 20.0f);
    // The cell is 10 wide at scale 1, and both sides follow the scale: 20 by 36 at scale 2.
    EXPECT_FLOAT_EQ(font.getCellHeight(), 36.0f);

    CountingScene scene;
    // Drawing without text must not hand the scene an empty mesh.
    font.draw(&scene);
    EXPECT_TRUE(scene.meshes.empty()); // nothing printed
    font.printf(4, 4, 1, 1, 1, "credit%d", 12);
    // The count is taken after formatting: "credit12" has 8 characters.
    EXPECT_EQ(font.getDebugFont()->getCharNumber(), 8u);
    font.draw(&scene);
    EXPECT_EQ(scene.meshes.size(), 1u);
    font.setVisible(false);
    font.printf(4, 4, 1, 1, 1, "%s", "hidden");
    font.draw(&scene);
    // The count is still 1 from the earlier draw: the hidden handle had text but added no mesh.
    EXPECT_EQ(scene.meshes.size(), 1u);
    // Output past 255 characters is cut, never written past the buffer.
    font.setVisible(true);
    const std::string longText(400, 'x');
    // The capacity of 512 exceeds the 400 characters printed, so the cut to 255 comes from the
    // formatting limit and not from the handle's size.
    glb::DebugFontHandle big(512);
    big.printf(0, 0, 1, 1, 1, "%s", longText.c_str());
    EXPECT_EQ(big.getDebugFont()->getCharNumber(), 255u);
    frame();
}

} // namespace
