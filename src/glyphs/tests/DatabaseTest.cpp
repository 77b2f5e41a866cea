// Glyph databases: the load checks, the code index, kerning, the file value and both stored forms.
#include <gtest/gtest.h>

#include "glyphs/Database.h"
#include "objects/ObjectSystem.h"
#include "objects/StreamWriter.h"
#include "testing/Scratch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>
#include <unistd.h>

using garnet::Database;
using garnet::Glyph;

namespace {

// Starts the object system for each test and builds small database streams in memory, so that the
// tests depend on no stored font file.
class GlyphDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { obsidian::initialize(0); }
    void TearDown() override
    {
        // Starts are counted, so a single terminate might not be enough; the loop also undoes any
        // start made during the test and leaves the next one a count of zero.
        while (obsidian::getStartCount() > 0)
            obsidian::terminate();
    }

    // Glyphs 0x20, 0x41 (kerning 0x56 -> -2) and 0x3042; one texture file.
    std::vector<obsidian::u8> stream(const char* id, std::uint32_t flags, bool compressed,
                                     obsidian::Object* root = nullptr)
    {
        obsidian::StreamWriter w;
        // A given root is written alone, and id and flags are then ignored. This is how a valid
        // stream with the wrong kind of root is made.
        if (root != nullptr) {
            w.add(root);
            return w.bytes(obsidian::ChunkProcessorBinary::kLittleEndian, compressed);
        }
        auto* db = w.create<Database>();
        db->id = id;
        db->flags = flags;
        db->point = 10;
        db->glyph_cnt = 3;
        const std::uint16_t codes[3] = {0x20, 0x41, 0x3042};
        db->glyph.resize(3);
        for (int i = 0; i < 3; ++i) {
            auto* g = w.create<Glyph>();
            g->code = codes[i];
            // The advances 7, 8 and 9 differ, so a test can tell from the value which glyph a
            // lookup returned.
            g->cell_inc_x = std::uint16_t(7 + i);
            // The space uses page 0xFFFF, while the other two glyphs point at page 0, the only
            // texture.
            g->page = i == 0 ? 0xFFFF : 0;
            if (codes[i] == 0x41) {
                g->kerning_info_cnt = 2;
                g->kerning_info.resize(2);
                // The second codes leave a gap at 0x57, which lets a test look for a missing pair
                // between two present ones.
                const std::uint16_t seconds[2] = {0x56, 0x58};
                for (int k = 0; k < 2; ++k) {
                    auto* info = w.create<garnet::KerningInfo>();
                    info->second = seconds[k];
                    info->amount = -2 - k;
                    g->kerning_info.set(k, info);
                }
            }
            db->glyph.set(i, g);
        }
        auto* tex = w.create<garnet::TextureResource>();
        // The block comes from the platform allocator and is not freed here once it has been
        // attached to the file value.
        auto* block = static_cast<std::uint8_t*>(ore::Platform::allocate(5));
        std::memcpy(block, "PAGE!", 5);
        tex->file.attach(block, 5);
        db->texture.resize(1);
        db->texture.set(0, tex);
        return w.bytes(obsidian::ChunkProcessorBinary::kLittleEndian, compressed);
    }
};

} // namespace

TEST_F(GlyphDatabaseTest, CodeIndexAndLookups)
{
    const auto bytes = stream("GTFONTDB", Database::kFlagKerning, false);
    Database* db = Database::loadFromMemory(bytes.data(), std::uint32_t(bytes.size()));
    ASSERT_NE(db, nullptr);
    // The index spans every code from first to last, used or not: 0x3042 - 0x20 + 1 = 0x3023.
    EXPECT_EQ(db->indexEntries(), 0x3023);
    EXPECT_EQ(db->findGlyph(0x41), db->glyphAt(1));
    // 0x42 lies inside the span but has no glyph; 0x1F and 0x3043 lie just beyond either end. All
    // three must give null.
    EXPECT_EQ(db->findGlyph(0x42), nullptr);
    EXPECT_EQ(db->findGlyph(0x1F), nullptr);
    EXPECT_EQ(db->findGlyph(0x3043), nullptr);
    // 0x82A0 is the Shift-JIS code of 0x3042, the third glyph.
    EXPECT_EQ(db->findGlyphBySjis(0x82A0), db->glyphAt(2));
    EXPECT_EQ(db->getKerning(0x41, 0x56), -2);
    EXPECT_EQ(db->getKerning(0x41, 0x58), -3);
    // A pair that is not listed has a kerning of 0, the same answer as no adjustment.
    EXPECT_EQ(db->getKerning(0x41, 0x57), 0);
    EXPECT_EQ(db->findGlyph(0x20)->page, 0xFFFF);
    EXPECT_EQ(db->findGlyph(0x20)->cell_inc_x, 7);
    const auto* tex = db->texture.getAs<garnet::TextureResource>(0);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->file.size(), 5u);
    EXPECT_EQ(std::memcmp(tex->file.data(), "PAGE!", 5), 0);
    db->close();

    // The stream still holds the kerning pairs; only the flag differs, so the 0 below comes from
    // the flag.
    const auto plain = stream("GTFONTDB", 0, false);
    db = Database::loadFromMemory(plain.data(), std::uint32_t(plain.size()));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->getKerning(0x41, 0x56), 0); // kerning bit clear
    db->close();
}

TEST_F(GlyphDatabaseTest, RefusedDatabases)
{
    // The id has to match in full: one letter too many or one too few is refused.
    for (const char* id : {"GTFONTDBX", "", "GTFONTD"}) {
        const auto bytes = stream(id, 0, false);
        EXPECT_EQ(Database::loadFromMemory(bytes.data(), std::uint32_t(bytes.size())), nullptr) << id;
    }
    auto* other = garnet::Glyph::ensureClass()->create();
    const auto foreign = stream(nullptr, 0, false, other);
    // Released only after stream() has written the object out; the bytes no longer depend on it.
    other->release();
    EXPECT_EQ(Database::loadFromMemory(foreign.data(), std::uint32_t(foreign.size())), nullptr);
    // Starts with the same two letters as a compressed database, but has 3 where that has 2. The
    // next case ends before this byte.
    const std::uint8_t v3[] = {'O', 'S', 3, 0, 0, 0};
    EXPECT_EQ(Database::loadFromMemory(v3, sizeof v3), nullptr);
    const std::uint8_t two[] = {'O', 'S'};
    EXPECT_EQ(Database::loadFromMemory(two, sizeof two), nullptr);
}

TEST_F(GlyphDatabaseTest, CompressedFileByExtension)
{
    const auto packed = stream("GTFONTDB", 0, true);
    ASSERT_GE(packed.size(), 4u);
    EXPECT_EQ(packed[0], 'O');
    EXPECT_EQ(packed[1], 'S');
    EXPECT_EQ(packed[2], 2);
    EXPECT_EQ(packed[3], 0);
    // In memory there is no file extension to go by, so the compressed form must be known from its
    // first bytes.
    Database* db = Database::loadFromMemory(packed.data(), std::uint32_t(packed.size()));
    ASSERT_NE(db, nullptr);
    db->close();
    const auto dir = ms_test::scratchFolder();
    const std::string gfz = (dir / "garnet_test.gfz").string(), gfo = (dir / "garnet_test.gfo").string();
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded.
    std::ofstream(gfz, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    const auto plain = stream("GTFONTDB", 0, false);
    std::ofstream(gfo, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    for (const std::string& path : {gfz, gfo}) {
        db = Database::load(path.c_str());
        ASSERT_NE(db, nullptr) << path;
        // 9 is 7 + 2, the advance given to the third glyph.
        EXPECT_EQ(db->findGlyph(0x3042)->cell_inc_x, 9);
        db->close();
    }
    // The plain stream under the compressed extension does not load.
    std::ofstream(gfz, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    // The same bytes loaded under the other extension above, so for files the extension decides
    // which form is expected.
    EXPECT_EQ(Database::load(gfz.c_str()), nullptr);
}

TEST_F(GlyphDatabaseTest, FilePrimitiveValues)
{
    garnet::FilePrimitive f;
    EXPECT_FALSE(f.loadFromFile("/nonexistent/file"));
    // Names of this process's own: another run of the tests may be writing its files beside these.
    const std::string tag = std::to_string(::getpid());
    const std::string empty = (std::filesystem::temp_directory_path() / ("garnet_empty_" + tag + ".bin")).string();
    std::ofstream(empty).close();
    // A file of zero bytes is reported like a missing one.
    EXPECT_FALSE(f.loadFromFile(empty.c_str()));
    const std::string some = (std::filesystem::temp_directory_path() / ("garnet_some_" + tag + ".bin")).string();
    std::ofstream(some, std::ios::binary) << "abc";
    ASSERT_TRUE(f.loadFromFile(some.c_str()));
    garnet::FilePrimitive copy = f;
    EXPECT_EQ(copy.size(), 3u);
    // Copying duplicates the bytes; the two values must not share one block.
    EXPECT_NE(copy.data(), f.data());
    garnet::FilePrimitive none;
    // Assigning an empty value drops the three bytes held before and leaves a null pointer with
    // size 0.
    copy = none;
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(copy.data(), nullptr);
    std::filesystem::remove(empty);
    std::filesystem::remove(some);
}

TEST_F(GlyphDatabaseTest, LibraryVersionRange)
{
    garnet::Libgarnet* lib = garnet::Libgarnet::get();
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(lib->getName(), "garnet");
    // Both ends of the accepted range are inclusive; one below the lower or one above the upper is
    // refused.
    EXPECT_TRUE(lib->acceptsVersion(0x20050323));
    EXPECT_TRUE(lib->acceptsVersion(0x20051031));
    EXPECT_FALSE(lib->acceptsVersion(0x20050322));
    EXPECT_FALSE(lib->acceptsVersion(0x20051032));
}
