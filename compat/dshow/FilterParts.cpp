// Filter and pin records, pin ids and media-type copies shared by every filter.
#include "dshow/FilterParts.h"

#include <cstring>
#include <string>

namespace dshow {

HRESULT fillFilterInfo(FILTER_INFO* info, const WCHAR* name, IFilterGraph* graph)
{
    if (info == nullptr)
        return E_POINTER;
    // `copy` writes no terminator, so the zeroing supplies it: a 200-character name leaves 127
    // characters followed by a zero.
    std::memset(info->achName, 0, sizeof(info->achName));
    std::u16string(name).copy(info->achName, 127);
    info->pGraph = graph;
    if (graph != nullptr)
        graph->AddRef();
    return S_OK;
}

HRESULT fillPinInfo(PIN_INFO* info, IBaseFilter* filter, PIN_DIRECTION direction, const WCHAR* name)
{
    if (info == nullptr)
        return E_POINTER;
    // The caller must release `pFilter` when done with the record; `filter` itself must not be
    // null.
    info->pFilter = filter;
    filter->AddRef();
    info->dir = direction;
    std::memset(info->achName, 0, sizeof(info->achName));
    std::u16string(name).copy(info->achName, 127);
    return S_OK;
}

HRESULT handOutPeer(IPin* peer, IPin** pin)
{
    if (pin == nullptr)
        return E_POINTER;
    *pin = peer;
    // An unconnected pin still has its out pointer set to null before the failure is returned, so
    // the caller never reads a stale peer.
    if (peer == nullptr)
        return VFW_E_NOT_CONNECTED;
    peer->AddRef();
    return S_OK;
}

HRESULT copyPinId(LPWSTR* id, const WCHAR* name)
{
    if (id == nullptr)
        return E_POINTER;
    // The terminator is counted in: a three-character id takes (3 + 1) * 2 = 8 bytes.
    const std::size_t bytes = (std::char_traits<WCHAR>::length(name) + 1) * sizeof(WCHAR);
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*id == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(*id, name, bytes);
    return S_OK;
}

bool copyMediaType(AM_MEDIA_TYPE& to, const AM_MEDIA_TYPE& from)
{
    to = from;
    // The plain assignment also copied the source's pointers. Clearing them before allocating
    // means that a failed copy leaves `to` without a format block it does not own, and `pUnk`,
    // which gained no reference, is not carried over.
    to.pUnk = nullptr;
    to.pbFormat = nullptr;
    to.cbFormat = 0;
    if (from.cbFormat != 0 && from.pbFormat != nullptr) {
        to.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(from.cbFormat));
        if (to.pbFormat == nullptr)
            return false;
        std::memcpy(to.pbFormat, from.pbFormat, from.cbFormat);
        to.cbFormat = from.cbFormat;
    }
    return true;
}

} // namespace dshow
