// Scene trees, meshes and shapes: node-list order, world updates, mesh matrices, skinning runs, bounds, batch hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/Batch.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"

using agate::Matrix34;
using jasper::scene::element::GeometryShape;
using jasper::scene::element::Mesh;
using jasper::scene::element::MeshNode;
using jasper::scene::element::SceneNode;
using jasper::scene::element::SceneTree;
using jasper::scene::element::SkinningShape;
using jasper_test::LogCapture;
using jasper_test::RendererLists;

namespace {

// Builds an identity matrix with the offset in column 3. Meshes expose the same matrix as a flat
// array of four values per row, so x is m[3] and y is m[7] in the checks on them.
Matrix34 translation(float x, float y, float z)
{
    Matrix34 m = Matrix34::identity();
    m(0, 3) = x, m(1, 3) = y, m(2, 3) = z;
    return m;
}

// Gives a node the full name "root/" plus its name, with the bare name as the short one, and
// returns it with its own type so that calls can be nested in addChild() without a cast.
template <class N>
N* named(const char* name, N* node)
{
    node->setNames((std::string("root/") + name).c_str(), name);
    return node;
}

SceneNode* named(const char* name)
{
    return named(name, new SceneNode);
}

// Walks the node list from the root through getNext() and joins the short names, so one-letter
// names give the order as a single string. A tree without a root gives an empty string.
std::string listOrder(const SceneTree& tree)
{
    std::string order;
    for (jasper::tree::Node* n = tree.getRoot(); n != nullptr; n = n->getNext())
        order += n->getName();
    return order;
}

// The size is the full extent, not half of it: centre -10 with size 2 spans -11 to -9.
void setBox(jasper::scene::element::Shape* shape, float cx, float cy, float cz, float sx, float sy, float sz)
{
    const float c[3] = {cx, cy, cz}, s[3] = {sx, sy, sz};
    shape->setBoundingBoxCenter(c);
    shape->setBoundingBoxSize(s);
}

} // namespace

TEST(SceneTree, NodeListFollowsDepthFirstAttachOrder)
{
    RendererLists lists;
    SceneTree tree;
    SceneNode* a = named("a");
    tree.setRoot(a);
    SceneNode *b = named("b"), *c = named("c"), *d = named("d"), *e = named("e");
    a->addChild(b);
    b->addChild(c);
    a->addChild(d); // sibling of b, after b's subtree
    d->addSibling(e);
    EXPECT_EQ(listOrder(tree), "abcde");
    // getLastNode() runs on through the later siblings of b and their subtrees, so the answer is e
    // and not c, the last node of b's own subtree.
    EXPECT_EQ(jasper::tree::Node::getLastNode(b), e);
    EXPECT_EQ(d->getPrevSibling(), b);
    EXPECT_EQ(e->getParent(), a);

    // Removing d takes e (the siblings after it) out of the tree as well.
    d->remove();
    EXPECT_EQ(listOrder(tree), "abc");
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(e->getParent(), nullptr);
    // The tree no longer reaches these two nodes, and they have no parent left, so each is deleted
    // by the test itself.
    d->deleteLater();
    e->deleteLater();
    lists.frame();
}

TEST(SceneTree, NamesFindTheLaterFullNameAndEveryNodeOfAName)
{
    RendererLists lists;
    SceneTree tree;
    SceneNode* root = named("root");
    tree.setRoot(root);
    SceneNode* first = new SceneNode;
    first->setNames("same", "joint");
    SceneNode* second = new SceneNode;
    second->setNames("same", "joint");
    root->addChild(first);
    root->addChild(second);
    // The name lookups below work on a map, which is rebuilt here after the last node has been
    // attached.
    tree.updateNodeMap();
    EXPECT_EQ(tree.getNodeNumber(), 2u); // two full names: "root/root" and "same"
    // When two nodes share a full name, the one later in the list takes the place of the earlier
    // one.
    EXPECT_EQ(tree.findNodeByFullName("same"), second);
    std::vector<jasper::tree::Node*> found;
    // findNode() starts a search that the tree remembers, and findNextNode() continues it until it
    // returns null. Both nodes turn up in list order, since the short name is not reduced to one
    // node as the full name is.
    for (jasper::tree::Node* n = tree.findNode("joint"); n != nullptr; n = tree.findNextNode())
        found.push_back(n);
    EXPECT_EQ(found, (std::vector<jasper::tree::Node*>{first, second}));
    EXPECT_EQ(tree.findNode("nothing"), nullptr);
    // A search that found nothing leaves nothing to continue, so the matches of the earlier search
    // for "joint" do not reappear.
    EXPECT_EQ(tree.findNextNode(), nullptr);
}

TEST(SceneTree, OnlyChangedNodesAndTheirSubtreesAreRecomputed)
{
    RendererLists lists;
    SceneTree tree;
    SceneNode* root = named("root");
    tree.setRoot(root);
    SceneNode *inner = named("inner"), *leaf = named("leaf"), *other = named("other");
    root->addChild(inner);
    inner->addChild(leaf);
    root->addChild(other);
    inner->setMatrix(translation(1, 0, 0));
    leaf->setMatrix(translation(0, 2, 0));
    // The arrays are built once the hierarchy is complete. The later updates in this test change
    // only matrices and do not need it again.
    tree.updateArrays();
    tree.update();
    // The leaf's world combines the parent's x of 1 with its own y of 2.
    EXPECT_FLOAT_EQ(leaf->getWorldMatrix()(0, 3), 1);
    EXPECT_FLOAT_EQ(leaf->getWorldMatrix()(1, 3), 2);

    // The changed flags stay set until cleared, so they are reset here to show only what the next
    // update touches.
    for (SceneNode* n : {root, inner, leaf, other})
        n->clearWorldChanged();
    leaf->setMatrix(translation(0, 3, 0));
    tree.update();
    EXPECT_TRUE(leaf->isWorldChanged());
    EXPECT_FALSE(inner->isWorldChanged());
    EXPECT_FALSE(other->isWorldChanged());
    EXPECT_FLOAT_EQ(leaf->getWorldMatrix()(1, 3), 3);

    // Only the leaf was marked by the last update, so it is the only flag to clear.
    leaf->clearWorldChanged();
    inner->setMatrix(translation(5, 0, 0));
    tree.update();
    EXPECT_TRUE(inner->isWorldChanged());
    EXPECT_TRUE(leaf->isWorldChanged());
    EXPECT_FALSE(other->isWorldChanged());
    // The leaf's own matrix was not touched; its x moves to 5 only because its parent moved.
    EXPECT_FLOAT_EQ(leaf->getWorldMatrix()(0, 3), 5);

    // A world written directly is kept and its children follow it.
    inner->setWorldMatrix(translation(0, 0, 7));
    tree.updateWithDirect();
    EXPECT_FLOAT_EQ(inner->getWorldMatrix()(2, 3), 7);
    EXPECT_FLOAT_EQ(leaf->getWorldMatrix()(2, 3), 7);
    EXPECT_FLOAT_EQ(leaf->getWorldMatrix()(1, 3), 3);
}

TEST(SceneTree, MeshNodesPushTheirWorldOnlyAfterAChange)
{
    RendererLists lists;
    SceneTree tree;
    SceneTree empty;
    empty.update(); // no root: still syncs
    SceneNode* root = named("root");
    tree.setRoot(root);
    Mesh* meshA = new Mesh;
    Mesh* meshB = new Mesh;
    MeshNode* a = named("a", new MeshNode(meshA));
    MeshNode* b = named("b", new MeshNode(meshB));
    root->addChild(a);
    root->addChild(b);
    a->setMatrix(translation(1, 0, 0));
    tree.updateArrays();
    ASSERT_EQ(tree.getMeshNumber(), 2u);
    // Meshes are numbered in the order in which their nodes were attached.
    EXPECT_EQ(tree.getMesh(0), meshA);
    EXPECT_EQ(tree.getMesh(1), meshB);
    tree.update();
    EXPECT_FLOAT_EQ(meshA->getWorldMatrix().get()->m[3], 1);

    // Nothing changed: a mesh matrix written from elsewhere stays.
    meshA->setWorldMatrix(translation(9, 9, 9));
    tree.update();
    EXPECT_FLOAT_EQ(meshA->getWorldMatrix().get()->m[3], 9);
    // The tree's placement pushes every mesh once.
    tree.setMatrix(translation(0, 10, 0));
    tree.update();
    // The push replaces the foreign 9 with the node's x of 1, and the tree's y of 10 is added on
    // top. The second mesh gets it as well, though its node was never given a matrix.
    EXPECT_FLOAT_EQ(meshA->getWorldMatrix().get()->m[3], 1);
    EXPECT_FLOAT_EQ(meshA->getWorldMatrix().get()->m[7], 10);
    EXPECT_FLOAT_EQ(meshB->getWorldMatrix().get()->m[7], 10);

    LogCapture log;
    // With two meshes, index 2 is the first invalid one: it is reported and answered with null.
    EXPECT_EQ(tree.getMesh(2), nullptr);
    EXPECT_TRUE(log.logger.saw("index < (u32)_pMeshArray.size()"));
}

TEST(SceneTree, FixedTreeReportsARootChangeAndStillTakesIt)
{
    RendererLists lists;
    LogCapture log;
    SceneTree tree;
    tree.allocateBuffer(64);
    tree.setRoot(named("old"));
    tree.updateNodeMap();
    tree.setRoot(named("new"));
    // Replacing the root logs both messages, yet the new root is in place afterwards, so the log
    // is a report and not a refusal.
    EXPECT_TRUE(log.logger.saw("not allowed to change root. tree is fixed."));
    EXPECT_TRUE(log.logger.saw("not allowed to release. tree is fixed."));
    EXPECT_STREQ(tree.getRoot()->getName(), "new");
    // The buffer hands out only what it holds.
    EXPECT_NE(tree.allocateFromBuffer(60), nullptr);
    // After 60 of the 64 bytes only 4 are left, so a request for 8 gets null and a log entry.
    EXPECT_EQ(tree.allocateFromBuffer(8), nullptr);
    EXPECT_TRUE(log.logger.saw("out of range."));
}

TEST(SkinningShape, RunsJoinConsecutiveBones)
{
    // A run is a start index and a count, and it grows while the next bone is exactly one higher.
    // The bones keep their given order: in {3, 2, 3} the step from 3 to 2 ends the first run, then
    // 2 and 3 join, and bone 3 appears in both runs.
    struct Case {
        std::vector<std::uint32_t> bones;
        std::vector<SkinningShape::Run> runs;
    } cases[] = {
        {{4, 5, 6, 9, 10}, {{4, 3}, {9, 2}}},
        {{7}, {{7, 1}}},
        {{3, 2, 3}, {{3, 1}, {2, 2}}},
    };
    RendererLists lists;
    for (const Case& c : cases) {
        SceneTree tree;
        // The blend array must cover the highest bone used, which is 10 here, because buildRuns()
        // reports an index outside it as invalid.
        tree.createBlendArray(16);
        const std::uint32_t size = SkinningShape::getRunsSize(c.bones.data(), std::uint32_t(c.bones.size()));
        // Each run takes 8 bytes, so the two runs of the first case need 16.
        EXPECT_EQ(size, 8 * c.runs.size());
        tree.allocateBuffer(0); // a tree without a run area: the runs come from the heap
        SkinningShape shape;
        // The palette size comes before the indices, since setBoneIndex() refuses a position at or
        // beyond it.
        shape.setMatrixArraySize(std::uint32_t(c.bones.size()));
        for (std::uint32_t i = 0; i < c.bones.size(); ++i)
            shape.setBoneIndex(i, c.bones[i]);
        shape.buildRuns(&tree);
        ASSERT_EQ(shape.getRunNumber(), c.runs.size());
        EXPECT_FALSE(shape.isRunInTreeBuffer());
        for (std::size_t r = 0; r < c.runs.size(); ++r) {
            EXPECT_EQ(shape.getRuns()[r].start, c.runs[r].start);
            EXPECT_EQ(shape.getRuns()[r].count, c.runs[r].count);
        }
    }
    // A count of zero gives size 0 even with a null array.
    EXPECT_EQ(SkinningShape::getRunsSize(nullptr, 0), 0u);
}

TEST(SkinningShape, PaletteFollowsTheBlendArrayRunByRun)
{
    RendererLists lists;
    LogCapture log;
    SceneTree tree;
    // The buffer is sized for exactly the 16 blend matrices and a 16-byte run area, which the next
    // two calls claim.
    tree.allocateBuffer(16 * sizeof(Matrix34) + 16);
    tree.createBlendArray(16);
    tree.reserveRunArea(16);
    SceneNode* root = named("root");
    tree.setRoot(root);
    Mesh* mesh = new Mesh;
    auto* skin = new SkinningShape;
    skin->setFlags(SkinningShape::kFlagSkinning);
    mesh->addShape(skin);
    MeshNode* holder = named("mesh", new MeshNode(mesh));
    root->addChild(holder);
    SceneNode* bones[3];
    for (int i = 0; i < 3; ++i) {
        bones[i] = named(("bone" + std::to_string(i)).c_str());
        root->addChild(bones[i]);
        bones[i]->setMatrix(translation(float(i + 1), 0, 0));
    }
    // Ties each bone node to one slot of the blend array, so that update() puts the x values 1, 2
    // and 3 in slots 4, 5 and 9.
    bones[0]->setMatrixArray(tree.getBlendArray(), 4);
    bones[1]->setMatrixArray(tree.getBlendArray(), 5);
    bones[2]->setMatrixArray(tree.getBlendArray(), 9);

    // Palette: bones 4, 5, a bad index from the file, then 9.
    skin->setMatrixArraySize(4);
    const std::uint32_t indices[4] = {4, 5, 4000, 9};
    // The bad bone number 4000 is accepted at this point and reported only by buildRuns(), which
    // knows the size of the tree's blend array.
    for (std::uint32_t i = 0; i < 4; ++i)
        skin->setBoneIndex(i, indices[i]);
    skin->setBoneIndex(4, 1); // past the palette: refused
    EXPECT_TRUE(log.logger.saw("out of range."));
    skin->buildRuns(&tree);
    EXPECT_TRUE(log.logger.saw("invalid bone index."));
    // The runs are 4 to 5, the bad bone on its own, and 9. The bad bone keeps its place in the
    // palette, so bone 9 stays at position 3; three runs at 8 bytes make the 24 bytes.
    ASSERT_EQ(skin->getRunNumber(), 3u);
    EXPECT_FALSE(skin->isRunInTreeBuffer()); // 24 bytes do not fit the 16-byte run area

    // Collects the skinned shape as a skinning entry, which has to exist before update() can fill
    // its palette.
    tree.updateArrays();
    ASSERT_EQ(tree.getSkinningEntries().size(), 1u);
    tree.update();
    const Matrix34* palette = skin->getPalette().get();
    EXPECT_FLOAT_EQ(palette[0](0, 3), 1);
    EXPECT_FLOAT_EQ(palette[1](0, 3), 2);
    EXPECT_FLOAT_EQ(palette[2](0, 3), 0); // no bone: identity
    EXPECT_FLOAT_EQ(palette[2](0, 0), 1);
    EXPECT_FLOAT_EQ(palette[3](0, 3), 3);

    // A second tree of the same model takes the pose.
    SceneTree copy;
    // The copy has the same palette size but no bone nodes, and update() is never called on it, so
    // the value checked below can come only from copyPoseTo().
    copy.createBlendArray(16);
    copy.setRoot(named("root"));
    Mesh* copyMesh = new Mesh;
    auto* copySkin = new SkinningShape;
    copySkin->setFlags(SkinningShape::kFlagSkinning);
    copySkin->setMatrixArraySize(4);
    copyMesh->addShape(copySkin);
    copy.getRoot()->addChild(named("mesh", new MeshNode(copyMesh)));
    copy.updateArrays();
    tree.copyPoseTo(&copy);
    EXPECT_FLOAT_EQ(copySkin->getPalette().get()[3](0, 3), 3);

    // Skinned bounds: joints at x 1..3 (translations of the non-mesh nodes after the root), grown by 1.
    tree.computeSkinnedBounds();
    // The joints span x 1 to 3, and growing by 1 on both sides gives 0 to 4: size 4, centre 2.
    // Counting the root at x 0 would have given size 5. The skinned shape receives the same centre
    // as the tree.
    EXPECT_FLOAT_EQ(tree.getBoundingBoxSize()[0], 4);
    EXPECT_FLOAT_EQ(tree.getBoundingBoxCenter()[0], 2);
    EXPECT_FLOAT_EQ(skin->getBoundingBoxCenter()[0], 2);
}

TEST(SkinningShape, RunsFitTheReservedAreaWhenThereIsRoom)
{
    RendererLists lists;
    SceneTree tree;
    // There is room for the 4 blend matrices and exactly one 8-byte run.
    tree.allocateBuffer(4 * sizeof(Matrix34) + 8);
    tree.createBlendArray(4);
    tree.reserveRunArea(8);
    SkinningShape shape;
    shape.setMatrixArraySize(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        shape.setBoneIndex(i, i + 1);
    shape.buildRuns(&tree);
    EXPECT_TRUE(shape.isRunInTreeBuffer());
    ASSERT_EQ(shape.getRunNumber(), 1u);
    EXPECT_EQ(shape.getRuns()[0].start, 1u);
    EXPECT_EQ(shape.getRuns()[0].count, 3u);
    // Bones 1, 2 and 3 form a single run that fills the area to the last byte, so even one more
    // byte is refused.
    EXPECT_EQ(tree.allocateFromRunArea(1), nullptr);
}

TEST(Mesh, BoundsSortIdsAndShapes)
{
    RendererLists lists;
    // Shapes all at negative coordinates: the maximum stays negative.
    Mesh mesh;
    auto* a = new GeometryShape;
    auto* b = new GeometryShape;
    setBox(a, -10, -10, -10, 2, 2, 2);
    setBox(b, -4, -6, -8, 2, 2, 2);
    mesh.addShape(a);
    mesh.addShape(b);
    EXPECT_EQ(a->getMesh(), &mesh);
    mesh.computeBounds();
    // Along x the boxes span -11 to -9 and -5 to -3, together -11 to -3: centre -7, size 8. A
    // maximum that started from 0 would give size 11 instead.
    EXPECT_FLOAT_EQ(mesh.getBoundingBoxCenter()[0], -7);
    EXPECT_FLOAT_EQ(mesh.getBoundingBoxSize()[0], 8);
    EXPECT_FLOAT_EQ(mesh.getBoundingBoxCenter()[2], -9);
    EXPECT_FLOAT_EQ(mesh.getBoundingBoxSize()[2], 4);
    // The radius is half the diagonal of the joined box, whose sides are 8, 6 and 4.
    EXPECT_FLOAT_EQ(mesh.getBoundingSphere()[3], 0.5f * std::sqrt(8.f * 8 + 6 * 6 + 4 * 4));

    // The world centre of a shape and its depth along a direction.
    mesh.setWorldMatrix(translation(10, 0, 0));
    const float along[3] = {1, 0, 0}, origin[3] = {0, 0, 0};
    // The mesh's offset of 10 brings the first centre from x -10 to 0 and the second to (6, -6,
    // -8), which gives the distance below.
    EXPECT_FLOAT_EQ(a->getDepth(along), 0);
    EXPECT_FLOAT_EQ(b->getDistance(origin), std::sqrt(6.f * 6 + 6 * 6 + 8 * 8));

    // Sort ids repeat every 4096 meshes.
    const std::uint16_t first = Mesh().getSortId();
    for (int i = 0; i < 4095; ++i)
        Mesh();
    EXPECT_EQ(Mesh().getSortId(), first);

    LogCapture log;
    // A null shape is reported and not counted, so the two real shapes keep their places.
    mesh.addShape(nullptr);
    EXPECT_EQ(mesh.getShapeNumber(), 2u);
    EXPECT_TRUE(log.logger.saw("invalid argument."));
}

TEST(GeometryShape, OnlyTheLastBatchOfAFrameReachesTheDrawSide)
{
    RendererLists lists;
    auto* shape = new GeometryShape;
    jasper::resource::IndexedBatch* first = jasper::resource::IndexedBatch::create();
    jasper::resource::IndexedBatch* second = jasper::resource::IndexedBatch::create();
    // Both batches are set before any frame, so the second replaces the first while the hand-over
    // is still pending. Afterwards only the creator's reference to the first is left.
    shape->setIndexedBatch(first);
    shape->setIndexedBatch(second);
    EXPECT_EQ(first->getRefCount(), 1); // the record let go of it
    EXPECT_EQ(shape->getBatch(), second);
    lists.frame();
    EXPECT_EQ(shape->getDrawBatch(), second);
    EXPECT_EQ(shape->getDrawMode(), GeometryShape::kDrawIndexed);
    EXPECT_EQ(second->getRefCount(), 3); // creator, update side, draw side

    jasper::resource::Batch* plain = jasper::resource::Batch::create();
    plain->setVertexNumber(6);
    shape->setBatch(plain);
    // The count follows the new batch at once, before the frame that brings the batch to the draw
    // side.
    EXPECT_EQ(shape->getDrawCount(), 6u);
    lists.frame();
    EXPECT_EQ(shape->getDrawBatch(), plain);
    EXPECT_EQ(shape->getDrawMode(), GeometryShape::kDrawPlain);

    LogCapture log;
    // A null batch is reported and the current one stays in place.
    shape->setBatch(nullptr);
    EXPECT_TRUE(log.logger.saw("invalid argument."));
    EXPECT_EQ(shape->getBatch(), plain);

    shape->deleteLater();
    // These releases give up only the creator's references; those of the shape are its own to drop
    // when it is deleted.
    first->release();
    second->release();
    plain->release();
    lists.frame();
}
