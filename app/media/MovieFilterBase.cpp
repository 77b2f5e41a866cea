// COM plumbing, the input pin "In", the seeking pass-through and the one-pin enumerator of the renderer filters.
#include "media/MovieFilterBase.h"

#include <algorithm>
#include <string>

#include "dshow/FilterParts.h"

namespace MoviePlayer {

namespace {
// Serves a DirectShow renderer as one COM object that is filter, input pin, sample input and
// seeking interface at once, so a single reference count covers them all. An upstream pin connects
// through ReceiveConnection, which tests the type, stores a copy and lets the derived renderer
// take it up; samples then enter through Receive and go to receiveSample. Connection, graph and
// clock change under the filter lock, while samples run under the lock that sampleLock returns.
// Seeking calls go to the upstream pin's interface fetched at connection time. Disconnect, a new
// connection and the last Release all run teardown.
const WCHAR kPinName[] = u"In";
} // namespace

// ---- EnumPin1 ----

EnumPin1::EnumPin1(IPin* pin) : _pin(pin) { _pin->AddRef(); }
EnumPin1::~EnumPin1() { _pin->Release(); }

HRESULT EnumPin1::Next(ULONG count, IPin** pins, ULONG* fetched)
{
    // A null fetched is accepted for a request of one pin, where S_OK alone tells the caller what
    // it got.
    if (count == 0 || pins == nullptr || (count > 1 && fetched == nullptr))
        return E_POINTER;
    if (_position == 0) {
        pins[0] = _pin;
        // This reference belongs to the caller; the enumerator keeps its own until its destructor.
        _pin->AddRef();
        ++_position;
        if (fetched != nullptr)
            *fetched = 1;
        return S_OK;
    }
    if (fetched != nullptr)
        *fetched = 0;
    return S_FALSE;
}

HRESULT EnumPin1::Skip(ULONG count)
{
    // The position may run past the single pin: after Skip(1) on a fresh enumerator it is 1, so
    // Next answers S_FALSE until Reset.
    _position += count;
    return S_OK;
}

HRESULT EnumPin1::Reset()
{
    _position = 0;
    return S_OK;
}

HRESULT EnumPin1::Clone(IEnumPins**) { return E_NOTIMPL; }

// ---- RendererBase ----

RendererBase::RendererBase(const WCHAR* filterName, const GUID& classId) : _name(filterName), _classId(classId)
{
    InitializeCriticalSection(&_filterLock);
}

RendererBase::~RendererBase() { DeleteCriticalSection(&_filterLock); }

HRESULT RendererBase::QueryInterface(const GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    void* p = nullptr;
    // Each interface is a separate base with its own address, so the cast must name the base
    // before the pointer becomes void*. IUnknown is answered through IBaseFilter every time,
    // because COM compares IUnknown pointers to tell whether two interfaces are the same object.
    if (iid == IID_IUnknown || iid == IID_IPersist || iid == IID_IMediaFilter || iid == IID_IBaseFilter)
        p = static_cast<IBaseFilter*>(this);
    else if (iid == IID_IPin)
        p = static_cast<IPin*>(this);
    else if (iid == IID_IMemInputPin)
        p = static_cast<IMemInputPin*>(this);
    else if (iid == IID_IMediaSeeking)
        p = static_cast<IMediaSeeking*>(this);
    else
        p = queryExtra(iid);
    *out = p;
    // The out pointer is already null here, as COM requires of a failed query.
    if (p == nullptr)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// The count starts at 0, not 1, so whoever creates the filter must take the first reference; a
// Release without it would give -1 and never reach the delete.
ULONG RendererBase::AddRef() { return ULONG(++_count); }

ULONG RendererBase::Release()
{
    LONG n = --_count;
    if (n == 0) {
        // Teardown is virtual and has to run while the derived renderer still exists, so it is
        // called here and not from the base destructor. The lock is left before the delete because
        // the destructor destroys it.
        EnterCriticalSection(&_filterLock);
        teardown();
        LeaveCriticalSection(&_filterLock);
        delete this;
    }
    return ULONG(n);
}

HRESULT RendererBase::GetClassID(GUID* classId)
{
    if (classId == nullptr)
        return E_POINTER;
    *classId = _classId;
    return S_OK;
}

HRESULT RendererBase::GetState(DWORD, FILTER_STATE* state)
{
    // The state is atomic and is answered at once without the filter lock; the timeout is not
    // used.
    if (state == nullptr)
        return E_POINTER;
    *state = FILTER_STATE(_state.load());
    return S_OK;
}

HRESULT RendererBase::SetSyncSource(IReferenceClock* clock)
{
    ScopedLock lock(&_filterLock);
    dshow::replaceHeld(_clock, clock);
    return S_OK;
}

HRESULT RendererBase::GetSyncSource(IReferenceClock** clock)
{
    if (clock == nullptr)
        return E_POINTER;
    ScopedLock lock(&_filterLock);
    dshow::handOut(_clock, clock);
    return S_OK;
}

HRESULT RendererBase::EnumPins(IEnumPins** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = new EnumPin1(static_cast<IPin*>(this));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT RendererBase::FindPin(LPCWSTR id, IPin** pin)
{
    if (id == nullptr || pin == nullptr)
        return E_POINTER;
    // Building a string compares the characters; comparing the two pointers would fail for an
    // equal name stored elsewhere.
    if (std::u16string(id) == kPinName) {
        *pin = static_cast<IPin*>(this);
        // The pin is this same object, so the caller's pin reference counts on the filter and
        // keeps the whole of it alive.
        AddRef();
        return S_OK;
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

HRESULT RendererBase::QueryFilterInfo(FILTER_INFO* info) { return dshow::fillFilterInfo(info, _name, _graph); }

HRESULT RendererBase::JoinFilterGraph(IFilterGraph* graph, LPCWSTR)
{
    ScopedLock lock(&_filterLock);
    // A counted reference would form a cycle in which neither object reaches zero. The graph
    // passes null when the filter leaves it.
    _graph = graph; // not held: the graph holds the filter
    return S_OK;
}

HRESULT RendererBase::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

// An input pin does not start connections; the upstream output pin does, through
// ReceiveConnection.
HRESULT RendererBase::Connect(IPin*, const AM_MEDIA_TYPE*) { return VFW_E_NO_TRANSPORT; }

// The refusals come before teardown, so a rejected call leaves the present state untouched. A
// second connection needs a Disconnect first.
HRESULT RendererBase::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    if (connector == nullptr || type == nullptr)
        return E_POINTER;
    ScopedLock lock(&_filterLock);
    if (_connected != nullptr)
        return VFW_E_ALREADY_CONNECTED;
    if (!acceptsType(type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Clears what may be left before acceptConnection overwrites the members. Teardown therefore
    // has to cope with being called when nothing is connected, as it also may be from Release.
    teardown();
    HRESULT hr = acceptConnection(connector, type);
    if (FAILED(hr))
        return hr;
    // This step returns nothing and cannot refuse, so every reason to reject a type belongs in
    // acceptsType.
    completeConnection(type);
    return S_OK;
}

HRESULT RendererBase::Disconnect()
{
    ScopedLock lock(&_filterLock);
    if (_connected == nullptr)
        return S_FALSE;
    teardown();
    return S_OK;
}

HRESULT RendererBase::ConnectedTo(IPin** pin)
{
    if (pin == nullptr)
        return E_POINTER;
    ScopedLock lock(&_filterLock);
    return dshow::handOutPeer(_connected, pin);
}

HRESULT RendererBase::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (type == nullptr)
        return E_POINTER;
    ScopedLock lock(&_filterLock);
    if (_connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    // The caller gets a copy of its own, which stays valid after a teardown frees the stored
    // format block.
    return dshow::copyMediaType(*type, _type) ? S_OK : E_OUTOFMEMORY;
}

HRESULT RendererBase::QueryPinInfo(PIN_INFO* info)
{
    return dshow::fillPinInfo(info, static_cast<IBaseFilter*>(this), PINDIR_INPUT, kPinName);
}

HRESULT RendererBase::QueryDirection(PIN_DIRECTION* direction)
{
    if (direction == nullptr)
        return E_POINTER;
    *direction = PINDIR_INPUT;
    return S_OK;
}

HRESULT RendererBase::QueryId(LPWSTR* id) { return dshow::copyPinId(id, kPinName); }

HRESULT RendererBase::QueryAccept(const AM_MEDIA_TYPE* type) { return acceptsType(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED; }
HRESULT RendererBase::EnumMediaTypes(IEnumMediaTypes**) { return E_NOTIMPL; }
HRESULT RendererBase::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

HRESULT RendererBase::EndOfStream()
{
    // The graph pointer is not counted, so it is read under the same lock that JoinFilterGraph
    // writes it under. A filter outside a graph notifies nobody and still returns S_OK.
    ScopedLock lock(&_filterLock);
    IMediaEventSink* sink = nullptr;
    if (_graph != nullptr && SUCCEEDED(_graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink)))) {
        sink->Notify(EC_COMPLETE, LONG_PTR(static_cast<IBaseFilter*>(this)), LONG_PTR(static_cast<IBaseFilter*>(this)));
        sink->Release();
    }
    return S_OK;
}

HRESULT RendererBase::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return S_OK; }

HRESULT RendererBase::GetAllocator(IMemAllocator**) { return VFW_E_NO_ALLOCATOR; }

HRESULT RendererBase::Receive(IMediaSample* sample)
{
    // The filter lock is not taken here; a receiveSample that touches connection members has to
    // allow for that.
    ScopedLock lock(sampleLock());
    receiveSample(sample);
    return S_OK;
}

HRESULT RendererBase::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    // One lock spans the batch, so no other Receive comes between its samples.
    ScopedLock lock(sampleLock());
    for (LONG i = 0; i < count; ++i)
        receiveSample(samples[i]);
    if (processed != nullptr)
        *processed = count;
    return S_OK;
}

// S_OK means that Receive may block, which it can while waiting for the sample lock.
HRESULT RendererBase::ReceiveCanBlock() { return S_OK; }

bool RendererBase::isConnected()
{
    ScopedLock lock(&_filterLock);
    return _connected != nullptr;
}

HRESULT RendererBase::acceptConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    AM_MEDIA_TYPE copy;
    // The copy is made first, so running out of memory leaves the pin unconnected with no member
    // changed.
    if (!dshow::copyMediaType(copy, *type))
        return E_OUTOFMEMORY;
    _type = copy;
    _connected = connector;
    _connected->AddRef();
    // A peer without seeking is still a valid connection; the null pointer makes forward answer
    // E_NOTIMPL.
    if (FAILED(connector->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&_upstreamSeeking))))
        _upstreamSeeking = nullptr;
    return S_OK;
}

HRESULT RendererBase::requestBuffers(IMemAllocator* allocator, LONG buffers, LONG minBytes,
                                     ALLOCATOR_PROPERTIES* actual)
{
    if (allocator == nullptr)
        return E_POINTER;
    ALLOCATOR_PROPERTIES have{};
    HRESULT hr = allocator->GetProperties(&have);
    if (FAILED(hr))
        return hr;
    // The size is only ever raised: with 4096 bytes present and 9600 asked it becomes 9600, with
    // 16384 present it stays 16384.
    ALLOCATOR_PROPERTIES want{buffers, std::max(have.cbBuffer, minBytes), have.cbAlign, have.cbPrefix};
    hr = allocator->SetProperties(&want, actual);
    return FAILED(hr) ? hr : S_OK;
}

bool RendererBase::sampleTiming(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* now)
{
    REFERENCE_TIME stop = 0, clock = 0;
    // The order matters: the clock is tested for null before it is called. On false, now is not
    // written, though start may be.
    if (FAILED(sample->GetTime(start, &stop)) || _clock == nullptr || FAILED(_clock->GetTime(&clock)))
        return false;
    *now = clock - _streamStart;
    return true;
}

void RendererBase::releaseConnection()
{
    CoTaskMemFree(_type.pbFormat);
    // Zeroing the type drops the freed pointer, so a second call passes null to CoTaskMemFree,
    // which ignores it.
    _type = AM_MEDIA_TYPE{};
    dshow::releaseAndClear(_upstreamSeeking);
    dshow::releaseAndClear(_connected);
    // The clock goes together with the connection, so sampleTiming answers false until
    // SetSyncSource supplies one again.
    dshow::releaseAndClear(_clock);
}

template <class F>
HRESULT RendererBase::forward(F call)
{
    // The lock is held through the upstream call, so a Disconnect on another thread cannot release
    // the interface while it is in use.
    ScopedLock lock(&_filterLock);
    return _upstreamSeeking != nullptr ? call(_upstreamSeeking) : E_NOTIMPL;
}

HRESULT RendererBase::GetCapabilities(DWORD* c) { return forward([&](IMediaSeeking* s) { return s->GetCapabilities(c); }); }
HRESULT RendererBase::CheckCapabilities(DWORD* c) { return forward([&](IMediaSeeking* s) { return s->CheckCapabilities(c); }); }
HRESULT RendererBase::IsFormatSupported(const GUID* f) { return forward([&](IMediaSeeking* s) { return s->IsFormatSupported(f); }); }
HRESULT RendererBase::QueryPreferredFormat(GUID* f) { return forward([&](IMediaSeeking* s) { return s->QueryPreferredFormat(f); }); }
HRESULT RendererBase::GetTimeFormat(GUID* f) { return forward([&](IMediaSeeking* s) { return s->GetTimeFormat(f); }); }
HRESULT RendererBase::IsUsingTimeFormat(const GUID* f) { return forward([&](IMediaSeeking* s) { return s->IsUsingTimeFormat(f); }); }
HRESULT RendererBase::SetTimeFormat(const GUID* f) { return forward([&](IMediaSeeking* s) { return s->SetTimeFormat(f); }); }
HRESULT RendererBase::GetDuration(LONGLONG* d) { return forward([&](IMediaSeeking* s) { return s->GetDuration(d); }); }
HRESULT RendererBase::GetStopPosition(LONGLONG* p) { return forward([&](IMediaSeeking* s) { return s->GetStopPosition(p); }); }
HRESULT RendererBase::GetCurrentPosition(LONGLONG* p) { return forward([&](IMediaSeeking* s) { return s->GetCurrentPosition(p); }); }
HRESULT RendererBase::ConvertTimeFormat(LONGLONG* t, const GUID* tf, LONGLONG v, const GUID* sf)
{
    return forward([&](IMediaSeeking* s) { return s->ConvertTimeFormat(t, tf, v, sf); });
}
HRESULT RendererBase::SetPositions(LONGLONG* c, DWORD cf, LONGLONG* e, DWORD ef)
{
    return forward([&](IMediaSeeking* s) { return s->SetPositions(c, cf, e, ef); });
}
HRESULT RendererBase::GetPositions(LONGLONG* c, LONGLONG* e) { return forward([&](IMediaSeeking* s) { return s->GetPositions(c, e); }); }
HRESULT RendererBase::GetAvailable(LONGLONG* a, LONGLONG* b) { return forward([&](IMediaSeeking* s) { return s->GetAvailable(a, b); }); }
HRESULT RendererBase::SetRate(double r) { return forward([&](IMediaSeeking* s) { return s->SetRate(r); }); }
HRESULT RendererBase::GetRate(double* r) { return forward([&](IMediaSeeking* s) { return s->GetRate(r); }); }
HRESULT RendererBase::GetPreroll(LONGLONG* p) { return forward([&](IMediaSeeking* s) { return s->GetPreroll(p); }); }

} // namespace MoviePlayer
