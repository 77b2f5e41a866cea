// The table's banners through the real game mode: a game-over banner closes with its game and is gone at the next deal; the table's PLAY mark stays through plays and passes.
#include "RegentModeFixture.h"

#include "cabinet/BackupCommon.h"
#include "framework/GameObjectManager.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/RegentRecords.h"

namespace {

class RegentBannersTest : public regent_test::RegentModeTest {
protected:
    template <class T> T* live(const char* name)
    {
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        if (object != nullptr)
            start(*object);
        return object;
    }
    void startBet()
    {
        title.blocks()->records.common.setCredits(90);
        title.cabinet().setLinesAndBet(1, 10);
        app::beginRegentGame(title.blocks()->records, 10);
        title.deal();
        core->beginScenario();
    }
};

TEST_F(RegentBannersTest, TheGameOverBannerClosesWithItsGameAndPlayStaysMarked)
{
    useRegentSet("message");
    useRegentSet("card");
    useRegentSet("main");
    auto* message = live<app::ObjectRGN_PlayMessage>("ObjectRGN_PlayMessage");
    auto* info = live<app::ObjectRGN_PlayInfo>("ObjectRGN_PlayInfo");
    ASSERT_NE(message, nullptr);
    ASSERT_NE(info, nullptr);
    startBet();
    bool bannerSeen = false;
    {
        app::ModeRGN_GamePlaying game;
        ASSERT_TRUE(game.load());
        game.onStart();
        // PASS (or START) on every turn: a computer seat wins.
        for (int f = 0; f < 20000 && game.lastRequest() == app::SlotMode::Count; ++f) {
            panel.triggered = {192, app::slot_input::Start};
            game.update();
            panel.triggered.clear();
            message->update();
            info->update();
            bannerSeen = bannerSeen || message->gameOverShown();
            const app::ControlRGN_Playing* ctl = game.playing();
            if (ctl != nullptr && ctl->idle() && !ctl->finished() && !ctl->exchangeSelect()) {
                EXPECT_TRUE(info->playMarkShown()) << "PLAY is not marked at the player's turn, frame " << f;
            }
            if (HasFailure())
                return;
        }
        ASSERT_EQ(game.lastRequest(), app::SlotMode::GameResult);
        EXPECT_TRUE(bannerSeen) << "the computer's win showed no game-over banner";
        message->update();
        EXPECT_FALSE(message->gameOverShown()) << "the banner outlives its game";
    }
    // The next game: its deal shows no banner even when one was left up.
    message->showGameOver();
    startBet();
    app::ModeRGN_GamePlaying next;
    ASSERT_TRUE(next.load());
    next.onStart();
    next.update();
    message->update();
    EXPECT_FALSE(message->gameOverShown()) << "the last game's banner is over the new deal";
}

} // namespace
