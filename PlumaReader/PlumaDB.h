// The card-server client: one worker thread running one job at a time over short-lived encrypted exchanges.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "CardServerPacket.h"

namespace pluma {

class cPlumaDBClient;

// The card library's card record as the server jobs read and mark it.
struct PlumaCardRecord {
    std::array<std::uint8_t, 10> accessCode{};
    std::array<std::uint8_t, 16> feliCa{}; // IDm then PMm
    std::uint32_t flags = 0;
    std::uint8_t cardKind = 0;
};

class cPlumaDB {
public:
    // Card-record flags the jobs set.
    static constexpr std::uint32_t kFeliCaRegistered = 0x4, kAccountRegistered = 0x2, kServerFlag = 0x8000;

    cPlumaDB(const std::string& gameId, const std::string& machineSerial, std::uint32_t storeId);
    ~cPlumaDB();
    cPlumaDB(const cPlumaDB&) = delete;
    cPlumaDB& operator=(const cPlumaDB&) = delete;

    int start(); // 0 ok, 1 no thread, 4 no client object
    // Ends the worker; false when it did not end within its bound.
    bool terminate();
    void cancel();
    // Asks the worker to end after its job (once); true once it has.
    void requestStop();
    bool workerEnded();

    void requestResolveServer();
    void requestGetPlumaId(PlumaCardRecord* record, bool lookupOnly);
    void requestGetPlumaId0(PlumaCardRecord* record);
    void requestRegistPlumaId(PlumaCardRecord* record);
    void requestCheckDBAlive();
    void requestSendLog(std::uint32_t first, std::uint32_t second);
    void requestSendPlumaLog(const std::array<std::uint32_t, 7>& values);
    void requestCheckFeliCaId(PlumaCardRecord* record);
    void requestCheckFeliCaId0(PlumaCardRecord* record);
    void requestRegistFeliCaId(PlumaCardRecord* record);

    bool isIdle();
    void setIdle();
    int status();
    std::int32_t accountId();
    std::array<std::uint8_t, 10> accessCode();
    int lastJobResult();
    void setServerAddress(const std::uint8_t address[16]);
    // False while all 16 bytes are 0.
    bool serverAddress(std::uint8_t out[16]);

private:
    enum Job { None, Resolve, GetPluma, GetPluma0, RegistPluma, Alive, SendLog, SendPlumaLog, CheckFeliCa,
               CheckFeliCa0, RegistFeliCa };
    void submit(Job job, const char* line, PlumaCardRecord* record);
    void worker();
    int runJob(Job job);
    int exchange(std::uint16_t command, const std::uint8_t* fields, std::size_t fieldLength);
    void setStatus(int value);
    bool interrupted();
    int resolve();
    void lookUpAccount(bool registerMissing);
    void registerAccount();
    void checkFeliCa(bool registerMissing);
    void registerFeliCa();
    static bool decimal(const std::array<std::uint8_t, 10>& code);

    CardServerIdentity identity;
    std::array<std::uint8_t, 16> serverKey{};
    std::string host;
    std::uint16_t port = CardServerPacket::kPort;

    std::mutex mutex; // every field below
    std::condition_variable wake;
    bool woken = false;
    std::thread thread;
    bool threadAlive = false, stopRequest = false, idle = false, interrupt = false, stopAsked = false;
    Job slot = None;
    int jobResult = 0;
    int statusCode = 0;
    std::int32_t account = -1;
    std::array<std::uint8_t, 10> code{};
    std::array<std::uint8_t, 16> address{};
    std::array<std::uint32_t, 7> logValues{};
    PlumaCardRecord* record = nullptr;
    bool lookupOnly = false;
    std::unique_ptr<cPlumaDBClient> client;
    std::array<std::uint8_t, 1024> response{};
};

} // namespace pluma
