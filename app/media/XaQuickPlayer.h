// The sound wrapper's quick players: one cue or wave played by index once its banks are ready.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

class CXaSoundBank;
class CXaWaveBank;
class CXaPlayParams;

class CXaQuickPlayer : public ore::Platform {
public:
    enum State : std::uint32_t { kIdle = 0, kWaiting = 1, kFailed = 2, kPlaying = 3, kDone = 4 };
    enum Mode : std::uint32_t { kPlayOnce = 0, kHold = 1, kReleaseWhenIdle = 2 };
    static constexpr std::uint32_t kInstances = 4;

    CXaQuickPlayer();
    virtual ~CXaQuickPlayer();
    CXaQuickPlayer(const CXaQuickPlayer&) = delete;
    CXaQuickPlayer& operator=(const CXaQuickPlayer&) = delete;

    // A sound bank cue (soundBank set) or a wave of waveBank; the player waits in kWaiting.
    void setup(CXaSoundBank* soundBank, CXaWaveBank* waveBank, std::uint16_t index, const CXaPlayParams* params,
               std::uint32_t mode);
    // Told by a streaming wave bank once it is prepared or has failed.
    void onWaveBankReady(bool ok);
    bool play();
    void stop();
    void update();

    std::uint32_t state = kIdle;
    std::uint32_t mode = kPlayOnce;
    CXaSoundBank* soundBank = nullptr;
    CXaWaveBank* waveBank = nullptr;
    std::uint16_t index = 0;
    CXaPlayParams* params = nullptr;
    std::int32_t ids[kInstances] = {-1, -1, -1, -1};

private:
    void releaseAll();
};

class CXaQuickPlayerMgr : public ore::Platform {
public:
    static constexpr std::uint32_t kSlots = 8;
    CXaQuickPlayerMgr();
    virtual ~CXaQuickPlayerMgr();
    CXaQuickPlayerMgr(const CXaQuickPlayerMgr&) = delete;
    CXaQuickPlayerMgr& operator=(const CXaQuickPlayerMgr&) = delete;

    // Null when all eight slots are taken.
    CXaQuickPlayer* create(CXaSoundBank* soundBank, CXaWaveBank* waveBank, std::uint16_t index,
                           const CXaPlayParams* params, std::uint32_t mode);
    void update();
    void releaseAll(); // stops and deletes every player, frees the table
    static CXaQuickPlayerMgr* getInstance();

    CXaQuickPlayer** slots = nullptr;
};
