// The media types, interfaces and classes of the media stand-in, and media-type memory.
#include "dshow/DShow.h"

// Media types carry their FourCC (or format tag) in the first word of the common media-type GUID.
#define MEDIA_GUID(name, word) const GUID name = {word, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}}
MEDIA_GUID(MEDIATYPE_Video, 0x73646976u);
MEDIA_GUID(MEDIATYPE_Audio, 0x73647561u);
MEDIA_GUID(MEDIASUBTYPE_YV12, 0x32315659u);
MEDIA_GUID(MEDIASUBTYPE_YUY2, 0x32595559u);
MEDIA_GUID(MEDIASUBTYPE_PCM, 0x00000001u);
MEDIA_GUID(KSDATAFORMAT_SUBTYPE_PCM, 0x00000001u);
#undef MEDIA_GUID

const GUID FORMAT_VideoInfo = {0x05589F80u, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
const GUID FORMAT_VideoInfo2 = {0xF72A76A0u, 0xEB0A, 0x11D0, {0xAC, 0xE4, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};
const GUID FORMAT_WaveFormatEx = {0x05589F81u, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
const GUID TIME_FORMAT_MEDIA_TIME = {0x7B785574u, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};

const GUID IID_IUnknown = {0x00000000u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Interface and class ids of this stand-in: one family, numbered.
#define OWN_GUID(name, n) const GUID name = {0x6D730000u + (n), 0x6473, 0x686F, {0x77, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}}
OWN_GUID(IID_IPersist, 1);
OWN_GUID(IID_IMediaFilter, 2);
OWN_GUID(IID_IBaseFilter, 3);
OWN_GUID(IID_IPin, 4);
OWN_GUID(IID_IEnumPins, 5);
OWN_GUID(IID_IMemInputPin, 6);
OWN_GUID(IID_IMemAllocator, 7);
OWN_GUID(IID_IMediaSample, 8);
OWN_GUID(IID_IMediaSeeking, 9);
OWN_GUID(IID_IQualityControl, 10);
OWN_GUID(IID_IReferenceClock, 11);
OWN_GUID(IID_IFilterGraph, 12);
OWN_GUID(IID_IGraphBuilder, 13);
OWN_GUID(IID_IFilterGraph2, 14);
OWN_GUID(IID_IMediaControl, 15);
OWN_GUID(IID_IMediaPosition, 16);
OWN_GUID(IID_IMediaEventEx, 17);
OWN_GUID(IID_IMediaEventSink, 18);
OWN_GUID(IID_IBasicAudio, 19);
OWN_GUID(CLSID_FilterGraph, 0x100);
OWN_GUID(CLSID_DSoundRender, 0x101);
#undef OWN_GUID

void FreeMediaType(AM_MEDIA_TYPE& type)
{
    CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    type.pUnk = nullptr;
}
