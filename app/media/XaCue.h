// The sound wrapper's cues: play parameters, output matrices, the cue and wave instances and the cue table.
#pragma once

#include "media/XaSync.h"

#include <cstdint>

class IXACT3Cue;
class IXACT3Wave;

// Coefficient (source s, output o) at o x sourceCount + s; counts 1 to 6.
class CXaMatrix : public ore::Platform {
public:
    static constexpr std::uint32_t kMaxChannels = 6;

    CXaMatrix();
    CXaMatrix(std::uint32_t sources, std::uint32_t outputs) { init(sources, outputs); }
    // Identity; counts outside 1..6 are clamped into it.
    void init(std::uint32_t sources, std::uint32_t outputs);
    // Below 0.00001 every coefficient becomes 0; otherwise each is multiplied and clamped into [0, 2].
    void scale(float volume);
    // False for a null array or counts beyond this matrix's; coefficients outside the caller's counts become 0.
    bool copyFrom(const float* coefficients, std::uint32_t sources, std::uint32_t outputs);
    void copyFrom(const CXaMatrix& other);
    float at(std::uint32_t source, std::uint32_t output) const { return coefficients[output * sourceCount + source]; }

    std::uint32_t sourceCount = 1;
    std::uint32_t outputCount = 1;
    float coefficients[kMaxChannels * kMaxChannels] = {};
};

class CXaPlayParams : public ore::Platform {
public:
    CXaPlayParams() = default;
    ~CXaPlayParams() { release(); }
    CXaPlayParams(const CXaPlayParams&) = delete;
    CXaPlayParams& operator=(const CXaPlayParams&) = delete;

    void setVolume(float v); // clamped into [0, 2]
    // The matrix, made as the identity of the configured channel counts when there is none.
    CXaMatrix* getMatrix();
    void copyFrom(const CXaPlayParams& other);
    void release();
    // Back to a new instance's values (and no matrix).
    void reset();

    std::uint8_t loopCount = 0; // waves only
    std::uint32_t offset = 0;   // ms into a cue, frames into a wave
    std::uint32_t delay = 0;    // ms before the prepared instance starts
    float volume = 1.0f;
    std::int16_t pitch = 0; // waves only, cents
    std::uint32_t reserved = 0;
    CXaMatrix* matrix = nullptr; // owned; null for none
    std::uint8_t measureTiming = 0;
};

struct CXaCueTiming {
    std::uint64_t beforePrepareUs = 0;
    std::uint64_t afterPrepareUs = 0;
};

enum CXaCueState : std::uint32_t {
    kCueIdle = 0,
    kCueEntered = 1,
    kCueSetUp = 2,
    kCueCreated = 3,
    kCuePreparing = 4,
    kCuePrepared = 5,
    kCuePlaying = 6,
    kCuePaused = 7,
    kCueStopping = 8,
    kCueStopped = 9,
    kCueInUse = 10,
    kCueDestroyRequested = 11,
    kCueDestroyed = 12,
    kCueDetaching = 13,
};

class CXaCue : public ore::Platform {
public:
    enum Kind : std::int32_t { kUnset = -1, kWave = 0, kSoundBankCue = 1 };

    CXaCue();
    virtual ~CXaCue();
    CXaCue(const CXaCue&) = delete;
    CXaCue& operator=(const CXaCue&) = delete;

    bool setup(const CXaPlayParams* params);
    bool refreshState();
    bool update();
    bool stop(bool immediate);
    bool setVolume(float volume);
    bool setOutputMatrix(const float* coefficients, std::uint32_t sources, std::uint32_t outputs);
    // Destroys the engine's instance (once).
    bool destroyInstance();
    // Forgets the engine's object (the engine owns it), unregisters the notification, frees timers.
    void detach();
    // After detach: back to a new cue's state, so the table can enter it again.
    void recycle();
    bool start();

    std::uint32_t getState() const { return state; }

    std::int32_t id = -1;
    std::int32_t kind = kUnset;
    std::uint32_t state = kCueIdle;
    std::uint32_t policy = 0; // always 0 here
    CXaPlayParams* params = nullptr;
    CXaMatrix* matrix = nullptr;
    CXaTimer* delayTimer = nullptr;
    IXACT3Cue* cue = nullptr;
    IXACT3Wave* wave = nullptr;
    std::int32_t notification = -1;
    CXaCritSect lock;
    CXaCueTiming* timing = nullptr;

private:
    bool gone() const; // the engine has confirmed the destruction
    bool applyMatrix(const CXaMatrix& m);
    // The given matrix, else the plain one for the configured channels, scaled by the volume.
    void rebuildMatrix();
};

class CXaCueMgr : public ore::Platform {
public:
    static constexpr std::uint32_t kSlots = 64;

    CXaCueMgr();
    virtual ~CXaCueMgr();
    CXaCueMgr(const CXaCueMgr&) = delete;
    CXaCueMgr& operator=(const CXaCueMgr&) = delete;

    CXaCue* addCue(IXACT3Cue* cue, const CXaPlayParams* params);
    CXaCue* addWave(IXACT3Wave* wave, const CXaPlayParams* params);
    CXaCue* find(std::int32_t id) const;
    bool releaseById(std::int32_t id);
    bool destroyCue(CXaCue* cue);
    bool hasFreeSlot() const;
    void update();
    bool destroyAll();
    void releaseAll();

    static CXaCueMgr* getInstance();

    std::uint32_t liveCount = 0;
    std::int32_t nextId = 0;
    std::uint32_t removedCount = 0;
    CXaCue** slots = nullptr;

private:
    CXaCue* enter(std::int32_t kind, IXACT3Cue* cue, IXACT3Wave* wave, const CXaPlayParams* params);
    // Empties slot i: its cue is detached and goes back to the store.
    void leave(std::uint32_t i);

    // Slot i's cue when it holds one: every cue is made with the table, so playing one allocates none.
    CXaCue* store_ = nullptr;
};

CXaCue* CXaFindCue(std::int32_t id);
bool CXaReleaseCue(std::int32_t& id);
bool CXaStopAll();
