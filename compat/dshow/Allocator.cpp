// Memory allocator and media samples: a fixed set of buffers handed out one at a time.
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "dshow/Clock.h"
#include "dshow/ComObject.h"
#include "dshow/Internal_c.h"

namespace dshow {

namespace {

// Streaming threads alive, and how many of them wait for a buffer that no one has freed yet.
struct Settle {
    // Guards both counters. addBlocked takes it while an allocator's own lock is held, so the
    // order is allocator first, then this one; code holding this lock must not call into an
    // allocator.
    std::mutex lock;
    std::condition_variable changed;
    int live = 0;
    int blocked = 0;
};

Settle& settle()
{
    static Settle s;
    return s;
}

// Set on streaming threads only, so a GetBuffer call that waits on another thread is not counted
// against `live`.
thread_local bool t_streaming = false;

// `n` is negative when waiters are let go. The notify lets waitForStreams test its condition
// again.
void addBlocked(int n)
{
    Settle& s = settle();
    std::lock_guard<std::mutex> guard(s.lock);
    s.blocked += n;
    s.changed.notify_all();
}

} // namespace

// Raises `live` without a notify, since a higher count can only make the condition in
// waitForStreams harder to meet.
void streamThreadStarted()
{
    Settle& s = settle();
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.live;
}

// Sets a thread-local flag, so it must be called on the streaming thread itself;
// streamThreadStarted only touches the shared count and can run on another thread.
void streamThreadRuns() { t_streaming = true; }

void streamThreadEnded()
{
    t_streaming = false;
    Settle& s = settle();
    std::lock_guard<std::mutex> guard(s.lock);
    --s.live;
    s.changed.notify_all();
}

// With no live thread this returns at once, as 0 >= 0. With two live and one blocked it waits
// until the second one blocks (2 >= 2) or ends (1 >= 1).
void waitForStreams()
{
    Settle& s = settle();
    std::unique_lock<std::mutex> guard(s.lock);
    s.changed.wait(guard, [&] { return s.blocked >= s.live; });
}

namespace {

class Allocator;

// Owned by its allocator for its whole life. A count of 0 means that it lies in the free list, not
// that it is gone.
class Sample final : public ComObject<IMediaSample, IID_IMediaSample> {
public:
    // Counted from 0: the allocator hands it out with the first reference.
    Sample(Allocator* owner, LONG size) : ComObject(0), _owner(owner), _data(static_cast<BYTE*>(std::malloc(size > 0 ? size : 1))), _size(size) {}
    ~Sample() { std::free(_data); }

    // Replaces the base version, which would delete the sample; the last reference returns the
    // buffer to the allocator instead.
    ULONG Release() override;
    HRESULT GetPointer(BYTE** data) override
    {
        if (data == nullptr)
            return E_POINTER;
        *data = _data;
        return S_OK;
    }
    LONG GetSize() override { return _size; }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override
    {
        if (start == nullptr || stop == nullptr)
            return E_POINTER;
        if (!_hasTime)
            return VFW_E_SIZENOTSET; // no time stamp
        *start = _start;
        *stop = _stop;
        return S_OK;
    }
    // A null start removes the time stamp. A start without a stop gives an empty span: start 500
    // and a null stop read back as 500 and 500.
    HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override
    {
        _hasTime = start != nullptr;
        _start = start != nullptr ? *start : 0;
        _stop = stop != nullptr ? *stop : _start;
        return S_OK;
    }
    LONG GetActualDataLength() override { return _length; }
    HRESULT SetActualDataLength(LONG length) override
    {
        if (length < 0 || length > _size)
            return E_INVALIDARG;
        _length = length;
        return S_OK;
    }

    // Clears what the previous user set before the sample goes out again. The buffer's bytes are
    // left as they were.
    void reset()
    {
        _hasTime = false;
        _length = 0;
    }

private:
    Allocator* _owner;
    BYTE* _data;
    LONG _size;
    LONG _length = 0;
    bool _hasTime = false;
    REFERENCE_TIME _start = 0, _stop = 0;
};

class Allocator final : public ComObject<IMemAllocator, IID_IMemAllocator> {
public:
    // Runs only when no sample is out, because each one out holds a reference to the allocator; so
    // `_all` can be deleted whole.
    ~Allocator()
    {
        for (Sample* s : _all)
            delete s;
    }
    // Only records the request; Commit makes the buffers. It is refused while committed or while
    // samples are out, so the properties cannot drift from buffers in use.
    HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override
    {
        if (request == nullptr || actual == nullptr)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(_lock);
        if (_committed || _out != 0)
            return VFW_E_WRONG_STATE;
        if (request->cBuffers <= 0 || request->cbBuffer <= 0 || request->cBuffers > 64)
            return E_INVALIDARG;
        _properties = *request;
        *actual = _properties;
        return S_OK;
    }
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) override
    {
        if (properties == nullptr)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(_lock);
        *properties = _properties;
        return S_OK;
    }
    HRESULT Commit() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        // cBuffers stays 0 until SetProperties succeeds, so this refuses a commit without a size.
        if (_properties.cBuffers <= 0)
            return VFW_E_SIZENOTSET;
        if (_committed)
            return S_OK;
        // The pool is rebuilt only if its count or size changed, and only with no sample out,
        // since rebuilding deletes them all. Committing again while samples are out keeps the
        // pool, which still fits because SetProperties refuses changes in that state.
        if (_out == 0 && (_all.size() != std::size_t(_properties.cBuffers) || _bufferSize != _properties.cbBuffer)) {
            for (Sample* s : _all)
                delete s;
            _all.clear();
            _free.clear();
            _bufferSize = _properties.cbBuffer;
            for (LONG i = 0; i < _properties.cBuffers; ++i) {
                _all.push_back(new Sample(this, _bufferSize));
                _free.push_back(_all.back());
            }
        }
        _committed = true;
        return S_OK;
    }
    // Buffers are kept for a later Commit, and samples already out stay valid. Threads waiting in
    // GetBuffer wake and return VFW_E_NOT_COMMITTED.
    HRESULT Decommit() override
    {
        std::lock_guard<std::mutex> guard(_lock);
        _committed = false;
        wakeWaiters();
        return S_OK;
    }
    HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags) override
    {
        if (sample == nullptr)
            return E_POINTER;
        *sample = nullptr;
        std::unique_lock<std::mutex> guard(_lock);
        // Tests `_committed` too, so that a call on a decommitted allocator reports
        // VFW_E_NOT_COMMITTED rather than a timeout.
        if ((flags & AM_GBF_NOWAIT) != 0 && _committed && _free.empty())
            return VFW_E_TIMEOUT;
        // A loop, because one returned buffer wakes every waiter and only one of them finds it.
        while (_committed && _free.empty()) {
            // A streaming thread waiting here counts as settled until a buffer comes back.
            if (t_streaming) {
                // The allocator remembers its own share of the global count, so wakeWaiters can
                // take it back in one step.
                ++_blockedWaiters;
                addBlocked(1);
            }
            _ready.wait(guard);
        }
        // Tested after the wait, because Decommit also ends it.
        if (!_committed)
            return VFW_E_NOT_COMMITTED;
        // Taken from the end, so the buffer returned last is used first.
        Sample* s = _free.back();
        _free.pop_back();
        ++_out;
        s->reset();
        s->AddRef();
        AddRef(); // a sample out keeps its allocator
        *sample = s;
        return S_OK;
    }
    HRESULT ReleaseBuffer(IMediaSample* sample) override
    {
        {
            // The lock's scope ends before the Release below, which may delete the allocator
            // together with this mutex.
            std::lock_guard<std::mutex> guard(_lock);
            _free.push_back(static_cast<Sample*>(sample));
            --_out;
            wakeWaiters();
        }
        Release();
        return S_OK;
    }

private:
    // Lock held: the waiters run again, so they stop counting as settled now, not when they wake.
    void wakeWaiters()
    {
        if (_blockedWaiters != 0)
            addBlocked(-_blockedWaiters);
        _blockedWaiters = 0;
        _ready.notify_all();
    }

    std::mutex _lock;
    std::condition_variable _ready;
    int _blockedWaiters = 0;
    ALLOCATOR_PROPERTIES _properties{0, 0, 1, 0};
    LONG _bufferSize = 0;
    std::vector<Sample*> _all;
    std::vector<Sample*> _free;
    int _out = 0;
    bool _committed = false;
};

ULONG Sample::Release()
{
    // Kept in a local: ReleaseBuffer may drop the allocator's last reference, which deletes this
    // sample before the return.
    ULONG n = --_count;
    if (n == 0)
        _owner->ReleaseBuffer(this);
    return n;
}

} // namespace

// The caller owns the one reference. SetProperties must succeed before Commit will.
IMemAllocator* createAllocator() { return new Allocator; }

// Converts UTF-16 to UTF-8; a null pointer gives an empty string.
std::string toUtf8(const WCHAR* text)
{
    std::string out;
    for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) {
        std::uint32_t c = *p;
        // Reading p[1] stays within the text: at the last character it is the terminator, which
        // fails the range test.
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (std::uint32_t(p[1]) - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace dshow
