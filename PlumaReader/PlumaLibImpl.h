// The card library's record, shared by its core and its polling machine.
#pragma once

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "PlumaDB.h"
#include "PlumaLib.h"
#include "PlumaNFCRW.h"

namespace pluma {

class PlumaPortHolder;

// A short-lived worker: started once, reaped (joined) once it has ended.
struct LibThread {
    std::thread thread;
    std::atomic<bool> ended{true};
    bool exists() const { return thread.joinable(); }
    // Waits up to limitMs for the end; joins then. False when it had not ended.
    bool reap(int limitMs);
};

struct cPlumaLib::Impl {
    cPlumaLib* owner = nullptr;
    std::recursive_mutex lib; // the library mutex

    int kind = 0;
    int state = 0, lastState = 0;
    bool entry = true;
    int port = 1, readerNumber = 0;
    int scanKind = 0;
    std::int64_t timeoutSeconds = 30;
    bool cancelRequested = false;
    std::atomic<bool> identitySet{false};
    bool lookupFlag = false;
    bool firmwareRunning = false;
    std::atomic<bool> terminating{false};
    cPlumaLib::ResultRecord result;
    PlumaCardRecord card; // what the server jobs read and mark

    std::unique_ptr<cPlumaNFCRW> driver;
    std::unique_ptr<cPlumaDB> db;
    std::array<std::uint8_t, 16> requestAddress{};
    bool hasRequestAddress = false;
    std::array<std::uint8_t, 16> cachedAddress{};
    bool hasCachedAddress = false;
    PlumaPortHolder* holder = nullptr;
    std::string firmwareText, unitText2, ledText = "No LED Board";
    std::uint8_t ledVersion = 0, ledPresent = 0;
    std::mutex identityMutex;
    std::uint32_t storeId = 0;
    std::string gameId, machineSerial;
    std::uint32_t logFirst = 0xFFFFFFFFu, logSecond = 0;
    int replyTimeoutMs = -1, stopTimeoutMs = -1;

    // Server-thread records.
    std::mutex aliveHandle, aliveValue, logHandle, logValue;
    LibThread aliveThread, logThread;
    int aliveResult = 0;
    bool aliveDone = true, aliveWaiting = false;
    int logStatusResult = 0, plumaLogResult = 0;
    bool logStatusDone = true, plumaLogDone = true, logWaiting = false;
    std::uint32_t sendFirst = 0, sendSecond = 0;
    std::array<std::uint32_t, 7> plumaRecord{};

    // LED record.
    std::mutex ledHandle, ledValue;
    LibThread ledOk, ledNg;
    std::uint64_t ledEnd = 0, ledToggle = 0;
    bool blinkOn = false;
    int ledState = 0;
    bool ledDisabled = false;
    int blinkColour = 7;
    std::uint64_t nextBlink = 0;

    // Cancel thread.
    LibThread cancelThread;
    std::atomic<bool> cancelRunning{false}, cancelFinished{false};

    // Core helpers (library mutex held).
    int busyCheck();
    void reapCancel();
    void resetResult();
    bool selectUnit(int unit);
    void showColourIndex(int index);
    void showColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool machineUsesServer();
    std::string identityGame();
    std::string identitySerial();
    std::uint32_t identityStore();
    const std::uint8_t* addressFor(const std::uint8_t* server);

    // Thread bodies.
    void aliveBody();
    void logBody(bool plumaLog);
    void ledBody(bool ng);
    void cancelBody();
    // One server job for a thread: create, start, address, submit, wait; the client's status.
    int threadJob(const char* initTimeout, const char* jobTimeout, bool alive,
                  const std::function<void(cPlumaDB&)>& submit);

    // Polling machine (library mutex held): one state's work.
    void step();
    int finishServerClient(); // 1 once no client is left
    void evaluateCard();
    void branchByKind();
    void stepLed(bool ng);
};

} // namespace pluma
