// Movie player: the state machine over a real graph, frames decoded from fixture movies, volume and gains.
#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCounter.h"
#include "MovieTestSupport.h"
#include "media/MoviePlayer.h"

using movie_test::FakeTexture;
using movie_test::kMs;
using movie_test::waitFor;

namespace {

// Every player test runs in audio mode -1 (the game's), the first registration of the process.
struct PlayerTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(initMoviePlayer(nullptr, -1));
        ASSERT_EQ(CreatePlayer(&player), S_OK);
    }
    void TearDown() override
    {
        if (player != nullptr) {
            EXPECT_EQ(player->Release(), 0u);
        }
        EXPECT_EQ(dshow::graphCount(), 0); // every graph went with its player
    }
    // Opens and waits until the build has finished either way.
    MoviePlayerState openAndWait(const std::string& path)
    {
        EXPECT_TRUE(player->openA(path.c_str()));
        EXPECT_TRUE(waitFor([&] { return player->getState() != kMovieOpening; }));
        return player->getState();
    }
    // Uploads into 64 x 48 textures; the result and the Y/Cb/Cr of pixel (10, 10).
    HRESULT upload(std::uint8_t* yCbCr = nullptr)
    {
        FakeTexture y(D3DFMT_L8, 64, 48), c(D3DFMT_A8L8, 32, 24);
        HRESULT hr = player->uploadD3D9(&y, &c);
        if (yCbCr != nullptr) {
            yCbCr[0] = y.at(10, 10);
            yCbCr[1] = c.at(5, 5, 0);
            yCbCr[2] = c.at(5, 5, 1);
        }
        return hr;
    }
    // Uploads until a frame comes (the source may still be decoding it).
    HRESULT uploadWhenThere(std::uint8_t* yCbCr)
    {
        HRESULT hr = S_FALSE;
        waitFor([&] { return (hr = upload(yCbCr)) != S_FALSE; });
        return hr;
    }

    movie_test::ManualClock clock;
    MoviePlayer::IPlayer* player = nullptr;
};

void expectColour(const std::uint8_t* got, int frame, int tolerance, const char* where)
{
    const moviefixture::Colour c = moviefixture::kColours[frame % moviefixture::kColourCount];
    EXPECT_NEAR(got[0], c.y, tolerance) << where << " Y of frame " << frame;
    EXPECT_NEAR(got[1], c.cb, tolerance) << where << " Cb of frame " << frame;
    EXPECT_NEAR(got[2], c.cr, tolerance) << where << " Cr of frame " << frame;
}

TEST(MoviePlayerBasics, VolumeInHundredthsOfADecibel)
{
    struct Case {
        float v;
        LONG db;
    } cases[] = {{0.0f, -10000}, {4.539993e-5f, -10000}, {0.5f, -694}, {1.0f, 0}, {2.0f, 693}, {0.1f, -2303}};
    for (const Case& c : cases)
        EXPECT_EQ(volumeToHundredthsDb(c.v), c.db) << c.v;
}

TEST(MoviePlayerBasics, CreationAndInterfaces)
{
    EXPECT_EQ(CreatePlayer(nullptr), E_POINTER);
    ASSERT_TRUE(initMoviePlayer(nullptr, -1));
    // A second registration succeeds and keeps the first audio mode.
    EXPECT_TRUE(initMoviePlayer(nullptr, 2));
    MoviePlayer::IPlayer* player = nullptr;
    ASSERT_EQ(CreatePlayer(&player), S_OK);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(player->QueryInterface(IID_IBaseFilter, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(player->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    ASSERT_EQ(player->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(player->Release(), 1u);

    float gains[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(player->getChannelVolumes(gains)); // mode -1 has no own audio renderer
    EXPECT_FALSE(player->setChannelVolumes(gains));
    EXPECT_TRUE(player->setVolume(1.0f));
    EXPECT_TRUE(player->setVolume(0.25f));
    EXPECT_FLOAT_EQ(player->getVolume(), 0.25f);
    EXPECT_EQ(player->getDuration(), 0.0);
    EXPECT_FALSE(player->setPosition(1.0));
    EXPECT_FALSE(player->run());
    EXPECT_FALSE(player->pause());
    EXPECT_FALSE(player->stop());
    FakeTexture y(D3DFMT_L8, 64, 48), c(D3DFMT_A8L8, 32, 24);
    EXPECT_EQ(player->uploadD3D9(&y, nullptr), E_POINTER);
    EXPECT_EQ(player->uploadD3D9(&y, &c), E_FAIL); // no video renderer
    EXPECT_EQ(player->uploadImages(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(player->Release(), 0u);
}

TEST_F(PlayerTest, OpenPlaysFramesInTimeAndEnds)
{
    const std::string path = movie_test::plainMovie();
    ASSERT_EQ(openAndWait(path), kMovieReady);
    MovieVideoFormat f{};
    ASSERT_TRUE(player->getVideoFormat(&f));
    EXPECT_EQ(f.width, 64u);
    EXPECT_EQ(f.height, 48u);
    EXPECT_EQ(f.chromaWidth, 32u);
    EXPECT_EQ(f.chromaHeight, 24u);
    EXPECT_EQ(f.layout, 1u);
    EXPECT_NEAR(player->getDuration(), 0.32, 0.05);
    EXPECT_EQ(upload(), S_FALSE); // ready, not running

    ASSERT_TRUE(player->run());
    EXPECT_EQ(player->getState(), kMovieRunning);
    std::uint8_t px[3];
    ASSERT_EQ(upload(px), S_OK);
    expectColour(px, 0, 0, "start");
    EXPECT_EQ(upload(), S_FALSE); // the next frame is 40 ms away

    // Frame by frame on the manual clock, lossless colours.
    for (int frame = 1; frame < 8; ++frame) {
        clock.set(clock.get() + 40 * kMs);
        ASSERT_EQ(uploadWhenThere(px), S_OK) << frame;
        expectColour(px, frame, 0, "step");
    }
    clock.set(clock.get() + 40 * kMs);
    ASSERT_TRUE(waitFor([&] { return player->getState() == kMovieEnded; }));
    EXPECT_EQ(upload(), S_FALSE);

    // Run at the end only changes the state; stop rewinds and the next run starts over.
    EXPECT_TRUE(player->run());
    EXPECT_EQ(player->getState(), kMovieRunning);
    ASSERT_TRUE(player->stop());
    EXPECT_EQ(player->getState(), kMovieStopped);
    EXPECT_EQ(player->getPosition(), 0.0);
    EXPECT_TRUE(player->stop());
    ASSERT_TRUE(player->run());
    EXPECT_EQ(upload(), S_FALSE); // a start from stopped plays stream time 0 10 ms later
    clock.set(clock.get() + 10 * kMs);
    ASSERT_EQ(uploadWhenThere(px), S_OK);
    expectColour(px, 0, 0, "after restart");

    ASSERT_TRUE(player->pause());
    EXPECT_EQ(player->getState(), kMoviePaused);
    EXPECT_TRUE(player->pause());
    clock.set(clock.get() + 40 * kMs);
    EXPECT_EQ(upload(), S_FALSE); // paused: nothing is due
    ASSERT_TRUE(player->run());   // stream time goes on from the pause point
    EXPECT_EQ(upload(), S_FALSE);
    clock.set(clock.get() + 40 * kMs);
    ASSERT_EQ(uploadWhenThere(px), S_OK);
    expectColour(px, 1, 0, "after pause");

    EXPECT_TRUE(player->close());
    EXPECT_EQ(player->getState(), kMovieNone);
    EXPECT_FALSE(player->getVideoFormat(&f));
}

TEST_F(PlayerTest, SeekingShowsTheFrameAtThePosition)
{
    ASSERT_EQ(openAndWait(movie_test::plainMovie()), kMovieReady);
    ASSERT_TRUE(player->run());
    ASSERT_TRUE(player->setPosition(0.2)); // frame 5
    std::uint8_t px[3];
    EXPECT_EQ(upload(), S_FALSE); // due 10 ms after the seek
    clock.set(clock.get() + 10 * kMs);
    ASSERT_EQ(uploadWhenThere(px), S_OK);
    expectColour(px, 5, 0, "seek");
    EXPECT_NEAR(player->getPosition(), 0.2, 0.001);
}

TEST_F(PlayerTest, LossyMovieDecodesWithinCodecTolerance)
{
    moviefixture::Options o;
    o.codec = "mpeg4";
    o.width = 96;
    o.height = 64;
    o.frames = 3;
    const std::string path = movie_test::fixture("lossy.avi", o);
    ASSERT_EQ(openAndWait(path), kMovieReady);
    ASSERT_TRUE(player->run());
    for (int frame = 0; frame < 3; ++frame) {
        FakeTexture y(D3DFMT_L8, 96, 64), c(D3DFMT_A8L8, 48, 32);
        HRESULT hr = S_FALSE;
        ASSERT_TRUE(waitFor([&] { return (hr = player->uploadD3D9(&y, &c)) != S_FALSE; }));
        ASSERT_EQ(hr, S_OK);
        std::uint8_t px[3] = {y.at(40, 30), c.at(20, 15, 0), c.at(20, 15, 1)};
        expectColour(px, frame, 4, "mpeg4");
        clock.set(clock.get() + 40 * kMs);
    }
}

// A movie stopped part way or at its end and run again shows its first frame and goes on from
// there, whatever the container: each pin takes its decoder back to the top.
TEST_F(PlayerTest, AMovieStartedAgainPlaysFromItsFirstFrame)
{
    struct Case {
        const char* name;
        const char* codec;
        int tolerance;
    } cases[] = {{"again.mkv", "ffv1", 0}, {"again.wmv", "wmv2", 4}, {"again.avi", "mpeg4", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moviefixture::Options o;
        o.codec = c.codec;
        o.frames = 5;
        ASSERT_EQ(openAndWait(movie_test::fixture(c.name, o)), kMovieReady);
        std::uint8_t px[3];
        // The first run: three frames, then stopped; the second: to the end; the third: two frames.
        const int shown[] = {3, 5, 2};
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            ASSERT_TRUE(player->run());
            if (run > 0)
                clock.set(clock.get() + 10 * kMs); // a start from stopped plays stream time 0 10 ms later
            for (int frame = 0; frame < shown[run]; ++frame) {
                if (frame > 0)
                    clock.set(clock.get() + 40 * kMs);
                ASSERT_EQ(uploadWhenThere(px), S_OK) << frame;
                expectColour(px, frame, c.tolerance, c.codec);
            }
            if (run == 1) {
                clock.set(clock.get() + 40 * kMs);
                ASSERT_TRUE(waitFor([&] { return player->getState() == kMovieEnded; }));
            }
            ASSERT_TRUE(player->stop());
        }
        EXPECT_TRUE(player->close());
    }
}

// A movie stopped part way is decoded on to its end while the player is stopped, so the next start
// from the top sends every picture from memory and decodes none (about 47 allocations a WMV2
// picture otherwise); the pictures are those of the movie, in order.
TEST_F(PlayerTest, AMovieStoppedPartWayIsKeptToItsEndForTheNextStart)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    moviefixture::Options o;
    o.codec = "wmv2";
    o.frames = 8;
    o.audioChannels = 0;
    ASSERT_EQ(openAndWait(movie_test::fixture("kept.wmv", o)), kMovieReady);
    FakeTexture y(D3DFMT_L8, 64, 48), c(D3DFMT_A8L8, 32, 24);
    auto uploadWhenThere = [&](std::uint8_t* px) {
        HRESULT hr = S_FALSE;
        waitFor([&] { return (hr = player->uploadD3D9(&y, &c)) != S_FALSE; });
        px[0] = y.at(10, 10);
        px[1] = c.at(5, 5, 0);
        px[2] = c.at(5, 5, 1);
        return hr;
    };
    std::uint8_t px[8][3];
    ASSERT_TRUE(player->run());
    ASSERT_EQ(uploadWhenThere(px[0]), S_OK);
    clock.set(clock.get() + 40 * kMs);
    ASSERT_EQ(uploadWhenThere(px[1]), S_OK);
    ASSERT_TRUE(player->stop());
    dshow::waitForStreams(); // the rest of the stopped stream is kept by now

    mica_test::startCountingAllocations();
    const bool ran = player->run();
    clock.set(clock.get() + 10 * kMs);
    HRESULT results[8];
    for (int frame = 0; frame < 8; ++frame) {
        if (frame > 0)
            clock.set(clock.get() + 40 * kMs);
        results[frame] = uploadWhenThere(px[frame]);
    }
    clock.set(clock.get() + 40 * kMs);
    const bool ended = waitFor([&] { return player->getState() == kMovieEnded; });
    const bool stopped = player->stop();
    const std::size_t allocations = mica_test::stopCountingAllocations();
    ASSERT_TRUE(ran && ended && stopped);
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_EQ(results[frame], S_OK) << frame;
        expectColour(px[frame], frame, 4, "wmv2");
    }
    EXPECT_LE(allocations, 2u);
    EXPECT_TRUE(player->close());
}

TEST_F(PlayerTest, MoviesThatCannotPlayEndInStateNone)
{
    // Junk bytes, a missing file, and a picture the renderer refuses (below 32 pixels wide).
    const std::string junk = std::string(MS_BINARY_DIR) + "/app/media/movie-junk-" + std::to_string(::getpid()) + ".mkv";
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a movie at all", f);
    std::fclose(f);
    moviefixture::Options narrow;
    narrow.width = 30;
    narrow.height = 24;
    narrow.frames = 2;
    for (const std::string& path :
         {junk, std::string(MS_BINARY_DIR) + "/app/media/no-such-movie.mkv", movie_test::fixture("narrow.mkv", narrow)}) {
        EXPECT_EQ(openAndWait(path), kMovieNone) << path;
        EXPECT_FALSE(player->run());
    }
    std::remove(junk.c_str());
    // An empty path releases the movie and fails at once.
    ASSERT_EQ(openAndWait(movie_test::plainMovie()), kMovieReady);
    EXPECT_FALSE(player->openA(""));
    EXPECT_EQ(player->getState(), kMovieNone);
    EXPECT_FALSE(player->openA(std::string(300, 'a').c_str()));
}

TEST_F(PlayerTest, OpenWhileOpeningIsRefusedAndCloseDiscardsTheBuild)
{
    const std::string path = movie_test::plainMovie();
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(player->openA(path.c_str()));
        // The build takes milliseconds on the player thread; the second request comes in microseconds.
        const bool stillOpening = player->getState() == kMovieOpening;
        const bool second = player->openA(path.c_str());
        if (stillOpening) {
            EXPECT_FALSE(second);
        }
        EXPECT_TRUE(player->close());
        EXPECT_EQ(player->getState(), kMovieNone);
    }
    // Cancelled builds leave nothing behind: the next open is served and plays.
    ASSERT_EQ(openAndWait(path), kMovieReady);
    ASSERT_TRUE(player->run());
    std::uint8_t px[3];
    ASSERT_EQ(upload(px), S_OK);
    expectColour(px, 0, 0, "after cancelled builds");
}

TEST_F(PlayerTest, MovieWithSoundPlaysSilentlyInModeMinusOne)
{
    moviefixture::Options o;
    o.audioChannels = 6;
    o.frames = 2;
    ASSERT_EQ(openAndWait(movie_test::fixture("six.mkv", o)), kMovieReady);
    ASSERT_TRUE(player->run());
    std::uint8_t px[3];
    ASSERT_EQ(uploadWhenThere(px), S_OK);
    clock.set(clock.get() + 40 * kMs);
    ASSERT_EQ(uploadWhenThere(px), S_OK);
    expectColour(px, 1, 0, "six");
    clock.set(clock.get() + 40 * kMs);
    EXPECT_TRUE(waitFor([&] { return player->getState() == kMovieEnded; }));
}

} // namespace
