// Tests of the sound driver and a screen's sound player: channels, their release, volumes, shared banks, budget.
#include "SoundFixture.h"

#include "media/XaBank.h"
#include "media/XaCue.h"

#include <string>

namespace {

using soundtest::kLong;
using soundtest::kLoop;
using soundtest::kShort;
using soundtest::SoundTest;
using Player = glb::SoundPlayer;

// The delay follows from the order inside frame(): the player updates before the driver. The
// driver notices the end of the 100 ms cue only after the player has had its turn, so the channel
// stays taken until the player's update in the next frame.
TEST_F(SoundTest, ChannelIsHeldUntilTheUpdateAfterTheCueEnded)
{
    startGame();
    auto r = request();
    // Not a number playCue can return with 64 channels, so the 0 below must have been written by
    // the call.
    std::uint32_t channel = 99;
    ASSERT_TRUE(player_.playCue(kShort, &r, &channel));
    EXPECT_EQ(channel, 0u);
    EXPECT_EQ(player_.channelState(0), Player::kStarting); // the wrapper has not looked yet
    frame(0);
    EXPECT_EQ(player_.channelState(0), Player::kPlaying);
    frame(101); // the driver's update sees the end
    EXPECT_EQ(player_.channelState(0), Player::kEnded);
    EXPECT_TRUE(player_.isPlaying(kShort));
    frame();
    EXPECT_FALSE(player_.isPlaying(kShort));
    EXPECT_EQ(player_.channelState(0), Player::kNone);
    stopGame();
}

TEST_F(SoundTest, SixtyFifthCueWaitsForAChannelToBeFreed)
{
    startGame();
    auto r = request();
    // An ASSERT in a helper returns from that helper alone; the macro makes a failure in there end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(fillChannels(r));
    EXPECT_FALSE(player_.playCue(kShort, &r, nullptr));
    frame(101);
    EXPECT_FALSE(player_.playCue(kShort, &r, nullptr)); // ended, but not freed before the next update
    // The clock is now at 134 ms. The 1 s cues on channels 1 to 63 still play, so channel 0 is the
    // one that comes free.
    frame();
    std::uint32_t channel = 99;
    EXPECT_TRUE(player_.playCue(kShort, &r, &channel));
    EXPECT_EQ(channel, 0u);
    stopGame();
}

TEST_F(SoundTest, FreedChannelWaitsForTheWrappersConfirmationOfTheCue)
{
    startGame();
    auto r = request();
    ASSERT_NO_FATAL_FAILURE(fillChannels(r));
    // The driver runs before the player here, the reverse of frame(). The player thus frees the
    // channel in the same round, but the cue leaves the cue table only at the driver's next
    // update. Two limits apply to a new cue, a free channel and a free place in that table;
    // frame() meets both in one go because its driver update comes last.
    clock_.advanceMs(101);
    driver_.update();
    player_.update();
    EXPECT_FALSE(player_.channel(0)->inUse);
    EXPECT_FALSE(player_.playCue(kShort, &r, nullptr)); // the cue table still holds 64 cues
    driver_.update();
    EXPECT_TRUE(player_.playCue(kShort, &r, nullptr));
    stopGame();
}

TEST_F(SoundTest, IsPlayingLastsThroughTheRelease)
{
    startGame();
    auto r = request();
    ASSERT_TRUE(player_.playCue(kLong, &r, nullptr));
    frame();
    player_.stopCue(kLong);
    // The cue is stopped at 33 ms and the release runs to 233 ms. Six frames reach 231 ms, the
    // seventh 264 ms, where the driver sees the end. LONG lasts 1 s, so it cannot have ended by
    // itself; the eighth frame's player update then frees the channel.
    for (int t = 0; t < 6; ++t) { // 198 ms of the 200 ms release
        frame();
        EXPECT_TRUE(player_.isPlaying(kLong)) << t;
        EXPECT_EQ(player_.channelState(0), Player::kStopping) << t;
    }
    frame();
    EXPECT_TRUE(player_.isPlaying(kLong));
    EXPECT_EQ(player_.channelState(0), Player::kEnded);
    frame();
    EXPECT_FALSE(player_.isPlaying(kLong));
    stopGame();
}

TEST_F(SoundTest, StopWithoutEitherFlagLeavesTheChannelTaken)
{
    startGame();
    auto r = request();
    // Without autoRelease the player does not free the channel when the cue ends. It stays taken,
    // and isPlaying stays true, until releaseChannel is called.
    r.autoRelease = 0;
    r.useGivenChannel = 1;
    r.channel = 5;
    ASSERT_TRUE(player_.playCue(kShort, &r, nullptr));
    player_.stopChannel(5);
    // 330 ms, well past the 100 ms of SHORT, so the cue has surely ended and the channel is still
    // held.
    for (int t = 0; t < 10; ++t)
        frame();
    EXPECT_TRUE(player_.channel(5)->inUse);
    EXPECT_EQ(player_.channelState(5), Player::kEnded);
    EXPECT_TRUE(player_.isPlaying(kShort));
    // The request names channel 5, so the 63 free channels are of no use to it: there is no
    // fallback to another one.
    EXPECT_FALSE(player_.playCue(kShort, &r, nullptr)); // naming the taken channel fails
    player_.releaseChannel(5);
    EXPECT_FALSE(player_.channel(5)->inUse);
    frame();
    EXPECT_TRUE(player_.playCue(kShort, &r, nullptr));
    stopGame();
}

TEST_F(SoundTest, StopImmediatelyFreesTheChannelAtOnce)
{
    startGame();
    auto r = request();
    // Skips the 100 ms release of LOOP. No frame runs between stopCue and the checks, so the
    // channel must be freed inside the call itself.
    r.stopImmediately = 1;
    ASSERT_TRUE(player_.playCue(kLoop, &r, nullptr));
    frame();
    player_.stopCue(kLoop);
    EXPECT_FALSE(player_.isPlaying(kLoop));
    EXPECT_FALSE(player_.channel(0)->inUse);
    stopGame();
}

TEST_F(SoundTest, ChannelVolumeIsLimitedToTheMaximum)
{
    startGame();
    auto r = request();
    ASSERT_TRUE(player_.playCue(kLong, &r, nullptr));
    player_.setChannelVolume(0, 3.5f);
    // The limited value has to reach three places: the channel's record, the cue's parameters and
    // the matrix that sets the level in the output.
    EXPECT_FLOAT_EQ(player_.channel(0)->volume, 2.0f);
    const CXaCue* cue = CXaFindCue(player_.channel(0)->cueId);
    ASSERT_NE(cue, nullptr);
    EXPECT_FLOAT_EQ(cue->params->volume, 2.0f);
    EXPECT_FLOAT_EQ(cue->matrix->at(0, 0), 2.0f);
    // Drops what was recorded so far, so that sample 0 belongs to the frame that runs with the new
    // volume.
    output_.clear();
    frame(1);
    EXPECT_EQ(output_.sample(0, 0), 2000); // the tone's 1000 at twice its level
    player_.setChannelVolume(63, 1.0f);    // a free channel: nothing
    player_.setChannelVolume(64, 1.0f);    // beyond the channels: nothing
    stopGame();
}

// The cue takes its channel and counts as playing from the request on, although it stays prepared
// until the clock reaches 500 ms.
TEST_F(SoundTest, DelayedCueStartsWhenItsDelayHasPassed)
{
    startGame();
    auto r = request();
    r.delayMs = 500;
    ASSERT_TRUE(player_.playCue(kShort, &r, nullptr));
    frame(499);
    EXPECT_EQ(player_.channelState(0), Player::kPrepared);
    EXPECT_TRUE(player_.isPlaying(kShort));
    frame(1);
    EXPECT_EQ(player_.channelState(0), Player::kPlaying);
    stopGame();
}

TEST_F(SoundTest, SpeakerRoutingSendsTheCueToOneSpeaker)
{
    startGame();
    auto r = request();
    r.speakerRouting = 2; // front right
    ASSERT_TRUE(player_.playCue(kLong, &r, nullptr));
    output_.clear();
    frame(1);
    EXPECT_EQ(output_.sample(0, 0), 0);
    EXPECT_EQ(output_.sample(0, 1), 1000);
    r.speakerRouting = 4; // a rear speaker a stereo output lacks: the usual routing stays
    // Channel 0 is still busy with the first cue, so this one lands on channel 1, where the matrix
    // is read below.
    ASSERT_TRUE(player_.playCue(kLong, &r, nullptr));
    const CXaCue* cue = CXaFindCue(player_.channel(1)->cueId);
    EXPECT_FLOAT_EQ(cue->matrix->at(0, 0), 1.0f);
    stopGame();
}

TEST_F(SoundTest, UnknownCuesAndMissingBanksFail)
{
    startGame();
    auto r = request();
    EXPECT_FALSE(player_.playCueByName("NOPE", &r, nullptr));
    EXPECT_FALSE(player_.playCueByName(nullptr, &r, nullptr));
    EXPECT_FALSE(player_.playCue(soundtest::kCueCount, &r, nullptr));
    EXPECT_FALSE(player_.isPlayingByName("NOPE"));
    EXPECT_FALSE(player_.loadSoundBank(path("test.xsb").c_str())); // one bank per player
    EXPECT_FALSE(player_.addWaveBank(path("test.xwb").c_str(), true)); // listed already
    EXPECT_FALSE(player_.addWaveBank(path("missing.xwb").c_str(), true));
    // A failed load must not leave a counted entry behind, or the missing file would look like a
    // loaded bank.
    EXPECT_EQ(driver_.waveBankRefCount(path("missing.xwb").c_str()), 0u);
    EXPECT_EQ(player_.waveBanks().size(), 1u);
    stopGame();

    glb::SoundPlayer bankless(1);
    std::uint32_t channels = 8;
    // Without a configuration the driver does not start. The player still takes its channels and
    // answers its calls, with no cues and every play refused.
    ASSERT_TRUE(driver_.initialize(nullptr) == false);
    EXPECT_TRUE(bankless.initialize(&channels));
    EXPECT_EQ(bankless.getNumCues(), 0u);
    EXPECT_FALSE(bankless.playCue(0, &r, nullptr));
    EXPECT_FALSE(bankless.isPlaying(0));
    bankless.release();
}

TEST_F(SoundTest, PlayersShareAWaveBankByName)
{
    glb::XactDriver::Config config;
    ASSERT_TRUE(driver_.initialize(&config));
    glb::SoundPlayer a(0), b(1);
    // Half the budget each; startGame is not used here because its player would take all 64
    // channels.
    std::uint32_t half = 32;
    ASSERT_TRUE(a.initialize(&half));
    ASSERT_TRUE(b.initialize(&half));
    const std::string bank = path("test.xwb");
    ASSERT_TRUE(a.addWaveBank(bank.c_str(), true));
    ASSERT_TRUE(b.addWaveBank(bank.c_str(), true));
    EXPECT_EQ(driver_.waveBankRefCount(bank.c_str()), 2u);
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->liveCount, 1u); // loaded once
    a.release();
    EXPECT_EQ(driver_.waveBankRefCount(bank.c_str()), 1u);
    // The update gives the driver the chance to unload the bank, which must not happen while b
    // still counts on it. After b's release the count is 0 and the next update does remove it.
    driver_.update();
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->liveCount, 1u);
    b.release();
    EXPECT_EQ(driver_.waveBankRefCount(bank.c_str()), 0u);
    driver_.update();
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->liveCount, 0u);
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->removedCount, 1u);
    driver_.releaseWaveBank(bank.c_str()); // unknown now: nothing
    EXPECT_EQ(driver_.reservedChannels(), 0u);
    driver_.terminate();
}

TEST_F(SoundTest, ChannelBudgetIsSixtyFour)
{
    EXPECT_TRUE(driver_.reserveChannels(64));
    EXPECT_FALSE(driver_.reserveChannels(1));
    // More than is reserved cannot be returned, and the refusal changes nothing: the full 64 can
    // still be returned next.
    EXPECT_FALSE(driver_.returnChannels(65));
    EXPECT_TRUE(driver_.returnChannels(64));
    EXPECT_TRUE(driver_.reserveChannels(0));

    startGame(); // the whole budget
    glb::SoundPlayer second(1);
    std::uint32_t channels = 64;
    // A request that does not fit is refused whole, not cut down, so the player is left with 0
    // channels. Its sound bank still loads, but no cue can play.
    EXPECT_FALSE(second.initialize(&channels));
    EXPECT_EQ(second.channelCount(), 0u);
    EXPECT_TRUE(second.loadSoundBank(path("test.xsb").c_str()));
    auto r = request();
    EXPECT_FALSE(second.playCue(kShort, &r, nullptr)); // no channels
    second.release();
    EXPECT_EQ(driver_.reservedChannels(), 64u); // it reserved nothing, so it returns nothing
    stopGame();
    EXPECT_EQ(driver_.reservedChannels(), 0u);
}

TEST_F(SoundTest, SettingsPathOfTheRecordsSizeIsIgnored)
{
    // The record holds 260 characters with the closing zero, so 259 is the longest path that fits.
    // Longer paths are dropped as a whole, not cut short, since a shortened path would name
    // another file.
    for (std::size_t length : {259u, 260u, 300u}) {
        std::string name(length, 'a');
        name[0] = '/';
        glb::XactDriver::Config config;
        config.globalSettingsPath = name.c_str();
        config.outputChannels = 6;
        ASSERT_TRUE(driver_.initialize(&config)) << length; // a missing settings file is no failure
        EXPECT_EQ(std::string(CXaGetInitParams().globalSettingsPath), length < 260 ? name : std::string())
            << length;
        EXPECT_EQ(CXaGetInitParams().matrixOutputChannels, 6u);
        EXPECT_EQ(driver_.getOutputChannels(), 6u);
        driver_.terminate();
    }
}

// A missing settings file is tolerated, as the test above shows, but one that exists and is
// refused stops the start. The player still initializes, and the driver's update and terminate
// report success, so a game loop can go on while its banks and cues fail.
TEST_F(SoundTest, BadSettingsFileLeavesTheGameWithoutSound)
{
    glb::XactDriver::Config config;
    const std::string bad = path("bad.xgs");
    config.globalSettingsPath = bad.c_str();
    EXPECT_FALSE(driver_.initialize(&config));
    EXPECT_FALSE(CXaIsInitialized());
    std::uint32_t channels = 64;
    EXPECT_TRUE(player_.initialize(&channels));
    EXPECT_FALSE(player_.addWaveBank(path("test.xwb").c_str(), true));
    EXPECT_FALSE(player_.loadSoundBank(path("test.xsb").c_str()));
    auto r = request();
    EXPECT_FALSE(player_.playCue(kShort, &r, nullptr));
    EXPECT_TRUE(driver_.update());
    player_.release();
    EXPECT_TRUE(driver_.terminate());
}

TEST_F(SoundTest, TerminateStopsAndForgetsEverything)
{
    startGame();
    auto r = request();
    ASSERT_TRUE(player_.playCue(kLoop, &r, nullptr));
    frame();
    // Called with the loop still playing and the player not yet released, unlike stopGame, which
    // releases the player first. The driver has to drop the cue and its wave bank entries by
    // itself.
    EXPECT_TRUE(driver_.terminate());
    EXPECT_FALSE(CXaIsInitialized());
    EXPECT_EQ(driver_.waveBankRefCount(path("test.xwb").c_str()), 0u);
    EXPECT_TRUE(driver_.initialize(nullptr) == false);
    glb::XactDriver::Config config;
    EXPECT_TRUE(driver_.initialize(&config)); // a fresh start after the end
    driver_.terminate();
}

} // namespace
