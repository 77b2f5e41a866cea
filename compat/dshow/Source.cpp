// The file source: FFmpeg demuxes and decodes; each output pin streams YV12 frames or 16-bit PCM on its own thread.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "dshow/ComObject.h"
#include "dshow/FilterBase_c.h"
#include "dshow/Internal_c.h"

namespace dshow {

namespace {

const WCHAR kVideoPinName[] = u"Video";
const WCHAR kAudioPinName[] = u"Audio";
const GUID kSourceClassId = {0x6D730200u, 0x6473, 0x686F, {0x77, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

REFERENCE_TIME toReference(std::int64_t ts, AVRational base)
{
    return av_rescale_q(ts, base, AVRational{1, 10000000});
}

// One opened file with the decoder of one stream.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool draining = false;

    ~Decoder()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool open(const std::string& path, int index)
    {
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
            return false;
        if (avformat_find_stream_info(format, nullptr) < 0 || index >= int(format->nb_streams))
            return false;
        stream = index;
        const AVCodecParameters* p = format->streams[index]->codecpar;
        const AVCodec* c = avcodec_find_decoder(p->codec_id);
        if (c == nullptr)
            return false;
        codec = avcodec_alloc_context3(c);
        if (codec == nullptr || avcodec_parameters_to_context(codec, p) < 0 || avcodec_open2(codec, c, nullptr) < 0)
            return false;
        // Only this stream is read: the demuxer passes over the others' data without making packets of it.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet != nullptr && frame != nullptr;
    }

    AVRational timeBase() const { return format->streams[stream]->time_base; }

    bool seek(REFERENCE_TIME position)
    {
        std::int64_t ts = av_rescale_q(position, AVRational{1, 10000000}, timeBase());
        const bool moved = av_seek_frame(format, stream, ts, AVSEEK_FLAG_BACKWARD) >= 0;
        avcodec_flush_buffers(codec);
        draining = false;
        return moved;
    }

    // Back to the stream's first frame for the movie's next start; false when the file cannot
    // go back there (the caller opens it anew).
    bool rewind()
    {
        const std::int64_t first = format->streams[stream]->start_time;
        const std::int64_t ts = first != AV_NOPTS_VALUE ? first : 0;
        if (avformat_seek_file(format, stream, INT64_MIN, ts, ts, 0) < 0)
            return false;
        avcodec_flush_buffers(codec);
        draining = false;
        return true;
    }

    // The next decoded frame; false at the end of the stream or on an error.
    bool next()
    {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0)
                return true;
            if (r != AVERROR(EAGAIN) || draining)
                return false;
            r = av_read_frame(format, packet);
            if (r < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    REFERENCE_TIME frameTime() const
    {
        std::int64_t ts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        if (ts == AV_NOPTS_VALUE)
            return 0;
        std::int64_t start = format->streams[stream]->start_time;
        if (start != AV_NOPTS_VALUE)
            ts -= start;
        return toReference(ts, timeBase());
    }
};

// What a stream of a short movie delivered from its start, sample by sample: the whole stream, or
// as far as a start from the top went before it was stopped. A start from the top sends the kept
// samples again and decodes only past them: FFmpeg makes new buffer references for every packet
// and picture it reads, so a movie decoded again allocates at every frame, while samples sent
// again from here allocate nothing. A stream past the budget is decoded every time.
class DeliveredStream {
public:
    static constexpr std::size_t kBudget = std::size_t(64) << 20; // bytes one pin keeps
    static constexpr std::size_t kMaxSamples = 8192;

    // Whether samples from the top of this file's stream, in buffers of this size, are kept.
    bool holdsStart(const std::string& path, LONG buffer) const
    {
        return !_samples.empty() && !_tooLong && _buffer == buffer && _path == path;
    }
    bool complete() const { return _complete; }
    // Whether the samples being sent are kept: a stream from the top within the budget.
    bool recording() const { return _recording; }
    std::size_t count() const { return _samples.size(); }
    const std::string& path() const { return _path; }
    // Whether a sample of this length still fits; when it does not, nothing more is kept, and
    // what was kept goes when the stream finishes.
    bool makeRoom(std::size_t length)
    {
        if (_bytes.size() + length <= kBudget && _samples.size() < kMaxSamples)
            return true;
        _recording = false;
        _tooLong = true;
        return false;
    }
    // The stream time where the kept samples end.
    REFERENCE_TIME keptEnd() const { return _samples.empty() ? 0 : _samples.back().end; }
    // Starts keeping a stream from the top; nothing when this file's stream was too long before.
    void begin(const std::string& path, LONG buffer)
    {
        _complete = false;
        _recording = !(_tooLong && _path == path);
        if (!_recording)
            return;
        _tooLong = false;
        _path = path;
        _buffer = buffer;
        _bytes.clear();
        _samples.clear();
        _bytes.reserve(kBudget); // address space only: pages are made as samples fill them
        _samples.reserve(kMaxSamples);
    }
    // Goes on keeping the samples that follow the kept ones.
    void resume() { _recording = !_complete && !_tooLong; }
    void add(const BYTE* data, std::size_t length, REFERENCE_TIME start, REFERENCE_TIME end)
    {
        if (!_recording || !makeRoom(length))
            return;
        _samples.push_back({_bytes.size(), length, start, end});
        _bytes.insert(_bytes.end(), data, data + length);
    }
    // The stream ended or stopped: whole when it ran to its end. What was kept of a stopped one
    // stays for the next start from the top.
    void finish(bool whole)
    {
        _complete = _complete || (_recording && whole && !_samples.empty());
        _recording = false;
        if (_tooLong) {
            _samples.clear();
            _bytes.clear();
        }
    }
    // Kept sample i into the buffer.
    void fill(std::size_t i, IMediaSample* sample) const
    {
        const Sample& k = _samples[i];
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        std::memcpy(data, _bytes.data() + k.offset, k.length);
        sample->SetActualDataLength(LONG(k.length));
        REFERENCE_TIME start = k.start, end = k.end;
        sample->SetTime(&start, &end);
    }
    // Sends the kept samples again; false when one could not be had (the pin is stopping).
    bool send(IMemInputPin* input, IMemAllocator* allocator, const std::atomic<bool>& quit) const
    {
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            if (quit)
                return false;
            IMediaSample* sample = nullptr;
            if (FAILED(allocator->GetBuffer(&sample, nullptr, nullptr, 0)))
                return false;
            fill(i, sample);
            input->Receive(sample);
            sample->Release();
        }
        return true;
    }

private:
    struct Sample {
        std::size_t offset, length;
        REFERENCE_TIME start, end;
    };
    std::string _path;
    LONG _buffer = 0;
    std::vector<std::uint8_t> _bytes;
    std::vector<Sample> _samples;
    bool _complete = false, _recording = false, _tooLong = false;
};

struct StreamInfo {
    bool video = false;
    int index = -1;
    int width = 0, height = 0;
    AVRational aspect{0, 1};
    REFERENCE_TIME frameDuration = 400000;
    int channels = 0, rate = 0;
};

} // namespace

class SourceFilter;

class OutputPin final : public IPin {
public:
    OutputPin(SourceFilter* filter, const StreamInfo& info) : _filter(filter), _info(info) { buildTypes(); }
    ~OutputPin()
    {
        for (AM_MEDIA_TYPE& t : _types)
            FreeMediaType(t);
        sws_freeContext(_sws);
        swr_free(&_swr);
    }

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override
    {
        if (receivePin == nullptr)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(_lock);
        if (_peer != nullptr)
            return VFW_E_ALREADY_CONNECTED;
        PIN_DIRECTION dir;
        if (FAILED(receivePin->QueryDirection(&dir)) || dir != PINDIR_INPUT)
            return VFW_E_INVALID_DIRECTION;
        HRESULT last = VFW_E_TYPE_NOT_ACCEPTED;
        for (const AM_MEDIA_TYPE& t : _types) {
            if (type != nullptr && !(type->majortype == t.majortype && type->subtype == t.subtype))
                continue;
            HRESULT hr = receivePin->ReceiveConnection(this, &t);
            if (FAILED(hr)) {
                last = hr;
                continue;
            }
            hr = negotiate(receivePin, t);
            if (FAILED(hr)) {
                receivePin->Disconnect();
                return hr;
            }
            _peer = receivePin;
            _peer->AddRef();
            return S_OK;
        }
        return last;
    }
    HRESULT ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED_OUTPUT; }
    HRESULT Disconnect() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_peer == nullptr)
            return S_FALSE;
        releaseConnection();
        return S_OK;
    }
    HRESULT ConnectedTo(IPin** pin) override
    {
        std::lock_guard<std::mutex> guard(_lock);
        return handOutPeer(_peer, pin);
    }
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override
    {
        if (type == nullptr)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(_lock);
        if (_peer == nullptr)
            return VFW_E_NOT_CONNECTED;
        return copyMediaType(*type, _connected) ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT QueryPinInfo(PIN_INFO* info) override;
    HRESULT QueryDirection(PIN_DIRECTION* direction) override
    {
        if (direction == nullptr)
            return E_POINTER;
        *direction = PINDIR_OUTPUT;
        return S_OK;
    }
    HRESULT QueryId(LPWSTR* id) override { return copyPinId(id, _info.video ? kVideoPinName : kAudioPinName); }
    HRESULT QueryAccept(const AM_MEDIA_TYPE* type) override
    {
        if (type == nullptr)
            return E_POINTER;
        for (const AM_MEDIA_TYPE& t : _types)
            if (t.majortype == type->majortype && t.subtype == type->subtype)
                return S_OK;
        return S_FALSE;
    }
    HRESULT EnumMediaTypes(IEnumMediaTypes**) override { return E_NOTIMPL; }
    HRESULT QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    HRESULT EndOfStream() override { return E_UNEXPECTED_OUTPUT; }
    HRESULT BeginFlush() override { return E_UNEXPECTED_OUTPUT; }
    HRESULT EndFlush() override { return E_UNEXPECTED_OUTPUT; }
    HRESULT NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // Streaming control, called by the filter. Each pin streams on one worker thread of its own,
    // started with its first stream and kept for the next ones until the pin goes, so that a movie
    // restarted in play starts no thread and takes no memory.
    void startStreaming(const std::string& path, REFERENCE_TIME position)
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_peer == nullptr || _streamStarted)
            return;
        _allocator->Commit();
        _quit = false;
        _job = Job{&path, position, _peer, _input, _allocator};
        _job.peer->AddRef();
        _job.input->AddRef();
        _job.allocator->AddRef();
        _streamStarted = true;
        _jobPending = true;
        streamThreadStarted();
        if (!_worker.joinable())
            _worker = std::thread([this] { work(); });
        _wake.notify_all();
    }
    void stopStreaming(bool flushPeer)
    {
        IPin* peer = nullptr;
        {
            std::lock_guard<std::mutex> guard(_lock);
            _quit = true;
            if (_allocator != nullptr)
                _allocator->Decommit();
            peer = _peer;
            if (peer != nullptr)
                peer->AddRef();
        }
        if (peer != nullptr && flushPeer)
            peer->BeginFlush();
        {
            std::unique_lock<std::mutex> guard(_lock);
            _idle.wait(guard, [this] { return !_jobPending && !_streaming; });
            _streamStarted = false;
        }
        if (peer != nullptr) {
            if (flushPeer) {
                peer->EndFlush();
                peer->NewSegment(0, 0, 1.0);
            }
            peer->Release();
        }
    }
    // Ends the worker; the pin's last call.
    void endWorker()
    {
        stopStreaming(false);
        {
            std::lock_guard<std::mutex> guard(_lock);
            _exit = true;
        }
        _wake.notify_all();
        if (_worker.joinable())
            _worker.join();
    }
    bool isConnected()
    {
        std::lock_guard<std::mutex> guard(_lock);
        return _peer != nullptr;
    }

private:
    static constexpr HRESULT E_UNEXPECTED_OUTPUT = HRESULT(0x8000FFFFu); // E_UNEXPECTED

    void buildTypes()
    {
        AM_MEDIA_TYPE t{};
        if (_info.video) {
            const int w = _info.width, h = _info.height;
            // VideoInfo2 YV12 (with the picture aspect), VideoInfo YV12, VideoInfo2 YUY2.
            for (int k = 0; k < 3; ++k) {
                const bool yuy2 = k == 2;
                const bool info2 = k != 1;
                t = AM_MEDIA_TYPE{};
                t.majortype = MEDIATYPE_Video;
                t.subtype = yuy2 ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_YV12;
                t.bFixedSizeSamples = TRUE;
                t.formattype = info2 ? FORMAT_VideoInfo2 : FORMAT_VideoInfo;
                DWORD image = yuy2 ? DWORD(w * h * 2) : DWORD(w * h + (w * h) / 2);
                t.lSampleSize = image;
                BITMAPINFOHEADER bmi{};
                bmi.biSize = sizeof(bmi);
                bmi.biWidth = w;
                bmi.biHeight = h;
                bmi.biPlanes = 1;
                bmi.biBitCount = yuy2 ? 16 : 12;
                bmi.biCompression = yuy2 ? 0x32595559u : 0x32315659u;
                bmi.biSizeImage = image;
                if (info2) {
                    VIDEOINFOHEADER2 v{};
                    v.rcSource = RECT{0, 0, w, h};
                    v.rcTarget = v.rcSource;
                    v.AvgTimePerFrame = _info.frameDuration;
                    if (_info.aspect.num > 0 && _info.aspect.den > 0) {
                        AVRational dar;
                        av_reduce(&dar.num, &dar.den, std::int64_t(w) * _info.aspect.num,
                                  std::int64_t(h) * _info.aspect.den, 1 << 20);
                        v.dwPictAspectRatioX = DWORD(dar.num);
                        v.dwPictAspectRatioY = DWORD(dar.den);
                    }
                    v.bmiHeader = bmi;
                    setFormat(t, &v, sizeof(v));
                } else {
                    VIDEOINFOHEADER v{};
                    v.rcSource = RECT{0, 0, w, h};
                    v.rcTarget = v.rcSource;
                    v.AvgTimePerFrame = _info.frameDuration;
                    v.bmiHeader = bmi;
                    setFormat(t, &v, sizeof(v));
                }
                _types.push_back(t);
            }
        } else {
            t.majortype = MEDIATYPE_Audio;
            t.subtype = MEDIASUBTYPE_PCM;
            t.bFixedSizeSamples = TRUE;
            t.formattype = FORMAT_WaveFormatEx;
            WAVEFORMATEX w{};
            w.wFormatTag = WAVE_FORMAT_PCM;
            w.nChannels = WORD(_info.channels);
            w.nSamplesPerSec = DWORD(_info.rate);
            w.nBlockAlign = WORD(_info.channels * 2);
            w.nAvgBytesPerSec = DWORD(_info.rate) * w.nBlockAlign;
            w.wBitsPerSample = 16;
            t.lSampleSize = w.nBlockAlign;
            setFormat(t, &w, sizeof(w));
            _types.push_back(t);
        }
    }
    static void setFormat(AM_MEDIA_TYPE& t, const void* data, ULONG size)
    {
        t.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size));
        if (t.pbFormat != nullptr) {
            std::memcpy(t.pbFormat, data, size);
            t.cbFormat = size;
        }
    }

    HRESULT negotiate(IPin* receivePin, const AM_MEDIA_TYPE& type)
    {
        IMemInputPin* input = nullptr;
        HRESULT hr = receivePin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input));
        if (FAILED(hr))
            return hr;
        ALLOCATOR_PROPERTIES want{1, LONG(type.lSampleSize), 1, 0};
        ALLOCATOR_PROPERTIES req{};
        if (SUCCEEDED(input->GetAllocatorRequirements(&req))) {
            want.cBuffers = std::max<LONG>(req.cBuffers, 1);
            want.cbBuffer = std::max<LONG>(req.cbBuffer, _info.video ? want.cbBuffer : 1);
        }
        if (!_info.video && want.cbBuffer < LONG(type.lSampleSize))
            want.cbBuffer = LONG(type.lSampleSize);
        IMemAllocator* allocator = createAllocator();
        ALLOCATOR_PROPERTIES actual{};
        hr = allocator->SetProperties(&want, &actual);
        if (SUCCEEDED(hr))
            hr = input->NotifyAllocator(allocator, FALSE);
        if (SUCCEEDED(hr))
            hr = allocator->GetProperties(&actual);
        if (SUCCEEDED(hr) && _info.video && actual.cbBuffer < LONG(type.lSampleSize))
            hr = VFW_E_SIZENOTSET;
        if (FAILED(hr)) {
            allocator->Release();
            input->Release();
            return hr;
        }
        _allocator = allocator;
        _input = input;
        copyMediaType(_connected, type);
        _yuy2 = type.subtype == MEDIASUBTYPE_YUY2;
        return S_OK;
    }

    void releaseConnection()
    {
        releaseAndClear(_peer);
        releaseAndClear(_input);
        releaseAndClear(_allocator);
        FreeMediaType(_connected);
    }

    // The pin's decoder at the position: the one kept from the last stream when it can go there,
    // else the file opened anew; null when it cannot be opened.
    Decoder* decoderAt(const std::string& path, REFERENCE_TIME position)
    {
        _afterKept = false;
        if (_decoder != nullptr) {
            if (position > 0 ? _decoder->seek(position) : _decoder->rewind())
                return _decoder.get();
            _decoder.reset();
        }
        auto opened = std::make_unique<Decoder>();
        if (!opened->open(path, _info.index))
            return nullptr;
        if (position > 0)
            opened->seek(position);
        _decoder = std::move(opened);
        return _decoder.get();
    }

    // The size of the allocator's buffers: what the samples of a kept stream were cut to.
    static LONG bufferSize(IMemAllocator* allocator)
    {
        ALLOCATOR_PROPERTIES props{};
        allocator->GetProperties(&props);
        return props.cbBuffer;
    }

    // A sound stream from the top sends what is kept of the stream and keeps what follows. Returns where
    // decoding takes over (stream time), or -1 when nothing is left to decode (the stream was kept
    // whole, or the pin is stopping).
    REFERENCE_TIME sendKept(const std::string& path, REFERENCE_TIME position, IMemInputPin* input,
                            IMemAllocator* allocator)
    {
        if (position != 0)
            return position;
        const LONG buffer = bufferSize(allocator);
        if (!_delivered.holdsStart(path, buffer)) {
            _delivered.begin(path, buffer);
            return 0;
        }
        if (!_delivered.send(input, allocator, _quit) || _quit || _delivered.complete())
            return -1;
        _delivered.resume();
        return _delivered.keptEnd();
    }

    // A picture stream from the top goes through the kept samples: what is kept is sent from
    // memory, and each picture past it is decoded into the store, then sent. While the renderer
    // holds every buffer the worker decodes ahead into the store, and once a stop has returned it
    // goes on to the end, so that a movie the game stops and starts again, at a different place
    // each time, is decoded once. Past the budget, and from anywhere but the top, the stream is
    // decoded straight into the buffers.
    void streamVideo(const std::string& path, REFERENCE_TIME position, IMemInputPin* input, IMemAllocator* allocator)
    {
        REFERENCE_TIME from = position;
        if (position == 0) {
            const LONG buffer = bufferSize(allocator);
            if (_delivered.holdsStart(path, buffer)) {
                _delivered.resume();
            } else {
                _delivered.begin(path, buffer);
                _afterKept = false;
            }
            if (_delivered.complete() || _delivered.recording())
                from = sendKeptPictures(input, allocator);
        }
        if (from >= 0)
            decodePictures(path, position, from, input, allocator);
    }

    // Sends the kept pictures, decoding each one past them into the store when it is wanted or
    // while no buffer is free. Returns the stream time where decoding straight into the buffers
    // takes over (the store is full), or -1 when the stream is done: sent whole, stopped or failed.
    REFERENCE_TIME sendKeptPictures(IMemInputPin* input, IMemAllocator* allocator)
    {
        std::size_t next = 0;
        while (!_quit) {
            if (next == _delivered.count()) {
                if (_delivered.complete())
                    return -1;
                const Ahead a = decodeAhead();
                if (a == Ahead::kFull)
                    return _delivered.keptEnd();
                if (a == Ahead::kFailed)
                    return -1;
                continue;
            }
            IMediaSample* sample = nullptr;
            if (FAILED(takeBuffer(allocator, &sample)))
                break;
            _delivered.fill(next++, sample);
            input->Receive(sample);
            sample->Release();
        }
        if (_quit)
            _keepRest = _delivered.recording(); // the worker keeps the rest once the stop has returned
        else
            _delivered.finish(false);
        return -1;
    }

    // A buffer for the next sample; while the renderer holds every one, the pictures after the
    // kept ones are decoded into the store.
    HRESULT takeBuffer(IMemAllocator* allocator, IMediaSample** sample)
    {
        for (;;) {
            const HRESULT hr = allocator->GetBuffer(sample, nullptr, nullptr, AM_GBF_NOWAIT);
            if (hr != VFW_E_TIMEOUT)
                return hr;
            if (_quit || decodeAhead() != Ahead::kMore)
                return allocator->GetBuffer(sample, nullptr, nullptr, 0);
        }
    }

    enum class Ahead { kMore, kEnded, kFull, kFailed };
    // Decodes the picture after the kept ones into the store: kMore when one was kept, kEnded at
    // the stream's end (the store now holds it whole), kFull when nothing more is kept (past the
    // budget), kFailed when the file cannot be read on.
    Ahead decodeAhead()
    {
        if (!_delivered.recording())
            return _delivered.complete() ? Ahead::kEnded : Ahead::kFull;
        if (!_delivered.makeRoom(std::size_t(pictureLength())))
            return Ahead::kFull;
        if (!_afterKept) {
            if (decoderAt(_delivered.path(), _delivered.keptEnd()) == nullptr) {
                _delivered.finish(false);
                return Ahead::kFailed;
            }
            _afterKept = true;
        }
        Decoder& d = *_decoder;
        for (;;) {
            if (!d.next()) {
                _delivered.finish(true);
                return Ahead::kEnded;
            }
            const REFERENCE_TIME start = d.frameTime();
            if (start + _info.frameDuration <= _delivered.keptEnd()) {
                av_frame_unref(d.frame); // decoded on the way to the seek point
                continue;
            }
            if (!prepareScaler(d)) {
                av_frame_unref(d.frame);
                _delivered.finish(false);
                return Ahead::kFailed;
            }
            if (_picture.size() < std::size_t(pictureLength()))
                _picture.resize(std::size_t(pictureLength()));
            const int length = convertPicture(d, _picture.data());
            av_frame_unref(d.frame);
            _delivered.add(_picture.data(), std::size_t(length), start, start + _info.frameDuration);
            return Ahead::kMore;
        }
    }

    // Decodes from the stream time from into the buffers (stream times counted from position).
    void decodePictures(const std::string& path, REFERENCE_TIME position, REFERENCE_TIME from, IMemInputPin* input,
                        IMemAllocator* allocator)
    {
        Decoder* decoder = decoderAt(path, from);
        if (decoder == nullptr)
            return;
        Decoder& d = *decoder;
        while (!_quit && d.next()) {
            REFERENCE_TIME start = d.frameTime();
            if (start + _info.frameDuration <= from) {
                av_frame_unref(d.frame);
                continue; // decoded on the way to the seek point
            }
            IMediaSample* sample = nullptr;
            if (!prepareScaler(d) || FAILED(allocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
                av_frame_unref(d.frame);
                break;
            }
            BYTE* data = nullptr;
            sample->GetPointer(&data);
            sample->SetActualDataLength(convertPicture(d, data));
            REFERENCE_TIME s = start - position, e = s + _info.frameDuration;
            sample->SetTime(&s, &e);
            av_frame_unref(d.frame);
            input->Receive(sample);
            sample->Release();
        }
        _delivered.finish(false); // lets go of what was kept of a stream past the budget
    }

    // The scaler for the decoded picture, to the connected format at the stream's size.
    bool prepareScaler(const Decoder& d)
    {
        _sws = sws_getCachedContext(_sws, d.frame->width, d.frame->height, AVPixelFormat(d.frame->format),
                                    _info.width, _info.height, _yuy2 ? AV_PIX_FMT_YUYV422 : AV_PIX_FMT_YUV420P,
                                    SWS_POINT, nullptr, nullptr, nullptr);
        return _sws != nullptr;
    }

    // Writes the decoded picture in the connected format; returns its length in bytes.
    int convertPicture(const Decoder& d, BYTE* data)
    {
        const int w = _info.width, h = _info.height;
        std::uint8_t* planes[3];
        int strides[3];
        if (_yuy2) {
            planes[0] = data;
            strides[0] = w * 2;
            planes[1] = planes[2] = nullptr;
            strides[1] = strides[2] = 0;
        } else {
            // YV12: Y, then V, then U.
            planes[0] = data;
            planes[2] = data + w * h;
            planes[1] = planes[2] + (w / 2) * (h / 2);
            strides[0] = w;
            strides[1] = strides[2] = w / 2;
        }
        sws_scale(_sws, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, strides);
        return pictureLength();
    }
    int pictureLength() const
    {
        const int w = _info.width, h = _info.height;
        return _yuy2 ? w * h * 2 : w * h + (w * h) / 2;
    }

    // A stop that came once the last sample was sent (a player stops at the movie's end time, which
    // can come before the worker has looked for the frame after the last) leaves the stream whole.
    static bool atTheEnd(Decoder& d)
    {
        if (!d.next())
            return true;
        av_frame_unref(d.frame);
        return false;
    }

    void streamAudio(const std::string& path, REFERENCE_TIME position, IMemInputPin* input, IMemAllocator* allocator)
    {
        const REFERENCE_TIME from = sendKept(path, position, input, allocator);
        if (from < 0)
            return;
        const Decoder* kept = _decoder.get();
        Decoder* decoder = decoderAt(path, from);
        if (decoder == nullptr)
            return;
        Decoder& d = *decoder;
        const int channels = _info.channels, rate = _info.rate;
        if (_swr != nullptr && (decoder != kept || swr_get_delay(_swr, std::int64_t(rate) * 1000) > 0))
            swr_free(&_swr); // made for another decoder, or holding the last stream's samples
        if (_swr == nullptr) {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, channels);
            if (swr_alloc_set_opts2(&_swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &d.codec->ch_layout,
                                    d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr) < 0 ||
                swr_init(_swr) < 0) {
                swr_free(&_swr);
                return;
            }
        }
        SwrContext* swr = _swr;
        const int frameBytes = channels * 2;
        std::vector<std::uint8_t>& pending = _pending; // converted PCM not yet sent
        pending.clear();
        REFERENCE_TIME pendingStart = -1;   // stream time of pending[0]
        std::vector<std::uint8_t>& converted = _converted;
        bool ended = false, whole = true;
        while (!_quit) {
            ALLOCATOR_PROPERTIES props{};
            allocator->GetProperties(&props);
            const std::size_t chunk = std::size_t(std::max<LONG>(props.cbBuffer / frameBytes, 1)) * frameBytes;
            while (!ended && pending.size() < chunk) {
                if (!d.next()) {
                    ended = true;
                    break;
                }
                REFERENCE_TIME t = d.frameTime();
                int outCount = swr_get_out_samples(swr, d.frame->nb_samples);
                converted.resize(std::size_t(std::max(outCount, 0)) * frameBytes);
                std::uint8_t* out = converted.data();
                int got = swr_convert(swr, &out, outCount, const_cast<const std::uint8_t**>(d.frame->extended_data),
                                      d.frame->nb_samples);
                av_frame_unref(d.frame);
                if (got <= 0)
                    continue;
                std::size_t bytes = std::size_t(got) * frameBytes;
                std::size_t skip = 0;
                if (t < from) { // decoded on the way to the seek point
                    std::int64_t frames = (from - t) * rate / 10000000;
                    skip = std::min<std::size_t>(bytes, std::size_t(frames) * frameBytes);
                    t = from;
                }
                if (pending.empty())
                    pendingStart = t - position;
                pending.insert(pending.end(), converted.begin() + skip, converted.begin() + bytes);
            }
            if (pending.empty())
                break;
            IMediaSample* sample = nullptr;
            if (FAILED(allocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
                whole = false;
                break;
            }
            BYTE* data = nullptr;
            sample->GetPointer(&data);
            std::size_t n = std::min(chunk, pending.size());
            std::memcpy(data, pending.data(), n);
            sample->SetActualDataLength(LONG(n));
            REFERENCE_TIME s = pendingStart, e = s + REFERENCE_TIME(n / frameBytes) * 10000000 / rate;
            sample->SetTime(&s, &e);
            pending.erase(pending.begin(), pending.begin() + n);
            pendingStart = e;
            _delivered.add(data, n, s, e);
            input->Receive(sample);
            sample->Release();
        }
        _delivered.finish(whole && (!_quit || (pending.empty() && (ended || atTheEnd(d)))));
    }

    SourceFilter* _filter;
    StreamInfo _info;
    std::vector<AM_MEDIA_TYPE> _types;
    std::mutex _lock;
    IPin* _peer = nullptr;
    IMemInputPin* _input = nullptr;
    IMemAllocator* _allocator = nullptr;
    AM_MEDIA_TYPE _connected{};
    bool _yuy2 = false;
    // Kept from one stream to the next (only the worker touches them), so that the movie started
    // again opens and makes nothing: the file's decoder, the picture scaler or the sound
    // converter, and the sound's buffers.
    std::unique_ptr<Decoder> _decoder;
    SwsContext* _sws = nullptr;
    SwrContext* _swr = nullptr;
    std::vector<std::uint8_t> _pending, _converted;
    DeliveredStream _delivered; // the last whole stream from the top, for a start again
    std::vector<std::uint8_t> _picture; // one converted picture on its way into the store
    bool _keepRest = false;  // a stopped picture stream from the top is still being kept
    bool _afterKept = false; // the decoder's next picture is the one after the kept ones
    void work()
    {
        std::unique_lock<std::mutex> guard(_lock);
        for (;;) {
            _wake.wait(guard, [this] { return _jobPending || _exit; });
            if (!_jobPending)
                return;
            const Job job = _job;
            _jobPending = false;
            _streaming = true;
            guard.unlock();
            streamThreadRuns();
            if (_info.video)
                streamVideo(*job.path, job.position, job.input, job.allocator);
            else
                streamAudio(*job.path, job.position, job.input, job.allocator);
            if (!_quit)
                job.peer->EndOfStream();
            job.allocator->Release();
            job.input->Release();
            job.peer->Release();
            guard.lock();
            _streaming = false;
            _idle.notify_all();
            // The stop has returned; the rest of a stopped stream is kept until a start or the pin's
            // end cuts it short (what is kept stays, and a start from the top decodes past it). It
            // counts as streaming for waitForStreams, so a test sees it done.
            while (_keepRest && !_jobPending && !_exit) {
                guard.unlock();
                const bool more = decodeAhead() == Ahead::kMore;
                guard.lock();
                _keepRest = _keepRest && more;
            }
            if (_keepRest) {
                _keepRest = false;
                _delivered.finish(false);
            }
            guard.unlock();
            streamThreadEnded();
            guard.lock();
        }
    }

    // One stream's start: the filter's path (it outlives its pins) and the references the
    // stream holds while it runs.
    struct Job {
        const std::string* path = nullptr;
        REFERENCE_TIME position = 0;
        IPin* peer = nullptr;
        IMemInputPin* input = nullptr;
        IMemAllocator* allocator = nullptr;
    };

    std::atomic<bool> _quit{false};
    std::thread _worker;
    std::condition_variable _wake, _idle;
    Job _job;
    bool _jobPending = false; // a start the worker has not taken yet
    bool _streaming = false;  // the worker is inside a stream
    bool _streamStarted = false; // started and not stopped since (a stream that ended stays started)
    bool _exit = false;
};

class PinList final : public ComObject<IEnumPins, IID_IEnumPins> {
public:
    PinList(std::vector<IPin*> pins) : _pins(std::move(pins))
    {
        for (IPin* p : _pins)
            p->AddRef();
    }
    ~PinList()
    {
        for (IPin* p : _pins)
            p->Release();
    }
    HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) override
    {
        if (pins == nullptr || count == 0 || (count > 1 && fetched == nullptr))
            return E_POINTER;
        ULONG n = 0;
        while (n < count && _position < _pins.size()) {
            pins[n] = _pins[_position++];
            pins[n]->AddRef();
            ++n;
        }
        if (fetched != nullptr)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        _position += count;
        return _position <= _pins.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        _position = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumPins**) override { return E_NOTIMPL; }

private:
    std::vector<IPin*> _pins;
    std::size_t _position = 0;
};

class SourceFilter final : public FilterBase {
public:
    SourceFilter(std::string path) : FilterBase(kSourceClassId), _path(std::move(path)) {}
    ~SourceFilter()
    {
        for (OutputPin* p : _pins) {
            p->endWorker();
            p->Disconnect();
            delete p;
        }
    }

    bool open(HRESULT* result)
    {
        // Failures reach the graph as results; FFmpeg's own complaints stay quiet.
        static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
        (void)quiet;
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, _path.c_str(), nullptr, nullptr) < 0) {
            *result = HRESULT(0x80070002u); // file not found or unreadable
            return false;
        }
        if (avformat_find_stream_info(format, nullptr) < 0) {
            avformat_close_input(&format);
            *result = VFW_E_UNSUPPORTED_STREAM;
            return false;
        }
        if (format->duration != AV_NOPTS_VALUE)
            _duration = toReference(format->duration, AVRational{1, AV_TIME_BASE});
        int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (video >= 0) {
            const AVStream* s = format->streams[video];
            StreamInfo info;
            info.video = true;
            info.index = video;
            info.width = s->codecpar->width;
            info.height = s->codecpar->height;
            info.aspect = s->codecpar->sample_aspect_ratio;
            AVRational fr = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
            if (fr.num > 0 && fr.den > 0)
                info.frameDuration = av_rescale(10000000, fr.den, fr.num);
            _pins.push_back(new OutputPin(this, info));
        }
        if (audio >= 0) {
            const AVStream* s = format->streams[audio];
            StreamInfo info;
            info.index = audio;
            int ch = s->codecpar->ch_layout.nb_channels;
            info.channels = ch == 1 || ch == 2 || ch == 6 ? ch : 2;
            info.rate = std::clamp(s->codecpar->sample_rate, 8000, 96000);
            _pins.push_back(new OutputPin(this, info));
        }
        avformat_close_input(&format);
        if (_pins.empty()) {
            *result = VFW_E_UNSUPPORTED_STREAM;
            return false;
        }
        *result = S_OK;
        return true;
    }

    HRESULT Stop() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        for (OutputPin* p : _pins)
            p->stopStreaming(false);
        _state = State_Stopped;
        return S_OK;
    }
    HRESULT Pause() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_state == State_Stopped)
            for (OutputPin* p : _pins)
                p->startStreaming(_path, _position);
        _state = State_Paused;
        return S_OK;
    }
    HRESULT Run(REFERENCE_TIME) override
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_state == State_Stopped)
            for (OutputPin* p : _pins)
                p->startStreaming(_path, _position);
        _state = State_Running;
        return S_OK;
    }
    HRESULT EnumPins(IEnumPins** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = new PinList(std::vector<IPin*>(_pins.begin(), _pins.end()));
        return S_OK;
    }
    HRESULT FindPin(LPCWSTR id, IPin** pin) override
    {
        if (id == nullptr || pin == nullptr)
            return E_POINTER;
        for (OutputPin* p : _pins) {
            LPWSTR name = nullptr;
            p->QueryId(&name);
            bool same = name != nullptr && std::u16string(name) == id;
            CoTaskMemFree(name);
            if (same) {
                *pin = p;
                p->AddRef();
                return S_OK;
            }
        }
        *pin = nullptr;
        return VFW_E_NOT_FOUND;
    }

    REFERENCE_TIME duration() const { return _duration; }
    void seek(REFERENCE_TIME position)
    {
        std::lock_guard<std::mutex> guard(_lock);
        _position = std::clamp<REFERENCE_TIME>(position, 0, std::max<REFERENCE_TIME>(_duration, 0));
        if (_state == State_Stopped)
            return;
        for (OutputPin* p : _pins)
            p->stopStreaming(true);
        for (OutputPin* p : _pins)
            p->startStreaming(_path, _position);
    }

private:
    std::string _path;
    std::vector<OutputPin*> _pins;
    REFERENCE_TIME _duration = 0;
    REFERENCE_TIME _position = 0;
};

// The pins live and die with their filter and count on it.
HRESULT OutputPin::QueryInterface(const GUID& iid, void** out)
{
    return answerInterface(static_cast<IPin*>(this), IID_IPin, iid, out);
}
ULONG OutputPin::AddRef() { return _filter->AddRef(); }
ULONG OutputPin::Release() { return _filter->Release(); }
HRESULT OutputPin::QueryPinInfo(PIN_INFO* info)
{
    return fillPinInfo(info, _filter, PINDIR_OUTPUT, _info.video ? kVideoPinName : kAudioPinName);
}

SourceFilter* createSourceFilter(const WCHAR* path, HRESULT* result)
{
    auto* source = new SourceFilter(toUtf8(path));
    if (!source->open(result)) {
        source->Release();
        return nullptr;
    }
    return source;
}

IBaseFilter* asFilter(SourceFilter* source) { return source; }
IEnumPins* createPinList(std::vector<IPin*> pins) { return new PinList(std::move(pins)); }
REFERENCE_TIME sourceDuration(SourceFilter* source) { return source->duration(); }
void sourceSeek(SourceFilter* source, REFERENCE_TIME position) { source->seek(position); }

} // namespace dshow
