// Deca poker's banners, hit list, upper pay table and double-up panel over the title's own sets.
#include <fstream>
#include <sstream>
#include <string>

#include "GameLib/MicaHandle.h"
#include "GameLib/SceneHandle.h"
#include "decapoker/ObjectDCP_HitEffect.h"
#include "decapoker/ObjectDCP_HitList.h"
#include "decapoker/ObjectDCP_StdDupBackground.h"
#include "decapoker/ObjectDCP_UpBackground.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/tests/ScreenFixture.h"
#include "framework/tests/ScreenRecording.h"

namespace {

class DecaScreenTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (!IsSkipped())
            scene = std::make_unique<glb::SceneHandle>(16, 256, 16, 16);
    }
    void TearDown() override
    {
        scene.reset();
        ScreenTest::TearDown();
    }
    // Sets share scene names ("Num_01", "BG"): a test adds only the set its object reads.
    void start(app::GameObject& object, const char* set)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/decapoker/data/" + set + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(files.addSet(text.str())) << set;
        ASSERT_TRUE(object.load());
        ASSERT_TRUE(loadUntil([&] { return object.isReady(); })) << set;
        object.onStart();
    }
    void frames(app::GameObject& object, int n)
    {
        for (int i = 0; i < n; ++i) {
            object.update();
            object.draw(scene.get());
        }
    }
    screen_test::RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST(DecaBannerFiles, ClassesMapToTheirFileGroupAndNumberCast)
{
    struct Case {
        bool fourKind;
        std::uint32_t cls;
        const char* large;
        std::int32_t cast;
    } cases[] = {
        {false, 5, "yaku_00_05", 3}, {false, 6, "yaku_01_06", 3}, {false, 10, "yaku_01_10", 3},
        {false, 11, "yaku_02_11", 25}, {false, 14, "yaku_02_14", 25}, {true, 6, "yaku_00_06", 3},
        {true, 7, "yaku_01_07", 3}, {true, 8, "yaku_01_08", 3}, {true, 9, "yaku_02_09", 25}, {true, 12, "yaku_03_12", 25},
    };
    const app::BaseObj_HitEffect::Row dw{"po_yaku", 14, {5, 10, 14, 14}, 11, 0};
    const app::BaseObj_HitEffect::Row bp{"po_yaku_02", 12, {6, 8, 11, 12}, 9, 1};
    for (const Case& c : cases) {
        char name[32];
        app::BaseObj_HitEffect::bannerName(c.fourKind ? bp : dw, c.cls, false, name, sizeof name);
        EXPECT_STREQ(name, c.large) << c.cls;
        app::BaseObj_HitEffect::bannerName(c.fourKind ? bp : dw, c.cls, true, name, sizeof name);
        EXPECT_EQ(std::string(name), std::string("small_") + c.large) << c.cls;
        EXPECT_EQ(app::BaseObj_HitEffect::numberCast(c.fourKind ? bp : dw, c.cls), c.cast) << c.cls;
    }
}

TEST_F(DecaScreenTest, ABannerShownTwiceKeepsItsFirstClassAndAStaticZeroClearsIt)
{
    app::ObjectDCP_HitEffect o;
    start(o, "po_yaku");
    app::BaseObj_HitEffect& b = o.banners();
    b.showHandClass(3, 2);
    b.showHandClass(3, 7);
    EXPECT_EQ(b.shownClass(3), 2u);
    EXPECT_TRUE(b.winNumber(3)->isVisible());
    b.showHandClassStatic(3, 0);
    EXPECT_EQ(b.shownClass(3), 0u);
    EXPECT_TRUE(b.winNumber(3)->isVisible()) << "a static 0 leaves the number as it was";
    b.showDealtClass(4);
    b.showDealtClass(0);
    EXPECT_EQ(b.shownClass(0), 0u);
    b.showHandClass(0, 4);
    frames(o, 3);
    b.clearHandClassNow(0);
    EXPECT_FALSE(b.winNumber(0)->isVisible());
    EXPECT_EQ(b.classIndex(14), 13);
    EXPECT_EQ(b.classIndex(15), -1);
}

// The width of a banner's face as its player last drew it.
float bannerWidth(const glb::MicaHandle* banner)
{
    const glb::MicaPlayer* p = banner != nullptr ? banner->getPlayer() : nullptr;
    if (p == nullptr)
        return 0.0f;
    for (std::int32_t i = 0; i < p->getDrawRecordCount(); ++i) {
        const auto& r = p->getDrawRecords()[i];
        if (r.castIndex == 0)
            return r.corners[1].x - r.corners[0].x;
    }
    return 0.0f;
}

// A judged game shown again (a resumed offer) stands as the one whose banners appeared.
TEST_F(DecaScreenTest, AStaticBannerHasTheSizeOfOneThatAppeared)
{
    app::ObjectDCP_HitEffect o;
    start(o, "po_yaku");
    app::BaseObj_HitEffect& b = o.banners();
    b.showHandClass(1, 5);
    frames(o, 30);
    b.showHandClassStatic(2, 5);
    frames(o, 2);
    const float appeared = bannerWidth(b.shownBanner(1));
    ASSERT_GT(appeared, 0.0f);
    EXPECT_FLOAT_EQ(bannerWidth(b.shownBanner(2)), appeared);
}

TEST_F(DecaScreenTest, TenHandsOfOneClassListOneRowCountedToTenWithItsFourEffects)
{
    app::ObjectDCP_HitList o;
    start(o, "po_list_yaku");
    app::BaseObj_HitList& list = o.list();
    list.addHit(0);
    for (int h = 0; h < 10; ++h) {
        list.addHit(3);
        frames(o, 2);
    }
    EXPECT_EQ(list.listed(), 1u);
    EXPECT_EQ(list.slotClass(0), 3u);
    EXPECT_EQ(list.count(3), 10u);
    EXPECT_EQ(list.count(0), 0u);
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_TRUE(list.countEffect(3, k)->isVisible()) << k;
    list.clearHits();
    EXPECT_EQ(list.listed(), 0u);
    EXPECT_EQ(list.count(3), 0u);
    // Order of first appearance, a class counted again keeps its slot.
    for (const std::uint32_t c : {5u, 1u, 5u, 2u})
        list.addHitStatic(c);
    EXPECT_EQ(list.listed(), 3u);
    EXPECT_EQ(list.slotClass(0), 5u);
    EXPECT_EQ(list.slotClass(2), 2u);
    EXPECT_EQ(list.count(5), 2u);
}

TEST_F(DecaScreenTest, TheTopValuePanelWidensFromTenThousandAndHitValuesBlink)
{
    app::ObjectDCP_UpBackground o;
    start(o, "po_top");
    o.setRowValue(14, 9999);
    EXPECT_EQ(o.topValueState(), app::DecaUpPayTable::kNarrow);
    EXPECT_EQ(o.topValueBank(), 0);
    o.setRowValue(14, 10000);
    EXPECT_EQ(o.topValueState(), app::DecaUpPayTable::kWide);
    EXPECT_EQ(o.topValueBank(), 2);
    o.showHitStatic(14);
    EXPECT_EQ(o.topValueBank(), 3);
    o.setRowValue(2, 16);
    EXPECT_EQ(o.rowValue(2), 16u);
    EXPECT_TRUE(o.isBlinkPhaseOn()) << "without the blink, hit values are always shown";
    o.setBlink(true);
    frames(o, 11);
    EXPECT_FALSE(o.isBlinkPhaseOn());
    frames(o, 11);
    EXPECT_TRUE(o.isBlinkPhaseOn());
    o.setBlink(false);
    EXPECT_TRUE(o.isBlinkPhaseOn());
    const std::uint32_t suit = o.exampleSuit();
    frames(o, 60);
    EXPECT_EQ(o.exampleSuit(), (suit + 1) % 4);
    o.clearHits();
    EXPECT_FALSE(o.isHit(14));
    EXPECT_EQ(o.topValueBank(), 2);
}

TEST_F(DecaScreenTest, TheDoubleUpPanelOpensSettlesAndDisappearsWhenItsCreditPanelHasLeft)
{
    app::ObjectDCP_StdDupBackground o;
    start(o, "po_double_up");
    EXPECT_FALSE(o.isShown());
    o.openPanel(1);
    EXPECT_TRUE(o.isShown() && o.isOpening());
    int n = 0;
    for (; o.isOpening() && n < 200; ++n)
        frames(o, 1);
    EXPECT_FALSE(o.isOpening()) << "the title settles after its appear loop";
    o.showDealerFace(0);
    EXPECT_EQ(o.panelBank(0), 26) << "the ace appears on its own banks";
    frames(o, 40);
    EXPECT_EQ(o.panelBank(0), app::ObjectDCP_StdDupBackground::faceLoopBank(0));
    o.showDealerFace(0);
    EXPECT_EQ(o.panelBank(0), 27) << "a face already looping is not restarted";
    const std::int32_t credit = o.panelBank(1);
    o.highlightChoice(2);
    EXPECT_EQ(o.panelBank(1), credit);
    o.highlightChoice(1);
    EXPECT_EQ(o.panelBank(1), 3);
    o.setPanelValue(0, 1234);
    EXPECT_EQ(o.value(0)->targetValue(), 1234u);
    o.openPanel(0);
    EXPECT_TRUE(o.isClosing() && o.isShown());
    for (n = 0; o.isShown() && n < 200; ++n)
        frames(o, 1);
    EXPECT_FALSE(o.isShown());
    EXPECT_FALSE(o.isClosing());
}

} // namespace
