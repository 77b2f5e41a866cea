// Draw records of the fixture scenes at chosen banks and frames against their checked-in dumps.
#include "MicaTestSupport.h"

#include "anim2d/RecordPlayer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using obsidian::s32;
using zirconMica::RecordPlayer;

namespace {

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps the bytes
// exactly as stored.
std::vector<obsidian::u8> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<obsidian::u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Output is cut at 511 characters, so callers build the dump from short pieces. They print floats
// with %.9g: nine significant digits tell any two different finite floats apart, so comparing the
// text is as strict as comparing the values.
std::string fmt(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A record without a face prints nothing, but the index still advances, so the gap shows in the
// numbering. A hidden record prints its first line and leaves out corners and colours.
void dumpRecords(std::string& out, RecordPlayer& p)
{
    for (s32 i = 0; i < p.getDrawRecordCount(); ++i) {
        const zirconMica::CastDrawRecord& r = p.getDrawRecords()[i];
        if (r.face == nullptr)
            continue;
        out += fmt("  record %d cast %d:%d visible %d attr %#x sheet %d uv %.9g %.9g %.9g %.9g material %08X\n", i,
                   r.familyIndex, r.castIndex, r.visible, r.attributes, r.cropSheet, double(r.u0), double(r.v0),
                   double(r.u1), double(r.v1), r.material.value);
        if (r.visible == 0)
            continue;
        out += "    corners";
        for (const mica::PointFloat& c : r.corners)
            out += fmt(" (%.9g, %.9g)", double(c.x), double(c.y));
        out += fmt(" colours %08X %08X %08X %08X\n", r.cornerColors[0].value, r.cornerColors[1].value,
                   r.cornerColors[2].value, r.cornerColors[3].value);
    }
}

// Every record, then every cast's world matrix and colour queries.
void dump(std::string& out, RecordPlayer& p)
{
    out += fmt("bank %d frame %.9g state %d loops %d\n", p.getAnimBank(), double(p.getFrame()), p.getState(),
               p.getLoopCount());
    dumpRecords(out, p);
    const mica::Scene* scene = p.getScene();
    for (s32 f = 0; f < scene->getFamilyCount(); ++f)
        for (s32 c = 0; c < scene->getFamily(f)->getCastCount(); ++c) {
            float m[12];
            // Bank and frame are passed explicitly, so these queries are asked for the same moment
            // as the header line. Elements 2, 6 and 8 to 11 of the matrix are not printed, so a
            // change in them does not show in the dump.
            p.getCastMatrix(m, f, c, p.getAnimBank(), p.getFrame());
            out += fmt("  cast %d:%d matrix %.9g %.9g %.9g / %.9g %.9g %.9g colour %08X\n", f, c, double(m[0]),
                       double(m[1]), double(m[3]), double(m[4]), double(m[5]), double(m[7]),
                       p.getCastColor(f, c, p.getAnimBank(), p.getFrame()).value);
        }
}

struct Golden {
    const char* name;
    // Order matters: one player runs through the shots, and a cast may keep a value from an
    // earlier one. "banks" goes from bank 0 to bank 1 and back to 0 for that reason to show up in
    // the dump.
    std::vector<std::pair<s32, float>> shots; // bank, frame
    // Then played from frame 0 of bank 0 at this speed and loop count,
    // dumped after each of the steps.
    float speed;
    s32 loopCount;
    int steps;
};

class GoldenSceneTest : public mica_test::MicaTest, public testing::WithParamInterface<Golden> {};

// Builds one text from the single shots, a played run and the reports, then compares it whole with
// the checked-in file. Fixtures are read from the build tree, the expected dumps from the source
// tree.
TEST_P(GoldenSceneTest, DrawRecordsMatchTheDump)
{
    const Golden& g = GetParam();
    const std::string base = std::string(MS_BINARY_DIR) + "/fixtures/anim2d/" + g.name;
    const std::vector<obsidian::u8> sceneBytes = readFile(base + ".mcn");
    const std::vector<obsidian::u8> cropBytes = readFile(base + ".mcr");
    mica::Scene* scene = mica::Scene::createFromMemory(sceneBytes.data(), obsidian::u32(sceneBytes.size()));
    mica::TexCrops* crops = mica::TexCrops::createFromMemory(cropBytes.data(), obsidian::u32(cropBytes.size()));
    ASSERT_NE(scene, nullptr) << base;
    ASSERT_NE(crops, nullptr) << base;
    std::string out;
    {
        // The inner scope destroys the player before the scene and crops it was set up with are
        // released.
        RecordPlayer p;
        int model = 0;
        ASSERT_TRUE(p.setup(scene, crops, &model));
        for (const auto& [bank, frame] : g.shots) {
            p.setAnimBank(bank);
            p.setFrame(frame);
            // A step of zero evaluates the frame just set without moving on from it.
            p.update(0.0f, false);
            dump(out, p);
        }
        // The shots leave the player elsewhere, at frame 299 for "banks", so the run needs its own
        // start.
        p.setAnimBank(0);
        p.setFrame(0.0f);
        p.setSpeed(g.speed);
        p.setLoopCount(g.loopCount);
        p.play();
        // Each step logs just frame, state and loop count; the records are dumped once after the
        // last step. "nested" takes 20 steps at speed 4, which asks for 80 frames of travel.
        for (int i = 0; i < g.steps; ++i) {
            p.update(1.0f, false);
            out += fmt("step %d frame %.9g state %d loops %d\n", i, double(p.getFrame()), p.getState(),
                       p.getLoopCount());
        }
        p.update(0.0f, true);
        dump(out, p);
        // Reports are part of the compared text, so a fixture that starts or stops causing one
        // fails the test.
        for (const std::string& r : mica_test::reports())
            out += "report " + r;
    }
    scene->release();
    crops->release();

    const std::string golden = std::string(MS_SOURCE_DIR) + "/src/anim2d/tests/golden/" + g.name + ".txt";
    // Being set is what counts, whatever the value. The temporary stream closes at the end of its
    // statement, so the file is written before the skip leaves the test.
    if (std::getenv("MICA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << out;
        GTEST_SKIP() << "wrote " << golden;
    }
    // A missing dump reads as empty text and so fails the comparison.
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(out, expected.str()) << "MICA_UPDATE_GOLDEN=1 rewrites " << golden;
}

// The records and cast states of a player's last evaluation.
std::string drawn(RecordPlayer& p)
{
    std::string out;
    dumpRecords(out, p);
    for (s32 i = 0; i < p.getCastCount(); ++i) {
        const zirconMica::CastState& c = p.getCastStates()[i];
        out += fmt("  state %d: %.9g %.9g %.9g %.9g %.9g %.9g %.9g %08X %08X %08X %08X %08X %d %d %d %d %d\n", i,
                   double(c.transX), double(c.transY), double(c.originX), double(c.originY), double(c.scaleX),
                   double(c.scaleY), double(c.rotate), c.material.value, c.vertexColor[0].value,
                   c.vertexColor[1].value, c.vertexColor[2].value, c.vertexColor[3].value, c.pattern, c.texIndex,
                   c.user[0], c.user[1], c.user[2]);
    }
    return out;
}

// A player that keeps its place in every track from frame to frame (forward,
// backward, past the loop) draws what a new player draws at each frame. (The
// fixtures whose casts keep a value from an earlier frame on purpose, a crop
// where the pattern index is bad or a track that another bank lacks, are
// left out: there a new player rightly differs.)
class SteppedPlayerTest : public mica_test::MicaTest {};

TEST_F(SteppedPlayerTest, DrawsAsANewPlayerAtEachFrame)
{
    for (const char* name : {"nested", "loops", "hidden", "colour"}) {
        const std::string base = std::string(MS_BINARY_DIR) + "/fixtures/anim2d/" + name;
        const std::vector<obsidian::u8> sceneBytes = readFile(base + ".mcn");
        const std::vector<obsidian::u8> cropBytes = readFile(base + ".mcr");
        mica::Scene* scene = mica::Scene::createFromMemory(sceneBytes.data(), obsidian::u32(sceneBytes.size()));
        mica::TexCrops* crops = mica::TexCrops::createFromMemory(cropBytes.data(), obsidian::u32(cropBytes.size()));
        ASSERT_NE(scene, nullptr) << base;
        ASSERT_NE(crops, nullptr) << base;
        {
            RecordPlayer stepped;
            int model = 0;
            ASSERT_TRUE(stepped.setup(scene, crops, &model));
            // The same stepped player goes through the four speeds, so whatever it kept from one
            // run is carried into the next, which begins with a jump.
            for (const float speed : {1.0f, 0.75f, 7.5f, -1.25f}) {
                // Backward play starts half a frame before the end: with 60 frames it would visit
                // 59.5, 58.25, 57 and so on.
                stepped.setFrame(speed < 0.0f ? stepped.getFrameCount() - 0.5f : 0.0f);
                stepped.setSpeed(speed);
                stepped.setLoop(true);
                stepped.play();
                // At speed 7.5 the 80 steps ask for 600 frames of travel, at -1.25 for 100
                // backwards.
                for (int i = 0; i < 80; ++i) {
                    // Read before the update, because the update draws the frame it starts from
                    // and then advances. Reading it afterwards would compare neighbouring frames.
                    const float frame = stepped.getFrame();
                    stepped.update(1.0f, true);
                    // Built anew in each pass, so it has no earlier frame to keep anything from.
                    RecordPlayer fresh;
                    ASSERT_TRUE(fresh.setup(scene, crops, &model));
                    fresh.setFrame(frame);
                    fresh.update(0.0f, true);
                    ASSERT_EQ(drawn(stepped), drawn(fresh)) << name << " at speed " << speed << " frame " << frame;
                }
            }
        }
        scene->release();
        crops->release();
    }
}

// The name selects the fixture pair and the dump, and also becomes the test's suffix, so it must
// be unique and hold characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GoldenSceneTest,
    testing::Values(Golden{"nested", {{0, 0.0f}, {0, 15.0f}, {0, 30.5f}, {0, 60.0f}}, 4.0f, -1, 20},
                    Golden{"pattern", {{0, 0.0f}, {0, 9.5f}, {0, 10.0f}, {0, 25.0f}, {0, 35.0f}}, 1.0f, 1, 4},
                    Golden{"loops", {{0, 0.0f}, {0, 12.0f}, {0, 27.25f}, {0, 41.0f}, {0, 99.5f}}, 7.5f, 3, 45},
                    Golden{"hidden", {{0, 0.0f}, {0, 6.0f}, {0, 12.0f}, {0, 25.0f}}, -2.0f, 1, 3},
                    Golden{"colour", {{0, 0.0f}, {0, 5.0f}, {0, 10.0f}, {0, 20.0f}}, 1.0f, 2, 3},
                    Golden{"banks", {{0, 0.0f}, {0, 150.0f}, {1, 5.0f}, {0, 299.0f}}, 33.0f, 2, 20}),
    [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

} // namespace
