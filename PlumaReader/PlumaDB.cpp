// The card-server client's jobs, its worker thread and the evaluation of each answer.
#include "PlumaDB.h"

#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PlumaClock.h"
#include "PlumaDBClient.h"
#include "PlumaDebugLog.h"
#include "PlumaServiceSettings.h"

namespace pluma {

namespace {

using Packet = CardServerPacket;

unsigned long addr(const void* p) { return (unsigned long)(std::uintptr_t)p; }

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

cPlumaDB::cPlumaDB(const std::string& gameId, const std::string& machineSerial, std::uint32_t storeId)
{
    identity.gameId = gameId.substr(0, 8);
    identity.machineSerial = machineSerial.substr(0, 16);
    identity.storeId = storeId;
    const PlumaServiceConfig config = PlumaServiceSettings::get();
    serverKey = config.keys.serverKey;
    host = config.serverHost;
    port = config.serverPort;
    code.fill(0xFF);
    plumaLog("s_pPlumaDB threadFlag :%x \n", 0u);
}

cPlumaDB::~cPlumaDB() { terminate(); }

int cPlumaDB::start()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!client) {
        client = std::make_unique<cPlumaDBClient>(serverKey);
        plumaLog("s_pPlumaDBClient Adr:%lx \n", addr(client.get()));
        const std::array<std::uint8_t, 16> zero{};
        if (address != zero)
            client->setServerAddress(address.data());
    }
    if (!thread.joinable()) {
        threadAlive = true;
        try {
            thread = std::thread([this] { worker(); });
        } catch (...) {
            threadAlive = false;
            return 1;
        }
    }
    return 0;
}

void cPlumaDB::cancel()
{
    std::lock_guard<std::mutex> lock(mutex);
    interrupt = true;
    stopRequest = true;
    woken = true;
    plumaLog("SETEVENT CANCEL REQUEST:%lx\n", addr(this));
    wake.notify_all();
}

void cPlumaDB::requestStop()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopAsked)
        return;
    stopAsked = true;
    stopRequest = true;
    woken = true;
    wake.notify_all();
}

bool cPlumaDB::workerEnded()
{
    std::lock_guard<std::mutex> lock(mutex);
    return !threadAlive;
}

bool cPlumaDB::terminate()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        interrupt = true;
        stopRequest = true;
        woken = true;
        if (thread.joinable()) {
            plumaLog("SETEVENT CANCEL REQUEST:%lx\n", addr(this));
            plumaLog("ALIVE THREAD:%d\n", threadAlive ? 1 : 0);
        }
        wake.notify_all();
    }
    // An interrupted exchange ends within a few milliseconds; the bound covers a retry's sleep.
    bool ended = true;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!threadAlive)
                break;
            if (!stopRequest) {
                stopRequest = true;
                woken = true;
                plumaLog("SETEVENT TERMINATE REQUEST:%lx\n", addr(this));
                wake.notify_all();
            }
        }
        if (std::chrono::steady_clock::now() > limit) {
            ended = false;
            break;
        }
        sleepMs(1);
    }
    if (thread.joinable())
        thread.join(); // the worker only leaves its loop on the stop request set above
    std::lock_guard<std::mutex> lock(mutex);
    if (client) {
        plumaLog("F s_pPlumaDBClient Adr:%lx \n", addr(client.get()));
        client.reset();
    }
    return ended;
}

void cPlumaDB::submit(Job job, const char* line, PlumaCardRecord* card)
{
    std::lock_guard<std::mutex> lock(mutex);
    idle = false;
    if (card != nullptr)
        record = card;
    slot = job;
    plumaLog("SET FUNCTION:%x p:%lx\n", unsigned(job), addr(this));
    woken = true;
    wake.notify_all();
    plumaLog(line, addr(this), 0ul);
}

void cPlumaDB::requestResolveServer() { submit(Resolve, "SETEVENT RESOLVE SERVER:%lx %lx\n", nullptr); }
void cPlumaDB::requestGetPlumaId(PlumaCardRecord* card, bool lookup)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        lookupOnly = lookup;
    }
    submit(GetPluma, "SETEVENT GET PLUMA ID:%lx\n", card);
}
void cPlumaDB::requestGetPlumaId0(PlumaCardRecord* card) { submit(GetPluma0, "SETEVENT GET PLUMA ID0:%lx\n", card); }
void cPlumaDB::requestRegistPlumaId(PlumaCardRecord* card) { submit(RegistPluma, "SETEVENT REGIST PLUMA ID:%lx\n", card); }
void cPlumaDB::requestCheckDBAlive()
{
    plumaLog("SETEVENT CHECK DB ALIVE BEFORE FLAG SET!!\n");
    submit(Alive, "SETEVENT CHECK DB ALIVE:%lx %lx\n", nullptr);
}
void cPlumaDB::requestSendLog(std::uint32_t first, std::uint32_t second)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        logValues[0] = first;
        logValues[1] = second;
    }
    submit(SendLog, "SETEVENT SEND LOG:%lx\n", nullptr);
}
void cPlumaDB::requestSendPlumaLog(const std::array<std::uint32_t, 7>& values)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        logValues = values;
    }
    submit(SendPlumaLog, "SETEVENT SEND PLUMALOG:%lx\n", nullptr);
}
void cPlumaDB::requestCheckFeliCaId(PlumaCardRecord* card) { submit(CheckFeliCa, "SETEVENT CHECK FELICA ID:%lx\n", card); }
void cPlumaDB::requestCheckFeliCaId0(PlumaCardRecord* card) { submit(CheckFeliCa0, "SETEVENT CHECK FELICAID0:%lx\n", card); }
void cPlumaDB::requestRegistFeliCaId(PlumaCardRecord* card) { submit(RegistFeliCa, "SETEVENT REGIST FELICA ID:%lx\n", card); }

bool cPlumaDB::isIdle()
{
    std::lock_guard<std::mutex> lock(mutex);
    return idle;
}
void cPlumaDB::setIdle()
{
    std::lock_guard<std::mutex> lock(mutex);
    idle = true;
}
int cPlumaDB::status()
{
    std::lock_guard<std::mutex> lock(mutex);
    return statusCode;
}
std::int32_t cPlumaDB::accountId()
{
    std::lock_guard<std::mutex> lock(mutex);
    return account;
}
std::array<std::uint8_t, 10> cPlumaDB::accessCode()
{
    std::lock_guard<std::mutex> lock(mutex);
    return code;
}
int cPlumaDB::lastJobResult()
{
    std::lock_guard<std::mutex> lock(mutex);
    return jobResult;
}
void cPlumaDB::setServerAddress(const std::uint8_t value[16])
{
    std::lock_guard<std::mutex> lock(mutex);
    std::memcpy(address.data(), value, 16);
    if (client)
        client->setServerAddress(value);
}
bool cPlumaDB::serverAddress(std::uint8_t out[16])
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::array<std::uint8_t, 16> zero{};
    if (address == zero)
        return false;
    std::memcpy(out, address.data(), 16);
    return true;
}

void cPlumaDB::setStatus(int value)
{
    std::lock_guard<std::mutex> lock(mutex);
    statusCode = value;
}

bool cPlumaDB::interrupted()
{
    std::lock_guard<std::mutex> lock(mutex);
    return interrupt;
}

void cPlumaDB::worker()
{
    plumaLog("PlumaDB: Thread Start\n");
    std::unique_lock<std::mutex> lock(mutex);
    slot = None;
    for (;;) {
        if (slot != None) {
            const Job job = slot;
            interrupt = false;
            lock.unlock();
            const int r = runJob(job);
            lock.lock();
            jobResult = r;
            slot = None;
        }
        idle = true;
        lock.unlock();
        sleepMs(1);
        lock.lock();
        if (!stopRequest) {
            wake.wait(lock, [this] { return woken; });
            woken = false;
        }
        if (stopRequest)
            break;
    }
    threadAlive = false;
    plumaLog("PlumaDB: Thread Exit\n");
}

int cPlumaDB::resolve()
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int r = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (r != 0 || found == nullptr) {
        plumaLog("GETADDR INFO ERROR:%d %d\n", r, errno);
        setStatus(8);
        return 8;
    }
    sockaddr_in a{};
    std::memcpy(&a, found->ai_addr, sizeof a);
    freeaddrinfo(found);
    a.sin_port = htons(port);
    std::uint8_t bytes[16];
    std::memcpy(bytes, &a, 16);
    setServerAddress(bytes);
    setStatus(0);
    return 0;
}

int cPlumaDB::exchange(std::uint16_t command, const std::uint8_t* fields, std::size_t fieldLength)
{
    const std::size_t size = Packet::sizeFor(command);
    std::uint8_t request[64];
    Packet::writeHeader(request, command, identity);
    if (fieldLength != 0) // a request without fields passes no buffer
        std::memcpy(request + Packet::Fields, fields, fieldLength);
    cPlumaDBClient* c;
    {
        std::lock_guard<std::mutex> lock(mutex);
        c = client.get();
        statusCode = 9;
    }
    const char* name = Packet::nameOf(command);
    if (c == nullptr) {
        setStatus(10);
        return 10;
    }
    c->begin(request, size);
    int r;
    while ((r = c->step()) == cPlumaDBClient::InProgress) {
        if (interrupted()) {
            c->closeSocket();
            plumaLog("\n%s Interrupted\n", name);
            setStatus(9);
            return 9;
        }
        plumaLog(".");
        sleepMs(5);
    }
    int s = 9;
    if (r == cPlumaDBClient::Received || r == cPlumaDBClient::ResultZero) {
        if (c->responseCommand() != Packet::responseFor(command)) {
            s = command == 100 ? 10 : 9;
        } else if (r == cPlumaDBClient::ResultZero) {
            s = 10;
        } else {
            std::memcpy(response.data(), c->response(), Packet::sizeFor(c->responseCommand()));
            s = -1; // evaluated by the job
        }
    } else {
        s = 10;
    }
    if (s >= 0) {
        setStatus(s);
        plumaLog("\n%s Result=%d\n", command == 100 ? "thCheckDBAlive" : name, s);
    }
    return s;
}

bool cPlumaDB::decimal(const std::array<std::uint8_t, 10>& c)
{
    for (std::uint8_t b : c)
        if ((b >> 4) > 9 || (b & 0x0F) > 9)
            return false;
    return true;
}

void cPlumaDB::lookUpAccount(bool registerMissing)
{
    std::uint8_t fields[16] = {};
    std::memcpy(fields, record->accessCode.data(), 10);
    fields[10] = record->cardKind;
    std::int32_t id = -1;
    int s = exchange(4, fields, sizeof fields);
    if (s < 0) {
        const int result = Packet::u16(response.data() + Packet::Result);
        id = std::int32_t(Packet::u32(response.data() + 32));
        if (result == 2)
            s = 14;
        else if (result >= 4 && result <= 10)
            s = result + 19;
        else if (id == -1)
            s = 15;
        else {
            s = 0;
            if (response[36] != 0)
                record->flags |= kServerFlag;
        }
        if (s != 0)
            id = -1;
        setStatus(s);
        plumaLog("\ngetPlumaAccount Result=%d\n", s);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        account = id;
    }
    if (registerMissing && s == 15)
        registerAccount();
}

void cPlumaDB::registerAccount()
{
    std::uint8_t fields[16] = {};
    std::memcpy(fields, record->accessCode.data(), 10);
    fields[10] = record->cardKind;
    std::int32_t id = -1;
    int s = exchange(5, fields, sizeof fields);
    if (s < 0) {
        const int result = Packet::u16(response.data() + Packet::Result);
        id = std::int32_t(Packet::u32(response.data() + 32));
        s = result == 3 ? 22 : id == -1 ? 16 : 0;
        if (s != 0)
            id = -1;
        setStatus(s);
        plumaLog("\nregistPlumaAccount Result=%d\n", s);
    }
    record->flags |= kAccountRegistered;
    std::lock_guard<std::mutex> lock(mutex);
    account = id;
}

void cPlumaDB::checkFeliCa(bool registerMissing)
{
    int s = exchange(1, record->feliCa.data(), 16);
    if (s < 0) {
        const int result = Packet::u16(response.data() + Packet::Result);
        const std::int32_t id = std::int32_t(Packet::u32(response.data() + 32));
        s = result == 2 ? 11 : id == -1 ? 12 : 0;
        setStatus(s);
        plumaLog("\ngetFeliCaAccount Result=%d\n", s);
        std::array<std::uint8_t, 10> c;
        std::memcpy(c.data(), response.data() + 36, 10);
        if (s == 0 && decimal(c)) {
            std::lock_guard<std::mutex> lock(mutex);
            code = c;
            return;
        }
    }
    if (registerMissing && s == 12)
        registerFeliCa();
}

void cPlumaDB::registerFeliCa()
{
    int s = exchange(2, record->feliCa.data(), 16);
    record->flags |= kFeliCaRegistered;
    if (s < 0) {
        const int result = Packet::u16(response.data() + Packet::Result);
        const std::int32_t id = std::int32_t(Packet::u32(response.data() + 32));
        s = result == 3 ? 21 : id == -1 ? 13 : 0;
        setStatus(s);
        plumaLog("\nregistFeliCaAccount Result=%d\n", s);
        if (s == 0) {
            std::lock_guard<std::mutex> lock(mutex);
            std::memcpy(code.data(), response.data() + 36, 10);
        }
    }
}

int cPlumaDB::runJob(Job job)
{
    switch (job) {
    case Resolve: return resolve();
    case GetPluma: {
        bool lookup;
        {
            std::lock_guard<std::mutex> lock(mutex);
            lookup = lookupOnly;
        }
        lookUpAccount(!lookup);
        return status();
    }
    case GetPluma0: lookUpAccount(false); return status();
    case RegistPluma: registerAccount(); return status();
    case CheckFeliCa: checkFeliCa(true); return status();
    case CheckFeliCa0: checkFeliCa(false); return status();
    case RegistFeliCa: registerFeliCa(); return status();
    case Alive: {
        int s = exchange(100, nullptr, 0);
        if (s < 0) {
            s = Packet::u16(response.data() + Packet::Result) == 1 ? 0 : 10;
            setStatus(s);
            plumaLog("\nthCheckDBAlive Result=%d\n", s);
        }
        return s;
    }
    case SendLog:
    case SendPlumaLog: {
        std::uint8_t fields[32] = {};
        std::array<std::uint32_t, 7> values;
        {
            std::lock_guard<std::mutex> lock(mutex);
            values = logValues;
        }
        const bool plumaLogJob = job == SendPlumaLog;
        for (int i = 0; i < (plumaLogJob ? 7 : 2); ++i)
            Packet::put32(fields + 4 * i, values[std::size_t(i)]);
        int s = exchange(plumaLogJob ? 9 : 7, fields, plumaLogJob ? 28 : 8);
        if (s < 0) {
            s = Packet::u16(response.data() + Packet::Result) == 1 ? 0 : 20;
            setStatus(s);
            plumaLog("\n%s Result=%d\n", plumaLogJob ? "PlumaLogSend" : "sendLogStatus", s);
        }
        return s == 0 ? 0 : 20;
    }
    case None: break;
    }
    return 0;
}

} // namespace pluma
