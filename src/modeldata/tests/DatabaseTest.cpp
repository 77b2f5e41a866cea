// The model database: the fixtures restored whole and read by an independent reader; bad files refused with a report.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "ModelFixture.h"
#include "TopazTestSupport.h"
#include "basalt/LogCapture.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"
#include "testing/Scratch.h"

using modelfixture::Bytes;

namespace {

// Google Test builds a new fixture object for each test, so the object system is started before
// the test body and stopped after it. A database must be released inside the body, while the
// system still runs.
class TopazDatabase : public testing::Test {
protected:
    topaz_test::ObjectSystemRun objects;
};

// The smallest model the cases below can spoil: one triangle, one batch, one shape, one node. The
// pointers lead to the builder's records, so a case changes one of them before b.file() turns the
// model into bytes.
struct Quad {
    modelfixture::ModelBuilder b{"bad"};
    topaz::Image* image;
    topaz::Texture* texture;
    topaz::State* state;
    topaz::VertexBuffer* vb;
    topaz::IndexBuffer* ib;
    topaz::Batch* batch;
    topaz::Mesh* mesh;
    topaz::Shape* shape;
    topaz::Tree* tree;
    topaz::Node* root;
    Quad()
    {
        image = b.addImage("bad/image", "bad.dds", modelfixture::makeDds(1, 1, {0}), 1, 1);
        texture = b.addTexture("bad/texture", image, "base");
        state = b.addState("bad/state", "s", {texture});
        topaz::VertexDeclaration* d = b.addDeclaration("bad/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}});
        // Nine floats are 36 bytes, and with the stride of 12 passed below they make three
        // vertices. A _dataSize of 37 is therefore one byte more than the chunk holds.
        const float vertices[9] = {};
        vb = b.addVertexBuffer("bad/vb", d, vertices, sizeof vertices, 12);
        ib = b.addIndexBuffer("bad/ib", {0, 1, 2});
        // The batch uses both buffers exactly to their ends: three indices from 0, and vertices 0
        // to 2. Moving the index start to 1 or the vertex end to 3 is thus enough to step outside.
        batch = b.addBatch("bad/batch", vb, ib, 0, 3, 0, 2);
        mesh = b.addMesh("bad/mesh");
        shape = b.addShape(mesh, "bad/shape", state, batch);
        tree = b.addTree("bad/tree");
        root = b.addNode(tree, "bad/root", nullptr, mesh);
        b.fillLists();
    }
};

// Runs a shell command and returns what it printed to standard output. A failing command adds
// "exit" and its status to the text, so the caller checks one string for both. If the pipe cannot
// be opened the text is empty, and searches for expected lines fail.
std::string run(const std::string& command)
{
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    char line[1024];
    // fgets returns at most 1023 characters at a time. The pieces are appended as they come, so a
    // longer line is put together again.
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        text += line;
    const int status = pclose(pipe);
    // This is the wait status as pclose returns it, not the plain exit code: on Linux a script
    // that ends with code 1 gives "exit 256".
    return text + (status == 0 ? "" : "exit " + std::to_string(status));
}

} // namespace

TEST_F(TopazDatabase, FixturesRestoreWholeAndBindTheirChunks)
{
    const Bytes file = modelfixture::skinnedStrip();
    topaz::Database* db = topaz::Database::createFromMemory(file.data(), std::uint32_t(file.size()), false);
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->getFullName(), "strip");
    ASSERT_EQ(db->getVertexBufferNumber(), 1u);
    const auto* vb = db->_vertexBuffer.getAs<topaz::VertexBuffer>(0);
    const topaz::ChunkEntry* chunk = db->getChunkHeader()->findChunk("strip/vertices.vb");
    ASSERT_NE(chunk, nullptr);
    // The buffer points straight into the file's bytes and has no copy of them, so file must stay
    // alive and unmoved until the database is released.
    EXPECT_EQ(vb->_chunkData, file.data() + chunk->getOffset());
    EXPECT_EQ(vb->_chunkOffset, chunk->getOffset());
    const auto* tree = db->_tree.getAs<topaz::Tree>(0);
    EXPECT_EQ(tree->findNode("strip/joint1")->_blendIndex, 1);
    EXPECT_EQ(tree->findNode("strip/none"), nullptr);
    const auto* shape = db->_mesh.getAs<topaz::Mesh>(0)->getShape(0);
    // The position in this list and a node's _blendIndex agree: strip/joint1 is target 1 here and
    // has blend index 1 above.
    ASSERT_EQ(shape->_blendTargetName.getCount(), 2);
    EXPECT_STREQ(shape->_blendTargetName[1].c_str(), "strip/joint1");
    db->release();
    // The dump tool's text of the same file.
    const std::string text = modelfixture::dumpModel(file);
    // The vertex chunk's line stops after "offset ", which keeps the check free of the actual
    // position in the file. The other lines are compared up to their line end, so an extra value
    // at the end would be noticed.
    for (const char* line : {"chunks 4\n", "chunk 2 strip/vertices.vb offset ",
                             "  shape strip/shape state strip/state batch strip/batch flag 0x2 targets strip/root strip/joint1\n",
                             "  node strip/joint1 parent strip/root mesh - joint 1\n",
                             "declaration strip/layout size 24 elements 0/2/0 5/1/0 2/0/0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The first 200 bytes are a file cut off in the middle. The dump has to answer with an error
    // text instead of a listing.
    EXPECT_NE(modelfixture::dumpModel(Bytes(file.begin(), file.begin() + 200)).find("error:"), std::string::npos);
}

// The writer's files as the independent reader sees them: the container and
// the stream's class table, and each chunk where the C++ reader finds it.
TEST_F(TopazDatabase, IndependentReaderAgreesWithTheFixtures)
{
    const std::filesystem::path dir = ms_test::scratchFolder() / "topaz_fixtures";
    std::filesystem::create_directories(dir);
    const std::string script = std::string(MS_SOURCE_DIR) + "/tools/modelfixture/tpodump.py";
    const std::pair<const char*, Bytes> files[] = {{"quad", modelfixture::texturedQuad()},
                                                   {"strip", modelfixture::skinnedStrip()},
                                                   {"billboards", modelfixture::billboardBatch()},
                                                   {"shareB", modelfixture::sharedImageB()}};
    // Each fixture goes two ways: to disk for the Python script, and from memory into ChunkHeader.
    // The two results are then compared line by line.
    for (const auto& [name, bytes] : files) {
        const std::string path = (dir / (std::string(name) + ".tpo")).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const std::string text = run("python3 " + script + " " + path);
        // A script that failed makes the later comparisons pointless, so these two checks end the
        // test and print the script's text.
        ASSERT_EQ(text.find("error"), std::string::npos) << text;
        ASSERT_EQ(text.find("exit"), std::string::npos) << text;
        topaz::ChunkHeader header;
        ASSERT_TRUE(header.createFromMemory(bytes.data(), std::uint32_t(bytes.size()), false));
        for (std::uint32_t i = 0; i < header.getChunkNumber(); ++i) {
            const topaz::ChunkEntry* e = header.getChunk(i);
            // The space after the size closes the number. Without it, an expected size of 12 would
            // also match a printed 128.
            const std::string line = "chunk " + std::to_string(i) + " " + e->getName() + " offset " +
                                     std::to_string(e->getOffset()) + " size " + std::to_string(e->getSize()) + " ";
            EXPECT_NE(text.find(line), std::string::npos) << line;
        }
        // These lines come from the class table inside the stream. Flag 1 marks a required field.
        // The size is the stored size: 2 for an object reference such as _indexBuffer, which is
        // one 16-bit word, and 0 for a field whose data carries its own length, such as
        // _blendTargetName.
        for (const char* line : {"class topaz::Shape field _sortDistanceOffset flags 0 size 4\n",
                                 "class topaz::Shape field _blendTargetName flags 1 size 0\n",
                                 "class topaz::Shape field _meshBindMatrix flags 0 size 48\n",
                                 "class topaz::State field _transparentDoubleSide flags 0 size 1\n",
                                 "class topaz::State field _cullMode flags 1 size 4\n",
                                 "class topaz::Batch field _indexNumber flags 0 size 4\n",
                                 "class topaz::Batch field _indexBuffer flags 1 size 2\n",
                                 "class topaz::VertexBuffer field _billboardType flags 0 size 4\n",
                                 "class topaz::Node field _mtxWorldInv flags 1 size 48\n",
                                 "class topaz::Resource field _userParameter flags 0 size 0\n"})
            EXPECT_NE(text.find(line), std::string::npos) << name << ": " << line;
        EXPECT_NE(text.find("fits chunk"), std::string::npos) << text;
        if (std::string(name) == "strip") {
            EXPECT_NE(text.find("_blendTargetName = ['strip/root', 'strip/joint1']"), std::string::npos) << text;
        }
        if (std::string(name) == "billboards") {
            EXPECT_NE(text.find("_billboardType = 1\n"), std::string::npos) << text;
        }
    }
    // The reader refuses a chunk that runs past the file.
    Bytes cut = modelfixture::texturedQuad();
    // One missing byte is enough: a chunk that reached the end of the file now ends one byte
    // behind it.
    cut.resize(cut.size() - 1);
    const std::string path = (dir / "cut.tpo").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(cut.data(), 1, cut.size(), f);
    std::fclose(f);
    EXPECT_NE(run("python3 " + script + " " + path).find("runs past the file"), std::string::npos);
}

TEST_F(TopazDatabase, BadFilesAreRefusedWithAReport)
{
    // Each case breaks one rule of a model that otherwise loads, so a refusal can be traced to
    // that change. The numbers sit just past the limit where there is one: 37 bytes for 36, 4
    // indices for 3.
    struct Case {
        const char* what;
        std::function<void(Quad&)> change;
    } cases[] = {
        {"vertex data larger than its chunk", [](Quad& q) { q.vb->_dataSize = 37; }},
        {"index count past its chunk", [](Quad& q) { q.ib->_indexNumber = 4; }},
        {"image larger than its chunk", [](Quad& q) { q.image->_dataSize += 1; }},
        {"a chunk name no chunk has", [](Quad& q) { q.vb->_chunkFileName = "missing"; }},
        {"a texture without image", [](Quad& q) { q.texture->_image = nullptr; }},
        {"a tree without nodes", [](Quad& q) { q.tree->_node.resize(0); }},
        {"a node that is its own child", [](Quad& q) { q.root->_child = q.root; }},
        {"a shape without batch", [](Quad& q) { q.shape->_batch = nullptr; }},
        {"257 blend targets", [](Quad& q) { q.shape->_blendTargetName.resize(257); }},
        {"indices past the index buffer", [](Quad& q) { q.batch->_indexStart = 1; }},
        {"a vertex past the vertex buffer", [](Quad& q) { q.batch->_endNumber = 3; }},
        {"a batch without vertex buffer", [](Quad& q) { q.batch->_vertexBufferList.resize(0); }},
        {"a batch without index buffer", [](Quad& q) { q.batch->_indexBuffer = nullptr; }},
        {"too many joints", [](Quad& q) { q.tree->_blendTargetNumber = 70000; }},
        {"a billboard buffer of stride 0",
         [](Quad& q) {
             // Both values are set together, so the zero stride is tested on a buffer that is
             // marked as billboards.
             q.vb->_billboardType = topaz::kBT_CAMERA;
             q.vb->_stride = 0;
         }},
        {"a parameter without value",
         [](Quad& q) {
             q.state->createUserParameters(1);
             q.state->getUserParameter(0)->_name = "p";
             // A stored reference needs its target in the database, so the new parameter is handed
             // to the builder too. Its value is left unset, which is what the case is about.
             q.b.keep(q.state->getUserParameter(0));
         }},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps the changes from adding up.
        Quad quad;
        c.change(quad);
        const Bytes file = quad.b.file();
        // The capture starts after the file has been written, so a message from building the model
        // cannot pass for the loader's report.
        oreUtil::LogCapture log;
        topaz::Database* db = topaz::Database::createFromMemory(file.data(), std::uint32_t(file.size()), false);
        EXPECT_EQ(db, nullptr) << c.what;
        // The check asks for the prefix of the report and leaves its wording free.
        EXPECT_TRUE(log.logger.saw("[oreModelFileFormat] ")) << c.what;
        if (db != nullptr)
            db->release();
    }
    // Unchanged, the same model loads; a root of another class does not.
    Quad quad;
    // The control for the cases above: if the unchanged model were refused as well, their refusals
    // would prove nothing.
    const Bytes good = quad.b.file();
    topaz::Database* db = topaz::Database::createFromMemory(good.data(), std::uint32_t(good.size()), false);
    ASSERT_NE(db, nullptr);
    db->release();
    // Container and object stream are both well formed here, but the root object is an Image where
    // a Database is expected. The loader has to check the class of the root before using it.
    obsidian::StreamWriter writer;
    writer.create<topaz::Image>();
    const Bytes wrong = modelfixture::writeContainer({modelfixture::Chunk{"database", writer.bytes()}});
    EXPECT_EQ(topaz::Database::createFromMemory(wrong.data(), std::uint32_t(wrong.size()), false), nullptr);
    // No data and a length of zero give a null result, like any other refused input.
    EXPECT_EQ(topaz::Database::createFromMemory(nullptr, 0, false), nullptr);
}
