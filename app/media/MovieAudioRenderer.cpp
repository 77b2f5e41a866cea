// The player's audio renderer: PCM check, channel map and gains, three output segments fed by a thread of its own.
#include "media/MovieAudioRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "media/MoviePlayer.h"
#include "win32/Handle.h"
#include "win32/Thread.h"

namespace MoviePlayer {

namespace {

// Takes PCM samples from upstream, spreads them over six channels in three segments and feeds
// those to an audio output when the clock reaches their time. receiveSample() keeps one sample; a
// feed thread runs feedStep(), which retires played segments, starts or stops the output, mixes
// the held sample and submits the result. Pause() or Run() makes the output and the thread when
// there is none yet, and both last until teardown(). _inputLock guards the held sample and
// _outputLock the segments and the output; the feed step takes the output lock first, then the
// input lock. SdlOutput implements the looping buffer and the voice on one SDL device.
const WCHAR kFilterName[] = u"AudioRenderer";
const GUID kClassId = {0xFAED3CF6u, 0x5F33, 0x4FCF, {0xA6, 0xEC, 0xB5, 0xDF, 0x27, 0x3B, 0x4F, 0xB2}};
constexpr std::uint32_t kFrameBytes = 12; // six 16-bit channels
constexpr DWORD kFeedWaitMs = 20;

// ---- the SDL output ----

bool startSdlAudio()
{
    // call_once keeps the first result, so a failed start of SDL audio is not tried again.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    return ok;
}

// Both output kinds over one SDL device of six 16-bit channels. Buffer ends are reported from a thread of
// the output's own, never from inside the device callback, so the renderer's locks never nest in SDL's.
class SdlOutput final : public MovieAudioOutput {
public:
    // The device is closed first, so no callback can touch the members any more; then the notifier
    // is told to quit and joined. Ends still waiting in _done at that point are not reported.
    ~SdlOutput() override
    {
        if (_device != 0)
            SDL_CloseAudioDevice(_device);
        {
            std::lock_guard<std::mutex> guard(_lock);
            _quit = true;
            _changed.notify_all();
        }
        if (_notifier.joinable())
            _notifier.join();
    }

    bool createBuffer(int rate, std::uint32_t bytes) override
    {
        // A ring that is not empty is what selects the looping mode in fill(), so it gets its size
        // before the device opens.
        _ring.assign(bytes, 0);
        return open(rate);
    }
    bool writeBuffer(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) override
    {
        if (_ring.empty())
            return false;
        // The device lock keeps the callback out, so fill() cannot read a half-written block.
        // Writes past the end wrap to the start of the ring.
        SDL_LockAudioDevice(_device);
        for (std::uint32_t i = 0; i < bytes; ++i)
            _ring[(offset + i) % _ring.size()] = data[i];
        SDL_UnlockAudioDevice(_device);
        return true;
    }
    bool playCursor(std::uint32_t* position) override
    {
        if (_ring.empty())
            return false;
        SDL_LockAudioDevice(_device);
        *position = _cursor;
        SDL_UnlockAudioDevice(_device);
        return true;
    }
    bool setBufferPosition(std::uint32_t position) override
    {
        SDL_LockAudioDevice(_device);
        _cursor = _ring.empty() ? 0 : position % _ring.size();
        SDL_UnlockAudioDevice(_device);
        return true;
    }
    // The callback and its owner are stored before the notifier starts, as that thread reads both
    // without a lock.
    bool createVoice(int rate, void (*ended)(void*, void*), void* owner) override
    {
        _ended = ended;
        _owner = owner;
        if (!open(rate))
            return false;
        _notifier = std::thread([this] { notify(); });
        return true;
    }
    bool submit(const std::uint8_t* data, std::uint32_t bytes, void* context) override
    {
        SDL_LockAudioDevice(_device);
        // Just the pointer is queued: the caller must leave the bytes alone until the end of this
        // buffer is reported.
        _voice.push_back(Pending{data, bytes, 0, context});
        SDL_UnlockAudioDevice(_device);
        return true;
    }
    void discontinuity() override {}
    // Drops every queued buffer but still reports each as ended. The reports come later from the
    // notifier thread, so the caller may hold the lock its callback needs.
    void flush() override
    {
        SDL_LockAudioDevice(_device);
        std::vector<void*> done;
        for (const Pending& p : _voice)
            done.push_back(p.context);
        _voice.clear();
        SDL_UnlockAudioDevice(_device);
        finished(done);
    }
    bool start() override
    {
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }
    bool stop() override
    {
        SDL_PauseAudioDevice(_device, 1);
        return true;
    }
    bool setVolume(float linear) override
    {
        SDL_LockAudioDevice(_device);
        _volume = linear;
        SDL_UnlockAudioDevice(_device);
        return true;
    }

private:
    // One submitted buffer; done counts the bytes already played, so a buffer can span several
    // callbacks.
    struct Pending {
        const std::uint8_t* data;
        std::uint32_t bytes, done;
        void* context;
    };

    // No format changes are allowed (the last argument is 0), so SDL converts if it must and
    // fill() can count on six 16-bit channels at this rate. The device opens paused and is silent
    // until start().
    bool open(int rate)
    {
        if (!startSdlAudio())
            return false;
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 6;
        want.samples = 512;
        want.callback = &SdlOutput::callback;
        want.userdata = this;
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        return _device != 0;
    }

    static void callback(void* self, Uint8* stream, int length) { static_cast<SdlOutput*>(self)->fill(stream, length); }

    void fill(Uint8* stream, int length)
    {
        // The block starts as silence, so whatever the voice queue cannot fill stays quiet.
        std::memset(stream, 0, std::size_t(length));
        std::vector<void*> done;
        auto put = [&](int at, const std::uint8_t* pcm, int bytes) {
            for (int i = 0; i + 1 < bytes; i += 2) {
                std::int16_t v;
                std::memcpy(&v, pcm + i, 2);
                // A volume above 1 can push a sample out of the 16-bit range: 20000 at 2.0 gives
                // 40000, held at 32767 instead of wrapping to a negative value.
                v = std::int16_t(std::clamp(float(v) * _volume, -32768.0f, 32767.0f));
                std::memcpy(stream + at + i, &v, 2);
            }
        };
        if (!_ring.empty()) {
            int at = 0;
            while (at < length) {
                // Copies up to the end of the ring at most, then goes round again. With 1000 bytes
                // left in the ring and 6144 wanted, the first pass copies 1000 and the next goes
                // on from offset 0.
                int n = std::min<int>(length - at, int(_ring.size() - _cursor));
                put(at, _ring.data() + _cursor, n);
                at += n;
                _cursor = std::uint32_t((_cursor + std::uint32_t(n)) % _ring.size());
            }
        } else {
            int at = 0;
            while (at < length && !_voice.empty()) {
                Pending& p = _voice.front();
                int n = std::min<int>(length - at, int(p.bytes - p.done));
                put(at, p.data + p.done, n);
                at += n;
                p.done += std::uint32_t(n);
                if (p.done >= p.bytes) {
                    // The context is noted before pop_front(), which destroys the entry p refers
                    // to.
                    done.push_back(p.context);
                    _voice.pop_front();
                }
            }
        }
        if (!done.empty())
            finished(done);
    }

    // Called from the audio callback and from flush(). It just queues the contexts and wakes the
    // notifier, so no renderer code runs here.
    void finished(const std::vector<void*>& contexts)
    {
        std::lock_guard<std::mutex> guard(_lock);
        _done.insert(_done.end(), contexts.begin(), contexts.end());
        _changed.notify_all();
    }

    void notify()
    {
        std::unique_lock<std::mutex> guard(_lock);
        for (;;) {
            _changed.wait(guard, [&] { return _quit || !_done.empty(); });
            if (_quit)
                return;
            std::vector<void*> done(_done.begin(), _done.end());
            _done.clear();
            // _lock is released around the callbacks. onBufferEnd() waits for the renderer's
            // output lock, whose holder may be in flush() waiting for _lock; keeping it here would
            // deadlock the two.
            guard.unlock();
            for (void* c : done)
                _ended(_owner, c);
            guard.lock();
        }
    }

    SDL_AudioDeviceID _device = 0;
    std::vector<std::uint8_t> _ring;
    // Byte offset of the next sample to play in the ring, changed under the device lock or inside
    // the callback.
    std::uint32_t _cursor = 0;
    std::deque<Pending> _voice;
    float _volume = 1.0f;
    void (*_ended)(void*, void*) = nullptr;
    void* _owner = nullptr;
    std::mutex _lock;
    std::condition_variable _changed;
    // Contexts of ended buffers on their way to the notifier; guarded by _lock, as is _quit.
    std::deque<void*> _done;
    bool _quit = false;
    std::thread _notifier;
};

MovieAudioOutput* createSdlOutput() { return new SdlOutput; }
MovieAudioOutputFactory g_outputFactory = &createSdlOutput;

} // namespace

void setMovieAudioOutputFactory(MovieAudioOutputFactory factory)
{
    // Null brings the SDL output back. An output that already exists is kept; the new factory
    // counts from the next createOutput().
    g_outputFactory = factory != nullptr ? factory : &createSdlOutput;
}

// ---- the filter ----

AudioRenderer* AudioRenderer::create(HWND window, bool useVoice) { return new AudioRenderer(window, useVoice); }

AudioRenderer::AudioRenderer(HWND window, bool useVoice)
    : RendererBase(kFilterName, kClassId), _window(window), _useVoice(useVoice)
{
    InitializeCriticalSection(&_outputLock);
    InitializeCriticalSection(&_inputLock);
}

AudioRenderer::~AudioRenderer()
{
    DeleteCriticalSection(&_inputLock);
    DeleteCriticalSection(&_outputLock);
}

// Accepts 16-bit PCM with 1, 2 or 6 channels at 8000 to 96000 Hz. The format block is copied out
// before its fields are read, so pbFormat needs no alignment. For stereo at 48000 Hz the 20 ms
// buffer is 960 frames x 4 bytes = 3840.
bool AudioRenderer::checkMediaType(const AM_MEDIA_TYPE* type, MovieAudioInfo* info)
{
    if (type == nullptr || !(type->majortype == MEDIATYPE_Audio) || !(type->formattype == FORMAT_WaveFormatEx) ||
        type->cbFormat < sizeof(WAVEFORMATEX) || type->pbFormat == nullptr)
        return false;
    WAVEFORMATEX w;
    std::memcpy(&w, type->pbFormat, sizeof(w));
    if (w.wFormatTag != WAVE_FORMAT_PCM || (w.nChannels != 1 && w.nChannels != 2 && w.nChannels != 6) ||
        w.nSamplesPerSec < 8000 || w.nSamplesPerSec > 96000 || w.nBlockAlign != w.nChannels * 2 ||
        w.wBitsPerSample != 16)
        return false;
    if (info != nullptr)
        *info = MovieAudioInfo{w.nChannels, int(w.nSamplesPerSec), int(w.nSamplesPerSec / 50) * w.nChannels * 2};
    return true;
}

// map[c] is the input channel for output c. Stereo repeats its pair, so outputs 0, 2 and 4 take
// input 0 and outputs 1, 3 and 5 take input 1; mono goes to all six.
void AudioRenderer::channelMap(int inputChannels, std::uint8_t map[6])
{
    static const std::uint8_t mono[6] = {0, 0, 0, 0, 0, 0};
    static const std::uint8_t stereo[6] = {0, 1, 0, 1, 0, 1};
    static const std::uint8_t six[6] = {0, 1, 2, 3, 4, 5};
    std::memcpy(map, inputChannels == 6 ? six : inputChannels == 2 ? stereo : mono, 6);
}

void AudioRenderer::completeConnection(const AM_MEDIA_TYPE* type)
{
    MovieAudioInfo info{};
    checkMediaType(type, &info);
    _channels = info.channels;
    _rate = info.rate;
    _bufferBytes = info.bufferBytes;
    channelMap(_channels, _map);
}

// Empties the queue but keeps the output and the feed thread for the next Pause() or Run().
// flush() leaves _flushing set, so it is cleared here to let samples in again.
HRESULT AudioRenderer::Stop()
{
    ScopedLock lock(&_filterLock);
    _state = State_Stopped;
    flush();
    _flushing = false;
    return S_OK;
}

// The first call on a connected renderer makes the output, so samples can be mixed and queued
// before Run(). Later calls halt the output and keep what is queued.
HRESULT AudioRenderer::Pause()
{
    ScopedLock lock(&_filterLock);
    _state = State_Paused;
    if (_connected == nullptr)
        return S_OK;
    if (_output != nullptr) {
        ScopedLock output(&_outputLock);
        pauseOutput();
        return S_OK;
    }
    return createOutput();
}

HRESULT AudioRenderer::Run(REFERENCE_TIME start)
{
    ScopedLock lock(&_filterLock);
    _state = State_Running;
    // Sample times count from this clock time, so it is set before the start advise is armed.
    _streamStart = start;
    if (_connected == nullptr)
        return S_OK;
    if (_output != nullptr) {
        ScopedLock output(&_outputLock);
        // The output is not started here: the feed step does that once the clock reaches the first
        // sample's time.
        armStartAdvise();
        return S_OK;
    }
    return createOutput();
}

// Samples are turned away from here until EndFlush() clears the flag.
HRESULT AudioRenderer::BeginFlush()
{
    flush();
    return S_OK;
}

HRESULT AudioRenderer::EndFlush()
{
    _flushing = false;
    return S_OK;
}

HRESULT AudioRenderer::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    ScopedLock lock(&_filterLock);
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = requestBuffers(allocator, 1, 0, &actual); // the upstream's buffer size, kept
    if (FAILED(hr))
        return hr;
    _bufferBytes = actual.cbBuffer;
    return S_OK;
}

HRESULT AudioRenderer::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties)
{
    if (properties == nullptr)
        return E_POINTER;
    *properties = ALLOCATOR_PROPERTIES{1, _bufferBytes, 0, 0};
    return S_OK;
}

// Fails while there is no output, and the value is not kept for a later one. A voice takes the
// linear volume as it is; the looping buffer goes through decibels, where -2000 hundredths gives
// 10^(-1) = 0.1.
bool AudioRenderer::setVolume(float volume)
{
    ScopedLock lock(&_filterLock);
    if (_output == nullptr)
        return false;
    if (_useVoice)
        return _output->setVolume(volume);
    // The looping buffer takes attenuation in hundredths of a decibel, 0 at most.
    LONG db = volumeToHundredthsDb(volume);
    if (db > 0 || db < -10000)
        return false;
    return _output->setVolume(std::pow(10.0f, float(db) / 2000.0f));
}

// Gains are held to 0..1, so mix() cannot leave the 16-bit range. Both locks are held for writing,
// which lets getChannelVolumes() read under the filter lock and mix() under the output lock.
bool AudioRenderer::setChannelVolumes(const float gains[6])
{
    ScopedLock lock(&_filterLock);
    ScopedLock output(&_outputLock); // the feed thread mixes with them under this lock
    for (int c = 0; c < 6; ++c)
        _gains[c] = std::clamp(gains[c], 0.0f, 1.0f);
    return true;
}

void AudioRenderer::getChannelVolumes(float gains[6])
{
    ScopedLock lock(&_filterLock);
    std::memcpy(gains, _gains, sizeof(_gains));
}

int AudioRenderer::queuedSegments()
{
    ScopedLock output(&_outputLock);
    return _queued;
}

// Returns a copy of the state, but its data pointer still refers to the renderer's memory.
OutputSegment AudioRenderer::segment(int i)
{
    ScopedLock output(&_outputLock);
    return _segments[i];
}

// Takes no lock itself: sampleLock() names _inputLock as the one that goes with it. While running,
// a sample whose start time has come or passed is dropped; while paused, samples are taken without
// a time check so the queue can fill.
void AudioRenderer::receiveSample(IMediaSample* sample)
{
    if (_flushing || sample == nullptr)
        return;
    const LONG length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return;
    const LONG state = _state;
    if (state == State_Running) {
        REFERENCE_TIME start = 0, now = 0;
        if (!sampleTiming(sample, &start, &now) || now >= start)
            return; // no time, or late
    } else if (state != State_Paused) {
        return;
    }
    // Counts whole input frames: 3840 stereo bytes are 960 frames, and a partial frame at the end
    // is ignored. Zero channels gives zero frames instead of a division by zero.
    const std::uint32_t frames = _channels > 0 ? std::uint32_t(length) / std::uint32_t(_channels * 2) : 0;
    if (frames == 0)
        return;
    if (_held != nullptr)
        _held->Release();
    _held = sample;
    // _read points into the sample's own memory, so this reference must last until mix() has used
    // up the frames or flush() drops them.
    _held->AddRef();
    _framesLeft = frames;
    _read = reinterpret_cast<const std::int16_t*>(data);
    if (_wake != nullptr)
        SetEvent(_wake);
}

HRESULT AudioRenderer::createOutput()
{
    if (_clock == nullptr)
        return E_FAIL;
    // One segment is 50 ms of output: 48000 / 20 = 2400 frames x 12 bytes = 28800.
    _segmentBytes = std::uint32_t(_rate / 20) * kFrameBytes;
    _releaseIndex = _fillIndex = _queued = 0;
    for (OutputSegment& s : _segments) {
        // Segment memory from an earlier call is used again; teardown() frees it.
        if (s.data == nullptr)
            s.data = static_cast<std::uint8_t*>(ore::Platform::allocate(_segmentBytes));
        if (s.data == nullptr)
            return E_OUTOFMEMORY;
        s.busy = false;
        s.fill = 0;
    }
    {
        ScopedLock output(&_outputLock);
        _output = g_outputFactory();
        if (_output == nullptr)
            return E_OUTOFMEMORY;
        bool ok = false;
        if (_useVoice) {
            ok = _output->createVoice(_rate, &AudioRenderer::onBufferEnd, this);
        } else {
            // The ring holds two full segments, and submit() writes when at most one is still
            // queued, so new data does not overwrite unplayed data.
            _bufferSize = 2 * _segmentBytes;
            _lastPlay = _writeCursor = 0;
            ok = _output->createBuffer(_rate, _bufferSize);
        }
        if (!ok)
            return E_FAIL;
    }
    // An auto-reset event, set by a new sample, by the clock's start advise and by teardown().
    _wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (_wake == nullptr)
        return E_FAIL;
    // The flags are set before the thread starts, as its loop reads _quit at once.
    _flushing = false;
    _started = false;
    _quit = false;
    std::uintptr_t thread = _beginthreadex(nullptr, 0, &AudioRenderer::feedThreadMain, this, 0, nullptr);
    if (thread == 0)
        return E_FAIL;
    _feedThread = reinterpret_cast<HANDLE>(thread);
    SetThreadPriority(_feedThread, THREAD_PRIORITY_TIME_CRITICAL);
    return S_OK;
}

unsigned AudioRenderer::feedThreadMain(void* self)
{
    auto* renderer = static_cast<AudioRenderer*>(self);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (;;) {
        // The timeout makes the step run even when nothing signals, which is how played parts of
        // the looping buffer get noticed.
        DWORD r = WaitForSingleObject(renderer->_wake, kFeedWaitMs);
        if ((r != WAIT_OBJECT_0 && r != WAIT_TIMEOUT) || renderer->_quit)
            break;
        renderer->feedStep();
    }
    CoUninitialize();
    return 0;
}

// Runs on the output's notifier thread for each finished voice buffer and makes its segment free
// for mixing again. The looping buffer has no such call; feedStep() retires its segments.
void AudioRenderer::onBufferEnd(void* owner, void* context)
{
    auto* self = static_cast<AudioRenderer*>(owner);
    ScopedLock output(&self->_outputLock);
    auto* s = static_cast<OutputSegment*>(context);
    s->busy = false;
    s->fill = 0;
    if (self->_queued > 0)
        --self->_queued;
}

void AudioRenderer::feedStep()
{
    ScopedLock output(&_outputLock);
    if (_output == nullptr)
        return;
    // 1. Retire what the looping buffer has played.
    if (!_useVoice) {
        std::uint32_t play = 0;
        if (!_output->playCursor(&play))
            return;
        // The play cursor may have wrapped since the last step: from 50000 to 4800 in a ring of
        // 57600 is 57600 - 50000 + 4800 = 12400 bytes. A full lap between two steps would not
        // show.
        std::uint32_t consumed = play >= _lastPlay ? play - _lastPlay : _bufferSize - _lastPlay + play;
        _lastPlay = play;
        while (consumed > 0 && _segments[_releaseIndex].busy) {
            OutputSegment& s = _segments[_releaseIndex];
            // A segment played in part just shrinks: 28800 less 12400 leaves 16400. One used up
            // exactly is retired.
            if (s.fill > consumed) {
                s.fill -= consumed;
                break;
            }
            consumed -= s.fill;
            s.fill = 0;
            s.busy = false;
            _releaseIndex = (_releaseIndex + 1) % kSegments;
            --_queued;
        }
    }
    // 2. Start at the first sample's time, stop on an underrun.
    if (_queued == 0) {
        // With nothing queued, a started output is halted and its positions reset before mix()
        // sets a new first time. If it was not started, this just cancels the advise.
        stopOutput(false);
    } else if (_state == State_Running && !_started) {
        REFERENCE_TIME clock = 0;
        if (_clock == nullptr || FAILED(_clock->GetTime(&clock)))
            return;
        // For a stream start of 1000000 and a first sample at 500000, output starts once the clock
        // reads 1500000 or more.
        if (clock >= _streamStart + _firstTime) {
            cancelStartAdvise();
            _output->start();
            _started = true;
        }
    }
    // 3. Mix, 4. submit.
    mix();
    submit();
}

// Moves frames from the held sample into the free segments, from _fillIndex on. The caller holds
// the output lock; the input lock is added here to keep receiveSample() and flush() off the
// sample.
void AudioRenderer::mix()
{
    ScopedLock input(&_inputLock);
    if (_held == nullptr)
        return;
    if (_queued == 0) {
        REFERENCE_TIME start = 0, stop = 0;
        // An empty queue means playback begins anew with this sample, so its time becomes the
        // start time, or 0 if it has none.
        _firstTime = SUCCEEDED(_held->GetTime(&start, &stop)) ? start : 0;
        if (_state == State_Running)
            armStartAdvise();
    }
    // Each segment is visited at most once a step: with all three full and idle the rest waits.
    int i = _fillIndex;
    for (int visited = 0; visited < kSegments && _framesLeft > 0; ++visited, i = (i + 1) % kSegments) {
        OutputSegment& s = _segments[i];
        if (s.busy)
            break;
        // A segment of 2400 frames that already holds 1920 takes 480 of a 960-frame sample; the
        // loop puts the other 480 in the next segment.
        const std::uint32_t n = std::min((_segmentBytes - s.fill) / kFrameBytes, _framesLeft);
        auto* out = reinterpret_cast<std::int16_t*>(s.data + s.fill);
        for (std::uint32_t f = 0; f < n; ++f) {
            // Each output picks its input through the map and has its own gain. _read moves on by
            // the input's channel count, out by six.
            for (int c = 0; c < 6; ++c)
                out[c] = std::int16_t(std::int32_t(float(_read[_map[c]]) * _gains[c]));
            out += 6;
            _read += _channels;
        }
        s.fill += n * kFrameBytes;
        _framesLeft -= n;
    }
    if (_framesLeft == 0) {
        _held->Release();
        _held = nullptr;
        _read = nullptr;
    }
}

// Hands over the segment at _fillIndex, with at most two queued while the third fills. An empty
// queue takes a part-filled segment so that sound can start soon; behind one already queued, a
// segment must be full. If the output refuses, nothing changes and the next step tries again.
void AudioRenderer::submit()
{
    OutputSegment& s = _segments[_fillIndex];
    if (_queued >= 2 || s.busy)
        return;
    if ((_queued == 0 && s.fill == 0) || (_queued == 1 && s.fill < _segmentBytes))
        return;
    if (_useVoice) {
        if (_queued == 0)
            _output->discontinuity();
        if (!_output->submit(s.data, s.fill, &s))
            return;
    } else {
        if (!_output->writeBuffer(_writeCursor, s.data, s.fill))
            return;
        _writeCursor = (_writeCursor + s.fill) % _bufferSize;
    }
    // Marked after the hand-over. A voice buffer that ends at once cannot get ahead of this, as
    // onBufferEnd() waits for the output lock held here.
    s.busy = true;
    _fillIndex = (_fillIndex + 1) % kSegments;
    ++_queued;
}

// Asks the clock to set _wake when the first sample is due, so the start need not wait for the
// next timeout. Any earlier advise is cancelled first, and cookie 0 means none is pending.
void AudioRenderer::armStartAdvise()
{
    cancelStartAdvise();
    if (_clock != nullptr && _wake != nullptr &&
        FAILED(_clock->AdviseTime(_streamStart, _firstTime, HEVENT(_wake), &_adviseCookie)))
        _adviseCookie = 0;
}

void AudioRenderer::cancelStartAdvise()
{
    if (_adviseCookie != 0 && _clock != nullptr)
        _clock->Unadvise(_adviseCookie);
    _adviseCookie = 0;
}

// Called with the output lock held. Without force it leaves an output that has not started alone;
// flush() forces it, so segments queued before the start are dropped too.
void AudioRenderer::stopOutput(bool force)
{
    cancelStartAdvise();
    if (!force && !_started)
        return;
    if (_output != nullptr) {
        _output->stop();
        if (_useVoice) {
            _output->flush(); // the buffer ends clear the segments and the count
        } else {
            // The looping buffer reports no ends, so its segments and the count are reset here
            // directly.
            _output->setBufferPosition(0);
            _lastPlay = _writeCursor = 0;
            _queued = 0;
            for (OutputSegment& s : _segments) {
                s.busy = false;
                s.fill = 0;
            }
        }
    }
    _firstTime = 0;
    _releaseIndex = _fillIndex = 0;
    _started = false;
}

void AudioRenderer::pauseOutput()
{
    cancelStartAdvise();
    if (_started) {
        _output->stop();
        REFERENCE_TIME clock = 0;
        // Keeps the stream position reached, from which Run() goes on. With a stream start of
        // 1000000 and the clock at 6000000 it is 5000000; a Run() at 9000000 then resumes at
        // 14000000.
        if (_clock != nullptr && SUCCEEDED(_clock->GetTime(&clock)))
            _firstTime = clock - _streamStart;
    }
    _started = false;
}

void AudioRenderer::flush()
{
    // Set before the sample is dropped, so receiveSample() does not take a new one in its place.
    _flushing = true;
    {
        // This lock is given up before the output lock is taken. The feed step takes them in the
        // other order, and holding both here could deadlock with it.
        ScopedLock input(&_inputLock);
        if (_held != nullptr)
            _held->Release();
        _held = nullptr;
        _read = nullptr;
        _framesLeft = 0;
    }
    ScopedLock output(&_outputLock);
    stopOutput(true);
}

void AudioRenderer::teardown()
{
    flush();
    if (_feedThread != nullptr) {
        _quit = true;
        SetEvent(_wake);
        // The output lock must not be held during this wait, since the thread may need it to
        // finish its last step.
        WaitForSingleObject(_feedThread, INFINITE);
        CloseHandle(_feedThread);
        _feedThread = nullptr;
    }
    MovieAudioOutput* output = nullptr;
    {
        ScopedLock lock(&_outputLock);
        output = _output;
        _output = nullptr;
        // Cancelled before _wake is closed below, or the clock could signal a closed handle.
        cancelStartAdvise();
    }
    delete output; // outside the output lock: its last buffer ends may still be on their way

    if (_wake != nullptr)
        CloseHandle(_wake);
    _wake = nullptr;
    // Freed after the output is gone, as a voice plays straight from this memory. The null
    // pointers make the next createOutput() allocate for its own rate.
    for (OutputSegment& s : _segments) {
        ore::Platform::deallocate(s.data);
        s = OutputSegment{};
    }
    releaseConnection();
    _flushing = false;
}

} // namespace MoviePlayer
