// The filter graph manager: filters, connections, the clock, run/pause/stop, positions and the event queue.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "dshow/Clock.h"
#include "dshow/ComObject.h"
#include "dshow/Internal_c.h"
#include "dshow/MessageWindow.h"

namespace dshow {
IBaseFilter* createSoundRenderer();
}

namespace {

using namespace dshow;

constexpr HRESULT kAbort = HRESULT(0x80004004u); // E_ABORT: no event within the time-out
constexpr REFERENCE_TIME kStartLatency = 100000;   // 10 ms between a cold start and stream time 0

// A filter's pins, each held once (the caller releases them). A filter's few pins stay in the
// list's own room, so that the state changes of a playing graph (a movie restarted in a
// game's frame) take no memory; a filter with more keeps the rest apart.
class PinList {
public:
    // Stores the pointer as it is, without AddRef: the reference that came with the pin passes to
    // the list. `_more` is used only once the room is full, and `operator[]` relies on that.
    void push_back(IPin* pin)
    {
        if (_count < kRoom)
            _room[_count++] = pin;
        else
            _more.push_back(pin);
    }
    std::size_t size() const { return _count + _more.size(); }
    // With 10 pins the first 8 sit in `_room`, and index 9 reads `_more[9 - 8]`, the second of the
    // overflow. The index is not checked against `size()`.
    IPin* operator[](std::size_t i) const { return i < kRoom ? _room[i] : _more[i - kRoom]; }
    // Just enough of an iterator for a range-based for. It points back at the list, so the list
    // must outlive the loop; a temporary from `pinsOf` used directly as the range does.
    struct Iterator {
        const PinList* list;
        std::size_t at;
        IPin* operator*() const { return (*list)[at]; }
        Iterator& operator++()
        {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    static constexpr std::size_t kRoom = 8;
    IPin* _room[kRoom] = {};
    std::size_t _count = 0;
    std::vector<IPin*> _more;
};

// Collects the pins by enumerating them one at a time. Each arrives with a reference that the
// caller has to release, since PinList has no destructor that would do it. A filter that cannot
// enumerate gives an empty list.
PinList pinsOf(IBaseFilter* filter)
{
    PinList pins;
    IEnumPins* list = nullptr;
    if (FAILED(filter->EnumPins(&list)))
        return pins;
    IPin* pin = nullptr;
    ULONG got = 0;
    while (list->Next(1, &pin, &got) == S_OK && got == 1)
        pins.push_back(pin);
    list->Release();
    return pins;
}

// A filter's input pins, each with a reference.
PinList inputPinsOf(IBaseFilter* filter)
{
    PinList inputs;
    for (IPin* pin : pinsOf(filter)) {
        PIN_DIRECTION dir;
        if (SUCCEEDED(pin->QueryDirection(&dir)) && dir == PINDIR_INPUT)
            inputs.push_back(pin);
        else
            pin->Release();
    }
    return inputs;
}

// Tells whether at least one input has a peer. The answer is per filter, so a renderer with two
// connected inputs still counts once in `resetCompletion`. A successful ConnectedTo hands out a
// reference to the peer, which is dropped at once.
bool hasConnectedInput(const PinList& inputs)
{
    bool connected = false;
    for (IPin* pin : inputs) {
        IPin* peer = nullptr;
        if (SUCCEEDED(pin->ConnectedTo(&peer))) {
            connected = true;
            peer->Release();
        }
    }
    return connected;
}

// Drops the references but leaves the pointers in the list, so a list may be released only once
// and not be used afterwards.
void releasePins(const PinList& pins)
{
    for (IPin* pin : pins)
        pin->Release();
}

struct Event {
    LONG code;
    LONG_PTR param1, param2;
};

std::atomic<int> g_graphs{0};

// Control calls take `_lock` and drive the filters; streaming threads come in through `Notify` and
// take only `_completionLock` and `_eventLock`. Stream time is the clock minus `_streamStart`, and
// the media position is `_segmentStart` plus stream time. Filters are held by reference in
// `_filters`, while `_source` points at one of them without a reference of its own.
class FilterGraph final : public IFilterGraph2,
                          public IMediaControl,
                          public IMediaPosition,
                          public IMediaEventEx,
                          public IMediaEventSink {
public:
    FilterGraph() { ++g_graphs; }
    ~FilterGraph()
    {
        --g_graphs;
        // The filters must have stopped before their pins are taken apart.
        Stop();
        // Every pin is disconnected before the first filter is released, so no filter goes away
        // while another is still connected to it.
        for (auto& f : _filters)
            for (IPin* pin : pinsOf(f.filter)) {
                pin->Disconnect();
                pin->Release();
            }
        for (auto& f : _filters) {
            releasePins(f.inputs);
            // Filters keep an uncounted pointer to the graph, and one that the application still
            // holds outlives it, so that pointer has to be cleared here.
            f.filter->JoinFilterGraph(nullptr, nullptr);
            f.filter->Release();
        }
        releaseAndClear(_clock);
    }

    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        // Each base interface has its own IUnknown part at a different address. COM compares
        // objects by their IUnknown pointer, so that request must go through the same base each
        // time; IFilterGraph2 is the one chosen, and it also covers the interfaces it extends.
        if (iid == IID_IUnknown || iid == IID_IFilterGraph || iid == IID_IGraphBuilder || iid == IID_IFilterGraph2)
            *out = static_cast<IFilterGraph2*>(this);
        else if (iid == IID_IMediaControl)
            *out = static_cast<IMediaControl*>(this);
        else if (iid == IID_IMediaPosition)
            *out = static_cast<IMediaPosition*>(this);
        else if (iid == IID_IMediaEventEx)
            *out = static_cast<IMediaEventEx*>(this);
        else if (iid == IID_IMediaEventSink)
            *out = static_cast<IMediaEventSink*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++_count; }
    ULONG Release() override
    {
        ULONG n = --_count;
        if (n == 0)
            delete this;
        return n;
    }

    // IFilterGraph
    HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) override
    {
        if (filter == nullptr)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> guard(_lock);
        // The set of filters grows only while stopped, so a filter never joins in the middle of a
        // run without having been paused and started with the others.
        if (_state != State_Stopped)
            return VFW_E_WRONG_STATE;
        filter->AddRef();
        filter->JoinFilterGraph(this, name);
        // The entry takes over the references of the input pins; they are given back in
        // RemoveFilter or in the destructor. A null name is stored as empty.
        _filters.push_back({filter, name != nullptr ? name : u"", inputPinsOf(filter)});
        // A clock chosen earlier is passed on here, so SetDefaultSyncSource may be called before
        // or after the filters are added.
        if (_clock != nullptr)
            filter->SetSyncSource(_clock);
        return S_OK;
    }
    HRESULT RemoveFilter(IBaseFilter* filter) override
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        for (auto it = _filters.begin(); it != _filters.end(); ++it)
            if (it->filter == filter) {
                for (IPin* pin : pinsOf(filter)) {
                    pin->Disconnect();
                    pin->Release();
                }
                // Erasing the entry releases nothing by itself, so the pin references and then the
                // filter's are dropped by hand first. The iterator is invalid after the erase,
                // hence the immediate return.
                releasePins(it->inputs);
                filter->JoinFilterGraph(nullptr, nullptr);
                filter->Release();
                _filters.erase(it);
                return S_OK;
            }
        return VFW_E_NOT_FOUND;
    }
    HRESULT FindFilterByName(LPCWSTR name, IBaseFilter** filter) override
    {
        if (name == nullptr || filter == nullptr)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> guard(_lock);
        for (auto& f : _filters)
            if (f.name == name) {
                *filter = f.filter;
                f.filter->AddRef();
                return S_OK;
            }
        *filter = nullptr;
        return VFW_E_NOT_FOUND;
    }
    HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) override
    {
        if (out == nullptr || in == nullptr)
            return E_POINTER;
        return out->Connect(in, type);
    }
    HRESULT Disconnect(IPin* pin) override { return pin != nullptr ? pin->Disconnect() : E_POINTER; }
    HRESULT SetDefaultSyncSource() override
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        // All filters must time against one clock, and `_streamStart` is a reading of it; swapping
        // the clock during a run would make that value meaningless.
        if (_state != State_Stopped)
            return VFW_E_WRONG_STATE;
        releaseAndClear(_clock);
        // The reference from the creation is the graph's own, released when the clock is replaced
        // or the graph is destroyed.
        _clock = createSystemClock();
        for (auto& f : _filters)
            f.filter->SetSyncSource(_clock);
        return S_OK;
    }

    // IGraphBuilder
    HRESULT Connect(IPin* out, IPin* in) override { return ConnectDirect(out, in, nullptr); }
    HRESULT Render(IPin* out) override { return RenderEx(out, AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr); }
    HRESULT AddSourceFilter(LPCWSTR fileName, LPCWSTR filterName, IBaseFilter** filter) override
    {
        if (fileName == nullptr || filter == nullptr)
            return E_POINTER;
        *filter = nullptr;
        HRESULT hr = E_FAIL;
        SourceFilter* source = createSourceFilter(fileName, &hr);
        if (source == nullptr)
            return hr;
        hr = AddFilter(asFilter(source), filterName);
        if (FAILED(hr)) {
            // AddFilter takes its reference only on success, so after a failure this release drops
            // the one from the creation. On success that one passes to the caller through
            // `filter`, beside the graph's own.
            asFilter(source)->Release();
            return hr;
        }
        std::lock_guard<std::recursive_mutex> guard(_lock);
        _source = source;
        *filter = asFilter(source);
        return S_OK;
    }

    // IFilterGraph2: the pin goes to the first input pin of another filter that takes one of its types.
    // Decoding happens inside the source, so no filter is ever inserted and renderers are never added.
    HRESULT RenderEx(IPin* out, DWORD, DWORD*) override
    {
        if (out == nullptr)
            return E_POINTER;
        PIN_INFO info{};
        if (FAILED(out->QueryPinInfo(&info)))
            return E_FAIL;
        // QueryPinInfo returned the owner with a reference, which is released at the end. The
        // owner is left out of the candidates so that a filter is not connected to itself.
        IBaseFilter* owner = info.pFilter;
        std::vector<IBaseFilter*> filters;
        {
            // The candidates are copied with a reference each, and the lock is let go before any
            // pin is asked to connect. The references keep the filters alive even if one is
            // removed meanwhile.
            std::lock_guard<std::recursive_mutex> guard(_lock);
            for (auto& f : _filters)
                if (f.filter != owner) {
                    f.filter->AddRef();
                    filters.push_back(f.filter);
                }
        }
        HRESULT result = VFW_E_CANNOT_RENDER;
        for (IBaseFilter* f : filters) {
            for (IPin* pin : pinsOf(f)) {
                PIN_DIRECTION dir;
                IPin* peer = nullptr;
                // Once a connection is made the loops go on, but only to release the remaining
                // pins and filters. An input that already has a peer is passed over.
                if (result != S_OK && SUCCEEDED(pin->QueryDirection(&dir)) && dir == PINDIR_INPUT) {
                    if (SUCCEEDED(pin->ConnectedTo(&peer)))
                        peer->Release();
                    else if (SUCCEEDED(out->Connect(pin, nullptr)))
                        result = S_OK;
                }
                pin->Release();
            }
            f->Release();
        }
        if (owner != nullptr)
            owner->Release();
        return result;
    }

    // IMediaControl
    HRESULT Run() override
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_state == State_Running)
            return S_OK;
        REFERENCE_TIME latency = 0;
        if (_state == State_Stopped) {
            // A stopped graph always goes through Pause first, which resets the completion count
            // and readies the filters. Pause takes `_lock` again, which is why that mutex is
            // recursive.
            HRESULT hr = Pause();
            if (FAILED(hr))
                return hr;
            latency = kStartLatency; // nothing is queued yet: the first frame needs a moment
        }
        // Backdates the start by the stream time already played. With the clock at 50,000,000 and
        // a pause at 20,000,000, the start becomes 30,000,000, so stream time goes on from
        // 20,000,000. From a stop, `_pausedAt` is 0 and the start lies 100,000 ahead.
        _streamStart = now() - _pausedAt + latency;
        HRESULT result = S_OK;
        for (auto& f : _filters) {
            HRESULT hr = f.filter->Run(_streamStart);
            // A failing filter does not keep the others from starting; the last failure is what
            // the caller gets.
            if (FAILED(hr))
                result = hr;
        }
        _state = State_Running;
        bool held = false;
        {
            // Setting `_running` and taking the held completion happen under one lock, so a
            // completion that arrived during the pause, or while the filters were starting, is
            // queued exactly once.
            std::lock_guard<std::mutex> completion(_completionLock);
            _running = true;
            held = _completeHeld;
            _completeHeld = false;
        }
        if (held)
            queueEvent(Event{EC_COMPLETE, 0, 0});
        return result;
    }
    HRESULT Pause() override
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_state == State_Paused)
            return S_OK;
        if (_state == State_Running) {
            // Stream time is frozen here for the next Run and for `currentPosition`. The
            // completion count is kept, as streams that have already ended will not report again
            // on resuming.
            _pausedAt = now() - _streamStart;
            std::lock_guard<std::mutex> completion(_completionLock);
            _running = false;
        } else {
            // Coming from a stop, stream time begins at 0 and the connected renderers are counted
            // anew, before any filter can deliver data.
            _pausedAt = 0;
            resetCompletion();
        }
        HRESULT result = S_OK;
        for (auto& f : _filters) {
            HRESULT hr = f.filter->Pause();
            if (FAILED(hr))
                result = hr;
        }
        _state = State_Paused;
        return result;
    }
    HRESULT Stop() override
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_state == State_Stopped)
            return S_OK;
        // Must be read first: once `_state` changes, `currentPosition` no longer uses the running
        // clock.
        REFERENCE_TIME position = currentPosition();
        {
            // The lock covers only the flag. Holding it across the filters' Stop could block a
            // streaming thread inside `Notify` while Stop waits for that thread.
            std::lock_guard<std::mutex> completion(_completionLock);
            _running = false;
        }
        for (auto& f : _filters)
            f.filter->Stop();
        _state = State_Stopped;
        _pausedAt = 0;
        if (_source != nullptr)
            sourceSeek(_source, position);
        // A stop keeps the place. After 3 seconds played from the beginning, `_segmentStart`
        // becomes 30,000,000 and `_pausedAt` 0, so the position still reads 3.0 and the next Run
        // goes on from there.
        _segmentStart = position;
        resetCompletion();
        return S_OK;
    }
    HRESULT GetState(LONG, OAFilterState* state) override
    {
        if (state == nullptr)
            return E_POINTER;
        *state = _state;
        return S_OK;
    }

    // IMediaPosition
    HRESULT get_Duration(REFTIME* length) override
    {
        if (length == nullptr)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_source == nullptr)
            return E_NOTIMPL;
        *length = double(sourceDuration(_source)) / 1e7;
        return S_OK;
    }
    HRESULT put_CurrentPosition(REFTIME time) override
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_source == nullptr)
            return E_NOTIMPL;
        // Seconds become 100 ns units and are held within the media: 2.5 gives 25,000,000, and 12
        // on a 10-second source gives 100,000,000.
        REFERENCE_TIME position = std::clamp<REFERENCE_TIME>(REFERENCE_TIME(time * 1e7), 0, sourceDuration(_source));
        const bool running = _state == State_Running;
        if (running) {
            // The restarted streams get a moment to deliver their first frame before it is due. The
            // renderers learn the new start before the source restarts: a first frame that reached them
            // under the old start would count as late and be dropped.
            _streamStart = now() + kStartLatency;
            for (auto& f : _filters)
                if (f.filter != asFilter(_source))
                    f.filter->Run(_streamStart);
        }
        sourceSeek(_source, position);
        // The target moves into `_segmentStart` and stream time restarts at 0, so the two still
        // add up to the position.
        _segmentStart = position;
        _pausedAt = 0;
        // Completions from before the seek no longer count, since the streams play on. This has to
        // come before the source runs again, as a seek to the very end may complete at once.
        resetCompletion();
        if (running)
            asFilter(_source)->Run(_streamStart);
        return S_OK;
    }
    HRESULT get_CurrentPosition(REFTIME* time) override
    {
        if (time == nullptr)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_source == nullptr)
            return E_NOTIMPL;
        *time = double(currentPosition()) / 1e7;
        return S_OK;
    }

    // IMediaEventEx
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG milliseconds) override
    {
        if (code == nullptr || param1 == nullptr || param2 == nullptr)
            return E_POINTER;
        std::unique_lock<std::mutex> guard(_eventLock);
        // The condition is tested again after each wake-up, so a spurious one, or an event already
        // taken by another caller, does not lead to reading an empty queue.
        auto ready = [&] { return !_events.empty(); };
        // A negative time-out waits without limit, while 0 only looks: with an empty queue it
        // returns `kAbort` at once.
        if (milliseconds < 0)
            _eventReady.wait(guard, ready);
        else if (!_eventReady.wait_for(guard, std::chrono::milliseconds(milliseconds), ready))
            return kAbort;
        Event e = _events.front();
        _events.pop_front();
        *code = e.code;
        *param1 = e.param1;
        *param2 = e.param2;
        return S_OK;
    }
    HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
    HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instanceData) override
    {
        std::lock_guard<std::mutex> guard(_eventLock);
        _notifyWindow = reinterpret_cast<HWND>(window);
        _notifyMessage = UINT(message);
        _notifyData = instanceData;
        // Events queued before the window was set had no message posted for them. One message
        // stands for the whole backlog, so the receiver should call GetEvent until it finds
        // nothing more.
        if (_notifyWindow != nullptr && !_events.empty())
            postMessage(_notifyWindow, _notifyMessage, 0, _notifyData);
        return S_OK;
    }

    // IMediaEventSink: a completion is passed on once every rendered stream has completed, and only while
    // the graph runs (a completion reached in pause waits for the next Run).
    HRESULT Notify(LONG code, LONG_PTR param1, LONG_PTR param2) override
    {
        // Called on streaming threads: only the completion lock is taken here, never the graph lock that
        // a state change holds while it waits for those threads.
        if (code == EC_COMPLETE) {
            std::lock_guard<std::mutex> guard(_completionLock);
            // With two renderers the first completion makes the count 1 and is swallowed, and the
            // second makes it 2 and passes. Testing for equality also keeps a surplus completion
            // from being reported again.
            if (++_completed != _renderers)
                return S_OK;
            if (!_running) {
                _completeHeld = true;
                return S_OK;
            }
            // The parameters belong to whichever stream finished last, while the event now speaks
            // for the whole graph, so they are cleared.
            param1 = param2 = 0;
        }
        queueEvent(Event{code, param1, param2});
        return S_OK;
    }

private:
    // A filter of the graph with its input pins, taken when it joins: the completion counts
    // renderers by them at every start and stop without enumerating pins (this platform's
    // filters keep the pins they were made with).
    struct Entry {
        IBaseFilter* filter;
        std::u16string name;
        PinList inputs;
    };

    // Without a clock, time stays at 0 and the reported position does not advance.
    REFERENCE_TIME now()
    {
        REFERENCE_TIME t = 0;
        if (_clock != nullptr)
            _clock->GetTime(&t);
        return t;
    }
    REFERENCE_TIME currentPosition()
    {
        REFERENCE_TIME stream = _state == State_Running ? now() - _streamStart : _pausedAt;
        REFERENCE_TIME duration = _source != nullptr ? sourceDuration(_source) : 0;
        // With a segment start of 50,000,000 and 15,000,000 of stream time the result is
        // 65,000,000, or 6.5 seconds. The clamp also covers the start latency, when stream time is
        // briefly negative; without a source the result is 0.
        return std::clamp<REFERENCE_TIME>(_segmentStart + stream, 0, duration);
    }
    // Callers hold `_lock`, which guards `_filters` and `_state`, but must not hold
    // `_completionLock`, which is not recursive. The pins are asked before that lock is taken, so
    // no filter code runs under it.
    void resetCompletion()
    {
        int renderers = 0;
        for (auto& f : _filters)
            if (hasConnectedInput(f.inputs))
                ++renderers;
        std::lock_guard<std::mutex> completion(_completionLock);
        _completed = 0;
        _completeHeld = false;
        _renderers = renderers;
        _running = _state == State_Running;
    }
    void queueEvent(const Event& e)
    {
        std::lock_guard<std::mutex> guard(_eventLock);
        // Queued and announced under the same lock that SetNotifyWindow takes, so an event is
        // announced either here or by that call, even when the two coincide.
        _events.push_back(e);
        _eventReady.notify_all();
        if (_notifyWindow != nullptr)
            postMessage(_notifyWindow, _notifyMessage, 0, _notifyData);
    }

    std::atomic<ULONG> _count{1};
    std::recursive_mutex _lock;
    std::vector<Entry> _filters;
    SourceFilter* _source = nullptr;
    IReferenceClock* _clock = nullptr;
    FILTER_STATE _state = State_Stopped;
    REFERENCE_TIME _streamStart = 0;
    REFERENCE_TIME _pausedAt = 0;
    REFERENCE_TIME _segmentStart = 0;
    std::mutex _completionLock;
    int _renderers = 0;
    int _completed = 0;
    bool _completeHeld = false;
    bool _running = false;

    std::mutex _eventLock;
    std::condition_variable _eventReady;
    std::deque<Event> _events;
    HWND _notifyWindow = nullptr;
    UINT _notifyMessage = 0;
    LONG_PTR _notifyData = 0;
};

} // namespace

int dshow::graphCount() { return g_graphs; }

HRESULT CoCreateInstance(const GUID& classId, IComUnknown* outer, DWORD, const GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (outer != nullptr)
        return HRESULT(0x80040110u); // CLASS_E_NOAGGREGATION
    IComUnknown* object = nullptr;
    if (classId == CLSID_FilterGraph)
        object = static_cast<IFilterGraph2*>(new FilterGraph);
    else if (classId == CLSID_DSoundRender)
        object = createSoundRenderer();
    else
        return HRESULT(0x80040154u); // REGDB_E_CLASSNOTREG
    // The object starts with one reference and a successful query adds a second; the Release then
    // leaves the caller's alone. If the interface is unknown, that same Release destroys the
    // object.
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}
