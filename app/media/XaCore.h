// The sound wrapper's start, per-frame work and end: the initialisation record, the core and its diagnostics.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

class CXaEngine;
class CXaWaveBankMgr;
class CXaSoundBankMgr;
class CXaQuickPlayerMgr;
class CXaCueMgr;

constexpr std::uint32_t kCXaPathSize = 260;

// Filled with the defaults by its constructor; CXaInit keeps its own copy.
struct CXaInitParams {
    char globalSettingsPath[kCXaPathSize] = {}; // read whole when not empty
    std::uint32_t matrixSourceChannels = 2;
    std::uint32_t matrixOutputChannels = 2;
    std::uint32_t externalUpdate = 1; // 0: a worker thread does the engine work
    std::uint32_t workerSleepMs = 16;
    std::int32_t workerAffinityMask = -1;
    std::uint32_t comMode = 1; // 1 multithreaded, 2 single-threaded apartment, else COM left alone
    std::uint32_t lookAheadTime = 250;
    std::uint16_t streamingPacketSize = 64;
    std::uint32_t inMemoryLoadMode = 0; // 0 read whole, 1 mapped read-only
    std::uint8_t reserved0 = 0;
    std::uint8_t debugOutput = 0;
    std::uint8_t xactDebugEngine = 0;
    std::uint8_t ownXAudio2 = 0;
    std::uint8_t debugXAudio2 = 0;
    std::uint32_t xaudio2DebugConfig[6] = {}; // trace, break, thread id, file and line, function, timing
    std::int32_t xaudio2Processor = -1;
    std::uint8_t glitchCheck = 0;
    std::uint8_t disableMatrix = 0;
    std::uint8_t reserved1 = 0;
};

bool CXaInit(const CXaInitParams* params);
bool CXaUpdate();
bool CXaTerm();
bool CXaIsInitialized();
// The wrapper's copy of the record (the defaults before the first CXaInit).
const CXaInitParams& CXaGetInitParams();

// Diagnostic line to the debugger output, only with debugOutput; cut at 259 characters.
void CXaDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

class CXaCore : public ore::Platform {
public:
    CXaCore() = default;
    virtual ~CXaCore();
    CXaCore(const CXaCore&) = delete;
    CXaCore& operator=(const CXaCore&) = delete;

    bool init();
    void update();
    void term();

    static CXaCore* getInstance();

    CXaEngine* engine = nullptr;
    CXaWaveBankMgr* waveBanks = nullptr;
    CXaSoundBankMgr* soundBanks = nullptr;
    CXaQuickPlayerMgr* quickPlayers = nullptr;
    CXaCueMgr* cues = nullptr;
};

namespace xa {
// The wrapper's global lock, held by the notification callback while it sets a flag.
void lockGlobal();
void unlockGlobal();
} // namespace xa
