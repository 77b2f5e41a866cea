// The sound wrapper's start, per-frame work and end, its clock base, global lock and diagnostic output.
#include "media/XaCore.h"

#include "media/XaBank.h"
#include "media/XaCue.h"
#include "media/XaEngine.h"
#include "media/XaQuickPlayer.h"
#include "media/XaSync.h"

#include "win32/Debug.h"
#include "win32/Sync.h"
#include "xact/Backend.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The wrapper's single instance state: its copy of the record, the clock
// base, the global lock and the core.
struct CXaGlobals {
    CXaInitParams params;
    // The counter's value at CXaInit(); both clock functions count from there.
    std::uint64_t base = 0;
    // 0 until CXaInit(), or when the system gives no usable frequency. The clock functions then
    // return 0 and avoid dividing by it.
    std::uint64_t frequency = 0;
    CRITICAL_SECTION lock{};
    bool lockReady = false;
    CXaCore* core = nullptr;
};

CXaGlobals& globals()
{
    static CXaGlobals g; // the one wrapper of the process
    return g;
}

std::uint64_t elapsedCounts()
{
    LARGE_INTEGER now;
    xact::queryCounter(&now);
    std::uint64_t n = std::uint64_t(now.QuadPart);
    // A reading below the base gives 0, where the unsigned subtraction would wrap to a huge time.
    return n >= globals().base ? n - globals().base : 0;
}

} // namespace

std::uint64_t CXaGetMilliseconds()
{
    const std::uint64_t f = globals().frequency;
    return f == 0 ? 0 : std::uint64_t((unsigned __int128)elapsedCounts() * 1000 / f);
}

std::uint64_t CXaGetMicroseconds()
{
    const std::uint64_t f = globals().frequency;
    // Multiplying first keeps the fraction until the end: 25 counts at 10 MHz give 2 microseconds.
    // The product needs 128 bits, as at that rate 64 would overflow after about 21 days.
    return f == 0 ? 0 : std::uint64_t((unsigned __int128)elapsedCounts() * 1000000 / f);
}

namespace xa {
void lockGlobal()
{
    // Before the core has started and after it has ended there is no lock to enter, so this does
    // nothing.
    if (globals().lockReady)
        EnterCriticalSection(&globals().lock);
}
void unlockGlobal()
{
    if (globals().lockReady)
        LeaveCriticalSection(&globals().lock);
}
} // namespace xa

const CXaInitParams& CXaGetInitParams() { return globals().params; }

void CXaDebugPrint(const char* format, ...)
{
    if (!globals().params.debugOutput)
        return;
    char text[kCXaPathSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args); // longer text is cut at 259 characters
    va_end(args);
    OutputDebugStringA(text);
}

CXaCore* CXaCore::getInstance() { return globals().core; }

bool CXaInit(const CXaInitParams* params)
{
    CXaGlobals& g = globals();
    if (g.core || !params)
        return false;
    // Copied before the core is built, so that its parts can read the parameters while they start.
    g.params = *params;
    LARGE_INTEGER counter, frequency;
    xact::queryCounter(&counter);
    xact::queryFrequency(&frequency);
    g.base = std::uint64_t(counter.QuadPart);
    g.frequency = frequency.QuadPart > 0 ? std::uint64_t(frequency.QuadPart) : 0;
    // Stored before init() runs, so getInstance() already answers during the start.
    g.core = new CXaCore;
    if (!g.core)
        return false;
    if (!g.core->init()) {
        // init() may have stopped half way; term() skips the parts that were not created.
        g.core->term();
        delete g.core;
        g.core = nullptr;
        return false;
    }
    return true;
}

bool CXaUpdate()
{
    CXaCore* core = globals().core;
    if (!core)
        return false;
    core->update();
    return true;
}

bool CXaTerm()
{
    CXaGlobals& g = globals();
    if (!g.core)
        return false;
    g.core->term();
    delete g.core;
    g.core = nullptr;
    return true;
}

bool CXaIsInitialized() { return globals().core != nullptr; }

CXaCore::~CXaCore() = default;

bool CXaCore::init()
{
    CXaGlobals& g = globals();
    if (!g.lockReady) {
        InitializeCriticalSection(&g.lock);
        g.lockReady = true;
    }
    // The engine comes first, and the tables are not built if it fails to start.
    engine = new CXaEngine;
    if (!engine || !engine->init())
        return false;
    waveBanks = new CXaWaveBankMgr;
    soundBanks = new CXaSoundBankMgr;
    quickPlayers = new CXaQuickPlayerMgr;
    cues = new CXaCueMgr;
    return waveBanks && soundBanks && quickPlayers && cues;
}

void CXaCore::update()
{
    // The engine's work is done here only when no worker does it. It comes first so that the
    // tables below see its latest state.
    if (engine && !engine->workerRunning())
        engine->doWork();
    // Wave banks go before the quick players, so a player told that its bank is ready can act on
    // it in the same pass.
    if (waveBanks)
        waveBanks->update();
    if (soundBanks)
        soundBanks->update();
    if (quickPlayers)
        quickPlayers->update();
    if (cues)
        cues->update();
}

void CXaCore::term()
{
    // Quick players go first, while the banks and cues still exist.
    if (quickPlayers)
        quickPlayers->releaseAll();
    delete quickPlayers;
    quickPlayers = nullptr;
    // The tables forget the engine's objects; the engine's shutdown destroys them.
    if (cues)
        cues->releaseAll();
    if (waveBanks)
        waveBanks->releaseAll();
    if (soundBanks)
        soundBanks->releaseAll();
    if (engine) {
        // Runs after the tables have let go of their entries but before they are deleted.
        engine->shutdown();
        engine->release();
    }
    delete cues;
    delete waveBanks;
    delete soundBanks;
    delete engine;
    cues = nullptr;
    waveBanks = nullptr;
    soundBanks = nullptr;
    engine = nullptr;
    CXaGlobals& g = globals();
    // The lock goes last, so it is there for everything released above. Clearing lockReady lets a
    // later CXaInit() create it anew.
    if (g.lockReady) {
        DeleteCriticalSection(&g.lock);
        g.lockReady = false;
    }
}
