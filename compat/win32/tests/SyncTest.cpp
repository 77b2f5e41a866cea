// Events, waits, critical sections and threads of the Win32 stand-in.
#include <gtest/gtest.h>

#include <atomic>

#include "win32/Handle.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Time.h"

// Probes the waitable objects mostly by wait results: a wait of 0 ms reads a state without
// blocking, and a short one shows that nothing happens. Threads get their data through a single
// pointer or a static and answer through an event, an atomic or the exit code. A thread may use
// handles and locals of its test, so it is joined before these are closed or go out of scope.
TEST(Win32Event, AutoResetReleasesOneWait)
{
    // Auto-reset and signalled from the start: the first wait takes the signal, so the second
    // finds none.
    HANDLE e = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(e));
}

TEST(Win32Event, ManualResetStaysSignalled)
{
    HANDLE e = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 5), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    // A wait does not use up a manual-reset event; it stays set until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

TEST(Win32Wait, MultipleReportsFirstSignalledAndWaitAll)
{
    HANDLE e[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    SetEvent(e[1]);
    // A wait for any object returns WAIT_OBJECT_0 plus the index of the signalled one, here 1 for
    // e[1].
    EXPECT_EQ(WaitForMultipleObjects(2, e, FALSE, 0), WAIT_OBJECT_0 + 1);
    // Waiting for all fails while e[0] is unset. e[1] stays set through both waits because it is
    // manual-reset, so setting e[0] is enough for the next check.
    EXPECT_EQ(WaitForMultipleObjects(2, e, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(e[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, e, TRUE, 0), WAIT_OBJECT_0);
    // A count of 0 is an invalid argument, not a wait that is met at once.
    EXPECT_EQ(WaitForMultipleObjects(0, e, TRUE, 0), WAIT_FAILED);
    CloseHandle(e[0]);
    CloseHandle(e[1]);
}

// p is the event handle itself, not a pointer to one. The return value 7 becomes the thread's exit
// code.
static DWORD setAfterStart(LPVOID p)
{
    Sleep(10);
    SetEvent(static_cast<HANDLE>(p));
    return 7;
}

TEST(Win32Thread, RunsJoinsAndReportsExitCode)
{
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 64 * 1024, &setAfterStart, e, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(e, 2000), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0); // it sets e: join before e is closed
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(t);
    CloseHandle(e);
}

TEST(Win32Thread, SuspendedStartsOnResume)
{
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, &setAfterStart, e, CREATE_SUSPENDED, nullptr);
    // setAfterStart sets e after about 10 ms, so 50 ms of silence shows that the thread has not
    // begun.
    EXPECT_EQ(WaitForSingleObject(e, 50), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    // ResumeThread returns the suspend count from before the call: 1 means this call lets the
    // thread run.
    EXPECT_EQ(ResumeThread(t), 1u);
    ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
    CloseHandle(e);
}

TEST(Win32CriticalSection, IsRecursiveAndExcludesOthers)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // The owner may enter again, which raises the depth to 2; hence the two LeaveCriticalSection
    // calls at the end.
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    // Starts as true, so the check passes only if the thread ran and failed to enter.
    std::atomic<bool> other{true};
    std::pair<CRITICAL_SECTION*, std::atomic<bool>*> shared(&cs, &other);
    HANDLE t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* pair = static_cast<std::pair<CRITICAL_SECTION*, std::atomic<bool>*>*>(p);
            *pair->second = TryEnterCriticalSection(pair->first) != FALSE;
            return 0;
        },
        &shared, 0, nullptr);
    // The thread reads this frame: it must have ended before the frame goes (CTest bounds the wait).
    ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
    EXPECT_FALSE(other.load());
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}

TEST(Win32Tls, ValuesArePerThread)
{
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    TlsSetValue(slot, &mine);
    // A lambda without captures converts to a thread function, so the slot reaches it through a
    // static.
    static DWORD s_slot;
    s_slot = slot;
    HANDLE t = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return TlsGetValue(s_slot) == nullptr ? 1 : 0; },
                            nullptr, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    CloseHandle(t);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    TlsFree(slot);
}

TEST(Win32Time, CounterAdvancesAndPeriodsBalance)
{
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    Sleep(2);
    QueryPerformanceCounter(&b);
    // f counts make one second, so f / 1000 is 1 ms; at 10000000 per second that is 10000 counts.
    // The 2 ms sleep leaves room for a coarse timer.
    EXPECT_GE(b.QuadPart - a.QuadPart, f.QuadPart / 1000);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(win32TimerPeriodDepth(), 1);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    // The one timeBeginPeriod is already balanced, so a second end has nothing to undo.
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
}
