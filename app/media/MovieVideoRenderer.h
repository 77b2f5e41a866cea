// The player's video renderer: takes YV12 or YUY2 frames, queues six, hands out the due one as Y and CbCr planes.
#pragma once

#include "media/MovieFilterBase.h"
#include "media/MoviePlayer.h"

namespace MoviePlayer {

// Copies one YV12 frame (Y, then V, then U planes) into a Y plane and an interleaved CbCr plane
// (each texel: Cb in its first byte, Cr in its second).
void copyYV12(const std::uint8_t* source, std::uint8_t* targetY, std::int32_t pitchY, std::uint8_t* targetCbCr,
              std::int32_t pitchCbCr, std::uint32_t width, std::uint32_t height);
// Splits one YUY2 frame (Y0 U Y1 V ...) into the even bytes (Y) and the odd bytes (U V pairs).
void splitYUY2(const std::uint8_t* source, std::uint8_t* targetY, std::int32_t pitchY, std::uint8_t* targetCbCr,
               std::int32_t pitchCbCr, std::uint32_t width, std::uint32_t height);

class VideoTextureRenderer final : public RendererBase, public IQualityControl {
public:
    static constexpr int kQueueSize = 6;

    // A new renderer with no reference; the creator adds the first.
    static VideoTextureRenderer* create();

    // The acceptance test of a connection type; the format is written when one is given.
    static bool checkMediaType(const AM_MEDIA_TYPE* type, MovieVideoFormat* format);

    HRESULT QueryInterface(const GUID& iid, void** out) override { return RendererBase::QueryInterface(iid, out); }
    ULONG AddRef() override { return RendererBase::AddRef(); }
    ULONG Release() override { return RendererBase::Release(); }

    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT EndOfStream() override;
    HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;

    // IQualityControl
    HRESULT Notify(IBaseFilter* self, Quality quality) override;
    HRESULT SetSink(IQualityControl* sink) override;

    HRESULT getVideoFormat(MovieVideoFormat* format);
    // Connected and the last queue slot still empty (and the stream has not ended on fewer frames).
    bool isPrerolling();

    HRESULT uploadD3D9(IDirect3DTexture9* textureY, IDirect3DTexture9* textureCbCr);
    HRESULT uploadGL(std::uint32_t textureY, std::uint32_t textureCbCr);
    HRESULT uploadImages(jasper::resource::Image* imageY, jasper::resource::Image* imageCbCr);

    // Samples held in the queue, oldest first (for inspection).
    int queuedCount();

private:
    VideoTextureRenderer();
    ~VideoTextureRenderer() override;

    void* queryExtra(const GUID& iid) override;
    bool acceptsType(const AM_MEDIA_TYPE* type) override { return checkMediaType(type, nullptr); }
    void completeConnection(const AM_MEDIA_TYPE* type) override;
    void teardown() override;
    void receiveSample(IMediaSample* sample) override { queueSample(sample); }
    CRITICAL_SECTION* sampleLock() override { return &_queueLock; }

    void queueSample(IMediaSample* sample);
    IMediaSample* takeDueSample();
    void releaseQueue();
    void shiftQueue();
    // The due sample of one upload, held until the upload returns.
    struct DueFrame {
        IMediaSample* sample = nullptr;
        MovieVideoFormat format{};
        const std::uint8_t* data = nullptr;
        DueFrame() = default;
        DueFrame(const DueFrame&) = delete;
        DueFrame& operator=(const DueFrame&) = delete;
        ~DueFrame()
        {
            if (sample != nullptr)
                sample->Release();
        }
    };
    // Takes the due sample and checks its size; S_FALSE for none, E_FAIL for a wrong size.
    HRESULT beginUpload(DueFrame* frame);

    IQualityControl* _qualitySink = nullptr;
    IMediaSample* _queue[kQueueSize] = {};
    MovieVideoFormat _format{};
    bool _ended = false;
    CRITICAL_SECTION _queueLock;
};

} // namespace MoviePlayer
