// The sound wrapper's banks: sound banks and wave banks with their tables, and the free functions over them.
#pragma once

#include "media/XaSync.h"

#include <cstdint>

class IXACT3SoundBank;
class IXACT3WaveBank;
class CXaCue;
class CXaPlayParams;
class CXaQuickPlayer;

// A load goes from empty through loading to ready or failed, a release from ready through
// destroying to destroyed. There is no preparing state, since a sound bank is finished within
// load().
enum CXaSoundBankState : std::uint32_t {
    kSoundBankEmpty = 0,
    kSoundBankLoading = 1,
    kSoundBankReady = 2,
    kSoundBankDestroying = 3,
    kSoundBankDestroyed = 4,
    kSoundBankDetaching = 5,
    kSoundBankFailed = 6,
};

// The numbers differ from those of CXaSoundBankState: ready is 4 here and 2 there, failed 3 here
// and 6 there. Both classes keep their state as a plain integer, so the compiler does not catch a
// mix-up.
enum CXaWaveBankState : std::uint32_t {
    kWaveBankEmpty = 0,
    kWaveBankLoading = 1,
    // The engine has been asked for the bank but has not reported it prepared; update() moves it
    // on.
    kWaveBankPreparing = 2,
    kWaveBankFailed = 3,
    kWaveBankReady = 4,
    kWaveBankDestroying = 5,
    kWaveBankDestroyed = 6,
    kWaveBankDetaching = 7,
};

// One sound bank from its file to its cues. The table creates it, loads it and gives it an id;
// createCue() works only in the ready state. Copying is barred because two objects would free the
// same name and point to the same engine bank.
class CXaSoundBank : public ore::Platform {
public:
    CXaSoundBank() = default;
    virtual ~CXaSoundBank();
    CXaSoundBank(const CXaSoundBank&) = delete;
    CXaSoundBank& operator=(const CXaSoundBank&) = delete;

    bool load(const char* fileName);
    bool destroy();
    void detach();

    std::uint16_t getNumCues() const; // 0xFFFF when the engine cannot say
    std::uint16_t getCueIndex(const char* name) const; // 0xFFFF for an unknown name
    CXaCue* createCue(std::uint16_t index, const CXaPlayParams* params);
    std::int32_t playCue(std::uint16_t index, const CXaPlayParams* params);

    // Stays -1 until the table has loaded the bank.
    std::int32_t id = -1;
    char* name = nullptr; // owned copy
    std::uint32_t state = kSoundBankEmpty;
    IXACT3SoundBank* bank = nullptr;
    void* data = nullptr; // task memory, the engine's once the bank exists
    std::uint32_t dataSize = 0;
    CXaCritSect lock;
    std::uint32_t reserved = 0;
};

struct CXaWaveBankLoadOptions {
    // Not 0: load() also reads the file's head into info. A failure there does not fail the load.
    std::uint8_t readInformation = 0;
    std::uint32_t timeoutMs = 0; // 0: none
};

// The head of a wave bank file as its header describes it.
struct CXaWaveBankInfo {
    // Bytes 0 to 3 hold the WBND mark. Little-endian numbers follow: the version at 8, the offset
    // of the bank data at 12, and the offset and length of the entries at 20 and 24.
    std::uint8_t header[52] = {};
    // Holds the entry count at byte 4 and the name from byte 8.
    std::uint8_t bankData[96] = {};
    std::uint32_t entryCount = 0;
    std::uint8_t* entries = nullptr; // entryCount x 24 bytes, owned

    ~CXaWaveBankInfo() { ore::Platform::deallocate(entries); }
    std::uint32_t headerVersion() const;
    // Points into bankData, so it is valid only as long as this object; detach() deletes it.
    const char* bankName() const { return reinterpret_cast<const char*>(bankData + 8); }
};

class CXaWaveBank : public ore::Platform {
public:
    CXaWaveBank();
    virtual ~CXaWaveBank();
    CXaWaveBank(const CXaWaveBank&) = delete;
    CXaWaveBank& operator=(const CXaWaveBank&) = delete;

    bool load(const char* fileName, std::int32_t mode, const CXaWaveBankLoadOptions* options);
    void update();
    bool destroy();
    void detach();
    CXaCue* createWave(std::uint16_t index, const CXaPlayParams* params);
    bool readInformation();

    std::int32_t id = -1;
    char* name = nullptr;
    std::int32_t mode = -1; // 0 in memory, 1 streaming
    std::uint32_t state = kWaveBankEmpty;
    IXACT3WaveBank* bank = nullptr;
    void* data = nullptr; // read buffer (the engine's) or mapped view
    std::uint32_t dataSize = 0;
    int file = -1; // the streaming file
    CXaWaveBankLoadOptions* options = nullptr;
    CXaTimer* timeout = nullptr;
    CXaCritSect lock;
    // Null unless the options asked for it and readInformation() succeeded.
    CXaWaveBankInfo* info = nullptr;
    // Not owned. Told once whether the bank became ready, then set to null by update().
    CXaQuickPlayer* waitingPlayer = nullptr;

private:
    // Tells the two kinds of data apart: true for a view that detach() has to unmap, false for a
    // buffer it must leave alone.
    bool mapped_ = false;
};

class CXaSoundBankMgr : public ore::Platform {
public:
    // The limit on banks held at once. Further loads give null until update() has removed a
    // destroyed one.
    static constexpr std::uint32_t kSlots = 32;
    CXaSoundBankMgr();
    virtual ~CXaSoundBankMgr();
    CXaSoundBankMgr(const CXaSoundBankMgr&) = delete;
    CXaSoundBankMgr& operator=(const CXaSoundBankMgr&) = delete;

    CXaSoundBank* load(const char* fileName);
    bool contains(const CXaSoundBank* bank) const;
    void update();
    void releaseAll();
    static CXaSoundBankMgr* getInstance();

    std::uint32_t liveCount = 0;
    // Only counts up, so the id of a removed bank is not given to a later one.
    std::int32_t nextId = 0;
    std::uint32_t removedCount = 0;
    CXaSoundBank** slots = nullptr;
};

// Built like CXaSoundBankMgr with twice the slots. Its update() also has to run regularly for
// streaming banks, which would otherwise stay in the preparing state and never time out.
class CXaWaveBankMgr : public ore::Platform {
public:
    static constexpr std::uint32_t kSlots = 64;
    CXaWaveBankMgr();
    virtual ~CXaWaveBankMgr();
    CXaWaveBankMgr(const CXaWaveBankMgr&) = delete;
    CXaWaveBankMgr& operator=(const CXaWaveBankMgr&) = delete;

    CXaWaveBank* load(const char* fileName, std::int32_t mode, const CXaWaveBankLoadOptions* options);
    bool contains(const CXaWaveBank* bank) const;
    void update();
    void releaseAll();
    static CXaWaveBankMgr* getInstance();

    std::uint32_t liveCount = 0;
    std::int32_t nextId = 0;
    std::uint32_t removedCount = 0;
    CXaWaveBank** slots = nullptr;
};

CXaSoundBank* CXaLoadSoundBank(const char* fileName);
bool CXaReleaseSoundBank(CXaSoundBank*& bank);
CXaWaveBank* CXaLoadWaveBankInMemory(const char* fileName, const CXaWaveBankLoadOptions* options);
CXaWaveBank* CXaLoadWaveBankStreaming(const char* fileName, const CXaWaveBankLoadOptions* options);
bool CXaReleaseWaveBank(CXaWaveBank*& bank);
