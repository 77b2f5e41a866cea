// The model module: bounded sorts (NaN keys, long runs), classification by material, depth order, layers, limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/State.h"
#include "jasper/scene/DrawListSort.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"

using jasper::scene::SceneModelModule;
using jasper::scene::element::GeometryShape;
using jasper::scene::element::Material;
using jasper::scene::element::Mesh;
using jasper_test::LogCapture;
using jasper_test::RendererLists;

namespace {

// Supplies one state for each way the module classifies a shape: no flags, alpha test on, alpha
// blend on. The struct holds one reference to each and releases it in the destructor. The tests
// declare it after RendererLists, so it is destroyed first and the releases happen while the lists
// still exist.
struct Materials {
    jasper::resource::State *plain, *tested, *blended;
    Materials()
    {
        plain = jasper::resource::State::create();
        tested = jasper::resource::State::create();
        tested->setAlphaTestEnable(true);
        blended = jasper::resource::State::create();
        blended->setAlphaBlendEnable(true);
    }
    ~Materials()
    {
        plain->release();
        tested->release();
        blended->release();
    }
    // Builds a heap shape that carries the given state and sits at one point. The caller owns it
    // until a mesh takes it through addShape(); a shape passed straight to a module must be
    // deleted by the test.
    GeometryShape* shape(jasper::resource::State* state, float x = 0, float y = 0, float z = 0)
    {
        auto* s = new GeometryShape(true);
        s->getMaterial()->setState(state);
        // The box centre and the sphere centre are the same point and the radius is 0, so a depth
        // taken from either gives the same sort key.
        const float centre[3] = {x, y, z}, sphere[4] = {x, y, z, 0};
        s->setBoundingBoxCenter(centre);
        s->setBoundingSphere(sphere);
        return s;
    }
};

} // namespace

TEST(SceneModelSort, AscendingWithNaNLastAndLongRunsBounded)
{
    // The cases cover plain disorder, all keys equal, several NaNs among finite keys, and a NaN
    // next to a real +infinity.
    struct Case {
        std::vector<float> keys;
    } cases[] = {
        {{3, 1, 2}},
        {{5, 5, 5, 5}},
        {{std::nanf(""), 1, std::nanf(""), -2, 0}},
        {{std::numeric_limits<float>::infinity(), std::nanf(""), 7}},
    };
    for (Case& c : cases) {
        std::vector<int> entries(c.keys.size());
        // The entries start as 0, 1, 2 and so on, so after the sort entries[i] names the original
        // position of the key now at i.
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = int(i);
        // sortByKeys() rewrites the key array in place, so the check below needs a copy of the
        // input.
        const std::vector<float> original = c.keys;
        jasper::scene::sortByKeys(entries.data(), c.keys.data(), std::uint32_t(c.keys.size()));
        // A comparison with NaN is false, so this loop also fails if a NaN is left among the keys.
        // Writing i + 1 < size avoids the unsigned wrap that size - 1 would give on an empty list.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i)
            EXPECT_LE(c.keys[i], c.keys[i + 1]);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const float before = original[std::size_t(entries[i])];
            // A NaN key comes back as +infinity. For {infinity, NaN, 7} the keys become 7,
            // infinity, infinity; entry 2 comes first, and entries 0 and 1 may follow in either
            // order.
            EXPECT_EQ(std::isnan(before) ? std::numeric_limits<float>::infinity() : before, c.keys[i]);
        }
    }
    // Sorted, reversed and two-valued runs of 20,000 entries: the recursion stays shallow.
    const std::uint32_t n = 20000;
    for (int pattern = 0; pattern < 3; ++pattern) {
        std::vector<std::uint64_t> keys(n);
        std::vector<std::uint32_t> entries(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            // Pattern 0 rises from 0 to 19999, pattern 1 falls from 20000 to 1, and pattern 2
            // alternates 0 and 1, which leaves 10,000 equal keys of each value.
            keys[i] = pattern == 0 ? i : pattern == 1 ? n - i : i % 2;
            entries[i] = i;
        }
        jasper::scene::sortByKeys(entries.data(), keys.data(), n);
        for (std::uint32_t i = 0; i + 1 < n; ++i)
            ASSERT_LE(keys[i], keys[i + 1]);
    }
}

TEST(SceneModelModule, ClassifiesByMaterialAndKeepsToTheLimits)
{
    RendererLists lists;
    Materials m;
    // The limits are, in order, meshes, opaque shapes, punch shapes and translucent shapes. The
    // longest shape list has 4 entries, hence the key capacity of 4 below.
    SceneModelModule module(2, 4, 4, 3);
    // Every sort has one key per entry of the longest list.
    EXPECT_EQ(module.getKeyCapacity(), 4u);
    EXPECT_EQ(module.getLayerKeyCapacity(), 4u);
    lists.frame(); // sort flags reach the draw side

    Mesh mesh;
    mesh.addShape(m.shape(m.plain));
    mesh.addShape(m.shape(m.tested));
    mesh.addShape(m.shape(m.blended));
    GeometryShape* twoPass = m.shape(m.blended);
    twoPass->setFlags(GeometryShape::kFlagTwoPass);
    mesh.addShape(twoPass);
    module.addMesh(&mesh, 5);
    // The reference is taken once and read again after later adds, so it follows the live update
    // lists instead of being a snapshot.
    const SceneModelModule::ModelBuffer& b = module.getUpdateBuffer();
    ASSERT_EQ(b.opaque.size(), 1u);
    ASSERT_EQ(b.punch.size(), 1u);
    // The two-pass shape takes the last slot with its first pass only.
    ASSERT_EQ(b.translucent.size(), 3u);
    EXPECT_EQ(b.translucent[1].kind, 1);
    EXPECT_EQ(b.translucent[2].kind, 2);
    // The second argument of addMesh() travels with the mesh's shapes into their list entries.
    EXPECT_EQ(b.translucent[2].flag, 5);
    GeometryShape* dropped = m.shape(m.blended);
    module.addShape(dropped, 0); // full: dropped
    EXPECT_EQ(b.translucent.size(), 3u);
    dropped->deleteLater(); // no mesh owns it

    // The same mesh twice through add-shape-with-mesh is one mesh entry.
    Mesh other;
    other.addShape(m.shape(m.plain));
    other.addShape(m.shape(m.plain));
    module.addShapeWithMesh(other.getShape(0), 0);
    module.addShapeWithMesh(other.getShape(1), 0);
    EXPECT_EQ(b.meshes.size(), 2u);
    // The opaque list now holds the plain shape of the first mesh at 0 and the two shapes of the
    // second mesh at 1 and 2. Both of the latter refer to mesh entry 1, because the second call
    // found the entry made by the first.
    EXPECT_EQ(b.opaque[2].meshIndex, 1);

    LogCapture log;
    Mesh third;
    // Both mesh slots are taken, so the third mesh is refused: the count stays at 2 and the log
    // shows the failed condition.
    module.addMesh(&third, 0);
    EXPECT_EQ(b.meshes.size(), 2u);
    EXPECT_TRUE(log.logger.saw("num < _MeshMaxNum"));
    lists.frame();
}

TEST(SceneModelModule, TranslucentShapesDrawFarthestFirst)
{
    RendererLists lists;
    Materials m;
    SceneModelModule module(8, 8, 8, 8);
    module.setDistanceSort(true);
    // The frame hands the distance-sort flag to the draw side, where prepareForCamera() does its
    // sorting.
    lists.frame();
    GeometryShape* near = m.shape(m.blended, 0, 0, 5);
    GeometryShape* middle = m.shape(m.blended, 0, 0, 10);
    GeometryShape* far = m.shape(m.blended, 0, 0, 20);
    GeometryShape* broken = m.shape(m.blended, std::nanf(""), 0, 0);
    // The shapes go in as middle, near, broken, far, so a list left in insertion order would fail
    // the checks.
    for (GeometryShape* s : {middle, near, broken, far})
        module.addShape(s, 0);

    jasper::scene::element::Camera camera;
    // With the eye at the origin and the target on +z, a shape's distance ahead of the camera is
    // simply its z: 5, 10 or 20.
    camera.setEye(agate::Vector3(0, 0, 0));
    camera.setTarget(agate::Vector3(0, 0, 1));
    camera.updateView();
    module.prepare();
    module.prepareForCamera(&camera);
    const SceneModelModule::ModelBuffer& b = module.getDrawBuffer();
    ASSERT_EQ(b.translucent.size(), 4u);
    // The order 20, 10, 5 with +infinity at the end means that the sort key falls as the distance
    // grows, so the broken shape follows even the nearest one.
    EXPECT_EQ(b.translucent[0].shape, far);
    EXPECT_EQ(b.translucent[1].shape, middle);
    EXPECT_EQ(b.translucent[2].shape, near);
    EXPECT_EQ(b.translucent[3].shape, broken); // a NaN depth sorts as +infinity
    // The module drops its entries before the shapes are queued for deletion. No mesh owns these
    // four, so the test has to delete them itself.
    module.clear();
    for (GeometryShape* s : {near, middle, far, broken})
        s->deleteLater();
    lists.frame();
}

TEST(SceneModelModule, WithoutClassificationLayersOrderTheirOwnShapes)
{
    RendererLists lists;
    Materials m;
    SceneModelModule module(8, 8, 8, 8);
    // With the sort flag off the module no longer splits shapes by material, and all three land in
    // the opaque list.
    module.setSortFlag(false);
    module.setLayerDirection(agate::Vector3(1, 0, 0));
    Mesh mesh;
    GeometryShape* right = m.shape(m.blended, 3, 0, 0);
    GeometryShape* solid = m.shape(m.plain, 9, 0, 0);
    GeometryShape* left = m.shape(m.blended, -3, 0, 0);
    mesh.addShape(right);
    mesh.addShape(solid);
    mesh.addShape(left);
    module.addMeshAsLayer(&mesh, 0);
    // The order is read straight after addMeshAsLayer(), without prepare(), so the layer is sorted
    // as it is added.
    const SceneModelModule::ModelBuffer& b = module.getUpdateBuffer();
    ASSERT_EQ(b.opaque.size(), 3u); // blending shapes too
    EXPECT_TRUE(b.translucent.empty());
    // Blended shapes are keyed by their position along the layer direction, here -3 and 3, while a
    // solid shape gets the smallest positive key whatever its position. The solid one at x 9
    // therefore falls between them.
    EXPECT_EQ(b.opaque[0].shape, left);
    EXPECT_EQ(b.opaque[1].shape, solid);
    EXPECT_EQ(b.opaque[2].shape, right);
    lists.frame();
}

namespace {
// Counts draw calls instead of drawing, since the override does not call the base. The counter
// lives outside the shape, which belongs to a mesh, and must outlive it.
struct CountingShape : GeometryShape {
    explicit CountingShape(int* count) : GeometryShape(true), count(count) {}
    void draw(std::uint8_t) override { ++*count; }
    int* count;
};
} // namespace

TEST(SceneModelModule, SkipMaskLeavesOutListsByItsLowBits)
{
    RendererLists lists;
    Materials m;
    // Bit 0 of the mask leaves out the opaque list, bit 1 the punch list and bit 2 the translucent
    // list; higher bits skip nothing. So 6 draws only the opaque shape, 8 draws all three, and
    // 0x105 has low bits 101 and draws only the punch shape.
    struct Case {
        std::uint32_t mask;
        int shape, punch, trans;
    } cases[] = {{0, 1, 1, 1}, {6, 1, 0, 0}, {7, 0, 0, 0}, {8, 1, 1, 1}, {0x105, 0, 1, 0}};
    for (const Case& c : cases) {
        SceneModelModule module(4, 4, 4, 4);
        lists.frame();
        int counts[3] = {0, 0, 0};
        jasper::resource::State* states[3] = {m.plain, m.tested, m.blended};
        Mesh mesh;
        for (int i = 0; i < 3; ++i) {
            auto* s = new CountingShape(&counts[i]);
            s->getMaterial()->setState(states[i]);
            mesh.addShape(s);
        }
        module.addMesh(&mesh, 0);
        module.setSkipMask(c.mask);
        // The mask is stored whole, high bits included, even though only the low three have an
        // effect on drawing.
        EXPECT_EQ(module.getSkipMask(), c.mask);
        module.draw();
        EXPECT_EQ(counts[0], c.shape) << c.mask;
        EXPECT_EQ(counts[1], c.punch) << c.mask;
        EXPECT_EQ(counts[2], c.trans) << c.mask;
        module.clear();
        lists.frame();
    }
}

TEST(SceneModelModule, AModuleContinuesItsSourceListsInOneStorage)
{
    RendererLists lists;
    Materials m;
    // The three modules form a chain in which each continues the one before. The first is declared
    // first and so destroyed last, after the modules whose lists point into its storage.
    SceneModelModule first(10, 100, 20, 30);
    SceneModelModule second(first);
    SceneModelModule third(second);
    EXPECT_EQ(second.getShapeMax(), 100u); // limits copied
    EXPECT_EQ(second.getSourceModule(), &first);
    EXPECT_EQ(first.getSkipMask(), 0u);
    // The sort position starts at the origin.
    EXPECT_EQ(first.getSortPosition().x, 0.0f);
    EXPECT_EQ(first.getSortPosition().z, 0.0f);

    Mesh a;
    for (int i = 0; i < 3; ++i)
        a.addShape(m.shape(m.plain));
    a.addShape(m.shape(m.blended));
    first.addMesh(&a, 0);
    // This has to follow the filling of the source, because the new lists start where the source's
    // lists end at this moment. Each limit shrinks by what the source has used: 100 - 3 = 97
    // opaque shapes, 10 - 1 = 9 meshes, 20 - 0 = 20 punch and 30 - 1 = 29 translucent.
    second.continueSourceLists();
    const SceneModelModule::ModelBuffer& fb = first.getUpdateBuffer();
    const SceneModelModule::ModelBuffer& sb = second.getUpdateBuffer();
    EXPECT_EQ(sb.opaque.data(), fb.opaque.data() + 3);
    EXPECT_EQ(sb.opaque.size(), 0u);
    EXPECT_EQ(sb.translucent.data(), fb.translucent.data() + 1);
    EXPECT_EQ(sb.meshes.data(), fb.meshes.data() + 1);
    EXPECT_EQ(second.getShapeMax(), 97u);
    EXPECT_EQ(second.getMeshMax(), 9u);
    EXPECT_EQ(second.getPunchMax(), 20u);
    EXPECT_EQ(second.getTransMax(), 29u);

    // The next layer's entries follow and leave the first layer's alone.
    Mesh b;
    b.addShape(m.shape(m.plain));
    second.addMesh(&b, 0);
    ASSERT_EQ(sb.opaque.size(), 1u);
    // The entry is reached through data() because the first module's own size is still 3, so index
    // 3 lies beyond its list but inside the shared storage.
    EXPECT_EQ(fb.opaque.data()[3].shape, b.getShape(0));
    EXPECT_EQ(fb.opaque[2].shape, a.getShape(2));
    // Mesh indices count from the start of the module's own mesh list, so this is 0 although the
    // entry is the second in the storage.
    EXPECT_EQ(sb.opaque[0].meshIndex, 0);
    third.continueSourceLists();
    // The third module starts behind both layers, at 3 + 1 = 4, and has 97 - 1 = 96 places left.
    EXPECT_EQ(third.getShapeMax(), 96u);
    EXPECT_EQ(third.getUpdateBuffer().opaque.data(), fb.opaque.data() + 4);

    // A module of its own has no source to continue.
    LogCapture log;
    first.continueSourceLists();
    EXPECT_TRUE(log.logger.saw("_source"));
    EXPECT_EQ(first.getShapeMax(), 100u);
    for (SceneModelModule* mod : {&first, &second, &third})
        mod->clear();
    lists.frame();
}

TEST(SceneModelModule, TheLayerSortMeasuresFromTheSortPosition)
{
    RendererLists lists;
    Materials m;
    SceneModelModule module(8, 8, 8, 8);
    module.setSortFlag(false);
    module.setLayerDirection(agate::Vector3(1, 0, 0));
    // Seen from x 5 the blended shape at x 4 has key 4 - 5 = -1 and goes before the solid one.
    // Measured from the origin its key would be 4 and the order would be reversed.
    module.setSortPosition(agate::Vector3(5, 0, 0));
    Mesh mesh;
    GeometryShape* nearer = m.shape(m.blended, 4, 0, 0);
    GeometryShape* solid = m.shape(m.plain, 0, 0, 0);
    mesh.addShape(nearer);
    mesh.addShape(solid);
    module.addMeshAsLayer(&mesh, 0);
    // The blended shape lies 1 behind the position, before the solid one's
    // smallest positive key.
    const SceneModelModule::ModelBuffer& b = module.getUpdateBuffer();
    ASSERT_EQ(b.opaque.size(), 2u);
    EXPECT_EQ(b.opaque[0].shape, nearer);
    module.clear();
    lists.frame();
}
