// Nocturne's bonus displays over the title's own sets: what each shows for the modes' calls, and what it refuses.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/ObjectNCT_Bonus12Balette.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_BonusResult.h"
#include "nocturne/ObjectNCT_BonusSelect.h"
#include "nocturne/ObjectNCT_BonusShotgun.h"
#include "nocturne/ObjectNCT_BonusShotgunIntro.h"
#include "SetDescription.h"

namespace {

// The static helpers read the player's draw records rather than the display's own getters, so a
// test can tell what is drawn apart from what the display says of itself.
class NocturneBonusDisplaysTest : public zephyr_test::DisplayTest {
protected:
    // Add the set before starting the display that draws from it. A failed ASSERT in here leaves
    // only this helper, and the test's next line still runs.
    void useNocturneSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        // The stream is not checked after opening, so a wrong name shows up here, as an empty
        // text.
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }

    // The label of the crop a handle's cast draws this frame, found by its texture coordinates in the set's
    // own description; empty when the cast draws nothing.
    static std::string drawnLabel(const glb::MicaHandle& handle, const std::string& setName, std::int32_t cast)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/" + setName + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        micaset::SetText set;
        std::string error;
        const glb::MicaPlayer* player = handle.getPlayer();
        // A set that does not parse, a missing player and a hidden one all give the empty string,
        // so a comparison with a real label fails instead of crashing.
        if (!micaset::parseSet(text.str(), set, error) || player == nullptr || !player->isVisible())
            return "";
        for (std::int32_t i = 0; i < player->getDrawRecordCount(); ++i) {
            const auto& r = player->getDrawRecords()[i];
            // Records of other casts and undrawn ones are passed over; the first drawn record
            // whose centre lies in a crop gives the answer.
            if (r.castIndex != cast || r.valid == 0 || r.visible == 0)
                continue;
            const auto& sheet = set.sheets.at(0);
            // The centre of the texture rectangle is scaled from the 0 to 1 range to sheet pixels:
            // u0 = 0.25 and u1 = 0.75 on a sheet 512 wide give x = 256. The centre stays inside
            // the crop when an edge is rounded or the quad is mirrored.
            const float x = (r.u0 + r.u1) / 2 * float(sheet.width), y = (r.v0 + r.v1) / 2 * float(sheet.height);
            for (const auto& crop : sheet.crops)
                if (x > float(crop.x) && x < float(crop.x + crop.w) && y > float(crop.y) && y < float(crop.y + crop.h))
                    return crop.label;
        }
        return "";
    }

    // The width of the quad a handle's cast draws this frame.
    static float drawnWidth(const glb::MicaHandle& handle, std::int32_t cast)
    {
        const glb::MicaPlayer* player = handle.getPlayer();
        // A missing player ends the loop before its first pass, and the result is then 0, as it is
        // for a cast without a record.
        for (std::int32_t i = 0; player != nullptr && i < player->getDrawRecordCount(); ++i) {
            const auto& r = player->getDrawRecords()[i];
            if (r.castIndex == cast)
                return r.corners[1].x - r.corners[0].x;
        }
        return 0.0f;
    }
};

TEST_F(NocturneBonusDisplaysTest, TwelveBaletteRefusesTargetsPastElevenAndShowsAResumedHitAtItsEnd)
{
    // Targets run from 0 to 11, so 12 and -1 are the nearest values outside on either side.
    useNocturneSet("Bonus_03");
    app::ObjectNCT_Bonus12Balette game;
    start(game);
    game.setExtraCardAllowed(true);
    game.setVisible(true);
    frames(game);
    game.shoot(12);
    // The refused reveal carries the extra card flag. Had it been taken, the card would show and
    // the permission given above would be spent, which the next checks would catch.
    game.reveal(12, 50, true, false, true);
    game.shoot(-1);
    EXPECT_FALSE(game.card()->isVisible());
    EXPECT_TRUE(game.isExtraCardAllowed());
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(game.zombie(t)->getAnime(), 0) << "target " << t << " is still waiting";
    // A resumed hit stands on its hit's last frame at once; the value goes to the small number.
    game.restore(4, 75, false, false, true);
    // Animation 0 is the waiting loop and 1 the hit.
    EXPECT_EQ(game.zombie(4)->getAnime(), 1);
    EXPECT_FLOAT_EQ(game.zombie(4)->getFrame(), game.zombie(4)->getFrameCount());
    // If the hit started over, three frames would leave it near its beginning, well short of the
    // frame count.
    frames(game, 3);
    EXPECT_FLOAT_EQ(game.zombie(4)->getFrame(), game.zombie(4)->getFrameCount()) << "the hit is not replayed";
    EXPECT_TRUE(game.smallNumber(4)->isVisible());
    EXPECT_EQ(game.smallNumber(4)->shownValue(), 75u);
    EXPECT_FALSE(game.largeNumber(4)->isVisible());
    // The extra card's target shows its value large with the card, and no second card can be won.
    game.reveal(7, 200, true, false, true);
    EXPECT_TRUE(game.largeNumber(7)->isVisible());
    EXPECT_TRUE(game.card()->isVisible());
    // Showing the card withdraws the permission that setExtraCardAllowed gave.
    EXPECT_FALSE(game.isExtraCardAllowed());
    game.reveal(9, 50, false, true, false);
    EXPECT_TRUE(game.endMark()->isVisible());
}

TEST_F(NocturneBonusDisplaysTest, MachinegunAndShotgunRefuseAFourthTarget)
{
    useNocturneSet("Bonus_02");
    app::ObjectNCT_BonusMachinegun gun;
    start(gun);
    gun.setVisible(true);
    gun.setExtraCardAllowed(true);
    // Index 3 is one past the last monitor. The permission still standing afterwards shows that
    // the refused reveal did not count as an extra card seen.
    gun.shoot(3);
    gun.reveal(3, 7, true, true);
    EXPECT_TRUE(gun.isExtraCardAllowed());
    for (int m = 0; m < 3; ++m)
        EXPECT_FALSE(gun.card(m)->isVisible());
    gun.shoot(2);
    gun.reveal(2, 7, true, false);
    frames(gun);
    EXPECT_EQ(gun.monitor(2)->currentTrack(), 8u) << "a digit d shows on track d + 1";
    EXPECT_TRUE(gun.card(2)->isVisible());
    EXPECT_FALSE(gun.isExtraCardAllowed()) << "an extra card seen is the game's only one";

    useNocturneSet("Bonus_01");
    app::ObjectNCT_BonusShotgun shotgun;
    start(shotgun);
    shotgun.setExtraCardAllowed(true);
    shotgun.show();
    shotgun.shoot(3);
    shotgun.reveal(3, 600, true);
    for (int t = 0; t < 3; ++t) {
        EXPECT_FALSE(shotgun.isPicked(t));
        EXPECT_FALSE(shotgun.number(t)->isVisible());
    }
    // Target 1 is picked but target 2 carries the card, so the card must follow the reveal's flag
    // and not the pick. The values 100, 200 and 300 differ so that a number shown on the wrong
    // target is noticed.
    shotgun.shoot(1);
    for (int t = 0; t < 3; ++t)
        shotgun.reveal(t, 100u * std::uint32_t(t + 1), t == 2);
    EXPECT_TRUE(shotgun.isPicked(1));
    EXPECT_EQ(shotgun.zombie(1)->currentTrack(), 2u) << "the picked zombie is hit";
    EXPECT_EQ(shotgun.zombie(0)->currentTrack(), 1u);
    EXPECT_EQ(shotgun.number(1)->shownValue(), 200u);
    EXPECT_TRUE(shotgun.card(2)->isVisible());
    EXPECT_FALSE(shotgun.card(1)->isVisible());
}

TEST_F(NocturneBonusDisplaysTest, MachinegunMonitorsKeepTheirRevealedDigits)
{
    useNocturneSet("Bonus_02");
    app::ObjectNCT_BonusMachinegun gun;
    start(gun);
    gun.setVisible(true);
    frames(gun);
    // A waiting monitor names its place and the key that shoots it.
    const char* const waiting[3] = {"HUNDREDS SELECT 2", "TENS SELECT 3", "ONES SELECT 4"};
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(drawnLabel(*gun.monitor(m), "Bonus_02", 0), waiting[m]) << "monitor " << m << " waits";
    // Shot, revealed, then long past the digit's own animation and the shot's loop: the digit stays.
    const std::uint32_t digits[3] = {2, 7, 5};
    // Monitor 2 is the ones and monitor 0 the hundreds. Revealing the ones first makes them wait
    // longest: 45 frames after their reveal, then 70 for each of the other two shots, 185 in all
    // before the check.
    for (int m : {2, 1, 0}) {
        gun.shoot(m);
        frames(gun, 25);
        gun.reveal(m, digits[m], false, m == 2);
        frames(gun, 45);
    }
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(drawnLabel(*gun.monitor(m), "Bonus_02", 0), std::to_string(digits[m])) << "monitor " << m;
        EXPECT_FLOAT_EQ(drawnWidth(*gun.monitor(m), 0), 240.0f) << "monitor " << m << "'s digit at its full size";
    }
    // A resumed game shows the digits at once.
    app::ObjectNCT_BonusMachinegun resumed;
    start(resumed);
    resumed.setVisible(true);
    // No shot comes first here: restore alone must bring the monitor to its digit.
    for (int m = 0; m < 3; ++m)
        resumed.restore(m, digits[m], false, false);
    frames(resumed, 40);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(drawnLabel(*resumed.monitor(m), "Bonus_02", 0), std::to_string(digits[m])) << "resumed monitor " << m;
}

TEST_F(NocturneBonusDisplaysTest, ResultAwardBlinksEightFramesOnEightOffAndMarksThePaidGames)
{
    useNocturneSet("Result_Screen");
    app::ObjectNCT_BonusResult result;
    start(result);
    // The first six arguments go to numbers 0 to 5 in order and the last is the award. They agree
    // with each other: 275 + 0 + 600 = 875, and 875 x 2 x 12 = 21000.
    result.show(275, 0, 600, 875, 2, 12, 21000);
    std::string blink;
    for (int f = 0; f < 32; ++f) {
        frames(result);
        blink += result.isAwardDrawn() ? '1' : '0';
    }
    // The first sample already stands one frame into the cycle, so the string has 7 off, 8 on, 8
    // off, 8 on and 1 off, 32 in all.
    EXPECT_EQ(blink, "00000001111111100000000111111110");
    EXPECT_EQ(result.award()->shownValue(), 21000u);
    // 21000 has five digits of its own, so this count is not simply the length of the value.
    EXPECT_EQ(result.award()->digitCount(), 6u);
    EXPECT_FLOAT_EQ(result.background()->trackFrame(1), 1.0f) << "the Shotgun paid";
    EXPECT_FLOAT_EQ(result.background()->trackFrame(2), 1.0f) << "the Machinegun paid";
    EXPECT_FLOAT_EQ(result.background()->trackFrame(3), 0.0f) << "12 Balette did not";
    const std::uint32_t shown[] = {275, 0, 600, 875, 2, 12};
    // The shown array must hold at least kNumbers entries, or this loop reads past its end.
    for (int i = 0; i < app::ObjectNCT_BonusResult::kNumbers; ++i)
        EXPECT_EQ(result.number(i)->shownValue(), shown[i]) << i;
    result.hide();
    EXPECT_EQ(frames(result), 0);
}

TEST_F(NocturneBonusDisplaysTest, ChosenDoorOpensAndTheTitleStaysOnItsChoice)
{
    useNocturneSet("Bonus_Intro");
    app::ObjectNCT_BonusSelect doors;
    start(doors);
    EXPECT_EQ(frames(doors), 0) << "hidden until the bonus shows it";
    doors.setVisible(true);
    for (int d = 0; d < 3; ++d)
        doors.setDoorAvailable(d);
    int n = 0;
    // The wait stops after 100 frames, so an entry that never ends fails the next check instead of
    // hanging the test.
    while (doors.title()->getAnime() == 0 && n++ < 100)
        frames(doors);
    EXPECT_EQ(doors.title()->getAnime(), 1) << "the entry leads to the waiting loop";
    doors.chooseDoor(2);
    EXPECT_TRUE(doors.isDoorChosen());
    EXPECT_TRUE(doors.background()->isTrackPlaying(5));
    frames(doors, 60);
    EXPECT_EQ(doors.title()->getAnime(), 2) << "no loop after a door is chosen";
    // Doors run from 0 to 2; a choice of 3 and a used mark on -1 must leave the display still
    // drawing.
    doors.chooseDoor(3);
    doors.setDoorUsed(-1);
    EXPECT_GT(frames(doors), 0);
}

TEST_F(NocturneBonusDisplaysTest, ShotgunIntroFadesFromBlackOverTenFramesAndPlacesItsValues)
{
    useNocturneSet("Bonus_01");
    app::ObjectNCT_BonusShotgunIntro intro;
    // No movie file in the test's data: the values and the fade do not wait on it.
    ASSERT_TRUE(intro.load());
    ASSERT_TRUE(loadUntil([&] { return intro.number(2)->isReady() && intro.card(2)->isReady(); }));
    intro.onStart();
    intro.prepare();
    // Table 2 is left unset on purpose, so its number must stay hidden later; index 3 lies past
    // the last table.
    intro.setTable(0, 600, false);
    intro.setTable(1, 170, true);
    intro.setTable(3, 1, true);
    std::vector<int> alpha;
    // Eleven updates cover both ends of the fade: the first gives 255 and the eleventh 0.
    for (int f = 0; f < 11; ++f) {
        intro.update();
        alpha.push_back(intro.lastFadeAlpha());
    }
    EXPECT_EQ(alpha.front(), 255);
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_LT(alpha[i], alpha[i - 1]) << i;
    // A straight fade would stand at 255 - 127 = 128 here, the division being in integers; an
    // ease-in must still be darker than that.
    EXPECT_GT(alpha[5], 255 - 255 * 5 / 10) << "an ease-in: slow first";
    EXPECT_EQ(alpha[10], 0);
    EXPECT_TRUE(intro.number(0)->isVisible());
    EXPECT_FALSE(intro.card(0)->isVisible());
    EXPECT_TRUE(intro.card(1)->isVisible());
    EXPECT_FALSE(intro.number(2)->isVisible());
    intro.startMovie();
    EXPECT_FALSE(intro.number(0)->isVisible());
    EXPECT_FALSE(intro.card(1)->isVisible());
}

} // namespace
