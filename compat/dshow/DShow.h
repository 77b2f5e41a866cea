// DirectShow stand-in: filter, pin, allocator, sample, clock and graph interfaces, media types, over FFmpeg.
#pragma once

#include "win32/Com.h"
#include "win32/Guid.h"
#include "win32/HResult.h"
#include "win32/Rect.h"
#include "win32/Types.h"

using REFERENCE_TIME = LONGLONG; // 100-ns units
using REFTIME = double;          // seconds
using OAHWND = LONG_PTR;
using OAFilterState = LONG;
using HEVENT = DWORD_PTR; // an event handle as a word

// Results.
constexpr HRESULT VFW_E_ALREADY_CONNECTED = HRESULT(0x80040204u);
constexpr HRESULT VFW_E_NOT_CONNECTED = HRESULT(0x80040209u);
constexpr HRESULT VFW_E_NO_ALLOCATOR = HRESULT(0x8004020Au);
constexpr HRESULT VFW_E_NOT_FOUND = HRESULT(0x80040216u);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = HRESULT(0x8004022Au);
// SetProperties returns this while the allocator is committed or has samples out.
constexpr HRESULT VFW_E_WRONG_STATE = HRESULT(0x80040227u);
// GetBuffer also returns this to a thread whose wait was ended by Decommit, so a streaming loop
// can meet it in a normal stop.
constexpr HRESULT VFW_E_NOT_COMMITTED = HRESULT(0x80040211u);
// Has two uses here: Commit before any SetProperties, and GetTime on a sample that carries no time
// stamp.
constexpr HRESULT VFW_E_SIZENOTSET = HRESULT(0x80040212u);
constexpr HRESULT VFW_E_CANNOT_RENDER = HRESULT(0x80040218u);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = HRESULT(0x80040265u);
constexpr HRESULT VFW_E_INVALID_DIRECTION = HRESULT(0x80040208u);
// The answer to AM_GBF_NOWAIT when each buffer is in use; the allocator is still committed and a
// later call can succeed.
constexpr HRESULT VFW_E_TIMEOUT = HRESULT(0x8004022Eu);
// GetBuffer's flag: fail with VFW_E_TIMEOUT at once instead of waiting for a free buffer.
constexpr DWORD AM_GBF_NOWAIT = 4;
constexpr HRESULT VFW_E_NO_TRANSPORT = HRESULT(0x80040266u); // an input pin asked to connect outward
// A success code, since its top bit is clear: a test for failure does not catch it, so compare
// with the value itself.
constexpr HRESULT VFW_S_NO_MORE_ITEMS = HRESULT(0x00040103);

// Event codes.
constexpr LONG EC_COMPLETE = 0x01;
constexpr LONG EC_USERABORT = 0x02;
constexpr LONG EC_ERRORABORT = 0x03;

// RenderEx flag: connect only to renderers already in the graph.
constexpr DWORD AM_RENDEREX_RENDERTOEXISTINGRENDERERS = 0x01;

// Seeking capabilities and flags.
constexpr DWORD AM_SEEKING_CanSeekAbsolute = 0x1;
// Capabilities are bits to be combined: absolute seeking, position and duration together are 0x1 |
// 0x8 | 0x100 = 0x109.
constexpr DWORD AM_SEEKING_CanGetCurrentPos = 0x8;
constexpr DWORD AM_SEEKING_CanGetDuration = 0x100;
// The two positioning values are flags for SetPositions, not capabilities, although
// AM_SEEKING_AbsolutePositioning shares the value 0x1 with AM_SEEKING_CanSeekAbsolute.
constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;

// The fixed LONG base gives it the same size as OAFilterState, which carries these numbers in
// IMediaControl::GetState.
enum FILTER_STATE : LONG { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION : LONG { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

// ---- media types ----------------------------------------------------------------------------------------

struct IComUnknown;

// Copying the struct copies only the pointer to the format block, so two plain copies share one
// block and just one of them may be passed to FreeMediaType.
struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    // Names the layout behind pbFormat. Check it, and that cbFormat is large enough, before
    // casting the block to one of the header structs below.
    GUID formattype;
    IComUnknown* pUnk;
    ULONG cbFormat;
    BYTE* pbFormat;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // In RGB bitmaps a negative height marks rows stored top-down, so take the absolute value
    // before computing sizes.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// Three 4-byte fields, two 2-byte ones and six more of 4 bytes: 12 + 4 + 24 = 40. The check
// catches a LONG or DWORD that is not 4 bytes wide.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct VIDEOINFOHEADER {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    // Duration of a frame in 100-ns units: 333333 is about 30 frames per second.
    REFERENCE_TIME AvgTimePerFrame;
    BITMAPINFOHEADER bmiHeader;
};
// 32 bytes of rectangles, 8 of rates, 8 of frame time and the 40-byte bitmap header; the header
// thus starts at offset 48.
static_assert(sizeof(VIDEOINFOHEADER) == 88);

// Agrees with VIDEOINFOHEADER up to AvgTimePerFrame only. Six more DWORDs follow, which moves
// bmiHeader from offset 48 to 72, so reading one struct as the other gives a wrong picture size.
struct VIDEOINFOHEADER2 {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    DWORD dwInterlaceFlags;
    DWORD dwCopyProtectFlags;
    // The shape of the whole picture, such as 16 and 9, not that of a single pixel.
    DWORD dwPictAspectRatioX;
    DWORD dwPictAspectRatioY;
    DWORD dwControlFlags;
    DWORD dwReserved2;
    BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(VIDEOINFOHEADER2) == 112);

#pragma pack(push, 1)
// Packed to 1 byte because the fields add up to 18; with default alignment the struct would be
// padded to 20 and the data that follows it would be read from the wrong place.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // For PCM this is nSamplesPerSec * nBlockAlign: 48000 Hz, stereo, 16 bits has a block of 2 *
    // 16 / 8 = 4 bytes and so 192000 bytes per second.
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Bytes that follow this struct in the format block, not counting its own 18.
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

// Needs no packing of its own: the fields after the 18-byte header fall at offsets 18, 20 and 24,
// for 40 bytes in all. Format.cbSize is therefore 22 (40 - 18).
struct WAVEFORMATEXTENSIBLE {
    WAVEFORMATEX Format;
    // May be smaller than Format.wBitsPerSample, as with 24 valid bits in a 32-bit container; step
    // through the data by the container size.
    WORD wValidBitsPerSample;
    DWORD dwChannelMask;
    GUID SubFormat;
};

constexpr WORD WAVE_FORMAT_PCM = 1;
// With this tag the real format is in SubFormat, so testing wFormatTag for WAVE_FORMAT_PCM alone
// misses PCM sound described the extensible way.
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

extern const GUID MEDIATYPE_Video;      // "vids"
extern const GUID MEDIATYPE_Audio;      // "auds"
extern const GUID MEDIASUBTYPE_YV12;
extern const GUID MEDIASUBTYPE_YUY2;
extern const GUID MEDIASUBTYPE_PCM;
extern const GUID FORMAT_VideoInfo;
extern const GUID FORMAT_VideoInfo2;
extern const GUID FORMAT_WaveFormatEx;
extern const GUID KSDATAFORMAT_SUBTYPE_PCM;
extern const GUID TIME_FORMAT_MEDIA_TIME;

// ComObject takes an interface id as a reference template argument, which requires an object with
// static storage like these, not a temporary.
extern const GUID IID_IUnknown;
extern const GUID IID_IPersist;
extern const GUID IID_IMediaFilter;
extern const GUID IID_IBaseFilter;
extern const GUID IID_IPin;
extern const GUID IID_IEnumPins;
extern const GUID IID_IMemInputPin;
extern const GUID IID_IMemAllocator;
extern const GUID IID_IMediaSample;
extern const GUID IID_IMediaSeeking;
extern const GUID IID_IQualityControl;
extern const GUID IID_IReferenceClock;
extern const GUID IID_IFilterGraph;
extern const GUID IID_IGraphBuilder;
extern const GUID IID_IFilterGraph2;
extern const GUID IID_IMediaControl;
extern const GUID IID_IMediaPosition;
extern const GUID IID_IMediaEventEx;
extern const GUID IID_IMediaEventSink;
extern const GUID IID_IBasicAudio;

extern const GUID CLSID_FilterGraph;
extern const GUID CLSID_DSoundRender;

// Frees the format block (COM task memory), keeps the record.
void FreeMediaType(AM_MEDIA_TYPE& type);

// ---- interfaces ----------------------------------------------------------------------------------------

// The COM root of the media interfaces (the graphics stand-in's IUnknown has no QueryInterface).
struct IComUnknown {
    // Success adds a reference that the caller must release. The shared answerInterface sets `out`
    // to null when the interface is not supported.
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    // Returns the references left. After giving up its own reference a caller must not touch the
    // object, even if the number is not 0.
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual: `delete` on an interface pointer does not compile, which leaves
    // Release as the way to end an object.
    ~IComUnknown() = default;
};

struct IPin;
struct IBaseFilter;
struct IFilterGraph;
struct IReferenceClock;
struct IMediaSample;
struct IMemAllocator;
struct IEnumMediaTypes;

struct IPersist : IComUnknown {
    virtual HRESULT GetClassID(GUID* classId) = 0;
};

struct IMediaFilter : IPersist {
    virtual HRESULT Stop() = 0;
    virtual HRESULT Pause() = 0;
    // `start` is the clock time that matches stream time 0. With a start of 5000000, a sample
    // stamped 400000 is due when the clock reads 5400000; the two numbers are the base and stream
    // of IReferenceClock::AdviseTime.
    virtual HRESULT Run(REFERENCE_TIME start) = 0;
    virtual HRESULT GetState(DWORD milliseconds, FILTER_STATE* state) = 0;
    virtual HRESULT SetSyncSource(IReferenceClock* clock) = 0;
    virtual HRESULT GetSyncSource(IReferenceClock** clock) = 0;
};

// By the COM rules a pGraph filled in by QueryFilterInfo carries a reference, so the caller
// releases it if it is not null.
struct FILTER_INFO {
    WCHAR achName[128];
    IFilterGraph* pGraph;
};

struct IEnumPins : IComUnknown {
    // May deliver fewer pins than asked for, so go by `fetched`. Each pin delivered carries a
    // reference for the caller.
    virtual HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumPins** out) = 0;
};

struct IBaseFilter : IMediaFilter {
    virtual HRESULT EnumPins(IEnumPins** out) = 0;
    virtual HRESULT FindPin(LPCWSTR id, IPin** pin) = 0;
    virtual HRESULT QueryFilterInfo(FILTER_INFO* info) = 0;
    // A null graph tells the filter that it is leaving. In DirectShow a filter keeps this pointer
    // without a reference, since the graph already holds the filter and a cycle would keep both
    // alive.
    virtual HRESULT JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) = 0;
    virtual HRESULT QueryVendorInfo(LPWSTR* info) = 0;
};

struct PIN_INFO {
    // Comes with a reference, as FILTER_INFO::pGraph does; forgetting to release it keeps the
    // filter alive.
    IBaseFilter* pFilter;
    PIN_DIRECTION dir;
    WCHAR achName[128];
};

struct IPin : IComUnknown {
    virtual HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) = 0;
    // The other half of Connect: the connecting output pin calls it on the input pin, which may
    // still refuse the type.
    virtual HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Disconnect() = 0;
    virtual HRESULT ConnectedTo(IPin** pin) = 0;
    // Fills in a type with a format block of its own, which the caller frees with FreeMediaType.
    virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
    virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
    virtual HRESULT QueryId(LPWSTR* id) = 0;
    virtual HRESULT QueryAccept(const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT EnumMediaTypes(IEnumMediaTypes** out) = 0;
    virtual HRESULT QueryInternalConnections(IPin** pins, ULONG* count) = 0;
    virtual HRESULT EndOfStream() = 0;
    // Comes from outside the streaming thread and has to get a blocked Receive to return; samples
    // are refused from here until EndFlush.
    virtual HRESULT BeginFlush() = 0;
    virtual HRESULT EndFlush() = 0;
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;
};

// Used both for a request and for the answer: SetProperties reports what was really chosen in
// `actual`, so size the data by that.
struct ALLOCATOR_PROPERTIES {
    LONG cBuffers;
    LONG cbBuffer;
    LONG cbAlign;
    LONG cbPrefix;
};

struct IMediaSample : IComUnknown {
    virtual HRESULT GetPointer(BYTE** data) = 0;
    // Capacity of the buffer. The bytes that hold data are given by GetActualDataLength, which a
    // writer must set after filling the buffer.
    virtual LONG GetSize() = 0;
    virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) = 0;
    virtual HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) = 0;
    virtual LONG GetActualDataLength() = 0;
    virtual HRESULT SetActualDataLength(LONG length) = 0;
};

struct IMemAllocator : IComUnknown {
    virtual HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) = 0;
    virtual HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT Decommit() = 0;
    // Success hands over one reference, and releasing the last one returns the buffer. Without
    // AM_GBF_NOWAIT the call can block until another thread does so.
    virtual HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) = 0;
    // Called by the sample itself when its count reaches 0; users call Release on the sample
    // instead.
    virtual HRESULT ReleaseBuffer(IMediaSample* sample) = 0;
};

struct IMemInputPin : IComUnknown {
    virtual HRESULT GetAllocator(IMemAllocator** allocator) = 0;
    // Tells the input pin which allocator was settled on, and so has to come before the first
    // Receive.
    virtual HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) = 0;
    virtual HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) = 0;
    // The sample belongs to the caller. A receiver that keeps it after returning must add a
    // reference, and that buffer stays out of the pool until it is released.
    virtual HRESULT Receive(IMediaSample* sample) = 0;
    virtual HRESULT ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) = 0;
    virtual HRESULT ReceiveCanBlock() = 0;
};

struct IMediaSeeking : IComUnknown {
    virtual HRESULT GetCapabilities(DWORD* capabilities) = 0;
    virtual HRESULT CheckCapabilities(DWORD* capabilities) = 0;
    virtual HRESULT IsFormatSupported(const GUID* format) = 0;
    virtual HRESULT QueryPreferredFormat(GUID* format) = 0;
    virtual HRESULT GetTimeFormat(GUID* format) = 0;
    virtual HRESULT IsUsingTimeFormat(const GUID* format) = 0;
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    virtual HRESULT GetDuration(LONGLONG* duration) = 0;
    virtual HRESULT GetStopPosition(LONGLONG* stop) = 0;
    virtual HRESULT GetCurrentPosition(LONGLONG* current) = 0;
    virtual HRESULT ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                      const GUID* sourceFormat) = 0;
    // Each position has its own flags: AM_SEEKING_NoPositioning leaves that one as it is, so the
    // current position can move while the stop stays.
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;
    virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
    virtual HRESULT GetAvailable(LONGLONG* earliest, LONGLONG* latest) = 0;
    virtual HRESULT SetRate(double rate) = 0;
    virtual HRESULT GetRate(double* rate) = 0;
    virtual HRESULT GetPreroll(LONGLONG* preroll) = 0;
};

enum QualityMessageType : LONG { Famine = 0, Flood = 1 };
struct Quality {
    QualityMessageType Type;
    // In thousandths of the present rate: 1000 asks for no change, 800 for 80 percent of the data.
    LONG Proportion;
    REFERENCE_TIME Late;
    REFERENCE_TIME TimeStamp;
};

struct IQualityControl : IComUnknown {
    virtual HRESULT Notify(IBaseFilter* self, Quality quality) = 0;
    virtual HRESULT SetSink(IQualityControl* sink) = 0;
};

struct IReferenceClock : IComUnknown {
    virtual HRESULT GetTime(REFERENCE_TIME* time) = 0;
    // Signals the event once the clock reaches base + stream.
    virtual HRESULT AdviseTime(REFERENCE_TIME base, REFERENCE_TIME stream, HEVENT event, DWORD_PTR* cookie) = 0;
    // Needed only to cancel an advise that has not fired; the system clock drops each one as it
    // signals it.
    virtual HRESULT Unadvise(DWORD_PTR cookie) = 0;
};

struct IFilterGraph : IComUnknown {
    virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    virtual HRESULT FindFilterByName(LPCWSTR name, IBaseFilter** filter) = 0;
    // Joins exactly these two pins, while IGraphBuilder::Connect is allowed to put other filters
    // between them.
    virtual HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Disconnect(IPin* pin) = 0;
    virtual HRESULT SetDefaultSyncSource() = 0;
};

struct IGraphBuilder : IFilterGraph {
    virtual HRESULT Connect(IPin* out, IPin* in) = 0;
    virtual HRESULT Render(IPin* out) = 0;
    virtual HRESULT AddSourceFilter(LPCWSTR fileName, LPCWSTR filterName, IBaseFilter** filter) = 0;
};

struct IFilterGraph2 : IGraphBuilder {
    virtual HRESULT RenderEx(IPin* out, DWORD flags, DWORD* reserved) = 0;
};

struct IMediaControl : IComUnknown {
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetState(LONG milliseconds, OAFilterState* state) = 0;
};

// Works in seconds as a double, unlike IMediaSeeking's integers: 1.5 here is 15000000 units of 100
// ns.
struct IMediaPosition : IComUnknown {
    virtual HRESULT get_Duration(REFTIME* length) = 0;
    virtual HRESULT put_CurrentPosition(REFTIME time) = 0;
    virtual HRESULT get_CurrentPosition(REFTIME* time) = 0;
};

struct IMediaEventEx : IComUnknown {
    // Pair each event received with a FreeEventParams call on the same three values, as the
    // parameters may own memory or references.
    virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG milliseconds) = 0;
    virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
    // The window is a message window of dshow/MessageWindow.h; the message is posted while events wait.
    virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) = 0;
};

struct IMediaEventSink : IComUnknown {
    virtual HRESULT Notify(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
};

struct IBasicAudio : IComUnknown {
    // Hundredths of a decibel, so the scale is logarithmic: 0 is full volume and -600 is -6 dB,
    // about half the amplitude.
    virtual HRESULT put_Volume(LONG hundredthsDb) = 0; // -10000..0
    virtual HRESULT get_Volume(LONG* hundredthsDb) = 0;
};

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

namespace dshow {
// Graph managers alive in the process (a released player keeps none).
int graphCount();
} // namespace dshow

// The graph manager (CLSID_FilterGraph) and the system audio renderer (CLSID_DSoundRender).
HRESULT CoCreateInstance(const GUID& classId, IComUnknown* outer, DWORD context, const GUID& iid, void** out);
