// The set writer: description errors with their lines, computed links, and every record field reaching the loaded records.
#include "PlaceholderSheet.h"
#include "SetDescription.h"
#include "SetWriter.h"

#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "objects/ObjectSystem.h"

#include <gtest/gtest.h>

using namespace micaset;

namespace {

class SetWriterTest : public testing::Test {
protected:
    void SetUp() override { obsidian::initialize(obsidian::kInitCheckLibraries | obsidian::kInitCheckCrc); }
    void TearDown() override { obsidian::terminate(); }
};

TEST(SetDescriptionTest, ErrorsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"set a\nbogus 1\n", "2: unknown statement \"bogus\""},
        {"crop 0 0 0 1 1\n", "1: crop outside a sheet"},
        {"family\nface x\n", "2: bad face matrix index \"x\""},
        {"family\ncast 0 inherit trans,spin\n", "2: unknown inherit flag \"spin\""},
        {"bank\nmotion 0\ntrack hide\nkey 0 1.5\n", "4: integer track value must be a whole 32-bit number"},
        {"bank\nmotion 0\ntrack trans_x\nkey 5 0\nkey 4 0\n", "5: keys must come in frame order"},
        {"bank\nmotion 0\ntrack material\nkey 0 GG\n", "4: bad colour value \"GG\" (AARRGGBB)"},
        {"set ../evil\n", "1: name \"../evil\" may hold only letters, digits, '_', '-' and '.'"},
        {"family\nface 0 string \"open\n", "2: unterminated quoted text"},
        {"bank\nmotion 0\ntrack trans_x\ntrack trans_x\n", "4: track \"trans_x\" given twice"},
        {"set s\nfamily\ncast 0 parent 3\n", "scene \"s\": cast 0 has parent 3 outside its family"},
        // A face's crop is a position in its sheet's list; its patterns name crops by id.
        {"sheet 1 64 64\ncrop 0 0 0 8 8\ncrop 20 8 0 8 8\nscene s\nfamily\nface 0 image sheet 0 crop 2\n",
         "6: face crop position 2 is past the 2 crops of its sheet"},
        {"sheet 1 64 64\ncrop 0 0 0 8 8\ncrop 20 8 0 8 8\nscene s\nfamily\n"
         "face 0 image sheet 0 crop 0 patterns 1:20\n",
         "6: face crop position 0 is crop 1:0, not its first pattern 1:20"},
        {"sheet 0 64 64\ncrop 0 0 0 32 16 labelbox 8 0 32 16\n", "2: the label box must lie inside the crop"},
    };
    for (const Case& c : cases) {
        SetText set;
        std::string error;
        EXPECT_FALSE(parseSet(c.text, set, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SetDescriptionTest, AFaceOnItsFirstPatternsCropIsTaken)
{
    SetText set;
    std::string error;
    EXPECT_TRUE(parseSet("sheet 1 64 64\ncrop 0 0 0 8 8\ncrop 20 8 0 8 8\nscene s\nfamily\n"
                         "face 0 image sheet 0 crop 1 patterns 1:20 1:0\nface 1 text\n",
                         set, error))
        << error;
}

TEST(SetDescriptionTest, AFrameIsItsColourOnTheEdgesAndClearInside)
{
    SetText set;
    std::string error;
    ASSERT_TRUE(parseSet("sheet 0 64 64\ncrop 0 4 4 36 36 color FF2040E0 shape frame\n", set, error)) << error;
    const std::vector<std::uint32_t> px = paintSheet(set.sheets.at(0));
    auto at = [&](int x, int y) { return px[std::size_t(y) * 64 + x]; };
    struct Case {
        int x, y;
        std::uint32_t colour;
    } cases[] = {{4, 4, 0xFF2040E0u},   {39, 39, 0xFF2040E0u}, {5, 22, 0xFF2040E0u}, {22, 38, 0xFF2040E0u},
                 {22, 22, 0x00000000u}, {10, 30, 0x00000000u}, {2, 2, set.sheets[0].background}};
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << "," << c.y;
}

// The box around a crop's ink (its label's pixels: neither the fill nor the outline), in sheet pixels;
// empty (right < left) without ink.
struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Ink inkOf(const std::string& description)
{
    SetText set;
    std::string error;
    EXPECT_TRUE(parseSet(description, set, error)) << error;
    const SheetText& sheet = set.sheets.at(0);
    const CropText& c = sheet.crops.at(0);
    const std::vector<std::uint32_t> px = paintSheet(sheet, faceStretches(set, 0));
    Ink ink;
    for (int y = c.y + 1; y < c.y + c.h - 1; ++y)
        for (int x = c.x + 1; x < c.x + c.w - 1; ++x)
            if (px[std::size_t(y) * std::size_t(sheet.width) + std::size_t(x)] != c.color)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    return ink;
}

// A label on a crop a face stretches out of shape: printed so that its letters keep their shape where the
// face draws them, across lines when one does not hold it, and left off where no print of it fits.
TEST(SetDescriptionTest, ALabelReadsInShapeOnTheFacesThatDrawIt)
{
    const std::string sheet = "sheet 0 128 64\ncrop 0 0 0 96 32 label \"";
    const std::string face = "\" color FF204060\nscene s\nfamily\nface 0 image size ";
    // Undrawn or drawn in its own shape: one line, as large as fits.
    for (const char* size : {"96 32", "192 64"}) {
        const Ink ink = inkOf(sheet + "HELP" + face + size + " sheet 0 crop 0\n");
        EXPECT_LE(ink.height(), 16) << size;
        EXPECT_GT(ink.width(), 20) << size;
        EXPECT_LE(ink.width(), 32) << size;
    }
    // A square face draws the wide crop two and a half times taller than wide: the letters are printed
    // twice as wide as the font's, so they come out 1.25 times as tall as wide on the face.
    const Ink square = inkOf(sheet + "HELP" + face + "80 80 sheet 0 crop 0\n");
    EXPECT_GT(square.width(), 32);
    EXPECT_LE(square.height(), 16);
    // A whole row of the screen from the crop: no print of the letters fits the crop in shape.
    for (const char* size : {"1280 120", "1280 80", "160 8"}) {
        const Ink ink = inkOf(sheet + "UPPER PART" + face + size + " sheet 0 crop 0\n");
        EXPECT_LT(ink.right, ink.left) << size << ": ink from " << ink.left << "," << ink.top;
    }
    // Too long for one line: a line a word.
    const Ink lines = inkOf("sheet 0 128 64\ncrop 0 0 0 80 40 label \"BUTTON EFFECT\" color FF204060\n");
    EXPECT_GT(lines.height(), 16);
    EXPECT_LE(lines.width(), 6 * 8);
    // A label box keeps the label off the rest of the crop, where the game draws a digit.
    const Ink boxed = inkOf("sheet 0 128 64\ncrop 0 0 0 128 48 label \"BET\" color FF204060 labelbox 4 0 68 48\n");
    EXPECT_GE(boxed.left, 4);
    EXPECT_LT(boxed.right, 72);
    EXPECT_GT(boxed.height(), 16);
}

// A number's place (one character on a small crop, as the money displays' digits are) is printed with every
// stroke at least two texels thick across and down, so a screen that drops one texel column or row of it,
// drawing it on texel edges, still shows every stroke; and it stays inside the crop's outline.
TEST(SetDescriptionTest, ANumbersPlaceIsPrintedInStrokesTwoTexelsThick)
{
    for (const char* digit : {"0", "3", "6", "8"}) {
        SetText set;
        std::string error;
        ASSERT_TRUE(parseSet(std::string("sheet 0 32 40\ncrop 0 4 4 24 32 label \"") + digit +
                                 "\" color FFC0392B\nscene s\nfamily\nface 0 image size 24 32 sheet 0 crop 0\n",
                             set, error))
            << error;
        const std::vector<std::uint32_t> px = paintSheet(set.sheets.at(0), faceStretches(set, 0));
        auto inked = [&](int x, int y) { return px[std::size_t(y) * 32 + std::size_t(x)] == 0xFFFFFFFFu; };
        int lit = 0;
        for (int y = 6; y < 34; ++y)
            for (int x = 6; x < 26; ++x) {
                if (!inked(x, y))
                    continue;
                ++lit;
                EXPECT_TRUE(inked(x - 1, y) || inked(x + 1, y)) << digit << ": one texel wide at " << x << "," << y;
                EXPECT_TRUE(inked(x, y - 1) || inked(x, y + 1)) << digit << ": one texel high at " << x << "," << y;
            }
        EXPECT_GT(lit, 40) << digit;
    }
}

TEST(SetDescriptionTest, AClearBlankCropPaintsNothing)
{
    SetText set;
    std::string error;
    ASSERT_TRUE(parseSet("sheet 0 32 32\ncrop 0 4 0 24 32 label \" \" color 00000000\n", set, error)) << error;
    const std::vector<std::uint32_t> px = paintSheet(set.sheets.at(0));
    for (int y = 0; y < 32; ++y)
        for (int x = 4; x < 28; ++x)
            ASSERT_EQ(px[std::size_t(y) * 32 + std::size_t(x)], 0x00000000u) << x << "," << y;
}

TEST(SetDescriptionTest, LinksFollowTheParentsUnlessGiven)
{
    SetText set;
    std::string error;
    ASSERT_TRUE(parseSet("set s\nfamily\ncast 0\ncast 1 parent 0\ncast 2 parent 0\ncast 3 parent 1\ncast 4\n"
                         "cast 5 parent 4 next 1 # hand-made link\n",
                         set, error))
        << error;
    const auto& c = set.scenes.at(0).families.at(0).casts;
    struct Link {
        int child, next, prev;
    } expected[] = {{1, 4, -1}, {3, 2, -1}, {-1, -1, 1}, {-1, -1, -1}, {5, -1, 0}, {-1, 1, -1}};
    for (std::size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].child, expected[i].child) << i;
        EXPECT_EQ(c[i].next, expected[i].next) << i;
        EXPECT_EQ(c[i].prev, expected[i].prev) << i;
    }
}

// A cast described without a scale is written at its natural size, not at the record's (0, 0).
TEST_F(SetWriterTest, ACastWithoutAScaleIsWrittenUnscaled)
{
    SetText set;
    std::string error;
    ASSERT_TRUE(parseSet("set s\nscene one\nfamily\nface 0 null\ncast 0 at 5 6\nbank\nmotion 0\n", set, error))
        << error;
    std::vector<OutputFile> files;
    ASSERT_TRUE(buildSet(set, files, error)) << error;
    mica::Scene* scene = mica::Scene::createFromMemory(files[0].bytes.data(), obsidian::u32(files[0].bytes.size()));
    ASSERT_NE(scene, nullptr);
    const mica::Cast* c = scene->getFamily(0)->getCast(0);
    EXPECT_EQ(c->_scale.x, 1.0f);
    EXPECT_EQ(c->_scale.y, 1.0f);
    scene->release();
}

// Every field of every record set to a value of its own, written and loaded back.
TEST_F(SetWriterTest, EveryFieldReachesTheLoadedRecords)
{
    const char* text = R"(set full
sheet 7 32 16 name "tn" file "tf.dds" path "tp/"
  cropuv 3 0.25 0.5 0.75 1
scene one
family
  face 4 type 3 active size 11 12 sheet -1 crop 5 attr 0x40A material 11223344 corners A1A2A3A4 B1B2B3B4 C1C2C3C4 D1D2D3D4 string "txt" font "fnt" patterns 7:3 8:9
  cast 6 face 4 at 1.5 2.5 scale 3 4 rotate 45 pivot 5 6 attr 21 user 7 8 9 parent -1 child -2 next -3 prev -4
bank end 77
  motion 6
    track trans_x loop
      key 0 1 hermite 0.5 -0.5
      key 9 2 constant
    track trans_y
      key 1 3 invalid
    track rotate
      key 2 4 comp 9
    track scale_x
      key 3 5 slopes 1 2
    track scale_y
      key 4 6
    track material
      key 5 01020304
    track hide
      key 6 -7
    track pattern
      key 7 1
    track vertex0
      key 8 11111111
    track vertex1
      key 9 22222222
    track vertex2
      key 10 33333333
    track vertex3
      key 11 44444444
    track user0
      key 12 100
    track user1
      key 13 200
    track user2
      key 14 -300
)";
    SetText set;
    std::string error;
    ASSERT_TRUE(parseSet(text, set, error)) << error;
    std::vector<OutputFile> files;
    ASSERT_TRUE(buildSet(set, files, error)) << error;
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "one.mcn");
    EXPECT_EQ(files[1].name, "full.mcr");
    EXPECT_EQ(files[2].name, "full.tpo");

    mica::Scene* scene = mica::Scene::createFromMemory(files[0].bytes.data(), obsidian::u32(files[0].bytes.size()));
    ASSERT_NE(scene, nullptr);
    const mica::Face* f = scene->getFamily(0)->getFace(0);
    EXPECT_EQ(f->_casttype, mica::CastType::CAST_TEXT);
    EXPECT_TRUE(f->_active);
    EXPECT_EQ(f->_size.x, 11);
    EXPECT_EQ(f->_size.y, 12);
    EXPECT_EQ(f->_texindex, -1);
    EXPECT_EQ(f->_cropindex, 5);
    EXPECT_EQ(f->_attr, 0x40A);
    EXPECT_EQ(f->_material.value, 0x11223344u);
    EXPECT_EQ(f->_vertexcol0.value, 0xA1A2A3A4u);
    EXPECT_EQ(f->_vertexcol3.value, 0xD1D2D3D4u);
    EXPECT_EQ(f->_matrixindex, 4);
    EXPECT_STREQ(f->_text.c_str(), "txt");
    EXPECT_STREQ(f->_font.c_str(), "fnt");
    ASSERT_EQ(f->_pat.getCount(), 2);
    EXPECT_EQ(f->_pat[1].textureId, 8);
    EXPECT_EQ(f->_pat[1].cropId, 9);
    const mica::Cast* c = scene->getFamily(0)->getCast(0);
    EXPECT_EQ(c->_castid, 6);
    EXPECT_EQ(c->_trans.x, 1.5f);
    EXPECT_EQ(c->_trans.y, 2.5f);
    EXPECT_EQ(c->_scale.x, 3.0f);
    EXPECT_EQ(c->_scale.y, 4.0f);
    EXPECT_EQ(c->_rotate, 45.0f);
    EXPECT_EQ(c->_pivot.x, 5.0f);
    EXPECT_EQ(c->_pivot.y, 6.0f);
    EXPECT_EQ(c->_attr, 21);
    EXPECT_EQ(c->_user0, 7);
    EXPECT_EQ(c->_user1, 8);
    EXPECT_EQ(c->_user2, 9);
    EXPECT_EQ(c->_matrixindex, 4);
    EXPECT_EQ(c->_parent, -1);
    EXPECT_EQ(c->_child, -2);
    EXPECT_EQ(c->_next, -3);
    EXPECT_EQ(c->_prev, -4);
    const mica::AnimBank* bank = scene->getAnimBank(0);
    EXPECT_EQ(bank->_endframe, 77);
    const mica::Motion* m = bank->findMotion(6);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->_trans_x.loop);
    EXPECT_EQ(m->_trans_x.key(0).comp, mica::CompType::COMP_HERMITE);
    EXPECT_EQ(m->_trans_x.key(0).tangentStart, 0.5f);
    EXPECT_EQ(m->_trans_x.key(0).tangentEnd, -0.5f);
    EXPECT_EQ(m->_trans_x.key(1).comp, mica::CompType::COMP_CONSTANT);
    EXPECT_EQ(m->_trans_x.key(1).frame, 9);
    EXPECT_EQ(m->_trans_y.key(0).comp, mica::CompType::COMP_INVALID);
    EXPECT_EQ(m->_rotate.key(0).comp, mica::CompType(9));
    EXPECT_EQ(m->_scale_x.key(0).tangentEnd, 2.0f);
    EXPECT_EQ(m->_scale_y.key(0).value, 6.0f);
    EXPECT_EQ(m->_material.key(0).value.value, 0x01020304u);
    EXPECT_EQ(m->_hide.key(0).value, -7);
    EXPECT_EQ(m->_pattern.key(0).value, 1);
    EXPECT_EQ(m->_vertex0.key(0).value.value, 0x11111111u);
    EXPECT_EQ(m->_vertex1.key(0).frame, 9);
    EXPECT_EQ(m->_vertex2.key(0).value.value, 0x33333333u);
    EXPECT_EQ(m->_vertex3.key(0).value.value, 0x44444444u);
    EXPECT_EQ(m->_user0.key(0).value, 100);
    EXPECT_EQ(m->_user1.key(0).value, 200);
    EXPECT_EQ(m->_user2.key(0).value, -300);
    EXPECT_EQ(m->_motionid, 6);
    scene->release();

    mica::TexCrops* crops = mica::TexCrops::createFromMemory(files[1].bytes.data(), obsidian::u32(files[1].bytes.size()));
    ASSERT_NE(crops, nullptr);
    const mica::CropList* list = crops->getCropList(0);
    EXPECT_EQ(list->_id, 7);
    EXPECT_STREQ(list->_texName.c_str(), "tn");
    EXPECT_STREQ(list->_texFileName.c_str(), "tf.dds");
    EXPECT_STREQ(list->_texPathName.c_str(), "tp/");
    const float* r = list->findCropRect(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[0], 0.25f);
    EXPECT_EQ(r[1], 0.5f);
    EXPECT_EQ(r[2], 0.75f);
    EXPECT_EQ(r[3], 1.0f);
    crops->release();

    topaz::Database* model = topaz::Database::createFromMemory(files[2].bytes.data(), obsidian::u32(files[2].bytes.size()), true);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->getTextureNumber(), 1u);
    const auto* image = model->_image.getAs<topaz::Image>(0);
    EXPECT_EQ(image->_width, 32u);
    EXPECT_EQ(image->_height, 16u);
    EXPECT_EQ(image->_dataSize, 128u + 32u * 16u * 4u);
    ASSERT_NE(image->_chunkData, nullptr);
    EXPECT_EQ(image->_chunkData[0], 'D');
    EXPECT_EQ(model->_texture.getAs<topaz::Texture>(0)->_image, image);
    model->release();
}

} // namespace
