// The debug primitive set: which buffers its set-up words make, the frame's statistics pair and what reaches the units.
#include <gtest/gtest.h>

#include <cstdlib>

#include "d3d9/Backend.h"
#include "jasper/option/DebugFont.h"
#include "jasper/resource/State.h"
#include "zircon/Manager.h"
#include "zircon/debug/DebugPrimitiveSet.h"
#include "zircon/debug/Primitive.h"
#include "zircon/scene/SceneUnit.h"
#include "zircon/util/RequestList.h"

namespace {

using zircon::debug::DebugPrimitiveSet;
using zircon::debug::Primitive;

// Runs DebugPrimitiveSet against a manager on the null backend: first for the buffers its
// capacities make, then for what two flushed frames and a discarded one hand over and count. The
// fixture makes the manager, a camera and a scene unit in that order, since the unit refers to the
// camera by name, and the tests build their sets on top. A frame runs from the add calls through
// flushToUnits to the statistics, which are read at the index taken before the flush because the
// flush switches to the other entry. The 3D draws land in a request list that has to be dispatched
// between frames.
class DebugPrimitiveSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a video driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        manager = zircon::Manager::getInstance();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_NE(manager, nullptr);
        manager->createCamera("cam");
        zircon::scene::SceneUnit::InitParam p;
        p.name = "u";
        p.cameraName = "cam";
        p.externalFrameBuffer = true;
        unit = manager->createSceneUnit(&p);
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        // The unit is still null when SetUp stopped early. It goes before the manager that made
        // it.
        if (unit != nullptr)
            manager->destroySceneUnit(unit);
        zircon::Manager::destroy();
    }

    // The five capacities come in the order of the tests' Row fields. All share one type, so a
    // swapped pair would compile unnoticed.
    static DebugPrimitiveSet::InitParam setUp(std::uint32_t text, std::uint32_t lines2D, std::uint32_t triangles2D,
                                              std::uint32_t lines3D, std::uint32_t triangles3D)
    {
        DebugPrimitiveSet::InitParam p;
        p.setTextCapacity(text);
        p.setLines2D(lines2D);
        p.setTriangles2D(triangles2D);
        p.setLines3D(lines3D);
        p.setTriangles3D(triangles3D);
        p.setCharacterSize(10, 18);
        return p;
    }

    zircon::Manager* manager = nullptr;
    zircon::scene::SceneUnit* unit = nullptr;
};

// Reads an absent buffer as 0, so one comparison serves both cases: Row{0, 3, 0, 0, 5} expects 3
// from the 2D lines and 0 from the 2D triangles, which were not made.
std::uint32_t capacity(const Primitive* p) { return p != nullptr ? p->getMaxCount() : 0; }

TEST_F(DebugPrimitiveSetTest, EachCapacityMakesItsBuffersAndTheTranslucentOnesBlend)
{
    struct Row {
        std::uint32_t text, lines2D, triangles2D, lines3D, triangles3D;
    };
    // The last two rows complement each other: what one leaves at 0 the other asks for, so a
    // buffer tied to the wrong capacity shows up.
    for (const Row& r : {Row{2048, 256, 256, 256, 256}, Row{0, 3, 0, 0, 5}, Row{16, 0, 7, 9, 0}}) {
        DebugPrimitiveSet set(setUp(r.text, r.lines2D, r.triangles2D, r.lines3D, r.triangles3D));
        EXPECT_EQ(set.getText() != nullptr, r.text != 0);
        if (set.getText() != nullptr) {
            EXPECT_EQ(set.getText()->getMaxChars(), r.text);
        }
        EXPECT_EQ(capacity(set.getLines2D()), r.lines2D);
        EXPECT_EQ(capacity(set.getTriangles2D()), r.triangles2D);
        // One triangle capacity sizes two buffers, opaque and translucent: 7 gives room for 7 of
        // each.
        EXPECT_EQ(capacity(set.getTranslucentTriangles2D()), r.triangles2D);
        EXPECT_EQ(capacity(set.getLines3D()), r.lines3D);
        EXPECT_EQ(capacity(set.getTriangles3D()), r.triangles3D);
        EXPECT_EQ(capacity(set.getTranslucentTriangles3D()), r.triangles3D);
        for (const Primitive* p : {set.getTriangles2D(), set.getTriangles3D(), set.getLines2D(), set.getLines3D()})
            if (p != nullptr) {
                EXPECT_FALSE(p->getState()->alphaBlendFlag());
                EXPECT_EQ(p->getState()->getCullMode(), jasper::CullMode_None);
            }
        for (const Primitive* p : {set.getTranslucentTriangles2D(), set.getTranslucentTriangles3D()})
            if (p != nullptr) {
                EXPECT_TRUE(p->getState()->alphaBlendFlag());
                EXPECT_FALSE(p->getState()->isDepthWriteEnable());
                EXPECT_EQ(p->getState()->getBlendSrc(), jasper::BlendFactor_SrcAlpha);
                EXPECT_EQ(p->getState()->getCullMode(), jasper::CullMode_None);
            }
        EXPECT_EQ(set.getStatisticsIndex(), 0u);
    }
}

// Vertices and draws of a frame: 3D ones twice over when the 3D unit draws its requests twice, the text's
// vertices and a half again; the pairs take turns, and a discarded frame hands over and counts nothing.
TEST_F(DebugPrimitiveSetTest, AFrameCountsWhatItHandsToTheUnits)
{
    // Draws count filled buffers, not primitives: three 2D ones, two 3D ones and the text make 6,
    // and doubling the 3D pair makes 8. The vertices go from 34 to 41, as only the 3D share of 7
    // is added again.
    struct Row {
        bool doubled;
        std::uint32_t vertices, draws;
    };
    // 2D: 2 triangles, 1 translucent, 3 lines = 6 + 3 + 6; 3D: 1 triangle, 2 lines = 3 + 4; text "AB" = 8 + 4.
    for (const Row& r : {Row{false, 15 + 7 + 12, 3 + 2 + 1}, Row{true, 15 + 14 + 12, 3 + 4 + 1}}) {
        SCOPED_TRACE(r.doubled);
        unit->setFarSplitRequested(r.doubled);
        // Declared before the set, so it is destroyed after the set that holds its address.
        zircon::util::RequestList requests(8);
        DebugPrimitiveSet::InitParam p = setUp(16, 4, 4, 4, 4);
        p.setUnits(unit, &requests, unit);
        DebugPrimitiveSet set(p);
        const agate::Vector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
        // Two equal frames fill both statistics entries. The second would read higher if counts
        // carried over from the first.
        for (int frame = 0; frame < 2; ++frame) {
            set.getTriangles2D()->addTriangle(a, b, c, {});
            set.getTriangles2D()->addTriangle(a, b, c, {});
            set.getTranslucentTriangles2D()->addTriangle(a, b, c, {});
            for (int i = 0; i < 3; ++i)
                set.getLines2D()->addLine(a, b, {});
            set.getTriangles3D()->addTriangle(a, b, c, {});
            set.getLines3D()->addLine(a, b, {});
            set.getLines3D()->addLine(a, c, {});
            set.getText()->print(0, 0, "AB", 1, 1, 1);
            const std::uint32_t index = set.getStatisticsIndex();
            set.flushToUnits();
            EXPECT_EQ(set.getStatisticsIndex(), 1 - index);
            EXPECT_EQ(set.getStatistics(index).vertices, r.vertices);
            EXPECT_EQ(set.getStatistics(index).draws, r.draws);
            EXPECT_EQ(requests.getCount(), 2u); // the 3D triangles and lines, the empty translucent buffer not
            // Dispatching with an empty handler drains the list. Without it the second frame would
            // find 4 requests instead of 2.
            requests.dispatch([](const zircon::util::DrawRequest&) {});
        }
        set.getLines2D()->addLine(a, b, {});
        set.getLines3D()->addLine(a, b, {});
        // Two flushes have brought the index back to the first frame's entry, so the zeros below
        // show that the discard overwrote old figures.
        const std::uint32_t index = set.getStatisticsIndex();
        set.discard();
        EXPECT_EQ(set.getStatistics(index).vertices, 0u);
        EXPECT_EQ(set.getStatistics(index).draws, 0u);
        EXPECT_EQ(requests.getCount(), 0u);
        EXPECT_EQ(set.getLines2D()->getCount(), 0u);
        EXPECT_EQ(set.getLines3D()->getCount(), 0u);
        EXPECT_EQ(set.getText()->getVertexNumber(), 0u);
        set.flushToUnits(); // nothing was left over for it
        // The discard took a turn too, so this flush wrote the other entry, replacing the second
        // frame's count with 0.
        EXPECT_EQ(set.getStatistics(1 - index).vertices, 0u);
    }
}

} // namespace
