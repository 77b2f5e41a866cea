// The movie player: the interface operations, the player thread with its message window, graph building and graph events.
#include "media/MoviePlayer.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "basalt/Platform.h"
#include "dshow/ComObject.h"
#include "dshow/MessageWindow.h"
#include "media/MovieAudioRenderer.h"
#include "media/MovieFilterBase.h"
#include "media/MovieVideoRenderer.h"
#include "win32/Handle.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

// Plays one movie file through a DirectShow filter graph on a thread of its own. CreatePlayer
// starts the thread and waits for its message window; openW then only stores the path and posts a
// build request, and buildGraph assembles the graph in locals on the player thread and moves it
// into the members once it has prerolled. run, pause and stop step the state under the lock that
// also guards the graph pointers, and graph events reach the same window to turn running into
// ended. initMoviePlayer has to succeed first, as it registers the window class and fixes the
// audio mode.
const WCHAR kClassName[] = u"MovieWindowClass_d1558742";
// Counts the terminator, so the longest path openW takes is 259 characters.
constexpr std::size_t kPathCapacity = 260;
constexpr int kPrerollStepMs = 10;
constexpr int kPrerollSteps = 1000; // a stream that never fills the queue nor ends gives up after 10 s

// The 3D interfaces asked of the system audio renderer in mode 1 (ours has neither; the answer is ignored).
const GUID kIID_IDirectSound3DListener = {0x279AFA84u, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID kIID_IDirectSound3DBuffer = {0x279AFA86u, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

// Process-wide settings, written by initMoviePlayer under the lock. Players read them without it,
// which relies on initialisation being over before the first CreatePlayer. A non-zero atom doubles
// as the mark that it is done.
struct MovieGlobals {
    std::mutex lock;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    // -1 matches none of the audio modes, so no audio renderer would be added to a graph.
    std::int32_t audioMode = -1;
};

// Built on first use, so it is ready whatever the order of static initialisation in the program.
MovieGlobals& globals()
{
    static MovieGlobals g;
    return g;
}

// Maps a Win32 error code to a failing HRESULT: 5 becomes 0x80070005. Zero and codes with the top
// bit set pass through unchanged, so a last error of 0 comes out as S_OK.
HRESULT lastErrorResult()
{
    DWORD code = GetLastError();
    return std::int32_t(code) > 0 ? HRESULT(0x80070000u | (code & 0xFFFFu)) : HRESULT(code);
}

using dshow::releaseAndClear;

LRESULT movieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

// For 0.5 the logarithm is -0.6931, so -693.15 is floored to -694; 1.0 gives 0, the full volume of
// IBasicAudio.
LONG volumeToHundredthsDb(float volume)
{
    // The constant is e^-10, where the scaled logarithm reaches -10000. Zero and negative volumes
    // end here too and never reach the logarithm.
    if (volume <= 4.539993e-5f)
        return -10000;
    const float ln = float(std::log(double(volume)));
    const float scaled = float(ln * 1000.0f);
    return LONG(std::floor(scaled));
}

namespace MoviePlayer {

// Shared between the caller's threads and the player thread. The lock covers the graph pointers,
// the path, the volume and the gains; the state and the window are atomics, so they can be read
// without it. The destructor is private, so the object ends only through destroy.
class Player final : public IPlayer, public ore::Platform {
public:
    // The reference count starts at 0, so the creator has to take the first reference itself, as
    // CreatePlayer does.
    Player()
    {
        InitializeCriticalSection(&_lock);
        for (float& g : _gains)
            g = 1.0f;
    }

    HRESULT startThread();
    HRESULT stopThread();
    void buildGraph();
    void handleGraphEvents();
    void setWindow(HWND window) { _window = window; }

    // The player answers IUnknown only.
    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        return dshow::answerInterface(static_cast<IPlayer*>(this), IID_IUnknown, iid, out);
    }
    ULONG AddRef() override { return ULONG(InterlockedIncrement(&_count)); }
    // The last release joins the player thread. It must not come from that thread, nor from a
    // caller holding the player's lock, because the thread takes the lock once more before it
    // exits.
    ULONG Release() override
    {
        LONG n = InterlockedDecrement(&_count);
        if (n == 0)
            destroy(1);
        return ULONG(n);
    }

    MoviePlayerState getState() override { return MoviePlayerState(_state.load()); }

    // _position is null until a graph is committed, so 0.0 is also the answer while a movie is
    // still opening.
    double getDuration() override
    {
        ScopedLock lock(&_lock);
        REFTIME t = 0.0;
        return _position != nullptr && SUCCEEDED(_position->get_Duration(&t)) ? t : 0.0;
    }
    double getPosition() override
    {
        ScopedLock lock(&_lock);
        REFTIME t = 0.0;
        return _position != nullptr && SUCCEEDED(_position->get_CurrentPosition(&t)) ? t : 0.0;
    }
    // Leaves the state alone: an ended movie that is moved back still reports ended until run or
    // another operation changes it.
    bool setPosition(double seconds) override
    {
        ScopedLock lock(&_lock);
        return _position != nullptr && SUCCEEDED(_position->put_CurrentPosition(seconds));
    }
    float getVolume() override
    {
        ScopedLock lock(&_lock);
        return _volume;
    }
    // The value is stored even without a movie, and buildGraph applies it when it commits a graph.
    // At most one of the two outputs exists: _audio in the own-renderer modes, _basicAudio in the
    // system modes.
    bool setVolume(float volume) override
    {
        ScopedLock lock(&_lock);
        if (volume == _volume)
            return true;
        _volume = volume;
        if (_audio != nullptr)
            return _audio->setVolume(volume);
        if (_basicAudio != nullptr)
            return SUCCEEDED(_basicAudio->put_Volume(volumeToHundredthsDb(volume)));
        return true;
    }
    bool getChannelVolumes(float gains[6]) override
    {
        ScopedLock lock(&_lock);
        if (!ownAudioMode() || gains == nullptr)
            return false;
        std::memcpy(gains, _gains, sizeof(_gains));
        return true;
    }
    // Refused in the system modes, where there is no renderer to take gains per channel. In the
    // own modes the gains are kept without a movie too and reach the renderer at the next commit.
    bool setChannelVolumes(const float gains[6]) override
    {
        ScopedLock lock(&_lock);
        if (!ownAudioMode() || gains == nullptr)
            return false;
        if (std::memcmp(gains, _gains, sizeof(_gains)) == 0)
            return true;
        std::memcpy(_gains, gains, sizeof(_gains));
        return _audio != nullptr ? _audio->setChannelVolumes(gains) : true;
    }
    bool getVideoFormat(MovieVideoFormat* format) override
    {
        ScopedLock lock(&_lock);
        return format != nullptr && _video != nullptr && SUCCEEDED(_video->getVideoFormat(format));
    }

    // The current movie is dropped before the path is checked, so a refused path leaves the player
    // empty. While an open is pending another one is refused; the caller has to close first.
    bool openW(const WCHAR* path) override
    {
        ScopedLock lock(&_lock);
        if (_state == kMovieOpening)
            return false;
        releaseGraph();
        _state = kMovieNone;
        // Looks no further than the buffer size, so a path that is too long stops at 260 and is
        // rejected, and a length of 259 still leaves room for the terminator.
        std::size_t length = 0;
        while (path != nullptr && length < kPathCapacity && path[length] != 0)
            ++length;
        if (path == nullptr || length == 0 || length >= kPathCapacity)
            return false;
        std::memcpy(_path, path, length * sizeof(WCHAR));
        _path[length] = 0;
        // A build request already waiting serves this path too (the build reads the path when it runs).
        HWND window = _window;
        // A request can still be waiting when an open was closed again before the player thread
        // got to its message; posting a second one would build twice.
        if (!dshow::hasMessage(window, WM_MOVIE_BUILD, WM_MOVIE_BUILD) &&
            !dshow::postMessage(window, WM_MOVIE_BUILD, 0, 0))
            return false;
        // Set after the post, yet not too late: buildGraph begins by taking the lock held here, so
        // it finds the opening state even if the message is handled at once.
        _state = kMovieOpening;
        return true;
    }
    bool openA(const char* path) override
    {
        // Room for 259 units with the terminator, so a converted path has at most 258.
        WCHAR wide[kPathCapacity - 1];
        if (!toWide(path, wide, kPathCapacity - 1))
            return false;
        return openW(wide);
    }
    // Also cancels a pending open: buildGraph watches the state while it prerolls and discards its
    // graph once the state is no longer opening.
    bool close() override
    {
        ScopedLock lock(&_lock);
        releaseGraph();
        _state = kMovieNone;
        return true;
    }
    // The states handled here are entered only after buildGraph has committed a graph, so _control
    // needs no null test.
    bool run() override
    {
        ScopedLock lock(&_lock);
        switch (_state.load()) {
        case kMovieReady:
        case kMovieStopped:
        case kMoviePaused:
            if (FAILED(_control->Run()))
                return false;
            _state = kMovieRunning;
            return true;
        case kMovieRunning:
            return true;
        case kMovieEnded:
            _state = kMovieRunning; // the graph is still running at the end of its stream
            return true;
        default:
            return false;
        }
    }
    // From ready this changes little but the state, as buildGraph has already paused the graph to
    // preroll it.
    bool pause() override
    {
        ScopedLock lock(&_lock);
        switch (_state.load()) {
        case kMovieReady:
        case kMovieStopped:
        case kMovieRunning:
        case kMovieEnded:
            if (FAILED(_control->Pause()))
                return false;
            _state = kMoviePaused;
            return true;
        case kMoviePaused:
            return true;
        default:
            return false;
        }
    }
    bool stop() override
    {
        ScopedLock lock(&_lock);
        switch (_state.load()) {
        case kMovieReady:
        case kMoviePaused:
        case kMovieRunning:
        case kMovieEnded:
            if (FAILED(_control->Stop()))
                return false;
            _state = kMovieStopped;
            // A failed rewind does not fail the stop, since some sources cannot seek.
            if (_position != nullptr)
                _position->put_CurrentPosition(0.0);
            return true;
        case kMovieStopped:
            return true;
        default:
            return false;
        }
    }
    // Holding the lock for the whole copy keeps _video alive, because a close on another thread
    // has to wait. E_FAIL is the answer while no graph is committed.
    HRESULT uploadD3D9(IDirect3DTexture9* textureY, IDirect3DTexture9* textureCbCr) override
    {
        ScopedLock lock(&_lock);
        if (textureY == nullptr || textureCbCr == nullptr)
            return E_POINTER;
        return _video != nullptr ? _video->uploadD3D9(textureY, textureCbCr) : E_FAIL;
    }
    HRESULT uploadGL(std::uint32_t textureY, std::uint32_t textureCbCr) override
    {
        ScopedLock lock(&_lock);
        // Name 0 is OpenGL's default texture and is treated like a null pointer.
        if (textureY == 0 || textureCbCr == 0)
            return E_POINTER;
        return _video != nullptr ? _video->uploadGL(textureY, textureCbCr) : E_FAIL;
    }
    HRESULT uploadImages(jasper::resource::Image* imageY, jasper::resource::Image* imageCbCr) override
    {
        ScopedLock lock(&_lock);
        if (imageY == nullptr || imageCbCr == nullptr)
            return E_POINTER;
        return _video != nullptr ? _video->uploadImages(imageY, imageCbCr) : E_FAIL;
    }
    void* destroy(unsigned flags) override
    {
        // The thread uses the lock and the members until it has released the graph, so it has to
        // be gone before either is torn down.
        stopThread();
        DeleteCriticalSection(&_lock);
        this->~Player();
        // With bit 0 clear the memory stays with the caller, and the returned pointer is only its
        // address.
        if ((flags & 1u) != 0)
            ore::Platform::deallocate(this);
        return this;
    }

private:
    ~Player() = default;

    static bool ownAudioMode()
    {
        std::int32_t mode = globals().audioMode;
        return mode == kMovieAudioOwnBuffer || mode == kMovieAudioOwnVoice;
    }

    // The path in the program's multibyte code (UTF-8 here) into at most `capacity` wide characters,
    // terminator included.
    static bool toWide(const char* text, WCHAR* out, std::size_t capacity)
    {
        if (text == nullptr)
            return false;
        std::size_t n = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p != 0) {
            std::uint32_t c = *p++;
            // The lead byte tells how many bytes follow: 0xC3 >> 5 is 6, so one; 0xE2 >> 4 is 14,
            // so two; 0xF0 >> 3 is 30, so three. A stray continuation byte such as 0x80 fits none
            // of them and fails the conversion.
            int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
            if (extra < 0)
                return false;
            // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for one, two or three
            // following bytes. 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 0xE9.
            c &= extra == 0 ? 0x7F : (0x3F >> extra);
            for (int i = 0; i < extra; ++i, ++p) {
                // The terminator fails this test as well, so a sequence cut short never carries
                // the read past the end of the string.
                if ((*p & 0xC0) != 0x80)
                    return false;
                c = (c << 6) | (*p & 0x3F);
            }
            std::size_t units = c >= 0x10000 ? 2 : 1;
            // The extra 1 keeps a place for the terminator.
            if (n + units + 1 > capacity)
                return false;
            if (units == 2) {
                // Above 0xFFFF a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which
                // splits into 0xD83D and 0xDE00.
                out[n++] = WCHAR(0xD800 + ((c - 0x10000) >> 10));
                out[n++] = WCHAR(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out[n++] = WCHAR(c);
            }
        }
        out[n] = 0;
        return true;
    }

    // Lock held.
    void releaseGraph()
    {
        // The graph is stopped before its references go, so that no filter is still streaming into
        // a renderer being released.
        if (_control != nullptr)
            _control->Stop();
        releaseAndClear(_video);
        releaseAndClear(_audio);
        releaseAndClear(_basicAudio);
        releaseAndClear(_events);
        releaseAndClear(_position);
        releaseAndClear(_control);
    }

    static unsigned threadMain(void* parameter);

    volatile LONG _count = 0;
    HANDLE _thread = nullptr;
    // Written by the window procedure when the window comes and goes; null tells stopThread that
    // there is nothing to close.
    std::atomic<HWND> _window{nullptr};
    std::atomic<std::int32_t> _state{kMovieNone};
    // The graph pointers from here to _video are filled together when buildGraph commits and
    // emptied together by releaseGraph, both under the lock. Null is the sign for no movie.
    IMediaEventEx* _events = nullptr;
    IMediaControl* _control = nullptr;
    IMediaPosition* _position = nullptr;
    IBasicAudio* _basicAudio = nullptr;
    AudioRenderer* _audio = nullptr;
    VideoTextureRenderer* _video = nullptr;
    CRITICAL_SECTION _lock;
    float _volume = 1.0f;
    float _gains[6];
    WCHAR _path[kPathCapacity] = {};
};

namespace {

// Lives on startThread's stack. The new thread may touch it only until it sets the event, and
// reports a failed window by clearing player.
struct StartRecord {
    HANDLE event;
    Player* player;
};

} // namespace

// Returns only when the thread has its window or has failed to make one, so an openW right after
// creation has a window to post to. After a failure _thread stays set, for stopThread to join.
HRESULT Player::startThread()
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr)
        return lastErrorResult();
    StartRecord record{event, this};
    std::uintptr_t thread = _beginthreadex(nullptr, 0, &Player::threadMain, &record, 0, nullptr);
    if (thread == 0) {
        CloseHandle(event);
        return E_OUTOFMEMORY;
    }
    _thread = reinterpret_cast<HANDLE>(thread);
    HRESULT hr = S_OK;
    if (WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0)
        hr = lastErrorResult();
    else
        hr = record.player != nullptr ? S_OK : E_FAIL;
    CloseHandle(event);
    return hr;
}

// The window is made on this thread because messages go to the thread that created it. Builds and
// graph events are therefore handled one after the other and never overlap.
unsigned Player::threadMain(void* parameter)
{
    auto* record = static_cast<StartRecord*>(parameter);
    Player* player = record->player;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    MovieGlobals& g = globals();
    HWND window = dshow::createMessageWindow(g.atom, g.instance, player);
    if (window == nullptr) {
        // Cleared before the event is set, because startThread reads it as soon as it wakes.
        record->player = nullptr;
        SetEvent(record->event);
        CoUninitialize();
        return 0;
    }
    SetEvent(record->event); // the record is gone once the starter wakes
    MSG message{};
    while (dshow::getMessage(&message) > 0)
        dshow::dispatchMessage(&message);
    {
        // The graph goes before CoUninitialize, as COM objects must not be used after it.
        ScopedLock lock(&player->_lock);
        player->releaseGraph();
    }
    CoUninitialize();
    return 0;
}

// Does nothing when there is neither a window nor a thread, so it may be called again after a
// failed start or an earlier stop.
HRESULT Player::stopThread()
{
    HRESULT hr = S_OK;
    HWND window = _window;
    // The default handling of WM_CLOSE destroys the window, and WM_NCDESTROY then posts the quit
    // message that ends the loop in threadMain.
    if (window != nullptr && !dshow::postMessage(window, WM_CLOSE, 0, 0))
        hr = lastErrorResult();
    if (_thread != nullptr) {
        // The caller must not hold the lock during this wait, since the thread needs it to release
        // the graph.
        if (WaitForSingleObject(_thread, INFINITE) != WAIT_OBJECT_0)
            hr = lastErrorResult();
        CloseHandle(_thread);
        _thread = nullptr;
    }
    return hr;
}

// Everything slow works on locals without the lock, so other threads can poll, set the volume or
// close meanwhile. hr gates the steps: after the first failure the rest are skipped, and the
// common tail releases whatever was gathered.
void Player::buildGraph()
{
    WCHAR path[kPathCapacity];
    {
        ScopedLock lock(&_lock);
        // A close that came before this message was handled has already withdrawn the request.
        if (_state != kMovieOpening)
            return;
        releaseGraph();
        std::memcpy(path, _path, sizeof(path));
    }
    const std::int32_t mode = globals().audioMode;
    IGraphBuilder* builder = nullptr;
    IFilterGraph2* graph2 = nullptr;
    IMediaEventEx* events = nullptr;
    IMediaControl* control = nullptr;
    IMediaPosition* position = nullptr;
    IBasicAudio* basicAudio = nullptr;
    AudioRenderer* audio = nullptr;
    VideoTextureRenderer* video = nullptr;

    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&builder));
    if (SUCCEEDED(hr)) {
        // The audio renderer has to be in the graph before the source is rendered, because only
        // renderers already present are used there.
        if (mode == kMovieAudioOwnBuffer || mode == kMovieAudioOwnVoice) {
            audio = AudioRenderer::create(_window, mode == kMovieAudioOwnVoice);
            if (audio == nullptr) {
                hr = E_OUTOFMEMORY;
            } else {
                // This reference belongs to the local; it moves to _audio on commit or is released
                // in the tail.
                audio->AddRef();
                hr = builder->AddFilter(audio, u"AudioRenderer");
            }
        } else if (mode == kMovieAudioSystem || mode == kMovieAudioSystem3D) {
            IBaseFilter* renderer = nullptr;
            hr = CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&renderer));
            if (SUCCEEDED(hr))
                hr = builder->AddFilter(renderer, u"AudioRenderer");
            if (SUCCEEDED(hr))
                hr = renderer->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&basicAudio));
            if (SUCCEEDED(hr) && mode == kMovieAudioSystem3D) {
                IComUnknown* extra = nullptr;
                if (SUCCEEDED(renderer->QueryInterface(kIID_IDirectSound3DListener, reinterpret_cast<void**>(&extra))))
                    extra->Release();
                if (SUCCEEDED(renderer->QueryInterface(kIID_IDirectSound3DBuffer, reinterpret_cast<void**>(&extra))))
                    extra->Release();
            }
            // The graph holds the renderer from here on, and basicAudio has its own reference.
            releaseAndClear(renderer);
        }
    }
    if (SUCCEEDED(hr)) {
        video = VideoTextureRenderer::create();
        if (video == nullptr) {
            hr = E_OUTOFMEMORY;
        } else {
            video->AddRef();
            hr = builder->AddFilter(video, u"VideoRenderer");
        }
    }
    if (SUCCEEDED(hr))
        hr = builder->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&graph2));
    if (SUCCEEDED(hr))
        hr = builder->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    if (SUCCEEDED(hr))
        hr = builder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    if (SUCCEEDED(hr))
        hr = builder->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position));
    // Events are announced to the player's window, so handleGraphEvents runs on this same thread.
    if (SUCCEEDED(hr))
        hr = events->SetNotifyWindow(OAHWND(_window.load()), LONG(WM_MOVIE_EVENT), 0);
    IBaseFilter* source = nullptr;
    if (SUCCEEDED(hr))
        hr = builder->AddSourceFilter(path, u"SourceFile", &source);
    if (SUCCEEDED(hr)) {
        IEnumPins* pins = nullptr;
        if (SUCCEEDED(source->EnumPins(&pins))) {
            IPin* pin = nullptr;
            ULONG got = 0;
            while (pins->Next(1, &pin, &got) == S_OK && got == 1) {
                PIN_DIRECTION dir;
                // Restricting the graph to the renderers added above keeps it from bringing in a
                // video window or sound output of its own. The result is ignored because a file
                // may have streams that none of them takes; the video is checked below.
                if (SUCCEEDED(pin->QueryDirection(&dir)) && dir == PINDIR_OUTPUT)
                    graph2->RenderEx(pin, AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr);
                pin->Release();
            }
            pins->Release();
        }
        releaseAndClear(source);
    }
    if (SUCCEEDED(hr)) {
        // Fails while the video renderer has no connection, so a file without a usable picture
        // fails to open even if its sound connected.
        MovieVideoFormat format{};
        hr = video->getVideoFormat(&format);
    }
    if (SUCCEEDED(hr) && audio != nullptr) {
        ScopedLock lock(&_lock);
        audio->setChannelVolumes(_gains);
    }
    // Gives the graph its clock, against which the video renderer decides which frame is due.
    if (SUCCEEDED(hr))
        hr = builder->SetDefaultSyncSource();
    // Pausing makes the source deliver samples without presenting them, which fills the video
    // queue.
    if (SUCCEEDED(hr))
        hr = control->Pause();
    // Ends when the queue is full, the stream is over or a close has changed the state. When the
    // steps run out the graph is committed with the frames it has.
    for (int step = 0; SUCCEEDED(hr) && step < kPrerollSteps && video->isPrerolling() && _state == kMovieOpening;
         ++step)
        Sleep(kPrerollStepMs);

    bool committed = false;
    {
        ScopedLock lock(&_lock);
        if (_state == kMovieOpening) {
            // The state is read without the lock: it goes from opening straight to
            // ready or to none, never through none on the way to ready.
            if (SUCCEEDED(hr) && std::memcmp(_path, path, sizeof(path)) == 0) {
                // The members are null since releaseGraph above, so each swap leaves a null local
                // and the tail releases only what was not taken.
                std::swap(_position, position);
                std::swap(_control, control);
                std::swap(_events, events);
                std::swap(_video, video);
                std::swap(_audio, audio);
                std::swap(_basicAudio, basicAudio);
                if (_audio != nullptr) {
                    // Values set during the build were only stored, as _audio was still null, so
                    // they are applied now.
                    _audio->setChannelVolumes(_gains);
                    _audio->setVolume(_volume);
                }
                if (_basicAudio != nullptr)
                    _basicAudio->put_Volume(volumeToHundredthsDb(_volume));
                // Set last, so whoever sees ready and then takes the lock finds the graph pointers
                // in place.
                _state = kMovieReady;
                committed = true;
            } else {
                _state = kMovieNone;
            }
        }
    }
    // A discarded graph is stopped before its last references go.
    if (!committed && control != nullptr)
        control->Stop();
    releaseAndClear(position);
    releaseAndClear(control);
    releaseAndClear(events);
    releaseAndClear(video);
    releaseAndClear(audio);
    releaseAndClear(basicAudio);
    // Dropped in either case: the interfaces kept in the members hold the graph alive.
    releaseAndClear(graph2);
    releaseAndClear(builder);
}

// Drains the whole queue on one message, since a notification can stand for several events.
void Player::handleGraphEvents()
{
    // The caller's thread may close the movie meanwhile: fetch through a reference of our own.
    IMediaEventEx* events = nullptr;
    {
        ScopedLock lock(&_lock);
        events = _events;
        if (events != nullptr)
            events->AddRef();
    }
    if (events == nullptr)
        return;
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (SUCCEEDED(events->GetEvent(&code, &p1, &p2, 1))) {
        if (code == EC_COMPLETE) {
            ScopedLock lock(&_lock);
            // The pointer test keeps a late completion of a closed movie from ending the one
            // opened after it.
            if (_state == kMovieRunning && _events == events)
                _state = kMovieEnded;
        }
        // Event parameters can own memory, so each event fetched has to be freed this way.
        events->FreeEventParams(code, p1, p2);
    }
    events->Release();
}

} // namespace MoviePlayer

namespace {

// Finds the player through the window's user data, which is empty until WM_CREATE has stored it;
// hence the null tests. Each message also goes on to the default procedure, which WM_CLOSE relies
// on.
LRESULT movieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* player = reinterpret_cast<MoviePlayer::Player*>(dshow::getWindowUserData(window));
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        player = static_cast<MoviePlayer::Player*>(create->lpCreateParams);
        // Happens while the window is still being created, so _window is valid by the time
        // startThread returns.
        player->setWindow(window);
        dshow::setWindowUserData(window, LONG_PTR(player));
        break;
    }
    case WM_NCDESTROY:
        dshow::postQuitMessage(0);
        // The handle is dead from here on, and stopThread must not post to it.
        if (player != nullptr)
            player->setWindow(nullptr);
        break;
    case WM_MOVIE_BUILD:
        if (player != nullptr)
            player->buildGraph();
        break;
    case WM_MOVIE_EVENT:
        if (player != nullptr)
            player->handleGraphEvents();
        break;
    default:
        break;
    }
    return dshow::defWindowProc(window, message, wParam, lParam);
}

} // namespace

bool initMoviePlayer(HINSTANCE instance, std::int32_t audioMode)
{
    MovieGlobals& g = globals();
    // Makes simultaneous first calls register the class only once.
    std::lock_guard<std::mutex> guard(g.lock);
    if (g.atom != 0)
        return true;
    // Only its address matters, as a non-null instance value when the caller passes none.
    static int moduleAnchor;
    HINSTANCE module = instance != nullptr ? instance : HINSTANCE(&moduleAnchor);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = movieWindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kClassName;
    ATOM atom = dshow::registerMessageClass(&windowClass);
    if (atom == 0)
        return SUCCEEDED(lastErrorResult());
    // Stored only after the registration succeeded, so a failed call changes nothing and can be
    // repeated.
    g.instance = module;
    g.atom = atom;
    g.audioMode = audioMode;
    return true;
}

// On failure the output stays null, the thread is joined and the release destroys the player.
HRESULT CreatePlayer(MoviePlayer::IPlayer** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    auto* player = new MoviePlayer::Player;
    if (player == nullptr)
        return E_OUTOFMEMORY;
    player->AddRef();
    HRESULT hr = player->startThread();
    if (SUCCEEDED(hr)) {
        *out = player;
        // The caller's reference is added before the local one is dropped, so the count never
        // touches 0.
        player->AddRef();
        player->Release();
        return hr;
    }
    player->stopThread();
    player->Release();
    return hr;
}
