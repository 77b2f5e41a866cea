// Regent's seat marks, speech bubbles, faces and chance messages over the title's own sets: what shows, and for how long.
#include "RegentDisplayTest.h"

#include "regent/ObjectRGN_CharaFrame.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/ObjectRGN_UpBackground.h"

namespace {

using RegentTableMarksTest = regent_test::DisplayTest;

// A remark and a face last 60ths of a second: one second is 30 cabinet frames, not 60.
TEST_F(RegentTableMarksTest, ARemarkAndItsFaceLastOneSecond)
{
    useRegentSet("main");
    useRegentSet("player_chara");
    app::ObjectRGN_PlayInfo info;
    app::ObjectRGN_CharaFrame chara;
    start(info);
    start(chara);
    info.showSpeech(1, 7);
    chara.showOpponentFace(1, 8); // bank 8 stays
    chara.showOpponentFace(2, 5);
    frames(info, 29);
    frames(chara, 29);
    EXPECT_EQ(info.speechLine(1), 7u);
    EXPECT_EQ(chara.faceBank(2), 5u);
    frames(info);
    frames(chara);
    EXPECT_EQ(info.speechLine(1), 0u);
    EXPECT_EQ(chara.faceBank(2), 0u);
    EXPECT_EQ(chara.faceBank(1), 8u);
    // A second remark restarts the second.
    info.showSpeech(0, 3);
    frames(info, 20);
    info.showSpeech(0, 4);
    frames(info, 29);
    EXPECT_EQ(info.speechLine(0), 4u);
    frames(info);
    EXPECT_EQ(info.speechLine(0), 0u);
}

TEST_F(RegentTableMarksTest, PassCountAndLastCardMarksShowPerSeatAndClear)
{
    useRegentSet("main");
    app::ObjectRGN_PlayInfo info;
    start(info);
    info.showPass(2);
    info.showRemainder(3, 4);
    info.showLastCard(0);
    info.showRemainder(0, 4);  // the player's count is not shown
    info.showRemainder(1, 10); // nor a count past nine
    frames(info);
    for (std::uint32_t seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(info.passShown(seat), seat == 2) << seat;
        EXPECT_EQ(info.lastCardShown(seat), seat == 0) << seat;
    }
    EXPECT_EQ(info.remainderShown(3), 3) << "four cards left: the count's bank 3";
    EXPECT_EQ(info.remainderShown(1), -1);
    // The count plays once and goes; the PASS mark stays until the trick closes.
    frames(info, 40);
    EXPECT_EQ(info.remainderShown(3), -1);
    EXPECT_TRUE(info.passShown(2));
    info.clearPasses();
    info.hideLastCards();
    frames(info);
    EXPECT_FALSE(info.passShown(2));
    EXPECT_FALSE(info.lastCardShown(0));
}

TEST_F(RegentTableMarksTest, ChanceMessagesShowOverTheirSlotsAndCloseOnce)
{
    useRegentSet("message");
    useRegentSet("card");
    app::ObjectRGN_PlayMessage m;
    start(m);
    EXPECT_FALSE(m.chanceShown(0));
    m.showChanceMessage(0, 2);
    m.showChanceMessage(2, 5); // only two messages
    m.showJokerChanceTitle();
    frames(m);
    EXPECT_TRUE(m.chanceShown(0));
    EXPECT_FALSE(m.chanceShown(1));
    EXPECT_TRUE(m.jokerChanceTitleShown());
    m.closeChanceMessages();
    m.flashJokerChanceTitle();
    frames(m, 60);
    EXPECT_FALSE(m.chanceShown(0));
    EXPECT_FALSE(m.jokerChanceTitleShown());
}

// Each drifting sprite crosses to x = -1280 in 5 to 10 seconds (300 to 599 60ths), never past it,
// then starts again off the right edge at 2560.
TEST_F(RegentTableMarksTest, EveryDriftingSpriteCrossesWithinTenSecondsAndStartsAgainOffTheRight)
{
    useRegentSet("ue_gamen");
    app::ObjectRGN_UpBackground up;
    start(up);
    float last[7];
    bool wrapped[7] = {};
    for (std::uint32_t i = 0; i < 7; ++i)
        last[i] = up.spriteX(i);
    for (int f = 0; f < 300; ++f) {
        frames(up);
        for (std::uint32_t i = 0; i < 7; ++i) {
            const float x = up.spriteX(i);
            EXPECT_GE(x, -1280.0f) << i;
            if (x > last[i]) {
                EXPECT_LE(last[i], -1250.0f) << "sprite " << i << " starts again only from the left edge";
                EXPECT_GT(x, 2530.0f) << i; // at most two 60ths of the new way
                wrapped[i] = true;
            }
            last[i] = x;
        }
    }
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_TRUE(wrapped[i]) << "sprite " << i;
}

} // namespace
