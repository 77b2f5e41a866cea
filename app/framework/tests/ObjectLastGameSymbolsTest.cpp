// The LAST GAME symbol display: nothing loads when the menu opens, a page loads only the symbols it shows.
#include "ScreenFixture.h"

#include "GameLib/SceneHandle.h"
#include "framework/screen/ObjectLastGameSymbols.h"

namespace {

// Three slots of four symbols, every symbol a picture of the common logo set.
class Symbols final : public app::ObjectLastGameSymbols {
public:
    Symbols() : ObjectLastGameSymbols(3, 4) {}

protected:
    void loadSymbol(glb::MicaHandle& handle, std::int32_t) override
    {
        const std::string root = "./Data/design/JPN/Common/mica/Common_Logo/exp_data/";
        handle.load((root + "Root/Commom_Logo.mcn").c_str(), (root + "Common_Logo.mcr").c_str(),
                    (root + "Common_Logo.tpo").c_str(), false);
    }
};

class LastGameSymbolsTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
    }
    void TearDown() override
    {
        scene.reset();
        ScreenTest::TearDown();
    }
    void frames(app::GameObject& object, int n)
    {
        for (int i = 0; i < n; ++i) {
            object.update();
            object.draw(scene.get());
            loader.update();
        }
    }
    void show(Symbols& s, std::int32_t slot, std::int32_t symbol)
    {
        s.setSlotSymbol(slot, symbol);
        s.setSlotShown(slot, true);
    }
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(LastGameSymbolsTest, OpeningLoadsNothingAndAPageLoadsOnlyTheSymbolsItShows)
{
    Symbols s;
    ASSERT_TRUE(s.load());
    EXPECT_TRUE(s.isReady()); // the test menu opens without waiting on any picture
    s.onStart();
    frames(s, 3);
    EXPECT_EQ(s.handleCount(), 0);

    // A page shows symbol 1 in slots 0 and 2: one handle each, never one shared by two slots.
    s.setDisplayOn(true);
    show(s, 0, 1);
    show(s, 2, 1);
    frames(s, 5);
    EXPECT_EQ(s.handleCount(), 2);

    // Turned back to a symbol a slot has shown, nothing new loads; a new symbol loads once.
    show(s, 0, 3);
    frames(s, 5);
    show(s, 0, 1);
    frames(s, 5);
    EXPECT_EQ(s.handleCount(), 3);

    // Off, a page's slots load nothing; out-of-range numbers are ignored.
    s.setDisplayOn(false);
    show(s, 1, 2);
    frames(s, 3);
    EXPECT_EQ(s.handleCount(), 3);
    s.setSlotSymbol(1, 4);
    s.setSlotShown(3, true);
    s.setDisplayOn(true);
    frames(s, 3);
    EXPECT_EQ(s.handleCount(), 4); // slot 1 kept symbol 2
    EXPECT_EQ(s.slot(1).symbol, 2);
    EXPECT_TRUE(s.release());
    EXPECT_EQ(s.handleCount(), 0);
}

} // namespace
