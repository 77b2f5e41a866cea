// The system audio renderer: 16-bit PCM played through an SDL audio device, volume through IBasicAudio.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "dshow/ComObject.h"
#include "dshow/FilterBase_c.h"
#include "dshow/Internal_c.h"

namespace dshow {
namespace {

// Acts as the audio end of the graph, with filter, input pin, sample receiver and volume control
// in one object. ReceiveConnection checks the format and opens the SDL device; the source's
// streaming thread then calls Receive, which scales each sample by the volume and queues it at the
// device. Stop, Pause, Run and the flush calls change the state under _lock, and a Receive that is
// waiting sees the change and goes on, keeps waiting or drops its sample.
const WCHAR kPinName[] = u"Audio Input pin (rendered)";

bool startSdlAudio()
{
    static std::once_flag once;
    static bool ok = false;
    // Tried once per process; a failure is remembered and not tried again.
    std::call_once(once, [] { ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    return ok;
}

class SoundRenderer final : public FilterBase, public IPin, public IMemInputPin, public IBasicAudio {
public:
    SoundRenderer() : FilterBase(CLSID_DSoundRender) {}
    ~SoundRenderer()
    {
        closeDevice();
        teardown();
    }

    // Every interface base declares these three methods, so they are forwarded to the one
    // reference count in FilterBase.
    HRESULT QueryInterface(const GUID& iid, void** out) override { return FilterBase::QueryInterface(iid, out); }
    ULONG AddRef() override { return FilterBase::AddRef(); }
    ULONG Release() override { return FilterBase::Release(); }

    // IBaseFilter
    HRESULT Stop() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _state = State_Stopped;
        // Stopping throws away the sound still queued, whereas Pause leaves it at the device to
        // continue on the next Run.
        if (_device != 0) {
            SDL_PauseAudioDevice(_device, 1);
            SDL_ClearQueuedAudio(_device);
        }
        _changed.notify_all();
        return S_OK;
    }
    HRESULT Pause() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _state = State_Paused;
        if (_device != 0)
            SDL_PauseAudioDevice(_device, 1);
        _changed.notify_all();
        return S_OK;
    }
    HRESULT Run(REFERENCE_TIME) override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _state = State_Running;
        if (_device != 0)
            SDL_PauseAudioDevice(_device, 0);
        _changed.notify_all();
        return S_OK;
    }
    HRESULT EnumPins(IEnumPins** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = createPinList({static_cast<IPin*>(this)});
        return S_OK;
    }
    HRESULT FindPin(LPCWSTR, IPin**) override { return E_NOTIMPL; }

    // IPin
    HRESULT Connect(IPin*, const AM_MEDIA_TYPE*) override { return VFW_E_NO_TRANSPORT; }
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override
    {
        if (connector == nullptr || type == nullptr)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(_lock);
        if (_peer != nullptr)
            return VFW_E_ALREADY_CONNECTED;
        // Compared with S_OK because a refusal is S_FALSE, which counts as a success code and
        // would pass a FAILED test.
        if (QueryAccept(type) != S_OK)
            return VFW_E_TYPE_NOT_ACCEPTED;
        const auto* w = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
        _channels = w->nChannels;
        _rate = int(w->nSamplesPerSec);
        _peer = connector;
        _peer->AddRef();
        // A device that cannot be opened does not fail the connection: _device stays 0 and Receive
        // discards the samples, so a movie still plays without sound.
        openDevice();
        return S_OK;
    }
    HRESULT Disconnect() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_peer == nullptr)
            return S_FALSE;
        closeDevice();
        teardown();
        return S_OK;
    }
    HRESULT ConnectedTo(IPin** pin) override
    {
        std::lock_guard<std::mutex> guard(_lock);
        return handOutPeer(_peer, pin);
    }
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT QueryPinInfo(PIN_INFO* info) override { return fillPinInfo(info, this, PINDIR_INPUT, kPinName); }
    HRESULT QueryDirection(PIN_DIRECTION* direction) override
    {
        if (direction == nullptr)
            return E_POINTER;
        *direction = PINDIR_INPUT;
        return S_OK;
    }
    HRESULT QueryId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT QueryAccept(const AM_MEDIA_TYPE* type) override
    {
        // The size and pointer of the format block are checked before it is read as a
        // WAVEFORMATEX.
        if (type == nullptr || !(type->majortype == MEDIATYPE_Audio) || !(type->formattype == FORMAT_WaveFormatEx) ||
            type->cbFormat < sizeof(WAVEFORMATEX) || type->pbFormat == nullptr)
            return S_FALSE;
        const auto* w = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
        // The block size must match tightly packed 16-bit samples: 4 bytes for stereo, 12 for six
        // channels.
        return w->wFormatTag == WAVE_FORMAT_PCM && w->wBitsPerSample == 16 && w->nChannels >= 1 &&
                       w->nChannels <= 8 && w->nBlockAlign == w->nChannels * 2
                   ? S_OK
                   : S_FALSE;
    }
    HRESULT EnumMediaTypes(IEnumMediaTypes**) override { return E_NOTIMPL; }
    HRESULT QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    HRESULT EndOfStream() override
    {
        IMediaEventSink* sink = nullptr;
        {
            std::lock_guard<std::mutex> guard(_lock);
            if (_graph == nullptr || FAILED(_graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))))
                return S_OK;
        }
        // Called with _lock released, so the sink may call back into this filter; the reference
        // from QueryInterface keeps the sink alive until then.
        sink->Notify(EC_COMPLETE, 0, 0);
        sink->Release();
        return S_OK;
    }
    // Frees a Receive that is waiting and makes later ones drop their samples until EndFlush. The
    // source calls this before it waits for its worker, which may be blocked in Receive.
    HRESULT BeginFlush() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _flushing = true;
        if (_device != 0)
            SDL_ClearQueuedAudio(_device);
        _changed.notify_all();
        return S_OK;
    }
    HRESULT EndFlush() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _flushing = false;
        return S_OK;
    }
    HRESULT NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // IMemInputPin
    HRESULT GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
    HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL) override
    {
        if (allocator == nullptr)
            return E_POINTER;
        // Four buffers of a twentieth of a second each. At 44100 Hz stereo that is 2205 frames of
        // 4 bytes, or 8820 bytes. The rate and channels come from the connection, so
        // ReceiveConnection has to run first.
        ALLOCATOR_PROPERTIES want{4, std::max(_rate / 20, 1) * std::max(_channels, 1) * 2, 1, 0}, got{};
        return allocator->SetProperties(&want, &got);
    }
    HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override
    {
        if (properties == nullptr)
            return E_POINTER;
        *properties = ALLOCATOR_PROPERTIES{4, std::max(_rate / 20, 1) * std::max(_channels, 1) * 2, 1, 0};
        return S_OK;
    }
    // Blocks while paused and while 200 ms are already queued at the device, so the source keeps pace.
    HRESULT Receive(IMediaSample* sample) override
    {
        if (sample == nullptr)
            return E_POINTER;
        BYTE* data = nullptr;
        if (FAILED(sample->GetPointer(&data)))
            return S_OK;
        LONG length = sample->GetActualDataLength();
        std::unique_lock<std::mutex> guard(_lock);
        // A fifth of a second in bytes: 44100 / 5 * 2 * 2 = 35280 for stereo. The test comes
        // before queueing, so the queue can end up above this by at most one sample.
        const Uint32 limit = Uint32(_rate / 5 * _channels * 2);
        for (;;) {
            // Tested first on every round, so a stop or flush ends the wait even while the device
            // queue is full. The sample is dropped, yet reported as taken.
            if (_flushing || _state == State_Stopped)
                return S_OK;
            // Without a device nothing drains a queue, so a running renderer goes straight on to
            // the discard below.
            if (_state == State_Running && (_device == 0 || SDL_GetQueuedAudioSize(_device) < limit))
                break;
            // The timeout is needed because SDL does not signal _changed as it plays the queue
            // down. Waiting also releases _lock, which Stop, Pause and the flush calls need.
            _changed.wait_for(guard, std::chrono::milliseconds(5));
        }
        if (_device == 0)
            return S_OK;
        _mixed.resize(std::size_t(length / 2));
        const auto* in = reinterpret_cast<const std::int16_t*>(data);
        // The volume is in hundredths of a decibel, so dividing by 100 and then by 20 gives the
        // exponent: 0 gives 1.0, -2000 gives 0.1. At -10000 the factor is 0.00001, and every
        // 16-bit sample truncates to silence.
        const float gain = std::pow(10.0f, float(_volume) / 2000.0f);
        for (std::size_t i = 0; i < _mixed.size(); ++i)
            _mixed[i] = std::int16_t(std::clamp(float(in[i]) * gain, -32768.0f, 32767.0f));
        // SDL copies the data into its own queue, so _mixed can be reused for the next sample.
        SDL_QueueAudio(_device, _mixed.data(), Uint32(_mixed.size() * 2));
        return S_OK;
    }
    HRESULT ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override
    {
        if (samples == nullptr || processed == nullptr)
            return E_POINTER;
        for (LONG i = 0; i < count; ++i)
            Receive(samples[i]);
        *processed = count;
        return S_OK;
    }
    // S_OK here means that Receive may block.
    HRESULT ReceiveCanBlock() override { return S_OK; }

    // IBasicAudio
    HRESULT put_Volume(LONG hundredthsDb) override
    {
        if (hundredthsDb < -10000 || hundredthsDb > 0)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> guard(_lock);
        // Used from the next sample queued; sound already at the device keeps its old level.
        _volume = hundredthsDb;
        return S_OK;
    }
    HRESULT get_Volume(LONG* hundredthsDb) override
    {
        if (hundredthsDb == nullptr)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(_lock);
        *hundredthsDb = _volume;
        return S_OK;
    }

private:
    // The casts matter: each interface base lies at its own address inside the object, and a void
    // pointer must hold the address of the one asked for.
    void* queryExtra(const GUID& iid) override
    {
        if (iid == IID_IPin)
            return static_cast<IPin*>(this);
        if (iid == IID_IMemInputPin)
            return static_cast<IMemInputPin*>(this);
        if (iid == IID_IBasicAudio)
            return static_cast<IBasicAudio*>(this);
        return nullptr;
    }
    void openDevice()
    {
        if (!startSdlAudio())
            return;
        SDL_AudioSpec want{}, have{};
        want.freq = _rate;
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(_channels);
        want.samples = 1024;
        // With no callback set, the device plays what SDL_QueueAudio supplies. Allowing no changes
        // makes SDL convert to the hardware's format itself, so Receive can rely on the requested
        // one. The device opens paused and stays silent until Run.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    void closeDevice()
    {
        if (_device != 0)
            SDL_CloseAudioDevice(_device);
        // Cleared so that the destructor does not close the device again after a Disconnect.
        _device = 0;
    }
    void teardown() { releaseAndClear(_peer); }

    std::condition_variable _changed;
    IPin* _peer = nullptr;
    // Stand until a connection sets them, so buffer sizes asked for earlier are computed for 44100
    // Hz stereo.
    int _channels = 2, _rate = 44100;
    SDL_AudioDeviceID _device = 0;
    LONG _volume = 0;
    bool _flushing = false;
    std::vector<std::int16_t> _mixed;
};

} // namespace

IBaseFilter* createSoundRenderer() { return new SoundRenderer; }

} // namespace dshow
