// Own audio renderer: PCM checks, channel map and gains, and the segments it hands to either output kind.
#include <gtest/gtest.h>

#include <mutex>

#include "MovieTestSupport.h"
#include "media/MovieAudioRenderer.h"

using MoviePlayer::AudioRenderer;
using movie_test::waitFor;

namespace {

// Checks the movie player's own audio renderer with an output that records instead of playing.
// Format and channel map checks call static functions; the other tests build a filter graph from a
// source and the renderer, then compare the recorded segments with the fixture's samples. The
// graph delivers data on its own threads, so tests wait for a count or a queue state before they
// look. The recorder's state is static and reset by each AudioGraph, so only one graph may be
// alive at a time.
AM_MEDIA_TYPE pcmType(WAVEFORMATEX& w, WORD tag, WORD channels, DWORD rate, WORD bits, WORD align)
{
    w = WAVEFORMATEX{tag, channels, rate, rate * align, align, bits, 0};
    AM_MEDIA_TYPE t{};
    t.majortype = MEDIATYPE_Audio;
    t.subtype = MEDIASUBTYPE_PCM;
    t.formattype = FORMAT_WaveFormatEx;
    t.cbFormat = sizeof(w);
    // The returned type borrows the caller's w, which must outlive it, and the format block must
    // not be freed through the type.
    t.pbFormat = reinterpret_cast<BYTE*>(&w);
    return t;
}

TEST(MovieAudioRenderer, AcceptsSixteenBitPcmOfOneTwoOrSixChannels)
{
    // The accepted rates include both ends, 8000 and 96000, and a buffer holds 20 ms: 96000 / 50 =
    // 1920 frames of 12 bytes make 23040. Each refused row breaks one rule: four channels, a rate
    // one step outside the range, 8-bit samples, an alignment of 2 where two 16-bit channels need
    // 4, or a tag other than 1.
    struct Case {
        WORD tag, channels;
        DWORD rate;
        WORD bits, align;
        bool accepted;
        int bufferBytes;
    } cases[] = {
        {1, 2, 22050, 16, 4, true, 1764}, // 20 ms: 441 frames of 4 bytes
        {1, 1, 8000, 16, 2, true, 320},
        {1, 6, 96000, 16, 12, true, 23040},
        {1, 4, 48000, 16, 8, false, 0},
        {1, 2, 7999, 16, 4, false, 0},
        {1, 2, 96001, 16, 4, false, 0},
        {1, 2, 44100, 8, 2, false, 0},
        {1, 2, 44100, 16, 2, false, 0},
        {0xFFFE, 2, 44100, 16, 4, false, 0},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX w;
        AM_MEDIA_TYPE t = pcmType(w, c.tag, c.channels, c.rate, c.bits, c.align);
        MoviePlayer::MovieAudioInfo info{};
        ASSERT_EQ(AudioRenderer::checkMediaType(&t, &info), c.accepted) << c.channels << " " << c.rate;
        if (c.accepted) {
            EXPECT_EQ(info.bufferBytes, c.bufferBytes);
        }
    }
    WAVEFORMATEX w;
    AM_MEDIA_TYPE t = pcmType(w, 1, 2, 22050, 16, 4);
    // One byte less than the 18 of a WAVEFORMATEX.
    t.cbFormat = 17;
    EXPECT_FALSE(AudioRenderer::checkMediaType(&t, nullptr));
    // The type is rebuilt so that the major type is the only thing wrong with it.
    t = pcmType(w, 1, 2, 22050, 16, 4);
    t.majortype = MEDIATYPE_Video;
    EXPECT_FALSE(AudioRenderer::checkMediaType(&t, nullptr));

    std::uint8_t map[6];
    // Entry i of the map is the source channel for output i: mono feeds all six, stereo alternates
    // left and right, and six channels pass straight through.
    AudioRenderer::channelMap(1, map);
    EXPECT_EQ(std::vector<int>(map, map + 6), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    AudioRenderer::channelMap(2, map);
    EXPECT_EQ(std::vector<int>(map, map + 6), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    AudioRenderer::channelMap(6, map);
    EXPECT_EQ(std::vector<int>(map, map + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// An output that records what it is given; buffers never end on their own.
struct FakeOutput final : MoviePlayer::MovieAudioOutput {
    struct Write {
        std::uint32_t offset;
        std::vector<std::int16_t> pcm;
    };
    // The record is static because the renderer makes the output through a plain factory function,
    // and the tests never get hold of the object.
    static inline std::mutex lock;
    static inline std::vector<Write> writes;
    // The play position reported to the renderer; it moves only when a test sets it.
    static inline std::uint32_t cursor = 0;
    static inline int starts = 0;
    // Starts at a value outside the volume range, so a volume that was never passed on shows up.
    static inline float volume = -1.0f;
    static void reset()
    {
        std::lock_guard<std::mutex> g(lock);
        writes.clear();
        cursor = 0;
        starts = 0;
        volume = -1.0f;
    }
    static std::size_t count()
    {
        std::lock_guard<std::mutex> g(lock);
        return writes.size();
    }
    static MovieAudioOutput* make() { return new FakeOutput; }

    void record(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes)
    {
        std::lock_guard<std::mutex> g(lock);
        // Samples are 16 bits wide, hence bytes / 2. Copying them keeps the record intact whatever
        // the renderer later writes into its segment.
        Write w{offset, std::vector<std::int16_t>(bytes / 2)};
        std::memcpy(w.pcm.data(), data, bytes);
        writes.push_back(std::move(w));
    }
    bool createBuffer(int, std::uint32_t) override { return true; }
    bool writeBuffer(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) override
    {
        record(offset, data, bytes);
        return true;
    }
    bool playCursor(std::uint32_t* position) override
    {
        std::lock_guard<std::mutex> g(lock);
        *position = cursor;
        return true;
    }
    bool setBufferPosition(std::uint32_t) override { return true; }
    // The callback is not kept, so no submitted buffer is ever reported as finished and the
    // renderer's queue stays occupied.
    bool createVoice(int, void (*)(void*, void*), void*) override { return true; }
    bool submit(const std::uint8_t* data, std::uint32_t bytes, void*) override
    {
        record(0, data, bytes);
        return true;
    }
    void discontinuity() override {}
    void flush() override {}
    bool start() override
    {
        std::lock_guard<std::mutex> g(lock);
        ++starts;
        return true;
    }
    bool stop() override { return true; }
    bool setVolume(float v) override
    {
        std::lock_guard<std::mutex> g(lock);
        volume = v;
        return true;
    }
};

// A graph of the fixture's source and the own audio renderer only, on the manual clock.
struct AudioGraph {
    movie_test::ManualClock clock;
    IFilterGraph2* graph = nullptr;
    IMediaControl* control = nullptr;
    AudioRenderer* renderer = nullptr;

    AudioGraph(const std::string& movie, bool voice, const float* gains = nullptr)
    {
        FakeOutput::reset();
        // Set before the renderer is created, so that whatever output it makes later is the
        // recording one.
        MoviePlayer::setMovieAudioOutputFactory(&FakeOutput::make);
        EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                   reinterpret_cast<void**>(&graph)),
                  S_OK);
        renderer = AudioRenderer::create(nullptr, voice);
        // This reference belongs to the test and is given back in the destructor, independently of
        // the one the graph holds.
        renderer->AddRef();
        EXPECT_FALSE(renderer->setVolume(0.5f)); // no output yet
        EXPECT_EQ(graph->AddFilter(renderer, u"AudioRenderer"), S_OK);
        IBaseFilter* source = nullptr;
        // Widens the path one byte at a time, which holds for ASCII paths.
        std::u16string path(movie.begin(), movie.end());
        EXPECT_EQ(graph->AddSourceFilter(path.c_str(), u"SourceFile", &source), S_OK);
        IEnumPins* pins = nullptr;
        source->EnumPins(&pins);
        IPin* pin = nullptr;
        ULONG got = 0;
        int rendered = 0;
        while (pins->Next(1, &pin, &got) == S_OK) {
            // The flag keeps the graph from adding renderers of its own, so the picture pin fails
            // to render and only the sound pin is counted.
            rendered += graph->RenderEx(pin, AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr) == S_OK;
            pin->Release();
        }
        pins->Release();
        source->Release();
        EXPECT_EQ(rendered, 1); // the audio pin; the picture has no renderer here
        if (gains != nullptr)
            renderer->setChannelVolumes(gains);
        graph->SetDefaultSyncSource();
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    }
    ~AudioGraph()
    {
        // Stopping first ends the streaming before the references are dropped; the factory is
        // restored once the graph has been released.
        control->Stop();
        control->Release();
        renderer->Release();
        graph->Release();
        MoviePlayer::setMovieAudioOutputFactory(nullptr);
    }
};

std::int16_t input(int channel, int frame) { return moviefixture::audioSample(channel, frame); }

TEST(MovieAudioRenderer, VoiceGetsAPartialSegmentFirstThenFullOnesWithMappedChannels)
{
    // Two gains lie outside 0 to 1 on purpose: 1.5 must be stored as 1.0 and -1.0 as 0.0.
    const float gains[6] = {0.5f, 1.5f, 1.0f, 1.0f, -1.0f, 0.25f};
    AudioGraph g(movie_test::plainMovie(), true, gains);
    EXPECT_EQ(g.renderer->bufferBytesNegotiated(), 1764);
    ASSERT_EQ(g.control->Pause(), S_OK);
    // A full segment holds 50 ms: 22050 / 20 is 1102.5, cut to 1102 frames. An output frame is six
    // 16-bit samples, 12 bytes, whatever the source's channel count.
    EXPECT_EQ(g.renderer->segmentBytes(), 1102u * 12);
    float stored[6];
    g.renderer->getChannelVolumes(stored);
    EXPECT_EQ(std::vector<float>(stored, stored + 6), (std::vector<float>{0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.25f}));

    // Nothing queued: the first 20 ms go out at once; with one queued only a full segment follows.
    ASSERT_TRUE(waitFor([] { return FakeOutput::count() >= 2; }));
    ASSERT_TRUE(waitFor([&] { return g.renderer->queuedSegments() == 2; }));
    // Called before the recorder's lock is taken, because the recorder's own setVolume locks the
    // same non-recursive mutex and would deadlock.
    EXPECT_TRUE(g.renderer->setVolume(0.5f));
    std::lock_guard<std::mutex> lock(FakeOutput::lock);
    EXPECT_FLOAT_EQ(FakeOutput::volume, 0.5f); // the voice takes the linear volume
    ASSERT_EQ(FakeOutput::writes.size(), 2u);
    EXPECT_EQ(FakeOutput::writes[0].pcm.size(), 441u * 6);
    EXPECT_EQ(FakeOutput::writes[1].pcm.size(), 1102u * 6);
    // The frame number runs on across both writes, so the second must begin at source frame 441; a
    // sample lost or repeated at the seam would fail.
    int frame = 0;
    for (const FakeOutput::Write& w : FakeOutput::writes)
        for (std::size_t i = 0; i < w.pcm.size(); i += 6, ++frame) {
            const float l = input(0, frame), r = input(1, frame);
            // Outputs 0, 2 and 4 take the left sample with gains 0.5, 1 and 0; outputs 1, 3 and 5
            // take the right one with 1, 1 and 0.25. The conversion cuts fractions toward zero.
            const std::int16_t want[6] = {std::int16_t(l * 0.5f), std::int16_t(r), std::int16_t(l),
                                          std::int16_t(r), 0, std::int16_t(r * 0.25f)};
            for (int c = 0; c < 6; ++c)
                ASSERT_EQ(w.pcm[i + std::size_t(c)], want[c]) << "frame " << frame << " channel " << c;
        }
}

TEST(MovieAudioRenderer, LoopingBufferWritesAtTheWriteCursorAndRetiresWhatPlayed)
{
    moviefixture::Options o;
    o.audioChannels = 1;
    AudioGraph g(movie_test::fixture("mono.mkv", o), false);
    ASSERT_EQ(g.control->Pause(), S_OK);
    const std::uint32_t segment = 1102u * 12;
    // Two segments queued and a third one full is the resting state: nothing more is written until
    // the play cursor moves.
    ASSERT_TRUE(waitFor([&] { return g.renderer->queuedSegments() == 2 && g.renderer->segment(2).fill == segment; }));
    {
        // The inner scope gives the lock back before the next wait, since count() and the
        // renderer's calls need it.
        std::lock_guard<std::mutex> lock(FakeOutput::lock);
        ASSERT_EQ(FakeOutput::writes.size(), 2u);
        EXPECT_EQ(FakeOutput::writes[0].offset, 0u);
        EXPECT_EQ(FakeOutput::writes[0].pcm.size() * 2, 441u * 12);
        // The second write follows directly on the first, 441 frames of 12 bytes or 5292 bytes
        // into the buffer.
        EXPECT_EQ(FakeOutput::writes[1].offset, 441u * 12);
        // Mono goes to all six outputs.
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(FakeOutput::writes[1].pcm[std::size_t(c)], input(0, 441));
        // The first segment has played: the next step retires it and the full third one follows.
        FakeOutput::cursor = 441u * 12;
    }
    ASSERT_TRUE(waitFor([] { return FakeOutput::count() == 3; }));
    std::lock_guard<std::mutex> lock(FakeOutput::lock);
    // The third write goes behind the second: 5292 + 13224 = 18516.
    EXPECT_EQ(FakeOutput::writes[2].offset, 441u * 12 + segment);
    EXPECT_EQ(FakeOutput::writes[2].pcm.size() * 2, segment);
}

TEST(MovieAudioRenderer, OutputStartsWhenTheClockReachesTheFirstSample)
{
    AudioGraph g(movie_test::plainMovie(), true);
    ASSERT_EQ(g.control->Pause(), S_OK);
    // Data reaches the output while the graph is still paused, so a recorded write does not imply
    // a start.
    ASSERT_TRUE(waitFor([] { return FakeOutput::count() >= 1; }));
    EXPECT_EQ(FakeOutput::starts, 0); // paused
    ASSERT_EQ(g.control->Run(), S_OK);
    // The start happens some time after Run returns, so the test polls for it under the lock.
    EXPECT_TRUE(waitFor([] {
        std::lock_guard<std::mutex> lock(FakeOutput::lock);
        return FakeOutput::starts == 1;
    }));
}

} // namespace
