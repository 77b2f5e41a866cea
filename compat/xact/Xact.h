// The sound engine stand-in: engine, sound banks, wave banks, cues and waves, notifications and output matrices.
//
// Shaped after what the game's sound wrapper calls: an engine created and
// initialised with a look-ahead time and optional global settings, a work step
// per frame, banks made from memory or streamed from a file, cues prepared by
// index and started, stopped with or without their authored release, their
// state read as bits, a notification when a cue or wave has been destroyed,
// and output matrices for the volume and the speakers. The bank files are
// this stand-in's own (see BankFormat.h). Mixing is done here, on the
// engine's clock (Backend.h), into the output device. Every call takes the
// engine's lock, so an engine worker thread may run DoWork beside the caller.
#pragma once

#include "win32/HResult.h"

#include <cstdint>

class IXACT3Engine;
class IXACT3SoundBank;
class IXACT3WaveBank;
class IXACT3Cue;
class IXACT3Wave;
class IXAudio2;

using XACTINDEX = std::uint16_t;
constexpr XACTINDEX XACTINDEX_INVALID = 0xFFFF;

// Results beyond the common COM ones.
constexpr HRESULT XACTENGINE_E_ALREADYINITIALIZED = HRESULT(0x8AC70001u);
constexpr HRESULT XACTENGINE_E_NOTINITIALIZED = HRESULT(0x8AC70002u);
constexpr HRESULT XACTENGINE_E_INVALIDDATA = HRESULT(0x8AC70003u);
constexpr HRESULT XACTENGINE_E_WAVEBANKNOTPREPARED = HRESULT(0x8AC70004u);
constexpr HRESULT XACTENGINE_E_INVALIDUSAGE = HRESULT(0x8AC70005u);
constexpr HRESULT XACTENGINE_E_NOTIFICATIONFULL = HRESULT(0x8AC70006u);
constexpr HRESULT XACTENGINE_E_READFILE = HRESULT(0x8AC70007u);

// XACT3CreateEngine flags.
constexpr DWORD XACT_FLAG_ENGINE_CREATE_DEBUGMODE = 0x1;
// Bank creation flag: the bank takes the buffer and frees it with CoTaskMemFree.
constexpr DWORD XACT_FLAG_BANK_TAKES_BUFFER = 0x1;
// Stop flags: the authored release, or at once.
constexpr DWORD XACT_FLAG_STOP_RELEASE = 0x0;
constexpr DWORD XACT_FLAG_STOP_IMMEDIATE = 0x1;

// State bits of cues, waves and wave banks.
constexpr DWORD XACT_STATE_CREATED = 0x01;
constexpr DWORD XACT_STATE_PREPARING = 0x02;
constexpr DWORD XACT_STATE_PREPARED = 0x04;
constexpr DWORD XACT_STATE_PLAYING = 0x08;
constexpr DWORD XACT_STATE_STOPPING = 0x10;
constexpr DWORD XACT_STATE_STOPPED = 0x20;
constexpr DWORD XACT_STATE_PAUSED = 0x40;
constexpr DWORD XACT_STATE_INUSE = 0x80;
constexpr DWORD XACT_STATE_PREPAREFAILED = 0x80000000u;

enum XactNotificationType : std::uint8_t {
    XACTNOTIFICATIONTYPE_CUEDESTROYED = 1,
    XACTNOTIFICATIONTYPE_WAVEDESTROYED = 2,
    XACTNOTIFICATIONTYPE_WAVEBANKPREPARED = 3,
};

// What to be told about: the type and the object it concerns; the context
// value comes back in every notification it causes.
struct XactNotificationDescription {
    std::uint8_t type = 0;
    std::uint8_t flags = 0; // unused
    IXACT3SoundBank* soundBank = nullptr;
    IXACT3WaveBank* waveBank = nullptr;
    IXACT3Cue* cue = nullptr;
    IXACT3Wave* wave = nullptr;
    void* context = nullptr;
};

struct XactNotification {
    std::uint8_t type = 0;
    std::uint32_t timeStampMs = 0; // the engine's clock
    void* context = nullptr;
    IXACT3Cue* cue = nullptr;     // the destroyed cue (no longer usable)
    IXACT3Wave* wave = nullptr;   // the destroyed wave (no longer usable)
    IXACT3WaveBank* waveBank = nullptr;
};

// Called from DoWork, on the thread that runs it, with the engine's lock held:
// it must not call the engine.
using XactNotificationCallback = void (*)(const XactNotification* notification);

struct XactRuntimeParameters {
    DWORD lookAheadTime = 0; // ms of output queued ahead of the device
    void* globalSettingsBuffer = nullptr;
    DWORD globalSettingsBufferSize = 0;
    DWORD globalSettingsFlags = 0; // XACT_FLAG_BANK_TAKES_BUFFER hands the buffer over
    XactNotificationCallback notificationCallback = nullptr;
    IXAudio2* xaudio2 = nullptr; // null: the engine makes its own
};

// A streaming wave bank reads from an open file descriptor; the caller keeps
// it open until the bank has been destroyed.
struct XactStreamingParameters {
    int file = -1;
    DWORD offset = 0; // of the bank within the file
    DWORD flags = 0;
    WORD packetSize = 0; // reads are made in packets of this many 2048-byte sectors
};

// Engine creation, in the platform's shape. The debug engine behaves as the
// normal one.
HRESULT XACT3CreateEngine(DWORD creationFlags, IXACT3Engine** engine);

class IXACT3Engine {
public:
    virtual ULONG Release() = 0;
    virtual HRESULT Initialize(const XactRuntimeParameters* parameters) = 0;
    // Destroys every bank, cue and wave without notifications; the engine may be initialised again.
    virtual HRESULT ShutDown() = 0;
    // Moves the clock on: prepares streaming data, mixes up to now, ends cues
    // and delivers notifications.
    virtual HRESULT DoWork() = 0;
    virtual HRESULT CreateSoundBank(const void* buffer, DWORD size, DWORD flags, DWORD allocationAttributes,
                                    IXACT3SoundBank** bank) = 0;
    virtual HRESULT CreateInMemoryWaveBank(const void* buffer, DWORD size, DWORD flags, DWORD allocationAttributes,
                                           IXACT3WaveBank** bank) = 0;
    virtual HRESULT CreateStreamingWaveBank(const XactStreamingParameters* parameters, IXACT3WaveBank** bank) = 0;
    virtual HRESULT RegisterNotification(const XactNotificationDescription* description) = 0;
    // Succeeds also when nothing is registered (a destroyed object's
    // notification is removed once it has been delivered).
    virtual HRESULT UnRegisterNotification(const XactNotificationDescription* description) = 0;

protected:
    ~IXACT3Engine() = default;
};

class IXACT3SoundBank {
public:
    virtual XACTINDEX GetCueIndex(const char* name) = 0; // XACTINDEX_INVALID when unknown
    virtual HRESULT GetNumCues(XACTINDEX* count) = 0;
    // Fails when the cue's wave bank is not loaded and prepared.
    virtual HRESULT Prepare(XACTINDEX cueIndex, DWORD flags, DWORD timeOffsetMs, IXACT3Cue** cue) = 0;
    // Destroys the bank and every cue made from it.
    virtual HRESULT Destroy() = 0;
    virtual HRESULT GetState(DWORD* state) = 0;

protected:
    ~IXACT3SoundBank() = default;
};

class IXACT3WaveBank {
public:
    // Destroys the bank and every wave made from it; cues playing its waves stop.
    virtual HRESULT Destroy() = 0;
    virtual HRESULT GetNumWaves(XACTINDEX* count) = 0;
    virtual HRESULT Prepare(XACTINDEX waveIndex, DWORD flags, DWORD playOffsetFrames, std::uint8_t loopCount,
                            IXACT3Wave** wave) = 0;
    // XACT_STATE_PREPARED once a streaming bank has read its entries.
    virtual HRESULT GetState(DWORD* state) = 0;

protected:
    ~IXACT3WaveBank() = default;
};

// What cues and waves share: a voice with a state and an output matrix.
// Matrix coefficient (source s, output o) is at o x sourceCount + s.
class IXACT3Voice {
public:
    virtual HRESULT Play() = 0;
    virtual HRESULT Stop(DWORD flags) = 0;
    virtual HRESULT Pause(BOOL pause) = 0;
    virtual HRESULT GetState(DWORD* state) = 0;
    // The object is gone after this call; a notification tells when the engine has let it go.
    virtual HRESULT Destroy() = 0;
    virtual HRESULT SetMatrixCoefficients(std::uint32_t sourceCount, std::uint32_t outputCount,
                                          const float* coefficients) = 0;

protected:
    ~IXACT3Voice() = default;
};

class IXACT3Cue : public IXACT3Voice {
protected:
    ~IXACT3Cue() = default;
};

class IXACT3Wave : public IXACT3Voice {
public:
    virtual HRESULT SetVolume(float volume) = 0;  // linear gain
    virtual HRESULT SetPitch(std::int16_t cents) = 0; // -1200 to 1200

protected:
    ~IXACT3Wave() = default;
};

// The renderer under the engine: the mixer and the output device.
constexpr std::uint32_t XAUDIO2_DEBUG_ENGINE = 0x1;
constexpr int XAUDIO2_ANY_PROCESSOR = -1;

struct XAudio2DebugConfiguration {
    std::uint32_t TraceMask = 0;
    std::uint32_t BreakMask = 0;
    BOOL LogThreadID = 0;
    BOOL LogFileline = 0;
    BOOL LogFunctionName = 0;
    BOOL LogTiming = 0;
};

struct XAudio2PerformanceData {
    std::uint32_t ActiveVoiceCount = 0;
    std::uint32_t GlitchesSinceEngineStarted = 0; // work steps that found the device run dry while voices played
    std::uint64_t FramesMixed = 0;
};

HRESULT XAudio2Create(IXAudio2** xaudio2, std::uint32_t flags, int processor);

class IXAudio2 {
public:
    virtual ULONG Release() = 0;
    virtual void SetDebugConfiguration(const XAudio2DebugConfiguration* configuration) = 0;
    virtual void GetPerformanceData(XAudio2PerformanceData* data) = 0;

protected:
    ~IXAudio2() = default;
};
