// Test fixture of the sound stack: tiny banks in a temporary folder, a driven clock and a recording output.
#pragma once

#include "media/SoundPlayer.h"
#include "media/XaCore.h"
#include "media/XactDriver.h"

#include "SoundBankWriter.h"
#include "xact/Backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace soundtest {

// Cues of the fixture's sound bank "test.xsb" over the wave bank "test.xwb".
enum : std::uint16_t { kShort = 0, kLong = 1, kLoop = 2, kCueCount = 3 };

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/media_sound_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // SHORT: 100 ms, no release; LONG: 1 s with a 200 ms release; LOOP: 10 ms looped, 100 ms release.
        std::vector<soundbank::Wave> waves = {soundbank::tone(4800, 1000), soundbank::tone(48000, 1000),
                                              soundbank::tone(480, 1000)};
        ASSERT_TRUE(soundbank::saveFile(path("test.xwb"), soundbank::writeWaveBank("TEST", waves)));
        ASSERT_TRUE(soundbank::saveFile(path("stream.xwb"), soundbank::writeWaveBank("TEST", waves, true)));
        ASSERT_TRUE(soundbank::saveFile(path("test.xsb"),
                                        soundbank::writeSoundBank({"TEST"}, {{"SHORT", 0, 0, 0, 0, 1.0f},
                                                                             {"LONG", 0, 1, 0, 200, 1.0f},
                                                                             {"LOOP", 0, 2, 255, 100, 1.0f}})));
        ASSERT_TRUE(soundbank::saveFile(path("test.xgs"), soundbank::writeGlobalSettings(48000, 1.0f)));
        ASSERT_TRUE(soundbank::saveFile(path("bad.xgs"), soundbank::writeGlobalSettings(48000, 9.0f)));
        xact::setClock(&clock_);
        xact::setOutput(&output_);
    }

    void TearDown() override
    {
        if (CXaIsInitialized())
            CXaTerm();
        xact::setClock(nullptr);
        xact::setOutput(nullptr);
        std::system(("rm -rf " + dir_).c_str());
    }

    std::string path(const char* name) const { return dir_ + "/" + name; }

    // The game's start-up: the driver and one 64-channel player with the fixture's banks, or with the
    // base.xgs, base.xwb and base.xsb a test wrote into the folder.
    void startGame(std::uint32_t channels = 64, const std::string& base = "test")
    {
        glb::XactDriver::Config config;
        const std::string settings = path((base + ".xgs").c_str());
        config.globalSettingsPath = settings.c_str();
        ASSERT_TRUE(driver_.initialize(&config));
        ASSERT_TRUE(player_.initialize(&channels));
        ASSERT_TRUE(player_.addWaveBank(path((base + ".xwb").c_str()).c_str(), true));
        ASSERT_TRUE(player_.loadSoundBank(path((base + ".xsb").c_str()).c_str()));
        glb::setSoundPlayerOf(0, &player_);
    }

    void stopGame()
    {
        glb::setSoundPlayerOf(0, nullptr);
        player_.release();
        driver_.terminate();
    }

    // One game frame after ms have passed: the player's update, then the driver's.
    void frame(std::uint64_t ms = 33)
    {
        clock_.advanceMs(ms);
        player_.update();
        driver_.update();
    }

    // Takes all 64 channels of the player: SHORT on channel 0, LONG on the others.
    void fillChannels(const glb::SoundPlayer::PlayRequest& r)
    {
        ASSERT_TRUE(player_.playCue(kShort, &r, nullptr));
        for (int i = 1; i < 64; ++i)
            ASSERT_TRUE(player_.playCue(kLong, &r, nullptr)) << i;
    }

    static glb::SoundPlayer::PlayRequest request(float volume = 1.0f)
    {
        glb::SoundPlayer::PlayRequest r;
        r.volume = volume;
        return r;
    }

    std::string dir_;
    xact::ManualClock clock_;
    xact::RecordingOutput output_{2};
    glb::XactDriver driver_;
    glb::SoundPlayer player_{0};
};

} // namespace soundtest
