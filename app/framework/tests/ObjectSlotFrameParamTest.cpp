// The slot titles' debug overlay: its page keys, its gate on the debug page and the arming of the drivers.
#include "framework/slot/ObjectSlotFrameParam.h"

#include "ScreenFixture.h"

#include <memory>
#include <set>
#include <string>

#include "framework/DebugPageHolder.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/slot/SlotDebugPages.h"

namespace {

namespace key = app::debug_key;

struct OverlayDesk final : app::SlotDebugDesk {
    std::set<int> pressed;
    bool keyTriggered(int k) const override { return pressed.count(k) != 0; }
    bool keyOn(int) const override { return false; }
    void inject(std::int32_t) override {}
    const char* modeName() const override { return "ModeZPR_BetStartRecept"; }
    bool systemMenuOpen() const override { return false; }
    std::uint32_t credits() const override { return 0; }
    std::uint32_t totalBet() const override { return 0; }
    void addMedals(std::uint32_t) override {}
    void status(app::SlotDebugStatus& out) const override { out.inPlayMode = 3; }
};

class Overlay final : public app::ObjectSlotFrameParam {
public:
    explicit Overlay(const app::SlotDebugRow& row = app::kZephyrDebugRow) : ObjectSlotFrameParam(row) {}
    OverlayDesk keys;

protected:
    app::SlotDebugDesk* desk() override { return &keys; }
    app::SlotDebugTitle* debugTitle() override { return nullptr; }
};

struct OverlayContext final : app::GameLogicContext {
    bool debug = true;
    std::uint8_t game = app::kGameZephyr;
    std::uint8_t selectedGame() const override { return game; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 0; }
    bool debugDriversEnabled() const override { return debug; }
};

class ObjectSlotFrameParamTest : public screen_test::ScreenTest {
protected:
    void press(Overlay& o, int k)
    {
        o.keys.pressed = {k};
        o.update();
        o.keys.pressed.clear();
    }
    OverlayContext context;
    app::TitleLogicCatalog catalog;
};

// Each slot title's overlay is the family's, on its own row. The debug setting off: the holder
// builds no page, F9 neither turns a page nor draws, and the AUTO SETTING page arms nothing; on,
// the selected title's page is built and F9 turns it.
TEST_F(ObjectSlotFrameParamTest, NoPageWithoutTheDebugSetting)
{
    struct Title {
        std::uint8_t game;
        const app::SlotDebugRow* row;
        const char* overlay;
    };
    const Title titles[] = {{app::kGameZephyr, &app::kZephyrDebugRow, "ObjectZPR_FrameParam"},
                            {app::kGameNocturne, &app::kNocturneDebugRow, "ObjectNCT_FrameParam"},
                            {app::kGameMosaicDePico, &app::kMosaicDePicoDebugRow, "ObjectMSC_FrameParam"}};
    ASSERT_TRUE(app::createGameFactories());
    for (const Title& t : titles) {
        std::unique_ptr<app::GameObject> own(app::ObjectFactoryMap::createByName(t.overlay));
        EXPECT_NE(dynamic_cast<app::ObjectSlotFrameParam*>(own.get()), nullptr) << t.overlay << " is a stand-in";
        for (const bool setting : {false, true}) {
            SCOPED_TRACE(std::string(t.overlay) + (setting ? " on" : " off"));
            context.game = t.game;
            context.debug = setting;
            app::DebugPageHolder holder(context, catalog);
            holder.build();
            EXPECT_EQ(holder.slotPage() != nullptr, setting);
            Overlay o(*t.row);
            ASSERT_TRUE(o.load());
            press(o, key::F9);
            EXPECT_EQ(o.page(), setting ? 1 : 0);
            o.showPage(7);
            o.draw(nullptr);
            if (holder.slotPage() != nullptr) {
                EXPECT_EQ(holder.slotPage()->active, 1);
            }
            holder.release();
            o.release();
        }
    }
    app::destroyGameFactories();
}

// F9 eight times comes back to page 0, F8 from 0 goes to 7; page 7 drawn once arms the drivers
// for good.
TEST_F(ObjectSlotFrameParamTest, PageKeysWrapAndTheAutoSettingPageArms)
{
    app::DebugPageHolder holder(context, catalog);
    holder.build();
    ASSERT_NE(holder.zephyrPage(), nullptr);
    Overlay o;
    ASSERT_TRUE(o.load());
    for (int i = 1; i <= 8; ++i) {
        press(o, key::F9);
        EXPECT_EQ(o.page(), i % 8);
    }
    press(o, key::F8);
    EXPECT_EQ(o.page(), 7);
    EXPECT_EQ(holder.zephyrPage()->active, 0);
    o.draw(nullptr);
    EXPECT_EQ(holder.zephyrPage()->active, 1);
    press(o, key::F9);
    press(o, key::F9);
    o.draw(nullptr);
    EXPECT_EQ(o.page(), 1);
    EXPECT_EQ(holder.zephyrPage()->active, 1) << "armed for the rest of the run";
    holder.release();
    o.release();
}

} // namespace
