// What the table shows of a Regent game through the play controller's stage on the title's own objects: the forbidden finish, the leader after the exchange, a new round's frames, the level look after a revolution and the revolution's banner.
#include "RegentModeFixture.h"
#include "RegentTableLayout.h"

#include "framework/GameObjectManager.h"
#include "regent/ObjectRGN_Background.h"
#include "regent/ObjectRGN_CharaFrame.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/RegentLiveStage.h"

namespace {

using app::regentCode;

class RegentTableShowsTest : public regent_test::RegentModeTest {
protected:
    void SetUp() override
    {
        RegentModeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* set : {"main", "card", "message", "player_chara"})
            useRegentSet(set);
        bg = live<app::ObjectRGN_Background>("ObjectRGN_Background");
        chara = live<app::ObjectRGN_CharaFrame>("ObjectRGN_CharaFrame");
        info = live<app::ObjectRGN_PlayInfo>("ObjectRGN_PlayInfo");
        message = live<app::ObjectRGN_PlayMessage>("ObjectRGN_PlayMessage");
        ASSERT_TRUE(bg && chara && info && message);
    }
    template <class T> T* live(const char* name)
    {
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        if (object != nullptr)
            start(*object);
        return object;
    }
    void objectFrames(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            bg->update();
            chara->update();
            info->update();
            message->update();
        }
    }
    app::ObjectRGN_Background* bg = nullptr;
    app::ObjectRGN_CharaFrame* chara = nullptr;
    app::ObjectRGN_PlayInfo* info = nullptr;
    app::ObjectRGN_PlayMessage* message = nullptr;
};

// A hand of two eights cannot finish: PLAY shows the eights' forbidden-finish message.
TEST_F(RegentTableShowsTest, FinishingOnEightsShowsItsMessage)
{
    regent_test::lay(*core, {regentCode(0, 7), regentCode(1, 7)}, 0);
    app::RegentLiveStage stage(title);
    stage.fill(&core->table());
    app::ControlRGN_Playing ctl(*core, 2, &stage);
    ctl.resumeRound(0, 0, 0, 0, 0, false);
    ASSERT_TRUE(ctl.idle());
    ctl.toggleCard(0);
    ASSERT_EQ(ctl.checkSelection(), 6);
    ctl.playSelection();
    objectFrames();
    EXPECT_EQ(message->messageShown(), 0) << "no message says the eights cannot finish";
    EXPECT_EQ(core->table().handCount(0), 2u);
}

// After the exchange the arrow points at the seat that leads; the winning computer's "out"
// frame and face go back at the next round.
TEST_F(RegentTableShowsTest, TheLeaderShowsAfterTheExchangeAndTheWinnersFrameGoesAtTheNextRound)
{
    core->dealRegentRound();
    app::RegentLiveStage stage(title);
    stage.fill(&core->table());
    stage.showLevel(1, 0);
    app::ControlRGN_Playing ctl(*core, 2, &stage);
    ctl.startRound(1, 0, 2, false);
    for (int f = 0; f < 400 && !ctl.exchangeSelect(); ++f) {
        ctl.update();
        objectFrames();
    }
    ASSERT_TRUE(ctl.exchangeSelect());
    info->hideArrow();
    ctl.autoPickSingle();
    // The exchange's animation: the swapped cards, then the seat that leads, before its first move.
    for (int f = 0; f < 200 && info->arrowSeat() < 0; ++f) {
        ctl.update();
        objectFrames();
    }
    EXPECT_EQ(info->arrowSeat(), std::int32_t(core->table().playState().currentSeat))
        << "nothing shows who leads after the exchange";
    for (int f = 0; f < 200 && !ctl.idle(); ++f) {
        ctl.update();
        objectFrames();
    }

    stage.showGameOver(2);
    objectFrames(40);
    ASSERT_EQ(chara->frameBank(1), 5u);
    ASSERT_EQ(chara->faceBank(1), 8u);
    core->dealRegentRound();
    app::ControlRGN_Playing next(*core, 2, &stage);
    next.startRound(0, 0, 0, false);
    objectFrames();
    EXPECT_NE(chara->frameBank(1), 5u) << "the winner's out frame carries into the next round";
    EXPECT_EQ(chara->faceBank(1), 0u) << "the winner's face carries into the next round";
}

// A REGAL game's table takes its level look again when a revolution is undone.
TEST_F(RegentTableShowsTest, AnAntiRevolutionGivesTheRegalTableItsLevelLookBack)
{
    core->dealRegentRound();
    app::RegentLiveStage stage(title);
    stage.fill(&core->table());
    stage.showLevel(7, 0); // display level 1
    objectFrames(40);
    const std::uint32_t look = bg->baseBank();
    ASSERT_TRUE(look == 3 * 1 + 4 || look == 3 * 1 + 5) << look;
    core->table().setRevolution(true);
    stage.refreshTable();
    objectFrames(40);
    EXPECT_TRUE(bg->revolutionMarkShown());
    core->table().setRevolution(false);
    stage.refreshTable();
    objectFrames(60);
    EXPECT_EQ(bg->baseBank(), 3 * 1 + 5u) << "the level look is lost after the anti-revolution";
    EXPECT_FALSE(bg->revolutionMarkShown());
}

// The revolution's banner shows only during a revolution: at rest the table shows no banner.
TEST_F(RegentTableShowsTest, TheRevolutionBannerRestsUnseen)
{
    objectFrames(5);
    EXPECT_FALSE(bg->revolutionMarkShown()) << "a banner is drawn over the table outside a revolution";
    bg->enterRevolution();
    objectFrames(30);
    EXPECT_TRUE(bg->revolutionMarkShown());
    bg->leaveRevolution();
    objectFrames(5);
    EXPECT_FALSE(bg->revolutionMarkShown());
}

} // namespace
