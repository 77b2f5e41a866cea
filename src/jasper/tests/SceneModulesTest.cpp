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
    GeometryShape* shape(jasper::resource::State* state, float x = 0, float y = 0, float z = 0)
    {
        auto* s = new GeometryShape(true);
        s->getMaterial()->setState(state);
        const float centre[3] = {x, y, z}, sphere[4] = {x, y, z, 0};
        s->setBoundingBoxCenter(centre);
        s->setBoundingSphere(sphere);
        return s;
    }
};

} // namespace

TEST(SceneModelSort, AscendingWithNaNLastAndLongRunsBounded)
{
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
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = int(i);
        const std::vector<float> original = c.keys;
        jasper::scene::sortByKeys(entries.data(), c.keys.data(), std::uint32_t(c.keys.size()));
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i)
            EXPECT_LE(c.keys[i], c.keys[i + 1]);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const float before = original[std::size_t(entries[i])];
            EXPECT_EQ(std::isnan(before) ? std::numeric_limits<float>::infinity() : before, c.keys[i]);
        }
    }
    // Sorted, reversed and two-valued runs of 20,000 entries: the recursion stays shallow.
    const std::uint32_t n = 20000;
    for (int pattern = 0; pattern < 3; ++pattern) {
        std::vector<std::uint64_t> keys(n);
        std::vector<std::uint32_t> entries(n);
        for (std::uint32_t i = 0; i < n; ++i) {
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
    const SceneModelModule::ModelBuffer& b = module.getUpdateBuffer();
    ASSERT_EQ(b.opaque.size(), 1u);
    ASSERT_EQ(b.punch.size(), 1u);
    // The two-pass shape takes the last slot with its first pass only.
    ASSERT_EQ(b.translucent.size(), 3u);
    EXPECT_EQ(b.translucent[1].kind, 1);
    EXPECT_EQ(b.translucent[2].kind, 2);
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
    EXPECT_EQ(b.opaque[2].meshIndex, 1);

    LogCapture log;
    Mesh third;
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
    lists.frame();
    GeometryShape* near = m.shape(m.blended, 0, 0, 5);
    GeometryShape* middle = m.shape(m.blended, 0, 0, 10);
    GeometryShape* far = m.shape(m.blended, 0, 0, 20);
    GeometryShape* broken = m.shape(m.blended, std::nanf(""), 0, 0);
    for (GeometryShape* s : {middle, near, broken, far})
        module.addShape(s, 0);

    jasper::scene::element::Camera camera;
    camera.setEye(agate::Vector3(0, 0, 0));
    camera.setTarget(agate::Vector3(0, 0, 1));
    camera.updateView();
    module.prepare();
    module.prepareForCamera(&camera);
    const SceneModelModule::ModelBuffer& b = module.getDrawBuffer();
    ASSERT_EQ(b.translucent.size(), 4u);
    EXPECT_EQ(b.translucent[0].shape, far);
    EXPECT_EQ(b.translucent[1].shape, middle);
    EXPECT_EQ(b.translucent[2].shape, near);
    EXPECT_EQ(b.translucent[3].shape, broken); // a NaN depth sorts as +infinity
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
    const SceneModelModule::ModelBuffer& b = module.getUpdateBuffer();
    ASSERT_EQ(b.opaque.size(), 3u); // blending shapes too
    EXPECT_TRUE(b.translucent.empty());
    EXPECT_EQ(b.opaque[0].shape, left);
    EXPECT_EQ(b.opaque[1].shape, solid);
    EXPECT_EQ(b.opaque[2].shape, right);
    lists.frame();
}
