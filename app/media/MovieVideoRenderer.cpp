// The video texture renderer: media-type check, the six-sample queue, the due-frame pick and the three plane uploads.
#include "media/MovieVideoRenderer.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "d3d9/D3D9.h"
#include "jasper/resource/Image.h"

namespace MoviePlayer {

namespace {

// Receives decoded video samples from the filter graph, keeps up to six by reference and copies
// the one that is due into a luma and a chroma target. Samples enter through queueSample, which
// drops late ones while running; the application calls one of three uploads, and each picks its
// frame through beginUpload and shares the same plane copies. checkMediaType fixes the format that
// buffers and targets have to match. The uploads, a stop and a flush take _queueLock for the
// queue, so frames can be fetched on another thread than the one delivering them.
const WCHAR kFilterName[] = u"VideoTextureRenderer";
const GUID kClassId = {0xA16560F4u, 0x4E46, 0x4C59, {0x93, 0x04, 0x0D, 0x39, 0xA8, 0x7A, 0xE1, 0x7A}};

// 50 seconds in units of 100 ns, the bound on the lateness reported to the quality sink.
constexpr REFERENCE_TIME kLatenessLimit = 500000000;
constexpr REFERENCE_TIME kSkipMargin = 40000; // 4 ms
// Discarding lets the driver hand out fresh memory instead of waiting for a texture still in use,
// which suits uploads that rewrite the whole level. Direct3D 9 allows it on dynamic textures only.
constexpr DWORD kLockFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
constexpr std::uint32_t kFormatAlpha8 = 34;
constexpr std::uint32_t kFormatLuminanceAlpha8 = 35;

REFERENCE_TIME clampLateness(REFERENCE_TIME late) { return std::clamp(late, -kLatenessLimit, kLatenessLimit); }

// A sample without a time stamp counts as starting at 0, so it is due as soon as the stream runs.
REFERENCE_TIME startOf(IMediaSample* sample)
{
    REFERENCE_TIME start = 0, stop = 0;
    return SUCCEEDED(sample->GetTime(&start, &stop)) ? start : 0;
}

// checkMediaType lets only layouts 1 and 2 through, so the second branch is YUY2. The chroma
// target needs half the rows for layout 1 and all of them for layout 2.
void copyByLayout(const MovieVideoFormat& f, const std::uint8_t* data, std::uint8_t* y, std::int32_t pitchY,
                  std::uint8_t* c, std::int32_t pitchC)
{
    if (f.layout == 1)
        copyYV12(data, y, pitchY, c, pitchC, f.width, f.height);
    else
        splitYUY2(data, y, pitchY, c, pitchC, f.width, f.height);
}

// OpenGL entry points, looked up once there is a current context.
struct GLEntries {
    // Either flag ends the lookup for good; with both false it has not been possible so far.
    bool resolved = false;
    bool unavailable = false;
    void(APIENTRY* texSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
    void(APIENTRY* bindTexture)(GLenum, GLuint);
    void(APIENTRY* pixelStorei)(GLenum, GLint);
    void(APIENTRY* getTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*);
    void(APIENTRY* genBuffers)(GLsizei, GLuint*);
    void(APIENTRY* deleteBuffers)(GLsizei, const GLuint*);
    void(APIENTRY* bindBuffer)(GLenum, GLuint);
    void(APIENTRY* bufferData)(GLenum, GLsizeiptr, const void*, GLenum);
    void*(APIENTRY* mapBuffer)(GLenum, GLenum);
    GLboolean(APIENTRY* unmapBuffer)(GLenum);
};

GLEntries& glEntries()
{
    static GLEntries entries{};
    return entries;
}

// E_FAIL while no context is current (tried again next time), E_NOINTERFACE for good when one is missing.
HRESULT resolveGL()
{
    GLEntries& e = glEntries();
    if (e.unavailable)
        return E_NOINTERFACE;
    if (e.resolved)
        return S_OK;
    if (SDL_GL_GetCurrentContext() == nullptr)
        return E_FAIL;
    // The cast takes its type from the slot, so it follows the member's declaration.
    auto get = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(SDL_GL_GetProcAddress(name));
        return slot != nullptr;
    };
    // The single & looks up each name even after a miss; && would stop at the first.
    bool ok = get(e.texSubImage2D, "glTexSubImage2D") & get(e.bindTexture, "glBindTexture") &
              get(e.pixelStorei, "glPixelStorei") & get(e.getTexLevelParameteriv, "glGetTexLevelParameteriv") &
              get(e.genBuffers, "glGenBuffers") & get(e.deleteBuffers, "glDeleteBuffers") &
              get(e.bindBuffer, "glBindBuffer") & get(e.bufferData, "glBufferData") & get(e.mapBuffer, "glMapBuffer") &
              get(e.unmapBuffer, "glUnmapBuffer");
    if (!ok) {
        e.unavailable = true;
        return E_NOINTERFACE;
    }
    e.resolved = true;
    return S_OK;
}

} // namespace

// ---- plane copies ----

void copyYV12(const std::uint8_t* source, std::uint8_t* targetY, std::int32_t pitchY, std::uint8_t* targetCbCr,
              std::int32_t pitchCbCr, std::uint32_t width, std::uint32_t height)
{
    // Source rows are packed, so row r starts at r * width, while target rows lie a pitch apart
    // that can be larger than the width.
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(targetY + std::ptrdiff_t(row) * pitchY, source + std::size_t(row) * width, width);
    const std::uint32_t cw = width / 2;
    // YV12 stores V ahead of U. At 640 x 480 the luma takes 307200 bytes, V starts there and U
    // another 76800 bytes later.
    const std::uint8_t* planeV = source + std::size_t(width) * height;
    const std::uint8_t* planeU = planeV + std::size_t(width) * height / 4;
    for (std::uint32_t row = 0; row < height / 2; ++row) {
        const std::uint8_t* u = planeU + std::size_t(row) * cw;
        const std::uint8_t* v = planeV + std::size_t(row) * cw;
        std::uint8_t* out = targetCbCr + std::ptrdiff_t(row) * pitchCbCr;
        std::uint32_t x = 0;
#if defined(__SSE2__)
        // Interleaves 16 samples of each plane into 32 bytes, Cb first: the low unpack gives the
        // first eight pairs, the high one the rest. Unaligned access is used because neither side
        // promises 16-byte alignment.
        for (; x + 16 <= cw; x += 16) {
            __m128i cb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x));
            __m128i cr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi8(cb, cr));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 16), _mm_unpackhi_epi8(cb, cr));
        }
#endif
        // Finishes the row, or does all of it without SSE2. A width of 720 has 360 pairs, so the
        // vector loop stops at 352 and eight are left.
        for (; x < cw; ++x) {
            out[2 * x] = u[x];
            out[2 * x + 1] = v[x];
        }
    }
}

// YUY2 holds two pixels in four bytes, Y0 Cb Y1 Cr. Even bytes go to the luma plane and odd ones
// to the chroma plane, which so gets width bytes in each of its height rows. The width has to be
// even, as checkMediaType demands.
void splitYUY2(const std::uint8_t* source, std::uint8_t* targetY, std::int32_t pitchY, std::uint8_t* targetCbCr,
               std::int32_t pitchCbCr, std::uint32_t width, std::uint32_t height)
{
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* in = source + std::size_t(row) * width * 2;
        std::uint8_t* y = targetY + std::ptrdiff_t(row) * pitchY;
        std::uint8_t* c = targetCbCr + std::ptrdiff_t(row) * pitchCbCr;
        std::uint32_t x = 0; // pixels done
#if defined(__SSE2__)
        const __m128i low = _mm_set1_epi16(0x00FF);
        for (; x + 16 <= width; x += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x + 16));
            // The mask leaves values of at most 255 in the 16-bit lanes, so the saturating pack
            // changes none of them.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x),
                             _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
            // The shift moves the odd bytes down, which keeps the Cb, Cr order in the output.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x),
                             _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
        }
#endif
        for (; x + 2 <= width; x += 2) {
            y[x] = in[2 * x];
            c[x] = in[2 * x + 1];
            y[x + 1] = in[2 * x + 2];
            c[x + 1] = in[2 * x + 3];
        }
    }
}

// ---- the filter ----

VideoTextureRenderer* VideoTextureRenderer::create() { return new VideoTextureRenderer; }

VideoTextureRenderer::VideoTextureRenderer() : RendererBase(kFilterName, kClassId)
{
    InitializeCriticalSection(&_queueLock);
}

VideoTextureRenderer::~VideoTextureRenderer() { DeleteCriticalSection(&_queueLock); }

void* VideoTextureRenderer::queryExtra(const GUID& iid)
{
    return iid == IID_IQualityControl ? static_cast<IQualityControl*>(this) : nullptr;
}

// Accepts YV12 and YUY2 pictures with even sides from 32 to 8192. out may be null for a mere test,
// and it is written only when the type is accepted.
bool VideoTextureRenderer::checkMediaType(const AM_MEDIA_TYPE* type, MovieVideoFormat* out)
{
    if (type == nullptr || !(type->majortype == MEDIATYPE_Video) || type->pbFormat == nullptr)
        return false;
    const BITMAPINFOHEADER* bmi = nullptr;
    std::uint32_t aspectX = 0, aspectY = 0;
    if (type->formattype == FORMAT_VideoInfo) {
        // The size is checked before the cast, since the format block could be shorter than the
        // header it claims to hold.
        if (type->cbFormat < sizeof(VIDEOINFOHEADER))
            return false;
        bmi = &reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader;
    } else if (type->formattype == FORMAT_VideoInfo2) {
        if (type->cbFormat < sizeof(VIDEOINFOHEADER2))
            return false;
        const auto* v2 = reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat);
        bmi = &v2->bmiHeader;
        // Only this header carries a picture aspect; with the other both values stay 0 and the
        // display size equals the coded size.
        aspectX = v2->dwPictAspectRatioX;
        aspectY = v2->dwPictAspectRatioY;
    } else {
        return false;
    }
    const LONG w = bmi->biWidth, h = bmi->biHeight;
    // A negative height, the top-down form, is refused here as well. Even sides make the chroma
    // halves exact.
    if (w < 32 || w > 8192 || h < 32 || h > 8192 || (w & 1) != 0 || (h & 1) != 0)
        return false;
    MovieVideoFormat f{};
    f.width = std::uint32_t(w);
    f.height = std::uint32_t(h);
    f.displayWidth = f.width;
    f.displayHeight = f.height;
    if (aspectX != 0 && aspectY != 0) {
        // Compares the wanted shape with the coded one and enlarges one side, so neither shrinks.
        // 720 x 576 at 4:3 gives 1.333 / 1.25 = 1.067 and a display width of 768; 720 x 480 at 4:3
        // gives 0.889 and a display height of 540.
        const float ratio = (float(aspectX) / float(aspectY)) / (float(w) / float(h));
        if (ratio >= 1.0f)
            f.displayWidth = std::uint32_t(std::floor(float(w) * ratio + 0.5f));
        else
            f.displayHeight = std::uint32_t(std::floor(float(h) / ratio + 0.5f));
    }
    // At most 8192 * 8192 = 67108864, so the products below fit in 32 bits.
    const std::uint32_t pixels = f.width * f.height;
    if (type->subtype == MEDIASUBTYPE_YV12) {
        // The exact size is demanded because the plane copies assume rows without padding; 640 x
        // 480 has to give 460800.
        if (bmi->biSizeImage != pixels + pixels / 2)
            return false;
        f.chromaHeight = f.height / 2;
        f.layout = 1;
        f.imageSize = pixels + pixels / 2;
    } else if (type->subtype == MEDIASUBTYPE_YUY2) {
        if (bmi->biSizeImage != pixels * 2)
            return false;
        // YUY2 halves the chroma horizontally only.
        f.chromaHeight = f.height;
        f.layout = 2;
        f.imageSize = pixels * 2;
    } else {
        return false;
    }
    f.chromaWidth = f.width / 2;
    if (out != nullptr)
        *out = f;
    return true;
}

void VideoTextureRenderer::completeConnection(const AM_MEDIA_TYPE* type)
{
    // Called here for its output, which fills _format for the allocator and the uploads.
    checkMediaType(type, &_format);
    // Without this interface the sink stays null, and queueSample reports no lateness.
    if (FAILED(_connected->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&_qualitySink))))
        _qualitySink = nullptr;
}

// releaseQueue leaves the flushing flag set and EndFlush clears it, so the filter takes samples
// again after the next connection.
void VideoTextureRenderer::teardown()
{
    releaseQueue();
    EndFlush();
    dshow::releaseAndClear(_qualitySink);
    releaseConnection();
}

// The state changes first, so samples arriving during the clean-up are refused. EndFlush then
// clears the flushing flag that releaseQueue set, along with the end mark.
HRESULT VideoTextureRenderer::Stop()
{
    ScopedLock lock(&_filterLock);
    _state = State_Stopped;
    releaseQueue();
    return EndFlush();
}

// Returns at once even if the queue is not full yet; buildGraph polls isPrerolling for that.
// Frames already queued are kept for the next run.
HRESULT VideoTextureRenderer::Pause()
{
    ScopedLock lock(&_filterLock);
    _state = State_Paused;
    return S_OK;
}

HRESULT VideoTextureRenderer::Run(REFERENCE_TIME start)
{
    ScopedLock lock(&_filterLock);
    _state = State_Running;
    // The clock time at which stream time 0 lies; takeDueSample subtracts it from the clock.
    _streamStart = start;
    return S_OK;
}

// The flushing flag set by releaseQueue stays on, so queueSample drops what arrives until
// EndFlush.
HRESULT VideoTextureRenderer::BeginFlush()
{
    releaseQueue();
    return S_OK;
}

// Ready for samples again, the end of the stream forgotten.
HRESULT VideoTextureRenderer::EndFlush()
{
    _flushing = false;
    ScopedLock queue(&_queueLock);
    _ended = false;
    return S_OK;
}

// The end mark lets isPrerolling finish for a clip with fewer than six frames. The queue lock is
// given up before the base class runs.
HRESULT VideoTextureRenderer::EndOfStream()
{
    {
        ScopedLock queue(&_queueLock);
        _ended = true;
    }
    return RendererBase::EndOfStream();
}

// The queue keeps the samples themselves and no copies, so the allocator needs enough buffers to
// fill it, each large enough for one frame.
HRESULT VideoTextureRenderer::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    ScopedLock lock(&_filterLock);
    ALLOCATOR_PROPERTIES actual{};
    return requestBuffers(allocator, kQueueSize, LONG(_format.imageSize), &actual);
}

HRESULT VideoTextureRenderer::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties)
{
    if (properties == nullptr)
        return E_POINTER;
    *properties = ALLOCATOR_PROPERTIES{kQueueSize, LONG(_format.imageSize), 0, 0};
    return S_OK;
}

// Quality messages sent to the renderer are accepted and ignored; its own lateness goes out
// through _qualitySink.
HRESULT VideoTextureRenderer::Notify(IBaseFilter*, Quality) { return S_OK; }

HRESULT VideoTextureRenderer::SetSink(IQualityControl* sink)
{
    ScopedLock lock(&_filterLock);
    dshow::replaceHeld(_qualitySink, sink);
    return S_OK;
}

// Fails until a pin is connected, which buildGraph uses as its test for a usable picture.
HRESULT VideoTextureRenderer::getVideoFormat(MovieVideoFormat* format)
{
    ScopedLock lock(&_filterLock);
    if (_connected == nullptr)
        return E_FAIL;
    *format = _format;
    return S_OK;
}

// The queue has no gaps, so a filled last slot means it is full. Without a connection the answer
// is false, as no sample would come to end the wait.
bool VideoTextureRenderer::isPrerolling()
{
    if (!isConnected())
        return false;
    ScopedLock queue(&_queueLock);
    return _queue[kQueueSize - 1] == nullptr && !_ended;
}

int VideoTextureRenderer::queuedCount()
{
    ScopedLock queue(&_queueLock);
    int n = 0;
    while (n < kQueueSize && _queue[n] != nullptr)
        ++n;
    return n;
}

// Overwrites slot 0 without releasing it, so that reference has to be released or handed on
// beforehand.
void VideoTextureRenderer::shiftQueue()
{
    for (int i = 0; i + 1 < kQueueSize; ++i)
        _queue[i] = _queue[i + 1];
    _queue[kQueueSize - 1] = nullptr;
}

// The flag goes up before the lock is waited for, so new samples are refused while the queue is
// emptied. It stays up until EndFlush.
void VideoTextureRenderer::releaseQueue()
{
    _flushing = true;
    ScopedLock queue(&_queueLock);
    for (IMediaSample*& s : _queue) {
        if (s != nullptr)
            s->Release();
        s = nullptr;
    }
}

// While paused, samples are queued without regard to time, which is the preroll. While running,
// only those that start in the future are taken; when stopped or flushing, none.
void VideoTextureRenderer::queueSample(IMediaSample* sample)
{
    if (_flushing || sample == nullptr)
        return;
    const LONG state = _state;
    if (state == State_Running) {
        REFERENCE_TIME start = 0, now = 0;
        if (!sampleTiming(sample, &start, &now))
            return;
        // A proportion of 1000 asks for no change of rate. The lateness is positive for a late
        // sample and negative for an early one.
        if (_qualitySink != nullptr)
            _qualitySink->Notify(static_cast<IBaseFilter*>(this), Quality{Famine, 1000, clampLateness(now - start), now});
        if (now >= start)
            return; // late
    } else if (state != State_Paused) {
        return;
    }
    // In a full queue the oldest frame gives way to the new one, so delivery never waits for the
    // application.
    if (_queue[kQueueSize - 1] != nullptr) {
        _queue[0]->Release();
        shiftQueue();
        _queue[kQueueSize - 1] = sample;
    } else {
        int slot = 0;
        // The last slot is empty here, so the search ends within the array.
        while (_queue[slot] != nullptr)
            ++slot;
        _queue[slot] = sample;
    }
    // The queue's own reference, which ends when the frame is skipped or flushed or passes to the
    // caller of takeDueSample.
    sample->AddRef();
}

// Needs _queueLock held. The result carries the queue's reference, which the caller then owns.
// Outside the running state nothing is due, so a paused movie keeps the picture last uploaded.
IMediaSample* VideoTextureRenderer::takeDueSample()
{
    if (_state != State_Running || _queue[0] == nullptr || _clock == nullptr)
        return nullptr;
    REFERENCE_TIME clock = 0;
    if (FAILED(_clock->GetTime(&clock)))
        return nullptr;
    const REFERENCE_TIME now = clock - _streamStart;
    if (now < startOf(_queue[0]))
        return nullptr;
    // Skips a frame once its successor has been due for 4 ms. With starts at 0, 33 and 66 ms, a
    // call at 71 ms drops two and takes the third; a call at 68 ms still takes the one from 33 ms.
    while (_queue[1] != nullptr && now >= startOf(_queue[1]) + kSkipMargin) {
        _queue[0]->Release();
        shiftQueue();
    }
    IMediaSample* due = _queue[0];
    shiftQueue();
    return due;
}

// The shared first half of the three uploads; S_FALSE means no frame is due. The queue lock covers
// only the pick, so the copy that follows does not hold up the queue.
HRESULT VideoTextureRenderer::beginUpload(DueFrame* frame)
{
    {
        ScopedLock queue(&_queueLock);
        frame->sample = takeDueSample();
    }
    if (frame->sample == nullptr)
        return S_FALSE;
    frame->format = _format;
    // The copies read a full frame, so a sample of another length is refused. It has left the
    // queue all the same.
    if (std::uint32_t(frame->sample->GetActualDataLength()) != frame->format.imageSize)
        return E_FAIL;
    BYTE* p = nullptr;
    HRESULT hr = frame->sample->GetPointer(&p);
    if (FAILED(hr))
        return hr;
    frame->data = p;
    return S_OK;
}

HRESULT VideoTextureRenderer::uploadD3D9(IDirect3DTexture9* textureY, IDirect3DTexture9* textureCbCr)
{
    DueFrame frame;
    HRESULT hr = beginUpload(&frame);
    if (hr != S_OK)
        return hr;
    const MovieVideoFormat& f = frame.format;
    D3DSURFACE_DESC dy{}, dc{};
    hr = textureY->GetLevelDesc(0, &dy);
    if (SUCCEEDED(hr))
        hr = textureCbCr->GetLevelDesc(0, &dc);
    // One byte per luma pixel, and for chroma two bytes per texel with Cb as luminance and Cr as
    // alpha. The frame is already taken by now, so a mismatch uses it up.
    if (SUCCEEDED(hr) && (dy.Format != D3DFMT_L8 || dy.Width != f.width || dy.Height != f.height ||
                          dc.Format != D3DFMT_A8L8 || dc.Width != f.chromaWidth || dc.Height != f.chromaHeight))
        hr = kMovieTargetMismatch;
    D3DLOCKED_RECT ly{}, lc{};
    if (SUCCEEDED(hr))
        hr = textureY->LockRect(0, &ly, nullptr, kLockFlags);
    if (SUCCEEDED(hr)) {
        hr = textureCbCr->LockRect(0, &lc, nullptr, kLockFlags);
        // The luma texture must not stay locked when the chroma lock fails.
        if (FAILED(hr))
            textureY->UnlockRect(0);
    }
    if (SUCCEEDED(hr)) {
        copyByLayout(f, frame.data, static_cast<std::uint8_t*>(ly.pBits), ly.Pitch,
                     static_cast<std::uint8_t*>(lc.pBits), lc.Pitch);
        textureCbCr->UnlockRect(0);
        textureY->UnlockRect(0);
        hr = S_OK;
    }
    return hr;
}

HRESULT VideoTextureRenderer::uploadGL(std::uint32_t textureY, std::uint32_t textureCbCr)
{
    // Comes before a frame is taken, so a call without a current context costs none.
    HRESULT hr = resolveGL();
    if (FAILED(hr))
        return hr;
    DueFrame frame;
    hr = beginUpload(&frame);
    if (hr != S_OK)
        return hr;
    const MovieVideoFormat& f = frame.format;
    const GLEntries& gl = glEntries();
    // Asks the driver for the real size and format of level 0. It leaves the texture bound, so the
    // mismatch path resets the binding.
    auto matches = [&](GLuint texture, GLint format, std::uint32_t w, std::uint32_t h) {
        GLint tw = 0, th = 0, tf = 0;
        gl.bindTexture(GL_TEXTURE_2D, texture);
        gl.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        gl.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        gl.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &tf);
        return tf == format && std::uint32_t(tw) == w && std::uint32_t(th) == h;
    };
    if (!matches(textureY, GL_LUMINANCE8, f.width, f.height) ||
        !matches(textureCbCr, GL_LUMINANCE8_ALPHA8, f.chromaWidth, f.chromaHeight)) {
        gl.bindTexture(GL_TEXTURE_2D, 0);
        return kMovieTargetMismatch;
    }
    GLuint buffers[2] = {0, 0};
    gl.genBuffers(2, buffers);
    if (buffers[0] == 0 || buffers[1] == 0) {
        gl.deleteBuffers(2, buffers);
        return E_FAIL;
    }
    gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[0]);
    // Null data only reserves the storage; the frame is written through the mapping.
    gl.bufferData(GL_PIXEL_UNPACK_BUFFER, GLsizeiptr(f.width) * f.height, nullptr, GL_STREAM_DRAW);
    void* mapY = gl.mapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
    gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[1]);
    // Two bytes per texel: a 320 x 240 chroma plane takes 153600 bytes.
    gl.bufferData(GL_PIXEL_UNPACK_BUFFER, GLsizeiptr(f.chromaWidth) * 2 * f.chromaHeight, nullptr, GL_STREAM_DRAW);
    void* mapC = gl.mapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
    const bool mapped = mapY != nullptr && mapC != nullptr;
    if (mapped)
        copyByLayout(f, frame.data, static_cast<std::uint8_t*>(mapY), std::int32_t(f.width),
                     static_cast<std::uint8_t*>(mapC), std::int32_t(f.chromaWidth * 2));
    // The chroma buffer is the one still bound, so it is unmapped first. OpenGL may not read from
    // a buffer while it is mapped.
    gl.unmapBuffer(GL_PIXEL_UNPACK_BUFFER);
    gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[0]);
    gl.unmapBuffer(GL_PIXEL_UNPACK_BUFFER);
    if (mapped) {
        // Other code may have left different unpack settings, and a leftover skip would shift the
        // picture. Alignment 1 fits rows without padding, such as a luma row of 718 bytes.
        gl.pixelStorei(GL_UNPACK_SWAP_BYTES, 0);
        gl.pixelStorei(GL_UNPACK_LSB_FIRST, 0);
        gl.pixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        gl.pixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.pixelStorei(GL_UNPACK_ROW_LENGTH, GLint(f.width));
        gl.bindTexture(GL_TEXTURE_2D, textureY);
        // With an unpack buffer bound, the null pointer means offset 0 in that buffer, here the
        // luma one.
        gl.texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(f.width), GLsizei(f.height), GL_LUMINANCE, GL_UNSIGNED_BYTE,
                         nullptr);
        gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[1]);
        // The row length counts texels and not bytes, hence chromaWidth and not twice that.
        gl.pixelStorei(GL_UNPACK_ROW_LENGTH, GLint(f.chromaWidth));
        gl.bindTexture(GL_TEXTURE_2D, textureCbCr);
        gl.texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(f.chromaWidth), GLsizei(f.chromaHeight), GL_LUMINANCE_ALPHA,
                         GL_UNSIGNED_BYTE, nullptr);
        gl.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.bindTexture(GL_TEXTURE_2D, 0);
    }
    // While an unpack buffer stays bound, later texture uploads would read their pointers as
    // offsets into it.
    gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gl.deleteBuffers(2, buffers);
    return S_OK;
}

HRESULT VideoTextureRenderer::uploadImages(jasper::resource::Image* imageY, jasper::resource::Image* imageCbCr)
{
    DueFrame frame;
    HRESULT hr = beginUpload(&frame);
    if (hr != S_OK)
        return hr;
    const MovieVideoFormat& f = frame.format;
    // The images have to match the coded size and not the display size; the aspect correction
    // plays no part in the copy.
    if (imageY->getFormat() != kFormatAlpha8 || imageY->getWidth() != f.width || imageY->getHeight() != f.height ||
        imageCbCr->getFormat() != kFormatLuminanceAlpha8 || imageCbCr->getWidth() != f.chromaWidth ||
        imageCbCr->getHeight() != f.chromaHeight)
        return kMovieTargetMismatch;
    // The pitch comes from the lock, as image rows may be longer than the picture is wide.
    jasper::resource::Image::LockResult ly = imageY->lock(0);
    if (ly.data != nullptr) {
        jasper::resource::Image::LockResult lc = imageCbCr->lock(0);
        if (lc.data != nullptr) {
            copyByLayout(f, frame.data, static_cast<std::uint8_t*>(ly.data), ly.pitch,
                         static_cast<std::uint8_t*>(lc.data), lc.pitch);
            imageCbCr->unlock();
        }
        imageY->unlock();
    }
    return S_OK;
}

} // namespace MoviePlayer
