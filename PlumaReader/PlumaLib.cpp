// The card library's core: request starts with their busy check, the server threads, LEDs, cancel, termination.
#include "PlumaLib.h"

#include <chrono>
#include <cstring>

#include "NFCBuf.h"
#include "PlumaClock.h"
#include "PlumaDebugLog.h"
#include "PlumaLibImpl.h"
#include "PlumaPortHolder.h"
#include "PlumaServiceSettings.h"

namespace pluma {

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

unsigned long addr(const void* p) { return (unsigned long)(std::uintptr_t)p; }

constexpr std::uint8_t kColours[8][3] = {{0, 0, 0},     {255, 0, 0},   {255, 200, 0}, {0, 255, 0},
                                         {0, 255, 200}, {0, 150, 255}, {200, 0, 255}, {255, 255, 180}};

// How long a server thread waits for the polling machine to leave the card server before it gives up.
constexpr int kServerWaitLimitMs = 15000;

std::int64_t clampSeconds(std::int64_t s) { return s < 0 ? 0 : s > 2147483 ? 2147483 : s; }

} // namespace

bool LibThread::reap(int limitMs)
{
    if (!thread.joinable())
        return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!ended && std::chrono::steady_clock::now() < end)
        sleepMs(1);
    if (!ended)
        return false;
    thread.join();
    return true;
}

cPlumaLib::cPlumaLib(int timeoutSeconds) : impl(std::make_unique<Impl>())
{
    impl->owner = this;
    impl->timeoutSeconds = clampSeconds(timeoutSeconds);
    impl->holder = PlumaPortHolder::getInstance();
}

cPlumaLib::~cPlumaLib() { terminate(); }

void cPlumaLib::terminate()
{
    Impl& m = *impl;
    if (m.terminating.exchange(true))
        return;
    plumaLog("PLUMALIB TERMINATE START\n");
    m.aliveThread.reap(10000);
    m.logThread.reap(10000);
    plumaLog("TERM LED WAIT START!!\n");
    m.ledOk.reap(10000);
    m.ledNg.reap(10000);
    plumaLog("TERM LED WAIT END!!\n");
    plumaLog("TERM CANCEL WAIT START!!\n");
    m.cancelThread.reap(10000);
    plumaLog("TERM CANCEL WAIT END!!\n");
    // Every thread is bounded; one that still runs is waited for, never left behind with a freed record.
    for (LibThread* t : {&m.aliveThread, &m.logThread, &m.ledOk, &m.ledNg, &m.cancelThread})
        if (t->thread.joinable())
            t->thread.join();
    std::lock_guard<std::recursive_mutex> lock(m.lib);
    if (m.db) {
        m.db->terminate();
        m.db.reset();
    }
    if (m.driver) {
        m.driver->closeUnit();
        m.driver.reset();
    }
    plumaLog("IMPL : FREE!\n");
}

// ---- helpers ----

void cPlumaLib::Impl::reapCancel()
{
    if (cancelThread.exists() && cancelFinished)
        cancelThread.reap(1000);
    if (!cancelThread.exists())
        cancelRunning = false;
}

int cPlumaLib::Impl::busyCheck()
{
    if (holder != PlumaPortHolder::getInstance()) {
        holder = PlumaPortHolder::getInstance();
        holder->clearServerAddress();
        hasCachedAddress = false;
        return 1;
    }
    reapCancel();
    if (cancelRunning)
        return 2;
    if (state != 0 && state != 3 && state != 6 && state != 25)
        return 4;
    return 0;
}

void cPlumaLib::Impl::resetResult()
{
    const std::uint32_t alive = result.aliveResult, log = result.logResult;
    result = cPlumaLib::ResultRecord();
    result.aliveResult = alive;
    result.logResult = log;
    card = PlumaCardRecord();
    card.accessCode.fill(0xFF);
}

bool cPlumaLib::Impl::selectUnit(int unit)
{
    const int newPort = unit % 10;
    if (driver && newPort != port) {
        driver->closeUnit();
        driver.reset();
    }
    port = newPort;
    readerNumber = unit / 10;
    return true;
}

void cPlumaLib::Impl::showColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (!driver || ledDisabled || !driver->ledPresent())
        return;
    const std::uint8_t data[4] = {std::uint8_t(readerNumber), r, g, b};
    driver->buildAndQueue(0x81, sizeof data, data);
}

void cPlumaLib::Impl::showColourIndex(int index)
{
    const auto& c = kColours[index & 7];
    showColour(c[0], c[1], c[2]);
}

bool cPlumaLib::Impl::machineUsesServer()
{
    std::lock_guard<std::recursive_mutex> lock(lib);
    return state >= 12 && state <= 19;
}

std::string cPlumaLib::Impl::identityGame()
{
    std::lock_guard<std::mutex> lock(identityMutex);
    return gameId;
}
std::string cPlumaLib::Impl::identitySerial()
{
    std::lock_guard<std::mutex> lock(identityMutex);
    return machineSerial;
}
std::uint32_t cPlumaLib::Impl::identityStore()
{
    std::lock_guard<std::mutex> lock(identityMutex);
    return storeId;
}

const std::uint8_t* cPlumaLib::Impl::addressFor(const std::uint8_t* server)
{
    if (server != nullptr) {
        std::memcpy(requestAddress.data(), server, 16);
        hasRequestAddress = true;
    } else if (auto cached = holder->serverAddress()) {
        requestAddress = *cached;
        hasRequestAddress = true;
    } else {
        hasRequestAddress = false;
    }
    return hasRequestAddress ? requestAddress.data() : nullptr;
}

// ---- request starts ----

namespace {

struct Start {
    int kind, first, scanKind;
    bool lookup, unit;
};

} // namespace

static int startRequest(cPlumaLib::Impl& m, const char* name, int kind, int firstState, int unit, int scanKind,
                        bool lookup, const std::uint8_t* server)
{
    std::lock_guard<std::recursive_mutex> lock(m.lib);
    int r = m.busyCheck();
    if (r == 0) {
        if (unit >= 0)
            m.selectUnit(unit);
        m.kind = kind;
        m.state = firstState;
        m.entry = true;
        m.cancelRequested = false;
        m.scanKind = scanKind;
        m.lookupFlag = lookup;
        m.addressFor(server);
        if (firstState == 7)
            m.resetResult();
        else
            m.result.error = 0;
    }
    PlumaDebugLog::getInstance()->printStamped("%s result:%d\n", name, r);
    return r;
}

int cPlumaLib::startNFCUnitCheck(int unit) { return startRequest(*impl, "startNFCUnitCheck", UnitCheck, 7, unit, impl->scanKind, false, nullptr); }
int cPlumaLib::startNFCScan(int unit, int scanKind) { return startRequest(*impl, "startNFCScan", CardScan, 7, unit, scanKind, false, nullptr); }
int cPlumaLib::startFeliCaIDCheck(int unit, const std::uint8_t* server) { return startRequest(*impl, "startFeliCaIDCheck", FeliCaIdCheck, 7, unit, 2, true, server); }
int cPlumaLib::startAccountScan(int unit, int scanKind, const std::uint8_t* server) { return startRequest(*impl, "startAccountScan", AccountScan, 7, unit, scanKind, false, server); }
int cPlumaLib::startFeliCaIDGet(const std::uint8_t* server) { return startRequest(*impl, "startFeliCaIDGet", FeliCaIdGet, 12, -1, 2, impl->lookupFlag, server); }
int cPlumaLib::startFeliCaIDRegist(const std::uint8_t* server) { return startRequest(*impl, "startFeliCaIDRegist", FeliCaIdRegist, 12, -1, 2, impl->lookupFlag, server); }
int cPlumaLib::startAccountGet(const std::uint8_t* server) { return startRequest(*impl, "startAccountGet", AccountGet, 12, -1, impl->scanKind, impl->lookupFlag, server); }
int cPlumaLib::startAccountRegist(const std::uint8_t* server) { return startRequest(*impl, "startAccountRegist", AccountRegist, 12, -1, impl->scanKind, impl->lookupFlag, server); }

int cPlumaLib::startKeepResolveServer()
{
    Impl& m = *impl;
    {
        std::lock_guard<std::recursive_mutex> lock(m.lib);
        if (m.holder->serverAddress()) {
            plumaLog("ALREADY RESOLVE ERR\n");
            return 8;
        }
    }
    const int r = startRequest(m, "startKeepResolveServer", KeepServer, 12, -1, m.scanKind, m.lookupFlag, nullptr);
    plumaLog(r == 0 ? "RESOLVE SERVER CALL SUCCESS\n" : "RESOLVE SERVER CALL ERR\n");
    return r;
}

static int startFirmware(cPlumaLib::Impl& m, int unit, const char* path, bool bootMode, bool led)
{
    std::lock_guard<std::recursive_mutex> lock(m.lib);
    int r = m.busyCheck();
    if (r == 0) {
        m.selectUnit(unit);
        if (!m.driver)
            m.driver = std::make_unique<cPlumaNFCRW>(std::uint8_t(m.readerNumber), PlumaServiceSettings::get().keys);
        const std::string file = path ? path : std::string("./firm/") + (led ? "615_30927_1_01.hex" : "QX47LRWN082D_V12.hex");
        if (!m.driver->loadHexFile(file, bootMode, led)) {
            r = 8;
        } else {
            m.kind = 0;
            m.state = led ? 4 : 1;
            m.entry = true;
            m.result.error = 0;
        }
    }
    PlumaDebugLog::getInstance()->printStamped("%s result:%d\n", led ? "startLEDFirmUpdater" : "startNFCFirmUpdater", r);
    return r;
}

int cPlumaLib::startNFCFirmUpdater(int unit, const char* path, bool bootMode) { return startFirmware(*impl, unit, path, bootMode, false); }
int cPlumaLib::startLEDFirmUpdater(int unit, const char* path, bool bootMode) { return startFirmware(*impl, unit, path, bootMode, true); }

// ---- server threads ----

int cPlumaLib::Impl::threadJob(const char* initTimeout, const char* jobTimeout, bool alive,
                               const std::function<void(cPlumaDB&)>& submit)
{
    auto waitIdle = [](cPlumaDB& db) {
        for (int i = 0; i < 5000; ++i) {
            if (db.isIdle())
                return true;
            sleepMs(1);
        }
        return false;
    };
    int result = 9;
    auto db = std::make_unique<cPlumaDB>(identityGame(), identitySerial(), identityStore());
    if (db->start() != 0)
        return 10;
    bool skip = false;
    if (!waitIdle(*db)) {
        plumaLog("%s", initTimeout);
        skip = true;
    }
    if (!skip) {
        if (auto cached = holder->serverAddress()) {
            db->setServerAddress(cached->data());
        } else {
            db->requestResolveServer();
            waitIdle(*db);
            if (db->status() != 0) {
                result = db->status();
                skip = true;
            }
        }
    }
    if (!skip) {
        submit(*db);
        if (!waitIdle(*db))
            plumaLog("%s", jobTimeout);
        result = db->status();
    }
    (void)alive;
    if (!db->terminate())
        result = 9;
    db.reset();
    return result;
}

void cPlumaLib::Impl::aliveBody()
{
    int result = 9;
    bool ended = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerWaitLimitMs);
    while (machineUsesServer()) {
        {
            std::lock_guard<std::mutex> lock(aliveValue);
            aliveWaiting = true;
        }
        if (terminating || std::chrono::steady_clock::now() > limit) {
            ended = true;
            break;
        }
        sleepMs(1);
    }
    {
        std::lock_guard<std::mutex> lock(aliveValue);
        aliveWaiting = false;
        aliveResult = 9;
    }
    if (!ended)
        result = threadJob("LIB THREAD INIT DB TIME OUT!!\n", "LIB THREAD CHECK DB TIME OUT!!\n", true,
                           [](cPlumaDB& db) { db.requestCheckDBAlive(); });
    std::lock_guard<std::mutex> lock(aliveValue);
    aliveResult = result;
    aliveDone = true;
    aliveThread.ended = true;
}

void cPlumaLib::Impl::logBody(bool plumaLogKind)
{
    int result = 9;
    bool ended = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerWaitLimitMs);
    auto aliveBusy = [this] {
        std::lock_guard<std::mutex> lock(aliveValue);
        return aliveThread.exists() && !aliveDone;
    };
    while (machineUsesServer() || aliveBusy()) {
        {
            std::lock_guard<std::mutex> lock(logValue);
            logWaiting = true;
        }
        if (terminating || std::chrono::steady_clock::now() > limit) {
            ended = true;
            break;
        }
        sleepMs(1);
    }
    std::uint32_t first, second;
    std::array<std::uint32_t, 7> record;
    {
        std::lock_guard<std::mutex> lock(logValue);
        logWaiting = false;
        first = sendFirst;
        second = sendSecond;
        record = plumaRecord;
    }
    if (!ended) {
        if (plumaLogKind)
            result = threadJob("LIB THREAD INIT LOG TIME OUT!!\n", "LIB THREAD SEND LOG TIME OUT!!\n", false,
                               [record](cPlumaDB& db) { db.requestSendPlumaLog(record); });
        else
            result = threadJob("LIB THREAD INIT LOG TIME OUT!!\n", "LIB THREAD SEND LOG TIME OUT!!\n", false,
                               [first, second](cPlumaDB& db) { db.requestSendLog(first, second); });
    }
    std::lock_guard<std::mutex> lock(logValue);
    if (plumaLogKind) {
        plumaLogResult = result;
        plumaLogDone = true;
    } else {
        logStatusResult = result;
        logStatusDone = true;
    }
    logThread.ended = true;
}

static int startThread(LibThread& t, const std::function<void()>& body)
{
    t.ended = false;
    try {
        t.thread = std::thread(body);
    } catch (...) {
        t.ended = true;
        return 2;
    }
    return 0;
}

// The refusals and the start every background request shares, with the
// request's handle lock held: 1 one is running, 4 no identity yet, 8 the
// library is ending, 2 no thread. mark(true) arms the request's values,
// mark(false) ends it again when no thread could start; both under value.
template <typename Mark>
static int startRequest(cPlumaLib::Impl& m, LibThread& t, std::mutex& value, Mark mark,
                        const std::function<void()>& body)
{
    if (t.exists())
        return 1;
    if (!m.identitySet)
        return 4;
    if (m.terminating)
        return 8;
    {
        std::lock_guard<std::mutex> lock(value);
        mark(true);
    }
    const int r = startThread(t, body);
    if (r != 0) {
        std::lock_guard<std::mutex> lock(value);
        mark(false);
    }
    return r;
}

int cPlumaLib::startDBAliveCheck(const std::uint8_t*)
{
    Impl& m = *impl;
    int r;
    {
        std::lock_guard<std::mutex> handle(m.aliveHandle);
        r = startRequest(m, m.aliveThread, m.aliveValue, [&m](bool pending) {
            m.aliveDone = !pending;
            if (pending)
                m.aliveResult = 9;
        }, [&m] { m.aliveBody(); });
    }
    plumaLog("startDBAliveCheck result:%d\n", r);
    return r;
}

bool cPlumaLib::isDBAliveCheckDone()
{
    Impl& m = *impl;
    std::lock_guard<std::mutex> handle(m.aliveHandle);
    bool done;
    int result;
    {
        std::lock_guard<std::mutex> value(m.aliveValue);
        done = m.aliveDone;
        result = m.aliveResult;
    }
    if (done && m.aliveThread.exists()) {
        m.aliveThread.reap(10000);
        std::lock_guard<std::recursive_mutex> lock(m.lib);
        m.result.aliveResult = std::uint32_t(result);
        plumaLog("DBAliveCheck Result:%d\n", result);
    }
    return done;
}

static bool logDone(cPlumaLib::Impl& m, bool plumaLogKind)
{
    std::lock_guard<std::mutex> handle(m.logHandle);
    bool own, other;
    int result;
    {
        std::lock_guard<std::mutex> value(m.logValue);
        own = plumaLogKind ? m.plumaLogDone : m.logStatusDone;
        other = plumaLogKind ? m.logStatusDone : m.plumaLogDone;
        result = plumaLogKind ? m.plumaLogResult : m.logStatusResult;
    }
    if (!other)
        return true; // the other kind holds the one thread slot
    if (own && m.logThread.exists()) {
        m.logThread.reap(10000);
        std::lock_guard<std::recursive_mutex> lock(m.lib);
        m.result.logResult = std::uint32_t(result);
        plumaLog(plumaLogKind ? "PlumaLog Result:%d\n" : "SendLog Result:%d\n", result);
    }
    return own;
}

bool cPlumaLib::isSendPlumaLogDone() { return logDone(*impl, true); }
bool cPlumaLib::isSendLogStatusDone() { return logDone(*impl, false); }

static int startLog(cPlumaLib::Impl& m, bool plumaLogKind, const std::array<std::uint32_t, 7>& record,
                    std::uint32_t first, std::uint32_t second)
{
    int r;
    {
        std::lock_guard<std::mutex> handle(m.logHandle);
        r = startRequest(m, m.logThread, m.logValue, [&](bool pending) {
            (plumaLogKind ? m.plumaLogDone : m.logStatusDone) = !pending;
            if (!pending)
                return;
            if (plumaLogKind) {
                m.plumaRecord = record;
                m.plumaLogResult = 9;
            } else {
                m.sendFirst = first;
                m.sendSecond = second;
                m.logStatusResult = 9;
            }
        }, [&m, plumaLogKind] { m.logBody(plumaLogKind); });
    }
    plumaLog(plumaLogKind ? "startSendPlumaLog result:%d\n" : "startSendLogStatus result:%d\n", r);
    return r;
}

int cPlumaLib::startSendPlumaLog(const std::array<std::uint32_t, 7>& record, const std::uint8_t*)
{
    if (!isSendPlumaLogDone())
        return 1;
    return startLog(*impl, true, record, 0, 0);
}

int cPlumaLib::startSendLogStatus(std::uint32_t first, std::uint32_t second, const std::uint8_t*)
{
    if (!isSendLogStatusDone())
        return 1;
    return startLog(*impl, false, {}, first, second);
}

// ---- LED threads ----

void cPlumaLib::Impl::ledBody(bool ng)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(ledValue);
            const std::uint32_t now = clockReading();
            if (deadlinePassed(ledEnd, now) || terminating)
                break;
            if (ng && deadlinePassed(ledToggle + 250, now)) {
                ledToggle = deadlineFrom(now, 0);
                blinkOn = !blinkOn;
                showColourIndex(blinkOn ? 1 : 0);
            }
        }
        sleepMs(1);
    }
    plumaLog("EXIT LED OK THREAD\n");
    {
        std::lock_guard<std::mutex> lock(ledValue);
        showColour(0, 0, 0);
        ledState = 0;
    }
    (ng ? ledNg : ledOk).ended = true;
}

// ---- cancel ----

void cPlumaLib::Impl::cancelBody()
{
    cancelRunning = true;
    plumaLog("IN CANCEL POLLING LOOP:%lx\n", addr(this));
    int requestKind;
    {
        std::lock_guard<std::recursive_mutex> lock(lib);
        requestKind = kind;
    }
    // Every state ends on its own time-out; the bound only guards against a fault of ours.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!owner->poll(requestKind) && std::chrono::steady_clock::now() < limit)
        sleepMs(1);
    {
        std::lock_guard<std::recursive_mutex> lock(lib);
        cancelRequested = false;
    }
    cancelFinished = true;
    plumaLog("EXIT CANCEL POLLING LOOP:%lx\n", addr(this));
    cancelThread.ended = true;
}

int cPlumaLib::cancel()
{
    Impl& m = *impl;
    std::lock_guard<std::recursive_mutex> lock(m.lib);
    m.reapCancel();
    if (m.cancelRequested || m.cancelRunning) {
        plumaLog("CANCEL POLLING ... ETC CANCEL EXEC\n");
        return 0;
    }
    m.cancelRequested = true;
    plumaLog("*********** CANCEL POLLING ********** %d\n", m.lastState);
    const int s = m.lastState;
    if (s == 0 || s == 25) {
        m.result.error = m.state >= 12 ? 10 : 4;
        m.state = 25;
        m.entry = true;
        m.cancelRequested = false;
        return 0;
    }
    if (s >= 1 && s <= 6) {
        m.cancelRequested = false;
        return 0;
    }
    if (s >= 7 && s <= 9) {
        if (!m.driver) {
            m.result.error = 4;
            m.state = 25;
            m.entry = true;
        } else {
            if (!m.ledDisabled)
                m.showColourIndex(0);
            const int stop = m.stopTimeoutMs < 1000 ? 1000 : m.stopTimeoutMs;
            if (cNFCBuf* q = PlumaPortHolder::getInstance()->findBuffer(m.port))
                q->setPortDeadline(deadlineAfter(stop));
            m.driver->requestCancel(true);
        }
    } else if (s >= 12 && s <= 19) {
        m.result.error = 10;
        m.state = 22;
        m.entry = true;
    }
    plumaLog("SET CANCEL THREAD HANDLE:ST:%d\n", m.state);
    if (!m.terminating) {
        m.cancelFinished = false;
        m.cancelRunning = true;
        if (startThread(m.cancelThread, [&m] { m.cancelBody(); }) != 0)
            m.cancelRunning = false;
    }
    return 0;
}

int cPlumaLib::getState()
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    impl->reapCancel();
    return impl->state;
}

// ---- other operations ----

void cPlumaLib::setBoardInfo(const char* gameId, const char* machineSerial, std::uint32_t storeId)
{
    Impl& m = *impl;
    std::lock_guard<std::mutex> lock(m.identityMutex);
    m.gameId.assign(gameId, strnlen(gameId, 8));
    m.machineSerial.assign(machineSerial, strnlen(machineSerial, 16));
    m.storeId = storeId;
    m.identitySet = true;
}

cPlumaLib::ResultRecord cPlumaLib::getResult()
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    return impl->result;
}

std::string cPlumaLib::getFirmwareText()
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    return impl->firmwareText;
}
std::string cPlumaLib::getUnitText2()
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    return impl->unitText2;
}
std::string cPlumaLib::getLedText()
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    return impl->ledText;
}

void cPlumaLib::setTimeout(std::int64_t seconds)
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    impl->timeoutSeconds = clampSeconds(seconds);
}

int cPlumaLib::setReplyTimeout(int ms)
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    if (!impl->driver)
        return -1;
    impl->replyTimeoutMs = ms < 1000 ? 1000 : ms;
    return impl->replyTimeoutMs;
}

int cPlumaLib::setStopTimeout(int ms)
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    if (!impl->driver)
        return -1;
    impl->stopTimeoutMs = ms < 1000 ? 1000 : ms;
    return impl->stopTimeoutMs;
}

void cPlumaLib::setLedColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    impl->showColour(red, green, blue);
}

void cPlumaLib::setLedIndex(int index)
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    impl->showColourIndex(index);
}

void cPlumaLib::enableLed(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(impl->lib);
    impl->ledDisabled = !on;
}

} // namespace pluma
