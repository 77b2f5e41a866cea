// The walk over a frame's draws: shapes that later opaque rectangles of any scene into the same target and viewport cover whole are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/CoverSet.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Shape.h"

using jasper::scene::BasicScene;
using jasper::scene::CoverRect;
using jasper::scene::CoverSet;
using jasper::scene::element::GeometryShape;
using jasper_test::RendererLists;

namespace {

// A drawer of one rectangle per draw: covered whole, it is left out; opaque, it covers.
class RectDrawer : public jasper::scene::CoverClient {
public:
    struct Draw {
        CoverRect rect;
        bool opaque;
    };
    std::uint32_t add(CoverRect rect, bool opaque)
    {
        draws.push_back({rect, opaque});
        return std::uint32_t(draws.size() - 1);
    }
    bool dropCovered(std::uint32_t index, CoverSet& covers) override
    {
        const Draw& d = draws[index];
        if (covers.covers(d.rect))
            return false;
        if (d.opaque)
            covers.add(d.rect);
        return true;
    }
    std::vector<Draw> draws;
};

// Anything the manager draws that is not a basic scene: what it reads is not known.
class OtherScene : public jasper::scene::Scene {
public:
    void draw() override {}
};

} // namespace

TEST(CoverSet, KeepsTheLargestRectanglesAndCoversWhatOneHoldsWhole)
{
    CoverSet covers;
    covers.add({0, 0, 10, 10});
    covers.add({10, 0, 20, 10});
    EXPECT_TRUE(covers.covers({0, 0, 10, 10})); // edges included
    EXPECT_TRUE(covers.covers({12, 2, 18, 8}));
    EXPECT_FALSE(covers.covers({5, 2, 15, 8})); // across two: neither holds it whole
    covers.add({3, 3, 4, 4}); // inside one already: adds nothing
    covers.add({5, 5, 5, 9}); // empty
    EXPECT_EQ(covers.size(), 2);
    for (int i = 0; i < CoverSet::kRoom; ++i)
        covers.add({100.0f + float(i), 0, 101.0f + float(i), 1});
    EXPECT_EQ(covers.size(), CoverSet::kRoom);
    EXPECT_TRUE(covers.covers({1, 1, 9, 9})); // the large ones stay
    EXPECT_TRUE(covers.covers({11, 1, 19, 9}));
}

// Scene 1 draws A; scene 2, drawn after it unless a case says otherwise, draws B over A. A is left out
// only when B is opaque, holds A whole, is drawn later into the same target and viewport, and nothing
// between them can read the target.
TEST(CoverWalk, LeavesOutWhatALaterOpaqueRectangleOfAnyScenePlayingIntoTheSameTargetCovers)
{
    enum Variant { kPlain, kOtherViewport, kVirtualScreen, kDrawnFirst, kLaterDisabled, kEarlierReadsItsTarget,
                   kOtherKindBetween, kLaterSorted, kOneScene };
    const struct {
        const char* what;
        CoverRect b;
        bool bOpaque;
        Variant variant;
        bool aLeftOut;
    } cases[] = {
        {"covered whole", {0, 0, 30, 30}, true, kPlain, true},
        {"covered to its edges", {10, 10, 20, 20}, true, kPlain, true},
        {"partly covered", {0, 0, 15, 30}, true, kPlain, false},
        {"under a blended rectangle", {0, 0, 30, 30}, false, kPlain, false},
        {"another viewport (the other screen)", {0, 0, 30, 30}, true, kOtherViewport, false},
        {"another virtual screen", {0, 0, 30, 30}, true, kVirtualScreen, false},
        {"the cover drawn first", {0, 0, 30, 30}, true, kDrawnFirst, false},
        {"the covering scene disabled", {0, 0, 30, 30}, true, kLaterDisabled, false},
        {"its own scene's end reads the target", {0, 0, 30, 30}, true, kEarlierReadsItsTarget, false},
        {"a scene of another kind between", {0, 0, 30, 30}, true, kOtherKindBetween, false},
        {"the covering scene sorts on the draw side", {0, 0, 30, 30}, true, kLaterSorted, false},
        {"both in one scene", {0, 0, 30, 30}, true, kOneScene, true},
    };
    RendererLists lists;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jasper::scene::SceneManager* manager = jasper::scene::SceneManager::create();
        ASSERT_NE(manager, nullptr);
        RectDrawer drawer;
        auto* first = new BasicScene(4, 4, 4, 4);
        auto* second = c.variant == kOneScene ? first : new BasicScene(4, 4, 4, 4);
        OtherScene* other = c.variant == kOtherKindBetween ? new OtherScene : nullptr;
        for (BasicScene* s : {first, second}) {
            s->setSortFlag(false);
            s->setViewport(0, 0, 640, 480);
        }
        if (c.variant == kOtherViewport)
            second->setViewport(640, 0, 640, 480);
        if (c.variant == kVirtualScreen)
            second->setVirtualScreenSize(true, 320, 240);
        if (c.variant == kLaterSorted)
            second->setSortFlag(true);
        if (c.variant == kLaterDisabled)
            second->getEnabled().set(false);
        if (c.variant == kEarlierReadsItsTarget)
            first->requestSaveToFile("never-written.dds");
        manager->addScene(10, first);
        if (second != first)
            manager->addScene(c.variant == kDrawnFirst ? 5 : 20, second);
        if (other != nullptr)
            manager->addScene(15, other);
        auto* a = new GeometryShape;
        auto* b = new GeometryShape;
        a->setCoverClient(&drawer, drawer.add({10, 10, 20, 20}, false));
        b->setCoverClient(&drawer, drawer.add(c.b, c.bOpaque));
        first->addShape(a);
        second->addShape(b);

        manager->dropCoveredDraws();
        const auto& kept = first->getModelModule().getUpdateBuffer().opaque;
        const bool aKept = std::any_of(kept.begin(), kept.end(), [a](const auto& e) { return e.shape == a; });
        EXPECT_EQ(!aKept, c.aLeftOut);
        const auto& later = second->getModelModule().getUpdateBuffer().opaque;
        EXPECT_TRUE(std::any_of(later.begin(), later.end(), [b](const auto& e) { return e.shape == b; }));

        jasper::scene::SceneManager::destroy();
        first->skip();
        a->deleteLater();
        b->deleteLater();
        first->deleteLater();
        if (second != first) {
            second->skip();
            second->deleteLater();
        }
        if (other != nullptr)
            other->deleteLater();
        lists.frame();
    }
}
