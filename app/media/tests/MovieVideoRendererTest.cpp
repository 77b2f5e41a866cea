// Video texture renderer: media types, the frame queue and its due-frame pick, plane copies and uploads.
#include <gtest/gtest.h>

#include <cstring>

#include "MovieTestSupport.h"
#include "media/MovieVideoRenderer.h"

using MoviePlayer::VideoTextureRenderer;
using movie_test::FakeSample;
using movie_test::FakeTexture;
using movie_test::kMs;

namespace {

// An upstream pin that only answers being held.
class FakeUpstream final : public IPin {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        *out = nullptr;
        return iid == IID_IUnknown || iid == IID_IPin ? (*out = this, S_OK) : E_NOINTERFACE;
    }
    // Counts are only kept, not acted on: Release at zero does not delete, so the pin can live on
    // the stack and a test can still read refs after the renderer has let go.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT Disconnect() override { return S_OK; }
    HRESULT ConnectedTo(IPin**) override { return E_NOTIMPL; }
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT QueryPinInfo(PIN_INFO*) override { return E_NOTIMPL; }
    HRESULT QueryDirection(PIN_DIRECTION* d) override
    {
        *d = PINDIR_OUTPUT;
        return S_OK;
    }
    HRESULT QueryId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT QueryAccept(const AM_MEDIA_TYPE*) override { return S_OK; }
    HRESULT EnumMediaTypes(IEnumMediaTypes**) override { return E_NOTIMPL; }
    HRESULT QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    HRESULT EndOfStream() override { return S_OK; }
    HRESULT BeginFlush() override { return S_OK; }
    HRESULT EndFlush() override { return S_OK; }
    HRESULT NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }
    // Starts at the test's own reference. ConnectionRules expects 1 again after Disconnect, so a
    // reference taken from the renderer and not given back shows up there.
    ULONG refs = 1;
};

// A video media type built field by field (VideoInfo or VideoInfo2).
struct VideoType {
    // type.pbFormat points at info2 or info inside this same object. A copied VideoType would
    // still point into the one it was copied from, so pass the type by address and keep the object
    // alive while it is used.
    AM_MEDIA_TYPE type{};
    VIDEOINFOHEADER2 info2{};
    VIDEOINFOHEADER info{};

    VideoType(LONG width, LONG height, const GUID& subtype, bool v2 = true, DWORD aspectX = 0, DWORD aspectY = 0,
              DWORD imageSize = 0xFFFFFFFFu)
    {
        type.majortype = MEDIATYPE_Video;
        type.subtype = subtype;
        BITMAPINFOHEADER* bmi = v2 ? &info2.bmiHeader : &info.bmiHeader;
        bmi->biWidth = width;
        bmi->biHeight = height;
        const DWORD pixels = DWORD(width) * DWORD(height);
        // 0xFFFFFFFF means "work the size out": 64 x 48 gives 3072 pixels, so 6144 bytes for YUY2
        // and 3072 + 1536 = 4608 for any other subtype. Another value is stored as it is, which
        // lets a test give a size that does not fit the picture.
        bmi->biSizeImage =
            imageSize != 0xFFFFFFFFu ? imageSize : subtype == MEDIASUBTYPE_YUY2 ? pixels * 2 : pixels + pixels / 2;
        // The aspect ratio has a place in VIDEOINFOHEADER2 alone. With v2 false these two values
        // stay in info2, which the media type then does not point to.
        info2.dwPictAspectRatioX = aspectX;
        info2.dwPictAspectRatioY = aspectY;
        type.formattype = v2 ? FORMAT_VideoInfo2 : FORMAT_VideoInfo;
        type.cbFormat = v2 ? sizeof(info2) : sizeof(info);
        type.pbFormat = v2 ? reinterpret_cast<BYTE*>(&info2) : reinterpret_cast<BYTE*>(&info);
    }
};

TEST(MovieVideoRenderer, MediaTypesAcceptedAndRejected)
{
    // The display size grows one side and never shrinks the other. At 16:9, 480 * 16 / 9 = 853
    // exceeds 720, so the width becomes 853. At 4:3, 480 * 4 / 3 = 640 is below 720, so the width
    // stays and the height becomes 720 * 3 / 4 = 540. An aspect of 0:0 leaves the coded size. The
    // refused rows each break one thing: 30 and 8194 are even but lie just past the accepted
    // widths 32 and 8192, 65 and 47 are odd, and -48 is a negative height.
    struct Case {
        LONG w, h;
        bool yuy2, v2;
        DWORD ax, ay;
        bool accepted;
        std::uint32_t displayW, displayH;
    } cases[] = {
        {720, 480, false, true, 16, 9, true, 853, 480}, // wider picture: display width grows
        {720, 480, false, true, 4, 3, true, 720, 540},  // narrower picture: display height grows
        {64, 48, false, false, 0, 0, true, 64, 48},
        {64, 48, true, true, 0, 0, true, 64, 48},
        {32, 32, false, true, 0, 0, true, 32, 32},
        {8192, 32, false, true, 0, 0, true, 8192, 32},
        {30, 48, false, true, 0, 0, false, 0, 0},
        {8194, 48, false, true, 0, 0, false, 0, 0},
        {65, 48, false, true, 0, 0, false, 0, 0},
        {64, 47, false, true, 0, 0, false, 0, 0},
        {64, -48, false, true, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        VideoType t(c.w, c.h, c.yuy2 ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_YV12, c.v2, c.ax, c.ay);
        MovieVideoFormat f{};
        ASSERT_EQ(VideoTextureRenderer::checkMediaType(&t.type, &f), c.accepted) << c.w << "x" << c.h;
        // Refused rows carry zeros in the display columns, which are not expected results, so the
        // format is not compared for them.
        if (!c.accepted)
            continue;
        EXPECT_EQ(f.displayWidth, c.displayW) << c.w << "x" << c.h;
        EXPECT_EQ(f.displayHeight, c.displayH) << c.w << "x" << c.h;
        // Both layouts halve the chroma width, but YV12 halves the height too. For 64 x 48 that is
        // 32 x 24 chroma texels and 4608 bytes in YV12, against 32 x 48 and 6144 bytes in YUY2.
        EXPECT_EQ(f.chromaWidth, std::uint32_t(c.w / 2));
        EXPECT_EQ(f.chromaHeight, std::uint32_t(c.yuy2 ? c.h : c.h / 2));
        EXPECT_EQ(f.layout, c.yuy2 ? 2u : 1u);
        EXPECT_EQ(f.imageSize, std::uint32_t(c.yuy2 ? c.w * c.h * 2 : c.w * c.h * 3 / 2));
    }

    // 6144 bytes is what YUY2 would need for this picture; YV12 needs 4608. The refused types from
    // here on pass no format to fill in, as only the verdict counts.
    VideoType wrongSize(64, 48, MEDIASUBTYPE_YV12, true, 0, 0, 64 * 48 * 2);
    EXPECT_FALSE(VideoTextureRenderer::checkMediaType(&wrongSize.type, nullptr));
    VideoType shortBlock(64, 48, MEDIASUBTYPE_YV12, true);
    // One byte less than the 112 bytes of a VIDEOINFOHEADER2, while the format type still claims
    // that structure.
    shortBlock.type.cbFormat = 111;
    EXPECT_FALSE(VideoTextureRenderer::checkMediaType(&shortBlock.type, nullptr));
    VideoType audio(64, 48, MEDIASUBTYPE_YV12);
    audio.type.majortype = MEDIATYPE_Audio;
    EXPECT_FALSE(VideoTextureRenderer::checkMediaType(&audio.type, nullptr));
    // The major type stays video and the image size follows the YV12 formula, so the subtype is
    // the one thing wrong here.
    VideoType pcm(64, 48, MEDIASUBTYPE_PCM);
    EXPECT_FALSE(VideoTextureRenderer::checkMediaType(&pcm.type, nullptr));
}

// YV12 bytes of a width x height frame: Y = x + y, V = 100 + x + y, U = 200 + x + y (mod 256).
std::vector<std::uint8_t> yv12Frame(std::uint32_t w, std::uint32_t h)
{
    // Expects even sides, as each chroma plane holds w * h / 4 bytes. For 68 x 6 that is 408 bytes
    // of Y and twice 102 of chroma, 612 in all.
    std::vector<std::uint8_t> f(w * h * 3 / 2);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            f[y * w + x] = std::uint8_t(x + y);
    // YV12 stores V ahead of U. For 68 x 6, V starts at byte 408 and U at byte 510.
    std::uint8_t* v = f.data() + w * h;
    std::uint8_t* u = v + w * h / 4;
    for (std::uint32_t y = 0; y < h / 2; ++y)
        for (std::uint32_t x = 0; x < w / 2; ++x) {
            v[y * (w / 2) + x] = std::uint8_t(100 + x + y);
            u[y * (w / 2) + x] = std::uint8_t(200 + x + y);
        }
    return f;
}

TEST(MovieVideoRenderer, PlaneCopiesInterleaveChromaAndKeepPitches)
{
    // 68 pixels: chroma rows of 34 texels exercise the 16-texel steps and the tail.
    const std::uint32_t w = 68, h = 6;
    std::vector<std::uint8_t> src = yv12Frame(w, h);
    // The pitches leave 12 spare bytes after a 68-byte luma row and 6 after a 68-byte chroma row.
    // The planes hold 0 to 72, 100 to 135 and 200 to 235, so a mixed-up plane is noticed, and the
    // fill 0xEE (238) cannot be mistaken for a copied byte.
    const std::int32_t pitchY = 80, pitchC = 2 * 34 + 6;
    std::vector<std::uint8_t> y(std::size_t(pitchY) * h, 0xEE), c(std::size_t(pitchC) * h / 2, 0xEE);
    MoviePlayer::copyYV12(src.data(), y.data(), pitchY, c.data(), pitchC, w, h);
    for (std::uint32_t row = 0; row < h; ++row) {
        for (std::uint32_t x = 0; x < w; ++x)
            ASSERT_EQ(y[row * pitchY + x], std::uint8_t(x + row)) << x << "," << row;
        EXPECT_EQ(y[row * pitchY + w], 0xEE); // padding untouched
    }
    for (std::uint32_t row = 0; row < h / 2; ++row)
        for (std::uint32_t x = 0; x < w / 2; ++x) {
            // The source has V first but the texture wants U in the lower byte, so the copy has to
            // swap the planes while it interleaves them.
            ASSERT_EQ(c[row * pitchC + 2 * x], std::uint8_t(200 + x + row)) << "Cb " << x; // first byte: U
            ASSERT_EQ(c[row * pitchC + 2 * x + 1], std::uint8_t(100 + x + row)) << "Cr " << x;
        }

    // YUY2: 36 pixels per row (one 16-pixel step, a tail of 4-byte groups).
    const std::uint32_t w2 = 36, h2 = 2;
    std::vector<std::uint8_t> packed(w2 * h2 * 2);
    // A step of 7 gives 256 different values before it repeats. The picture has 144 bytes, so no
    // two are alike and a byte taken from the wrong place fails the comparison.
    for (std::size_t i = 0; i < packed.size(); ++i)
        packed[i] = std::uint8_t(i * 7);
    std::vector<std::uint8_t> y2(40 * h2, 0xEE), c2(40 * h2, 0xEE);
    MoviePlayer::splitYUY2(packed.data(), y2.data(), 40, c2.data(), 40, w2, h2);
    for (std::uint32_t row = 0; row < h2; ++row)
        for (std::uint32_t x = 0; x < w2; ++x) {
            // Even bytes are luma, odd bytes are chroma. In row 0, x = 1 takes byte 2 (14) as luma
            // and byte 3 (21) as chroma. The chroma keeps its order, as YUY2 already alternates U
            // and V, and it has a row for each luma row.
            ASSERT_EQ(y2[row * 40 + x], packed[row * w2 * 2 + 2 * x]) << x;
            ASSERT_EQ(c2[row * 40 + x], packed[row * w2 * 2 + 2 * x + 1]) << x;
        }
}

// A connected renderer on the manual clock, 64 x 48 YV12.
struct ConnectedRenderer {
    // Declared first, so manual time is on before the renderer and the reference clock are
    // created, and goes off after the destructor body has released both. The upstream pin likewise
    // outlives the renderer's last Release here.
    movie_test::ManualClock clock;
    FakeUpstream upstream;
    VideoTextureRenderer* renderer = VideoTextureRenderer::create();
    IReferenceClock* referenceClock = dshow::createSystemClock();
    VideoType type{64, 48, MEDIASUBTYPE_YV12};

    ConnectedRenderer()
    {
        // Pairs with the Release in the destructor and keeps the renderer alive while tests hand
        // out and give back further references.
        renderer->AddRef();
        EXPECT_EQ(renderer->ReceiveConnection(&upstream, &type.type), S_OK);
        renderer->SetSyncSource(referenceClock);
    }
    ~ConnectedRenderer()
    {
        renderer->Release();
        referenceClock->Release();
    }
    // The image size VideoType works out for this connection, 4608 bytes.
    // UploadErrorsConsumeTheFrame sends one byte less to provoke a failure.
    static constexpr LONG kFrameBytes = 64 * 48 * 3 / 2;
};

TEST(MovieVideoRenderer, ConnectionRules)
{
    ConnectedRenderer c;
    FakeUpstream other;
    EXPECT_EQ(c.renderer->ReceiveConnection(&other, &c.type.type), VFW_E_ALREADY_CONNECTED);
    IPin* peer = nullptr;
    ASSERT_EQ(c.renderer->ConnectedTo(&peer), S_OK);
    EXPECT_EQ(peer, &c.upstream);
    // ConnectedTo hands out a counted reference. Without this Release the count at the end of the
    // test would be 2 instead of 1.
    peer->Release();
    MovieVideoFormat f{};
    EXPECT_EQ(c.renderer->getVideoFormat(&f), S_OK);
    EXPECT_EQ(f.width, 64u);
    EXPECT_EQ(c.renderer->Connect(&other, nullptr), VFW_E_NO_TRANSPORT);
    IPin* pin = nullptr;
    // Pin names are compared with regard to case: "in" is not found, "In" is.
    EXPECT_EQ(c.renderer->FindPin(u"in", &pin), VFW_E_NOT_FOUND);
    ASSERT_EQ(c.renderer->FindPin(u"In", &pin), S_OK);
    pin->Release();

    // The pin enumerator hands out the one pin once.
    IEnumPins* pins = nullptr;
    ASSERT_EQ(c.renderer->EnumPins(&pins), S_OK);
    IPin* got[2] = {};
    // A value Next would not write, so the 1 and 0 expected below must come from the call.
    ULONG fetched = 9;
    EXPECT_EQ(pins->Next(0, got, &fetched), E_POINTER);
    // A caller asking for more than one pin must pass a place for the count, since it could not
    // otherwise tell a partial answer. Asking for exactly one may leave it out, as the call after
    // Reset does.
    EXPECT_EQ(pins->Next(2, got, nullptr), E_POINTER);
    EXPECT_EQ(pins->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    got[0]->Release();
    EXPECT_EQ(pins->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    pins->Reset();
    EXPECT_EQ(pins->Next(1, got, nullptr), S_OK);
    got[0]->Release();
    pins->Release();

    void* q = nullptr;
    EXPECT_EQ(c.renderer->QueryInterface(IID_IQualityControl, &q), S_OK);
    static_cast<IQualityControl*>(q)->Release();
    EXPECT_EQ(c.renderer->QueryInterface(IID_IBasicAudio, &q), E_NOINTERFACE);
    // q still held the quality control pointer from the query above, so null shows that a failed
    // query clears the output.
    EXPECT_EQ(q, nullptr);
    // Seeking is passed upstream; this upstream has none.
    LONGLONG d = 0;
    EXPECT_EQ(c.renderer->GetDuration(&d), E_NOTIMPL);

    EXPECT_EQ(c.renderer->Disconnect(), S_OK);
    // The first call drops the peer and the format; a repeat is no error but says with S_FALSE
    // that there was nothing to do.
    EXPECT_EQ(c.renderer->Disconnect(), S_FALSE);
    EXPECT_EQ(c.renderer->getVideoFormat(&f), E_FAIL);
    EXPECT_EQ(c.upstream.refs, 1u); // the held pin went back
}

TEST(MovieVideoRenderer, PausedQueueKeepsTheNewestSix)
{
    ConnectedRenderer c;
    c.renderer->Pause();
    std::vector<FakeSample*> samples;
    for (int i = 0; i < 7; ++i) {
        samples.push_back(new FakeSample(i * 40 * kMs, ConnectedRenderer::kFrameBytes, std::uint8_t(i)));
        // Asked before the sample goes in: true with 0 to 5 frames queued, false once six wait.
        // The seventh is still accepted and pushes out the frame of 0 ms, leaving those of 40 to
        // 240 ms.
        EXPECT_EQ(c.renderer->isPrerolling(), i < 6);
        c.renderer->Receive(samples.back());
    }
    EXPECT_FALSE(c.renderer->isPrerolling());
    EXPECT_EQ(c.renderer->queuedCount(), 6);
    EXPECT_EQ(samples[0]->refs, 1u); // the oldest was let go
    // One reference is the test's, the other the queue's.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(samples[std::size_t(i)]->refs, 2u);

    // While paused nothing is due.
    FakeTexture y(D3DFMT_L8, 64, 48), cbcr(D3DFMT_A8L8, 32, 24);
    EXPECT_EQ(c.renderer->uploadD3D9(&y, &cbcr), S_FALSE);

    // Must come before the deletes, as the queue still holds six of these samples.
    c.renderer->Stop();
    EXPECT_EQ(c.renderer->queuedCount(), 0);
    for (FakeSample* s : samples) {
        EXPECT_EQ(s->refs, 1u);
        delete s;
    }
}

TEST(MovieVideoRenderer, DueFramePickSkipsFramesThatArePast)
{
    // Frames wait at 0, 33 and 66 ms. A waiting frame is passed over once its successor is far
    // enough past its own time, and the cases put that step between 3 and 4 ms. At 36 ms the frame
    // of 33 is 3 ms past, so frame 0 still goes out first. At 70 ms the frame of 66 is 4 ms past,
    // so both earlier ones are skipped.
    struct Case {
        REFERENCE_TIME now;
        std::uint8_t expectedFill; // which frame is uploaded
        HRESULT second;            // a second upload at the same time
    } cases[] = {{40 * kMs, 33, S_FALSE}, {36 * kMs, 0, S_OK}, {0, 0, S_FALSE}, {70 * kMs, 66, S_FALSE}};
    for (const Case& k : cases) {
        ConnectedRenderer c;
        c.renderer->Pause();
        FakeSample f0(0, ConnectedRenderer::kFrameBytes, 0), f1(33 * kMs, ConnectedRenderer::kFrameBytes, 33),
            f2(66 * kMs, ConnectedRenderer::kFrameBytes, 66);
        // Delivered while paused so that all three are queued. Once running, a frame of time 0
        // would be dropped on arrival, as the next test shows.
        for (FakeSample* s : {&f0, &f1, &f2})
            c.renderer->Receive(s);
        // The clock and the start time agree, which makes 1000 ms on the clock stream time 0.
        // Moving the clock by k.now afterwards gives the stream time of the case.
        c.clock.set(1000 * kMs);
        c.renderer->Run(1000 * kMs);
        c.clock.set(1000 * kMs + k.now);
        FakeTexture y(D3DFMT_L8, 64, 48), cbcr(D3DFMT_A8L8, 32, 24);
        ASSERT_EQ(c.renderer->uploadD3D9(&y, &cbcr), S_OK) << k.now;
        EXPECT_EQ(y.at(5, 5), k.expectedFill) << k.now;
        EXPECT_EQ(y.lastFlags, DWORD(D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK));
        // Each frame is handed out once; at 36 ms the frame of 33 ms is due as well.
        EXPECT_EQ(c.renderer->uploadD3D9(&y, &cbcr), k.second) << k.now;
        // The samples are declared after the renderer and so are destroyed before it. Stop makes
        // the queue let go of them first.
        c.renderer->Stop();
    }
}

TEST(MovieVideoRenderer, FirstFrameNotYetDueAndLateSamplesDropped)
{
    ConnectedRenderer c;
    c.clock.set(500 * kMs);
    c.renderer->Run(500 * kMs);
    // Stream time is clock minus start: at 500 ms it is 0, so the sample of 0 is late already,
    // while that of 100 ms falls due at 600 on the clock.
    FakeSample late(0, ConnectedRenderer::kFrameBytes), early(100 * kMs, ConnectedRenderer::kFrameBytes);
    c.renderer->Receive(&late); // stream time 0 has come: dropped
    c.renderer->Receive(&early);
    EXPECT_EQ(late.refs, 1u);
    EXPECT_EQ(c.renderer->queuedCount(), 1);
    FakeTexture y(D3DFMT_L8, 64, 48), cbcr(D3DFMT_A8L8, 32, 24);
    c.clock.set(599 * kMs);
    EXPECT_EQ(c.renderer->uploadD3D9(&y, &cbcr), S_FALSE);
    c.clock.set(600 * kMs);
    EXPECT_EQ(c.renderer->uploadD3D9(&y, &cbcr), S_OK);
    EXPECT_EQ(early.refs, 1u); // released after the upload
    c.renderer->Stop();
}

TEST(MovieVideoRenderer, UploadErrorsConsumeTheFrame)
{
    // A8 has one byte per pixel just like L8, so that row fails on the format and not on the size.
    // The short sample and the failed lock give the general E_FAIL, while a texture of the wrong
    // kind or width has its own code.
    struct Case {
        D3DFORMAT yFormat;
        UINT yWidth;
        D3DFORMAT cFormat;
        LONG length;
        bool failSecondLock;
        HRESULT expected;
    } cases[] = {
        {D3DFMT_L8, 64, D3DFMT_A8L8, ConnectedRenderer::kFrameBytes, false, S_OK},
        {D3DFMT_A8, 64, D3DFMT_A8L8, ConnectedRenderer::kFrameBytes, false, kMovieTargetMismatch},
        {D3DFMT_L8, 62, D3DFMT_A8L8, ConnectedRenderer::kFrameBytes, false, kMovieTargetMismatch},
        {D3DFMT_L8, 64, D3DFMT_L8, ConnectedRenderer::kFrameBytes, false, kMovieTargetMismatch},
        {D3DFMT_L8, 64, D3DFMT_A8L8, ConnectedRenderer::kFrameBytes - 1, false, E_FAIL},
        {D3DFMT_L8, 64, D3DFMT_A8L8, ConnectedRenderer::kFrameBytes, true, E_FAIL},
    };
    for (const Case& k : cases) {
        ConnectedRenderer c;
        c.renderer->Pause();
        FakeSample s(0, k.length, 9);
        c.renderer->Receive(&s);
        c.renderer->Run(0);
        FakeTexture y(k.yFormat, k.yWidth, 48), cbcr(k.cFormat, 32, 24);
        // The chroma texture refuses its lock, which may leave the luma texture locked already.
        // The comparison of y.locks with y.unlocks below catches a failure path that forgets to
        // unlock it.
        cbcr.failLock = k.failSecondLock;
        EXPECT_EQ(c.renderer->uploadD3D9(&y, &cbcr), k.expected);
        EXPECT_EQ(s.refs, 1u); // consumed whatever happened
        EXPECT_EQ(y.locks, y.unlocks);
        // The failed frame is gone and not tried again, so the queue is empty and the answer is
        // S_FALSE.
        EXPECT_EQ(c.renderer->uploadD3D9(&y, &cbcr), S_FALSE);
        c.renderer->Stop();
    }
}

// No context is made and no frame is queued here. The answer is still E_FAIL, not the S_FALSE that
// uploadD3D9 gives when nothing is due.
TEST(MovieVideoRenderer, OpenGLPathNeedsACurrentContext)
{
    ConnectedRenderer c;
    EXPECT_EQ(c.renderer->uploadGL(1, 2), E_FAIL);
}

} // namespace
