// The player's own audio renderer: 16-bit PCM in 1, 2 or 6 channels remapped onto 5.1 with a gain per output.
#pragma once

#include <cstdint>

#include "media/MovieFilterBase.h"

namespace MoviePlayer {

struct MovieAudioInfo {
    int channels;
    int rate;
    int bufferBytes; // 20 ms of input
};

// One output segment: handed to the output and not yet played while busy.
struct OutputSegment {
    bool busy = false;
    std::uint32_t fill = 0;
    std::uint8_t* data = nullptr;
};

// Where the mixed 6-channel 16-bit frames go. Two kinds, as the renderer's two modes:
// a looping buffer with a play cursor, and a voice that plays submitted buffers in turn.
class MovieAudioOutput {
public:
    virtual ~MovieAudioOutput() = default;
    // Looping buffer: `bytes` in size, written at any position, the play cursor read back.
    virtual bool createBuffer(int rate, std::uint32_t bytes) = 0;
    virtual bool writeBuffer(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) = 0;
    virtual bool playCursor(std::uint32_t* position) = 0;
    virtual bool setBufferPosition(std::uint32_t position) = 0;
    // Voice: buffers play in submission order; ended(context) is called as each one finishes.
    virtual bool createVoice(int rate, void (*ended)(void* owner, void* context), void* owner) = 0;
    virtual bool submit(const std::uint8_t* data, std::uint32_t bytes, void* context) = 0;
    virtual void discontinuity() = 0;
    virtual void flush() = 0; // ends every submitted buffer
    // Both kinds.
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool setVolume(float linear) = 0;
};

// The output the renderer makes in Pause or Run: an SDL audio device by default; tests put their own.
using MovieAudioOutputFactory = MovieAudioOutput* (*)();
void setMovieAudioOutputFactory(MovieAudioOutputFactory factory);

class AudioRenderer final : public RendererBase {
public:
    static constexpr int kSegments = 3;

    // A new renderer with no reference; voice output when useVoice, else the looping buffer.
    static AudioRenderer* create(HWND window, bool useVoice);

    static bool checkMediaType(const AM_MEDIA_TYPE* type, MovieAudioInfo* info);
    // For each of the six outputs, the input channel it takes.
    static void channelMap(int inputChannels, std::uint8_t map[6]);

    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;

    bool setVolume(float volume);
    bool setChannelVolumes(const float gains[6]);
    void getChannelVolumes(float gains[6]);

    // One step of the feed thread (output lock taken inside); tests call it directly.
    void feedStep();
    std::uint32_t segmentBytes() const { return _segmentBytes; }
    int queuedSegments();
    OutputSegment segment(int i);
    int bufferBytesNegotiated() const { return _bufferBytes; }

private:
    AudioRenderer(HWND window, bool useVoice);
    ~AudioRenderer() override;

    bool acceptsType(const AM_MEDIA_TYPE* type) override { return checkMediaType(type, nullptr); }
    void completeConnection(const AM_MEDIA_TYPE* type) override;
    void teardown() override;
    void receiveSample(IMediaSample* sample) override;
    CRITICAL_SECTION* sampleLock() override { return &_inputLock; }

    HRESULT createOutput();
    void flush();
    void stopOutput(bool force);
    void pauseOutput();
    void armStartAdvise();
    void cancelStartAdvise();
    void mix();
    void submit();
    static void onBufferEnd(void* owner, void* context);
    static unsigned feedThreadMain(void* self);

    HWND _window;
    bool _useVoice;
    std::atomic<bool> _started{false};
    std::atomic<bool> _quit{false};
    IMediaSample* _held = nullptr;
    std::uint32_t _framesLeft = 0;
    const std::int16_t* _read = nullptr;
    REFERENCE_TIME _firstTime = 0;
    int _releaseIndex = 0, _fillIndex = 0, _queued = 0;
    std::uint32_t _segmentBytes = 0;
    OutputSegment _segments[kSegments];
    std::uint32_t _bufferSize = 0, _lastPlay = 0, _writeCursor = 0;
    MovieAudioOutput* _output = nullptr;
    DWORD_PTR _adviseCookie = 0;
    HANDLE _wake = nullptr;
    HANDLE _feedThread = nullptr;
    std::uint8_t _map[6] = {};
    float _gains[6] = {1, 1, 1, 1, 1, 1};
    int _channels = 0, _rate = 0;
    int _bufferBytes = 0;
    CRITICAL_SECTION _outputLock;
    CRITICAL_SECTION _inputLock;
};

} // namespace MoviePlayer
