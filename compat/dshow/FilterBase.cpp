// Class id, state, clock, graph and name of the stand-in's own filters.
#include "dshow/FilterBase_c.h"

#include "dshow/ComObject.h"
#include "dshow/FilterParts.h"

namespace dshow {

FilterBase::~FilterBase()
{
    // The clock is the one reference this class owns itself; `_graph` is only a borrowed pointer
    // and gets no Release here.
    if (_clock != nullptr)
        _clock->Release();
}

HRESULT FilterBase::QueryInterface(const GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    // These four interfaces lie on one inheritance chain, so a single pointer serves them all, and
    // IUnknown gives the same address each time.
    if (iid == IID_IUnknown || iid == IID_IPersist || iid == IID_IMediaFilter || iid == IID_IBaseFilter)
        *out = static_cast<IBaseFilter*>(this);
    else
        *out = queryExtra(iid);
    if (*out == nullptr)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG FilterBase::AddRef() { return ++_count; }

ULONG FilterBase::Release()
{
    // The new count is kept in a local because the object, `_count` included, is gone once `delete
    // this` has run.
    ULONG n = --_count;
    if (n == 0)
        delete this;
    return n;
}

HRESULT FilterBase::GetClassID(GUID* classId)
{
    if (classId == nullptr)
        return E_POINTER;
    *classId = _classId;
    return S_OK;
}

// The time-out is ignored: the answer is whatever `_state` holds at this moment, with no wait for
// a change to finish.
HRESULT FilterBase::GetState(DWORD, FILTER_STATE* state)
{
    if (state == nullptr)
        return E_POINTER;
    *state = _state;
    return S_OK;
}

HRESULT FilterBase::SetSyncSource(IReferenceClock* clock)
{
    std::lock_guard<std::mutex> guard(_lock);
    replaceHeld(_clock, clock);
    return S_OK;
}

HRESULT FilterBase::GetSyncSource(IReferenceClock** clock)
{
    if (clock == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(_lock);
    handOut(_clock, clock);
    return S_OK;
}

HRESULT FilterBase::QueryFilterInfo(FILTER_INFO* info) { return fillFilterInfo(info, _name.c_str(), _graph); }

HRESULT FilterBase::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    _graph = graph;
    // A graph letting the filter go passes null for both arguments; a u16string cannot be built
    // from null, so the name becomes empty.
    _name = name != nullptr ? name : u"";
    return S_OK;
}

HRESULT FilterBase::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

} // namespace dshow
