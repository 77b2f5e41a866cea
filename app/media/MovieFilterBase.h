// What the player's two renderer filters share: COM plumbing, the input pin, seeking pass-through, the pin enumerator.
#pragma once

#include <atomic>

#include "basalt/Platform.h"
#include "dshow/ComObject.h"
#include "dshow/DShow.h"
#include "win32/Sync.h"

namespace MoviePlayer {

// Holds a critical section for a scope.
class ScopedLock {
public:
    explicit ScopedLock(CRITICAL_SECTION* section) : _section(section) { EnterCriticalSection(section); }
    ~ScopedLock() { LeaveCriticalSection(_section); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CRITICAL_SECTION* _section;
};

// An IEnumPins over the one pin of a filter.
class EnumPin1 final : public dshow::ComObject<IEnumPins, IID_IEnumPins>, public ore::Platform {
public:
    explicit EnumPin1(IPin* pin);
    HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumPins** out) override;

private:
    ~EnumPin1() override;
    std::uint32_t _position = 0;
    IPin* _pin;
};

// One object that is the filter, its input pin "In", the pin's input interface and the seeking
// pass-through. The derived renderer supplies the state changes, the type test and what it takes from
// a connection, the allocator terms and the sample path.
class RendererBase : public IBaseFilter, public IPin, public IMemInputPin, public IMediaSeeking, public ore::Platform {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IBaseFilter
    HRESULT GetClassID(GUID* classId) override;
    HRESULT GetState(DWORD milliseconds, FILTER_STATE* state) override;
    HRESULT SetSyncSource(IReferenceClock* clock) override;
    HRESULT GetSyncSource(IReferenceClock** clock) override;
    HRESULT EnumPins(IEnumPins** out) override;
    HRESULT FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT QueryVendorInfo(LPWSTR* info) override;

    // IPin
    HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    // Takes a connection of a type acceptsType passes, then lets the renderer take the type up.
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT Disconnect() override;
    HRESULT ConnectedTo(IPin** pin) override;
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT QueryPinInfo(PIN_INFO* info) override;
    HRESULT QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT QueryId(LPWSTR* id) override;
    HRESULT QueryAccept(const AM_MEDIA_TYPE* type) override; // S_OK for a type acceptsType passes
    HRESULT EnumMediaTypes(IEnumMediaTypes** out) override;
    HRESULT QueryInternalConnections(IPin** pins, ULONG* count) override;
    HRESULT EndOfStream() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IMemInputPin
    HRESULT GetAllocator(IMemAllocator** allocator) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    HRESULT ReceiveCanBlock() override;

    // IMediaSeeking, forwarded to the upstream pin
    HRESULT GetCapabilities(DWORD* capabilities) override;
    HRESULT CheckCapabilities(DWORD* capabilities) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetDuration(LONGLONG* duration) override;
    HRESULT GetStopPosition(LONGLONG* stop) override;
    HRESULT GetCurrentPosition(LONGLONG* current) override;
    HRESULT ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                              const GUID* sourceFormat) override;
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override;
    HRESULT GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(LONGLONG* preroll) override;

    bool isConnected();

protected:
    RendererBase(const WCHAR* filterName, const GUID& classId);
    virtual ~RendererBase();

    // Answers the interfaces beyond the common ones (null for none).
    virtual void* queryExtra(const GUID&) { return nullptr; }
    // The acceptance test of a connection type.
    virtual bool acceptsType(const AM_MEDIA_TYPE* type) = 0;
    // Takes up the type of a connection just made (filter lock held, the connection already held).
    virtual void completeConnection(const AM_MEDIA_TYPE* type) = 0;
    // Called with the filter lock held when the connection goes.
    virtual void teardown() = 0;
    // The sample path, under the filter's sample lock.
    virtual void receiveSample(IMediaSample* sample) = 0;
    virtual CRITICAL_SECTION* sampleLock() = 0;

    // Asks the allocator for `buffers` buffers of at least `minBytes` and no smaller than it has, its
    // alignment and prefix kept; `actual` gets what it gave (filter lock held).
    HRESULT requestBuffers(IMemAllocator* allocator, LONG buffers, LONG minBytes, ALLOCATOR_PROPERTIES* actual);
    // The sample's start and the stream time now; false when the sample has no time or the clock none.
    bool sampleTiming(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* now);
    // Releases what ReceiveConnection took (filter lock held).
    void releaseConnection();

    std::atomic<LONG> _count{0};
    std::atomic<bool> _flushing{false};
    std::atomic<LONG> _state{State_Stopped};
    IReferenceClock* _clock = nullptr;
    IFilterGraph* _graph = nullptr;
    IPin* _connected = nullptr;
    IMediaSeeking* _upstreamSeeking = nullptr;
    AM_MEDIA_TYPE _type{};
    std::atomic<REFERENCE_TIME> _streamStart{0}; // written by Run, read on the streaming and feed threads
    CRITICAL_SECTION _filterLock;

private:
    // Takes the connection (filter lock held): the type is copied, the pin and its seeking are held.
    HRESULT acceptConnection(IPin* connector, const AM_MEDIA_TYPE* type);
    template <class F>
    HRESULT forward(F call);
    const WCHAR* _name;
    GUID _classId;
};

} // namespace MoviePlayer
