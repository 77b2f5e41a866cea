// A REGAL streak's pay counts up on the bottom frame's WIN through the real game mode, with the big-win animation from ten times the bet, and stays shown on the win display.
#include "RegentModeFixture.h"

#include <vector>

#include "GameLib/MicaHandle.h"
#include "framework/GameObjectManager.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/RegentRecords.h"

namespace {

using RegentWinCountTest = regent_test::RegentModeTest;

TEST_F(RegentWinCountTest, TheStreaksPayCountsUpOnTheBottomFrame)
{
    // The bottom frame reads the cabinet's own sets before the title's scene names join them (the
    // object manager loads what it creates).
    auto* frame = dynamic_cast<app::ObjectButtomFrame*>(app::objectManager()->getOrCreate("ObjectButtomFrame"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(loadUntil([&] { return frame->isReady(); }));
    frame->start();
    useRegentSet("message");
    useRegentSet("card");
    auto* message = dynamic_cast<app::ObjectRGN_PlayMessage*>(app::objectManager()->getOrCreate("ObjectRGN_PlayMessage"));
    ASSERT_NE(message, nullptr);
    start(*message);
    struct Case {
        std::uint8_t level;
        bool big;
    };
    // Bet 10: level 2's reached win is below ten times the bet; a level-20 streak's is far above.
    for (const Case c : {Case{2, false}, Case{20, true}}) {
        SCOPED_TRACE(int(c.level));
        app::beginRegentGame(title.blocks()->records, 10);
        finishGame(false);
        titleBlock()[app::rgn_common::Level] = c.level;
        titleBlock()[app::rgn_common::JokerCount] = 0;
        const std::uint32_t win = core->levelWin(10, c.level - 1u);
        ASSERT_EQ(win / 10 >= 10, c.big) << win;
        app::ModeRGN_GamePlaying game;
        ASSERT_TRUE(game.load());
        game.onStart();
        std::vector<std::uint32_t> shown;
        bool animated = false;
        for (int f = 0; f < 1000 && game.lastRequest() == app::SlotMode::Count; ++f) {
            game.update();
            frame->update();
            message->update();
            const std::uint32_t v = frame->display(3)->targetValue();
            if (shown.empty() || shown.back() != v)
                shown.push_back(v);
            animated = animated || frame->winPanel()->getAnime() == 2;
        }
        ASSERT_EQ(game.lastRequest(), app::SlotMode::GameResult);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), win) << "the WIN display ends on the win";
        EXPECT_GE(shown.size(), 5u) << "the WIN display jumped instead of counting";
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_LT(shown[i - 1], shown[i]) << "the count goes only up";
        EXPECT_EQ(animated, c.big) << "the big-win animation runs from ten times the bet";
        EXPECT_EQ(message->shownNumber(0), win) << "the win display shows the amount paid";
        EXPECT_TRUE(message->winShown());
    }
}

} // namespace
