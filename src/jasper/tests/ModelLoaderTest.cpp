// The model loaders without a device: the fixtures whole and in pieces, local and shared; bad files, reads that fail, skinning faults.
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/BillBoardShape.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Database.h"
#include "modeldata/Enums.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "objects/ObjectSystem.h"

using jasper::resource::ModelLoader;
using jasper::scene::element::SceneTree;
using jasper::scene::element::Shape;
using jasper_test::MemoryFile;
using modelfixture::Bytes;

namespace {

// The object system and the null graphics device.
struct ObjectSystem {
    // Member order matters: the object system is constructed before the device and destroyed after
    // it.
    jasper_test::ObjectSystemRun objects;
    jasper_test::StartedDevice device;
};

// Images read whole windows, which may run past the end of the file.
MemoryFile fileOf(const Bytes& bytes, bool padTail = true)
{
    MemoryFile file;
    file.bytes = bytes;
    // Tests of truncated files pass false, so that a read past the end really comes up short
    // instead of being filled out.
    file.padTail = padTail;
    return file;
}

// The two piecewise ways differ in the last argument of ModelLoader::load, which asks for the data
// during the call itself.
enum class Read { kWhole, kInPieces, kInPiecesWithData };

// Loads file into loader; in pieces the image data arrive over frames.
bool load(ModelLoader& loader, MemoryFile& file, Read read, jasper_test::RendererLists& lists)
{
    // A whole file needs no frames: the loader is complete when this call returns, and lists is
    // not touched.
    if (read == Read::kWhole)
        return loader.createFromMemory(file.bytes.data(), std::uint32_t(file.bytes.size()), false);
    if (!loader.load(&MemoryFile::read, &file, read == Read::kInPiecesWithData)) {
        ADD_FAILURE() << "load failed";
        return false;
    }
    // After load succeeds, the remaining work is spread over frames. Waiting stops at state 2 or
    // after 50 frames, and only state 2 counts as success, so a stalled load fails the caller's
    // assertion instead of hanging. The loader keeps reading through &file meanwhile, so callers
    // declare the file before the loader.
    loader.markPending();
    for (int frame = 0; frame < 50 && loader.getPendingState() != 2; ++frame)
        lists.frame();
    return loader.getPendingState() == 2;
}

const char* name(Read read)
{
    return read == Read::kWhole ? "whole" : read == Read::kInPieces ? "in pieces" : "in pieces with data";
}

} // namespace

// Checks what is built, not how it looks: each block loads one fixture, inspects the objects made
// from it and deletes them before the loader finishes. All six combinations must give the same
// structure, apart from where the resources are registered.
TEST(ModelLoader, FixturesBuildWholeAndInPiecesLocalAndShared)
{
    ObjectSystem objects;
    for (bool local : {true, false})
        for (Read read : {Read::kWhole, Read::kInPieces, Read::kInPiecesWithData}) {
            SCOPED_TRACE(std::string(local ? "local " : "shared ") + name(read));
            jasper_test::RendererLists lists;
            jasper_test::LogCapture log;
            {
                MemoryFile quad = fileOf(modelfixture::texturedQuad());
                ModelLoader loader;
                loader.setLocalResource(local);
                ASSERT_TRUE(load(loader, quad, read, lists)) << ::testing::PrintToString(log.logger.messages);
                EXPECT_EQ(loader.getMeshNumber(), 1u);
                EXPECT_STREQ(loader.getTreeName(0), "quad/tree");
                jasper::resource::Texture* texture = loader.getTexture(0);
                ASSERT_NE(texture, nullptr);
                // The texture must point to the very image object the loader holds, not to an
                // equal copy.
                EXPECT_EQ(texture->getImage(), loader.getImage(0));
                EXPECT_EQ(texture->getMinFilter(), jasper::resource::Texture::kPoint);
                EXPECT_EQ(texture->getAddressU(), jasper::resource::Texture::kClamp);
                SceneTree* tree = loader.createSceneTree(0u);
                ASSERT_NE(tree, nullptr);
                ASSERT_EQ(tree->getMeshNumber(), 1u);
                Shape* shape = tree->getMesh(0)->getShape(0);
                ASSERT_TRUE(Shape::isGeometryShape(shape));
                EXPECT_NE(shape->getBatch(), nullptr);
                // The whole && expression is compared with local. A local batch must be known to
                // the loader and absent from the manager. For a shared one the expression must be
                // false, which a batch registered in the manager satisfies.
                EXPECT_EQ(local, loader.findBatch("quad/batch") != nullptr &&
                                     jasper::resource::ResourceManager::getInstance()->findIndexedBatch("quad/batch") ==
                                         nullptr);
                tree->deleteLater();
                loader.finish();
            }
            {
                MemoryFile strip = fileOf(modelfixture::skinnedStrip());
                ModelLoader loader;
                loader.setLocalResource(local);
                ASSERT_TRUE(load(loader, strip, read, lists));
                SceneTree* tree = loader.createSceneTree("strip/tree");
                ASSERT_NE(tree, nullptr);
                EXPECT_TRUE(tree->isFixed()); // nodes, blend array and runs in one block
                EXPECT_EQ(tree->getBlendArraySize(), 2u);
                ASSERT_EQ(tree->getMeshNumber(), 1u);
                Shape* shape = tree->getMesh(0)->getShape(0);
                // The type is asserted before the static_cast below, which does no check of its
                // own.
                ASSERT_TRUE(Shape::isSkinningShape(shape));
                EXPECT_TRUE(shape->hasFlag(Shape::kFlagSkinning));
                auto* skin = static_cast<jasper::scene::element::SkinningShape*>(shape);
                // A run is a stretch of consecutive blend slots, kept as its first slot and a
                // length. Bones in slots 0 and 1 therefore collapse into start 0, count 2.
                ASSERT_EQ(skin->getRunNumber(), 1u); // slots 0 and 1: one run
                EXPECT_EQ(skin->getRuns()[0].start, 0u);
                EXPECT_EQ(skin->getRuns()[0].count, 2u);
                EXPECT_TRUE(skin->isRunInTreeBuffer());
                ASSERT_EQ(tree->getSkinningEntries().size(), 1u);
                tree->deleteLater();
                loader.finish();
            }
            {
                MemoryFile billboards = fileOf(modelfixture::billboardBatch());
                ModelLoader loader;
                loader.setLocalResource(local);
                ASSERT_TRUE(load(loader, billboards, read, lists));
                // The mesh is made on its own, without a tree, so the test deletes it directly
                // instead of through a tree.
                jasper::scene::element::Mesh* mesh = loader.createMesh("billboards/mesh");
                ASSERT_NE(mesh, nullptr);
                ASSERT_EQ(mesh->getShapeNumber(), 1u);
                Shape* shape = mesh->getShape(0);
                ASSERT_EQ(shape->getTypeTag(), jasper::scene::element::BillBoardShape::kTypeTag);
                auto* bb = static_cast<jasper::scene::element::BillBoardShape*>(shape);
                const jasper::scene::element::BillBoardState& state = bb->getState(0);
                // Two views make 1 the last valid index for the position and size queries below.
                // The tolerance there allows for float rounding in the stored coordinates.
                ASSERT_EQ(state.ViewNum, 2u);
                EXPECT_EQ(bb->getFormat(), jasper::scene::element::BBVertexFormat_PCT);
                // Quad 1: centre (0.5, 0), 0.4 × 0.4, the green texel's quarter.
                const agate::Vector3 centre = bb->getPosition(1);
                EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
                EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
                float width = 0, height = 0;
                bb->getSize(1, &width, &height);
                EXPECT_NEAR(width, 0.4f, 1e-6f);
                EXPECT_NEAR(height, 0.4f, 1e-6f);
                mesh->deleteLater();
                loader.finish();
            }
            // The frame lets the deferred deletions of the three blocks run before the log is
            // read, so a message raised during clean-up also fails the test.
            lists.frame();
            for (const std::string& m : log.logger.messages)
                ADD_FAILURE() << m;
        }
}

// Both loaders stay alive together, and the first is complete before the second starts, so the
// image can be found by its file name. Shared mode must yield one object and local mode two.
TEST(ModelLoader, SharedModelsShareAnImageByFileName)
{
    ObjectSystem objects;
    for (bool local : {false, true}) {
        jasper_test::RendererLists lists;
        MemoryFile a = fileOf(modelfixture::sharedImageA());
        MemoryFile b = fileOf(modelfixture::sharedImageB());
        ModelLoader first, second;
        first.setLocalResource(local);
        second.setLocalResource(local);
        ASSERT_TRUE(load(first, a, Read::kWhole, lists));
        ASSERT_TRUE(load(second, b, Read::kInPieces, lists));
        jasper::resource::Image* image = first.getImage(0);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(second.getTexture(0), nullptr);
        // The pointer comparison gives a bool, which must be the opposite of local. The file name
        // checked next is the same in both modes, so in local mode two distinct images carry one
        // name.
        EXPECT_EQ(second.getTexture(0)->getImage() == image, !local);
        EXPECT_STREQ(second.getTexture(0)->getImage()->getFileName(), "shared.dds");
        // Finished in reverse order of loading, since the second model may be using the first
        // one's image.
        second.finish();
        first.finish();
        lists.frame();
    }
}

// A truncated file or one whose reads never complete fails its load at
// once, and nothing of it stays registered.
TEST(ModelLoader, ReadsThatFailEndTheLoad)
{
    ObjectSystem objects;
    jasper_test::RendererLists lists;
    const Bytes whole = modelfixture::texturedQuad();
    jasper::resource::ResourceManager* manager = jasper::resource::ResourceManager::getInstance();
    topaz::ChunkHeader header;
    // The intact header is parsed only to find where the image and vertex chunks start, so the
    // cuts can be placed inside them whatever the fixture's layout.
    ASSERT_TRUE(header.createFromMemory(whole.data(), std::uint32_t(whole.size()), false));
    const std::size_t image = header.findChunk("quad/image.dds")->getOffset();
    const std::size_t vertices = header.findChunk("quad/vertices.vb")->getOffset();
    // Each case keeps a prefix of the file. A cut at image + 10 leaves ten bytes of the image
    // chunk, so the failure comes only once building reaches that image. The vertex case alone
    // sets loadData, so that load itself has to read the vertices.
    struct Case {
        const char* what;
        std::size_t keep; // bytes of the file kept
        bool neverReady;
        bool loadData;
    } cases[] = {
        {"cut in the header", 100, false, false},
        {"cut in the table", 1000, false, false},
        {"cut in chunk 0", 4000, false, false},
        {"cut in the image, read while building", image + 10, false, false},
        {"cut in the vertex data", vertices + 10, false, true},
        {"never ready", whole.size(), true, false},
    };
    for (const Case& c : cases) {
        jasper_test::LogCapture log;
        // Tail padding is off here; with it on, a read beyond the cut would be filled out and
        // would not fail.
        MemoryFile file = fileOf(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(c.keep)), false);
        file.neverReady = c.neverReady;
        ModelLoader loader;
        // Three attempts bound the retries, so the never-ready case gives up. The limit of 60
        // reads below confirms that no case keeps polling.
        loader.setReadAttempts(3);
        EXPECT_FALSE(loader.load(&MemoryFile::read, &file, c.loadData)) << c.what;
        EXPECT_LE(file.reads, 60u) << c.what;
        // A failed load must undo what it had already made: the database is gone and none of the
        // fixture's names can be found in the manager.
        EXPECT_EQ(loader.getDatabase(), nullptr) << c.what;
        EXPECT_EQ(manager->findImage("quad/image"), nullptr) << c.what;
        EXPECT_EQ(manager->findTexture("quad/texture"), nullptr) << c.what;
        EXPECT_EQ(manager->findIndexedBatch("quad/batch"), nullptr) << c.what;
        // Unlike the fixture tests, silence is the fault here: each failure has to leave at least
        // one message.
        EXPECT_FALSE(log.logger.messages.empty()) << c.what;
        lists.frame();
    }
    // The bad records of a whole file are refused the same way.
    Bytes bad = whole;
    // Only this byte changes while the size stays right, so the refusal has to come from checking
    // the value, not from running out of data.
    bad[4] = 0xFF; // chunk count
    ModelLoader loader;
    jasper_test::LogCapture log;
    EXPECT_FALSE(loader.createFromMemory(bad.data(), std::uint32_t(bad.size()), true));
    EXPECT_FALSE(log.logger.messages.empty());
    lists.frame();
}

// A joint whose blend index lies past the blend targets is no bone, and the
// shapes that name it use slot 0; a name without a node uses slot 0 too.
TEST(ModelLoader, BlendIndexPastTheTargetsBecomesNoBone)
{
    ObjectSystem objects;
    jasper_test::RendererLists lists;
    modelfixture::ModelBuilder b("skin");
    topaz::Image* image = b.addImage("skin/image", "skin.dds", modelfixture::makeDds(1, 1, {0}), 1, 1);
    topaz::State* state = b.addState("skin/state", "s", {b.addTexture("skin/texture", image, "base")});
    topaz::VertexDeclaration* d = b.addDeclaration("skin/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}});
    // Nine zero floats make three vertices of 12 bytes, matching the FLOAT3 position and the
    // stride. The geometry is never drawn, so its values do not matter.
    const float vertices[9] = {};
    topaz::VertexBuffer* vb = b.addVertexBuffer("skin/vb", d, vertices, sizeof vertices, 12);
    topaz::Batch* batch = b.addBatch("skin/batch", vb, b.addIndexBuffer("skin/ib", {0, 1, 2}), 0, 3, 0, 2);
    topaz::Mesh* mesh = b.addMesh("skin/mesh");
    // The three names cover the three outcomes: skin/root has a usable index, skin/far one that is
    // too large, and skin/nowhere matches no node.
    b.addShape(mesh, "skin/shape", state, batch, 0x2, {"skin/root", "skin/far", "skin/nowhere"});
    b.addShape(mesh, "skin/flat", state, batch, 0x2); // skinned flag without targets
    // With two blend targets the valid indices are 0 and 1, so the root's 1 is the last that fits
    // and the 5 given to skin/far is out of range.
    topaz::Tree* tree = b.addTree("skin/tree", 2);
    topaz::Node* root = b.addNode(tree, "skin/root", nullptr, nullptr, 1);
    b.addNode(tree, "skin/far", root, nullptr, 5);
    b.addNode(tree, "skin/mesh", root, mesh);
    const Bytes file = b.file();

    jasper_test::LogCapture log;
    ModelLoader loader;
    // The faults do not stop the load: the model and its tree are still built, and the faults show
    // up as log messages and corrected values.
    ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    SceneTree* built = loader.createSceneTree(0u);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(log.logger.saw("blend index 5 past the 2 blend targets."));
    EXPECT_TRUE(log.logger.saw("blend target not found."));
    EXPECT_TRUE(log.logger.saw("[oreGfx] invalid shape flag."));
    auto* far = static_cast<jasper::scene::element::SceneNode*>(built->findNodeByFullName("skin/far"));
    ASSERT_NE(far, nullptr);
    // The value -1 marks a node that is no bone; the bad 5 is not kept or clamped to 1.
    EXPECT_EQ(far->getBlendIndex(), -1);
    auto* skin = static_cast<jasper::scene::element::SkinningShape*>(built->getMesh(0)->getShape(0));
    // Slots 1, 0, 0: runs (1, 1), (0, 1), (0, 1).
    ASSERT_EQ(skin->getRunNumber(), 3u);
    EXPECT_EQ(skin->getRuns()[0].start, 1u);
    EXPECT_EQ(skin->getRuns()[1].start, 0u);
    EXPECT_EQ(skin->getRuns()[2].start, 0u);
    Shape* flat = built->getMesh(0)->getShape(1);
    // Without targets the shape falls back to plain geometry, and its skinning flag is cleared
    // along with the type.
    EXPECT_TRUE(Shape::isGeometryShape(flat));
    EXPECT_FALSE(flat->hasFlag(Shape::kFlagSkinning));
    // The runs read slots 1, 0 and 0, all below the array size of 2, and fill three palette
    // entries.
    built->update(); // the palette copy stays inside both arrays
    built->deleteLater();
    loader.finish();
    lists.frame();
}

// The database operations the shading layer extends a model with before it is built.
TEST(ModelLoader, RecordListsAreFoundAndReplaced)
{
    ObjectSystem objects;
    jasper_test::RendererLists lists;
    const Bytes file = modelfixture::texturedQuad();
    ModelLoader loader;
    ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    topaz::Database* db = loader.getDatabase();
    EXPECT_NE(ModelLoader::findStateRecord(db, "quad/state"), nullptr);
    EXPECT_NE(ModelLoader::findBatchRecord(db, "quad/batch"), nullptr);
    // An unknown name gives null, and so does a null database on the next line, so callers may
    // chain lookups without checking first.
    EXPECT_EQ(ModelLoader::findTreeRecord(db, "quad/none"), nullptr);
    EXPECT_EQ(ModelLoader::findStateRecord(nullptr, "quad/state"), nullptr);
    ModelLoader::allocateStates(db, 3);
    // Allocation replaces the list instead of extending it: the count is exactly 3, not 4, and the
    // fixture's own state can no longer be found.
    EXPECT_EQ(db->getStateNumber(), 3u);
    EXPECT_EQ(ModelLoader::findStateRecord(db, "quad/state"), nullptr);
    // The lookup must give the first entry of the new list. The cast brings both sides to the base
    // type, so the pointers can be compared.
    EXPECT_EQ(static_cast<obsidian::Object*>(ModelLoader::findStateRecord(db, "")), db->_state.get(0)); // new records have empty names
    loader.finish();
    lists.frame();
}
