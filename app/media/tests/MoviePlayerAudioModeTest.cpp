// Player in the own-audio modes: each case runs in a fresh child process, since the first registration fixes the mode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MovieTestSupport.h"
#include "media/MovieAudioRenderer.h"
#include "media/MoviePlayer.h"

namespace {

// An output that takes everything and plays nothing.
struct SilentOutput final : MoviePlayer::MovieAudioOutput {
    static MovieAudioOutput* make() { return new SilentOutput; }
    bool createBuffer(int, std::uint32_t) override { return true; }
    bool writeBuffer(std::uint32_t, const std::uint8_t*, std::uint32_t) override { return true; }
    bool playCursor(std::uint32_t* p) override
    {
        *p = 0;
        return true;
    }
    bool setBufferPosition(std::uint32_t) override { return true; }
    bool createVoice(int, void (*)(void*, void*), void*) override { return true; }
    bool submit(const std::uint8_t*, std::uint32_t, void*) override { return true; }
    void discontinuity() override {}
    void flush() override {}
    bool start() override { return true; }
    bool stop() override { return true; }
    bool setVolume(float) override { return true; }
};

// Exits 0 when every check holds, else with the number of the first that failed.
void playInMode(std::int32_t mode, const std::string& movie)
{
    MoviePlayer::setMovieAudioOutputFactory(&SilentOutput::make);
    if (!initMoviePlayer(nullptr, mode))
        std::exit(1);
    MoviePlayer::IPlayer* player = nullptr;
    if (CreatePlayer(&player) != S_OK)
        std::exit(2);
    float gains[6] = {0, 0, 0, 0, 0, 0};
    if (!player->getChannelVolumes(gains) || gains[0] != 1.0f || gains[5] != 1.0f)
        std::exit(3);
    // Stored as given; the renderer clamps its own copy.
    const float wanted[6] = {2.0f, 0.5f, 1.0f, 1.0f, -1.0f, 0.25f};
    if (!player->setChannelVolumes(wanted) || !player->setChannelVolumes(wanted))
        std::exit(4);
    player->getChannelVolumes(gains);
    if (gains[0] != 2.0f || gains[4] != -1.0f)
        std::exit(5);
    if (!player->openA(movie.c_str()) ||
        !movie_test::waitFor([&] { return player->getState() != kMovieOpening; }) ||
        player->getState() != kMovieReady)
        std::exit(6);
    // With the own renderer's output made, volume changes reach it.
    if (!player->setVolume(0.5f))
        std::exit(7);
    if (!player->run())
        std::exit(8);
    if (!player->setChannelVolumes(gains) || !player->close())
        std::exit(9);
    if (player->Release() != 0)
        std::exit(10);
    if (dshow::graphCount() != 0)
        std::exit(11);
    std::exit(0);
}

// Before the window class exists the player thread cannot make its window: creation fails and cleans up.
void createUnregistered()
{
    MoviePlayer::IPlayer* player = reinterpret_cast<MoviePlayer::IPlayer*>(1);
    std::exit(CreatePlayer(&player) == E_FAIL && player == nullptr ? 0 : 1);
}

TEST(MoviePlayerAudioMode, CreationFailsBeforeRegistration)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(createUnregistered(), ::testing::ExitedWithCode(0), "");
}

TEST(MoviePlayerAudioMode, OwnRendererWithVoiceOutput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string movie = movie_test::plainMovie();
    EXPECT_EXIT(playInMode(3, movie), ::testing::ExitedWithCode(0), "");
}

TEST(MoviePlayerAudioMode, OwnRendererWithLoopingBuffer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string movie = movie_test::plainMovie();
    EXPECT_EXIT(playInMode(2, movie), ::testing::ExitedWithCode(0), "");
}

} // namespace
