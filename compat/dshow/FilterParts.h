// Answers every filter and pin gives alike: filter and pin records, pin ids, media-type copies.
#pragma once

#include "dshow/DShow.h"

namespace dshow {

// Fills the record with the name (cut to 127 characters) and the graph, which gains a reference.
HRESULT fillFilterInfo(FILTER_INFO* info, const WCHAR* name, IFilterGraph* graph);
// Fills the record with the owning filter, which gains a reference, the direction and the name.
HRESULT fillPinInfo(PIN_INFO* info, IBaseFilter* filter, PIN_DIRECTION direction, const WCHAR* name);
// Answers IPin::ConnectedTo from the peer the pin holds (null when it is not connected).
HRESULT handOutPeer(IPin* peer, IPin** pin);
// A copy of the pin id in COM task memory.
HRESULT copyPinId(LPWSTR* id, const WCHAR* name);

// Copies a media type, format block included (COM task memory); false when the block cannot be allocated.
bool copyMediaType(AM_MEDIA_TYPE& to, const AM_MEDIA_TYPE& from);

} // namespace dshow
