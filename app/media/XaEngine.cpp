// The sound wrapper's engine: start of the sound engine and renderer, the work step, notifications, teardown.
#include "media/XaEngine.h"

#include "media/XaCore.h"

#include "win32/Com.h"
#include "win32/Handle.h"
#include "win32/RegularFile.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "xact/BankFormat.h"
#include "xact/Xact.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Starts and ends the sound engine, runs its work step and turns its destruction callbacks into
// flags that can be polled. Initialisation goes from COM and an optional XAudio2 to the engine
// with its settings, then the notification tables and, if configured, a worker thread that repeats
// the work step. Registering passes an entry to the engine as context; the callback gets it back
// and sets its flag under the global lock, and cues query that flag by id. Teardown ends the
// worker before anything it uses is released.
void CXaCallback::signal()
{
    xa::lockGlobal();
    if (flag)
        *flag = 1;
    xa::unlockGlobal();
}

CXaEngine* CXaEngine::getInstance()
{
    CXaCore* core = CXaCore::getInstance();
    return core ? core->engine : nullptr;
}

CXaEngine::~CXaEngine() = default;

namespace {

void reportSettingsProblem(const char* path, const char* why, const char* consequence)
{
    ore::Platform::report(ore::kSeverityError, "sound : the global settings \"%s\" cannot be read: %s; %s.\n", path,
                          why, consequence);
}

// The whole settings file in task memory; null (and nothing kept) when it is missing, empty or
// unreadable, which is named with the reason: the engine then runs on its defaults.
void* readSettings(const char* path, std::uint32_t& size)
{
    // Stays 0 on failure, so size and buffer agree for the caller.
    size = 0;
    int file = win32::openRegularFile(path, O_RDONLY);
    const char* why = nullptr;
    void* buffer = nullptr;
    struct stat info {};
    // The tests run from cheap to costly, and the first that fails supplies the reason. The size
    // limit also keeps the later conversion to 32 bits exact.
    if (file < 0)
        why = std::strerror(errno);
    else if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
        why = "not a regular file";
    else if (info.st_size == 0)
        why = "the file is empty";
    else if (info.st_size >= (1 << 30))
        why = "larger than 1 GiB";
    else {
        // Task memory, because the engine takes the buffer over on success and init() frees a
        // refused one with CoTaskMemFree.
        buffer = CoTaskMemAlloc(SIZE_T(info.st_size));
        // A short read counts as a failure: a truncated settings file must not reach the engine.
        if (buffer && ::read(file, buffer, std::size_t(info.st_size)) == ssize_t(info.st_size)) {
            size = std::uint32_t(info.st_size);
        } else {
            why = buffer ? "a read failed" : "no memory for it";
            CoTaskMemFree(buffer);
            buffer = nullptr;
        }
    }
    if (file >= 0)
        ::close(file);
    if (why)
        reportSettingsProblem(path, why, "the defaults are used");
    return buffer;
}

} // namespace

// On failure, whatever was already started stays recorded in the members, and release() undoes
// just that much.
bool CXaEngine::init()
{
    const CXaInitParams& p = CXaGetInitParams();
    if (p.comMode == 1 || p.comMode == 2) {
        HRESULT hr = CoInitializeEx(nullptr, p.comMode == 1 ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
        if (FAILED(hr))
            return false;
        // Remembered so that release() calls CoUninitialize only to balance a successful start.
        comStarted_ = true;
    }
    if (p.ownXAudio2) {
        if (p.debugXAudio2) {
            if (SUCCEEDED(XAudio2Create(&xaudio2_, XAUDIO2_DEBUG_ENGINE, p.xaudio2Processor))) {
                XAudio2DebugConfiguration config;
                config.TraceMask = p.xaudio2DebugConfig[0];
                config.BreakMask = p.xaudio2DebugConfig[1];
                config.LogThreadID = BOOL(p.xaudio2DebugConfig[2]);
                config.LogFileline = BOOL(p.xaudio2DebugConfig[3]);
                config.LogFunctionName = BOOL(p.xaudio2DebugConfig[4]);
                config.LogTiming = BOOL(p.xaudio2DebugConfig[5]);
                xaudio2_->SetDebugConfiguration(&config);
            } else {
                xaudio2_ = nullptr;
                CXaDebugPrint("[CXaEngine::Init()]\nFailed to launch DEBUG-XAudio2!!!");
            }
        }
        // Reached without the debug option and also after a failed debug start, so a missing debug
        // engine costs only the diagnostics.
        if (!xaudio2_ && FAILED(XAudio2Create(&xaudio2_, 0, p.xaudio2Processor)))
            xaudio2_ = nullptr; // the sound engine makes its own
    }
    if (FAILED(XACT3CreateEngine(p.xactDebugEngine ? XACT_FLAG_ENGINE_CREATE_DEBUGMODE : 0, &xact_)) || !xact_) {
        // Nulled because doWork(), shutdown() and release() take a non-null pointer as a live
        // engine.
        xact_ = nullptr;
        return false;
    }
    // A failed read is not fatal: settings_ stays null and the engine starts without a settings
    // buffer.
    if (p.globalSettingsPath[0] != '\0')
        settings_ = readSettings(p.globalSettingsPath, settingsSize_);
    XactRuntimeParameters runtime;
    runtime.lookAheadTime = p.lookAheadTime;
    if (settings_) {
        runtime.globalSettingsBuffer = settings_;
        runtime.globalSettingsBufferSize = settingsSize_;
        // Hands the buffer over with the call, but only if Initialize succeeds; both outcomes are
        // dealt with below.
        runtime.globalSettingsFlags = XACT_FLAG_BANK_TAKES_BUFFER;
    }
    runtime.notificationCallback = &CXaEngine::onNotification;
    runtime.xaudio2 = xaudio2_;
    HRESULT hr = xact_->Initialize(&runtime);
    if (SUCCEEDED(hr)) {
        settings_ = nullptr; // the engine's now
    } else {
        if (settings_) {
            const char* why = "the sound engine did not start with them";
            xact::format::Settings read;
            // The data is parsed again only to get a more exact reason for the report; the parsed
            // result is not used.
            if (hr == XACTENGINE_E_INVALIDDATA)
                xact::format::readSettings(settings_, settingsSize_, read, &why);
            reportSettingsProblem(p.globalSettingsPath, why, "the title has no sound");
        }
        CoTaskMemFree(settings_); // a refused buffer stays ours
        settings_ = nullptr;
        return false;
    }
    // Set before the tables are allocated, so that release() still shuts the running engine down
    // if one of the allocations fails.
    initialized_ = true;
    entries_ = static_cast<CXaCallback**>(ore::Platform::allocate(sizeof(CXaCallback*) * kNotificationSlots));
    store_ = new CXaCallback[kNotificationSlots];
    flags_ = static_cast<std::uint8_t*>(ore::Platform::allocate(kNotificationSlots));
    if (!entries_ || !store_ || !flags_)
        return false;
    // A null entry marks a free slot, so the table has to be cleared before the first
    // registration.
    for (std::uint32_t i = 0; i < kNotificationSlots; ++i) {
        entries_[i] = nullptr;
        flags_[i] = 0;
    }
    if (p.externalUpdate == 0) {
        // Set before the thread is created, because the worker tests it on entering its loop and
        // would otherwise end at once.
        running_ = true;
        worker_ = CreateThread(nullptr, 0, &CXaEngine::workerMain, this, 0, nullptr);
        // The affinity mask has no counterpart here: Linux threads keep the scheduler's choice.
        if (!worker_)
            running_ = false;
    }
    return true;
}

std::uint32_t CXaEngine::workerMain(void* self)
{
    auto* engine = static_cast<CXaEngine*>(self);
    engine->alive_ = true;
    // Read once, so the worker keeps the interval that was configured when it started.
    const std::uint32_t pause = CXaGetInitParams().workerSleepMs;
    while (CXaEngine::getInstance() && engine->running_) {
        engine->doWork();
        Sleep(pause);
    }
    engine->alive_ = false;
    return 0;
}

bool CXaEngine::doWork()
{
    if (!xact_)
        return false;
    if (CXaGetInitParams().glitchCheck && xaudio2_) {
        XAudio2PerformanceData data;
        xaudio2_->GetPerformanceData(&data);
        // The counter is a running total, so only an increase is printed: with 3 stored and 5
        // read, the line shows 3->5 and 5 is stored.
        if (data.GlitchesSinceEngineStarted > lastGlitches_) {
            CXaDebugPrint("[CXaEngine::DoWork()] GLITCH DETECTED!!! %d->%d", int(lastGlitches_),
                          int(data.GlitchesSinceEngineStarted));
            lastGlitches_ = data.GlitchesSinceEngineStarted;
        }
    }
    return SUCCEEDED(xact_->DoWork());
}

void CXaEngine::shutdown()
{
    // The worker must end first, since its work step uses both the engine and XAudio2.
    if (worker_) {
        running_ = false;
        // Until it has ended, not 100 ms: a worker still asleep would wake into a deleted engine.
        if (WaitForSingleObject(worker_, 100) == WAIT_TIMEOUT)
            WaitForSingleObject(worker_, INFINITE);
        CloseHandle(worker_);
        worker_ = nullptr;
    }
    // The pointer is kept after the shutdown; release() gives up the reference.
    if (xact_)
        xact_->ShutDown();
    if (xaudio2_) {
        xaudio2_->Release();
        xaudio2_ = nullptr;
    }
    initialized_ = false;
}

// Works from any stage of init(), since each part is tested or nulled, and calls shutdown() itself
// if that has not happened.
void CXaEngine::release()
{
    if (initialized_)
        shutdown();
    if (xact_) {
        xact_->Release();
        xact_ = nullptr;
    }
    if (xaudio2_) { // created before the sound engine failed
        xaudio2_->Release();
        xaudio2_ = nullptr;
    }
    // Freed only after the engine, because its registrations carry pointers to these entries as
    // context.
    if (entries_) {
        ore::Platform::deallocate(entries_);
        entries_ = nullptr;
    }
    delete[] store_;
    store_ = nullptr;
    ore::Platform::deallocate(flags_);
    flags_ = nullptr;
    liveCount_ = 0;
    // COM goes last, after the objects created under it have been released.
    if (comStarted_) {
        CoUninitialize();
        comStarted_ = false;
    }
}

void CXaEngine::onNotification(const XactNotification* notification)
{
    if (!notification || !CXaCore::getInstance())
        return;
    // The context is the entry that registerNotification() stored there, which makes the cast
    // valid; notifications without a context are ignored.
    if (auto* entry = static_cast<CXaCallback*>(notification->context))
        entry->signal();
}

CXaCallback* CXaEngine::find(std::int32_t id) const
{
    if (id == -1 || !entries_)
        return nullptr;
    for (std::uint32_t i = 0; i < kNotificationSlots; ++i)
        if (entries_[i] && entries_[i]->id == id)
            return entries_[i];
    return nullptr;
}

std::int32_t CXaEngine::registerNotification(const XactNotificationDescription* description)
{
    if (!description || !entries_ || !xact_)
        return -1;
    std::uint32_t slot = 0;
    while (slot < kNotificationSlots && entries_[slot])
        ++slot;
    if (slot == kNotificationSlots)
        return -1;
    // The slot number ties three arrays together: entry, store and flag at the same index belong
    // to one registration.
    CXaCallback* entry = &store_[slot];
    *entry = CXaCallback();
    // Cleared before registering; a flag left from the slot's previous user would report the new
    // instance as destroyed at once.
    flags_[slot] = 0;
    entry->flag = &flags_[slot];
    entry->description = *description;
    // Lets the callback reach this entry directly, without searching the table.
    entry->description.context = entry;
    entry->id = nextId_;
    entries_[slot] = entry;
    if (FAILED(xact_->RegisterNotification(&entry->description))) {
        // The slot is free again and the id unused, so the next registration can take both.
        entries_[slot] = nullptr;
        return -1;
    }
    ++nextId_;
    ++liveCount_;
    return entry->id;
}

// Reading does not clear the flag, so repeated queries agree until the registration ends. An
// unknown id gives false.
bool CXaEngine::isNotified(std::int32_t id) const
{
    const CXaCallback* entry = find(id);
    return entry && *entry->flag != 0;
}

bool CXaEngine::unregisterNotification(std::int32_t& id)
{
    CXaCallback* entry = find(id);
    if (!entry)
        return false;
    // On refusal, entry and id stay valid, as the engine may still call back with this entry as
    // context.
    if (FAILED(xact_->UnRegisterNotification(&entry->description)))
        return false;
    for (std::uint32_t i = 0; i < kNotificationSlots; ++i)
        if (entries_[i] == entry)
            entries_[i] = nullptr; // its store entry waits for the slot's next registration
    --liveCount_;
    // Resets the caller's own variable, so a second call with it finds nothing and returns false.
    id = -1;
    return true;
}
