// The file source started again: the pin's kept decoder goes back to the top instead of opening the file anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "MovieFixture.h"
#include "dshow/DShow.h"
#include "testing/Scratch.h"

namespace {

// The movie's sound played to its end on the system renderer (the picture has no renderer here).
struct Graph {
    IFilterGraph2* graph = nullptr;
    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    IMediaPosition* position = nullptr;

    ~Graph()
    {
        if (position != nullptr)
            position->Release();
        if (events != nullptr)
            events->Release();
        if (control != nullptr)
            control->Release();
        if (graph != nullptr)
            graph->Release();
    }
    void build(const std::string& path)
    {
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                   reinterpret_cast<void**>(&graph)),
                  S_OK);
        IBaseFilter* sound = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&sound)),
                  S_OK);
        ASSERT_EQ(graph->AddFilter(sound, u"AudioRenderer"), S_OK);
        sound->Release();
        IBaseFilter* source = nullptr;
        std::u16string wide(path.begin(), path.end());
        ASSERT_EQ(graph->AddSourceFilter(wide.c_str(), u"SourceFile", &source), S_OK);
        IEnumPins* pins = nullptr;
        ASSERT_EQ(source->EnumPins(&pins), S_OK);
        IPin* pin = nullptr;
        ULONG got = 0;
        while (pins->Next(1, &pin, &got) == S_OK) {
            graph->RenderEx(pin, AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr);
            pin->Release();
        }
        pins->Release();
        source->Release();
        ASSERT_EQ(graph->SetDefaultSyncSource(), S_OK);
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
        graph->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position));
    }
    bool playToTheEnd()
    {
        if (control->Run() != S_OK)
            return false;
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        bool complete = false;
        for (int i = 0; i < 600 && !complete; ++i) // a bound against a hang, far above the movie's length
            if (events->GetEvent(&code, &p1, &p2, 100) == S_OK)
                complete = code == EC_COMPLETE;
        return control->Stop() == S_OK && complete;
    }
};

// The first start opens the file and decodes it (about 300 allocations here); a start from the top
// after it sends again the stream the first one delivered, decoding nothing: at most one
// allocation, against about 60 when the kept decoder read the file again and 300 when every start
// opened it.
TEST(DShowSource, AMovieStartedAgainOpensNothing)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string path = ms_test::scratchPath("restart-fixture.wmv").string();
    std::string error;
    moviefixture::Options o;
    o.frames = 6;
    o.codec = "wmv2";
    ASSERT_TRUE(moviefixture::makeMovie(path, o, &error)) << error;
    {
        Graph g;
        g.build(path);
        ASSERT_NE(g.control, nullptr);
        std::vector<std::size_t> counts;
        for (int start = 0; start < 3; ++start) {
            EXPECT_EQ(g.position->put_CurrentPosition(0.0), S_OK);
            mica_test::startCountingAllocations();
            const bool ended = g.playToTheEnd();
            counts.push_back(mica_test::stopCountingAllocations());
            ASSERT_TRUE(ended) << start;
        }
        EXPECT_LT(counts[1] * 2, counts[0]);
        EXPECT_LE(counts[1], 1u);
        EXPECT_LE(counts[2], 1u);
    }
    {
        // Stopped wherever it had got to, then played from the top to the end (what the stopped start
        // kept sent again, the rest decoded after it): the start after that sends the whole stream.
        Graph g;
        g.build(path);
        ASSERT_NE(g.control, nullptr);
        ASSERT_EQ(g.control->Run(), S_OK);
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        g.events->GetEvent(&code, &p1, &p2, 20);
        ASSERT_EQ(g.control->Stop(), S_OK);
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(g.position->put_CurrentPosition(0.0), S_OK);
            mica_test::startCountingAllocations();
            const bool ended = g.playToTheEnd();
            const std::size_t count = mica_test::stopCountingAllocations();
            ASSERT_TRUE(ended) << start;
            if (start == 1) {
                EXPECT_LE(count, 1u);
            }
        }
    }
    std::remove(path.c_str());
}

} // namespace
