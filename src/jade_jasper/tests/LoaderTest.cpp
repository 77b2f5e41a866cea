// The animation container and database loader: layout selection, names, occurrences, the independent reader and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "JadeTestSupport.h"
#include "basalt/LogCapture.h"
#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/ChunkHeaderInfo.h"
#include "testing/Scratch.h"

using animfixture::AnimBuilder;
using animfixture::Bytes;
using animfixture::NodeRecord;
using animfixture::UVRecord;

namespace {

// Stores v with its low byte first whatever the host's order: 4096 becomes 00 10 00 00. The four
// bytes must already exist, as nothing is appended.
void putU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Nodes, materials and UV elements with names in the order the loader takes them.
AnimBuilder uvModel(std::uint32_t version, std::vector<std::string> uvNames, std::uint32_t versionSize = 4)
{
    // The UV names come after three node and two material names, so the first has index 5. How
    // many a UV record takes depends on the version: one for the 24-byte layout, two for 36 bytes,
    // two or three for 68 bytes. Callers must pass a matching list.
    AnimBuilder b;
    b.version = version;
    b.versionSize = versionSize;
    b.frameNumber = 4;
    b.names = {"n0", "n1", "n2", "m0", "m1"};
    b.names.insert(b.names.end(), uvNames.begin(), uvNames.end());
    b.nodes.resize(3);
    b.materials.resize(2);
    UVRecord u;
    u.flags = 0x2000;
    // The curve has two samples while the database has four frames; the tests read it at frame 1,
    // which gives 0.5.
    u.components[0] = animfixture::addFloatSamples(b, {0.25f, 0.5f});
    // Two of the four defaults are set, to values unlike 1, so the table can tell stored defaults
    // (7, 8) from the 1, 1 that fill the rest.
    u.defaults[0] = 7;
    u.defaults[1] = 8;
    b.uvOffsets.push_back(u);
    return b;
}

} // namespace

// The same bytes are opened twice, once copied and once as a view, to show which of the two
// depends on the caller's buffer.
TEST(AnimContainer, ReadsTheTableAndCopiesOrPoints)
{
    Bytes file = animfixture::writeContainer({{0, 9, {1, 2, 3}}, {6, 0, {'a', 0, 'b', 0}}});
    jade::util::chunkHeaderInfo copy, view;
    ASSERT_TRUE(copy.createFromMemory(file.data(), file.size(), true));
    ASSERT_TRUE(view.createFromMemory(file.data(), file.size(), false));
    ASSERT_EQ(copy.getChunkNumber(), 2u);
    EXPECT_EQ(copy.getRecord(0).tag, 9u);
    // A view points straight into the buffer, at the offset from the table, so the buffer must
    // outlive it.
    EXPECT_EQ(view.getRecord(1).data, file.data() + view.getRecord(1).offset);
    // Overwriting the source separates the two: the copy must still hold its 3.
    std::fill(file.begin(), file.end(), 0xEE);
    EXPECT_EQ(copy.getRecord(0).data[2], 3);
    copy.getRecord(0).releaseData();
    // A second release must do nothing, the first having left a null pointer and size 0.
    copy.getRecord(0).releaseData();
    EXPECT_EQ(copy.getRecord(0).size, 0u);
    EXPECT_EQ(copy.getRecord(0).data, nullptr);

    Bytes empty = animfixture::writeContainer({});
    jade::util::chunkHeaderInfo none;
    // No chunks is a valid container, not an error.
    EXPECT_TRUE(none.createFromMemory(empty.data(), empty.size(), true));
    EXPECT_EQ(none.getChunkNumber(), 0u);
    // Breaks the magic; the object that has just succeeded must refuse the new bytes.
    empty[0] = 'X';
    EXPECT_FALSE(none.createFromMemory(empty.data(), empty.size(), true));
}

// Entries that all name the same body copy at most the file's size; a view of them costs
// nothing and stays allowed.
TEST(AnimContainer, OverlappingEntriesCopyNoMoreThanTheFile)
{
    // A 128-byte header and 64 table entries of 256 bytes put the one body at 128 + 256 * 64 =
    // 16512. With its 4096 bytes the file is about 20 KB, while copying the body for each entry
    // would take 64 * 4096 = 262144 bytes.
    const std::uint32_t entries = 64;
    std::vector<animfixture::Chunk> chunks(entries);
    chunks[0].body = Bytes(4096, 0x5A);
    Bytes file = animfixture::writeContainer(chunks);
    for (std::uint32_t i = 1; i < entries; ++i) {
        // Within a table entry, offset 8 holds the size and offset 12 the position from the start
        // of the file. Each patched entry repeats those of entry 0.
        putU32(file, 128 + 256 * i + 8, 4096);
        putU32(file, 128 + 256 * i + 12, 128 + 256 * entries);
    }
    // Each entry alone is inside the file, so only the total can refuse them.
    Bytes once = file;
    // The word at byte 4 is the chunk count. Lowering it leaves the body where it was, because
    // positions are absolute.
    putU32(once, 4, 1);
    jade::util::chunkHeaderInfo single;
    EXPECT_TRUE(single.createFromMemory(once.data(), once.size(), true));
    // Two entries sharing one body still fit.
    jade::util::chunkHeaderInfo pair;
    Bytes two = file;
    putU32(two, 4, 2);
    EXPECT_TRUE(pair.createFromMemory(two.data(), two.size(), true));

    jade::util::chunkHeaderInfo copy, view;
    EXPECT_FALSE(copy.createFromMemory(file.data(), file.size(), true));
    // A refused container is left empty, with no half-filled records.
    EXPECT_EQ(copy.getChunkNumber(), 0u);
    ASSERT_TRUE(view.createFromMemory(file.data(), file.size(), false));
    EXPECT_EQ(view.getRecord(entries - 1).data, view.getRecord(0).data);
}

// Each case builds one model for a version and checks which layouts the loader picked. The size of
// the version chunk matters as well: 8 bytes still select the new layouts, but the number is not
// taken as the format version and the UV records are read as 24 bytes.
TEST(AnimLoader, LayoutSelectionByTheVersionChunk)
{
    jade_test::JadeRun jade;
    struct Case {
        const char* what;
        AnimBuilder builder;
        bool newLayouts;
        std::uint32_t formatVersion; // 0: the stored library version
        // Found by exact name from the second UV name: "UV1" gives 1, "Specular" 2 and "Normal" 3.
        // Any other spelling tested here, such as "uv1", leaves 0.
        std::uint32_t uvSet;
        const char* target;
        float defaults[4];
        bool curve;
    } cases[] = {
        {"no version chunk: old layouts, 24-byte UV", uvModel(0, {"uv"}), false, 0, 0, nullptr, {7, 8, 1, 1}, true},
        {"20100618: 36-byte UV with two names", uvModel(20100618u, {"uv", "UV1"}), true, 20100618u, 1, nullptr, {7, 8, 1, 1}, true},
        {"20101015: 68-byte UV with two names", uvModel(20101015u, {"uv", "Normal"}), true, 20101015u, 3, nullptr, {7, 8, 1, 1}, true},
        {"20110325: 68-byte UV with three names", uvModel(20110325u, {"uv", "Specular", "tgt"}), true, 20110325u, 2, "tgt", {7, 8, 1, 1}, true},
        {"lower-case set name matches nothing", uvModel(20100618u, {"uv", "uv1"}), true, 20100618u, 0, nullptr, {7, 8, 1, 1}, true},
        {"8-byte version: new layouts, stored version, 24-byte UV", uvModel(20110325u, {"uv"}, 8), true, 0, 0, nullptr, {7, 8, 1, 1}, true},
        {"older new version: 24-byte UV", uvModel(20090101u, {"uv"}), true, 20090101u, 0, nullptr, {7, 8, 1, 1}, true},
        {"later version: UV records unparsed", uvModel(20120101u, {}), true, 20120101u, 0, nullptr, {0, 0, 0, 0}, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        jade::AnimDatabase* db = jade_test::load(c.builder.file());
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->_newLayouts, c.newLayouts);
        EXPECT_EQ(db->_formatVersion, c.formatVersion != 0 ? c.formatVersion : 1004u);
        // The element exists even when its record is left unparsed; then its defaults are 0 and it
        // has no curve.
        ASSERT_EQ(db->_uvOffsets.getCount(), 1u);
        const jade::uvOffsetElement& u = db->_uvOffsets[0];
        EXPECT_EQ(u.uvSet, c.uvSet);
        // A missing target is turned into text, so that it compares like any other string.
        EXPECT_STREQ(u.target != nullptr ? u.target : "(none)", c.target != nullptr ? c.target : "(none)");
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(u.defaults[k], c.defaults[k]) << k;
        EXPECT_EQ(u.curves[0] != nullptr, c.curve);
        if (c.curve) {
            EXPECT_STREQ(u.name, "uv"); // name 5: after three nodes and two materials
            EXPECT_FLOAT_EQ(db->_materialBridge->getUVOffset(0, 1.0f).x, 0.5f);
        }
        EXPECT_STREQ(db->_materials[1].name, "m1");
        // Frees the id for the next load. JadeRun allows 8 databases and the table has 8 cases, so
        // keeping them would leave no id for the load after the loop.
        db->release();
    }
    // A version chunk that is not entry 1 changes nothing.
    AnimBuilder late = uvModel(0, {"uv"});
    std::vector<animfixture::Chunk> chunks = late.chunks();
    animfixture::Chunk version{10, 0, {0x75, 0x97, 0x32, 0x01}};
    // Position 2 instead of 1, with the type of a version chunk: the loader goes by the position
    // too, so the old layouts and the stored version remain.
    chunks.insert(chunks.begin() + 2, version);
    jade::AnimDatabase* db = jade_test::load(animfixture::writeContainer(chunks));
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->_newLayouts);
    EXPECT_EQ(db->_formatVersion, 1004u);
    db->release();
}

TEST(AnimLoader, OccurrencesNamesAndQueries)
{
    jade_test::JadeRun jade;
    AnimBuilder b;
    b.animationName = "walk";
    b.names = {"arm", "arm", "leg"};
    b.nodes.resize(3);
    jade::AnimDatabase* db = jade_test::load(b.file());
    ASSERT_NE(db, nullptr);
    // The occurrence counts earlier nodes of the same name, which keeps the two "arm" nodes apart:
    // 0 and 1. "leg" starts again at 0.
    EXPECT_EQ(db->_nodes[0].occurrence, 0u);
    EXPECT_EQ(db->_nodes[1].occurrence, 1u);
    EXPECT_EQ(db->_nodes[2].occurrence, 0u);
    EXPECT_TRUE(db->hasNodeAnimation());
    EXPECT_FALSE(db->hasMaterialAnimation());
    EXPECT_FALSE(db->hasCameraAnimation());
    EXPECT_EQ(db->_id, 1u);
    EXPECT_EQ(jade.system->findId("walk"), 1u);
    EXPECT_STREQ(db->_nodeBridge->getTransformTarget(2), "leg");
    db->release();
    // The last release also takes the name out of the system's map.
    EXPECT_EQ(jade.system->findId("walk"), 0u);

    // Only chunk 0: empty tables and no bridges; a fresh material keeps its defaults.
    AnimBuilder bare;
    db = jade_test::load(bare.file());
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->hasNodeAnimation());
    EXPECT_EQ(db->_materialBridge, nullptr);
    db->release();
    // Built without the loader, to pin the constructor's own values.
    jade::materialElement fresh;
    for (const auto& group : fresh.colourDefaults)
        for (float v : group)
            EXPECT_EQ(v, 1.0f);
}

// The writer and the loader could share a misreading of the format and still agree with each
// other. The script decodes the same files on its own, and its text is compared with known lines,
// with the container's table and with a load.
TEST(AnimLoader, WriterMatchesTheIndependentReader)
{
    jade_test::JadeRun jade;
    const std::filesystem::path dir = ms_test::scratchFolder() / "jade_fixtures";
    std::filesystem::create_directories(dir);
    const std::string script = std::string(MS_SOURCE_DIR) + "/tools/animfixture/jdcdump.py";
    AnimBuilder move = animfixture::quadMove();
    AnimBuilder two = animfixture::twoNodes();
    AnimBuilder uv = uvModel(20110325u, {"uv", "Specular", "tgt"});
    // The three files cover old layouts with float keys, new layouts with sampled curves, and the
    // 68-byte UV record. A triple is curve kind, start in the pool and count: 2/22/11 is a sampled
    // curve of 11 values from index 22.
    const std::pair<AnimBuilder*, std::vector<std::string>> files[] = {
        {&move,
         {"layouts old version None\n", "floatkey 10 value 0.5 tangent 0 frame 10 mode 3\n", "names quad/root quad/state\n",
          "node 0 flags 0x1 triples 0/0/11 0/11/1 0/11/1 0/0/0", "rotation 0 0 0 32767 translation 0 0 0 scale 1 1 1\n",
          "material 0 flags 0x8 triples 0/12/2 0/0/0", "opacity 1 colours 1 1 1 1"}},
        {&two,
         {"layouts new version 20110325\n", "chunk 1 type 10 tag 0 size 4 ", "names a b\n",
          "node 0 flags 0x2 triples 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 2/0/11 2/0/11 2/11/11 2/22/11 rotation 0 0 0 32767 translation 1 2 3 scale 2 2 2\n"}},
        {&uv, {"uv 0 size 68 flags 0x2000 triples 2/0/2 0/0/0 0/0/0 0/0/0 defaults 7 8\n", "floatsamples 0.25 0.5\n"}},
    };
    int n = 0;
    for (const auto& [builder, lines] : files) {
        const Bytes bytes = builder->file();
        const std::string path = (dir / ("f" + std::to_string(n++) + ".jdc")).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the data, which must happen before the script opens the file.
        std::fclose(f);
        // Only standard output is collected. A script that fails to start gives an empty text,
        // which passes the search for "error" but fails the line checks below.
        const std::string text = jade_test::run("python3 " + script + " " + path);
        EXPECT_EQ(text.find("error"), std::string::npos) << text;
        jade::util::chunkHeaderInfo header;
        ASSERT_TRUE(header.createFromMemory(bytes.data(), bytes.size(), false));
        for (std::uint32_t i = 0; i < header.getChunkNumber(); ++i) {
            const auto& r = header.getRecord(i);
            // Entry 0 is expected as type 0 whatever its record says; the other entries must show
            // the stored type.
            const std::string line = "chunk " + std::to_string(i) + " type " + std::to_string(i == 0 ? 0 : r.type) +
                                     " tag 0 size " + std::to_string(r.size) + " offset " + std::to_string(r.offset) + "\n";
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        }
        for (const std::string& line : lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        // And the loader reads the same file.
        jade::AnimDatabase* db = jade_test::load(bytes);
        // Not fatal, so the remaining files are still checked when one does not load.
        EXPECT_NE(db, nullptr);
        if (db != nullptr)
            db->release();
    }
}

// Each case damages a fresh copy of a good file in one place. The load must return null, and for
// damage inside a chunk's content it must also report.
TEST(AnimLoader, BadInputFailsWithAReport)
{
    jade_test::JadeRun jade;
    const Bytes good = animfixture::quadMove().file();
    // A view of the good file, used to find where each chunk body begins; the offsets hold for the
    // copies as well.
    jade::util::chunkHeaderInfo header;
    ASSERT_TRUE(header.createFromMemory(good.data(), good.size(), false));
    // Entries: 0 stream, 1 float keys, 2 names, 3 nodes, 4 materials.
    auto entry = [&](std::uint32_t i) { return std::size_t(128 + 256 * i); };
    // Node and float key bodies start with a 4-byte count, so the first node record is at body +
    // 4. Its first triple has the kind at 0, the start at 2 and the count at 4. Moving the start
    // to 10 makes a curve of 11 keys end at 21.
    auto body = [&](std::uint32_t i) { return std::size_t(header.getRecord(i).offset); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        // False means that no report is demanded, not that one is forbidden. These are the cases
        // where the container itself does not open.
        bool reported;
    } cases[] = {
        {"chunk count past the table", [&](Bytes& b) { putU32(b, 4, 1000); }, false},
        {"chunk offset past the buffer", [&](Bytes& b) { putU32(b, entry(3) + 12, std::uint32_t(b.size())); }, false},
        {"chunk size past the buffer", [&](Bytes& b) { putU32(b, entry(4) + 8, 0xFFFFFFF0u); }, false},
        {"pool count past its chunk", [&](Bytes& b) { putU32(b, body(1), 100000); }, true},
        {"record count past its chunk", [&](Bytes& b) { putU32(b, body(3), 2); }, true},
        {"curve kind 4", [&](Bytes& b) { b[body(3) + 4] = 4; }, true},
        {"curve start + count past the pool", [&](Bytes& b) { b[body(3) + 4 + 2] = 10; }, true},
        {"curve of no keys", [&](Bytes& b) { b[body(3) + 4 + 4] = 0; }, true},
        {"material name index past the names", [&](Bytes& b) { b[body(2) + 9] = 'x'; }, true},
        {"truncated file", [&](Bytes& b) { b.resize(b.size() - 8); }, false},
        {"wrong magic", [&](Bytes& b) { b[1] = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        c.change(bad);
        // Created anew for each case, so a report from an earlier one cannot satisfy the check.
        oreUtil::LogCapture log;
        EXPECT_EQ(jade_test::load(bad), nullptr);
        if (c.reported) {
            EXPECT_TRUE(log.logger.saw("[oreAnim] invalid animation data.")) << c.what;
        }
        // A failed load must not keep an id: the first one is still free.
        EXPECT_EQ(jade.system->allocFreeId(), 1u);
    }
    // The untouched bytes still load, so the failures come from the changes and leave no trace in
    // the system.
    jade::AnimDatabase* db = jade_test::load(good);
    ASSERT_NE(db, nullptr);
    db->release();
}
