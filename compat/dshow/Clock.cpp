// The reference clock: monotonic time in 100-ns units and event advises, served by one timer thread.
#include "dshow/Clock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "dshow/ComObject.h"
#include "win32/Sync.h"

namespace {

struct Advise {
    // Absolute clock time, base and stream already added.
    REFERENCE_TIME due;
    HANDLE event;
};

struct TimeSource {
    std::mutex lock;
    std::condition_variable changed;
    bool manual = false;
    REFERENCE_TIME manualNow = 0;
    // Ordered by cookie for Unadvise, not by due time, so finding the next one due takes a full
    // scan.
    std::map<DWORD_PTR, Advise> advises;
    DWORD_PTR nextCookie = 1;
    bool threadStarted = false;

    // Call with the lock held, as it reads the manual settings. Nanoseconds are divided by 100:
    // 1500 ns is 15 units.
    REFERENCE_TIME now() const
    {
        if (manual)
            return manualNow;
        auto t = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t).count() / 100;
    }

    // Signals and removes every advise that is due (lock held).
    void fireDue()
    {
        REFERENCE_TIME t = now();
        for (auto it = advises.begin(); it != advises.end();) {
            // An advise fires once, also when it is due exactly now.
            if (it->second.due <= t) {
                SetEvent(it->second.event);
                it = advises.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Call with the lock held. The new thread blocks on that lock until the caller lets go, so it
    // sees the caller's new advise.
    void startThread()
    {
        if (threadStarted)
            return;
        threadStarted = true;
        std::thread([this] {
            std::unique_lock<std::mutex> guard(lock);
            for (;;) {
                fireDue();
                // Under the manual clock real time means nothing, so the thread sleeps until
                // notified and setManualTime does the firing.
                if (manual || advises.empty()) {
                    changed.wait(guard);
                    continue;
                }
                REFERENCE_TIME next = advises.begin()->second.due;
                for (const auto& [cookie, a] : advises)
                    next = std::min(next, a.due);
                REFERENCE_TIME wait = next - now();
                // The due time may have passed since fireDue ran, hence the floor of 0. Units
                // become nanoseconds: 250000 units wait 25 ms. The wait frees the lock, so advises
                // can be added or removed meanwhile.
                changed.wait_for(guard, std::chrono::nanoseconds(std::max<REFERENCE_TIME>(wait, 0) * 100));
            }
        }).detach();
    }
};

TimeSource& source()
{
    static TimeSource* s = new TimeSource; // lives as long as the detached timer thread
    return *s;
}

class SystemClock final : public dshow::ComObject<IReferenceClock, IID_IReferenceClock> {
public:
    HRESULT GetTime(REFERENCE_TIME* time) override
    {
        if (time == nullptr)
            return E_POINTER;
        TimeSource& s = source();
        std::lock_guard<std::mutex> guard(s.lock);
        *time = s.now();
        return S_OK;
    }
    HRESULT AdviseTime(REFERENCE_TIME base, REFERENCE_TIME stream, HEVENT event, DWORD_PTR* cookie) override
    {
        if (cookie == nullptr)
            return E_POINTER;
        if (event == 0)
            return E_INVALIDARG;
        TimeSource& s = source();
        std::lock_guard<std::mutex> guard(s.lock);
        s.startThread();
        *cookie = s.nextCookie++;
        s.advises[*cookie] = Advise{base + stream, reinterpret_cast<HANDLE>(event)};
        // A time already reached is signalled before the call returns; its cookie is then spent.
        s.fireDue();
        // The new advise may be due before the one the thread sleeps for, so it must work out its
        // wait again.
        s.changed.notify_all();
        return S_OK;
    }
    // S_FALSE means that the cookie is unknown or its advise has already fired.
    HRESULT Unadvise(DWORD_PTR cookie) override
    {
        TimeSource& s = source();
        std::lock_guard<std::mutex> guard(s.lock);
        return s.advises.erase(cookie) != 0 ? S_OK : S_FALSE;
    }
};

} // namespace

namespace dshow {

IReferenceClock* createSystemClock() { return new SystemClock; }

void useManualClock(bool on)
{
    TimeSource& s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    // Pending advises keep their due times across the switch and are measured against the new time
    // from then on.
    s.manual = on;
    s.manualNow = 0;
    s.changed.notify_all();
}

void setManualTime(REFERENCE_TIME time)
{
    TimeSource& s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.manualNow = time;
    // Fires on the caller's thread, so under the manual clock the due events are set when this
    // returns.
    s.fireDue();
}

REFERENCE_TIME manualTime()
{
    TimeSource& s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.manualNow;
}

} // namespace dshow
