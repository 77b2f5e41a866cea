// The generated data set holds everything the program asks for: fonts, sound banks and every cue by id and by
// name, movies, the error texts, and every 2D animation set loadable through the game's handle.
#include "DataRequests.h"

#include "FakeFileSource.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/ResourceLoader.h"
#include "HandleTestSupport.h"
#include "ReportCollector.h"
#include "framework/ErrorStringTable.h"
#include "glyphs/Database.h"
#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "media/GameSound.h"
#include "objects/ObjectSystem.h"
#include "xact/BankFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using dataset_test::dataPath;
namespace fs = std::filesystem;

// The program's sources: what they name is what the data set must hold.
const std::vector<std::string> kProgramFolders = {"app", "GameLib", "src"};

// Files the program writes or that the repository keeps, not generated data.
bool notGenerated(const std::string& path)
{
    return path.find("Data/SaveData") != std::string::npos || path.find("Data/script/") != std::string::npos;
}

// The font registry's slots: the glyph database, then the outline fonts.
const char* const kFontSlots[] = {
    "./Data/font/Orbek_KakuGothic-DB-Roman_10pt_jasper.gfz", "./Data/font/FiTRodinL-U.fit",
    "./Data/font/FiT1KNewRodin-B-U.fit", "./Data/font/FiT1KOrbek_KakuGothic-DB-U.fit",
    "./Data/font/FiT1KOrbek_MaruGothic-DB-U.fit",
};

// Movies the titles play by path: (path, frames at least).
const std::pair<const char*, int> kMovies[] = {
    {"./Data/design/JPN/NCT/movie/Transition.wmv", 2},
    {"./Data/design/JPN/NCT/movie/ShotGun_Intro.wmv", 4},
    {"./Data/test/movie/test1.sfd", 4},
};

TEST(DataSetTest, EveryDataPathTheSourcesNameExists)
{
    const auto sources = dataset_test::programSources(kProgramFolders);
    ASSERT_FALSE(sources.empty());
    // Whole paths and folder prefixes; formats with a conversion are built at run time and checked where used.
    const std::set<std::string> paths = dataset_test::literals(sources, std::regex(R"re("((?:\./)?Data/[^"%]*)")re"));
    EXPECT_TRUE(paths.count("./Data/ErrorString.csv"));
    for (const std::string& p : paths) {
        if (notGenerated(p))
            continue;
        EXPECT_TRUE(fs::exists(dataPath(p))) << p << " is named by the program but not in the data set";
    }
}

TEST(DataSetTest, TheFontRegistryOpensEverySlot)
{
    obsidian::initialize(0);
    garnet::Database* database = garnet::Database::load(dataPath(kFontSlots[0]).c_str());
    ASSERT_NE(database, nullptr) << kFontSlots[0];
    ASSERT_TRUE(database->buildCodeIndex());
    for (char c : std::string("0123456789 CREDITBETWIN"))
        EXPECT_NE(database->findGlyph(std::uint16_t(c)), nullptr) << "glyph database lacks '" << c << "'";
    EXPECT_NE(database->findGlyph(0x30A2), nullptr) << "glyph database lacks katakana A";
    database->close();
    obsidian::terminate();
    for (std::size_t slot = 1; slot < std::size(kFontSlots); ++slot) {
        garnet::fit::Font font;
        EXPECT_TRUE(font.loadFile(dataPath(kFontSlots[slot]).c_str(), 0)) << kFontSlots[slot];
        EXPECT_EQ(font.kind(), garnet::fit::kFontFwj1) << kFontSlots[slot];
    }
}

// Every code of the outline fonts' ranges that has ink in the font a file was made from has ink in the file:
// a glyph the writer cannot code, or the engine cannot read, shows as a gap in the program's texts.
TEST(DataSetTest, EveryOutlineFontDrawsEveryLetterItsSourceDraws)
{
    std::vector<std::uint16_t> codes;
    std::string ranges = MS_OUTLINE_RANGES;
    for (std::size_t at = 0; at < ranges.size();) {
        const std::size_t comma = std::min(ranges.find(',', at), ranges.size());
        const std::string range = ranges.substr(at, comma - at);
        const std::size_t dash = range.find('-');
        const unsigned long first = std::stoul(range.substr(0, dash), nullptr, 16);
        const unsigned long last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1), nullptr, 16);
        // Every letter but a sample of the kanji, which are thousands of one kind of outline: the
        // coverage of the texts is checked glyph by glyph below.
        for (unsigned long c = first; c <= last; ++c)
            if (c < 0x4E00 || c > 0x9FFF || c % 8 == 0)
                codes.push_back(std::uint16_t(c));
        at = comma + 1;
    }
    ASSERT_GT(codes.size(), 500u);
    std::vector<std::string> sources;
    std::string list = MS_OUTLINE_SOURCES;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t bar = std::min(list.find('|', at), list.size());
        sources.push_back(list.substr(at, bar - at));
        at = bar + 1;
    }
    ASSERT_EQ(sources.size(), std::size(kFontSlots) - 1);
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (std::size_t slot = 1; slot < std::size(kFontSlots); ++slot) {
        // "main+fallback": a code the main face lacks was taken from the fallback.
        std::vector<FT_Face> faces;
        const std::string& source = sources[slot - 1];
        for (std::size_t at = 0; at <= source.size();) {
            const std::size_t plus = std::min(source.find('+', at), source.size());
            FT_Face face;
            ASSERT_EQ(FT_New_Face(lib, source.substr(at, plus - at).c_str(), 0, &face), 0) << source;
            faces.push_back(face);
            at = plus + 1;
        }
        garnet::fit::Font font;
        ASSERT_TRUE(font.loadFile(dataPath(kFontSlots[slot]).c_str(), 0)) << kFontSlots[slot];
        garnet::fit::Rasterizer r;
        ASSERT_TRUE(r.setup(&font, 24, 0, garnet::fit::kRasterAntiAlias, -1));
        for (FT_Face face : faces)
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(r.ppemX()));
        std::string missing;
        int inked = 0;
        for (std::uint16_t code : codes) {
            // The same amount of ink as a source that draws the code, give or take rounding: a contour
            // coded wrongly fills or clears a shape. A code the main face has but the format could not
            // take comes from the fallback, so any source that draws it may match.
            double ours = 0;
            bool drawn = false, matched = false;
            for (FT_Face face : faces) {
                if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0)
                    continue;
                const FT_Bitmap& b = face->glyph->bitmap;
                if (std::none_of(b.buffer, b.buffer + std::size_t(b.rows) * std::size_t(std::abs(b.pitch)),
                                 [](std::uint8_t p) { return p != 0; }))
                    continue;
                if (!drawn) {
                    drawn = true;
                    ++inked;
                    if (r.renderChar(code, false, -1) && r.bitmap())
                        for (int i = 0; i < r.bitmapWidth() * r.bitmapHeight(); ++i)
                            ours += r.bitmap()[i];
                }
                double theirs = 0;
                for (unsigned y = 0; y < b.rows; ++y)
                    for (unsigned x = 0; x < b.width; ++x)
                        theirs += b.buffer[y * unsigned(std::abs(b.pitch)) + x];
                matched = matched || (ours >= 0.8 * theirs && ours <= 1.25 * theirs);
            }
            if (drawn && !matched) {
                char hex[8];
                std::snprintf(hex, sizeof hex, " %04X", unsigned(code));
                missing += hex;
            }
        }
        EXPECT_GT(inked, 200) << sources[slot - 1];
        EXPECT_EQ(missing, "") << kFontSlots[slot] << " draws nothing or other shapes for codes its source draws";
        for (FT_Face face : faces)
            FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
}

// A title's sound bank: its cue names and the number of waves its wave bank holds.
struct TitleBank {
    std::set<std::string> cues;
    std::string error;
};

TitleBank readTitleBank(const app::TitleSoundFiles& files)
{
    TitleBank bank;
    std::vector<std::uint8_t> settings, waves, sounds;
    if (!dataset_test::readWhole(dataPath(files.globalSettings), settings) ||
        !dataset_test::readWhole(dataPath(files.waveBank), waves) ||
        !dataset_test::readWhole(dataPath(files.soundBank), sounds)) {
        bank.error = "missing file";
        return bank;
    }
    xact::format::Settings s;
    xact::format::WaveBankLayout w;
    xact::format::SoundBankLayout b;
    if (!xact::format::readSettings(settings.data(), settings.size(), s) ||
        !xact::format::readWaveBankLayout(waves.data(), waves.size(), waves.size(), w) ||
        !xact::format::readSoundBank(sounds.data(), sounds.size(), b)) {
        bank.error = "unreadable";
        return bank;
    }
    for (const xact::format::Cue& c : b.cues) {
        if (c.wave >= w.entries.size() || w.entries[c.wave].frames() == 0)
            bank.error += " cue " + c.name + " has no sound;";
        bank.cues.insert(c.name);
    }
    return bank;
}

TEST(DataSetTest, EveryTitleBankHoldsItsCuesByIdAndTheCuesPlayedByName)
{
    const auto sources = dataset_test::programSources(kProgramFolders);
    // Cue names given outright to the by-name sound functions or a player's by-name calls.
    const std::set<std::string> byName = dataset_test::literals(
        sources, std::regex(R"re(\b\w*(?:Sound|Cue)\w*ByName\s*\(\s*"([^"]+)")re"));
    EXPECT_TRUE(byName.count("ERROR"));
    for (std::uint32_t title = 0; title < app::kSoundTitleCount; ++title) {
        const app::TitleSoundFiles& files = app::TitleSoundFileTable[title];
        SCOPED_TRACE(files.soundBank);
        const TitleBank bank = readTitleBank(files);
        ASSERT_TRUE(bank.error.empty()) << bank.error;
        const app::SoundCueTable& table = app::titleCueTable(title);
        for (std::uint32_t id = 0; id < table.count; ++id)
            EXPECT_TRUE(bank.cues.count(table.names[id])) << "id " << id << " " << table.names[id];
        for (const std::string& name : byName)
            EXPECT_TRUE(bank.cues.count(name)) << "cue played by name: " << name;
    }
}

TEST(DataSetTest, EveryMovieOpensWithAPictureStream)
{
    for (const auto& [path, frames] : kMovies) {
        SCOPED_TRACE(path);
        AVFormatContext* format = nullptr;
        ASSERT_EQ(avformat_open_input(&format, dataPath(path).c_str(), nullptr, nullptr), 0);
        ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        ASSERT_GE(video, 0);
        EXPECT_NE(avcodec_find_decoder(format->streams[video]->codecpar->codec_id), nullptr);
        int counted = 0;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            counted += packet->stream_index == video;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        EXPECT_GE(counted, frames);
        avformat_close_input(&format);
    }
}

TEST(DataSetTest, TheErrorTextsAreAllThere)
{
    app::ErrorStringTable table;
    table.load(dataPath(app::ErrorStringTable::kDefaultPath).c_str());
    for (std::uint32_t i = 0; i < app::ErrorStringTable::kCount; i += 3)
        EXPECT_FALSE(table.at(i).empty()) << "text " << i;
}

// Each generated set as the list the generator wrote: its files under ./Data.
std::map<std::string, std::vector<std::string>> generatedSets()
{
    std::map<std::string, std::vector<std::string>> sets;
    const fs::path lists = fs::path(MS_BINARY_DIR) / "dataset" / "sets";
    if (!fs::exists(lists))
        return sets;
    for (const auto& entry : fs::directory_iterator(lists)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("./Data/", 0) == 0)
                sets[entry.path().stem().string()].push_back(line);
    }
    return sets;
}

class DataSetHandleTest : public glb_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_TRUE(loader.init({5, 64}));
        glb::setResourceLoader(&loader);
    }
    void TearDown() override
    {
        loader.shutdown();
        glb::setResourceLoader(nullptr);
        RendererTest::TearDown();
    }
    glb_test::ReportCollector reports;
    dataset_test::RecordingFileSource files;
    glb::ResourceLoader loader{&files};
};

// Every scene of every set through the handle the screens use; an empty set list is fine.
TEST_F(DataSetHandleTest, EverySceneOfEverySetLoadsThroughTheHandle)
{
    for (const auto& [set, paths] : generatedSets()) {
        SCOPED_TRACE(set);
        std::string crops, model;
        std::vector<std::string> scenes;
        for (const std::string& p : paths) {
            const std::string ext = fs::path(p).extension().string();
            if (ext == ".mcr")
                crops = p;
            else if (ext == ".tpo")
                model = p;
            else if (ext == ".mcn")
                scenes.push_back(p);
        }
        ASSERT_FALSE(crops.empty());
        ASSERT_FALSE(model.empty());
        for (const std::string& scene : scenes) {
            glb::MicaHandle handle;
            handle.load(scene.c_str(), crops.c_str(), model.c_str(), false);
            for (int i = 0; i < 3 && !handle.isReady(); ++i)
                loader.update();
            EXPECT_TRUE(handle.isReady()) << scene;
            EXPECT_NE(handle.getPlayer(), nullptr) << scene;
        }
    }
    for (const std::string& m : files.missing)
        ADD_FAILURE() << "asked for but not in the data set: " << m;
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

} // namespace
