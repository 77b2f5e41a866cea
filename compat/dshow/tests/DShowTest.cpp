// Media stand-in: message windows across threads, clock advises, and a graph that plays through the system renderer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MovieFixture.h"
#include "dshow/Clock.h"
#include "dshow/DShow.h"
#include "dshow/MessageWindow.h"
#include "testing/Scratch.h"
#include "win32/Handle.h"
#include "win32/Sync.h"

namespace {

std::vector<UINT> g_seen;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back(message);
    if (message == WM_NCDESTROY)
        dshow::postQuitMessage(7);
    return dshow::defWindowProc(window, message, wParam, lParam);
}

TEST(DShowMessageWindow, PostFromAnyThreadAndCloseEndsTheLoop)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = u"DShowTestClass";
    ATOM atom = dshow::registerMessageClass(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(dshow::registerMessageClass(&wc), 0); // the name is taken

    std::atomic<HWND> window{nullptr};
    std::atomic<bool> ended{false};
    MSG quit{};
    g_seen.clear();
    std::thread owner([&] {
        window = dshow::createMessageWindow(atom, nullptr, nullptr);
        MSG m{};
        while (dshow::getMessage(&m))
            dshow::dispatchMessage(&m);
        quit = m;
        ended = true;
    });
    while (window.load() == nullptr)
        std::this_thread::yield();
    EXPECT_TRUE(dshow::postMessage(window, WM_USER + 1, 0, 0));
    EXPECT_TRUE(dshow::postMessage(window, WM_CLOSE, 0, 0));
    owner.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(quit.message, WM_QUIT);
    EXPECT_EQ(quit.wParam, 7u);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_CREATE, WM_USER + 1, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(dshow::isMessageWindow(window));
    EXPECT_FALSE(dshow::postMessage(window, WM_USER, 0, 0));
    EXPECT_TRUE(dshow::unregisterMessageClass(atom));
}

TEST(DShowClock, ManualAdvisesFireWhenTheTimeComes)
{
    dshow::useManualClock(true);
    IReferenceClock* clock = dshow::createSystemClock();
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD_PTR cookie = 0, other = 0;
    ASSERT_EQ(clock->AdviseTime(1000, 500, HEVENT(event), &cookie), S_OK);
    ASSERT_EQ(clock->AdviseTime(1000, 900, HEVENT(event), &other), S_OK);
    EXPECT_EQ(clock->Unadvise(other), S_OK);
    EXPECT_EQ(clock->Unadvise(other), S_FALSE);
    dshow::setManualTime(1499);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    dshow::setManualTime(1500);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    dshow::setManualTime(5000);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); // the cancelled one never fires
    REFERENCE_TIME t = 0;
    clock->GetTime(&t);
    EXPECT_EQ(t, 5000);
    CloseHandle(event);
    clock->Release();
    dshow::useManualClock(false);
}

TEST(DShowGraph, UnknownFileAndUnknownClass)
{
    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph)),
              S_OK);
    IBaseFilter* source = nullptr;
    EXPECT_TRUE(FAILED(graph->AddSourceFilter(u"/no/such/file.mkv", u"SourceFile", &source)));
    EXPECT_EQ(source, nullptr);
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(IID_IPin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), HRESULT(0x80040154u));
    IMediaPosition* position = nullptr;
    ASSERT_EQ(graph->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position)), S_OK);
    REFTIME length = 1.0;
    EXPECT_EQ(position->get_Duration(&length), E_NOTIMPL); // no source yet
    position->Release();
    graph->Release();
}

} // namespace

namespace {

// The system renderer takes the movie's sound; with no picture renderer the graph completes on the sound.
TEST(DShowGraph, SystemAudioRendererPlaysToTheEndOfTheStream)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string path = ms_test::scratchPath("graph-fixture.mkv").string();
    std::string error;
    moviefixture::Options o;
    o.frames = 4;
    ASSERT_TRUE(moviefixture::makeMovie(path, o, &error)) << error;

    IFilterGraph2* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                               reinterpret_cast<void**>(&graph)),
              S_OK);
    IBaseFilter* sound = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&sound)),
              S_OK);
    ASSERT_EQ(graph->AddFilter(sound, u"AudioRenderer"), S_OK);
    IBasicAudio* volume = nullptr;
    ASSERT_EQ(sound->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&volume)), S_OK);
    EXPECT_EQ(volume->put_Volume(-694), S_OK);
    EXPECT_EQ(volume->put_Volume(1), E_INVALIDARG);
    volume->Release();
    sound->Release();

    IBaseFilter* source = nullptr;
    std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(graph->AddSourceFilter(wide.c_str(), u"SourceFile", &source), S_OK);
    IEnumPins* pins = nullptr;
    ASSERT_EQ(source->EnumPins(&pins), S_OK);
    IPin* pin = nullptr;
    ULONG got = 0;
    std::vector<HRESULT> results;
    while (pins->Next(1, &pin, &got) == S_OK) {
        results.push_back(graph->RenderEx(pin, AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr));
        pin->Release();
    }
    pins->Release();
    source->Release();
    EXPECT_EQ(results, (std::vector<HRESULT>{VFW_E_CANNOT_RENDER, S_OK})); // picture, sound

    ASSERT_EQ(graph->SetDefaultSyncSource(), S_OK);
    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    const auto playsToTheEnd = [&] {
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        bool complete = false;
        for (int i = 0; i < 600 && !complete; ++i) // a bound against a hang, far above the movie's 0.16 s
            if (events->GetEvent(&code, &p1, &p2, 100) == S_OK)
                complete = code == EC_COMPLETE;
        return complete;
    };
    ASSERT_EQ(control->Run(), S_OK);
    EXPECT_TRUE(playsToTheEnd());
    EXPECT_EQ(control->Stop(), S_OK);
    // Started again from the top, stopped at once, and again: each start streams on the pin's kept
    // worker and the graph still waits for its one renderer.
    IMediaPosition* position = nullptr;
    graph->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(position->put_CurrentPosition(0.0), S_OK);
        ASSERT_EQ(control->Run(), S_OK);
        if (round == 0) {
            EXPECT_EQ(control->Stop(), S_OK);
            EXPECT_EQ(position->put_CurrentPosition(0.0), S_OK);
            ASSERT_EQ(control->Run(), S_OK);
        }
        EXPECT_TRUE(playsToTheEnd());
        EXPECT_EQ(control->Stop(), S_OK);
    }
    position->Release();
    control->Release();
    events->Release();
    graph->Release();
    std::remove(path.c_str());
}

} // namespace
