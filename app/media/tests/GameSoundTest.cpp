// Tests of the game's sound functions: the volume rule, logical ids per title, paths, the current screen's player.
#include "SoundFixture.h"

#include "media/GameSound.h"
#include "media/XaCue.h"

#include <string>
#include <vector>

namespace {

// Exercises the game's sound functions through a driver and a player that load a generated bank of
// short tones. The fixture gives screen 0 a player and installs a context whose title, volume and
// screen the tests change directly. Each test acts through the app functions, looks at the
// player's channels and moves time on with frame().
struct TestContext : app::GameSoundContext {
    std::uint32_t title = 0;
    std::uint32_t volume = 50;
    std::uint32_t screen = 0;
    std::uint32_t selectedGame() const override { return title; }
    std::uint32_t soundVolume() const override { return volume; }
    std::uint32_t currentScreen() const override { return screen; }
};

class GameSoundTest : public soundtest::SoundTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so what this class adds lives
        // inside it.
        SoundTest::SetUp();
        // One bank with the cue names of Zephyr and Nocturne (each cue a 300 ms tone).
        std::vector<std::string> names;
        // Names from both title tables go into one bank, repeated names included, so a test can
        // switch the title without loading another bank.
        for (std::uint32_t title : {0u, 1u}) {
            const app::SoundCueTable& t = app::titleCueTable(title);
            names.insert(names.end(), t.names, t.names + t.count);
        }
        ASSERT_TRUE(soundbank::writeTitleSet(dir_, "GAME", names));
        glb::XactDriver::Config config;
        ASSERT_TRUE(driver_.initialize(&config));
        std::uint32_t channels = 64;
        ASSERT_TRUE(player_.initialize(&channels));
        ASSERT_TRUE(player_.addWaveBank(path("GAME.xwb").c_str(), true));
        ASSERT_TRUE(player_.loadSoundBank(path("GAME.xsb").c_str()));
        glb::setSoundPlayerOf(0, &player_);
        app::setGameSoundContext(&context_);
    }
    void TearDown() override
    {
        // The context is a member of this fixture, so the global pointer to it is cleared before
        // the fixture goes away.
        app::setGameSoundContext(nullptr);
        stopGame();
        SoundTest::TearDown();
    }
    float channelVolume(std::uint32_t i) const { return player_.channel(i)->volume; }

    TestContext context_;
};

TEST_F(GameSoundTest, VolumeRule)
{
    struct Case {
        std::uint32_t percent;
        float volume;
    };
    // The volume is percent / 50, so 50 means unchanged loudness. The value 2.02 for 101 shows
    // that this rule does not clamp; limits are applied elsewhere.
    for (Case c : {Case{0, 0.0f}, Case{25, 0.5f}, Case{50, 1.0f}, Case{100, 2.0f}, Case{101, 2.02f}})
        EXPECT_FLOAT_EQ(app::soundVolumeOf(c.percent), c.volume) << c.percent;
}

TEST_F(GameSoundTest, PlayTakesTheSettingOfTheMoment)
{
    ASSERT_TRUE(app::playSound(14)); // BETBUTTON
    EXPECT_FLOAT_EQ(channelVolume(0), 1.0f);
    context_.volume = 200; // out of range: the player's maximum holds
    ASSERT_TRUE(app::playSoundByName("HELPBUTTON"));
    EXPECT_FLOAT_EQ(channelVolume(1), 2.0f);
    context_.volume = 0;
    ASSERT_TRUE(app::playSoundByName("DRUMROLL"));
    EXPECT_FLOAT_EQ(channelVolume(2), 0.0f);
    // The silence must also reach the matrix of the cue itself, not just the channel's record.
    EXPECT_FLOAT_EQ(CXaFindCue(player_.channel(2)->cueId)->matrix->at(0, 0), 0.0f);
    for (int t = 0; t < 9; ++t) { // a silent cue still holds its channel until it has ended
        frame();
        EXPECT_TRUE(app::isSoundPlayingByName("DRUMROLL")) << t;
    }
    // Ten frames make 330 ms, so nine reach only 297 ms of the 300 ms tone. The tenth frame passes
    // the end and the eleventh lets the player notice it.
    frame();
    frame();
    EXPECT_FALSE(app::isSoundPlayingByName("DRUMROLL"));
}

TEST_F(GameSoundTest, VolumeChangesActOnPlayingChannelsWithinRange)
{
    app::playSound(14);
    app::playSound(15);
    // A change to 101 is ignored, not clamped, so channel 0 keeps the 1.0 it got from the setting
    // of 50. Starting a sound with too high a setting behaves differently and gives 2.0.
    app::setAllSoundVolume(101);
    EXPECT_FLOAT_EQ(channelVolume(0), 1.0f);
    app::setAllSoundVolume(100);
    EXPECT_FLOAT_EQ(channelVolume(0), 2.0f);
    EXPECT_FLOAT_EQ(channelVolume(1), 2.0f);
    app::setSoundVolume(15, 101);
    EXPECT_FLOAT_EQ(channelVolume(1), 2.0f);
    // Only the channel playing cue 15 follows: 25 / 50 is 0.5, while channel 0 stays at 2.0.
    app::setSoundVolume(15, 25);
    EXPECT_FLOAT_EQ(channelVolume(0), 2.0f);
    EXPECT_FLOAT_EQ(channelVolume(1), 0.5f);
    app::playSound(16); // later cues take the setting, not the last change
    EXPECT_FLOAT_EQ(channelVolume(2), 1.0f);
}

// A share of the SOUND VOLUME setting: 30 % of a setting of 50 % is 15 %, on the playing cue only.
TEST_F(GameSoundTest, AShareOfTheVolumeSettingActsOnThePlayingCue)
{
    app::playSound(14);
    app::playSound(15);
    app::setSoundVolumeShare(15, 30);
    EXPECT_FLOAT_EQ(channelVolume(0), 1.0f);
    // The share becomes 15 % before the volume rule is applied, which gives 15 / 50 = 0.3.
    EXPECT_FLOAT_EQ(channelVolume(1), app::soundVolumeOf(15));
    app::setSoundVolumeShare(15, 150); // no more than the setting
    EXPECT_FLOAT_EQ(channelVolume(1), 1.0f);
}

TEST_F(GameSoundTest, IdsAndPathsFollowTheSelectedTitle)
{
    ASSERT_TRUE(app::playSound(0));
    EXPECT_TRUE(app::isSoundPlayingByName("SPINBGM_01"));
    EXPECT_TRUE(app::isSoundPlaying(8)); // the same name at another id
    EXPECT_STREQ(app::getSoundBankPath(), "./Data/sound/ZPR/ZEPHYR.xsb");
    context_.title = 1;
    // Under title 1, id 0 stands for another name, so the cue started under title 0 no longer
    // answers to it although it is still playing.
    EXPECT_FALSE(app::isSoundPlaying(0));
    ASSERT_TRUE(app::playSound(0));
    EXPECT_TRUE(app::isSoundPlayingByName("ERROR"));
    EXPECT_STREQ(app::getSoundGlobalSettingsPath(), "./Data/sound/NCT/NCT.xgs");
    EXPECT_STREQ(app::getSoundWaveBankPath(), "./Data/sound/NCT/NCT.xwb");
    EXPECT_STREQ(app::getSoundStreamingWaveBankPath(), "");
    context_.title = 4;
    EXPECT_STREQ(app::getSoundBankPath(), "./Data/sound/DCP/DECA_POKER.xsb");
    // Id 65 is the last of this title's 66, so it passes the range check; the play fails because
    // the bank holds only the names of titles 0 and 1.
    EXPECT_FALSE(app::playSound(65)); // SE_CARD_OPEN_END_MELO_10 is not in this bank
    context_.title = 9; // an unknown title byte reads as Zephyr
    EXPECT_STREQ(app::getSoundBankPath(), "./Data/sound/ZPR/ZEPHYR.xsb");
    // No frame has run since the first play, so that cue still counts as playing once id 0 means
    // SPINBGM_01 again.
    EXPECT_TRUE(app::isSoundPlaying(0));
}

TEST_F(GameSoundTest, CueTablesHaveTheirSizes)
{
    const std::uint32_t sizes[] = {42, 123, 48, 41, 66};
    for (std::uint32_t title = 0; title < app::kSoundTitleCount; ++title)
        EXPECT_EQ(app::titleCueTable(title).count, sizes[title]) << title;
    // The last name of three tables is checked along with the sizes, since a name dropped in one
    // place and added in another would shift ids while keeping the count.
    EXPECT_STREQ(app::titleCueTable(1).names[122], "SE_REEL_STOP_NORMAL");
    EXPECT_STREQ(app::titleCueTable(2).names[47], "SE_FREESPIN_COUNTUP_END");
    EXPECT_STREQ(app::titleCueTable(3).names[40], "SE_JOKER_FREE_01");
}

TEST_F(GameSoundTest, PlayingLastsUntilTheFrameAfterTheEnd)
{
    ASSERT_TRUE(app::playSound(19)); // TRIGER, 300 ms
    for (int t = 0; t < 9; ++t) {
        frame();
        EXPECT_TRUE(app::isSoundPlaying(19)) << t;
    }
    frame(); // 330 ms: the driver's update has seen the end
    EXPECT_TRUE(app::isSoundPlaying(19));
    frame();
    EXPECT_FALSE(app::isSoundPlaying(19));
}

TEST_F(GameSoundTest, StopsAndIdsOutsideTheTable)
{
    app::playSound(20);
    app::playSound(21);
    app::stopSound(20);
    EXPECT_EQ(player_.channelState(0), glb::SoundPlayer::kStarting); // the wrapper sees the stop at its update
    frame();
    // After the update the stopped cue's channel is in kStopping while its neighbour plays on,
    // which shows that stopSound touches only the cue of its id.
    EXPECT_EQ(player_.channelState(0), glb::SoundPlayer::kStopping);
    EXPECT_EQ(player_.channelState(1), glb::SoundPlayer::kPlaying);
    app::stopAllSounds();
    frame();
    EXPECT_EQ(player_.channelState(1), glb::SoundPlayer::kStopping);
    // Title 0 has 42 names, so 42 is the first id past its table. The calls without a result
    // merely have to return.
    for (std::int32_t id : {-1, 42, 1000}) {
        EXPECT_FALSE(app::playSound(id)) << id;
        EXPECT_FALSE(app::isSoundPlaying(id)) << id;
        app::stopSound(id);
        app::setSoundVolume(id, 10);
    }
    EXPECT_FALSE(app::playSoundByName("NO_SUCH_CUE"));
    EXPECT_FALSE(app::isSoundPlayingByName("NO_SUCH_CUE"));
    EXPECT_FALSE(app::playSoundByName(nullptr));
}

TEST_F(GameSoundTest, PlayByIndexTakesItsOwnVolume)
{
    const std::uint16_t count = app::getSoundCueCount();
    // These indices count the cues of the loaded bank, not the ids of the selected title, so the
    // count exceeds title 0's 42.
    ASSERT_GT(count, 100u);
    // The count is one past the last index; neither it nor -1 may take a channel.
    app::playSoundIndex(count, 50);
    app::playSoundIndex(-1, 50);
    EXPECT_FALSE(player_.channel(0)->inUse);
    app::playSoundIndex(3, 75);
    EXPECT_TRUE(player_.channel(0)->inUse);
    EXPECT_EQ(player_.channel(0)->cueIndex, 3u);
    // 75 / 50 gives 1.5; the context's setting of 50 would have given 1.0.
    EXPECT_FLOAT_EQ(channelVolume(0), 1.5f);
}

TEST_F(GameSoundTest, FunctionsUseTheCurrentScreensPlayer)
{
    // SetUp registered a player for screen 0 only, so here plays fail, the cue count is 0 and the
    // other calls do nothing.
    context_.screen = 1; // the upper screen has no player
    EXPECT_FALSE(app::playSound(14));
    EXPECT_EQ(app::getSoundCueCount(), 0u);
    app::stopAllSounds();
    app::setAllSoundVolume(50);
    context_.screen = 0;
    EXPECT_TRUE(app::playSound(14));
    app::setGameSoundContext(nullptr); // defaults: title 0, 50 %, screen 0
    // The defaults match the title and screen in use before, so the cue started through the
    // context is still found.
    EXPECT_TRUE(app::isSoundPlaying(14));
    EXPECT_TRUE(app::playSound(15));
    EXPECT_FLOAT_EQ(channelVolume(1), 1.0f);
}

} // namespace
