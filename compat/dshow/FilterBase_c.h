// The part of IBaseFilter the stand-in's own filters share: class id, state, clock, graph and name.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "dshow/DShow.h"

namespace dshow {

// Counts references from 1 and answers IUnknown and the filter interfaces; the derived filter answers the
// rest through queryExtra and supplies the state changes and its pins, changing `_state` under `_lock`.
class FilterBase : public IBaseFilter {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetClassID(GUID* classId) override;
    HRESULT GetState(DWORD milliseconds, FILTER_STATE* state) override;
    HRESULT SetSyncSource(IReferenceClock* clock) override;
    HRESULT GetSyncSource(IReferenceClock** clock) override;
    HRESULT QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT QueryVendorInfo(LPWSTR* info) override;

protected:
    explicit FilterBase(const GUID& classId) : _classId(classId) {}
    virtual ~FilterBase(); // lets the clock go

    // The interfaces beyond the filter's own (null for none).
    virtual void* queryExtra(const GUID&) { return nullptr; }

    std::mutex _lock;
    FILTER_STATE _state = State_Stopped;
    IReferenceClock* _clock = nullptr;
    IFilterGraph* _graph = nullptr; // not held: the graph holds the filter
    std::u16string _name;

private:
    std::atomic<ULONG> _count{1};
    GUID _classId;
};

} // namespace dshow
